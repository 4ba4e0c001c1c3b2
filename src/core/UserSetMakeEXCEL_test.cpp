/*
 * Runs the grid export into a folder under the test's home and checks three things: the written
 * file, the messages shown and the paths handed to the opener. The fixture fills a small grid and
 * swaps the opener for a recorder, so an export leaves its path in opened_. Answers are queued
 * before the export that consumes them: the folder for the chooser and, where today's file already
 * exists, the Yes or No to the replace question. The file is then read back through the workbook
 * reader, or as raw XML where the reader's text would not show the difference. The last test puts
 * the real desktop opener in the recorder's place.
 */
#include "core/UserSetMakeEXCEL.h"
#include "core/Globals.h"
#include "core/ModSpread.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "platform/desktop/DesktopTestKit.h"
#include "platform/grid/Spread.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/XlsxPackage.h"
#include "platform/workbook/XlsxProbe.h"
#include "tests/support/MarrowbyTest.h"

namespace {

// Grid calls take the column first and SheetData::Text and LookOf take the row first, and the
// heading takes sheet row 1. Grid cell (3, 1) is therefore sheet cell (2, 3) in an export with one
// heading row.
class SpreadToExcelTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    opened_.clear();
    // The opener captures this fixture, so TearDown has to take it out again before the fixture is
    // destroyed.
    SetWorkbookOpener([this](const QString& path) {
      opened_ << path;
      return true;
    });
    folder_ = Home() + QStringLiteral("/exports");
    // The folder must exist before an export; a path that does not exist is the failure case of
    // FileNamesCancelAndFailedWrites.
    QDir().mkpath(folder_);
    grid_.SetMaxCols(3);
    grid_.SetMaxRows(2);
    // The blanks around this heading are deliberate: the workbook must hold it trimmed while the
    // grid keeps it as it is.
    grid_.SetText(1, Spread::SpreadHeader, QStringLiteral("  고객명 "));
    grid_.SetText(2, Spread::SpreadHeader, QStringLiteral("금액"));
    grid_.SetText(3, Spread::SpreadHeader, QStringLiteral("비고"));
    grid_.SetCol(2);
    // Row -1 addresses the whole column, so both amounts get the number type.
    grid_.SetRow(-1);
    grid_.SetCellType(Spread::CellTypeNumber);
    grid_.SetText(1, 1, QStringLiteral("홍길동"));
    grid_.SetText(2, 1, QStringLiteral("35000"));
    grid_.SetText(3, 1, QStringLiteral("중복"));
    // The colour goes to the cell chosen by SetCol and SetRow, here the third column of the first
    // data row.
    grid_.SetCol(3);
    grid_.SetRow(1);
    grid_.SetBackColor(Spread::Rgb(253, 241, 227));
    grid_.SetText(1, 2, QStringLiteral("김철수"));
    grid_.SetText(2, 2, QStringLiteral("1234.5"));
  }
  void TearDown() override {
    SetWorkbookOpener(nullptr);
    MarrowbyTest::TearDown();
  }

  // The title goes in as given, with no characters replaced, so a test with a forbidden character
  // must pass the title already in its cleaned form.
  QString Expected(const QString& title) const {
    return folder_ + u'/' + title + QDate::currentDate().toString("yyyyMMdd") + QStringLiteral(".xlsx");
  }
  // A left-out folder is a null string and stands for folder_. The test is isNull and not isEmpty,
  // so that an empty answer can still be queued.
  void Export(const QString& title, int headFlag, const QString& folder = QString()) {
    testhooks::QueueFileAnswer(folder.isNull() ? folder_ : folder);
    SpreadToExcel(&grid_, nullptr, title, headFlag);
  }
  // The checks here do not stop the test: after a failed open the caller gets the data as it
  // stands, and its own comparisons fail as well.
  workbook::SheetData Read(const QString& path) {
    workbook::WorkbookReader r;
    workbook::SheetData d;
    EXPECT_TRUE(r.Open(path)) << r.ErrorText().toStdString();
    EXPECT_EQ(r.SheetNames(), QStringList({"Sheet1"}));
    EXPECT_TRUE(r.ReadSheet(0, d));
    return d;
  }

  Spread grid_;
  QString folder_;
  QStringList opened_;
};

TEST_F(SpreadToExcelTest, ExportReadsBackWithBoldYellowHeadingsAndLeavesTheGrid) {
  // Both values are taken before the export, to be compared with the file and the grid after it.
  const QString before = grid_.ShownText(2, 2);
  const bool protect = grid_.Protect();
  Export(QStringLiteral("예약관리"), 0);
  const QString path = Expected(QStringLiteral("예약관리"));
  ASSERT_TRUE(QFile::exists(path));
  EXPECT_EQ(opened_, QStringList({path}));
  EXPECT_TRUE(Messages().isEmpty());

  const workbook::SheetData d = Read(path);
  EXPECT_EQ(d.RowCount(), 3);
  EXPECT_EQ(d.Text(1, 1), QStringLiteral("고객명"));  // trimmed
  EXPECT_EQ(d.Text(1, 2), QStringLiteral("금액"));
  EXPECT_EQ(d.Text(2, 1), QStringLiteral("홍길동"));
  // Compared with the text the grid shows, not with the "35000" that was set, because the number
  // type may format it.
  EXPECT_EQ(d.Text(2, 2), grid_.ShownText(2, 1));
  EXPECT_EQ(d.Text(3, 2), before);
  EXPECT_EQ(d.Text(2, 3), QStringLiteral("중복"));
  for (int c = 1; c <= 3; ++c) {
    const auto look = workbook::testing::LookOf(path, "Sheet1", 1, c);
    ASSERT_TRUE(look) << c;
    EXPECT_TRUE(look->bold);
    EXPECT_EQ(look->fill, QColor(255, 255, 0));
  }
  // A plain data cell may have no look at all, which passes too; only a bold one fails.
  const auto data = workbook::testing::LookOf(path, "Sheet1", 2, 1);
  EXPECT_FALSE(data && data->bold);
  // The amount is a number in the workbook, the marked cell keeps its colour.
  const auto amount = workbook::testing::LookOf(path, "Sheet1", 2, 2);
  ASSERT_TRUE(amount);
  EXPECT_NE(amount->numFmtId, 49);
  EXPECT_EQ(workbook::testing::LookOf(path, "Sheet1", 2, 3)->fill, QColor(253, 241, 227));

  // From here on the grid itself is checked: rows, untrimmed heading, cell text and protection are
  // as before the export.
  EXPECT_EQ(grid_.MaxRows(), 2);
  EXPECT_EQ(grid_.HeadingText(0, 1), QStringLiteral("  고객명 "));
  EXPECT_EQ(grid_.GetText(1, 1), QStringLiteral("홍길동"));
  EXPECT_EQ(grid_.Protect(), protect);
}

// The contract list's export: its internal key hidden as in the grid, the
// status written as the badge's word, not the due under the picture, and
// dates as dates.
TEST_F(SpreadToExcelTest, HiddenColumnsStatusBadgesAndDates) {
  Spread grid;
  grid.SetMaxCols(4);
  grid.SetMaxRows(2);
  const QStringList heads{"키", "상태", "대여일", "등록일시"};
  for (int c = 1; c <= 4; ++c) grid.SetText(c, Spread::SpreadHeader, heads[c - 1]);
  // The status texts are digits in both rows, so a badge's word in the file can only come from the
  // picture. The empty date in the second row has no date to convert.
  const QStringList rows[] = {{"7781", "202612271400", "2026-12-27", "2026-12-27 14:05"},
                              {"7782", "202612281000", "", "2026-12-28 09:30:15"}};
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 4; ++c) grid.SetText(c, r, rows[r - 1][c - 1]);
  // SetColHidden acts on the column chosen by SetCol. The hidden column is still written, so the
  // status stays in sheet column 2.
  grid.SetCol(1);
  grid.SetColHidden(true);
  // Only the first row gets a badge; the second shows what is written without one.
  SetCellPicture(&grid, 2, 1, DrawBadge(QStringLiteral("예약"), Spread::Rgb(0, 0, 255), Spread::Rgb(255, 255, 255)));
  testhooks::QueueFileAnswer(folder_);
  SpreadToExcel(&grid, nullptr, QStringLiteral("계약목록"), 0);
  const QString path = Expected(QStringLiteral("계약목록"));
  ASSERT_TRUE(QFile::exists(path));

  const workbook::SheetData d = Read(path);
  EXPECT_EQ(d.Text(2, 2), QStringLiteral("예약"));
  EXPECT_EQ(d.Text(3, 2), QStringLiteral("202612281000"));  // no badge: the text as shown
  // The hidden flag and the stored day numbers are looked up in the sheet's XML, since the reader
  // gives the dates back as text.
  workbook::xlsx::ZipReader zip;
  ASSERT_TRUE(zip.Open(path, nullptr));
  const QString sheet = QString::fromUtf8(zip.Read(QStringLiteral("xl/worksheets/sheet1.xml"), nullptr).value_or(""));
  EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<col min=\"1\" max=\"1\"[^>]*hidden=\"1\""))))
      << sheet.toStdString();
  // 2026-12-27 is day 46383 of the spreadsheet's count; 14:05 a fraction.
  EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"C2\" s=\""))) << sheet.toStdString();
  EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"C2\" s=\"\\d+\"><v>46383</v>"))))
      << sheet.toStdString();
  // 14:05 is 845 of the day's 1440 minutes, 0.5868 of a day, so the value starts with 46383.586.
  EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"D2\" s=\"\\d+\"><v>46383\\.586"))))
      << sheet.toStdString();
  const QString styles = QString::fromUtf8(zip.Read(QStringLiteral("xl/styles.xml"), nullptr).value_or(""));
  // One format for each precision in the rows: the date alone, the date with minutes (14:05) and
  // the date with seconds (09:30:15).
  for (const char* format : {"yyyy-mm-dd", "yyyy-mm-dd hh:mm", "yyyy-mm-dd hh:mm:ss"})
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"%1\"").arg(QString::fromLatin1(format)))) << format;
  EXPECT_EQ(d.Text(2, 3), QStringLiteral("2026-12-27"));
  EXPECT_EQ(d.Text(2, 4), QStringLiteral("2026-12-27 14:05"));
}

TEST_F(SpreadToExcelTest, TwoHeadingRowsOnlyTheFirstBoldAndYellow) {
  // The second heading row needs both the grid's two header rows and a non-zero flag in the
  // export. The data then starts at sheet row 3, and two headings with two data rows make four.
  grid_.SetColHeaderRows(2);
  grid_.SetText(1, Spread::SpreadHeader2, QStringLiteral(" 1일 "));
  Export(QStringLiteral("월별현황"), 1);
  const QString path = Expected(QStringLiteral("월별현황"));
  const workbook::SheetData d = Read(path);
  EXPECT_EQ(d.Text(2, 1), QStringLiteral("1일"));
  EXPECT_EQ(d.Text(3, 1), QStringLiteral("홍길동"));
  EXPECT_EQ(d.RowCount(), 4);
  EXPECT_TRUE(workbook::testing::LookOf(path, "Sheet1", 1, 1)->bold);
  const auto second = workbook::testing::LookOf(path, "Sheet1", 2, 1);
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->bold);
  // An invalid colour means that the cell has no fill.
  EXPECT_FALSE(second->fill.isValid());

  grid_.SetMaxRows(0);  // no data rows: the headings alone
  grid_.SetColHeaderRows(1);
  Export(QStringLiteral("빈목록"), 0);
  EXPECT_EQ(Read(Expected(QStringLiteral("빈목록"))).RowCount(), 1);
}

TEST_F(SpreadToExcelTest, SecondExportTheSameDayAsksBeforeReplacing) {
  Export(QStringLiteral("현금출납관리"), 0);
  const QString path = Expected(QStringLiteral("현금출납관리"));
  ASSERT_TRUE(QFile::exists(path));
  // The changed name tells which of the exports wrote the file.
  grid_.SetText(1, 1, QStringLiteral("바뀜"));

  // After No the file still holds the old name and the opener is not called again, so opened_
  // stays at one.
  Answer(vb::vbNo);
  Export(QStringLiteral("현금출납관리"), 0);
  ASSERT_EQ(Messages().size(), 1);
  const QString date = QDate::currentDate().toString("yyyyMMdd");
  EXPECT_EQ(LastMessage().text,
            QStringLiteral("현금출납관리") + date + QStringLiteral("을 엑셀파일이 이미 존재합니다. 삭제하신후 계속 진행하시겠습니까?."));
  EXPECT_EQ(LastMessage().title, QStringLiteral("현금출납관리"));
  EXPECT_EQ(LastMessage().buttons, vb::vbYesNo);
  EXPECT_EQ(LastMessage().icon, vb::vbCritical);
  EXPECT_EQ(Read(path).Text(2, 1), QStringLiteral("홍길동"));
  EXPECT_EQ(opened_.size(), 1);

  // After Yes the file holds the new name and is opened a second time.
  Answer(vb::vbYes);
  Export(QStringLiteral("현금출납관리"), 0);
  EXPECT_EQ(Read(path).Text(2, 1), QStringLiteral("바뀜"));
  EXPECT_EQ(opened_.size(), 2);
}

TEST_F(SpreadToExcelTest, FileNamesCancelAndFailedWrites) {
  // "/", ":" and "*" become "_" one by one, so "A/B:1*" gives "A_B_1_"; the underscore already in
  // the title stays.
  EXPECT_EQ(ExportFileName(QStringLiteral("수리내역_A/B:1*"), QDate(2024, 1, 31)),
            QStringLiteral("수리내역_A_B_1_20240131.xlsx"));
  // Both quotes and the question mark are replaced, and the blank inside the title is kept.
  Export(QStringLiteral("상품 \"등록\"?"), 0);
  EXPECT_TRUE(QFile::exists(Expected(QStringLiteral("상품 _등록__"))));

  // Cancelling the folder chooser: nothing at all.
  opened_.clear();
  Export(QStringLiteral("취소"), 0, QStringLiteral(""));
  EXPECT_TRUE(opened_.isEmpty());
  EXPECT_TRUE(Messages().isEmpty());

  // A folder that cannot be written: a clear message, nothing opened.
  Export(QStringLiteral("고객관리"), 0, Home() + QStringLiteral("/no/such/folder"));
  // The count of one also shows that the exports before it in this test said nothing.
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(LastMessage().text.startsWith(QStringLiteral("엑셀파일을 저장하지 못했습니다.")));
  EXPECT_EQ(LastMessage().icon, vb::vbCritical);
  EXPECT_EQ(LastMessage().title, QStringLiteral("고객관리"));
  EXPECT_TRUE(opened_.isEmpty());

}

// The real xdg-open on a desktop of the test's own: the program for
// workbooks gets the file's full path; with none, the file stays and the
// user is told where it is.
TEST_F(SpreadToExcelTest, TheDesktopsProgramOpensTheFileOrTheUserIsToldWhereItIs) {
  desktoptest::RecordingDesktop desktop(Home() + QStringLiteral("/desktop"));
  // This replaces the fixture's recorder, so the paths are found in desktop.Received() and not in
  // opened_.
  SetWorkbookOpener(OpenWithDesktop);
  Export(QStringLiteral("통계"), 0);
  const QString path = Expected(QStringLiteral("통계"));
  ASSERT_TRUE(QFile::exists(path));
  // No program is registered yet: the file is written all the same, and the only message tells its
  // path.
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, QStringLiteral("엑셀파일을 저장하였으나 열 수 있는 프로그램이 없습니다.\r\n\r\n") + path);
  EXPECT_EQ(LastMessage().title, QStringLiteral("통계"));
  EXPECT_EQ(LastMessage().icon, vb::vbInformation);
  EXPECT_TRUE(desktop.Received().isEmpty());
  // The busy flag raised while waiting for xdg-open must be down again.
  EXPECT_EQ(gBusy, 0);

  desktop.Register({desktoptest::kWorkbookType});
  // Cleared so that the count below covers this export alone.
  ClearMessages();
  Answer(vb::vbYes);  // the file of today is replaced
  Export(QStringLiteral("통계"), 0);
  EXPECT_EQ(MessageTexts().size(), 1);  // the replace question alone
  EXPECT_EQ(desktop.Received(), QStringList{path});

  // The program still receives the file before it fails, which makes two received paths in the
  // end. The message differs from the one for a missing program, and it comes after the replace
  // question, hence LastMessage.
  desktop.SetHandlerStatus(1);  // the program itself fails: xdg-open's status 4
  ClearMessages();
  Answer(vb::vbYes);
  Export(QStringLiteral("통계"), 0);
  EXPECT_EQ(LastMessage().text, QStringLiteral("엑셀파일을 저장하였으나 파일을 여는 프로그램이 실행되지 못했습니다. "
                                               "프로그램의 상태를 확인하시거나 파일을 직접 열어 주십시오.\r\n\r\n") +
                                    path);
  EXPECT_EQ(LastMessage().icon, vb::vbExclamation);
  EXPECT_EQ(desktop.Received().size(), 2);
}

}  // namespace
