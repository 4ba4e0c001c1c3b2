// For tests: the look of one cell of an .xlsx file (bold, fill colour,
// number format), which the text reader leaves aside.
#pragma once

#include <QColor>
#include <QList>
#include <QXmlStreamReader>
#include <optional>

#include "XlsxPackage.h"

namespace workbook::testing {

// When the cell's style cannot be looked up, only `style` is filled and the rest keeps these
// defaults.
struct CellLook {
  bool bold = false;
  QColor fill;  // invalid: no fill
  int numFmtId = 0;
  QString style;  // the cell's style index as written
};

// Finds the cell in the sheet's XML, then uses its style index to pick an xf from cellXfs, which
// in turn points to a font and a fill by position. Gives nullopt when the file, the sheet or the
// cell cannot be found; a workbook without a readable styles part still gives the index.
inline std::optional<CellLook> LookOf(const QString& path, const QString& sheet, int row, int col) {
  xlsx::ZipReader zip;
  xlsx::PackageInfo info;
  if (!zip.Open(path, nullptr) || !xlsx::ReadPackageInfo(zip, info, nullptr)) return std::nullopt;
  QString part;
  for (const auto& s : info.sheets)
    if (s.name == sheet) part = s.part;
  const auto sheetXml = zip.Read(part, nullptr);
  if (!sheetXml) return std::nullopt;
  const QString ref = xlsx::ColumnName(col) + QString::number(row);
  CellLook look;
  bool found = false;
  QXmlStreamReader x(*sheetXml);
  while (!x.atEnd())
    if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"c" && x.attributes().value("r") == ref) {
      look.style = x.attributes().value("s").toString();
      found = true;
      break;
    }
  if (!found) return std::nullopt;
  const auto styles = zip.Read(info.stylesPart, nullptr);
  if (!styles) return look;
  QList<bool> fontBold;
  QList<QColor> fills;
  struct Xf {
    int font, fill, numFmt;
  };
  QList<Xf> xfs;
  QXmlStreamReader s(*styles);
  // The list being read. Elements named xf also occur in cellStyleXfs, and fonts and fills also in
  // differential formats; counting those would shift the positions that the indexes refer to.
  QString section;
  while (!s.atEnd()) {
    const auto tok = s.readNext();
    if (tok == QXmlStreamReader::StartElement) {
      const auto n = s.name();
      // Each font and fill adds an entry even when it sets nothing, so that positions match fontId
      // and fillId. Only a foreground colour written as rgb is kept; a theme or indexed one leaves
      // the fill invalid.
      if (n == u"fonts" || n == u"fills" || n == u"cellXfs" || n == u"cellStyleXfs") section = n.toString();
      else if (section == "fonts" && n == u"font") fontBold << false;
      else if (section == "fonts" && n == u"b" && !fontBold.isEmpty()) fontBold.last() = s.attributes().value("val") != u"0";
      else if (section == "fills" && n == u"fill") fills << QColor();
      else if (section == "fills" && n == u"fgColor" && !fills.isEmpty() && s.attributes().hasAttribute("rgb"))
        fills.last() = QColor::fromRgba(s.attributes().value("rgb").toUInt(nullptr, 16));
      else if (section == "cellXfs" && n == u"xf")
        xfs << Xf{s.attributes().value("fontId").toInt(), s.attributes().value("fillId").toInt(),
                  s.attributes().value("numFmtId").toInt()};
    } else if (tok == QXmlStreamReader::EndElement && s.name().toString() == section) {
      section.clear();
    }
  }
  // A cell without a style attribute gives an empty text, which converts to 0 and so picks the
  // first xf.
  const int xf = look.style.toInt();
  if (xf >= 0 && xf < xfs.size()) {
    // value() gives false or an invalid colour when the xf points past the end of a list.
    look.bold = fontBold.value(xfs[xf].font);
    look.fill = fills.value(xfs[xf].fill);
    look.numFmtId = xfs[xf].numFmt;
  }
  return look;
}

}  // namespace workbook::testing
