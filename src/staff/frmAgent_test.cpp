/*
 * Drives the branch list window against a test database with two operating branches and one
 * stopped branch. The tests sign in, open the form, and then change tabs, search or run commands
 * by number. They compare the counters, the cells and the messages, and for deletion also the
 * table. Since the form opens on the operating tab, a test that needs the stopped branch has to
 * switch to the first tab.
 */
#include "staff/frmAgent.h"

#include "platform/forms/FormRegistry.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "staff/StaffTest.h"
#include "staff/dlgUpdateAgent.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

using namespace vb;

namespace {

class BranchListTest : public StaffTest {
 protected:
  // The telephone numbers differ on purpose in column and hyphens, so that the search test covers
  // both columns and both ways of writing.
  void SetUp() override {
    StaffTest::SetUp();
    seoul_ = AddAgent("서울지점");
    busan_ = AddAgent("부산지점");
    daegu_ = AddAgent("대구지점", "1");
    Exec("UPDATE Agent SET TelNo1 = '051-555-1234' WHERE AgentCd = ?", {busan_});
    Exec("UPDATE Agent SET TelNo2 = '0105551234' WHERE AgentCd = ?", {seoul_});
    Exec("UPDATE Agent SET TelNo1 = '02-777-8888' WHERE AgentCd = ?", {daegu_});
  }
  frmAgent& Open() {
    auto& f = forms::Get<frmAgent>();
    f.Load();
    f.Activate();
    return f;
  }
  // Column 4 is the branch name. The query sorts by it, so these lists check the order too.
  QStringList Names(frmAgent& f) {
    QStringList out;
    for (int r = 1; r <= f.fpSpread->MaxRows(); ++r) out << f.fpSpread->GetText(4, r);
    return out;
  }
  // A key that is not listed leaves the active row unchanged, so the branch has to be visible
  // under the current tab.
  void Select(frmAgent& f, int key) {
    for (int r = 1; r <= f.fpSpread->MaxRows(); ++r)
      if (f.fpSpread->GetText(1, r).toInt() == key) f.fpSpread->SetActiveCell(1, r);
  }
  void AddGood(int agent, const QString& status) {
    Exec("INSERT INTO Good_Sub (GoodNm, GoodStatus, GoodAgentCd) VALUES ('상품', ?, ?)", {status, agent});
  }
  void AddCustomer(int agent, const QString& status) {
    Exec("INSERT INTO Customer (CustNm, CustStatus, AgentCd) VALUES ('고객', ?, ?)", {status, agent});
  }
  int seoul_ = 0, busan_ = 0, daegu_ = 0;
};

}  // namespace

TEST_F(BranchListTest, CountersAndTheGoodsAndCustomerCounts) {
  // Five goods, one in each state. Only states 0, 1 and 4 count, which gives the 3 expected in
  // column 10. Of the two customers, only the one in state 0 counts.
  for (const char* s : {"0", "1", "4", "2", "3"}) AddGood(busan_, s);
  AddCustomer(busan_, "0");
  AddCustomer(busan_, "1");
  LoginAs(0);
  auto& f = Open();
  EXPECT_EQ(f.PlMain(0)->text(), "총 영 업 중 : 2 지점");
  EXPECT_EQ(f.PlMain(1)->text(), "총 영업중지 : 1 지점");
  ASSERT_EQ(Names(f), QStringList({"부산지점", "서울지점"}));  // opens on "거래중"
  EXPECT_EQ(f.fpSpread->GetText(2, 1), "영업중");
  EXPECT_EQ(f.fpSpread->GetText(10, 1), "3");
  EXPECT_EQ(f.fpSpread->GetText(11, 1), "1");
  EXPECT_EQ(f.fpSpread->GetText(10, 2), "0");

  // Code 9 is neither operating nor stopped. The branch then appears only under the first tab,
  // with the error wording and in blue, as only code 1 is red.
  Exec("UPDATE Agent SET AgStatus = '9' WHERE AgentCd = ?", {seoul_});
  f.TabControl->setCurrentIndex(0);
  ASSERT_EQ(Names(f), QStringList({"대구지점", "부산지점", "서울지점"}));
  EXPECT_EQ(f.fpSpread->GetText(2, 1), "영업중지");
  EXPECT_EQ(f.fpSpread->ForeColorAt(2, 1), QColor(255, 0, 0));
  EXPECT_EQ(f.fpSpread->GetText(2, 3), "코드에러");
  EXPECT_EQ(f.fpSpread->ForeColorAt(2, 3), QColor(0, 0, 255));
}

TEST_F(BranchListTest, ABranchUserSeesHisOwnBranchButCountsAll) {
  Exec("INSERT INTO Admin (AdminNm, LoginID, Approve, UseType, AgentCd) VALUES ('김직원', 'kim', '1', '0', ?)", {busan_});
  // The row just inserted has the highest number, so the maximum is its key.
  const int kim = Scalar("SELECT MAX(AdminCd) FROM Admin").toInt();
  // Both rights are needed: IsReadSum for the counters and IsRead for the rows.
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsReadSum) VALUES (?, 'C0006', '1', '1')", {kim});
  SignIn(kim, "1", busan_, "김직원");
  auto& f = Open();
  EXPECT_EQ(f.PlMain(0)->text(), "총 영 업 중 : 2 지점");
  EXPECT_EQ(Names(f), QStringList{"부산지점"});
}

TEST_F(BranchListTest, ThePhoneSearchIgnoresHyphens) {
  LoginAs(0);
  auto& f = Open();
  // The tab for every branch is needed because 대구지점 is stopped and would be hidden under the
  // opening tab.
  f.TabControl->setCurrentIndex(0);
  f.CbSerch->setCurrentIndex(2);
  // Hyphens are dropped on both sides, so a match may run across one: 02-777-8888 becomes
  // 027778888, which contains 7778. The text 555-1234 finds one branch by its first number and
  // another by its second.
  const struct {
    const char* text;
    QStringList found;
  } cases[] = {{"555-1234", {"부산지점", "서울지점"}}, {"0515551234", {"부산지점"}}, {"010-555", {"서울지점"}},
               {"7778", {"대구지점"}}, {"999", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    f.TxtSerch->setText(c.text);
    f.BtnSerch_Click();
    EXPECT_EQ(Names(f), c.found);
  }
}

TEST_F(BranchListTest, ABranchThatStillOwnsRowsIsNotDeleted) {
  AddGood(busan_, "0");
  // A customer in state 1 is not counted in the grid, yet still prevents the deletion.
  AddCustomer(busan_, "1");
  Exec("INSERT INTO Admin (AdminNm, LoginID, Approve, UseType, AgentCd) VALUES ('김직원', 'kim', '1', '0', ?)", {busan_});
  Exec("INSERT INTO RentOrder (RStatus, RAgentCd) VALUES ('1', ?), ('3', ?)", {busan_, seoul_});
  LoginAs(0);
  auto& f = Open();
  Select(f, busan_);
  // Even with a yes the branch stays: the refusal comes after the question, from the deletion
  // itself.
  Answer(vbYes);
  f.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text,
            "☞ : 영업소 삭제 : 해당 영업소에 직원 1명, 상품 1개, 고객 1명, 진행중인 주문 1건이 등록되어 있습니다. "
            "삭제 하실수 없습니다. 비사용시 '영업중단'으로 수정하시길 바랍니다.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Agent WHERE AgentCd = ?", {busan_}).toInt(), 1);

  // A completed order holds its branch as well; once nothing names it, it goes.
  Select(f, seoul_);
  Answer(vbYes);
  f.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text,
            "☞ : 영업소 삭제 : 해당 영업소에 완료 또는 취소된 주문 1건이 등록되어 있습니다. "
            "삭제 하실수 없습니다. 비사용시 '영업중단'으로 수정하시길 바랍니다.");
  // Removes the last row that names the branch, so the same command can now succeed.
  Exec("DELETE FROM RentOrder WHERE RAgentCd = ?", {seoul_});
  Select(f, seoul_);
  Answer(vbYes);
  f.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "삭제완료 : 정상적으로 영업소를 삭제 하였습니다.");
  // The stopped branch still exists but is not listed, because the operating tab is still chosen.
  EXPECT_EQ(Names(f), QStringList{"부산지점"});
}

TEST_F(BranchListTest, AnEditRefreshesTheListOnTheSameRow) {
  LoginAs(0);
  auto& f = Open();
  Select(f, seoul_);
  // Set before the command, since the editor is changed and saved while the command is still
  // running.
  OnModal("dlgUpdateAgent", [&](Form& form) {
    auto& d = static_cast<dlgUpdateAgent&>(form);
    EXPECT_EQ(d.Caption(), "영업소 수정");
    d.txtUpdate(1)->setText("가평지점");  // sorts first now
    d.BtnFunc_Click(0);
  });
  f.BtnFunc_Click(1);
  EXPECT_EQ(LastMessage().text, "정상적으로 가평지점를 수정 하였습니다.");
  EXPECT_EQ(Names(f), QStringList({"가평지점", "부산지점"}));
  // The renamed branch moved to row 1, but the active row stays at 2 and now points to 부산지점.
  EXPECT_EQ(f.fpSpread->ActiveRow(), 2);
}

TEST_F(BranchListTest, ARefreshWithoutADatabaseSaysSoOnceByTheConnection) {
  LoginAs(0);
  auto& f = Open();
  // Cleared after opening, so that only the messages of the refresh are checked.
  ClearMessages();
  LoseTenantDatabase();
  f.BtnSerch_Click();
  ExpectOnlyConnectionFailures(2);
}
