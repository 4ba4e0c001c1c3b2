#include "billing/dlgUpdatePay_EXCEL.h"

#include "core/Globals.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TestHooks.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Workbooks that our own writer did not make (testdata/make_paysheets.py).
QString Sheet(const char* name) {
  return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/testdata/") + QString::fromLatin1(name);
}

class PaySheetTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    FixClock(QStringLiteral("2024-05-10 14:30"));
  }
  void TearDown() override {
    if (Form* f = forms::Find("dlgUpdatePay_EXCEL")) f->Unload();
    MarrowbyTest::TearDown();
  }
  dlgUpdatePay_EXCEL& Open() {
    auto& d = forms::Get<dlgUpdatePay_EXCEL>();
    d.Load();
    return d;
  }
  static void Choose(dlgUpdatePay_EXCEL& d, const QString& path) {
    testhooks::QueueFileAnswer(path);
    d.BtnSerch_Click();
  }
  static QStringList Rows(const dlgUpdatePay_EXCEL& d) {
    QStringList out;
    for (int r = 1; r <= d.fpSpread->MaxRows(); ++r) {
      QStringList cells;
      for (int c = 1; c <= 6; ++c) cells << d.fpSpread->GetText(c, r);
      out << cells.join(u'|');
    }
    return out;
  }
};

TEST_F(PaySheetTest, ThePaymentRowsOfTheFirstSheetAsXlsxAndXls) {
  for (const char* file : {"paysheet.xlsx", "paysheet.xls"}) {
    SCOPED_TRACE(file);
    auto& d = Open();
    EXPECT_EQ(d.lblCnt->text(), "총 0건의 청구자료가 검색되었습니다.");
    ClearMessages();
    Choose(d, Sheet(file));
    ASSERT_EQ(Messages().size(), 1) << MessageTexts().join('\n').toStdString();
    EXPECT_EQ(LastMessage().title, "엑셀 추출완료!!!");
    EXPECT_EQ(LastMessage().text, "정상적으로 수납데이터를 가지고 왔습니다.!");
    // Trimmed, up to the blank billing month of row 5, column 7 left out.
    EXPECT_EQ(Rows(d), (QStringList{"2024-03|C000021|홍길동|800101-1234567|계좌이체|30,000",
                                    "2024-03|C000022|김철수|123-45-67890|카드|15,000",
                                    "2024-04|C000023|이영희||현금|5,000"}));
    EXPECT_EQ(d.fpSpread->MaxCols(), 6);
    EXPECT_EQ(d.lblCnt->text(), "총 3개의 데이터를 가지고 왔습니다.");
    EXPECT_EQ(d.CbExcelSheet->count(), 3);
    EXPECT_EQ(d.CbExcelSheet->itemText(0), "수납");
    EXPECT_EQ(d.PlPath->text(), Sheet(file));
    EXPECT_TRUE(QFile::exists(Home() + "/log.txt"));
    // With rows the start button checks and does nothing more.
    ClearMessages();
    d.BtnFunc_Click(0);
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_TRUE(d.IsLoaded());
    d.BtnFunc_Click(1);
  }
}

// A sheet of nothing clears the rows of the sheet read before it.
TEST_F(PaySheetTest, ASheetWithoutRowsLeavesNothingToStart) {
  auto& d = Open();
  ClearMessages();
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().title, "수납내역 없음");
  EXPECT_EQ(LastMessage().text, "수납내역 없음 : 수납을 반영하실 데이터가 없습니다. 확인하여 주십시오.!!!");

  Choose(d, Sheet("paysheet.xlsx"));
  ASSERT_EQ(d.fpSpread->MaxRows(), 3);
  Choose(d, Sheet("paysheet_empty.xlsx"));
  EXPECT_EQ(d.PlPath->text(), Sheet("paysheet_empty.xlsx"));
  EXPECT_EQ(d.fpSpread->MaxRows(), 0);
  EXPECT_EQ(d.lblCnt->text(), "총 0개의 데이터를 가지고 왔습니다.");
  ClearMessages();
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().title, "수납내역 없음");

  // No file chosen: nothing is read.
  Choose(d, QString());
  EXPECT_EQ(d.PlPath->text(), "");
  EXPECT_EQ(d.fpSpread->MaxRows(), 0);
}

// An .xls keeps no value of a formula that can be read here: such a sheet is
// refused rather than taken with a blank amount, and so is its .xlsx twin.
TEST_F(PaySheetTest, ASheetWhoseAmountsAreFormulasIsRefused) {
  for (const char* file : {"paysheet_formula.xls", "paysheet_formula.xlsx"}) {
    SCOPED_TRACE(file);
    auto& d = Open();
    Choose(d, Sheet("paysheet.xlsx"));
    ClearMessages();
    Choose(d, Sheet(file));
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(LastMessage().title, "수식 포함");
    EXPECT_EQ(LastMessage().text,
              "수금금액 : 3행의 수금금액이 수식입니다. 수식을 값으로 바꾸어 저장한 뒤 다시 선택하여 주십시오.!");
    EXPECT_EQ(d.fpSpread->MaxRows(), 0);
    EXPECT_EQ(d.lblCnt->text(), "총 0개의 데이터를 가지고 왔습니다.");
    d.BtnFunc_Click(1);
  }
}

}  // namespace
