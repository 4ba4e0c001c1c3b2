/*
 * Drives the payment editor through the order form's own buttons and checks what reaches the
 * payments, the cash book, the order and the customer's points. The fixture seeds one order of
 * 50,000 with nothing paid and a customer with 10,000 points, and the amounts in the tests follow
 * from these two figures. InEditor hands a callback to the modal dialog before it presses the
 * button, because the click returns only when the editor has closed. A callback therefore has to
 * end with a save that succeeds or with button 1, which closes the editor.
 */
#include "billing/dlgUpdatePayment.h"

#include "cashbook/ModRentAmt.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ScreenValues.h"
#include "orders/OrderFormTestKit.h"
#include "orders/dlgUpdateOrderStep2.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MonthView.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"
#include "tests/support/TypeText.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>

using namespace vb;
using testsupport::TypeText;

namespace {

// A returned order of 50,000 for 홍길동 (10,000 points), loaded into the
// real order form as a list opens it.
class PaymentEditorTest : public orderformtest::Fixture {
 protected:
  void SetUp() override {
    SetUpOrderForm(false);
    // Fixes what the editor presets: the month 2024-03 and the day 2024-03-05, a Tuesday.
    FixClock(QStringLiteral("2024-03-05 10:20"));
    Exec("INSERT INTO Customer (CustCd, CustNm, CustType, TPoint, UsePoint) VALUES (21, '홍길동', '0', 10000, 0)");
    Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus, SerialNo, AmtD1) VALUES (1, '카메라 A', '0', 'SN-1', 50000)");
    // RStatus '2' means the order counts as one use in the points line, which leaves out only '4'.
    // No payment row is inserted, so the whole 50,000 is outstanding.
    Exec("INSERT INTO RentOrder (RentKey, RStatus, RType, RentCd, OrderDt, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min, "
         "CustCd, RGoodCd, RentCnt, RentAmt, RentToTalAmt, InDt, OutDt, RegDt) VALUES (10, '2', '0', 'R-0001', "
         "'2024-03-01', '2024-03-01', '10', '00', '2024-03-02', '10', '00', 21, 1, 1, 50000, 50000, "
         "'2024-03-01 10:00', '2024-03-02 10:00', '2024-03-01 09:00:00')");
    Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, GoodAmt) VALUES (10, 1, 1, 50000)");
  }
  // Returns the order form, loading order 10 only if the form is not visible. A visible form comes
  // back as it is, so a test that changes the tables behind it has to reload the payments itself.
  dlgUpdateOrderStep2& OrderForm() {
    auto& f = forms::Get<dlgUpdateOrderStep2>();
    if (!f.isVisible()) {
      f.SetCaption("대여 수정");
      f.pboolAdd = false;
      f.pFrm = "frmRenter";
      f.Sp_GetOrder(10);
    }
    return f;
  }
  // Presses the order form's payment button `index` with `drive` acting in
  // the editor; false when the editor never opened.
  bool InEditor(int index, const std::function<void(dlgUpdatePayment&)>& drive) {
    // The expectations live inside the callback, so a dialog that never opens would skip them
    // without a failure. Returning this flag lets the caller assert that they ran.
    bool opened = false;
    OnModal("dlgUpdatePayment", [&](Form& form) {
      opened = true;
      drive(static_cast<dlgUpdatePayment&>(form));
    });
    OrderForm().BtnPayFunc_Click(index);
    return opened;
  }
  // The payment row `row` of the order form chosen for an edit.
  bool EditRow(int row, const std::function<void(dlgUpdatePayment&)>& drive) {
    // The edit button works on the active row of the grid, so the row has to be chosen before the
    // button is pressed.
    OrderForm().fpSpread->SetActiveCell(1, row);
    return InEditor(2, drive);
  }
  // Clears the preset first, or the new digits would be added to it. The text is typed and not
  // set, so the field's own input rules apply.
  static void Amount(dlgUpdatePayment& d, const QString& text) {
    d.txtUpdate(2)->clear();
    TypeText(d.txtUpdate(2), text);
  }
  // Stands in for the code picker by setting both halves of the field: the code in the Tag is
  // saved, and the points check also wants a text.
  static void Means(dlgUpdatePayment& d, const QString& name, const QString& code) {
    d.txtUpdate(1)->setText(name);
    d.txtUpdate(1)->setProperty("Tag", code);
  }
  qint64 Count(const char* table) {
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toLongLong();
  }
  // A row written as the editor writes it, with its entry.
  void Stored(const QString& status, qint64 amount, const QString& day = QStringLiteral("2024-03-04")) {
    // Goes through the same insert as the editor and not through plain SQL, so a payment or refund
    // starts with its cash-book entry and a bill without one.
    cashbook::RentalPayment p;
    p.rentKey = 10;
    p.payStatus = status;
    p.reqMonth = "202403";
    p.paidDt = day;
    p.payType = 2;
    p.paidType = 63;
    p.paidAmt = amount;
    // The connection is opened here because no form does it for this call. A failed ASSERT leaves
    // only this helper: the calling test goes on, but is reported as failed.
    ASSERT_TRUE(DBOpenConnection());
    ASSERT_TRUE(cashbook::InsertRentalPayment(p));
    DBCloseAll();
  }
};

// Follows one payment from start to end: the order cannot be completed while 50,000 is owed, the
// payment is saved with its presets, and then the same completion succeeds.
TEST_F(PaymentEditorTest, ANewPaymentComesPresetAndIsSavedWithItsEntrySoTheOrderCompletes) {
  auto& f = OrderForm();
  ASSERT_EQ(f.PlDelayAmt->text(), "50,000");
  // Owed money keeps the order from completing.
  f.CbStatus->setCurrentIndex(f.CbStatus->findText("완료"));
  ClearMessages();
  f.BtnFunc_Click(0);
  ASSERT_FALSE(Messages().isEmpty());
  EXPECT_EQ(Messages().first().title, "대여완료");
  // The refusal must also leave the stored status alone, not just show a message.
  EXPECT_EQ(Scalar("SELECT RStatus FROM RentOrder WHERE RentKey = 10").toString(), "2");

  auto& order = OrderForm();
  ClearMessages();
  ASSERT_TRUE(InEditor(0, [&](dlgUpdatePayment& d) {
    EXPECT_EQ(d.windowTitle(), "수납관리");
    EXPECT_EQ(d.Label6->text(), "수납내역 등록");
    EXPECT_EQ(d.LblDelayAmt->text(), "50,000");
    EXPECT_EQ(d.txtUpdate(2)->text(), "50,000");
    // Index 2 is the preset of Form_Load for a new payment; index 0 is the title row.
    EXPECT_EQ(d.CbPayType->currentIndex(), 2);
    EXPECT_EQ(d.CbPayType->currentText(), "대여료");
    EXPECT_FALSE(d.OptType(2)->isEnabled());
    EXPECT_TRUE(d.OptType(0)->isChecked());
    // The leading blanks belong to the list entries, five before the year and one before the
    // month.
    EXPECT_EQ(d.CbMonth(0)->currentText(), "     2024년");
    EXPECT_EQ(d.CbMonth(1)->currentText(), " 03월");
    EXPECT_EQ(d.txtUpdate(0)->text(), "2024년 03월 05일 화요일");
    EXPECT_EQ(d.PlPoint->text(), "홍길동님의 포인트 잔액 : 10,000  / 이용횟수 : 1");
    Means(d, "계좌입금", "63");
    d.txtMemo->setPlainText("3월분");
    d.BtnFunc_Click(0);
  }));
  // Exactly one message: 50,000 equals what is owed, so no question about an excess comes before
  // the confirmation.
  ASSERT_EQ(Messages().size(), 1) << MessageTexts().join('\n').toStdString();
  EXPECT_EQ(LastMessage().text, "정상적으로 2024년 03월 05일 화요일에 처리된 내역을 등록 하였습니다.");
  EXPECT_EQ(LastMessage().title, "수납 등록완료");
  EXPECT_FALSE(IsFormLoaded("dlgUpdatePayment"));

  const auto pay = Query("SELECT RentKey, CustCd, CashCd, PayStatus, ReqMonth, PaidDt, PayType, PaidType, PaidAmt, "
                         "Remark FROM OrderPayment")
                       .rows;
  ASSERT_EQ(pay.size(), 1);
  EXPECT_EQ(pay[0][1].toInt(), 21);
  EXPECT_EQ(pay[0][3].toString(), "0");
  EXPECT_EQ(pay[0][4].toString(), "202403");
  EXPECT_EQ(pay[0][5].toString(), "2024-03-05");
  EXPECT_EQ(pay[0][6].toInt(), 2);
  EXPECT_EQ(pay[0][7].toInt(), 63);
  EXPECT_EQ(pay[0][8].toLongLong(), 50000);
  EXPECT_EQ(pay[0][9].toString(), "3월분");
  const auto cash = Query("SELECT CashCd, CashDt, CashType, CashTypeCd, CashIAmt, CashOAmt, CashPayType, CashTargetNm, "
                          "RentKey FROM CashPayment")
                        .rows;
  ASSERT_EQ(cash.size(), 1);
  // The payment row carries the key of its entry, and this link is what later edits follow.
  EXPECT_EQ(cash[0][0], pay[0][2]);
  EXPECT_EQ(cash[0][1].toString(), "2024-03-05");
  EXPECT_EQ(cash[0][2].toString(), "0");
  EXPECT_EQ(cash[0][3].toInt(), 2);
  // Income fills CashIAmt and leaves CashOAmt null, not 0. A refund does the reverse.
  EXPECT_EQ(cash[0][4].toLongLong(), 50000);
  EXPECT_TRUE(cash[0][5].isNull());
  EXPECT_EQ(cash[0][6].toInt(), 63);
  EXPECT_EQ(cash[0][7].toString(), "홍길동");
  EXPECT_EQ(cash[0][8].toInt(), 10);

  // The order form shows the payment, and the order now completes.
  EXPECT_EQ(order.fpSpread->MaxRows(), 1);
  EXPECT_EQ(order.PlDelayAmt->text(), "0");
  order.CbStatus->setCurrentIndex(order.CbStatus->findText("완료"));
  // The answer is set before the click, because the question comes up while the click is still
  // running.
  Answer(vbYes);
  ClearMessages();
  order.BtnFunc_Click(0);
  EXPECT_EQ(Scalar("SELECT RStatus FROM RentOrder WHERE RentKey = 10").toString(), "3")
      << MessageTexts().join('\n').toStdString();
}

// The presets satisfy the other checks, so the missing payment means is the only thing that can
// stop this save.
TEST_F(PaymentEditorTest, APaymentOrRefundNeedsItsMeans) {
  ClearMessages();
  ASSERT_TRUE(InEditor(0, [&](dlgUpdatePayment& d) {
    d.BtnFunc_Click(0);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(LastMessage().text, "필수항목 : 수납방식은 필수항목입니다. 반드시 선택하여 주십시오.!");
    EXPECT_EQ(LastMessage().title, "수납방식");
    EXPECT_TRUE(IsFormLoaded("dlgUpdatePayment"));
    // Closes the editor without saving, which lets the modal call return.
    d.BtnFunc_Click(1);
  }));
  EXPECT_EQ(Count("OrderPayment"), 0);
}

// Runs several refusals in a single opening of the editor, which shows that a refused save leaves
// it open and usable. One valid save follows, and a second opening checks the amount still owed.
TEST_F(PaymentEditorTest, AnAmountOverTheOutstandingAsksAndPointsMustCoverThePayment) {
  ClearMessages();
  ASSERT_TRUE(InEditor(0, [&](dlgUpdatePayment& d) {
    // CheckRecord clears a 0 and then reports the field as empty, so the message is the one for a
    // missing amount.
    Amount(d, "0");
    d.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().text, "입금금액은(는) 필수항목입니다. 반드시 입력하여 주십시오.");
    Amount(d, "1a2.3-45");  // whole won only
    EXPECT_EQ(d.txtUpdate(2)->text(), "12,345");
    // Selects the title row, which does not count as a fee type.
    d.CbPayType->setCurrentIndex(0);
    d.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().text, "필수항목 : 요금타입은 필수항목입니다. 반드시 선택하여 주십시오.!");
    EXPECT_EQ(LastMessage().title, "요금타입");
    d.CbPayType->setCurrentIndex(2);

    // 60,000 is above the 50,000 owed, so the editor asks. The answer no must leave the table
    // empty.
    Amount(d, "60000");
    Answer(vbNo);
    d.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().title, "미수금액 초과");
    EXPECT_EQ(LastMessage().text,
              "미수금액 초과 : 등록하실 금액이 미수금액보다 초과 되었습니다. 그래도 계속 등록 하시겠습니까?");
    EXPECT_EQ(LastMessage().buttons, vbYesNo);
    EXPECT_EQ(LastMessage().icon, vbCritical);
    EXPECT_TRUE(IsFormLoaded("dlgUpdatePayment"));
    EXPECT_EQ(Count("OrderPayment"), 0);

    // Points: the balance is 10,000.
    Means(d, "포인트", "65");
    // One won above the balance of 10,000 but well below the 50,000 owed, so the points rule is
    // the only one that applies, hence the single message.
    Amount(d, "10001");
    ClearMessages();
    d.BtnFunc_Click(0);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(LastMessage().title, "포인트 부족");
    EXPECT_EQ(LastMessage().text, "포인트 부족 : 정산하실 금액이 포인트 잔액보다 많습니다. 확인하여 주십시오.!!!");
    EXPECT_EQ(Count("OrderPayment"), 0);
    // The exact balance is still allowed, which fixes the limit from the other side.
    Amount(d, "10000");
    ClearMessages();
    d.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().title, "수납 등록완료");
  }));
  EXPECT_EQ(Scalar("SELECT PaidAmt FROM OrderPayment WHERE PaidType = 65").toLongLong(), 10000);
  // Saving with points also raises UsePoint from 0 to 10,000, so the customer's balance is now 0.
  EXPECT_EQ(Scalar("SELECT UsePoint FROM Customer WHERE CustCd = 21").toLongLong(), 10000);
  EXPECT_EQ(Count("CashPayment"), 1);

  // What is still owed is preset, and more is asked about; the owed amount itself saves.
  ClearMessages();
  ASSERT_TRUE(InEditor(0, [&](dlgUpdatePayment& d) {
    // 50,000 less the 10,000 paid with points leaves 40,000. The next amounts test the limit at
    // 40,001, which asks, and at 40,000, which does not.
    EXPECT_EQ(d.txtUpdate(2)->text(), "40,000");
    Means(d, "계좌입금", "63");
    Amount(d, "40001");
    Answer(vbNo);
    d.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().title, "미수금액 초과");
    Amount(d, "40000");
    ClearMessages();
    d.BtnFunc_Click(0);
  }));
  EXPECT_EQ(LastMessage().title, "수납 등록완료");
  EXPECT_EQ(Count("OrderPayment"), 2);
  EXPECT_EQ(OrderForm().PlDelayAmt->text(), "0");
}

// A bill hides its date but keeps it, and books nothing in the cash book.
TEST_F(PaymentEditorTest, ABillKeepsThePickedDateAndHasNoEntry) {
  ASSERT_TRUE(InEditor(0, [&](dlgUpdatePayment& d) {
    d.BtnDtSelect_Click();
    EXPECT_TRUE(d.PlMonthView->isVisibleTo(&d));
    // A day other than the fixed today, so the stored date shows whether the picked day or the
    // preset was saved.
    d.monthView->ClickDate(QDate(2024, 3, 7));
    EXPECT_FALSE(d.PlMonthView->isVisibleTo(&d));
    EXPECT_EQ(d.txtUpdate(0)->text(), "2024년 03월 07일 목요일");
    d.OptType(1)->click();
    EXPECT_EQ(d.LblTitle(0)->text(), "미수일시");
    EXPECT_EQ(d.LblTitle(2)->text(), "미수금액");
    EXPECT_EQ(d.txtUpdate(0)->text(), "");
    ClearMessages();
    // No payment means has been set and the date field is blank. A bill passes both checks, while
    // a payment would be stopped.
    d.BtnFunc_Click(0);
  }));
  EXPECT_EQ(LastMessage().text, "정상적으로 에 처리된 내역을 등록 하였습니다.");
  const auto r = Query("SELECT PayStatus, PaidDt, CashCd, PaidAmt FROM OrderPayment").rows;
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r[0][0].toString(), "1");
  // The day comes from the Tag, which choosing the bill did not clear.
  EXPECT_EQ(r[0][1].toString(), "2024-03-07");
  // A null CashCd together with the empty cash book below shows that no entry was made, rather
  // than one made and left unlinked.
  EXPECT_TRUE(r[0][2].isNull());
  EXPECT_EQ(r[0][3].toLongLong(), 50000);
  EXPECT_EQ(Count("CashPayment"), 0);
  // The bill is also added up on the order itself, in BilledAmt.
  EXPECT_EQ(Scalar("SELECT BilledAmt FROM RentOrder WHERE RentKey = 10").toLongLong(), 50000);
}

// A new payment whose write is refused leaves neither the payment nor its
// entry, and the editor keeps what was typed.
TEST_F(PaymentEditorTest, AFailedWriteLeavesNoRowInEitherTable) {
  // Taken while the order still exists, because the last check reads the grid of this same form
  // after the row is gone.
  auto& f = OrderForm();
  ASSERT_TRUE(InEditor(0, [&](dlgUpdatePayment& d) {
    // Another workstation deletes the order meanwhile.
    Exec("DELETE FROM RentOrder WHERE RentKey = 10");
    // With the means set, the editor's own checks pass and the refusal comes from the write.
    Means(d, "계좌입금", "63");
    ClearMessages();
    d.BtnFunc_Click(0);
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_EQ(LastMessage().text, "☞ : 수납저장 : 해당 대여건이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오.");
    EXPECT_TRUE(IsFormLoaded("dlgUpdatePayment"));
    // The amount is still there after the failure, so the user does not have to enter it again.
    EXPECT_EQ(d.txtUpdate(2)->text(), "50,000");
    d.BtnFunc_Click(1);
  }));
  EXPECT_EQ(Count("OrderPayment"), 0);
  EXPECT_EQ(Count("CashPayment"), 0);
  EXPECT_EQ(f.fpSpread->MaxRows(), 0);
}

// Edits through the order form: the cash book follows the kind of the row.
TEST_F(PaymentEditorTest, AnEditKeepsTheCashBookInStepWithTheKindOfTheRow) {
  // One change of kind: the row is stored as `from`, then saved as `option` with 30,000. `in` and
  // `out` are the amounts expected in the entry, and an empty QVariant stands for null.
  struct Case {
    const char* what;
    QString from;
    qint64 stored;
    int option;
    bool entry;  // the row ends with an entry
    QVariant in, out;
  };
  // Three cases start from 25,000, so they show that the new amount reaches the entry as well. The
  // bill starts at 30,000 because it is collected whole.
  const Case cases[] = {
      {"bill collected whole gains its entry", "1", 30000, 0, true, 30000, QVariant()},
      {"payment to bill loses it", "0", 25000, 1, false, QVariant(), QVariant()},
      {"payment to refund is an expense", "0", 25000, 2, true, QVariant(), 30000},
      {"refund to payment is income again", "2", 25000, 0, true, 30000, QVariant()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both tables are emptied per case, so that row 1 of the grid and the counts refer to this
    // case alone.
    Exec("DELETE FROM OrderPayment");
    Exec("DELETE FROM CashPayment");
    Stored(c.from, c.stored);
    // The order form may still be visible from the case before and would not reload by itself, so
    // its payment list is read again.
    OrderForm().Sp_GetOrderPayment(10);
    ClearMessages();
    ASSERT_TRUE(EditRow(1, [&](dlgUpdatePayment& d) {
      EXPECT_EQ(d.windowTitle(), "수납내역 수정");
      EXPECT_EQ(d.Label6->text(), "수납내역 수정");
      EXPECT_TRUE(d.OptType(c.from.toInt())->isChecked());
      EXPECT_EQ(d.txtUpdate(2)->text(), GroupedNumber(c.stored));
      EXPECT_EQ(d.txtUpdate(1)->text(), "계좌입금");
      d.OptType(c.option)->click();
      Amount(d, "30000");
      d.BtnFunc_Click(0);
    }));
    EXPECT_EQ(LastMessage().title, "수납 수정완료");
    // The left join keeps a payment without an entry in the result, with nulls in the cash
    // columns. An inner join would return no row for the bill.
    const auto r = Query("SELECT P.PayStatus, P.PaidAmt, P.CashCd, C.CashIAmt, C.CashOAmt, C.CashDt FROM OrderPayment P "
                         "LEFT JOIN CashPayment C ON C.CashCd = P.CashCd")
                       .rows;
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0][0].toString(), QString::number(c.option));
    EXPECT_EQ(r[0][1].toLongLong(), 30000);
    // The link and the number of entries are checked separately: a payment turned into a bill must
    // lose its CashCd, and the entry must be gone from the cash book too.
    EXPECT_EQ(!r[0][2].isNull(), c.entry);
    EXPECT_EQ(Count("CashPayment"), c.entry ? 1 : 0);
    // A null from the database is turned into an empty QVariant first, so that it compares equal
    // to the one in the table of cases.
    EXPECT_EQ(r[0][3].isNull() ? QVariant() : QVariant(r[0][3].toLongLong()), c.in);
    EXPECT_EQ(r[0][4].isNull() ? QVariant() : QVariant(r[0][4].toLongLong()), c.out);
  }

  // A row deleted at another workstation meanwhile: nothing is written.
  Exec("DELETE FROM OrderPayment");
  Exec("DELETE FROM CashPayment");
  // Starts from a bill, which has no entry. An entry found at the end could only have come from
  // the refused save.
  Stored("1", 25000);
  OrderForm().Sp_GetOrderPayment(10);
  ASSERT_TRUE(EditRow(1, [&](dlgUpdatePayment& d) {
    Exec("DELETE FROM OrderPayment");
    // Turning the bill into a payment would normally create an entry, so the empty cash book below
    // shows that the refusal stopped both writes.
    d.OptType(0)->click();
    ClearMessages();
    d.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().text, "☞ : 수납저장 : 해당 수납내역이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오.");
    d.BtnFunc_Click(1);
  }));
  EXPECT_EQ(Count("OrderPayment"), 0);
  EXPECT_EQ(Count("CashPayment"), 0);
}

}  // namespace
