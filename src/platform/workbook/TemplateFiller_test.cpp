#include "platform/workbook/TemplateFiller.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookWriter.h"
#include "platform/workbook/XlsxPackage.h"
#include "platform/workbook/XlsxProbe.h"

namespace workbook {
namespace {

// Every entry of a zip file: name -> (uncompressed bytes, compressed size, crc).
struct Entry {
  QByteArray data;
  quint64 compSize = 0;
  quint32 crc = 0;
};
std::map<QString, Entry> Entries(const QString& path) {
  std::map<QString, Entry> out;
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
  if (!z) return out;
  const zip_int64_t n = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_stat_index(z, zip_uint64_t(i), 0, &st);
    Entry e;
    e.compSize = st.comp_size;
    e.crc = st.crc;
    e.data.resize(qsizetype(st.size));
    zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
    zip_fread(f, e.data.data(), st.size);
    zip_fclose(f);
    out[QString::fromUtf8(st.name)] = e;
  }
  zip_discard(z);
  return out;
}

void ReplaceEntry(const QString& path, const QString& name, const QByteArray& data) {
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(path).constData(), 0, &err);
  ASSERT_NE(z, nullptr);
  zip_source_t* src = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
  ASSERT_GE(zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE), 0);
  ASSERT_EQ(zip_close(z), 0);
}

class TemplateFillerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tpl_ = dir_.filePath("Cust12000.xlsx");
    WorkbookWriter w;
    const int main = w.AddSheet("Vintrel");
    const int other = w.AddSheet("Vintrel1");
    CellFormat boxed;
    boxed.border = true;
    boxed.background = QColor(221, 235, 247);
    CellFormat money;
    money.numberFormat = "#,##0";
    w.SetText(main, 1, 1, "임대 계약서");
    w.SetBlank(main, 3, 2, boxed);  // the box the program fills
    w.SetText(main, 3, 1, "고객명");
    w.SetText(main, 3, 4, "오른쪽");
    w.SetBlank(main, 5, 3, money);
    w.SetNumber(main, 7, 1, 100);
    w.SetColumnWidth(main, 2, 30);
    w.SetText(other, 1, 1, "두번째 장");
    ASSERT_TRUE(w.Save(tpl_)) << w.ErrorText().toStdString();
  }

  SheetData Read(const QString& path, const QString& sheet) {
    WorkbookReader r;
    SheetData d;
    EXPECT_TRUE(r.Open(path)) << r.ErrorText().toStdString();
    EXPECT_TRUE(r.ReadSheet(sheet, d)) << r.ErrorText().toStdString();
    return d;
  }

  QTemporaryDir dir_;
  QString tpl_;
};

TEST_F(TemplateFillerTest, FillKeepsUntouchedCellsFormatsAndParts) {
  TemplateFiller f;
  ASSERT_TRUE(f.Open(tpl_)) << f.ErrorText().toStdString();
  EXPECT_EQ(f.SheetNames(), QStringList({"Vintrel", "Vintrel1"}));
  f.SetText("vintrel", 3, 2, "홍길동 & <주>");      // a formatted blank cell
  f.SetNumber("Vintrel", 5, 3, 1234567);           // keeps the money format
  f.SetText("Vintrel", 3, 3, "  사이 ");           // new cell between two
  f.SetText("Vintrel", 4, 1, "새 행");             // new row between rows
  f.SetText("Vintrel", 10, 6, "끝\t탭");           // beyond the last row
  f.SetText("Vintrel", 7, 1, "");                  // clears the value
  EXPECT_EQ(f.Text("Vintrel", 3, 1), "고객명");     // read from the template
  EXPECT_EQ(f.Text("Vintrel", 3, 2), "홍길동 & <주>");
  const QString out = dir_.filePath("20240131120000.xlsx");
  ASSERT_TRUE(f.SaveAs(out)) << f.ErrorText().toStdString();

  const SheetData d = Read(out, "Vintrel");
  EXPECT_EQ(d.Text(1, 1), "임대 계약서");
  EXPECT_EQ(d.Text(3, 1), "고객명");
  EXPECT_EQ(d.Text(3, 2), "홍길동 & <주>");
  EXPECT_EQ(d.Text(3, 3), "  사이 ");
  EXPECT_EQ(d.Text(3, 4), "오른쪽");
  EXPECT_EQ(d.Text(4, 1), "새 행");
  EXPECT_EQ(d.Text(5, 3), "1,234,567");
  EXPECT_EQ(d.Text(7, 1), "");
  EXPECT_EQ(d.Text(10, 6), "끝\t탭");
  EXPECT_EQ(Read(out, "Vintrel1").Text(1, 1), "두번째 장");

  const auto kept = testing::LookOf(out, "Vintrel", 3, 2);
  const auto before = testing::LookOf(tpl_, "Vintrel", 3, 2);
  ASSERT_TRUE(kept && before);
  EXPECT_EQ(kept->style, before->style);
  EXPECT_EQ(kept->fill, QColor(221, 235, 247));

  // Only the filled sheet changed; every other entry is the template's, still
  // compressed as it was.
  const auto a = Entries(tpl_), b = Entries(out);
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [name, e] : a) {
    ASSERT_TRUE(b.count(name)) << name.toStdString();
    if (name == "xl/worksheets/sheet1.xml") {
      EXPECT_NE(b.at(name).data, e.data);
      continue;
    }
    EXPECT_EQ(b.at(name).data, e.data) << name.toStdString();
    EXPECT_EQ(b.at(name).compSize, e.compSize) << name.toStdString();
    EXPECT_EQ(b.at(name).crc, e.crc) << name.toStdString();
  }
  // The column width set in the template is still in the rewritten sheet.
  EXPECT_TRUE(b.at("xl/worksheets/sheet1.xml").data.contains("width=\"30"));
  EXPECT_TRUE(b.at("xl/worksheets/sheet1.xml").data.contains("<dimension ref=\"A1:F10\"/>"));
}

// Text that looks like the file's own escapes, and control characters,
// read back as they were written.
// Further copies of a sheet carry its cells, those set on it so far and its
// print area; a removed sheet is gone from the copy, the other sheets' print
// areas kept on their own sheets.
TEST_F(TemplateFillerTest, CopiedAndRemovedSheets) {
  WorkbookWriter w;
  for (const char* name : {"Vintrel", "Old", "계속"}) {
    const int sheet = w.AddSheet(name);
    w.SetText(sheet, 1, 1, QString::fromUtf8(name));
    w.SetOnePageA4(sheet, 1, 1, 9, 4);
  }
  const QString tpl = dir_.filePath("Pages.xlsx");
  ASSERT_TRUE(w.Save(tpl)) << w.ErrorText().toStdString();

  TemplateFiller f;
  ASSERT_TRUE(f.Open(tpl));
  f.SetText("계속", 2, 1, "머리");
  EXPECT_TRUE(f.CopySheet("계속", "계속 (2)"));
  EXPECT_FALSE(f.CopySheet("계속", "Old"));      // a name taken
  EXPECT_FALSE(f.CopySheet("없음", "새 장"));     // no such sheet
  EXPECT_FALSE(f.CopySheet("계속", "a/b"));       // not a sheet name
  f.SetText("계속", 3, 1, "첫 장에만");
  f.SetText("계속 (2)", 3, 1, "둘째 장에만");
  EXPECT_EQ(f.Text("계속 (2)", 1, 1), "계속");    // the source's own cell
  EXPECT_TRUE(f.CopySheet("계속 (2)", "계속 (3)"));
  f.RemoveSheet("Old");
  const QString out = dir_.filePath("out.xlsx");
  ASSERT_TRUE(f.SaveAs(out)) << f.ErrorText().toStdString();

  WorkbookReader r;
  ASSERT_TRUE(r.Open(out)) << r.ErrorText().toStdString();
  EXPECT_EQ(r.SheetNames(), (QStringList{"Vintrel", "계속", "계속 (2)", "계속 (3)"}));
  const SheetData first = Read(out, "계속"), second = Read(out, "계속 (2)"), third = Read(out, "계속 (3)");
  EXPECT_EQ(first.Text(3, 1), "첫 장에만");
  EXPECT_EQ(second.Text(1, 1), "계속");
  EXPECT_EQ(second.Text(2, 1), "머리");
  EXPECT_EQ(second.Text(3, 1), "둘째 장에만");
  EXPECT_EQ(third.Text(3, 1), "둘째 장에만");
  const QByteArray book = Entries(out)["xl/workbook.xml"].data;
  for (const char* area : {"localSheetId=\"0\">Vintrel!$A$1:$D$9", "localSheetId=\"1\">'계속'!$A$1:$D$9",
                           "localSheetId=\"2\">'계속 (2)'!$A$1:$D$9", "localSheetId=\"3\">'계속 (3)'!$A$1:$D$9"})
    EXPECT_TRUE(book.contains(area)) << area << "\n" << book.toStdString();
  EXPECT_FALSE(book.contains("Old"));
}

// A copy of the sheet a workbook opens on is a tab of its own: the pages
// do not open grouped, where an edit would go to all of them.
TEST_F(TemplateFillerTest, ACopyOfTheOpenSheetOpensUngrouped) {
  TemplateFiller f;
  ASSERT_TRUE(f.Open(tpl_));
  ASSERT_TRUE(Entries(tpl_).at("xl/worksheets/sheet1.xml").data.contains("tabSelected=\"1\""));
  ASSERT_TRUE(f.CopySheet("Vintrel", "Vintrel (2)"));
  f.RemoveSheet("Vintrel1");
  const QString out = dir_.filePath("ungrouped.xlsx");
  ASSERT_TRUE(f.SaveAs(out)) << f.ErrorText().toStdString();
  const auto entries = Entries(out);
  int selected = 0;
  for (const auto& [name, e] : entries)
    if (name.startsWith("xl/worksheets/") && name.endsWith(".xml")) selected += e.data.count("tabSelected=\"1\"");
  EXPECT_EQ(selected, 1);
  const QByteArray book = entries.at("xl/workbook.xml").data;
  static const QRegularExpression tab(QStringLiteral("activeTab=\"(\\d+)\""));
  const auto m = tab.match(QString::fromUtf8(book));
  if (m.hasMatch()) EXPECT_LT(m.captured(1).toInt(), 2) << book.toStdString();
}

TEST_F(TemplateFillerTest, EscapeLikeTextReadsBackUnchanged) {
  const QString texts[] = {"코드 _x0041_ 끝", "_x005F_ 와 _x000d_", "벨\x07 _x12G4_", "__x0041__x0042_"};
  TemplateFiller f;
  ASSERT_TRUE(f.Open(tpl_)) << f.ErrorText().toStdString();
  for (int i = 0; i < 4; ++i) f.SetText("Vintrel", 20 + i, 1, texts[i]);
  const QString out = dir_.filePath("escapes.xlsx");
  ASSERT_TRUE(f.SaveAs(out)) << f.ErrorText().toStdString();
  const SheetData d = Read(out, "Vintrel");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d.Text(20 + i, 1), texts[i]) << i;
  EXPECT_TRUE(Entries(out).at("xl/worksheets/sheet1.xml").data.contains("코드 _x005F_x0041_ 끝"));
}

TEST_F(TemplateFillerTest, RefusesWhatItCannotFill) {
  TemplateFiller f;
  ASSERT_TRUE(f.Open(tpl_));
  f.SetText("없는시트", 1, 1, "x");
  EXPECT_FALSE(f.SaveAs(dir_.filePath("a.xlsx")));
  EXPECT_TRUE(f.ErrorText().contains(QStringLiteral("없는시트")));
  EXPECT_FALSE(QFile::exists(dir_.filePath("a.xlsx")));

  TemplateFiller self;
  ASSERT_TRUE(self.Open(tpl_));
  self.SetText("Vintrel", 1, 1, "x");
  EXPECT_FALSE(self.SaveAs(tpl_));
  EXPECT_EQ(Read(tpl_, "Vintrel").Text(1, 1), "임대 계약서");

  // Old binary templates and damaged ones.
  QFile old(dir_.filePath("old.xls"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write(QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0'));
  old.close();
  TemplateFiller x;
  EXPECT_FALSE(x.Open(old.fileName()));
  EXPECT_TRUE(x.ErrorText().contains(".xlsx"));
  QFile tplFile(tpl_);
  ASSERT_TRUE(tplFile.open(QIODevice::ReadOnly));
  QFile cut(dir_.filePath("cut.xlsx"));
  ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
  cut.write(tplFile.readAll().left(300));
  cut.close();
  EXPECT_FALSE(x.Open(cut.fileName()));
  EXPECT_FALSE(x.ErrorText().isEmpty());
}

TEST_F(TemplateFillerTest, FormulasAreRecalculatedAndTheirChainDropped) {
  // A template with a total and a shared formula, as a spreadsheet program
  // saves it, with its calculation chain.
  const QByteArray sheet = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>
<x:row r="1"><x:c r="A1"><x:v>1</x:v></x:c><x:c r="B1"><x:f>A1*2</x:f><x:v>2</x:v></x:c></x:row>
<x:row r="2"><x:c r="A2"><x:v>2</x:v></x:c><x:c r="B2"><x:f t="shared" ref="B2:B3" si="0">A2*3</x:f><x:v>6</x:v></x:c></x:row>
<x:row r="3"><x:c r="B3"><x:f t="shared" si="0"/><x:v>0</x:v></x:c></x:row>
<x:row r="4"><x:c r="A4"><x:f>SUM(A1:A3)</x:f><x:v>3</x:v></x:c></x:row>
</x:sheetData></x:worksheet>)";
  ReplaceEntry(tpl_, "xl/worksheets/sheet1.xml", sheet);
  ReplaceEntry(tpl_, "xl/calcChain.xml",
               R"(<calcChain xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><c r="B1" i="1"/><c r="A4"/></calcChain>)");
  auto entries = Entries(tpl_);
  QByteArray types = entries["[Content_Types].xml"].data;
  types.replace("</Types>",
                "<Override PartName=\"/xl/calcChain.xml\" ContentType=\"application/"
                "vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/></Types>");
  ReplaceEntry(tpl_, "[Content_Types].xml", types);
  QByteArray rels = entries["xl/_rels/workbook.xml.rels"].data;
  rels.replace("</Relationships>",
               "<Relationship Id=\"rId99\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
               "relationships/calcChain\" Target=\"calcChain.xml\"/></Relationships>");
  ReplaceEntry(tpl_, "xl/_rels/workbook.xml.rels", rels);

  {  // filling a value cell keeps the chain, asks for recalculation and
     // leaves out the formulas' old results, which a program that keeps
     // results on loading would show
    TemplateFiller f;
    ASSERT_TRUE(f.Open(tpl_));
    f.SetNumber("Vintrel", 1, 1, 5);
    f.SetNumber("Vintrel", 3, 1, 4.25);
    const QString out = dir_.filePath("values.xlsx");
    ASSERT_TRUE(f.SaveAs(out)) << f.ErrorText().toStdString();
    const auto e = Entries(out);
    EXPECT_TRUE(e.count("xl/calcChain.xml"));
    EXPECT_TRUE(e.at("xl/workbook.xml").data.contains("fullCalcOnLoad=\"1\""));
    const QByteArray xml = e.at("xl/worksheets/sheet1.xml").data;
    EXPECT_TRUE(xml.contains("<x:c r=\"A3\"><x:v>4.25</x:v></x:c><x:c r=\"B3\">")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<x:c r=\"A4\"><x:f>SUM(A1:A3)</x:f></x:c>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<x:c r=\"B3\"><x:f t=\"shared\" si=\"0\"/></x:c>")) << xml.toStdString();
    const SheetData d = Read(out, "Vintrel");
    EXPECT_EQ(d.Text(1, 1), "5");
    EXPECT_EQ(d.Text(3, 1), "4.25");
  }
  {  // overwriting a formula drops the chain and its references
    TemplateFiller f;
    ASSERT_TRUE(f.Open(tpl_));
    f.SetText("Vintrel", 1, 2, "값");
    const QString out = dir_.filePath("formula.xlsx");
    ASSERT_TRUE(f.SaveAs(out)) << f.ErrorText().toStdString();
    const auto e = Entries(out);
    EXPECT_FALSE(e.count("xl/calcChain.xml"));
    EXPECT_FALSE(e.at("[Content_Types].xml").data.contains("calcChain"));
    EXPECT_FALSE(e.at("xl/_rels/workbook.xml.rels").data.contains("calcChain"));
    EXPECT_EQ(Read(out, "Vintrel").Text(1, 2), "값");
  }
  {  // the anchor of a shared formula cannot be overwritten
    TemplateFiller f;
    ASSERT_TRUE(f.Open(tpl_));
    f.SetNumber("Vintrel", 2, 2, 1);
    EXPECT_FALSE(f.SaveAs(dir_.filePath("shared.xlsx")));
    EXPECT_TRUE(f.ErrorText().contains("B2"));
    EXPECT_FALSE(QFile::exists(dir_.filePath("shared.xlsx")));
  }
}

}  // namespace
}  // namespace workbook
