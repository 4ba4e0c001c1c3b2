// The instalment contract list: what is paid and what remains, its counters,
// tabs and filters, the delete with everything the contract holds, and the
// payment button's right.
#include "instalments/frmGood_Harbu.h"

#include "core/DBConnect.h"
#include "instalments/dlgUpdateHarPay.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace vb;

namespace {

// Three ongoing contracts (one paid in full but not marked, one without a
// payment day) and one paid off.
class HarbuListTest : public MarrowbyTest {
 protected:
  // Contract 51 has 2 of 12 instalments paid, 52 has both of its 2 paid while its status stays
  // '0', and 53 has none paid and no HarPayDt. Contract 54 has status '1' and must stay out of the
  // ongoing list and its sums.
  void SetUp() override {
    MarrowbyTest::SetUp();
    FixClock("2024-03-20 10:00:00");
    LoginAs(0);
    Exec("INSERT INTO Agent (AgentCd, AgentNm, AgStatus) VALUES (1, '강남점', '1')");
    Exec("INSERT INTO Company (CorpCd, CorpNm, CorpType, CorpStatus, TelNo1) VALUES "
         "(41, '우리캐피탈', 82, '1', '02-123-4567')");
    Exec("INSERT INTO Good_Sub (GoodCd, GoodNm) VALUES (1, '카메라'), (2, '렌즈 100%'), (3, '조명'), (4, '삼각대')");
    Exec("INSERT INTO Good_HarMst (HarMstCd, HarStatus, GoodCd, HarCorpCd, HS_DT, HE_DT, HarCnt, HarAmt, HarPayDt, "
         "HarMonthAmt, AgentCd) VALUES "
         "(51, '0', 1, 41, '2024-01-05', '2024-12-05', 12, 1200000, 5, 100000, NULL), "
         "(52, '0', 2, 41, '2024-02-10', '2024-03-10', 2, 200000, 10, 100000, 1), "
         "(53, '0', 3, 41, '2024-03-01', '2024-08-01', 6, 600000, NULL, 100000, NULL), "
         "(54, '1', 4, 41, '2023-01-01', '2023-02-01', 1, 50000, 5, 50000, NULL)");
    Pay(51, 1, 100000);
    Pay(51, 2, 100000);
    Pay(52, 1, 100000);
    Pay(52, 2, 100000);
  }
  // Day and remark are the same for every payment, as these tests look at the number and amount
  // paid.
  void Pay(int contract, int n, qint64 amount) {
    Exec("EXEC sI_HarPay ?, ?, ?, ?, ?, ?, ?, ?", {contract, "2024-03-05", n, 63, amount, QVariant(), "0", 0});
  }
  frmGood_Harbu& Open() {
    auto& f = forms::Get<frmGood_Harbu>();
    f.Load();
    f.Activate();
    return f;
  }
  // Reads the texts as shown, from row 1 to the last, so a comparison checks the order as well as
  // the content.
  static QStringList Column(frmGood_Harbu& f, int col) {
    QStringList out;
    for (int r = 1; r <= f.fpSpread->MaxRows(); ++r) out << f.fpSpread->GetText(col, r);
    return out;
  }
};

// Contract 51 is followed through its columns: 2 payments make 200,000 paid, 12 - 2 leaves 10
// instalments, and 1,200,000 - 200,000 leaves 1,000,000.
TEST_F(HarbuListTest, WhatIsPaidWhatRemainsAndTheCounters) {
  auto& f = Open();
  // The starts are 5 January, 10 February and 1 March.
  EXPECT_EQ(Column(f, 3), (QStringList{"카메라", "렌즈 100%", "조명"}));  // ongoing, by start
  EXPECT_EQ(f.fpSpread->GetText(2, 1), "진행중");
  EXPECT_EQ(f.fpSpread->GetText(6, 1), "2024-01-05 ~ 2024-12-05");
  EXPECT_EQ(f.fpSpread->GetText(8, 1), "12개월");
  EXPECT_EQ(f.fpSpread->GetText(9, 1), "5일");
  EXPECT_EQ(f.fpSpread->GetText(11, 1), "2");
  EXPECT_EQ(f.fpSpread->GetText(12, 1), "200,000");
  EXPECT_EQ(f.fpSpread->GetText(13, 1), "10");
  EXPECT_EQ(f.fpSpread->GetText(14, 1), "1,000,000");
  EXPECT_EQ(f.fpSpread->GetText(19, 2), "강남점");
  // The lens is paid in full: it is no remaining contract.
  EXPECT_EQ(f.PlMain(0)->text(), "할부건수 : 3건");
  // Contract 52 counts among the three but not among the remaining ones, although its status is
  // still ongoing.
  EXPECT_EQ(f.PlMain(1)->text(), "잔여건수 : 2건");
  // 1,200,000 + 200,000 + 600,000. The remaining amount below is 1,000,000 + 0 + 600,000.
  EXPECT_EQ(f.PlMain(2)->text(), "할부금액 : 2,000,000원");
  EXPECT_EQ(f.PlMain(3)->text(), "잔여금액 : 1,600,000원");
  // A tab per payment day of the ongoing contracts; none for a contract without one.
  ASSERT_EQ(f.TabControl->Tabs(), 3);
  EXPECT_EQ(f.TabControl->tabText(1), "    5일 납입   ");
  // Tab 2 is the 10th, the payment day of contract 52.
  f.TabControl->SetTab(2);
  f.BtnSerch_Click();
  EXPECT_EQ(Column(f, 3), QStringList{"렌즈 100%"});
  // Back to every day first, so that the text is the one thing that narrows the list. As a
  // wildcard, "%" would bring back all three contracts.
  f.TabControl->SetTab(0);
  f.TxtSerch->setText("%");
  f.BtnSerch_Click();
  EXPECT_EQ(Column(f, 3), QStringList{"렌즈 100%"});
  // The text has to go before the status changes, or it would hide the tripod contract, whose name
  // has no percent sign.
  f.TxtSerch->clear();
  f.CbStatus->setCurrentIndex(1);
  f.BtnSerch_Click();
  EXPECT_EQ(Column(f, 3), QStringList{"삼각대"});
}

// The counters read their titles until the first search fills them, and a
// search that fails keeps the rows and the counters shown before.
TEST_F(HarbuListTest, TheCountersBeforeTheFirstSearchAndAfterAFailedOne) {
  // Open is not used here because the captions must be read between Load and Activate, which runs
  // the first search. The first counter even changes its wording then, from 전체할부 to 할부건수.
  auto& f = forms::Get<frmGood_Harbu>();
  f.Load();
  EXPECT_EQ(f.PlMain(0)->text(), "전체할부 : ");
  EXPECT_EQ(f.PlMain(1)->text(), "잔여건수 : ");
  f.Activate();
  ASSERT_EQ(f.PlMain(0)->text(), "할부건수 : 3건");
  // The query needs Good_Sub, so the search fails while the table is renamed. The name is restored
  // before anything is checked.
  Exec("ALTER TABLE Good_Sub RENAME TO Good_Sub_Away");
  ClearMessages();
  f.BtnSerch_Click();
  Exec("ALTER TABLE Good_Sub_Away RENAME TO Good_Sub");
  EXPECT_FALSE(Messages().isEmpty());
  EXPECT_EQ(Column(f, 3), (QStringList{"카메라", "렌즈 100%", "조명"}));
  EXPECT_EQ(f.PlMain(0)->text(), "할부건수 : 3건");
}

// The list's query runs without its window: each value under its caption,
// each filter a plain value.
TEST_F(HarbuListTest, TheQueryRunsWithoutAWindowUnderTheCaptions) {
  // No form is loaded to open a connection, so the test opens one itself and closes it at the end.
  ASSERT_TRUE(DBOpenConnection());
  const listcolumns::Columns grid = listcolumns::GridColumns(frmGood_Harbu::Columns());
  // Finds the first grid column with the caption and returns its value from each row. An unknown
  // caption leaves the index at -1, for which value() gives an empty text, so a renamed column
  // fails the cases that expect rows.
  auto under = [&](const frmGood_Harbu::Filter& filter, const QString& caption) {
    int at = -1;
    for (int i = 0; i < grid.size(); ++i)
      if (grid[i].caption == caption && at < 0) at = i;
    QStringList out;
    for (const QStringList& row : listquery::Rows(frmGood_Harbu::Query(filter), frmGood_Harbu::Columns()))
      out << row.value(at);
    return out;
  };
  // Fields left out keep their defaults, so each case but the paid-off one looks at ongoing
  // contracts. The chosen branch and the user's own branch have a case each, as they are separate
  // fields of the filter. Company 99 does not exist and must give an empty list, not an unfiltered
  // one.
  const struct {
    const char* name;
    frmGood_Harbu::Filter filter;
    const char* caption;
    QStringList want;
  } cases[] = {
      {"ongoing, by start", {}, "상품명", {"카메라", "렌즈 100%", "조명"}},
      {"their terms", {}, "할부기간", {"2024-01-05 ~ 2024-12-05", "2024-02-10 ~ 2024-03-10", "2024-03-01 ~ 2024-08-01"}},
      {"paid off", {.status = 1}, "상품명", {"삼각대"}},
      {"a wildcard is a plain character", {.search = {0, "%"}}, "상품명", {"렌즈 100%"}},
      {"the payment day", {.payDay = 10}, "월지급일", {"10일"}},
      {"the branch chosen", {.branch = 1}, "영업소", {"강남점"}},
      {"the user's own branch", {.ownBranch = 1}, "번호", {"52"}},
      {"a company without contracts", {.company = 99}, "번호", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(under(c.filter, c.caption), c.want) << c.name;
  DBCloseAll();
}

// The branch comes from the login, with nothing chosen in the form. Contracts 51 and 53 have a
// null AgentCd and so stay hidden from a user of branch 1.
TEST_F(HarbuListTest, ABranchUserSeesHisBranchsContracts) {
  LoginAs(0, "0", 1);
  auto& f = Open();
  EXPECT_EQ(Column(f, 3), QStringList{"렌즈 100%"});
}

TEST_F(HarbuListTest, ADeleteTakesThePaymentsAndTheirCashRows) {
  // A cash row that belongs to no instalment, to show that the delete takes the contract's rows
  // and not the whole book.
  Exec("INSERT INTO CashPayment (CashDt, CashType, CashTypeCd, CashOAmt) VALUES ('2024-03-05', '1', 13, 7)");
  auto& f = Open();
  // Row 1 is contract 51, the earliest start, with two payments.
  f.fpSpread->SetActiveCell(1, 1);
  ClearMessages();
  Answer(vbYes);
  f.BtnFunc_Click(2);
  ASSERT_EQ(Messages().size(), 2);
  // The question names the contract by its term as the grid shows it.
  EXPECT_EQ(Messages()[0].text, "삭제확인 : 2024-01-05 ~ 2024-12-05기간에 대한 할부정보를 삭제하시겠습니까.?");
  EXPECT_EQ(Messages()[0].title, "할부 삭제");
  EXPECT_EQ(Messages()[1].text, "할부 삭제 : 정상적으로 할부정보가 삭제 되었습니다.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_HarMst WHERE HarMstCd = 51").toInt(), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_HarSub WHERE HarMstCd = 51").toInt(), 0);
  // Four payments and the separate row made five; the two payments of contract 51 take theirs with
  // them.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment").toInt(), 3);  // the lens's two and the book's own
  // The list has been searched again after the delete, without a click on the search button.
  EXPECT_EQ(Column(f, 3), (QStringList{"렌즈 100%", "조명"}));
}

TEST_F(HarbuListTest, APaymentFromTheListOpensOnTheNextInstalment) {
  auto& f = Open();
  f.fpSpread->SetActiveCell(1, 1);
  // Filled while the editor is open and checked after it has closed, when the editor's controls
  // should no longer be relied on.
  QString chosen, goods;
  // Registered before the button is clicked, since the click does not return until the editor is
  // closed. Unload closes it without a save.
  OnModal("dlgUpdateHarPay", [&](Form& form) {
    auto& d = static_cast<dlgUpdateHarPay&>(form);
    chosen = d.CbPayType->currentText();
    goods = d.PLGoodNm->text();
    d.Unload();
  });
  f.BtnFunc_Click(6);
  // Instalments 1 and 2 of contract 51 are paid, so the editor proposes the third.
  EXPECT_EQ(chosen, "3회차");
  EXPECT_EQ(goods, "카메라");
}

}  // namespace
