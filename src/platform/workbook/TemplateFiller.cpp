/*
 * Fills cells of an .xlsx template and saves the result as another file. Open reads the package
 * and its sheet list; the setters, CopySheet and RemoveSheet only record what is wanted in Impl,
 * and SaveAs does the work. It streams each edited sheet through SheetRewriter, adjusts the
 * workbook, content type and relationship parts where needed, and puts the changed parts into a
 * copy of the template that then takes the target's name. The first error of a setter stays in
 * Impl and stops SaveAs, so a caller can set many cells and check once at the end.
 */
#include "TemplateFiller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <functional>
#include <list>
#include <map>
#include <zip.h>

#include "NumberFormat.h"
#include "WorkbookReader.h"
#include "XlsxPackage.h"

namespace workbook {

namespace {

// With `number` set the cell gets `value`, else `text`. An empty text empties the cell but leaves
// its format. The map below is ordered by row and then column, the order in which a sheet stores
// its cells, and SheetRewriter relies on that.
struct Edit {
  bool number = false;
  double value = 0;
  QString text;
};
using Edits = std::map<std::pair<int, int>, Edit>;  // by (row, col)

// Control characters travel as _xHHHH_; a text that already looks like such
// an escape gets its underscore escaped so that it reads back unchanged.
QString EncodeEscapes(const QString& s) {
  static const QRegularExpression looksEscaped(QStringLiteral("(_x[0-9A-Fa-f]{4}_)"));
  QString t = s;
  // "_x0041_" is written "_x005F_x0041_": the escaped underscore, then the text as it was.
  if (t.contains(u"_x")) t.replace(looksEscaped, QStringLiteral("_x005F\\1"));
  // The look-alikes had to be escaped first: in the other order the escapes made in this loop
  // would be escaped again.
  QString out;
  out.reserve(t.size());
  for (const QChar c : t) {
    // XML 1.0 cannot hold the other characters below 0x20. toUpper raises the hex digits but also
    // the x, which the replace lowers again: U+001F becomes _x001F_.
    if (c.unicode() < 0x20 && c != '\t' && c != '\n' && c != '\r')
      out += QStringLiteral("_x%1_").arg(c.unicode(), 4, 16, QChar('0')).toUpper().replace("_X", "_x");
    else if (c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
      continue;  // not characters at all
    else
      out += c;
  }
  return out;
}

// The readers here run without namespace processing, so names arrive with their prefix: "x:row"
// gives "row". The result is a view into the argument and lasts no longer than it.
QStringView LocalName(QStringView qname) {
  const qsizetype colon = qname.indexOf(':');
  return colon < 0 ? qname : qname.mid(colon + 1);
}

// The colon stays on, so the result can be put straight in front of a local name: "x:row" gives
// "x:", and "row" gives an empty text.
QString PrefixOf(QStringView qname) {
  const qsizetype colon = qname.indexOf(':');
  return colon < 0 ? QString() : qname.left(colon + 1).toString();
}

void WriteStart(QXmlStreamReader& r, QXmlStreamWriter& w) {
  w.writeStartElement(r.qualifiedName().toString());
  for (const auto& a : r.attributes()) w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
}

// Writes the reader's current token as it stands.
void WriteToken(QXmlStreamReader& r, QXmlStreamWriter& w) {
  switch (r.tokenType()) {
    case QXmlStreamReader::StartDocument:
      // An empty version means the part has no XML declaration, so none is added.
      if (r.documentVersion().isEmpty()) break;
      if (r.isStandaloneDocument()) w.writeStartDocument(r.documentVersion().toString(), true);
      else w.writeStartDocument(r.documentVersion().toString());
      break;
    case QXmlStreamReader::EndDocument: w.writeEndDocument(); break;
    case QXmlStreamReader::StartElement: WriteStart(r, w); break;
    case QXmlStreamReader::EndElement: w.writeEndElement(); break;
    case QXmlStreamReader::Characters:
      if (r.isCDATA()) w.writeCDATA(r.text().toString());
      else w.writeCharacters(r.text().toString());
      break;
    case QXmlStreamReader::Comment: w.writeComment(r.text().toString()); break;
    case QXmlStreamReader::ProcessingInstruction:
      w.writeProcessingInstruction(r.processingInstructionTarget().toString(),
                                   r.processingInstructionData().toString());
      break;
    case QXmlStreamReader::DTD: w.writeDTD(r.text().toString()); break;
    case QXmlStreamReader::EntityReference: w.writeEntityReference(r.name().toString()); break;
    default: break;
  }
}

// Current token is a start element: copy it and everything inside it.
void CopySubtree(QXmlStreamReader& r, QXmlStreamWriter& w) {
  // The first token raises the depth to 1, and the end tag that brings it back to 0 has been
  // written by then. The reader is left on that end tag, so the caller's next readNext moves on to
  // what follows the element.
  int depth = 0;
  do {
    WriteToken(r, w);
    if (r.isStartElement()) ++depth;
    else if (r.isEndElement()) --depth;
    if (depth == 0) return;
  } while (!r.atEnd() && r.readNext() != QXmlStreamReader::Invalid);
}

void SkipSubtree(QXmlStreamReader& r) {
  // Stops on the matching end tag like CopySubtree, but writes nothing.
  int depth = 0;
  do {
    if (r.isStartElement()) ++depth;
    else if (r.isEndElement()) --depth;
    if (depth == 0) return;
  } while (!r.atEnd() && r.readNext() != QXmlStreamReader::Invalid);
}

// Accepts "A1:C5" and a single cell such as "B3", which becomes a range of one cell. After a false
// result the numbers may be partly set, so the caller has to reset them.
bool ParseRange(QStringView ref, int& r1, int& c1, int& r2, int& c2) {
  const qsizetype colon = ref.indexOf(':');
  if (colon < 0) {
    if (!xlsx::ParseCellRef(ref, r1, c1)) return false;
    r2 = r1, c2 = c1;
    return true;
  }
  return xlsx::ParseCellRef(ref.left(colon), r1, c1) && xlsx::ParseCellRef(ref.mid(colon + 1), r2, c2);
}

QString CellName(int row, int col) { return xlsx::ColumnName(col) + QString::number(row); }

// Merges the sorted edits into the sheet XML in a single pass. `it_` stands on the first edit not
// yet written; each row or cell met in the file first lets out the edits that belong before it.
// This works only while rows and cells rise in the file, so Row refuses a sheet where they do not.
// An object is good for one Run.
class SheetRewriter {
 public:
  SheetRewriter(const QByteArray& in, const Edits& edits) : r_(in), w_(&out_), edits_(edits), it_(edits.begin()) {
    // Prefixes and xmlns declarations then come through as plain names and attributes and are
    // written back as they were.
    r_.setNamespaceProcessing(false);
  }

  bool Run(QString* error) {
    bool inSheetData = false, inCols = false;
    while (!r_.atEnd()) {
      const auto tok = r_.readNext();
      if (tok == QXmlStreamReader::Invalid) break;
      const QStringView local = tok == QXmlStreamReader::StartElement || tok == QXmlStreamReader::EndElement
                                    ? LocalName(r_.qualifiedName())
                                    : QStringView();
      if (tok == QXmlStreamReader::StartElement) {
        // WriteDimension reads the attributes of the current start tag, so it has to run before
        // SkipSubtree moves the reader on.
        if (!inSheetData && local == u"dimension") {
          WriteDimension();
          SkipSubtree(r_);
          continue;
        }
        if (local == u"cols") inCols = true;
        // The column list stands before the sheet data, so the styles are known by the time the
        // first new cell needs one.
        if (inCols && local == u"col") {
          const auto a = r_.attributes();
          if (a.hasAttribute("style"))
            colStyles_.push_back({a.value("min").toInt(), a.value("max").toInt(), a.value("style").toString()});
        }
        if (local == u"sheetData") {
          // New rows and cells take the prefix of sheetData, so that they fall in the same
          // namespace.
          prefix_ = PrefixOf(r_.qualifiedName());
          inSheetData = true;
          WriteToken(r_, w_);
          continue;
        }
        // Row consumes and writes the whole element, end tag included, so nothing is left to copy
        // here.
        if (inSheetData && local == u"row") {
          if (!Row(error)) return false;
          continue;
        }
      } else if (tok == QXmlStreamReader::EndElement) {
        if (local == u"cols") inCols = false;
        // Edits still waiting lie below the last row of the file. They go out before the end tag
        // is copied, and each NewRow call moves past all edits of its row, so the loop ends.
        if (inSheetData && local == u"sheetData") {
          while (it_ != edits_.end()) NewRow(it_->first.first);
          inSheetData = false;
        }
      }
      WriteToken(r_, w_);
    }
    if (r_.hasError()) {
      if (error) *error = r_.errorString();
      return false;
    }
    return true;
  }

  QByteArray Output() const { return out_; }
  bool RemovedFormula() const { return removedFormula_; }

 private:
  // Both ends belong to the range: min 2 and max 4 cover columns B to D.
  struct ColStyle {
    int min, max;
    QString style;
  };

  // Widens the sheet's stated range to take in the edits: A1:B3 with an edit in row 5, column 4
  // becomes A1:D5. A row of 0 stands for no range yet, so an unreadable ref starts from the first
  // edit instead, and without edits the old text is written back.
  void WriteDimension() {
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    const QString ref = r_.attributes().value("ref").toString();
    if (!ParseRange(ref, r1, c1, r2, c2)) r1 = c1 = r2 = c2 = 0;
    for (const auto& [key, edit] : edits_) {
      const auto [row, col] = key;
      if (r1 == 0) r1 = r2 = row, c1 = c2 = col;
      r1 = std::min(r1, row), r2 = std::max(r2, row);
      c1 = std::min(c1, col), c2 = std::max(c2, col);
    }
    w_.writeStartElement(r_.qualifiedName().toString());
    if (r1 == 0) {
      w_.writeAttribute("ref", ref);
    } else {
      const QString a = CellName(r1, c1), b = CellName(r2, c2);
      w_.writeAttribute("ref", a == b ? a : a + ':' + b);
    }
    w_.writeEndElement();
  }

  // The first range that holds the column wins; an empty text means the column has no style.
  QString ColumnStyle(int col) const {
    for (const auto& c : colStyles_)
      if (col >= c.min && col <= c.max) return c.style;
    return {};
  }

  // Text is stored in the cell itself as an inline string, which leaves the shared string table
  // alone. Attributes have to be written before any child element, so the type comes ahead of the
  // text.
  void Cell(int row, int col, const Edit& e, const QString& style) {
    const bool hasValue = e.number || !e.text.isEmpty();
    if (!hasValue && style.isEmpty()) return;  // an empty, unformatted cell is no cell
    w_.writeStartElement(prefix_ + "c");
    w_.writeAttribute("r", CellName(row, col));
    if (!style.isEmpty()) w_.writeAttribute("s", style);
    if (e.number) {
      // Writes the fewest digits that read back as the same double, so 0.1 stays 0.1.
      w_.writeTextElement(prefix_ + "v", QString::number(e.value, 'g', QLocale::FloatingPointShortest));
    } else if (!e.text.isEmpty()) {
      w_.writeAttribute("t", "inlineStr");
      w_.writeStartElement(prefix_ + "is");
      w_.writeStartElement(prefix_ + "t");
      // Without this attribute a program may drop the spaces at either end of the text.
      if (e.text.trimmed() != e.text || e.text.contains('\n')) w_.writeAttribute("xml:space", "preserve");
      w_.writeCharacters(EncodeEscapes(e.text));
      w_.writeEndElement();
      w_.writeEndElement();
    }
    w_.writeEndElement();
  }

  // New cells of `row` with columns before `beforeCol` (0: all of them).
  void NewCells(int row, int beforeCol, const QString& rowStyle) {
    // With edits in columns 2, 3 and 6 and `beforeCol` 4, columns 2 and 3 are written and `it_` is
    // left on 6.
    while (it_ != edits_.end() && it_->first.first == row && (beforeCol == 0 || it_->first.second < beforeCol)) {
      const int col = it_->first.second;
      // A row's own format goes before that of the column, as in a spreadsheet program.
      Cell(row, col, it_->second, rowStyle.isEmpty() ? ColumnStyle(col) : rowStyle);
      ++it_;
    }
  }

  // Writes a row the file does not have, with all its edits. It first looks ahead with the same
  // test Cell uses, so that a row whose cells would all be left out is not written empty. Even
  // then the edits are stepped over, because the callers loop until `it_` has moved on.
  void NewRow(int row) {
    bool any = false;
    for (auto it = it_; it != edits_.end() && it->first.first == row; ++it)
      any = any || it->second.number || !it->second.text.isEmpty() || !ColumnStyle(it->first.second).isEmpty();
    if (!any) {
      while (it_ != edits_.end() && it_->first.first == row) ++it_;
      return;
    }
    w_.writeStartElement(prefix_ + "row");
    w_.writeAttribute("r", QString::number(row));
    NewCells(row, 0, {});
    w_.writeEndElement();
  }

  // Called on a row's start tag; on success the reader has passed the end tag, which has been
  // written too. Between the two, the row's own cells and the edits for it are merged by column.
  bool Row(QString* error) {
    const auto attrs = r_.attributes();
    bool ok = true;
    // A row without a number follows the one before it. A number that does not rise would break
    // the merge with the sorted edits, so it ends the save.
    const int row = attrs.hasAttribute("r") ? attrs.value("r").toInt(&ok) : row_ + 1;
    if (!ok || row <= row_ || row > xlsx::kMaxRows) {
      if (error) *error = QStringLiteral("잘못된 행 번호");
      return false;
    }
    // Rows the file lacks go out ahead of this one: rows 2 and 7 in the file with edits in 4 and 5
    // give 2, 4, 5, 7.
    row_ = row;
    while (it_ != edits_.end() && it_->first.first < row) NewRow(it_->first.first);
    // New cells may lie outside the columns that `spans` names. The attribute is optional, so a
    // touched row goes without it.
    const bool touched = it_ != edits_.end() && it_->first.first == row;
    // The style of a row counts only when customFormat is set.
    const QStringView custom = attrs.value("customFormat");
    const QString rowStyle = custom == u"1" || custom == u"true" ? attrs.value("s").toString() : QString();

    // Cells are numbered explicitly on the way out, so that a cell put in
    // front of one without a reference cannot shift it.
    w_.writeStartElement(r_.qualifiedName().toString());
    for (const auto& a : attrs)
      if (!(touched && a.qualifiedName() == u"spans")) w_.writeAttribute(a.qualifiedName().toString(), a.value().toString());
    if (!attrs.hasAttribute("r")) w_.writeAttribute("r", QString::number(row));

    int col = 0;
    while (!r_.atEnd()) {
      const auto tok = r_.readNext();
      if (tok == QXmlStreamReader::Invalid) break;
      // Child elements are consumed whole below, so this end tag is the row's own. The edits left
      // over lie to the right of its last cell.
      if (tok == QXmlStreamReader::EndElement) {
        NewCells(row, 0, rowStyle);
        w_.writeEndElement();
        return true;
      }
      if (tok != QXmlStreamReader::StartElement) {
        WriteToken(r_, w_);
        continue;
      }
      // Other elements of a row come after its cells, so the remaining new cells have to go in
      // front of them.
      if (LocalName(r_.qualifiedName()) != u"c") {
        NewCells(row, 0, rowStyle);
        CopySubtree(r_, w_);
        continue;
      }
      const auto c = r_.attributes();
      // A cell without a reference sits one column right of the one before it. A reference to
      // another row, or one that does not move right, is refused, since the merge needs rising
      // columns.
      int cr = row, cc = col + 1;
      if (c.hasAttribute("r") && (!xlsx::ParseCellRef(c.value("r"), cr, cc) || cr != row || cc <= col)) {
        if (error) *error = QStringLiteral("잘못된 셀 주소 ") + c.value("r").toString();
        return false;
      }
      col = cc;
      NewCells(row, col, rowStyle);
      // The new cell takes over only the style number of the old one; its type, value and formula
      // go. An empty text thus leaves a formatted empty cell.
      if (it_ != edits_.end() && it_->first == std::make_pair(row, col)) {
        if (!ReplacedCell(row, col, error)) return false;
        Cell(row, col, it_->second, c.value("s").toString());
        ++it_;
        continue;
      }
      w_.writeStartElement(r_.qualifiedName().toString());
      for (const auto& a : c) w_.writeAttribute(a.qualifiedName().toString(), a.value().toString());
      if (!c.hasAttribute("r")) w_.writeAttribute("r", CellName(row, col));
      // A formula's result was worked out for the template's values: it is
      // left out, so that a program that keeps results on loading computes it.
      bool formula = false;
      // The start tag of the cell has been read and written already, so the count begins at 1 and
      // the loop ends after writing the cell's end tag.
      int depth = 1;
      while (depth > 0 && !r_.atEnd() && r_.readNext() != QXmlStreamReader::Invalid) {
        if (r_.isStartElement()) {
          const QStringView local = LocalName(r_.qualifiedName());
          if (depth == 1 && local == u"f") formula = true;
          if (depth == 1 && local == u"v" && formula) {
            // SkipSubtree takes the end tag as well, so `depth` stays as it is.
            SkipSubtree(r_);
            continue;
          }
          ++depth;
        }
        if (r_.isEndElement()) --depth;
        WriteToken(r_, w_);
      }
    }
    return true;  // the reader's error ends Run
  }

  // Reads past the old content of a cell that gets a new value. The anchor
  // of a shared formula cannot go: the cells that borrow it would lose it.
  bool ReplacedCell(int row, int col, QString* error) {
    // Ends on the cell's end tag without writing anything; the caller then writes the new cell.
    int depth = 1;
    while (depth > 0 && !r_.atEnd() && r_.readNext() != QXmlStreamReader::Invalid) {
      if (r_.isStartElement()) {
        ++depth;
        if (LocalName(r_.qualifiedName()) == u"f") {
          // SaveAs reads this flag to decide whether the calculation chain has to go.
          removedFormula_ = true;
          const auto a = r_.attributes();
          if (a.value("t") == u"shared" && a.hasAttribute("ref")) {
            if (error) *error = QStringLiteral("공유 수식이 있는 셀에는 값을 넣을 수 없습니다: ") + CellName(row, col);
            return false;
          }
        }
      } else if (r_.isEndElement()) {
        --depth;
      }
    }
    return true;
  }

  QXmlStreamReader r_;
  // Members are built in the order they are declared, and `w_` opens this array when it is built,
  // so `out_` has to stand before it.
  QByteArray out_;
  QXmlStreamWriter w_;
  // Only a reference: the map must outlive the rewriter and stay unchanged during Run, as `it_`
  // points into it.
  const Edits& edits_;
  Edits::const_iterator it_;
  QString prefix_;
  std::vector<ColStyle> colStyles_;
  // The last row read from the file; 0 before the first, so that row 1 passes the rising test.
  int row_ = 0;
  bool removedFormula_ = false;
};

// Copies an XML part, letting `edit` replace or drop start elements: it gets
// the reader at a start element and returns true when it has dealt with the
// whole element itself.
template <class Edit>
bool CopyXml(const QByteArray& in, QByteArray& out, Edit edit, QString* error) {
  QXmlStreamReader r(in);
  r.setNamespaceProcessing(false);
  QXmlStreamWriter w(&out);
  while (!r.atEnd()) {
    if (r.readNext() == QXmlStreamReader::Invalid) break;
    // An `edit` that returns true must leave the reader on the element's end tag, as SkipSubtree
    // does, or that tag would be written without its start.
    if (r.isStartElement() && edit(r, w)) continue;
    WriteToken(r, w);
  }
  if (r.hasError()) {
    if (error) *error = r.errorString();
    return false;
  }
  return true;
}

// Asks for a full recalculation when the workbook is opened.
bool SetFullCalcOnLoad(const QByteArray& in, QByteArray& out, QString* error) {
  // The children of a workbook element have a fixed order, and these come after calcPr. A new
  // calcPr goes in front of the first of them, or before the root's end tag when there is none.
  static const QStringList after = {"oleSize",      "customWorkbookViews", "pivotCaches",       "smartTagPr",
                                    "smartTagTypes", "webPublishing",      "fileRecoveryPr",    "webPublishObjects",
                                    "extLst"};
  bool done = false;
  QString prefix;
  QXmlStreamReader r(in);
  r.setNamespaceProcessing(false);
  QXmlStreamWriter w(&out);
  int depth = 0;
  while (!r.atEnd()) {
    if (r.readNext() == QXmlStreamReader::Invalid) break;
    if (r.isStartElement()) {
      ++depth;
      const QStringView local = LocalName(r.qualifiedName());
      if (depth == 1) prefix = PrefixOf(r.qualifiedName());
      // An old flag is left out of the copied attributes, as an element may not have the same
      // attribute twice. The end tag is not handled here: the loop meets it next and closes the
      // element.
      if (depth == 2 && local == u"calcPr" && !done) {
        w.writeStartElement(r.qualifiedName().toString());
        for (const auto& a : r.attributes())
          if (a.qualifiedName() != u"fullCalcOnLoad") w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
        w.writeAttribute("fullCalcOnLoad", "1");
        done = true;
        continue;
      }
      if (depth == 2 && !done && after.contains(local.toString())) {
        w.writeEmptyElement(prefix + "calcPr");
        w.writeAttribute("fullCalcOnLoad", "1");
        done = true;
      }
    } else if (r.isEndElement()) {
      if (depth == 1 && !done) {
        w.writeEmptyElement(prefix + "calcPr");
        w.writeAttribute("fullCalcOnLoad", "1");
        done = true;
      }
      --depth;
    }
    WriteToken(r, w);
  }
  if (r.hasError()) {
    if (error) *error = r.errorString();
    return false;
  }
  return true;
}

bool HasFormulas(const QByteArray& sheetXml) {
  // Looks for the start tag itself, with or without a prefix: "<f>" and "<x:f t=" match, "<font>"
  // does not, because a space, > or / must follow the f. A "<" in cell text is stored escaped, so
  // typed text does not match.
  static const QRegularExpression re(QStringLiteral("<([A-Za-z_][\\w.-]*:)?f[\\s>/]"));
  return re.match(QString::fromUtf8(sheetXml)).hasMatch();
}

// A sheet copied by CopySheet: the part it is written to and its source.
struct SheetCopy {
  // `part` is the new entry of the copy, while `source` and `sourceName` are the template's own
  // sheet. For a copy of a copy they still name the template's sheet, so that one lookup is
  // enough.
  QString name, part, source, sourceName;
};

// An apostrophe inside the name is doubled: A'B becomes 'A''B'.
QString QuotedSheet(const QString& name) {
  return u'\'' + QString(name).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// The workbook part with the copies listed after the last sheet (each with
// the print area and titles of its source) and the removed sheets left out.
bool EditWorkbookSheets(const QByteArray& in, QByteArray& out, const std::vector<SheetCopy>& copies,
                        const QStringList& removed, QString* error) {
  // First the sheets' order, for the names that belong to one sheet.
  QStringList order;
  {
    // An XML error is not looked at here, because the second pass reads the same bytes and reports
    // it.
    QXmlStreamReader r(in);
    r.setNamespaceProcessing(false);
    while (!r.atEnd())
      if (r.readNext() == QXmlStreamReader::StartElement && LocalName(r.qualifiedName()) == u"sheet")
        order << r.attributes().value("name").toString();
  }
  QList<int> newIndex;  // by old position; -1 for a removed sheet
  int kept = 0;
  // With sheets A, B and C and B removed, the list becomes 0, -1, 1 and `kept` ends at 2.
  for (const QString& name : order) newIndex << (removed.contains(name, Qt::CaseInsensitive) ? -1 : kept++);

  QXmlStreamReader r(in);
  r.setNamespaceProcessing(false);
  QXmlStreamWriter w(&out);
  QString prefix, idName = QStringLiteral("r:id");
  int maxId = 0;
  bool sawNames = false;
  QList<std::tuple<QString, int, QString>> names;  // defined name, copy index, text
  auto writeCopiedNames = [&] {
    for (const auto& [name, copy, text] : names) {
      w.writeStartElement(prefix + "definedName");
      w.writeAttribute("name", name);
      // The copies stand behind the sheets that are kept, so the first one has index `kept`.
      w.writeAttribute("localSheetId", QString::number(kept + copy));
      // Matches the sheet name at the start of each comma-separated reference. For a copy named
      // Page 2, "Form!$A:$A,Form!$1:$2" becomes "'Page 2'!$A:$A,'Page 2'!$1:$2". Backslashes in
      // the new name are doubled because the replacement text gives them a meaning.
      static const QRegularExpression ref(QStringLiteral("(^|,)('(?:[^']|'')*'|[^!,]+)!"));
      QString t = text;
      t.replace(ref, QStringLiteral("\\1") + QString(QuotedSheet(copies[size_t(copy)].name)).replace(u'\\', "\\\\") + u'!');
      w.writeCharacters(t);
      w.writeEndElement();
    }
  };
  while (!r.atEnd()) {
    if (r.readNext() == QXmlStreamReader::Invalid) break;
    const QStringView local = r.isStartElement() || r.isEndElement() ? LocalName(r.qualifiedName()) : QStringView();
    if (r.isStartElement() && local == u"workbook") prefix = PrefixOf(r.qualifiedName());
    if (r.isStartElement() && local == u"sheet") {
      const auto a = r.attributes();
      // Removed sheets count towards the highest id as well, so a copy does not reuse one of
      // theirs. With ids 1, 2 and 5, two copies get 6 and 7. The loop below picks up the prefix
      // this workbook uses for relationship ids.
      maxId = std::max(maxId, a.value("sheetId").toInt());
      for (const auto& at : a)
        if (at.qualifiedName().endsWith(u":id")) idName = at.qualifiedName().toString();
      // Only the sheet's entry in the list goes; its part stays in the package.
      if (removed.contains(a.value("name").toString(), Qt::CaseInsensitive)) {
        SkipSubtree(r);
        continue;
      }
    }
    if (r.isEndElement() && local == u"sheets") {
      // These ids have to match the ones SaveAs adds to the workbook's relationships, copy by
      // copy.
      for (size_t i = 0; i < copies.size(); ++i) {
        w.writeEmptyElement(prefix + "sheet");
        w.writeAttribute("name", copies[i].name);
        w.writeAttribute("sheetId", QString::number(maxId + int(i) + 1));
        w.writeAttribute(idName, QStringLiteral("rIdSheetCopy%1").arg(i + 1));
      }
    }
    if (r.isStartElement() && local == u"definedName") {
      sawNames = true;
      const auto a = r.attributes();
      const QString name = a.value("name").toString();
      const bool scoped = a.hasAttribute("localSheetId");
      const int sheet = a.value("localSheetId").toInt();
      // This reads up to the end tag of the name, so the element is written out here in full
      // instead of by WriteToken.
      const QString text = r.readElementText();
      // A name that belongs to a removed sheet goes with it. Names of the other sheets get their
      // new index below: with B of A, B and C removed, index 2 becomes 1.
      if (scoped && (sheet < 0 || sheet >= newIndex.size() || newIndex[sheet] < 0)) continue;
      w.writeStartElement(prefix + "definedName");
      for (const auto& at : a)
        w.writeAttribute(at.qualifiedName().toString(),
                         at.qualifiedName() == u"localSheetId" ? QString::number(newIndex[sheet]) : at.value().toString());
      w.writeCharacters(text);
      w.writeEndElement();
      if (scoped && (name == u"_xlnm.Print_Area" || name == u"_xlnm.Print_Titles"))
        for (size_t i = 0; i < copies.size(); ++i)
          if (order.indexOf(copies[i].sourceName) == sheet) names.append({name, int(i), text});
      continue;
    }
    if (r.isStartElement() && local == u"workbookView") {
      // The tab shown first and the first tab in view stay on a sheet that
      // is still there (else the workbook reads as damaged).
      w.writeStartElement(r.qualifiedName().toString());
      for (const auto& at : r.attributes()) {
        QString value = at.value().toString();
        // Both attributes are positions in the sheet list and shift with it; a position that is
        // gone or out of range becomes 0, the first tab.
        if (at.qualifiedName() == u"activeTab" || at.qualifiedName() == u"firstSheet") {
          const int old = value.toInt();
          value = QString::number(old >= 0 && old < newIndex.size() ? std::max(newIndex[old], 0) : 0);
        }
        w.writeAttribute(at.qualifiedName().toString(), value);
      }
      continue;
    }
    if (r.isEndElement() && local == u"definedNames") writeCopiedNames();
    if (r.isEndElement() && local == u"workbook" && !sawNames && !names.isEmpty()) {
      w.writeStartElement(prefix + "definedNames");
      writeCopiedNames();
      w.writeEndElement();
    }
    WriteToken(r, w);
  }
  if (r.hasError()) {
    if (error) *error = r.errorString();
    return false;
  }
  return true;
}

// A part that lists things (content types, relationships) with `extra`
// added before its end.
bool AppendToRoot(const QByteArray& in, QByteArray& out, const std::function<void(QXmlStreamWriter&, const QString&)>& extra,
                  QString* error) {
  QXmlStreamReader r(in);
  r.setNamespaceProcessing(false);
  QXmlStreamWriter w(&out);
  int depth = 0;
  QString prefix;
  while (!r.atEnd()) {
    if (r.readNext() == QXmlStreamReader::Invalid) break;
    // The depth rises only on start tags and falls only on end tags, so the second test holds just
    // for the root's end tag. The additions are written before it, with the prefix the root uses.
    if (r.isStartElement() && ++depth == 1) prefix = PrefixOf(r.qualifiedName());
    if (r.isEndElement() && depth-- == 1) extra(w, prefix);
    WriteToken(r, w);
  }
  if (r.hasError()) {
    if (error) *error = r.errorString();
    return false;
  }
  return true;
}

}  // namespace

// All that is known about one template and what is to be done to it. Open replaces the whole
// object, so nothing carries over from one template to the next.
struct TemplateFiller::Impl {
  QString path, error;
  xlsx::ZipReader zip;
  xlsx::PackageInfo info;
  bool open = false;
  QHash<QString, Edits> edits;  // by sheet part
  // Opened only when Text first needs a cell from the template; the sheets read are then kept by
  // part.
  std::unique_ptr<WorkbookReader> reader;
  QHash<QString, SheetData> readSheets;
  std::vector<SheetCopy> copies;
  QStringList removed;

  // The template's part that a sheet's contents come from.
  QString SourcePart(const QString& part) const {
    // A copy's part is not in the template's zip, so its contents have to be read from the source.
    // One step is enough, as CopySheet never stores another copy as the source.
    for (const auto& c : copies)
      if (c.part == part) return c.source;
    return part;
  }

  // Sheet names are compared without case, as spreadsheet programs do. The pointer leads into
  // `info.sheets` and is no longer good once a sheet is appended.
  const xlsx::SheetPart* Sheet(const QString& name) const {
    for (const auto& s : info.sheets)
      if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
  }

  // Gives the slot for a cell's new content, making it if needed, or null when the cell cannot be
  // set. Only the first error is kept, since later ones often follow from it. The callers fill the
  // slot at once.
  Edit* Target(const QString& sheet, int row, int col) {
    if (!open) {
      if (error.isEmpty()) error = QStringLiteral("서식 파일이 열려 있지 않습니다");
      return nullptr;
    }
    const auto* s = Sheet(sheet);
    if (!s) {
      if (error.isEmpty()) error = QStringLiteral("서식에 시트가 없습니다: ") + sheet;
      return nullptr;
    }
    if (row < 1 || row > xlsx::kMaxRows || col < 1 || col > xlsx::kMaxCols) {
      if (error.isEmpty()) error = QStringLiteral("셀 위치가 잘못되었습니다: %1, %2").arg(row).arg(col);
      return nullptr;
    }
    return &edits[s->part][{row, col}];
  }

  // Returns false so that a caller can report and leave in one statement. The text also stops
  // later SaveAs calls until Open starts over.
  bool Fail(const QString& why) {
    error = QStringLiteral("서식 파일을 저장할 수 없습니다: %1 (%2)").arg(QFileInfo(path).fileName(), why);
    return false;
  }
};

TemplateFiller::TemplateFiller() : d(std::make_unique<Impl>()) {}
TemplateFiller::~TemplateFiller() = default;

bool TemplateFiller::Open(const QString& templatePath) {
  d = std::make_unique<Impl>();
  d->path = templatePath;
  QString why;
  QFile f(templatePath);
  if (!f.open(QIODevice::ReadOnly)) {
    d->error = QStringLiteral("서식 파일을 열 수 없습니다: ") + QDir::toNativeSeparators(templatePath);
    return false;
  }
  // A zip file begins with these two letters. Testing them first lets a file of another kind get a
  // plainer message than a damaged workbook.
  if (!f.read(4).startsWith("PK")) {
    d->error = QStringLiteral("서식 파일이 .xlsx 통합문서가 아닙니다: ") + QFileInfo(templatePath).fileName();
    return false;
  }
  f.close();
  if (!d->zip.Open(templatePath, &why) || !xlsx::ReadPackageInfo(d->zip, d->info, &why)) {
    d->error = QStringLiteral("서식 파일이 손상되었습니다: %1 (%2)").arg(QFileInfo(templatePath).fileName(), why);
    return false;
  }
  d->open = true;
  return true;
}

QStringList TemplateFiller::SheetNames() const {
  QStringList names;
  for (const auto& s : d->info.sheets) names << s.name;
  return names;
}

bool TemplateFiller::HasSheet(const QString& sheet) const { return d->Sheet(sheet) != nullptr; }

// The whole edit is replaced, so the last call for a cell wins, whether it gave text or a number.
void TemplateFiller::SetText(const QString& sheet, int row, int col, const QString& text) {
  if (Edit* e = d->Target(sheet, row, col)) *e = Edit{false, 0, text};
}

void TemplateFiller::SetNumber(const QString& sheet, int row, int col, double value) {
  // A cell's number cannot be infinite or NaN, so such a value is written as text.
  if (!std::isfinite(value)) {
    SetText(sheet, row, col, QString::number(value));
    return;
  }
  if (Edit* e = d->Target(sheet, row, col)) *e = Edit{true, value, {}};
}

bool TemplateFiller::CopySheet(const QString& from, const QString& name) {
  const auto* s = d->Sheet(from);
  // Spreadsheet programs refuse these characters in a sheet name, and names longer than 31
  // characters. A name already in use is refused too. The caller learns of it by the return value
  // alone; ErrorText stays as it was.
  static const QRegularExpression bad(QStringLiteral("[\\[\\]:*?/\\\\]"));
  if (!d->open || !s || name.isEmpty() || name.size() > 31 || name.contains(bad) || d->Sheet(name)) return false;
  SheetCopy c{name, QStringLiteral("xl/worksheets/sheetcopy%1.xml").arg(d->copies.size() + 1), d->SourcePart(s->part),
              s->name};
  // If the source is itself a copy, its own origin is taken over, to match what SourcePart gave
  // for the part.
  for (const auto& other : d->copies)
    if (other.part == s->part) c.sourceName = other.sourceName;
  // The copy starts with the edits made to its source so far. From here on the two sets are
  // separate, so the order of CopySheet and the setters matters.
  if (d->edits.contains(s->part)) d->edits.insert(c.part, d->edits.value(s->part));
  d->copies.push_back(c);
  // `s` points into this list, so the append has to come after its last use.
  d->info.sheets.append(xlsx::SheetPart{name, c.part});
  return true;
}

void TemplateFiller::RemoveSheet(const QString& sheet) {
  const auto* s = d->Sheet(sheet);
  if (!s) return;
  for (const auto& c : d->copies)
    if (c.part == s->part) return;  // only the template's own
  // Only noted here. SaveAs leaves the sheet out of the workbook part, while the list in memory
  // still has it.
  d->removed << s->name;
}

QString TemplateFiller::Text(const QString& sheet, int row, int col) {
  const auto* s = d->Sheet(sheet);
  if (!s) return {};
  // An edit hides the template's content even when its text is empty, so a cleared cell reads as
  // empty before anything is saved.
  const auto& sheetEdits = d->edits.value(s->part);
  if (auto it = sheetEdits.find({row, col}); it != sheetEdits.end())
    return it->second.number ? GeneralNumber(it->second.value) : it->second.text;
  if (!d->reader) {
    d->reader = std::make_unique<WorkbookReader>();
    if (!d->reader->Open(d->path)) return {};
  }
  if (!d->readSheets.contains(s->part)) {
    SheetData data;
    // The file on disk knows nothing of the copies, so a copy is read under the name of the
    // template sheet it came from.
    QString source = s->name;
    for (const auto& c : d->copies)
      if (c.part == s->part) source = c.sourceName;
    d->reader->ReadSheet(source, data);
    d->readSheets.insert(s->part, data);
  }
  return d->readSheets[s->part].Text(row, col);
}

QString TemplateFiller::ErrorText() const { return d->error; }

// Builds the changed parts in memory first and touches the disk only when all of them are ready.
// The later steps read what the earlier ones made, so their order matters.
bool TemplateFiller::SaveAs(const QString& path) {
  if (!d->open) {
    if (d->error.isEmpty()) d->error = QStringLiteral("서식 파일이 열려 있지 않습니다");
    return false;
  }
  if (!d->error.isEmpty()) return false;  // a cell was set on a sheet that is not there
  // The second test resolves links, which works only for a file that exists, and so catches the
  // template under another path.
  if (QFileInfo(path).absoluteFilePath() == QFileInfo(d->path).absoluteFilePath() ||
      (QFileInfo::exists(path) && QFileInfo(path).canonicalFilePath() == QFileInfo(d->path).canonicalFilePath()))
    return d->Fail(QStringLiteral("서식 파일 자체에는 저장하지 않습니다"));

  QString why;
  std::map<QString, QByteArray> replaced;
  bool removedFormula = false;
  // The key may be a copy's part; its bytes then come from the source, and the result is stored
  // under the copy's own name.
  for (auto it = d->edits.cbegin(); it != d->edits.cend(); ++it) {
    const auto data = d->zip.Read(d->SourcePart(it.key()), &why);
    if (!data) return d->Fail(why);
    SheetRewriter rw(*data, it.value());
    if (!rw.Run(&why)) return d->Fail(it.key() + ": " + why);
    replaced[it.key()] = rw.Output();
    removedFormula = removedFormula || rw.RemovedFormula();
  }

  bool formulas = false;
  // Without edits the stored results still hold. With them, a formula on any sheet may depend on a
  // changed cell, so one formula anywhere is enough to ask for recalculation.
  if (!d->edits.isEmpty()) {
    for (const auto& s : d->info.sheets) {
      const auto data = d->zip.Read(d->SourcePart(s.part), &why);
      if (!data) return d->Fail(why);
      if (HasFormulas(*data)) {
        formulas = true;
        break;
      }
    }
  }
  // The bytes of a part as they will be saved.
  auto current = [&](const QString& part) -> std::optional<QByteArray> {
    // Taking the newer bytes first lets several steps change one part: the workbook part may get
    // its sheets edited and then its recalculation flag, and reading the template again would lose
    // the first change.
    if (auto it = replaced.find(part); it != replaced.end()) return it->second;
    return d->zip.Read(part, &why);
  };
  std::map<QString, QByteArray> added;
  if (!d->copies.empty() || !d->removed.isEmpty()) {
    const auto data = current(d->info.workbookPart);
    QByteArray out;
    if (!data || !EditWorkbookSheets(*data, out, d->copies, d->removed, &why)) return d->Fail(why);
    replaced[d->info.workbookPart] = out;
  }
  if (!d->copies.empty()) {
    for (const auto& c : d->copies) {
      // A copy without edits has not been through the rewriter, so it takes the source's bytes as
      // they are.
      if (!replaced.count(c.part)) {
        const auto data = d->zip.Read(c.source, &why);
        if (!data) return d->Fail(why);
        replaced[c.part] = *data;
      }
      // A copy opens as a tab of its own, not grouped with its source.
      added[c.part] = replaced[c.part].replace("tabSelected=\"1\"", "tabSelected=\"0\"");
      // `replaced` is for entries the zip already has, and a copy's part is new, so it moves over
      // to `added`.
      replaced.erase(c.part);
      const QString rels = xlsx::RelsPartOf(c.source);
      // Ids inside the sheet, such as that of a drawing, are looked up in the relationships part
      // that goes with it, so the copy needs one under its own name.
      if (d->zip.Has(rels)) {
        const auto data = d->zip.Read(rels, &why);
        if (!data) return d->Fail(why);
        added[xlsx::RelsPartOf(c.part)] = *data;
      }
    }
    const auto types = current("[Content_Types].xml");
    QByteArray typesOut;
    if (!types || !AppendToRoot(*types, typesOut,
                                [&](QXmlStreamWriter& w, const QString& prefix) {
                                  for (const auto& c : d->copies) {
                                    // Part names in the content types are written from the package
                                    // root, hence the slash in front.
                                    w.writeEmptyElement(prefix + "Override");
                                    w.writeAttribute("PartName", '/' + c.part);
                                    w.writeAttribute("ContentType",
                                                     "application/vnd.openxmlformats-officedocument."
                                                     "spreadsheetml.worksheet+xml");
                                  }
                                },
                                &why))
      return d->Fail(why);
    replaced["[Content_Types].xml"] = typesOut;
    const auto rels = current(d->info.workbookRelsPart);
    QByteArray relsOut;
    // Targets are seen from the workbook part's folder.
    const QString folder = d->info.workbookPart.contains(u'/')
                               ? d->info.workbookPart.left(d->info.workbookPart.lastIndexOf(u'/') + 1)
                               : QString();
    if (!rels || !AppendToRoot(*rels, relsOut,
                               [&](QXmlStreamWriter& w, const QString& prefix) {
                                 for (size_t i = 0; i < d->copies.size(); ++i) {
                                   w.writeEmptyElement(prefix + "Relationship");
                                   w.writeAttribute("Id", QStringLiteral("rIdSheetCopy%1").arg(i + 1));
                                   w.writeAttribute("Type",
                                                    "http://schemas.openxmlformats.org/officeDocument/2006/"
                                                    "relationships/worksheet");
                                   const QString part = d->copies[i].part;
                                   // With the workbook at xl/workbook.xml the folder is "xl/" and
                                   // the target "worksheets/sheetcopy1.xml". From any other folder
                                   // the full path with a leading slash is used.
                                   w.writeAttribute("Target", part.startsWith(folder) ? part.mid(folder.size())
                                                                                      : '/' + part);
                                 }
                               },
                               &why))
      return d->Fail(why);
    replaced[d->info.workbookRelsPart] = relsOut;
  }
  // Comes after the sheet list was edited and goes on from that result.
  if (formulas) {
    const auto data = current(d->info.workbookPart);
    QByteArray out;
    if (!data || !SetFullCalcOnLoad(*data, out, &why)) return d->Fail(why);
    replaced[d->info.workbookPart] = out;
  }
  // The calculation chain lists formula cells; one that lost its formula
  // would make the program call the file damaged. It is rebuilt on opening.
  const bool dropChain = removedFormula && !d->info.calcChainPart.isEmpty() && d->zip.Has(d->info.calcChainPart);
  // The chain is named in three places: the content types, the workbook's relationships and the
  // zip itself. All three have to go together, or one would point to a part that is not there. The
  // entry is deleted further down.
  if (dropChain) {
    const QString chain = '/' + d->info.calcChainPart;
    auto types = current("[Content_Types].xml");
    QByteArray typesOut;
    if (!types || !CopyXml(*types, typesOut,
                           [&](QXmlStreamReader& r, QXmlStreamWriter&) {
                             if (LocalName(r.qualifiedName()) != u"Override" ||
                                 r.attributes().value("PartName").compare(chain, Qt::CaseInsensitive) != 0)
                               return false;
                             SkipSubtree(r);
                             return true;
                           },
                           &why))
      return d->Fail(why);
    replaced["[Content_Types].xml"] = typesOut;
    auto rels = current(d->info.workbookRelsPart);
    QByteArray relsOut;
    if (!rels || !CopyXml(*rels, relsOut,
                          [&](QXmlStreamReader& r, QXmlStreamWriter&) {
                            if (LocalName(r.qualifiedName()) != u"Relationship" ||
                                !r.attributes().value("Type").endsWith(u"/calcChain"))
                              return false;
                            SkipSubtree(r);
                            return true;
                          },
                          &why))
      return d->Fail(why);
    replaced[d->info.workbookRelsPart] = relsOut;
  }

  // Work on a copy beside the target: libzip rewrites only the replaced
  // entries and carries every other one over byte for byte.
  const QString part = path + ".part";
  // QFile::copy does not overwrite, so a leftover from a broken save would block this one.
  QFile::remove(part);
  if (!QFile::copy(d->path, part)) return d->Fail(QStringLiteral("파일을 쓸 수 없습니다: ") + QDir::toNativeSeparators(path));
  // The copy takes over the template's permissions, and a read-only template would give a file
  // that cannot be changed.
  QFile::setPermissions(part, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  int code = 0;
  zip_t* za = zip_open(QFile::encodeName(part).constData(), 0, &code);
  if (!za) {
    QFile::remove(part);
    return d->Fail(QStringLiteral("압축 파일을 열 수 없습니다"));
  }
  // Throws away the pending changes and frees `za`. The message is passed in ready-made, because
  // zip_strerror needs `za` to be still there.
  auto abort = [&](const QString& why2) {
    zip_discard(za);
    QFile::remove(part);
    return d->Fail(why2);
  };
  for (const auto& [name, bytes] : replaced) {
    // Part names are compared without case, so the entry is found even if the package spells it
    // differently. A part that is not found ends the save.
    const zip_int64_t index = zip_name_locate(za, name.toUtf8().constData(), ZIP_FL_NOCASE);
    // libzip does not copy the buffer and reads it only in zip_close, so `replaced` and `added`
    // must stay unchanged until then. The final 0 tells it not to free the bytes.
    zip_source_t* src = zip_source_buffer(za, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    if (index < 0 || !src || zip_file_replace(za, zip_uint64_t(index), src, 0) != 0) {
      // After a successful replace or add the source belongs to libzip; only after a failure is it
      // ours to free.
      if (src) zip_source_free(src);
      return abort(name + ": " + QString::fromUtf8(zip_strerror(za)));
    }
  }
  for (const auto& [name, bytes] : added) {
    zip_source_t* src = zip_source_buffer(za, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    if (!src || zip_file_add(za, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE) < 0) {
      if (src) zip_source_free(src);
      return abort(name + ": " + QString::fromUtf8(zip_strerror(za)));
    }
  }
  if (dropChain) {
    const zip_int64_t index = zip_name_locate(za, d->info.calcChainPart.toUtf8().constData(), ZIP_FL_NOCASE);
    if (index >= 0 && zip_delete(za, zip_uint64_t(index)) != 0) return abort(QString::fromUtf8(zip_strerror(za)));
  }
  // This is where the new archive is really written. When it fails `za` is still open, so abort
  // can discard it.
  if (zip_close(za) != 0) return abort(QString::fromUtf8(zip_strerror(za)));
  // QFile::rename does not overwrite either, so an old target is removed first.
  if ((QFile::exists(path) && !QFile::remove(path)) || !QFile::rename(part, path)) {
    QFile::remove(part);
    return d->Fail(QStringLiteral("파일을 바꿀 수 없습니다: ") + QDir::toNativeSeparators(path));
  }
  return true;
}

}  // namespace workbook
