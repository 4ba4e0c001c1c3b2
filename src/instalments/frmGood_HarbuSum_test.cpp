// The instalment payment list: its filters, branch scope and sums, and the
// delete through the payment writer.
#include "instalments/frmGood_HarbuSum.h"

#include "instalments/dlgUpdateHarPay.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace vb;

namespace {

// Two finance companies; a head-office contract on a camera (2 payments,
// each with its cash row) and a branch contract on a "100%" lens (1 payment).
class HarbuSumListTest : public MarrowbyTest {
 protected:
  // Company 42 has CorpStatus '0' and must still get a tab; company 43 is of another kind and must
  // get none. The payments are entered as 5, 12 and 7 March, so a list in order of entry would not
  // pass for one sorted by day.
  void SetUp() override {
    MarrowbyTest::SetUp();
    FixClock("2024-03-20 10:00:00");
    LoginAs(0);
    Exec("INSERT INTO Agent (AgentCd, AgentNm, AgStatus) VALUES (1, '강남점', '1'), (2, '부산점', '1')");
    Exec("INSERT INTO Company (CorpCd, CorpNm, CorpType, CorpStatus) VALUES (41, '우리캐피탈', 82, '1'), "
         "(42, '한빛할부', 82, '0'), (43, '거래처', 1, '1')");
    Exec("INSERT INTO Good_Sub (GoodCd, GoodNm) VALUES (1, '카메라'), (2, '렌즈 100%')");
    Exec("INSERT INTO Good_HarMst (HarMstCd, HarStatus, GoodCd, HarCorpCd, HarCnt, AgentCd) VALUES "
         "(51, '0', 1, 41, 12, NULL), (52, '0', 2, 42, 6, 1)");
    Pay(51, "2024-03-05", 1, 150000, "첫회");
    Pay(51, "2024-03-12", 2, 150000, "");
    Pay(52, "2024-03-07", 1, 80000, "렌즈");
  }
  // Pays through the stored procedure instead of inserting into Good_HarSub, because the delete
  // test needs the cash row that comes with each payment.
  void Pay(int contract, const QString& day, int n, qint64 amount, const QString& remark) {
    Exec("EXEC sI_HarPay ?, ?, ?, ?, ?, ?, ?, ?", {contract, day, n, 63, amount, remark, "0", 0});
  }
  // Load prepares the form and Activate runs the first search, so the grid is filled on return.
  frmGood_HarbuSum& Open() {
    auto& f = forms::Get<frmGood_HarbuSum>();
    f.Load();
    f.Activate();
    return f;
  }
  // Grid rows count from 1, and hidden columns count too: column 3 is the payment day because the
  // two keys stand before it.
  static QStringList Column(frmGood_HarbuSum& f, int col) {
    QStringList out;
    for (int r = 1; r <= f.fpSpread->MaxRows(); ++r) out << f.fpSpread->GetText(col, r);
    return out;
  }
};

TEST_F(HarbuSumListTest, TheMonthsPaymentsNewestFirstAndTheFilters) {
  auto& f = Open();
  EXPECT_EQ(f.Caption(), "할부금 지급내역");
  // The tab for every company plus the two finance companies.
  ASSERT_EQ(f.TabControl->Tabs(), 3);
  EXPECT_EQ(f.TabControl->tabText(1), "    우리캐피탈   ");
  EXPECT_EQ(Column(f, 3), (QStringList{"2024-03-12", "2024-03-07", "2024-03-05"}));
  EXPECT_EQ(f.fpSpread->GetText(4, 2), "렌즈 100%");
  EXPECT_EQ(f.fpSpread->GetText(5, 2), "한빛할부");
  EXPECT_EQ(f.fpSpread->GetText(9, 1), "본사");
  EXPECT_EQ(f.fpSpread->GetText(9, 2), "강남점");
  EXPECT_EQ(f.PlMain(0)->text(), "납입건수 : 3건");
  // 150,000 + 150,000 + 80,000 from the three payments.
  EXPECT_EQ(f.PlMain(1)->text(), "납입금액 : 380,000원");

  // The field is the index in the search box: 0 the goods name, 1 the remark. Taken as a wildcard,
  // "%" would match all three payments; taken as a character it matches only the lens.
  const struct {
    const char* what;
    int tab, field;
    const char* text;
    QStringList days;
  } cases[] = {
      {"a company's tab", 1, 0, "", {"2024-03-12", "2024-03-05"}},
      {"a wildcard is a character", 0, 0, "%", {"2024-03-07"}},
      {"the remark", 0, 1, "첫", {"2024-03-05"}},
  };
  // Each case sets tab, field and text anew, so nothing carries over from the case before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    f.TabControl->SetTab(c.tab);
    f.CbSerch->setCurrentIndex(c.field);
    f.TxtSerch->setText(QString::fromUtf8(c.text));
    f.BtnSerch_Click();
    EXPECT_EQ(Column(f, 3), c.days);
  }
  // The counters follow the filters: the last case leaves one payment of 150,000.
  EXPECT_EQ(f.PlMain(1)->text(), "납입금액 : 150,000원");
  // The period: the first day after the last lists nothing; the last day counts.
  f.TxtSerch->clear();
  f.TabControl->SetTab(0);
  // With both ends on 7 March, the payments of 5 and 12 March fall out and that of the 7th stays.
  f.DtpDt(0)->SetDate(QDate(2024, 3, 7));
  f.DtpDt(1)->SetDate(QDate(2024, 3, 7));
  f.BtnSerch_Click();
  EXPECT_EQ(Column(f, 3), QStringList{"2024-03-07"});
}

// The third login value is the branch. Branch 1 owns contract 52 alone, so neither camera payment
// of the head office may appear.
TEST_F(HarbuSumListTest, ABranchUserSeesHisBranchsPaymentsOnly) {
  LoginAs(0, "0", 1);
  auto& f = Open();
  EXPECT_EQ(f.CbAgent->currentText(), "강남점");
  EXPECT_EQ(Column(f, 4), QStringList{"렌즈 100%"});
  // The chosen branch 2 is added to the user's own branch 1 and does not replace it. No contract
  // can have both, hence no rows and a count of 0.
  f.CbAgent->setCurrentIndex(f.CbAgent->findText("부산점"));
  f.BtnSerch_Click();
  EXPECT_EQ(f.fpSpread->MaxRows(), 0);
  EXPECT_EQ(f.PlMain(0)->text(), "납입건수 : 0건");
}

// A search that fails keeps the rows and the counters shown before.
TEST_F(HarbuSumListTest, AFailedSearchKeepsWhatTheListShowed) {
  auto& f = Open();
  ASSERT_EQ(f.fpSpread->MaxRows(), 3);
  // The list's SQL joins Good_Sub, so taking the table away makes the next search fail. It is
  // renamed back before the checks, which read the form and not the database.
  Exec("ALTER TABLE Good_Sub RENAME TO Good_Sub_Away");
  // Cleared so that a message found afterwards can only come from the failed search.
  ClearMessages();
  f.BtnSerch_Click();
  Exec("ALTER TABLE Good_Sub_Away RENAME TO Good_Sub");
  EXPECT_FALSE(Messages().isEmpty());
  EXPECT_EQ(f.fpSpread->MaxRows(), 3);
  EXPECT_EQ(f.fpSpread->GetText(4, 2), "렌즈 100%");
  EXPECT_EQ(f.PlMain(1)->text(), "납입금액 : 380,000원");
}

TEST_F(HarbuSumListTest, ADeleteTakesThePaymentsCashRowAndAnEditFindsItsRowAgain) {
  auto& f = Open();
  f.fpSpread->SetActiveCell(1, 3);  // 2024-03-05
  const QString key = f.fpSpread->GetText(1, 3);
  // The cash key is read before the delete, since the payment row that holds it is gone
  // afterwards.
  const qint64 cash = Scalar("SELECT CashCd FROM Good_HarSub WHERE HarSubCd = ?", {key.toLongLong()}).toLongLong();
  ClearMessages();
  // The answer has to be ready before the click, which asks its question at once.
  Answer(vbYes);
  f.BtnFunc_Click(2);
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_EQ(Messages()[0].text, "삭제확인 : 2024-03-05에 납부하신 할부금 납입내역을 삭제하시겠습니까.?");
  EXPECT_EQ(Messages()[1].text, "납입내역 삭제 : 정상적으로 납입내역이 삭제 되었습니다.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment WHERE CashCd = ?", {cash}).toInt(), 0);
  // Three payments made three cash rows; the other two must survive.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment").toInt(), 2);
  EXPECT_EQ(f.fpSpread->MaxRows(), 2);

  // The edit of the lens payment moves it to the top; it is active again after the save.
  f.fpSpread->SetActiveCell(1, 2);
  const QString lens = f.fpSpread->GetText(1, 2);
  // Registered before the click, because the click returns only when the modal editor has closed.
  // Saving with today's date, 20 March, puts the payment ahead of 12 March.
  OnModal("dlgUpdateHarPay", [](Form& form) {
    auto& d = static_cast<dlgUpdateHarPay&>(form);
    EXPECT_EQ(d.PLGoodNm->text(), "렌즈 100%");
    EXPECT_EQ(d.Caption(), "할부금 납부수정");
    d.btnMonthView_Click(0);  // today, 2024-03-20
    d.BtnFunc_Click(0);
  });
  f.BtnFunc_Click(1);
  EXPECT_EQ(f.fpSpread->GetText(1, 1), lens);
  EXPECT_EQ(f.fpSpread->ActiveRow(), 1);
  // The edit must carry the new day into the linked cash row as well as into the payment.
  EXPECT_EQ(Scalar("SELECT CashDt FROM CashPayment C INNER JOIN Good_HarSub S ON S.CashCd = C.CashCd "
                   "WHERE S.HarSubCd = ?",
                   {lens.toLongLong()})
                .toString(),
            "2024-03-20");
}

}  // namespace
