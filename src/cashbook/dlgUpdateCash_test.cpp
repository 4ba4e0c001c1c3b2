/*
 * Drives the cash-entry editor through its own handlers, as a user or another dialog would, and
 * checks the messages, the fields and the rows left in CashPayment. The fixture signs in a user,
 * fixes the clock and opens the list form; OpenNew and OpenEdit connect that list to the editor
 * before loading it. A save is started with BtnFunc_Click(0), and its outcome is read from
 * LastMessage and the tables. The default date and the stored user and agent numbers follow from
 * the values set in SetUp.
 */
#include "cashbook/dlgUpdateCash.h"

#include "cashbook/CashBook.h"
#include "cashbook/ModRentAmt.h"
#include "cashbook/frmCashPayment.h"
#include "codes/CodePickerTargets.h"
#include "core/DBConnect.h"
#include "customers/dlgSerchCustom.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"
#include "tests/support/TypeText.h"

#include <QCheckBox>
#include <QDate>
#include <functional>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace vb;
using testsupport::TypeText;

namespace {

class CashEditorTest : public MarrowbyTest {
 protected:
  // The rights row is inserted before LoadRights so that it is there to be read. It grants reading
  // only, which the account-code test relies on; user 7 and agent 3 return in the stored entry.
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(7, "0", 3);
    FixClock(QStringLiteral("2024-03-05 10:20"));
    Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead) VALUES (7, 'D0000', '1')");
    LoadRights();
    list_ = &forms::Get<frmCashPayment>();
    list_->Load();
    list_->Activate();
  }
  // Find() instead of Get(), so a list that is already closed is not opened again; it is unloaded
  // before the base fixture takes its own things down.
  void TearDown() override {
    if (auto* f = forms::Find("frmCashPayment")) f->Unload();
    MarrowbyTest::TearDown();
  }
  dlgUpdateCash& OpenNew() {
    auto& d = forms::Get<dlgUpdateCash>();
    list_->ConnectEditor(d);  // as the list does when it opens the editor
    d.pboolAdd = true;
    d.Load();
    return d;
  }
  dlgUpdateCash& OpenEdit(int cashCd) {
    auto& d = forms::Get<dlgUpdateCash>();
    list_->ConnectEditor(d);  // as the list does when it opens the editor
    d.pboolAdd = false;
    d.Sp_GetCashPayment(cashCd);
    return d;
  }
  // ASSERT_GE leaves only this helper when the text is missing; the calling test is marked failed
  // but runs on.
  static void Choose(QComboBox* c, const QString& text) {
    const int i = c->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    c->setCurrentIndex(i);
  }
  // A rental payment of 30,000 with its entry, as the payment editor writes it.
  qint64 RentalEntry() {
    Exec("INSERT INTO Customer (CustNm) VALUES ('홍길동')");
    Exec("INSERT INTO RentOrder (RStatus, RType, CustCd, RentToTalAmt) VALUES ('1', '0', ?, 50000)",
         {Scalar("SELECT MAX(CustCd) FROM Customer")});
    cashbook::RentalPayment p;
    p.rentKey = Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong();
    p.payStatus = "0";
    p.reqMonth = "202403";
    p.paidDt = "2024-03-04";
    p.payType = 2;
    p.paidType = 63;
    p.paidAmt = 30000;
    EXPECT_TRUE(DBOpenConnection());
    EXPECT_TRUE(cashbook::InsertRentalPayment(p));
    DBCloseAll();
    // No WHERE is needed: the payment's entry is the only row in the table at this point.
    return Scalar("SELECT CashCd FROM CashPayment").toLongLong();
  }
  frmCashPayment* list_ = nullptr;  // the opener the editors connect to
};

// CheckRecord looks at the amount before the item, so the messages come in that order, and a typed
// 0 counts as no amount.
TEST_F(CashEditorTest, ANewEntryAsksForTheAmountThenTheItem) {
  auto& d = OpenNew();
  EXPECT_EQ(d.txtUpdate(0)->text(), "2024년 03월 05일 화요일");
  EXPECT_EQ(d.txtUpdate(0)->property("Tag").toString(), "2024-03-05");
  EXPECT_EQ(d.CbType->currentText(), "   ---    계정과목   ---");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "수입금액은(는) 필수항목입니다. 반드시 입력하여 주십시오.");
  TypeText(d.txtUpdate(2), "0");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "수입금액은(는) 필수항목입니다. 반드시 입력하여 주십시오.");
  TypeText(d.txtUpdate(2), "45000");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "계정과목 : 계정과목을 선택하여 주십시오.!");
  EXPECT_EQ(LastMessage().title, "현금출납");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment").toInt(), 0);
  EXPECT_TRUE(IsFormLoaded("dlgUpdateCash"));
}

TEST_F(CashEditorTest, AnExpenseIsStoredInCashOAmtWithItsVat) {
  auto& d = OpenNew();
  d.OptType(1)->click();
  EXPECT_EQ(d.LblTitle(2)->text(), "지출금액");
  EXPECT_EQ(d.CbType->findText("대여료"), -1);  // income items are gone
  Choose(d.CbType, "급여");
  TypeText(d.txtUpdate(2), "1a2.3-45");  // digits only, grouped as typed
  EXPECT_EQ(d.txtUpdate(2)->text(), "12,345");
  // 10 % of 12,345 is 1,234.5, rounded up to 1,235.
  d.Check1->click();
  EXPECT_EQ(d.txtUpdate(3)->text(), "1,235");
  d.txtUpdate(2)->setText("50000");
  EXPECT_EQ(d.txtUpdate(2)->text(), "50,000");
  // The emptied field has to reach the table as null, not as 0 or the earlier 1,235.
  d.txtUpdate(3)->clear();
  // WriteRecord passes the spaces on; the stored name is expected without them.
  TypeText(d.txtUpdate(1), "  김기사 ");
  d.txtUpdate(4)->setText("현금");
  d.txtUpdate(4)->setProperty("Tag", "63");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "정상적으로 현금출납정보를 등록 하였습니다.");
  EXPECT_EQ(LastMessage().title, "현금출납정보 등록완료");
  EXPECT_FALSE(IsFormLoaded("dlgUpdateCash"));
  EXPECT_EQ(list_->fpSpread->MaxRows(), 2);  // the new entry and the totals row
  const auto r = Query("SELECT CashDt, CashType, CashTypeCd, CashIAmt, CashOAmt, TaxAmt, CashPayType, CashTargetNm, "
                       "Remark, RentKey, AgentCd, AdminCd FROM CashPayment")
                     .rows;
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r[0][0].toString(), "2024-03-05");
  EXPECT_EQ(r[0][1].toString(), "1");
  EXPECT_EQ(r[0][2].toInt(), 12);
  EXPECT_TRUE(r[0][3].isNull());
  EXPECT_EQ(r[0][4].toLongLong(), 50000);
  EXPECT_TRUE(r[0][5].isNull());
  EXPECT_EQ(r[0][6].toInt(), 63);
  EXPECT_EQ(r[0][7].toString(), "김기사");
  EXPECT_TRUE(r[0][8].isNull());
  EXPECT_TRUE(r[0][9].isNull());
  EXPECT_EQ(r[0][10].toInt(), 3);
  EXPECT_EQ(r[0][11].toInt(), 7);
}

// The editor is not connected to the list here, so the save must leave the grid at 0 rows.
TEST_F(CashEditorTest, TheGoodsSaleOpensItByNameAndNothingIsRefreshed) {
  list_->DtpDt(0)->SetDate(QDate(2024, 3, 1));
  auto& d = forms::Get<dlgUpdateCash>();
  ASSERT_TRUE(forms::SetMember(&d, "pboolAdd", true));
  ASSERT_TRUE(forms::SetMember(&d, "pFrm", QStringLiteral("CASH")));
  // Income is the default, and toggled fires only on a change; going to expense first makes the
  // later check of OptType(0) a real switch that reloads label and list.
  d.OptType(1)->setChecked(true);
  ASSERT_TRUE(forms::SetControlText(&d, "txtUpdate(0)", "2024-03-02"));
  ASSERT_TRUE(forms::SetControlTag(&d, "txtUpdate(0)", "2024-03-02"));
  ASSERT_TRUE(forms::SetControlText(&d, "txtUpdate(1)", "이영희"));
  ASSERT_TRUE(forms::SetControlText(&d, "txtUpdate(2)", "120,000"));
  ASSERT_TRUE(forms::SetControlText(&d, "txtUpdate(4)", "카드"));
  ASSERT_TRUE(forms::SetControlTag(&d, "txtUpdate(4)", "64"));
  ASSERT_TRUE(forms::SetControlText(&d, "txtUpdate(5)", "상품판매"));
  auto* income = d.findChild<QRadioButton*>("OptType(0)");
  ASSERT_NE(income, nullptr);
  income->setChecked(true);
  d.Load();  // as ShowModal does: the opener's values stay
  EXPECT_EQ(d.LblTitle(2)->text(), "수입금액");
  // The text stays as the opener wrote it, without a weekday; the saved date comes from the Tag.
  EXPECT_EQ(d.txtUpdate(0)->text(), "2024-03-02");
  Choose(d.CbType, "기타수입");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "정상적으로 현금출납정보를 등록 하였습니다.");
  EXPECT_EQ(list_->fpSpread->MaxRows(), 0);
  const auto r = Query("SELECT CashDt, CashType, CashIAmt, CashPayType, CashTargetNm, Remark FROM CashPayment").rows;
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r[0][0].toString(), "2024-03-02");
  EXPECT_EQ(r[0][1].toString(), "0");
  EXPECT_EQ(r[0][2].toLongLong(), 120000);
  EXPECT_EQ(r[0][3].toInt(), 64);
  EXPECT_EQ(r[0][4].toString(), "이영희");
  EXPECT_EQ(r[0][5].toString(), "상품판매");
}

TEST_F(CashEditorTest, AnEntryOfARentalPaymentRefusesAChangeOfAmountKindOrItem) {
  const qint64 cashCd = RentalEntry();
  // Another user makes the change, so UpdateAdminCd can be told from the user who booked the
  // payment.
  LoginAs(9, "0", 0);
  auto& d = OpenEdit(int(cashCd));
  EXPECT_EQ(d.txtUpdate(0)->text(), "2024년 03월 04일 월요일");
  EXPECT_EQ(d.txtUpdate(2)->text(), "30,000");
  // An edit gets a different title row and the items of both kinds, with the entry's own item
  // placed right after the title.
  EXPECT_EQ(d.CbType->itemText(0), "- 계정과목 -");
  EXPECT_EQ(d.CbType->currentIndex(), 1);
  EXPECT_EQ(d.CbType->currentText(), "대여료");
  const QString refused = cashbook::OwnedEntryMessage(cashbook::CashOwner::RentalPayment);

  d.txtUpdate(2)->setText("31,000");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, refused);
  // Puts the amount back, so the next refusal is due to the item alone.
  d.txtUpdate(2)->setText("30,000");
  Choose(d.CbType, "보증금");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, refused);
  d.OptType(1)->click();
  EXPECT_EQ(d.CbType->currentText(), "   ---    계정과목   ---");
  Choose(d.CbType, "급여");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, refused);
  const auto kept = Query("SELECT CashType, CashTypeCd, CashIAmt, CashOAmt, UpdateDt FROM CashPayment").rows;
  EXPECT_EQ(kept[0][0].toString(), "0");
  EXPECT_EQ(kept[0][1].toInt(), 2);
  EXPECT_EQ(kept[0][2].toLongLong(), 30000);
  // A null UpdateDt shows that none of the refused saves touched the row.
  EXPECT_TRUE(kept[0][4].isNull());

  // What the payment does not own may change.
  d.OptType(0)->click();
  // Switching the kind back put the title row on top again, so the item must be chosen anew.
  Choose(d.CbType, "대여료");
  d.txtRemark->setPlainText("입금 확인");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "정상적으로 현금출납정보를 수정 하였습니다.");
  EXPECT_EQ(LastMessage().title, "현금출납정보 수정완료");
  const auto r = Query("SELECT Remark, RentKey, AgentCd, UpdateAdminCd FROM CashPayment").rows;
  EXPECT_EQ(r[0][0].toString(), "입금 확인");
  EXPECT_FALSE(r[0][1].isNull());
  EXPECT_TRUE(r[0][2].isNull());
  EXPECT_EQ(r[0][3].toInt(), 9);
}

// The rest of what the payment owns: each change is refused, and the
// refusal is on screen only after the editor let the database go, so
// another workstation saves meanwhile.
TEST_F(CashEditorTest, AnEntryOfARentalPaymentRefusesEveryChangeButItsRemark) {
  const qint64 cashCd = RentalEntry();
  const QString columns = "CashDt, CashType, CashTypeCd, CashIAmt, CashOAmt, TaxAmt, CashPayType, CashTargetNm, UpdateDt";
  // Selects by key because the second connection adds rows of its own during the test.
  const auto stored = [&] { return Query("SELECT " + columns + " FROM CashPayment WHERE CashCd = ?", {cashCd}).rows; };
  const auto before = stored();
  // Each case changes one thing the payment owns and starts from a freshly loaded entry, so a
  // refusal points to that change.
  const struct {
    const char* field;
    std::function<void(dlgUpdateCash&)> change;
  } cases[] = {
      {"day", [](dlgUpdateCash& d) {
         d.BtnDtSelect_Click();
         d.MonthView_DateClick(QDate(2024, 3, 8));
       }},
      {"tax", [](dlgUpdateCash& d) { d.txtUpdate(3)->setText("3,000"); }},
      {"means", [](dlgUpdateCash& d) { ASSERT_TRUE(codepicker::HandBack("dlgUpdateCash", {"03", "64", "카드", {}})); }},
      {"counterpart", [](dlgUpdateCash& d) { d.txtUpdate(1)->setText("김철수"); }},
  };
  adodb::Connection other;
  ConnectTenant(other);
  other.Open();
  LoginAs(9, "0", 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    auto& d = OpenEdit(int(cashCd));
    c.change(d);
    bool savedMeanwhile = false;
    // The hook runs while the next message is up. The insert through the other connection plays
    // the second workstation and needs the editor's transaction to be over; savedMeanwhile proves
    // that the hook got through.
    testhooks::WhileNextMessage([&](const ShownMessage&) {
      other.Execute("INSERT INTO CashPayment (CashDt, CashType, CashTypeCd, CashIAmt) VALUES ('2024-03-05', '0', 2, 1000)");
      savedMeanwhile = true;
    });
    ClearMessages();
    d.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().text, cashbook::OwnedEntryMessage(cashbook::CashOwner::RentalPayment));
    EXPECT_EQ(LastMessage().title, "현금출납");
    EXPECT_TRUE(savedMeanwhile);
    EXPECT_EQ(stored(), before);
    // Drops the refused change, so the next case does not inherit it.
    d.Unload();
  }
  other.Close();
  // One entry of the payment plus one insert from the hook in each of the four cases.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment").toInt(), 1 + 4);
}

// The chart of accounts opens from the editor under the cash book's update
// right, as from the list.
TEST_F(CashEditorTest, TheAccountCodesOpenOnlyUnderTheCashBooksUpdateRight) {
  auto& d = OpenNew();
  ClearMessages();
  d.BtnCashCode_Click();  // read only: an unexpected dialog would fail here
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(LastMessage().text.startsWith("※ 해당 메뉴에 대한 사용권한이 없습니다.")) << LastMessage().text.toStdString();
  Exec("UPDATE AdminView SET IsUpdate = '1' WHERE AdminCd = 7 AND ModuleCd = 'D0000'");
  LoadRights();
  bool opened = false;
  // The handler has to be in place before the click, as a dialog the test did not announce counts
  // as a failure.
  OnModal("dlgCashCode", [&](Form&) { opened = true; });
  d.BtnCashCode_Click();
  EXPECT_TRUE(opened);
}

// No entry 999 exists, so the load reports it and leaves the key empty. Amount and item are then
// filled in so that CheckRecord gets past its earlier checks to the key; its message lacks the
// prefix of the first.
TEST_F(CashEditorTest, ASaveAfterAFailedLoadIsRefused) {
  auto& d = OpenEdit(999);
  EXPECT_EQ(LastMessage().text, "☞ : " + cashbook::kCashEntryGoneMessage);
  TypeText(d.txtUpdate(2), "5000");
  Choose(d.CbType, "대여료");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, cashbook::kCashEntryGoneMessage);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment").toInt(), 0);
  EXPECT_TRUE(IsFormLoaded("dlgUpdateCash"));
}

TEST_F(CashEditorTest, TheCalendarAndTheCodePickerFillTheirFields) {
  auto& d = OpenNew();
  d.BtnDtSelect_Click();
  // isVisibleTo asks whether the panel would show along with the dialog; the dialog itself is only
  // loaded here, not shown.
  ASSERT_TRUE(d.PlMonthView->isVisibleTo(&d));
  d.MonthView_DateClick(QDate(2024, 2, 29));
  EXPECT_FALSE(d.PlMonthView->isVisibleTo(&d));
  EXPECT_EQ(d.txtUpdate(0)->text(), "2024년 02월 29일 목요일");
  EXPECT_EQ(d.txtUpdate(0)->property("Tag").toString(), "2024-02-29");

  codepicker::PickedCode card{"03", "64", "카드", {}};
  ASSERT_TRUE(codepicker::HandBack("dlgUpdateCash", card));
  EXPECT_EQ(d.txtUpdate(4)->text(), "카드");
  EXPECT_EQ(d.txtUpdate(4)->property("Tag").toString(), "64");
  d.BtnCancel_Click();
  EXPECT_TRUE(d.txtUpdate(4)->text().isEmpty());
  EXPECT_TRUE(d.txtUpdate(4)->property("Tag").toString().isEmpty());

  customerpicker::PickedRow partner;
  // Cell(1) is the key 12 and Cell(4) the name, which is what lands in the counterpart field.
  partner.cells = {"12", "", "", "(주)한빛상사"};
  ASSERT_TRUE(customerpicker::HandBack("dlgUpdateCash", partner));
  EXPECT_EQ(d.txtUpdate(1)->text(), "(주)한빛상사");
  EXPECT_TRUE(dlgSerchCustom::IsPartnerKey("dlgUpdateCash"));
}

}  // namespace
