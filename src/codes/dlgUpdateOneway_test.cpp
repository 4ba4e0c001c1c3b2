/*
 * Drives the one-way fee dialog through its combos, amount box, buttons and grid, then compares
 * the grid and the messages with the rows in RentCharge_Oneway. The fixture logs in as head office
 * and adds two operating branches and a closed one, whose codes the tests use to pick combo
 * entries. Open loads the dialog and then activates it. Rows a test inserts beforehand are
 * therefore in the matrix, and a changed login must also come first.
 */
#include "codes/dlgUpdateOneway.h"

#include "core/UserAdminView.h"
#include "core/UserSetMakeEXCEL.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace vb;

namespace {

class OnewayTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    a_ = AddAgent("서울본점영업소", "0");
    b_ = AddAgent("부산지점", "0");
    c_ = AddAgent("대구지점", "1");  // closed
  }
  void TearDown() override {
    // Find gives null when a test never opened the dialog. Unloading it here keeps one test's form
    // from reaching the next.
    if (auto* f = forms::Find("dlgUpdateOneway")) f->Unload();
    MarrowbyTest::TearDown();
  }
  int AddAgent(const QString& name, const QString& status) {
    Exec("INSERT INTO Agent (AgentNm, AgStatus) VALUES (?, ?)", {name, status});
    // The new branch's code is read back as the largest one, which relies on codes rising with
    // each insert.
    return Scalar("SELECT MAX(AgentCd) FROM Agent").toInt();
  }
  dlgUpdateOneway& Open() {
    auto& d = forms::Get<dlgUpdateOneway>();
    d.Load();
    d.Activate();
    return d;
  }
  static void Choose(dlgUpdateOneway& d, int s, int e, const QString& amount) {
    // Entries are found by branch code, not by position, so the order of the list does not matter.
    // An unknown code gives -1, which leaves the combo with nothing selected.
    d.CbAgent(1)->setCurrentIndex(d.CbAgent(1)->findData(s));
    d.CbAgent(2)->setCurrentIndex(d.CbAgent(2)->findData(e));
    d.txtAmt->setText(amount);
  }
  int a_ = 0, b_ = 0, c_ = 0;
};

}  // namespace

TEST_F(OnewayTest, MatrixShowsOperatingBranchesAndEachFeeInBothCells) {
  // Three cases in one insert: a fee between two operating branches, one to the closed branch, and
  // a zero fee from a branch to itself.
  Exec("INSERT INTO RentCharge_Oneway (SAgentCd, EAgentCd, OnewayAmt) VALUES (?, ?, 30000), (?, ?, 5000), (?, ?, 0)",
       {a_, b_, a_, c_, b_, b_});
  auto& d = Open();
  Spread* s = d.fpSpread;
  // Two operating branches make two visible columns; the third is the hidden one checked below.
  // The closed branch adds none.
  ASSERT_EQ(s->MaxCols(), 3);
  ASSERT_EQ(s->MaxRows(), 3);
  EXPECT_EQ(s->GetText(0, 0), "출/도");
  // The branches come in the database's order: find each by its heading.
  auto place = [&](const QString& heading) {
    int col = 0, row = 0;
    for (int i = 1; i <= 2; ++i) {
      if (s->GetText(i, 0) == heading) col = i;
      if (s->GetText(0, i) == heading) row = i;
    }
    EXPECT_NE(col, 0) << heading.toStdString();
    // A branch must have the same position across and down, or the diagonal would not stand for
    // one branch both ways.
    EXPECT_EQ(col, row) << heading.toStdString();
    return col;
  };
  const int a = place("서울본점영");  // five characters
  const int b = place("부산지점");
  // The checks in the lambda do not stop the test, so it ends here before a 0 is used as a cell
  // position.
  ASSERT_TRUE(a && b && a != b);
  EXPECT_TRUE(s->IsColHidden(3));
  EXPECT_TRUE(s->IsRowHidden(3));
  // GetText takes the column first: column b, row a is the stored direction from a to b, and the
  // next check is its mirror.
  EXPECT_EQ(s->GetText(b, a), "30,000");
  EXPECT_EQ(s->GetText(a, b), "30,000");
  EXPECT_EQ(s->GetText(b, b), "");  // a zero fee shows blank
  EXPECT_EQ(s->GetText(a, a), "");  // the closed branch's fee is shown nowhere
  // Head office: both combos on their title rows; they list every branch.
  EXPECT_EQ(d.CbAgent(1)->currentIndex(), 0);
  EXPECT_NE(d.CbAgent(2)->findData(c_), -1);

  // Column a, row b is the direction that is not stored. The row goes to the hand-over combo, the
  // column to the return combo, and the fee is still found.
  d.fpSpread_Click(a, b);
  EXPECT_EQ(d.CbAgent(1)->currentData().toInt(), b_);
  EXPECT_EQ(d.CbAgent(2)->currentData().toInt(), a_);
  EXPECT_EQ(d.txtAmt->text(), "30,000");
}

TEST_F(OnewayTest, SavingTheReverseDirectionUpdatesTheOneRow) {
  Exec("INSERT INTO RentCharge_Oneway (SAgentCd, EAgentCd, OnewayAmt) VALUES (?, ?, 30000)", {a_, b_});
  auto& d = Open();
  // The stored row runs from a to b; the choice runs from b to a.
  Choose(d, b_, a_, "45000");
  d.BtnSave_Click();
  EXPECT_EQ(LastMessage().text, "편도요금 설정완료!!! : 정상적으로 편도요금을 설정하였습니다.!");
  EXPECT_EQ(LastMessage().title, "편도요금 설정완료!!!");
  const auto rows = Query("SELECT SAgentCd, EAgentCd, OnewayAmt, ApplyDt FROM RentCharge_Oneway");
  ASSERT_EQ(rows.rows.size(), 1);
  // The hand-over branch is still a_, so the old row was updated in place and not replaced by a
  // reversed one.
  EXPECT_EQ(rows.rows[0][0].toInt(), a_);
  EXPECT_EQ(rows.rows[0][2].toLongLong(), 45000);
  EXPECT_FALSE(rows.rows[0][3].toString().isEmpty());
  // With two branches these are the two cells off the diagonal, so the check holds whichever
  // branch comes first.
  EXPECT_EQ(d.fpSpread->GetText(2, 1), "45,000");
  EXPECT_EQ(d.fpSpread->GetText(1, 2), "45,000");

  // The same branch both ways and a fee of 0 are stored like any pair.
  Choose(d, a_, a_, "0");
  d.BtnSave_Click();
  EXPECT_EQ(Scalar("SELECT OnewayAmt FROM RentCharge_Oneway WHERE SAgentCd = ? AND EAgentCd = ?", {a_, a_}).toInt(), 0);
  // The pair saved first and the new a_ to a_ row.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RentCharge_Oneway").toInt(), 2);
}

TEST_F(OnewayTest, SaveChecksAmountBranchesAndRight) {
  auto& d = Open();
  // Nothing is filled in, yet only the amount is reported: the checks run in the order amount,
  // hand-over branch, return branch.
  d.BtnSave_Click();
  EXPECT_EQ(LastMessage().text, "편도요금은(는) 필수항목입니다. 반드시 입력하여 주십시오.");
  d.txtAmt->setText("1000");
  d.BtnSave_Click();
  EXPECT_EQ(LastMessage().text, "인도영업소 : 인도영업소를 선택하여 주십시오.!");
  EXPECT_EQ(LastMessage().title, "편도요금");
  d.CbAgent(1)->setCurrentIndex(1);
  d.BtnSave_Click();
  EXPECT_EQ(LastMessage().text, "반납영업소 : 반납영업소를 선택하여 주십시오.!");
  // A lone minus sign passes the required check because it is not empty, and is refused only as a
  // number.
  Choose(d, a_, b_, "-");
  d.BtnSave_Click();
  EXPECT_EQ(LastMessage().text, "편도요금 : 0 이상의 숫자로 기재하여 주십시오.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RentCharge_Oneway").toInt(), 0);

  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, Approve, UseType, AgentCd) VALUES (7, '김직원', 'kim', '1', '0', ?)",
       {b_});
  // The right to read alone, so both saving and exporting must be refused.
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead) VALUES (7, 'B0016', '1')");
  LoginAs(7, "1", b_, "김직원");
  // The rights are read from the database, so the connection is opened around the call.
  ASSERT_TRUE(DBOpenConnection());
  LoadUserRights();
  DBCloseAll();
  // Drops the earlier messages so that the count below covers just the two refusals.
  ClearMessages();
  Choose(d, a_, b_, "1000");
  d.BtnSave_Click();
  d.BtnExcel_Click();
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_NE(Messages()[0].text.indexOf("사용권한이 없습니다"), -1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RentCharge_Oneway").toInt(), 0);
}

TEST_F(OnewayTest, ABranchUserSeesHisBranchPreselected) {
  // Replaces the fixture's head-office login before the dialog opens.
  LoginAs(5, "0", b_);
  auto& d = Open();
  EXPECT_EQ(d.CbAgent(1)->currentData().toInt(), b_);
  EXPECT_EQ(d.CbAgent(2)->currentData().toInt(), b_);
}

TEST_F(OnewayTest, NoOperatingBranchGivesAnEmptyMatrix) {
  Exec("UPDATE Agent SET AgStatus = '1'");
  auto& d = Open();
  EXPECT_EQ(d.fpSpread->MaxRows(), 0);
  // A click where the empty matrix has no cell must do no harm.
  d.fpSpread_Click(1, 1);
  // The combos list closed branches too, so a fee can be saved although the matrix has no cell for
  // it.
  Choose(d, a_, c_, "2000");
  d.BtnSave_Click();
  EXPECT_EQ(Scalar("SELECT OnewayAmt FROM RentCharge_Oneway").toInt(), 2000);
}

TEST_F(OnewayTest, ExcelExportIsNamedAfterTheTitle) {
  auto& d = Open();
  const QString folder = Home() + "/export";
  QDir().mkpath(folder);
  // The export asks for a folder, so the answer has to be queued before the click.
  testhooks::QueueFileAnswer(folder);
  d.BtnExcel_Click();
  EXPECT_TRUE(QFile::exists(folder + "/" + ExportFileName("편도요금설정", QDate::currentDate())));
}
