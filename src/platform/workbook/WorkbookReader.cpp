/*
 * Turns a workbook file into sheet texts held in memory. Open looks at the first bytes of the
 * file: a zip package has its part list read, while a binary workbook is extracted whole at once.
 * ReadSheet then fills a SheetData, parsing the sheet's XML for a package or copying the extracted
 * sheet. Shared strings and number formats are loaded with the first package sheet and kept for
 * later ones. Failures come back as false, with the message held in the error string.
 */
#include "WorkbookReader.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include "NumberFormat.h"
#include "XlsExtract.h"
#include "XlsxPackage.h"

namespace workbook {

// An empty text removes the cell and does not widen the sheet, so a cell that has only a style
// leaves no trace here. The row and column counts grow but are not lowered by a removal.
void SheetData::SetText(int row, int col, const QString& text) {
  if (row < 1 || col < 1) return;
  if (text.isEmpty()) {
    cells_.remove(Key(row, col));
    return;
  }
  cells_.insert(Key(row, col), text);
  rows_ = std::max(rows_, row);
  cols_ = std::max(cols_, col);
}

// Raises the counts as well, so a formula without a stored value still lies within RowCount and
// ColCount.
void SheetData::MarkFormula(int row, int col) {
  if (row < 1 || col < 1) return;
  formulas_.insert(Key(row, col));
  rows_ = std::max(rows_, row);
  cols_ = std::max(cols_, col);
}

void SheetData::ForEachFormula(const std::function<void(int, int)>& f) const {
  // Undoes Key: the row sits in the upper 32 bits and the column in the lower, so
  // 0x0000000200000003 is row 2, column 3.
  for (quint64 key : formulas_) f(int(key >> 32), int(key & 0xFFFFFFFF));
}

void SheetData::ForEachCell(const std::function<void(int, int, const QString&)>& f) const {
  for (auto it = cells_.cbegin(); it != cells_.cend(); ++it) f(int(it.key() >> 32), int(it.key() & 0xFFFFFFFF), *it);
}

namespace {

// Beyond this many cells a sheet is refused rather than read into memory.
constexpr qint64 kMaxCells = 20'000'000;

QString Unreadable(const QString& path, const QString& why) {
  return QStringLiteral("엑셀파일을 읽을 수 없습니다: %1 (%2)").arg(QFileInfo(path).fileName(), why);
}

// Control characters are stored as _xHHHH_ in the XML parts.
QString DecodeEscapes(QString s) {
  if (!s.contains(u"_x")) return s;
  static const QRegularExpression re(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
  QString out;
  qsizetype last = 0;
  auto it = re.globalMatch(s);
  while (it.hasNext()) {
    const auto m = it.next();
    out += QStringView(s).mid(last, m.capturedStart() - last);
    // "_x000D_" gives the captured "000D" and so a carriage return. Matches do not overlap:
    // "_x005F_x000D_" becomes "_" followed by the plain text "x000D_", which is how a literal
    // "_x000D_" survives.
    out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
    last = m.capturedEnd();
  }
  out += QStringView(s).mid(last);
  return out;
}

// Text of a string item (<si> or <is>): its <t> elements, phonetic runs left out.
QString ReadStringItem(QXmlStreamReader& xml) {
  // Copied because name() is a view that the next read invalidates; it also lets one loop serve
  // both enclosing elements.
  const QString end = xml.name().toString();
  QString text;
  // Counts open rPh elements; a <t> inside one is reading aid, not cell text.
  int phonetic = 0;
  while (!xml.atEnd()) {
    const auto tok = xml.readNext();
    if (tok == QXmlStreamReader::StartElement) {
      if (xml.name() == u"rPh") ++phonetic;
      else if (xml.name() == u"t" && phonetic == 0) text += xml.readElementText();
    } else if (tok == QXmlStreamReader::EndElement) {
      if (xml.name() == u"rPh") --phonetic;
      else if (xml.name() == end) break;
    }
  }
  return DecodeEscapes(text);
}

enum class FileKind { Missing, Xlsx, Xls, Other };

// A failed open of whatever cause gives Missing. A file shorter than eight bytes cannot equal the
// binary signature, so without a zip mark it ends as Other.
FileKind Sniff(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return FileKind::Missing;
  const QByteArray head = f.read(8);
  if (head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06")) return FileKind::Xlsx;
  if (head == QByteArray::fromHex("D0CF11E0A1B11AE1")) return FileKind::Xls;
  return FileKind::Other;
}

}  // namespace

// Everything known about one opened file. Open replaces the whole object, so nothing carries over
// from the workbook before.
struct WorkbookReader::Impl {
  QString path, error;
  FileKind kind = FileKind::Other;
  // Runs parallel to info.sheets or xls.sheets, so one index fits both lists.
  QStringList names;

  // .xlsx
  xlsx::ZipReader zip;
  xlsx::PackageInfo info;
  bool stylesLoaded = false;
  QStringList sharedStrings;
  QList<QString> xfFormats;  // number format code of each cell format

  // .xls: every sheet, read at opening outside this process
  XlsWorkbook xls;

  bool Fail(const QString& why) {
    error = Unreadable(path, why);
    return false;
  }

  bool OpenXlsx() {
    QString why;
    if (!zip.Open(path, &why) || !xlsx::ReadPackageInfo(zip, info, &why)) return Fail(why);
    for (const auto& s : info.sheets) names << s.name;
    return true;
  }

  bool OpenXls() {
    QString why;
    if (!ExtractXls(path, &xls, &why)) return Fail(why);
    for (const SheetData& sheet : xls.sheets) names << sheet.name;
    return true;
  }

  // Does its work once; the flag is set after both parts have parsed.
  bool LoadStyles() {
    if (stylesLoaded) return true;
    QString why;
    // A package may lack this part. A cell that then points into the empty list fails in
    // ReadXlsxSheet.
    if (!info.sharedStringsPart.isEmpty() && zip.Has(info.sharedStringsPart)) {
      const auto data = zip.Read(info.sharedStringsPart, &why);
      if (!data) return Fail(why);
      QXmlStreamReader xml(*data);
      while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
          sharedStrings << ReadStringItem(xml);
      // The loop also ends on a parse error, so a truncated part shows up here and not in the
      // loop.
      if (xml.hasError()) return Fail(info.sharedStringsPart + ": " + xml.errorString());
    }
    if (!info.stylesPart.isEmpty() && zip.Has(info.stylesPart)) {
      const auto data = zip.Read(info.stylesPart, &why);
      if (!data) return Fail(why);
      QHash<int, QString> custom;
      QXmlStreamReader xml(*data);
      // cellStyleXfs holds xf elements too. Counting those would shift the list, and a cell's s
      // attribute would pick the wrong format.
      bool inCellXfs = false;
      while (!xml.atEnd()) {
        const auto tok = xml.readNext();
        if (tok == QXmlStreamReader::StartElement) {
          if (xml.name() == u"numFmt") {
            custom.insert(xml.attributes().value("numFmtId").toInt(),
                          xml.attributes().value("formatCode").toString());
          } else if (xml.name() == u"cellXfs") {
            inCellXfs = true;
          } else if (xml.name() == u"xf" && inCellXfs) {
            const int id = xml.attributes().value("numFmtId").toInt();
            // A code defined in the file wins over the built-in one. The numFmts element comes
            // before cellXfs in a styles part, so custom is filled by now.
            xfFormats << (custom.contains(id) ? custom.value(id) : BuiltinFormatCode(id));
          }
        } else if (tok == QXmlStreamReader::EndElement && xml.name() == u"cellXfs") {
          inCellXfs = false;
        }
      }
      if (xml.hasError()) return Fail(info.stylesPart + ": " + xml.errorString());
    }
    stylesLoaded = true;
    return true;
  }

  // Text that is not a number is returned unchanged, and a style outside the list is shown as
  // General. With the code "#,##0", "1234567" becomes "1,234,567".
  QString NumberText(const QString& raw, int style) const {
    bool ok = false;
    const double v = raw.trimmed().toDouble(&ok);
    if (!ok) return raw;
    const QString code = style >= 0 && style < xfFormats.size() ? xfFormats[style] : QString();
    if (code.isEmpty() || code.compare(u"General", Qt::CaseInsensitive) == 0) return GeneralNumber(v);
    return FormatNumber(v, code, info.date1904);
  }

  bool ReadXlsxSheet(int index, SheetData& out) {
    if (!LoadStyles()) return false;
    const auto& sheet = info.sheets[index];
    QString why;
    const auto data = zip.Read(sheet.part, &why);
    if (!data) return Fail(why);
    QXmlStreamReader xml(*data);
    // Position of the last cell seen; rows and cells without a reference are counted on from it.
    int row = 0, col = 0;
    qint64 cells = 0;
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement) continue;
      if (xml.name() == u"row") {
        const auto r = xml.attributes().value("r");
        bool ok = true;
        row = r.isEmpty() ? row + 1 : r.toInt(&ok);
        if (!ok || row < 1 || row > xlsx::kMaxRows) return Fail(sheet.part + QStringLiteral(": 잘못된 행 번호"));
        col = 0;
      } else if (xml.name() == u"c") {
        const auto a = xml.attributes();
        const QString ref = a.value("r").toString();
        if (ref.isEmpty()) {
          ++col;
          if (row < 1) row = 1;
        } else if (int r2, c2; xlsx::ParseCellRef(ref, r2, c2)) {
          // The cell's own reference overrides the row element's number, and later cells without
          // one continue from here.
          row = r2, col = c2;
        } else {
          return Fail(sheet.part + QStringLiteral(": 잘못된 셀 주소 ") + ref);
        }
        if (col > xlsx::kMaxCols) return Fail(sheet.part + QStringLiteral(": 잘못된 셀 주소"));
        // Counts cell elements, including those that end up without a text.
        if (++cells > kMaxCells) return Fail(QStringLiteral("셀이 너무 많습니다"));
        const QString type = a.value("t").toString();
        // A cell without s uses the first cell format.
        const int style = a.hasAttribute("s") ? a.value("s").toInt() : 0;
        QString raw, inlineText;
        bool hasInline = false, formula = false;
        while (!xml.atEnd()) {
          const auto tok = xml.readNext();
          if (tok == QXmlStreamReader::EndElement && xml.name() == u"c") break;
          if (tok != QXmlStreamReader::StartElement) continue;
          if (xml.name() == u"v") raw = xml.readElementText();
          else if (xml.name() == u"is") inlineText = ReadStringItem(xml), hasInline = true;
          else {
            formula = formula || xml.name() == u"f";
            xml.skipCurrentElement();
          }
        }
        // Marked before the text is worked out, because the continue below for an empty shared
        // string would otherwise lose the mark.
        if (formula) out.MarkFormula(row, col);
        QString text;
        if (type == u"s") {
          bool ok = false;
          const int i = raw.trimmed().toInt(&ok);
          if (raw.isEmpty()) continue;
          if (!ok || i < 0 || i >= sharedStrings.size())
            return Fail(sheet.part + QStringLiteral(": 없는 공유 문자열 ") + raw);
          text = sharedStrings[i];
        } else if (type == u"inlineStr" || hasInline) {
          // ReadStringItem has already decoded the inline text; decoding it again would turn an
          // escaped "_x000D_" into a control character.
          text = hasInline ? inlineText : DecodeEscapes(raw);
        } else if (type == u"str" || type == u"e") {
          text = DecodeEscapes(raw);
        } else if (type == u"b") {
          text = raw.isEmpty() ? QString() : raw.trimmed() == u"0" ? "FALSE" : "TRUE";
        } else if (type == u"d") {
          // "2024-01-31T10:00:00" is shown as "2024-01-31 10:00:00".
          text = raw.replace('T', ' ');
        } else if (!raw.isEmpty()) {
          text = NumberText(raw, style);
        }
        out.SetText(row, col, text);
      }
    }
    if (xml.hasError()) return Fail(sheet.part + ": " + xml.errorString());
    return true;
  }

  bool ReadXlsSheet(int index, SheetData& out) {
    // Replaces all of out, name included; OpenXls took names from these same sheets, so the name
    // stays the same.
    out = xls.sheets.value(index);
    return true;
  }
};

WorkbookReader::WorkbookReader() : d(std::make_unique<Impl>()) {}
WorkbookReader::~WorkbookReader() = default;

bool WorkbookReader::Open(const QString& path) {
  d = std::make_unique<Impl>();
  d->path = path;
  d->kind = Sniff(path);
  switch (d->kind) {
    case FileKind::Missing: return d->Fail(QStringLiteral("파일을 열 수 없음"));
    case FileKind::Xlsx: return d->OpenXlsx();
    case FileKind::Xls: return d->OpenXls();
    case FileKind::Other: break;
  }
  return d->Fail(QStringLiteral("엑셀 통합문서가 아님"));
}

QString WorkbookReader::Path() const { return d->path; }
QStringList WorkbookReader::SheetNames() const { return d->names; }
QString WorkbookReader::ErrorText() const { return d->error; }

bool WorkbookReader::ReadSheet(const QString& name, SheetData& out) {
  // The first match wins. An unknown name leaves out untouched, unlike a bad index, which empties
  // it.
  for (int i = 0; i < d->names.size(); ++i)
    if (d->names[i].compare(name, Qt::CaseInsensitive) == 0) return ReadSheet(i, out);
  d->error = QStringLiteral("시트가 없습니다: ") + name;
  return false;
}

bool WorkbookReader::ReadSheet(int index, SheetData& out) {
  out = SheetData();
  if (index < 0 || index >= d->names.size()) {
    d->error = QStringLiteral("시트가 없습니다: %1").arg(index + 1);
    return false;
  }
  out.name = d->names[index];
  // Names are filled by a successful Open alone, so past the index check the kind is Xlsx or Xls.
  const bool ok = d->kind == FileKind::Xlsx ? d->ReadXlsxSheet(index, out) : d->ReadXlsSheet(index, out);
  if (!ok) {
    // Drops the cells read before the failure, so a caller does not take half a sheet for a whole
    // one; the name is kept.
    const QString name = out.name;
    out = SheetData();
    out.name = name;
  }
  return ok;
}

}  // namespace workbook
