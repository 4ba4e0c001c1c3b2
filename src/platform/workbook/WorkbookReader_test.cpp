/*
 * Checks the reader on workbooks from several sources: files saved by WorkbookWriter, packages put
 * together from XML strings, stored binary samples and deliberately damaged bytes. Package
 * supplies the parts around a sheet's XML, MakeZip writes them to a file, and the fixture gives
 * the folder for it. The writer's refusals and its handling of an existing target are tested here
 * too. The helper's byte stream is fed straight to ReadXlsWorkbook, without a file or a process.
 */
#include "platform/workbook/WorkbookReader.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

#include "platform/workbook/WorkbookWriter.h"
#include "platform/workbook/XlsExtract.h"
#include "platform/workbook/XlsStream.h"
#include "platform/workbook/XlsxProbe.h"

namespace workbook {
namespace {

// WORKBOOK_TESTDATA has to be a string literal set by the build, since it is joined to the slash
// at compile time.
QString TestData(const QString& name) {
  return QStringLiteral(WORKBOOK_TESTDATA "/") + name;
}

// Writes a zip file from (entry name, content) pairs.
void MakeZip(const QString& path, const QList<std::pair<QString, QByteArray>>& entries) {
  int err = 0;
  // ZIP_TRUNCATE drops what an existing archive held, so tests can write one path several times.
  zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(z, nullptr);
  for (const auto& [name, data] : entries) {
    // The last argument 0 leaves the buffer with the caller. libzip reads it when the archive is
    // closed, so entries must stay alive until then.
    zip_source_t* src = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
    ASSERT_GE(zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE), 0);
  }
  // The file is written by this call. An ASSERT that fails in this helper ends the helper and not
  // the calling test.
  ASSERT_EQ(zip_close(z), 0);
}

// Leads from the package root to xl/workbook.xml, where the reader finds the sheet list.
const QByteArray kRootRels =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>)";

// A package with one sheet whose XML the test gives, plus shared strings and
// styles, as other programs write them.
QList<std::pair<QString, QByteArray>> Package(const QByteArray& sheetXml, const QByteArray& sst = {},
                                              const QByteArray& workbookPr = {}) {
  // The second sheet has an absolute target and the others are relative to xl/, so both forms are
  // resolved.
  QByteArray rels = R"(<?xml version="1.0"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
</Relationships>)";
  QByteArray wb = R"(<?xml version="1.0"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)" +
                  workbookPr + R"(<sheets><sheet name="자료" sheetId="1" r:id="rId1"/><sheet name="두번째" sheetId="2" r:id="rId2"/></sheets></workbook>)";
  // A cell's s attribute counts the xf entries of cellXfs from 0: s="1" is format 14, s="2" the
  // custom date 164 and s="3" format 3. The entry in cellStyleXfs must not be counted, or each of
  // these would move by one.
  QByteArray styles = R"(<?xml version="1.0"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="1"><numFmt numFmtId="164" formatCode="yyyy&quot;년&quot; m&quot;월&quot; d&quot;일&quot;"/></numFmts>
<cellStyleXfs count="1"><xf numFmtId="3"/></cellStyleXfs>
<cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="14" applyNumberFormat="1"/><xf numFmtId="164" applyNumberFormat="1"/><xf numFmtId="3" applyNumberFormat="1"/></cellXfs>
</styleSheet>)";
  QByteArray sheet2 = R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>)";
  QList<std::pair<QString, QByteArray>> entries = {{"_rels/.rels", kRootRels},
                                                   {"xl/_rels/workbook.xml.rels", rels},
                                                   {"xl/workbook.xml", wb},
                                                   {"xl/styles.xml", styles},
                                                   {"xl/worksheets/sheet1.xml", sheetXml},
                                                   {"xl/worksheets/sheet2.xml", sheet2}};
  // The relationship to sharedStrings.xml is written in either case, so a package without sst also
  // shows that a named but absent part is accepted.
  if (!sst.isEmpty()) entries.append({"xl/sharedStrings.xml", sst});
  return entries;
}

class WorkbookReaderTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }
  // GoogleTest builds a new fixture for each test, so file names in different tests do not
  // collide; the folder goes away with it.
  QTemporaryDir dir_;
};

TEST_F(WorkbookReaderTest, WrittenWorkbookReadsBackWithTextsNumbersAndFormats) {
  const QString path = Path("out.xlsx");
  {
    // The writer lives in a block of its own and is gone before the reader opens the file.
    WorkbookWriter w;
    const int s = w.AddSheet("Sheet1");
    const int t = w.AddSheet("요약");
    ASSERT_EQ(s, 0);
    ASSERT_EQ(t, 1);
    CellFormat heading;
    heading.bold = true;
    heading.background = QColor(255, 255, 0);
    w.SetText(s, 1, 1, "고객명", heading);
    w.SetText(s, 1, 2, "금액", heading);
    // The outer spaces must survive the round trip; XML whitespace handling could drop them.
    w.SetText(s, 2, 1, "  홍길동 ");
    w.SetNumber(s, 2, 2, 35000);
    w.SetNumber(s, 3, 2, 1234.5);
    CellFormat money;
    money.numberFormat = "#,##0";
    w.SetNumber(s, 4, 2, 1234567, money);
    CellFormat date;
    date.numberFormat = "yyyy-mm-dd";
    // Day 45322 of the 1900 date system is 2024-01-31, the text expected below.
    w.SetNumber(s, 5, 1, 45322, date);
    // Column 28 is AB (26 + 2), which covers references with two letters.
    w.SetText(t, 3, 28, "AB열");
    ASSERT_TRUE(w.Save(path)) << w.ErrorText().toStdString();
  }
  WorkbookReader r;
  ASSERT_TRUE(r.Open(path)) << r.ErrorText().toStdString();
  EXPECT_EQ(r.SheetNames(), QStringList({"Sheet1", "요약"}));
  SheetData d;
  // Asked for in lower case although the sheet is "Sheet1"; names match without regard to case.
  ASSERT_TRUE(r.ReadSheet("sheet1", d));
  // Row 5 comes from the date in column 1 and column 2 from the amounts; the last used position
  // counts, not the number of filled cells.
  EXPECT_EQ(d.RowCount(), 5);
  EXPECT_EQ(d.ColCount(), 2);
  EXPECT_EQ(d.Text(1, 1), "고객명");
  EXPECT_EQ(d.Text(2, 1), "  홍길동 ");
  EXPECT_EQ(d.Text(2, 2), "35000");
  EXPECT_EQ(d.Text(3, 2), "1234.5");
  EXPECT_EQ(d.Text(4, 2), "1,234,567");
  EXPECT_EQ(d.Text(5, 1), "2024-01-31");
  EXPECT_EQ(d.Text(9, 9), "");
  // The same SheetData is used again; ReadSheet empties it first, so nothing of the first sheet
  // remains.
  ASSERT_TRUE(r.ReadSheet(1, d));
  EXPECT_EQ(d.Text(3, 28), "AB열");

  // The reader returns texts alone, so bold and fill are looked up in the saved file by another
  // way.
  const auto look = testing::LookOf(path, "Sheet1", 1, 2);
  ASSERT_TRUE(look);
  EXPECT_TRUE(look->bold);
  EXPECT_EQ(look->fill, QColor(255, 255, 0));
  const auto plain = testing::LookOf(path, "Sheet1", 2, 1);
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->bold);
  EXPECT_FALSE(plain->fill.isValid());
}

TEST_F(WorkbookReaderTest, WriterRefusesBadSheetNamesAndKeepsTheOldFileOnFailure) {
  WorkbookWriter w;
  EXPECT_EQ(w.AddSheet("a/b"), -1);
  EXPECT_FALSE(w.ErrorText().isEmpty());
  // One character more than the 31 a sheet name may have.
  EXPECT_EQ(w.AddSheet(QString(32, 'x')), -1);
  // The first accepted sheet gets index 0: refused names use up no index.
  EXPECT_EQ(w.AddSheet("Sheet1"), 0);
  EXPECT_EQ(w.AddSheet("SHEET1"), -1);  // names are compared without case

  // A failed save leaves the file that was there.
  const QString path = Path("keep.xlsx");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("old");
  f.close();
  WorkbookWriter bad;
  const int s = bad.AddSheet("S");
  // Row 0 becomes -1 and, as an unsigned row, a number far past the last one, so the library
  // refuses it. SetText returns nothing; the error waits for Save.
  bad.SetText(s, 0, 1, "row 0 does not exist");
  EXPECT_FALSE(bad.Save(path));
  EXPECT_FALSE(bad.ErrorText().isEmpty());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The noted error stops Save before it touches the target.
  EXPECT_EQ(f.readAll(), "old");

  WorkbookWriter noFolder;
  noFolder.AddSheet("S");
  // The workbook itself is built without trouble in the temporary folder; copying it beside a
  // target in a folder that does not exist is what fails.
  EXPECT_FALSE(noFolder.Save(Path("missing/dir/x.xlsx")));
  EXPECT_FALSE(noFolder.ErrorText().isEmpty());
}

TEST_F(WorkbookReaderTest, ReadsWhatOtherProgramsWrite) {
  // Shared strings with rich runs and phonetic guides, inline strings,
  // escaped control characters, booleans, formula results, errors, cells and
  // rows without references, styles that make numbers dates.
  const QByteArray sst = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<si><t>이름</t></si>
<si><r><rPr><b/></rPr><t>굵게</t></r><r><t xml:space="preserve"> 보통</t></r><rPh sb="0" eb="1"><t>ふりがな</t></rPh></si>
<si><t>줄_x000D_바꿈</t></si>
</sst>)";
  // The third row and its cells carry no references, so they are counted on from row 2 and land in
  // A3 to D3. The last row jumps to 6 and names its cell with dollar signs.
  const QByteArray sheet = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c></row>
<row r="2"><c r="A2" t="inlineStr"><is><t>인라인</t></is></c><c r="B2" t="b"><v>1</v></c><c r="C2" t="str"><f>A1&amp;"x"</f><v>이름x</v></c><c r="D2" t="e"><v>#N/A</v></c></row>
<row><c><v>7</v></c><c s="1"><v>45322</v></c><c s="2"><v>45322</v></c><c s="3"><v>1234567</v></c></row>
<row r="6"><c r="$B$6"><v>0.1</v></c></row>
</sheetData></worksheet>)";
  const QString path = Path("other.xlsx");
  MakeZip(path, Package(sheet, sst));
  WorkbookReader r;
  ASSERT_TRUE(r.Open(path)) << r.ErrorText().toStdString();
  EXPECT_EQ(r.SheetNames(), QStringList({"자료", "두번째"}));
  SheetData d;
  ASSERT_TRUE(r.ReadSheet("자료", d)) << r.ErrorText().toStdString();
  EXPECT_EQ(d.Text(1, 1), "이름");
  // The two runs are joined with the kept space, and the phonetic text is left out.
  EXPECT_EQ(d.Text(1, 2), "굵게 보통");
  EXPECT_EQ(d.Text(1, 3), "줄\r바꿈");
  EXPECT_EQ(d.Text(2, 1), "인라인");
  EXPECT_EQ(d.Text(2, 2), "TRUE");
  // The formula is not evaluated; the text is the value stored beside it.
  EXPECT_EQ(d.Text(2, 3), "이름x");
  EXPECT_EQ(d.Text(2, 4), "#N/A");
  EXPECT_EQ(d.Text(3, 1), "7");
  EXPECT_EQ(d.Text(3, 2), "2024-01-31");
  EXPECT_EQ(d.Text(3, 3), "2024년 1월 31일");
  EXPECT_EQ(d.Text(3, 4), "1,234,567");
  EXPECT_EQ(d.Text(6, 2), "0.1");
  // Rows 4 and 5 do not exist in the file, yet the count is 6 because it is the last row's number.
  EXPECT_EQ(d.RowCount(), 6);
  EXPECT_EQ(d.ColCount(), 4);
  ASSERT_TRUE(r.ReadSheet(1, d));  // sheet part named by an absolute target
  EXPECT_EQ(d.RowCount(), 0);
  EXPECT_FALSE(r.ReadSheet("없는시트", d));
  EXPECT_FALSE(r.ErrorText().isEmpty());

  // In the 1904 date system day 0 is 1904-01-01. The years 1904 to 1907 have 1461 days, so 1462 is
  // 1908-01-02; in the 1900 system the same number would be 1904-01-01.
  MakeZip(path, Package(R"(<worksheet><sheetData><row r="1"><c r="A1" s="1"><v>1462</v></c></row></sheetData></worksheet>)",
                        {}, R"(<workbookPr date1904="1"/>)"));
  // Opening again with the same reader must drop the old strings, styles and date system.
  ASSERT_TRUE(r.Open(path));
  ASSERT_TRUE(r.ReadSheet(0, d));
  EXPECT_EQ(d.Text(1, 1), "1908-01-02");
}

TEST_F(WorkbookReaderTest, ReadsOldBinaryWorkbooks) {
  // Made once with LibreOffice from a workbook of three sheets.
  WorkbookReader r;
  ASSERT_TRUE(r.Open(TestData("sample.xls"))) << r.ErrorText().toStdString();
  EXPECT_EQ(r.SheetNames(), QStringList({"수납", "Second", "셋째"}));
  SheetData d;
  ASSERT_TRUE(r.ReadSheet(0, d)) << r.ErrorText().toStdString();
  EXPECT_EQ(d.Text(1, 1), "고객명");
  EXPECT_EQ(d.Text(1, 2), "금액");
  EXPECT_EQ(d.Text(2, 1), "홍길동");
  EXPECT_EQ(d.Text(2, 2), "35000");
  EXPECT_EQ(d.Text(3, 2), "1234.5");
  EXPECT_EQ(d.Text(4, 1), "2024-01-31");
  EXPECT_EQ(d.Text(4, 3), "010-1234-5678");
  EXPECT_EQ(d.RowCount(), 4);
  EXPECT_EQ(d.ColCount(), 3);
  ASSERT_TRUE(r.ReadSheet("셋째", d));
  EXPECT_EQ(d.Text(2, 2), "마지막");
}

// A file that makes libfreexl read past its own buffers is read by the
// helper process: the helper may fall, the program only hears "unreadable".
TEST_F(WorkbookReaderTest, AnXlsThatBreaksTheLibraryIsUnreadable) {
  WorkbookReader r;
  // Fails in Open and not in ReadSheet, because a binary workbook is extracted whole when it is
  // opened.
  EXPECT_FALSE(r.Open(TestData("overread.xls")));
  EXPECT_TRUE(r.ErrorText().startsWith("엑셀파일을 읽을 수 없습니다: overread.xls (")) << r.ErrorText().toStdString();
  // The reader stays usable.
  EXPECT_TRUE(r.Open(TestData("sample.xls"))) << r.ErrorText().toStdString();
}

// The helper's output is read whole or not at all: the program never takes
// a sheet from a stream cut short or padded.
TEST_F(WorkbookReaderTest, TheHelpersOutputIsReadWholeOrNotAtAll) {
  // The kind decides how value is written; a formula cell writes none.
  struct Cell {
    quint32 row, col;
    quint8 kind;
    QVariant value;
  };
  // Builds the stream by hand: magic, a sheet count of 1, the sheet name, the cell count, then
  // row, column, kind and value of each cell. A change of the stream's layout has to be made here
  // too.
  auto stream = [](quint32 magic, const QList<Cell>& cells) {
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    auto text = [&](const QByteArray& t) {
      // The length is in bytes, not characters: the two-syllable sheet name below counts 6 in
      // UTF-8.
      s << quint32(t.size());
      s.writeRawData(t.constData(), int(t.size()));
    };
    s << magic << quint32(1);
    text("시트");
    s << quint32(cells.size());
    for (const Cell& c : cells) {
      s << c.row << c.col << c.kind;
      if (c.kind == XLS_STREAM_INT) s << qint32(c.value.toInt());
      else if (c.kind == XLS_STREAM_NUMBER) s << c.value.toDouble();
      else if (c.kind == XLS_STREAM_TEXT) text(c.value.toByteArray());
    }
    return bytes;
  };
  // One cell at least of each kind, with a negative integer, a column past 255 and a number small
  // enough to be shown with an exponent.
  const QList<Cell> good = {{1, 1, XLS_STREAM_TEXT, QByteArray("고객명")},
                            {2, 1, XLS_STREAM_INT, -35000},
                            {2, 2, XLS_STREAM_NUMBER, 1234.5},
                            {3, 300, XLS_STREAM_NUMBER, 1.5e-7},
                            {4, 6, XLS_STREAM_FORMULA, {}}};
  XlsWorkbook book;
  ASSERT_TRUE(ReadXlsWorkbook(stream(XLS_STREAM_MAGIC, good), &book));
  ASSERT_EQ(book.sheets.size(), 1);
  const SheetData& d = book.sheets[0];
  EXPECT_EQ(d.name, "시트");
  EXPECT_EQ(d.Text(1, 1), "고객명");
  EXPECT_EQ(d.Text(2, 1), "-35000");
  EXPECT_EQ(d.Text(2, 2), "1234.5");
  EXPECT_EQ(d.Text(3, 300), "1.5E-07");
  // A formula cell has no value, only its mark.
  EXPECT_TRUE(d.IsFormula(4, 6));
  EXPECT_EQ(d.Text(4, 6), "");
  EXPECT_FALSE(d.IsFormula(2, 2));
  // Row 4 holds nothing but the formula mark, so the mark alone has to raise the count.
  EXPECT_EQ(d.RowCount(), 4);

  const QByteArray whole = stream(XLS_STREAM_MAGIC, good);
  // Each entry departs from a valid stream in one way. Row 0x80000000 would turn negative as an
  // int. In the last entry the final five bytes, the length 1 and the "x", are replaced by a
  // length of 0x7FFFFFFF with no bytes after it.
  const QList<std::pair<const char*, QByteArray>> bad = {
      {"empty", {}},
      {"another magic", stream(0x584C5331, good)},
      {"cut short", whole.left(whole.size() - 1)},
      {"cut in a text", whole.left(20)},
      {"bytes after the end", whole + '\0'},
      {"row 0", stream(XLS_STREAM_MAGIC, {{0, 1, XLS_STREAM_INT, 1}})},
      {"column 0", stream(XLS_STREAM_MAGIC, {{1, 0, XLS_STREAM_INT, 1}})},
      {"row past what a sheet can hold", stream(XLS_STREAM_MAGIC, {{0x80000000u, 1, XLS_STREAM_INT, 1}})},
      {"unknown kind", stream(XLS_STREAM_MAGIC, {{1, 1, 9, 1}})},
      {"text longer than the stream", stream(XLS_STREAM_MAGIC, {{1, 1, XLS_STREAM_TEXT, QByteArray("x")}}).chopped(5) +
                                          QByteArray::fromHex("7FFFFFFF")},
  };
  // The entry's label goes into the failure message, since the loop gives no other hint which
  // stream was accepted.
  for (const auto& [what, bytes] : bad) EXPECT_FALSE(ReadXlsWorkbook(bytes, &book)) << what;
}

TEST_F(WorkbookReaderTest, DamagedFilesAreUnreadableNotFatal) {
  // A good workbook to damage.
  const QString good = Path("good.xlsx");
  {
    WorkbookWriter w;
    const int s = w.AddSheet("S");
    for (int r = 1; r <= 200; ++r) w.SetText(s, r, 1, QStringLiteral("행 %1").arg(r));
    ASSERT_TRUE(w.Save(good));
  }
  QFile gf(good);
  ASSERT_TRUE(gf.open(QIODevice::ReadOnly));
  const QByteArray bytes = gf.readAll();
  QFile xf(TestData("sample.xls"));
  ASSERT_TRUE(xf.open(QIODevice::ReadOnly));
  const QByteArray xls = xf.readAll();

  // Returns the path so that it can be called inside the list below. ASSERT_TRUE cannot be used in
  // a function that returns a value, hence EXPECT_TRUE. The file is closed on return, before a
  // reader opens it.
  auto write = [&](const QString& name, const QByteArray& data) {
    QFile f(Path(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    return Path(name);
  };
  QByteArray flipped = bytes;
  // Inverting changes each of the 64 bytes for certain, which writing a fixed value would not.
  for (qsizetype i = bytes.size() / 3; i < bytes.size() / 3 + 64; ++i) flipped[i] = char(~flipped[i]);
  QByteArray flippedXls = xls;
  // Starts at byte 600, so the signature stays whole and the file still takes the binary path;
  // every seventh byte up to 4000 is overwritten.
  for (qsizetype i = 600; i < 4000 && i < xls.size(); i += 7) flippedXls[i] = char(0xFF);

  struct Damaged {
    const char* what;
    QString path;
    bool mayRead;  // damage that the format cannot notice: it must only not crash
  };
  // "text" has an .xls name but plain text inside: the content decides, not the name.
  const QList<Damaged> files = {
      {"missing", Path("nothing.xlsx"), false},
      {"empty", write("empty.xlsx", {}), false},
      {"text", write("text.xls", "이름,금액\n홍길동,100\n"), false},
      {"half", write("half.xlsx", bytes.left(bytes.size() / 2)), false},
      {"flipped", write("flipped.xlsx", flipped), false},
      {"xls header only", write("head.xls", xls.left(512)), false},
      {"xls half", write("half.xls", xls.left(xls.size() / 2)), false},
      {"xls flipped", write("flipped.xls", flippedXls), true},
  };
  for (const auto& f : files) {
    WorkbookReader r;
    SheetData d;
    // ReadSheet runs only after a successful Open, and the damage may be noticed at either step.
    const bool read = r.Open(f.path) && r.ReadSheet(0, d);
    // For such a file, getting this far without a crash is the whole test.
    if (f.mayRead) continue;
    EXPECT_FALSE(read) << f.what;
    EXPECT_TRUE(r.ErrorText().startsWith(QStringLiteral("엑셀파일을 읽을 수 없습니다"))) << f.what;
  }

  // Packages that are whole zips but wrong inside.
  const QList<std::pair<const char*, QList<std::pair<QString, QByteArray>>>> packages = {
      {"no workbook", {{"hello.txt", "hi"}}},
      {"broken xml", Package("<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></row>")},
      {"missing shared string", Package(R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>5</v></c></row></sheetData></worksheet>)")},
      {"cell beyond the sheet", Package(R"(<worksheet><sheetData><row r="1"><c r="XFE1"><v>1</v></c></row></sheetData></worksheet>)")},
      {"row beyond the sheet", Package(R"(<worksheet><sheetData><row r="1048577"><c><v>1</v></c></row></sheetData></worksheet>)")},
  };
  // The shared string index 5 meets an empty list. XFE is column 16385 and 1048577 a row, both one
  // past the limits of the format.
  for (const auto& [what, entries] : packages) {
    const QString path = Path("pkg.xlsx");
    MakeZip(path, entries);
    WorkbookReader r;
    SheetData d;
    // A false from either step will do: some of these packages are refused on opening, others when
    // the sheet is parsed.
    EXPECT_FALSE(r.Open(path) && r.ReadSheet(0, d)) << what;
    EXPECT_TRUE(r.ErrorText().contains(QStringLiteral("읽을 수 없습니다")) || r.ErrorText().contains(QStringLiteral("시트"))) << what;
  }
}

}  // namespace
}  // namespace workbook
