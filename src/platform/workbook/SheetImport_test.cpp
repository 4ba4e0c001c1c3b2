/*
 * Tests the sheet import end to end: a workbook is written to a temporary folder, listed, and
 * loaded into a real grid. The first test follows the good path and the log it leaves, the second
 * the failures and what they must not change.
 */
#include "platform/workbook/SheetImport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/grid/Spread.h"
#include "platform/workbook/WorkbookWriter.h"

namespace workbook {
namespace {

class SheetImportTest : public ::testing::Test {
 protected:
  // The first sheet has no row 3, so its import must keep a gap, and the only cell of the second
  // lies in column 5, beyond the grid's 3 columns.
  void SetUp() override {
    book_ = dir_.filePath("수납.xlsx");
    log_ = dir_.filePath("log.txt");
    WorkbookWriter w;
    const int a = w.AddSheet("수납");
    const int b = w.AddSheet("둘째");
    w.AddSheet("셋째");
    w.SetText(a, 1, 1, "고객명");
    w.SetText(a, 1, 2, "금액");
    w.SetText(a, 2, 1, " 홍길동 ");
    w.SetNumber(a, 2, 2, 35000);
    w.SetText(a, 4, 1, "김철수");
    w.SetText(b, 1, 5, "둘째 시트");
    ASSERT_TRUE(w.Save(book_));
  }

  QString Log() const {
    QFile f(log_);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

  // The folder and the files in it go away with the fixture, so each test starts with a new log.
  QTemporaryDir dir_;
  QString book_, log_;
};

TEST_F(SheetImportTest, ListsSheetsAndLoadsOneIntoTheGrid) {
  Spread grid;
  grid.SetMaxCols(3);
  grid.SetMaxRows(10);
  // Column 3, row 9 lies outside the 4 rows and 2 columns of the sheet loaded below.
  grid.SetText(3, 9, "old");

  QStringList names;
  int count = -1, handle = 0;
  ASSERT_TRUE(ReadSheetList(book_, names, count, log_, handle, true));
  EXPECT_EQ(names, QStringList({"수납", "둘째", "셋째"}));
  EXPECT_EQ(count, 3);
  EXPECT_NE(handle, 0);

  ASSERT_TRUE(ImportSheet(grid, handle, names[0]));
  EXPECT_EQ(grid.MaxRows(), 4);  // heading row included
  EXPECT_EQ(grid.MaxCols(), 3);  // the grid's own columns stay
  EXPECT_EQ(grid.GetText(1, 1), "고객명");
  // The spaces around the text must come through the import.
  EXPECT_EQ(grid.GetText(1, 2), " 홍길동 ");
  EXPECT_EQ(grid.GetText(2, 2), "35000");
  EXPECT_EQ(grid.GetText(1, 3), "");
  EXPECT_EQ(grid.GetText(1, 4), "김철수");
  EXPECT_EQ(grid.GetText(3, 4), "");  // nothing left of the old rows

  ASSERT_TRUE(ImportSheet(grid, handle, "둘째"));
  EXPECT_EQ(grid.MaxRows(), 1);
  EXPECT_EQ(grid.MaxCols(), 5);
  EXPECT_EQ(grid.GetText(5, 1), "둘째 시트");

  // The log tells each step; a new listing with the replace flag starts it afresh.
  EXPECT_TRUE(Log().contains(QStringLiteral("시트 3개: 수납, 둘째, 셋째")));
  EXPECT_TRUE(Log().contains(QStringLiteral("4행 2열")));
  ASSERT_TRUE(ReadSheetList(book_, names, count, log_, handle, true));
  EXPECT_FALSE(Log().contains(QStringLiteral("4행 2열")));
  ASSERT_TRUE(ReadSheetList(book_, names, count, log_, handle, false));
  // The listing before this one started the log afresh and this one appended, which makes two
  // entries.
  EXPECT_EQ(Log().count(QStringLiteral("시트 목록")), 2);
}

TEST_F(SheetImportTest, UnreadableFilesLeaveTheGridAsItWas) {
  Spread grid;
  grid.SetMaxCols(2);
  grid.SetMaxRows(2);
  grid.SetText(1, 1, "keep");

  QFile cut(dir_.filePath("cut.xls"));
  ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
  // Only 108 bytes, far too little for a workbook, so the listing must fail.
  cut.write(QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(100, 'x'));
  cut.close();
  // Stale values show that a failed listing resets all three outputs.
  QStringList names{"stale"};
  int count = 5, handle = 7;
  EXPECT_FALSE(ReadSheetList(cut.fileName(), names, count, log_, handle, true));
  EXPECT_TRUE(names.isEmpty());
  EXPECT_EQ(count, 0);
  EXPECT_EQ(handle, 0);
  EXPECT_TRUE(Log().contains(QStringLiteral("오류: 엑셀파일을 읽을 수 없습니다")));
  EXPECT_FALSE(LastImportError().isEmpty());

  // The handle is 0 here, which is never given out, as handles start at 1.
  EXPECT_FALSE(ImportSheet(grid, handle, "Sheet1"));
  ASSERT_TRUE(ReadSheetList(book_, names, count, log_, handle, false));
  // Now the handle is good and only the sheet name is wrong, so the import fails at a later step.
  EXPECT_FALSE(ImportSheet(grid, handle, "없는 시트"));
  EXPECT_EQ(grid.MaxRows(), 2);
  EXPECT_EQ(grid.GetText(1, 1), "keep");
}

}  // namespace
}  // namespace workbook
