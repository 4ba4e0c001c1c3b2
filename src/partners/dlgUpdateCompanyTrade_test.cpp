// The trade editor: its defaults and amount rules, and the save that writes
// the trade and its cash-book entry together or not at all.
#include "codes/CodePickerTargets.h"
#include "partners/PartnerTest.h"
#include "partners/dlgUpdateCompany.h"
#include "partners/dlgUpdateCompanyTrade.h"
#include "partners/frmCompanyTrade.h"
#include "partners/frmCompanyTradeSum.h"
#include "platform/grid/Spread.h"
#include "platform/forms/FormRegistry.h"
#include "tests/support/TypeText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace vb;
using testsupport::TypeText;

namespace {

// A stored value as text; NULL as "NULL".
QString Shown(const QVariant& v) { return v.isNull() ? QStringLiteral("NULL") : v.toString(); }

constexpr qint64 kIncomeItem = 10;   // 기타수입
constexpr qint64 kExpenseItem = 11;  // 상품구매

class TradeEditorTest : public PartnerTest {
 protected:
  void SetUp() override {
    PartnerTest::SetUp();
    FixClock("2024-03-05 10:00");
    corp_ = AddPartner("한빛상사");
    item_ = AddCode("02", "복사용지");
  }
  dlgUpdateCompanyTrade& OpenNew() {
    auto& d = forms::Get<dlgUpdateCompanyTrade>();
    d.Load();
    d.pboolAdd = true;
    d.partnerKey = QString::number(corp_);
    d.lblCompanyNm->setText("한빛상사");
    d.pFrmNm.clear();
    return d;
  }
  dlgUpdateCompanyTrade& OpenEdit(qint64 trade) {
    auto& d = forms::Get<dlgUpdateCompanyTrade>();
    d.pboolAdd = false;
    d.Sp_GetCorpTrade(qint32(trade));
    d.pFrmNm = "frmCompanyTrade";
    return d;
  }
  static void ChooseAccount(dlgUpdateCompanyTrade& d, qint64 item) {
    d.CbType->setCurrentIndex(d.CbType->findData(item));
  }
  void Fill(dlgUpdateCompanyTrade& d, bool sale, const QString& amount, const QString& vat, const QString& paid) {
    d.OptType(sale ? 0 : 1)->click();
    d.txtUpdate(0)->setText("복사용지");
    codepicker::SetTag(d.txtUpdate(0), QString::number(item_));
    ChooseAccount(d, sale ? kIncomeItem : kExpenseItem);
    TypeText(d.txtUpdate(3), amount);
    TypeText(d.txtUpdate(4), vat);
    TypeText(d.txtUpdate(5), paid);
  }
  adodb::ResultData Cash() {
    return Query("SELECT CashCd, CashDt, CashType, CashTypeCd, CashIAmt, CashOAmt, TaxAmt, CashPayType, CashTargetNm, "
                 "Remark, AgentCd, AdminCd, UpdateAdminCd, RentKey FROM CashPayment ORDER BY CashCd");
  }
  qint64 corp_ = 0, item_ = 0;
};

}  // namespace

TEST_F(TradeEditorTest, ANewTradeIsAPurchaseOfTodayWithTheExpenseItems) {
  auto& d = OpenNew();
  EXPECT_TRUE(d.OptType(1)->isChecked());
  EXPECT_EQ(d.txtUpdateDt->text(), "2024년 03월 05일 화요일");
  EXPECT_EQ(d.txtUpdateDt->property("Tag").toString(), "2024-03-05");
  EXPECT_EQ(d.LblTitle(5)->text(), "지급금액");
  EXPECT_EQ(d.LblTitle(6)->text(), "미결금액");
  EXPECT_EQ(d.Option1(1)->text(), "전액상환");
  EXPECT_EQ(d.CbType->currentText(), "   ---    계정과목   ---");
  EXPECT_GE(d.CbType->findData(kExpenseItem), 1);
  EXPECT_EQ(d.CbType->findData(kIncomeItem), -1);

  // A sale relabels and lists the income items with the title row showing.
  d.OptType(0)->click();
  EXPECT_EQ(d.LblTitle(5)->text(), "입금금액");
  EXPECT_EQ(d.LblTitle(6)->text(), "미수금액");
  EXPECT_EQ(d.Option1(1)->text(), "전액입금");
  EXPECT_EQ(d.CbType->currentIndex(), 0);
  EXPECT_GE(d.CbType->findData(kIncomeItem), 1);
  EXPECT_EQ(d.CbType->findData(kExpenseItem), -1);
}

TEST_F(TradeEditorTest, AmountsAreWholeAndTheVatComesFromTheAmount) {
  auto& d = OpenNew();
  TypeText(d.txtUpdate(1), "1000");
  TypeText(d.txtUpdate(2), "3");
  EXPECT_EQ(d.txtUpdate(3)->text(), "3,000");
  d.Check1->click();
  EXPECT_EQ(d.txtUpdate(4)->text(), "300");
  d.txtUpdate(3)->clear();
  TypeText(d.txtUpdate(3), "12345");
  EXPECT_EQ(d.txtUpdate(4)->text(), "1,235");  // half a won upwards
  d.Check1->click();                            // unchecked: the VAT stays
  EXPECT_EQ(d.txtUpdate(4)->text(), "1,235");

  // No fractions or signs get into a quantity; a product of 0 leaves the amount empty.
  d.txtUpdate(2)->clear();
  TypeText(d.txtUpdate(2), "-0.5");
  EXPECT_EQ(d.txtUpdate(2)->text(), "5");
  d.txtUpdate(2)->clear();
  TypeText(d.txtUpdate(2), "0");
  EXPECT_EQ(d.txtUpdate(3)->text(), "");

  // A product past what the amount box holds is refused, not cut.
  d.txtUpdate(1)->clear();
  d.txtUpdate(2)->clear();
  TypeText(d.txtUpdate(1), "1000000000");
  ClearMessages();
  TypeText(d.txtUpdate(2), "1000");  // 100 makes 100,000,000,000, which fits
  EXPECT_EQ(d.txtUpdate(3)->text(), "");
  EXPECT_EQ(LastMessage().text, "거래금액 : 단가와 수량을 곱한 금액이 너무 커서 거래금액에 담을 수 없습니다. 단가와 수량을 "
                                "확인하여 주십시오.");
  d.txtUpdate(1)->clear();
  d.txtUpdate(2)->clear();

  // The open amount is the amount with its VAT less what was paid.
  d.txtUpdate(4)->clear();
  TypeText(d.txtUpdate(3), "3000");
  EXPECT_EQ(d.txtUpdate(6)->text(), "3,000");
  TypeText(d.txtUpdate(5), "1000");
  EXPECT_EQ(d.txtUpdate(6)->text(), "2,000");
  d.Option1(1)->click();
  EXPECT_EQ(d.txtUpdate(5)->text(), "3,000");
  EXPECT_EQ(d.txtUpdate(6)->text(), "");
  d.Option1(2)->click();
  EXPECT_EQ(d.txtUpdate(5)->text(), "");
  EXPECT_EQ(d.txtUpdate(6)->text(), "3,000");
  // The VAT is owed too: paid in full is the amount with its VAT.
  TypeText(d.txtUpdate(4), "300");
  EXPECT_EQ(d.txtUpdate(6)->text(), "3,300");
  d.Option1(1)->click();
  EXPECT_EQ(d.txtUpdate(5)->text(), "3,300");
  EXPECT_EQ(d.txtUpdate(6)->text(), "");
}

TEST_F(TradeEditorTest, TheSaveRequiresTheItemTheAmountAndAnAccount) {
  auto& d = OpenNew();
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "거래항목은(는) 필수항목입니다. 반드시 입력하여 주십시오.");
  d.txtUpdate(0)->setText("복사용지");
  codepicker::SetTag(d.txtUpdate(0), QString::number(item_));
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "거래금액은(는) 필수항목입니다. 반드시 입력하여 주십시오.");
  TypeText(d.txtUpdate(3), "1000");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "필수항목 : 현금출납장에 자동 등록되는 계정과목은 반드시 선택하여 주십시오.!");
  EXPECT_EQ(LastMessage().title, "현금출납장");
  EXPECT_TRUE(d.IsLoaded());
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CompanyTrade").toInt(), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment").toInt(), 0);
}

// New with and without payment, then an edit from sale to purchase: the
// trade's columns and its one cash-book entry.
TEST_F(TradeEditorTest, EachSaveWritesTheTradeAndItsCashEntry) {
  LoginAs(7, "0", 3);
  const struct {
    bool sale;
    QString amount, vat, paid;
    QVariant inAmt, cashIAmt, cashOAmt, taxAmt;
  } cases[] = {
      {true, "100000", "10000", "110000", 110000, 110000, QVariant(), 10000},
      {false, "3000", "", "", QVariant(), QVariant(), QVariant(), QVariant()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sale ? "sale" : "purchase");
    Exec("DELETE FROM CompanyTrade");
    Exec("DELETE FROM CashPayment");
    ClearMessages();
    auto& d = OpenNew();
    Fill(d, c.sale, c.amount, c.vat, c.paid);
    d.txtUpdate7->setPlainText("  3월분 ");
    d.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().text, "정상적으로 2024년 03월 05일 화요일 일에 대한 거래내역을 등록 하였습니다.");
    EXPECT_EQ(LastMessage().title, "거래내역 등록완료");
    EXPECT_FALSE(d.IsLoaded());
    const auto trade = Query("SELECT CorpCd, CashCode, CashType, TradeType, TradeDt, TradeCd, TAmt, TVAmt, InAmt, "
                             "DelayAmt, TradeRemark, AgentCd, AdminCd FROM CompanyTrade");
    ASSERT_EQ(trade.rows.size(), 1);
    const auto cash = Cash();
    ASSERT_EQ(cash.rows.size(), 1);
    const auto& t = trade.rows[0];
    const auto& e = cash.rows[0];
    EXPECT_EQ(t[0].toLongLong(), corp_);
    EXPECT_EQ(t[1].toLongLong(), e[0].toLongLong());
    EXPECT_EQ(t[2].toLongLong(), c.sale ? kIncomeItem : kExpenseItem);
    EXPECT_EQ(t[3].toString(), c.sale ? "0" : "1");
    EXPECT_EQ(t[4].toString(), "2024-03-05");
    EXPECT_EQ(t[5].toLongLong(), item_);
    EXPECT_EQ(t[6].toLongLong(), c.amount.toLongLong());
    EXPECT_EQ(Shown(t[8]), Shown(c.inAmt));
    // Open: the amount less what was paid (nothing open is empty).
    EXPECT_EQ(Shown(t[9]), Shown(c.sale ? QVariant() : QVariant(3000)));
    EXPECT_EQ(t[10].toString(), "3월분");
    EXPECT_EQ(t[11].toInt(), 3);
    EXPECT_EQ(t[12].toInt(), 7);
    EXPECT_EQ(e[1].toString(), "2024-03-05");
    EXPECT_EQ(e[2].toString(), c.sale ? "0" : "1");
    EXPECT_EQ(e[3].toLongLong(), c.sale ? kIncomeItem : kExpenseItem);
    EXPECT_EQ(Shown(e[4]), Shown(c.cashIAmt));
    EXPECT_EQ(Shown(e[5]), Shown(c.cashOAmt));
    EXPECT_EQ(Shown(e[6]), Shown(c.taxAmt));
    EXPECT_TRUE(e[7].isNull());
    EXPECT_EQ(e[8].toString(), "한빛상사");
    EXPECT_EQ(e[9].toString(), "3월분");
    EXPECT_TRUE(e[13].isNull());
  }

  // The sale again, edited into a purchase by another user of the head office.
  Exec("DELETE FROM CompanyTrade");
  Exec("DELETE FROM CashPayment");
  LoginAs(7, "0", 3);
  auto& first = OpenNew();
  Fill(first, true, "100000", "10000", "110000");
  first.BtnFunc_Click(0);
  const qint64 trade = Scalar("SELECT CTradeCd FROM CompanyTrade").toLongLong();
  const qint64 cashCd = Scalar("SELECT CashCode FROM CompanyTrade").toLongLong();
  LoginAs(0);
  auto& d = OpenEdit(trade);
  EXPECT_TRUE(d.OptType(0)->isChecked());
  EXPECT_EQ(d.txtUpdate(5)->text(), "110,000");
  EXPECT_EQ(d.txtUpdate(6)->text(), "");
  d.OptType(1)->click();
  ChooseAccount(d, kExpenseItem);
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "정상적으로 2024년 03월 05일 화요일 일에 대한 거래내역을 수정 하였습니다.");
  EXPECT_EQ(LastMessage().title, "거래내역 수정완료");
  const auto cash = Cash();
  ASSERT_EQ(cash.rows.size(), 1);
  const auto& e = cash.rows[0];
  EXPECT_EQ(e[0].toLongLong(), cashCd);
  EXPECT_EQ(e[2].toString(), "1");
  EXPECT_TRUE(e[4].isNull());
  EXPECT_EQ(e[5].toLongLong(), 110000);
  EXPECT_TRUE(e[10].isNull());  // head office
  EXPECT_EQ(e[11].toInt(), 7);  // the creator stays
  EXPECT_TRUE(e[12].isNull());  // the master login
  const auto t = Query("SELECT CashCode, TradeType, AdminCd, UpdateAdminCd, AgentCd, CashType FROM CompanyTrade").rows[0];
  EXPECT_EQ(t[0].toLongLong(), cashCd);
  EXPECT_EQ(t[1].toString(), "1");
  EXPECT_EQ(t[2].toInt(), 7);
  EXPECT_TRUE(t[3].isNull());
  EXPECT_TRUE(t[4].isNull());
  EXPECT_EQ(t[5].toLongLong(), kExpenseItem);
}

TEST_F(TradeEditorTest, AnEditWhoseTradeOrCashEntryIsGoneSavesNothing) {
  Exec("INSERT INTO CashPayment (CashDt, CashType, CashIAmt) VALUES ('2024-03-01', '0', 500)");
  const qint64 cash = Scalar("SELECT MAX(CashCd) FROM CashPayment").toLongLong();
  const qint64 trade = AddTrade(corp_, "0", 500, 500, "2024-03-01", cash);
  Exec("UPDATE CompanyTrade SET CashType = ?, TradeCd = ? WHERE CTradeCd = ?", {kIncomeItem, item_, trade});
  auto& d = OpenEdit(trade);
  EXPECT_EQ(d.txtUpdate(3)->text(), "500");
  // Deleted from the cash book meanwhile: the edit fails and leaves the trade.
  Exec("DELETE FROM CashPayment");
  d.txtUpdate(3)->clear();
  TypeText(d.txtUpdate(3), "700");
  ClearMessages();
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text,
            "☞ : 현금출납 : 수정할 현금출납 내역이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오.");
  EXPECT_TRUE(d.IsLoaded());
  EXPECT_EQ(Scalar("SELECT TAmt FROM CompanyTrade").toLongLong(), 500);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment").toInt(), 0);
  d.Unload();

  // A trade that is gone: the load reports it and the ledger's opener does not show the editor.
  Exec("DELETE FROM CompanyTrade");
  ClearMessages();
  dlgUpdateCompanyTrade::OpenEdit(trade, "한빛상사", "frmCompanyTrade");
  EXPECT_EQ(LastMessage().text,
            "☞ : 거래내역 : 수정할 거래내역이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오.");
  EXPECT_EQ(forms::Find("dlgUpdateCompanyTrade"), nullptr);
}

TEST_F(TradeEditorTest, ATradeWriteThatFailsTakesItsCashEntryBack) {
  if (TestOnPostgres()) {
    Exec("CREATE FUNCTION no_trade() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION '잠김'; END $$ LANGUAGE plpgsql");
    Exec("CREATE TRIGGER NoTrade BEFORE INSERT ON CompanyTrade FOR EACH ROW EXECUTE FUNCTION no_trade()");
  } else {
    Exec("CREATE TRIGGER NoTrade BEFORE INSERT ON CompanyTrade BEGIN SELECT RAISE(ABORT, '잠김'); END");
  }
  auto& d = OpenNew();
  Fill(d, false, "3000", "300", "3000");
  d.BtnFunc_Click(0);
  EXPECT_TRUE(LastMessage().text.contains("잠김")) << LastMessage().text.toStdString();
  EXPECT_FALSE(MessageTexts().join("|").contains("정상적으로"));
  EXPECT_TRUE(d.IsLoaded());
  EXPECT_EQ(d.txtUpdate(3)->text(), "3,000");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CompanyTrade").toInt(), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment").toInt(), 0);
}

// A purchase of 60,000 with 6,000 VAT and 40,000 paid leaves 26,000 open, and
// the editor, the partner's trade box, the ledger and the monthly sums say so.
TEST_F(TradeEditorTest, TheOpenAmountIsTheSameInEveryPartnerWindow) {
  auto& d = OpenNew();
  Fill(d, false, "60000", "6000", "40000");
  EXPECT_EQ(d.txtUpdate(6)->text(), "26,000");
  d.BtnFunc_Click(0);
  ASSERT_FALSE(d.IsLoaded()) << LastMessage().text.toStdString();
  EXPECT_EQ(Scalar("SELECT DelayAmt FROM CompanyTrade").toLongLong(), 26000);

  auto& partner = forms::Get<dlgUpdateCompany>();
  partner.pboolAdd = false;
  partner.Sp_GetCompany(qint32(corp_));
  ASSERT_EQ(partner.fpSpread->MaxRows(), 1);
  auto& ledger = forms::Get<frmCompanyTrade>();
  ledger.Load();
  ledger.Activate();
  ASSERT_EQ(ledger.fpSpread->MaxRows(), 1);
  auto& sums = forms::Get<frmCompanyTradeSum>();
  sums.Load();
  sums.Activate();
  ASSERT_GE(sums.fpSpread->MaxRows(), 1);
  // Side by side: each window's row and header; the ledger weighs a purchase
  // as money to pay (its minus sign).
  const QStringList shown{partner.fpSpread->GetText(12, 1), partner.PlPayAmt(1)->text(),
                          ledger.fpSpread->GetText(14, 1), ledger.PlMain(3)->text(),
                          sums.fpSpread->GetText(9, 1), sums.PlMain(4)->text()};
  EXPECT_EQ(shown, (QStringList{"26,000", "26,000원", "26,000", "잔여금액 : -26,000원", "26,000",
                                "잔여금액 : 26,000원"}));
  EXPECT_EQ(sums.fpSpread->GetText(7, 1), "66,000");  // the amount with its VAT
}
