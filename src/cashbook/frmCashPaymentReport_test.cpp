/*
 * Drives the cash report window on a test database with a fixed clock and compares its grid and
 * five status panels with cash entries inserted by the test. Entries go in before the window is
 * opened, since opening it already runs the first search; later changes reach the grid through a
 * tab click or the search button. The tabs share one grid, so each check reads what the last
 * search left there.
 */
#include "cashbook/frmCashPaymentReport.h"

#include "core/DBConnect.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class CashReportTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    // Code 0 is the login of most tests here; the branch test logs in again with a user of its
    // own.
    LoginAs(0);
    // The period follows this clock: the window opens on 2024-03-01 to 2024-03-20, which makes the
    // 20th the last day that counts.
    FixClock(QStringLiteral("2024-03-20 10:20"));
    Exec("INSERT INTO Agent (AgentCd, AgentNm, AgStatus) VALUES (3, '부산지점', '0')");
  }
  void TearDown() override {
    // The window comes from the registry and not from the fixture, so it is unloaded by name
    // before the base class tears down; a test that never opened it finds nothing.
    if (auto* f = forms::Find("frmCashPaymentReport")) f->Unload();
    MarrowbyTest::TearDown();
  }
  // A valid `in` makes the entry an income ("0"), otherwise it is an expense ("1"). An empty
  // QVariant is bound as NULL, so {} for the item, branch or payment means stores an entry without
  // one.
  void Add(const QString& day, const QVariant& item, const QVariant& in, const QVariant& out, const QVariant& agent = {},
           const QVariant& payType = 63, const QVariant& tax = {}, const QString& target = "대상") {
    Exec("INSERT INTO CashPayment (CashDt, CashType, CashTypeCd, CashIAmt, CashOAmt, TaxAmt, CashPayType, CashTargetNm, "
         "Remark, AgentCd) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '내용', ?)",
         {day, in.isValid() ? "0" : "1", item, in, out, tax, payType, target, agent});
  }
  frmCashPaymentReport& Open() {
    auto& w = forms::Get<frmCashPaymentReport>();
    w.Load();
    w.Activate();
    return w;
  }
  static QStringList Panels(frmCashPaymentReport& w) {
    QStringList out;
    for (int i = 0; i < 5; ++i) out << w.PlMain(i)->text();
    return out;
  }
};

TEST_F(CashReportTest, TheSummaryCountsEachItemOnceAcrossTwoBranches) {
  // The four entries that count give an income of 10,000 + 30,000 + 5,000 = 45,000 and an expense
  // of 7,000, hence the balance of 38,000.
  Add("2024-03-02", 2, 10000, {}, {}, 63, 1000);
  Add("2024-03-04", 2, 30000, {}, 3);
  Add("2024-03-04", 2, 5000, {}, 3);
  Add("2024-03-20", 12, {}, 7000, {});  // on the end date
  Add("2024-03-21", 12, {}, 99999, {});  // the day after
  Add("2024-03-05", {}, 88888, {}, {});  // no account item
  auto& w = Open();
  EXPECT_EQ(w.TabControl->Tabs(), 3);
  EXPECT_EQ(w.DtpDt(0)->Date(), QDate(2024, 3, 1));
  Spread* s = w.fpSpread;
  ASSERT_EQ(s->MaxRows(), 4);
  // The same item stands twice because each branch has its own sum; an entry without a branch is
  // shown under the head office.
  const struct {
    const char *name, *count, *income, *expense, *agent;
  } rows[] = {{"대여료", "1", "10,000", "", "본사"},
              {"대여료", "2", "35,000", "", "부산지점"},
              {"급여", "1", "", "7,000", "본사"}};
  for (int r = 1; r <= 3; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(s->GetText(1, r), rows[r - 1].name);
    EXPECT_EQ(s->GetText(2, r), rows[r - 1].count);
    EXPECT_EQ(s->ShownText(3, r), rows[r - 1].income);
    EXPECT_EQ(s->ShownText(4, r), rows[r - 1].expense);
    EXPECT_EQ(s->GetText(6, r), rows[r - 1].agent);
  }
  EXPECT_EQ(s->GetText(1, 4), "                 --    전체내역합계    --  ");
  // The counts of the rows above: 1 + 2 + 1.
  EXPECT_EQ(s->ShownText(2, 4), "4");
  EXPECT_EQ(s->ShownText(3, 4), "45,000");
  EXPECT_EQ(Panels(w), (QStringList{"검색 기간 : 2024-03-01 ~ 2024-03-20", "남은 금액 : 38,000 원",
                                    "수입 합계 : 45,000 원", "지출 합계 : 7,000 원", "부 가 세 : 1,000 원"}));

  // A chosen branch narrows every figure.
  w.CbAgent->setCurrentIndex(w.CbAgent->findData(3));
  w.BtnSerch_Click();
  // One item row and the total row; branch 3 has only the income of 30,000 + 5,000.
  ASSERT_EQ(s->MaxRows(), 2);
  EXPECT_EQ(w.PlMain(1)->text(), "남은 금액 : 35,000 원");

  // A search without rows leaves no stale totals behind.
  w.TxtSerch->setText("없는 대상");
  w.BtnSerch_Click();
  // Without entries there is no total row either, and the panels keep their captions with no
  // figure.
  EXPECT_EQ(s->MaxRows(), 0);
  EXPECT_EQ(w.PlMain(2)->text(), "수입 합계 : ");
}

// Item 2 closes at 10,000 - 25,000 = -15,000 and item 13 at 4,000, so the period ends at -11,000.
// Five rows are three entries and two subtotals.
TEST_F(CashReportTest, EachGroupClosesWithItsOwnBalance) {
  Add("2024-03-03", 2, 10000, {}, {}, 63);
  Add("2024-03-04", 2, {}, 25000, {}, 64);
  Add("2024-03-05", 13, 4000, {}, {}, {});  // no payment means
  auto& w = Open();
  w.TabControl->ClickTab(1);
  Spread* s = w.fpSpread;
  ASSERT_EQ(s->MaxRows(), 5);
  EXPECT_EQ(s->GetText(2, 1), "대여료");
  // The group's name stands on its first row only.
  EXPECT_EQ(s->GetText(2, 2), "");
  EXPECT_EQ(s->GetText(4, 2), "2024-03-04");
  EXPECT_EQ(s->GetText(3, 3), "           -  소 계 -");
  EXPECT_EQ(s->GetText(4, 3), "2");
  EXPECT_EQ(s->GetText(8, 3), " -> 잔액 : -15,000");
  EXPECT_EQ(s->BackColorAt(2, 3), Spread::ToQColor(Spread::Rgb(204, 255, 204)));
  // Nothing carries over into the next group.
  EXPECT_EQ(s->GetText(2, 4), "임대료");
  EXPECT_EQ(s->GetText(4, 5), "1");
  EXPECT_EQ(s->GetText(8, 5), " -> 잔액 : 4,000");
  EXPECT_EQ(w.PlMain(1)->text(), "남은 금액 : -11,000 원");

  // By payment means: the entry without one is left out.
  w.TabControl->ClickTab(2);
  // Two means with one entry and one subtotal each. The total drops the 4,000 without a means:
  // 10,000 - 25,000 = -15,000.
  ASSERT_EQ(s->MaxRows(), 4);
  EXPECT_EQ(s->GetText(2, 1), "계좌입금");
  EXPECT_EQ(s->GetText(2, 3), "신용카드");
  EXPECT_EQ(s->GetText(8, 4), " -> 잔액 : -25,000");
  EXPECT_EQ(w.PlMain(1)->text(), "남은 금액 : -15,000 원");
}

TEST_F(CashReportTest, ABranchUserSeesOnlyTheOwnBranchOnEveryTab) {
  Add("2024-03-03", 2, 30000, {}, 3);
  Add("2024-03-03", 2, 50000, {}, {});
  Add("2024-03-04", 12, {}, 9000, {});
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, UseType, AgentCd) VALUES (7, '김지점', 'kim', '0', 3)");
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsPrint) VALUES (7, 'D0000', '1', '1')");
  // The user and the rights row have to exist before this login and LoadRights.
  LoginAs(7, "1", 3);
  LoadRights();
  auto& w = Open();
  EXPECT_EQ(w.CbAgent->currentText(), "부산지점");
  ASSERT_EQ(w.fpSpread->MaxRows(), 2);
  EXPECT_EQ(w.PlMain(1)->text(), "남은 금액 : 30,000 원");
  // The head office chosen in the combo does not widen the view.
  w.CbAgent->setCurrentIndex(0);
  for (int tab : {1, 2}) {
    SCOPED_TRACE(tab);
    w.TabControl->ClickTab(tab);
    // One entry and its subtotal: the 50,000 and the 9,000 of the head office stay out.
    ASSERT_EQ(w.fpSpread->MaxRows(), 2);
    EXPECT_EQ(w.fpSpread->GetText(9, 1), "부산지점");
    EXPECT_EQ(w.PlMain(2)->text(), "수입 합계 : 30,000 원");
  }
}

TEST_F(CashReportTest, AFailedGroupStopsTheReportWithoutTotals) {
  Add("2024-03-03", 2, 10000, {});
  Add("2024-03-04", 12, {}, 2000, {});
  auto& w = Open();
  EXPECT_EQ(w.PlMain(2)->text(), "수입 합계 : 10,000 원");
  // The group list still reads; each group's entries cannot.
  Exec("ALTER TABLE Agent RENAME TO Agent_Gone");
  ClearMessages();
  w.TabControl->ClickTab(1);
  // Items 2 and 12 make two groups, yet one message appears: the report stops at the first
  // failure.
  EXPECT_EQ(Messages().size(), 1);
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
  EXPECT_EQ(Panels(w), (QStringList{"검색 기간 : ", "남은 금액 : ", "수입 합계 : ", "지출 합계 : ", "부 가 세 : "}));
  // Gives the table its name back before the teardown, which runs with the window still loaded.
  Exec("ALTER TABLE Agent_Gone RENAME TO Agent");
}

}  // namespace
