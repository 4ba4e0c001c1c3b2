// The instalment payment editor: the payment, its cash-book row and its
// contract's status, written together.
#include "codes/CodePickerTargets.h"
#include "core/ScreenValues.h"
#include "instalments/dlgUpdateHarPay.h"
#include "platform/forms/FormRegistry.h"
#include "tests/support/MarrowbyTest.h"
#include "tests/support/TypeText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace vb;
using testsupport::PressReturnAtStart;
using testsupport::TypeText;

namespace {

// Contract 51: 12 instalments on a camera through a finance company, 4 paid.
class HarPayEditorTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    FixClock("2024-03-05 10:00:00");
    LoginAs(0);
    Exec("INSERT INTO Company (CorpCd, CorpNm) VALUES (41, '우리캐피탈')");
    Exec("INSERT INTO Good_Sub (GoodCd, GoodNm) VALUES (1, '카메라')");
    Exec("INSERT INTO Good_HarMst (HarMstCd, HarStatus, GoodCd, HarCorpCd, HarCnt, HarMonthAmt) "
         "VALUES (51, '0', 1, 41, 12, 150000)");
    for (int n = 1; n <= 4; ++n)
      Exec("INSERT INTO Good_HarSub (HarMstCd, PaidDt, PaidCount, PaidCd, PaidAmt) VALUES (51, ?, ?, 63, 150000)",
           {QStringLiteral("2023-1%1-05").arg(n - 1), n});
  }
  dlgUpdateHarPay& OpenNew(const QString& contract = "51") {
    auto& d = forms::Get<dlgUpdateHarPay>();
    d.pboolAdd = true;
    d.pFrm.clear();
    d.SetPaidCnt(contract);
    d.show();
    return d;
  }
  dlgUpdateHarPay& OpenEdit(qint64 harSubCd) {
    auto& d = forms::Get<dlgUpdateHarPay>();
    d.pboolAdd = false;
    d.SetPaidCnt("51");
    d.Sp_GetHarPay(int(harSubCd));
    d.show();
    return d;
  }
  static void Fill(dlgUpdateHarPay& d, const QString& amount) {
    codepicker::WriteField(d.txtUpdate(3), {"03", "63", "계좌입금", {}});
    d.txtUpdate(1)->clear();
    TypeText(d.txtUpdate(1), amount);
  }
  qint64 LastPayment() { return Scalar("SELECT MAX(HarSubCd) FROM Good_HarSub").toLongLong(); }
  QString Status() { return Scalar("SELECT HarStatus FROM Good_HarMst WHERE HarMstCd = 51").toString(); }
  // The cash rows: day|kind|item|out|means|counterpart|remark.
  QStringList CashRows() {
    QStringList out;
    for (const QVariantList& r : Query("SELECT CashDt, CashType, CashTypeCd, CashOAmt, CashPayType, CashTargetNm, "
                                       "Remark FROM CashPayment ORDER BY CashCd")
                                     .rows) {
      QStringList cells;
      for (const QVariant& v : r) cells << (v.isNull() ? QString() : v.toString());
      out << cells.join('|');
    }
    return out;
  }
  void Delete(qint64 harSubCd) { Exec("EXEC sD_HarPay ?", {harSubCd}); }
};

TEST_F(HarPayEditorTest, TheNextInstalmentIsChosenAndTheSaveIsReported) {
  auto& d = OpenNew();
  EXPECT_EQ(d.Caption(), "할부금 납부등록");
  ASSERT_EQ(d.CbPayType->count(), 12);
  EXPECT_EQ(d.CbPayType->currentText(), "5회차");
  EXPECT_EQ(d.txtUpdate(0)->text(), "2024-03-05");
  EXPECT_EQ(d.txtUpdate(1)->text(), "150,000");  // the contract's monthly amount, proposed
  Fill(d, "150000");
  EXPECT_EQ(d.txtUpdate(1)->text(), "150,000");
  ClearMessages();
  d.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);  // no paid-off question before the last
  EXPECT_EQ(LastMessage().text, "정상적으로 2024-03-05일에 납부한 할부금 내역을 등록 하였습니다.");
  EXPECT_EQ(LastMessage().title, "납입내역 등록완료");
  EXPECT_FALSE(d.IsLoaded());
  EXPECT_EQ(Scalar("SELECT PaidCount FROM Good_HarSub WHERE HarSubCd = ?", {LastPayment()}).toInt(), 5);
  EXPECT_EQ(CashRows(), QStringList{"2024-03-05|1|11|150000|63|우리캐피탈|카메라 5회차"});
}

TEST_F(HarPayEditorTest, RequiredFieldsAndTheLastInstalment) {
  auto& d = OpenNew();
  d.txtUpdate(1)->clear();
  ClearMessages();
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "납입금액은(는) 필수항목입니다. 반드시 입력하여 주십시오.");
  TypeText(d.txtUpdate(1), "0");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "납입금액 : 납입금액은 0보다 커야 합니다.");
  d.txtUpdate(1)->clear();
  TypeText(d.txtUpdate(1), "-1.5");  // only the digits get in
  EXPECT_EQ(d.txtUpdate(1)->text(), "15");
  d.txtUpdate(3)->setText("계좌입금");  // typed, not picked
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "납입방식은(는) 필수항목입니다. 반드시 입력하여 주십시오.");
  EXPECT_EQ(LastMessage().title, "납입방식");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_HarSub").toInt(), 4);

  // The last instalment asks; No stores the payment only.
  d.CbPayType->setCurrentIndex(11);
  Fill(d, "150000");
  ClearMessages();
  Answer(vbNo);
  d.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_EQ(Messages()[0].text, "할부금 : 할부대금 납입 마지막 회차입니다. 할부금 정보를 완납으로 설정 하시겠습니까?");
  EXPECT_EQ(Messages()[0].title, "완납처리");
  EXPECT_EQ(Status(), "0");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_HarSub").toInt(), 5);
}

// The payment table: each step through the editor, with the payment, the
// cash row and the contract's status after it.
TEST_F(HarPayEditorTest, PaymentsTheirCashRowsAndTheContractsStatus) {
  // Paid up to 11: the 12th is the last.
  for (int n = 5; n <= 11; ++n)
    Exec("INSERT INTO Good_HarSub (HarMstCd, PaidDt, PaidCount, PaidCd, PaidAmt) VALUES (51, '2024-02-05', ?, 63, 1)",
         {n});
  // With a trigger the paid-off mark fails: nothing is written and no success shown.
  if (TestOnPostgres()) {
    Exec("CREATE FUNCTION no_paid_off() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION '잠김'; END $$ LANGUAGE plpgsql");
    Exec("CREATE TRIGGER NoPaidOff BEFORE UPDATE ON Good_HarMst FOR EACH ROW EXECUTE FUNCTION no_paid_off()");
  } else {
    Exec("CREATE TRIGGER NoPaidOff BEFORE UPDATE ON Good_HarMst BEGIN SELECT RAISE(ABORT, '잠김'); END");
  }
  {
    auto& d = OpenNew();
    EXPECT_EQ(d.CbPayType->currentText(), "12회차");
    Fill(d, "150000");
    ClearMessages();
    Answer(vbYes);
    d.BtnFunc_Click(0);
    EXPECT_TRUE(LastMessage().text.contains("잠김")) << LastMessage().text.toStdString();
    EXPECT_FALSE(MessageTexts().join("|").contains("정상적으로"));
    EXPECT_TRUE(d.IsLoaded());
    EXPECT_EQ(Status(), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_HarSub").toInt(), 11);
    EXPECT_TRUE(CashRows().isEmpty());
    d.Unload();
  }
  if (TestOnPostgres()) Exec("DROP TRIGGER NoPaidOff ON Good_HarMst");
  else Exec("DROP TRIGGER NoPaidOff");

  // The last instalment with Yes: payment, cash row and "1" together.
  {
    auto& d = OpenNew();
    Fill(d, "150000");
    Answer(vbYes);
    d.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().text, "정상적으로 2024-03-05일에 납부한 할부금 내역을 등록 하였습니다.");
  }
  const qint64 last = LastPayment();
  EXPECT_EQ(Status(), "1");
  EXPECT_EQ(CashRows(), QStringList{"2024-03-05|1|11|150000|63|우리캐피탈|카메라 12회차"});

  // The amount changed: the cash row follows, and an edit never asks.
  {
    auto& d = OpenEdit(last);
    EXPECT_EQ(d.txtUpdate(1)->text(), "150,000");
    EXPECT_EQ(d.CbPayType->currentText(), "12회차");
    EXPECT_EQ(d.txtUpdate(3)->text(), "계좌입금");
    d.txtUpdate(1)->clear();
    TypeText(d.txtUpdate(1), "140000");
    ClearMessages();
    d.BtnFunc_Click(0);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(LastMessage().text, "정상적으로 2024-03-05일에 납부한 할부금 내역을 수정 하였습니다.");
    EXPECT_EQ(LastMessage().title, "납입내역 수정완료");
  }
  EXPECT_EQ(CashRows(), QStringList{"2024-03-05|1|11|140000|63|우리캐피탈|카메라 12회차"});
  EXPECT_EQ(Scalar("SELECT PaidAmt FROM Good_HarSub WHERE HarSubCd = ?", {last}).toLongLong(), 140000);

  // The last payment of the paid-off contract deleted: it is ongoing again.
  Delete(last);
  EXPECT_EQ(Status(), "0");
  EXPECT_TRUE(CashRows().isEmpty());
}

// The cash row is the contract's paying branch's, whoever saves: a branch
// user's payment edited by the head office (the memo, then the amount), and
// the head office's own payment on the branch's contract.
TEST_F(HarPayEditorTest, TheCashRowStaysInTheContractsPayingBranch) {
  Exec("INSERT INTO Agent (AgentCd, AgentNm, AgStatus) VALUES (3, '부산지점', '1')");
  Exec("INSERT INTO Admin (AdminCd, AdminNm, AgentCd) VALUES (7, '김지점', 3)");
  Exec("UPDATE Good_HarMst SET AgentCd = 3 WHERE HarMstCd = 51");
  const auto branchOf = [this](qint64 payment) {
    return Scalar("SELECT C.AgentCd FROM CashPayment C INNER JOIN Good_HarSub S ON S.CashCd = C.CashCd "
                  "WHERE S.HarSubCd = ?",
                  {payment});
  };
  const auto branchBook = [this] {
    return Scalar("SELECT COALESCE(SUM(CashOAmt), 0) FROM CashPayment WHERE AgentCd = 3").toLongLong();
  };
  LoginAs(7, "0", 3);
  {
    auto& d = OpenNew();
    Fill(d, "150000");
    d.BtnFunc_Click(0);
  }
  const qint64 paid = LastPayment();
  EXPECT_EQ(branchOf(paid).toInt(), 3);

  LoginAs(0);
  {
    auto& d = OpenEdit(paid);
    d.txtUpdate2->setPlainText("본사 확인");
    ClearMessages();
    d.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().title, "납입내역 수정완료");
  }
  EXPECT_EQ(Scalar("SELECT Remark FROM Good_HarSub WHERE HarSubCd = ?", {paid}).toString(), "본사 확인");
  EXPECT_EQ(branchOf(paid).toInt(), 3);
  EXPECT_EQ(branchBook(), 150000);
  {
    auto& d = OpenEdit(paid);
    d.txtUpdate(1)->clear();
    TypeText(d.txtUpdate(1), "140000");
    d.BtnFunc_Click(0);
  }
  EXPECT_EQ(branchOf(paid).toInt(), 3);
  EXPECT_EQ(branchBook(), 140000);

  {
    auto& d = OpenNew();
    Fill(d, "150000");
    d.BtnFunc_Click(0);
  }
  EXPECT_NE(LastPayment(), paid);
  EXPECT_EQ(branchOf(LastPayment()).toInt(), 3);
  EXPECT_EQ(branchBook(), 290000);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment WHERE AgentCd IS NULL").toInt(), 0);
}

// The memo is several lines: Enter starts a new one at its end.
TEST_F(HarPayEditorTest, EnterInTheMemoAddsALineAtItsEnd) {
  auto& d = OpenNew();
  d.txtUpdate2->setPlainText("첫줄");
  PressReturnAtStart(d.txtUpdate2);
  TypeText(d.txtUpdate2, "둘째");
  EXPECT_EQ(d.txtUpdate2->toPlainText(), "첫줄\n둘째");
  Fill(d, "150000");
  d.BtnFunc_Click(0);
  EXPECT_EQ(Scalar("SELECT Remark FROM Good_HarSub WHERE HarSubCd = ?", {LastPayment()}).toString(), "첫줄\n둘째");
}

TEST_F(HarPayEditorTest, APaymentOrContractThatIsGoneIsRefused) {
  // The load of a payment that is gone leaves no key, and the save writes nothing.
  {
    auto& d = forms::Get<dlgUpdateHarPay>();
    d.pboolAdd = false;
    d.SetPaidCnt("51");
    ClearMessages();
    d.Sp_GetHarPay(999);
    EXPECT_TRUE(LastMessage().text.contains("해당 납입내역이 없습니다"));
    EXPECT_TRUE(d.record.key.isEmpty());
    d.Unload();
  }
  // A payment on a contract deleted meanwhile.
  auto& d = OpenNew();
  Fill(d, "150000");
  Exec("DELETE FROM Good_HarMst WHERE HarMstCd = 51");
  ClearMessages();
  d.BtnFunc_Click(0);
  EXPECT_TRUE(LastMessage().text.contains("해당 할부정보가 없습니다")) << LastMessage().text.toStdString();
  EXPECT_TRUE(d.IsLoaded());
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_HarSub").toInt(), 4);
  EXPECT_TRUE(CashRows().isEmpty());
}

}  // namespace
