/*
 * Drives the payments list against a seeded database and checks both what it shows and what it
 * leaves in the tables. The fixture writes five payments for two customers, and each test opens
 * the list, acts through its tabs, combos and button handlers, then reads the grid, the panels,
 * the messages shown or the rows themselves. The last grid row holds the totals, so the helpers
 * keep it apart from the payments. Dialogs opened on the way are answered by handlers that must be
 * registered before the click that opens them.
 */
#include "billing/frmRenterPayment.h"

#include "billing/dlgRentPaymentView.h"
#include "billing/dlgUpdatePayment.h"
#include "core/DBConnect.h"
#include "documents/dlgUpdateRentPrint.h"
#include "core/Globals.h"
#include "core/ModMakeSMS.h"
#include "platform/forms/TabControl.h"
#include "rental_lists/RentalListTestFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace vb;

namespace {

// Payments of 2024-05 around "today", 2024-05-10, with their cash-book
// entries where they have one.
class PaymentListTest : public RentalListTest {
 protected:
  void SetUp() override {
    RentalListTest::SetUp();
    const qint64 hong = AddCustomer("홍길동", "010-1234-5678");
    // Only this customer gets a landline, so a search for part of it can match his rows alone.
    Exec("UPDATE Customer SET TelNo = '02-555-0101' WHERE CustCd = ?", {hong});
    const qint64 kim = AddCustomer("김철수", "010-9999-0000");
    OrderRow o;
    o.status = "2";
    o.cust = hong;
    hongOrder_ = AddOrder(o);
    o.cust = kim;
    kimOrder_ = AddOrder(o);
    today_ = Pay(hongOrder_, "0", "202405", "2024-05-10", 30000, "현금");
    yesterday_ = Pay(kimOrder_, "0", "202405", "2024-05-09", 20000, "");
    bill_ = Pay(hongOrder_, "1", "202405", QString(), 15000, "");
    refund_ = Pay(hongOrder_, "2", "202405", "2024-05-10", 5000, "");
    april_ = Pay(kimOrder_, "0", "202404", "2024-04-30", 10000, "");
  }
  void TearDown() override {
    if (Form* f = forms::Find("frmRenterPayment")) f->Unload();
    RentalListTest::TearDown();
  }
  // A row of OrderPayment with its entry (none for a bill).
  qint64 Pay(qint64 rentKey, const QString& status, const QString& month, const QString& day, qint64 amount,
             const QString& remark) {
    // Stays null for a bill, so the payment row below is written with a NULL CashCd.
    QVariant cash;
    if (status != "1") {
      // A refund goes in as CashType 1 with its amount in CashOAmt, anything else as CashType 0
      // with it in CashIAmt; the other amount column stays NULL.
      Exec("INSERT INTO CashPayment (CashDt, CashType, CashTypeCd, CashIAmt, CashOAmt, RentKey) VALUES (?, ?, 2, ?, ?, ?)",
           {day, status == "2" ? "1" : "0", status == "2" ? QVariant() : QVariant(amount),
            status == "2" ? QVariant(amount) : QVariant(), rentKey});
      // Reads back the key of the row just inserted, which relies on keys that ascend.
      cash = Scalar("SELECT MAX(CashCd) FROM CashPayment");
    }
    // The customer is taken from the order, so the two cannot disagree; that is why rentKey is
    // bound twice.
    Exec("INSERT INTO OrderPayment (RentKey, CustCd, CashCd, PayStatus, ReqMonth, PaidDt, PayType, PaidType, PaidAmt, "
         "Remark, AdminCd, RegDt) VALUES (?, (SELECT CustCd FROM RentOrder WHERE RentKey = ?), ?, ?, ?, ?, 2, 63, ?, ?, "
         "0, '2024-05-01 09:00:00')",
         {rentKey, rentKey, cash, status, month, day.isEmpty() ? QVariant() : QVariant(day), amount,
          remark.isEmpty() ? QVariant() : QVariant(remark)});
    return Scalar("SELECT MAX(OrderPayID) FROM OrderPayment").toLongLong();
  }
  // The keys of the listed payments, without the totals row.
  static QList<qint64> Listed(const frmRenterPayment& w) {
    QList<qint64> keys;
    // The bound is < and not <= because the last row is the totals. An empty list has MaxRows 0,
    // so the loop does not run and the result is empty.
    for (int r = 1; r < w.fpSpread->MaxRows(); ++r) keys << w.fpSpread->GetText(1, r).toLongLong();
    return keys;
  }
  static QStringList SixPanels(const frmRenterPayment& w) {
    QStringList out;
    for (int i = 0; i < 6; ++i) out << w.PlMain(i)->text();
    return out;
  }
  // The first tab, which searches every day.
  static void AllDays(frmRenterPayment& w) {
    // A freshly opened list is limited to today. Leaving the first tab and returning to it lifts
    // that limit, so the order of the two clicks matters.
    w.TabControl->ClickTab(1);
    w.TabControl->ClickTab(0);
  }
  static QString Total(const frmRenterPayment& w) {
    // An empty list has no totals row either, so there is no cell to read and the result is an
    // empty string.
    return w.fpSpread->MaxRows() == 0 ? QString() : w.fpSpread->GetText(16, w.fpSpread->MaxRows());
  }
  qint64 hongOrder_ = 0, kimOrder_ = 0;
  qint64 today_ = 0, yesterday_ = 0, bill_ = 0, refund_ = 0, april_ = 0;
};

TEST_F(PaymentListTest, TabsKindsAndTheSixPanels) {
  auto& w = Open<frmRenterPayment>();
  // The first activation: today's payments of every kind by payment date.
  EXPECT_EQ(w.CbDays->currentText(), "수납일시");
  // The bill belongs to the same month but has no payment date, so a search by that date passes it
  // over.
  EXPECT_EQ(Listed(w), (QList<qint64>{today_, refund_}));
  EXPECT_EQ(w.fpSpread->GetText(1, 3), "               --  합   계  --");
  // 30,000 received less 5,000 refunded.
  EXPECT_EQ(Total(w), "25,000");  // received less refunds

  w.TabControl->ClickTab(1);
  w.TabControl->ClickTab(0);
  EXPECT_EQ(w.CbDays->currentText(), "- 일시검색 -");
  EXPECT_EQ(Listed(w), (QList<qint64>{today_, yesterday_, bill_, refund_, april_}));
  // Received is 30,000 + 20,000 + 10,000 = 60,000. The unpaid bill and the refund are counted in
  // panels of their own.
  EXPECT_EQ(SixPanels(w), (QStringList{"입금건수 : 3건", "입금금액 : 60,000원", "미수건수 : 1건", "미수금액 : 15,000원",
                                       "환불건수 : 1건", "환불금액 : 5,000원"}));
  // 60,000 - 5,000 = 55,000; the unpaid 15,000 does not enter the total.
  EXPECT_EQ(Total(w), "55,000");
  EXPECT_EQ(w.fpSpread->GetText(5, 3), "미수");
  EXPECT_EQ(w.fpSpread->GetText(4, 5), "2024/04");
  // Columns 14 and 15 show the names for the PayType 2 and PaidType 63 that Pay writes.
  EXPECT_EQ(w.fpSpread->GetText(14, 1), "대여료");
  EXPECT_EQ(w.fpSpread->GetText(15, 1), "계좌입금");

  // Today, yesterday and the month of May. The refund is also dated 2024-05-10 but is expected on
  // none of them.
  const struct {
    int tab;
    QList<qint64> keys;
  } tabs[] = {{1, {today_}}, {2, {yesterday_}}, {3, {today_, yesterday_}}};
  for (const auto& t : tabs) {
    SCOPED_TRACE(t.tab);
    w.TabControl->ClickTab(t.tab);
    EXPECT_EQ(w.CbDays->currentText(), "수납일시");
    EXPECT_EQ(Listed(w), t.keys);
  }
  // The loop ended on tab 3, so the date boxes hold the first and last day of the current month.
  EXPECT_EQ(w.DtpDt(0)->date(), QDate(2024, 5, 1));
  EXPECT_EQ(w.DtpDt(1)->date(), QDate(2024, 5, 31));
  // Only received payments on these tabs: bills give an empty list, which
  // leaves the panels as they were.
  const QStringList before = SixPanels(w);
  // No search button is pressed here: changing the kind must itself refill the list, which held
  // two payments until now.
  w.CbPayType(2)->setCurrentIndex(w.CbPayType(2)->findText("미수"));
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
  EXPECT_EQ(SixPanels(w), before);
}

TEST_F(PaymentListTest, APhoneSearchFindsTheNumberWithOrWithoutDashes) {
  auto& w = Open<frmRenterPayment>();
  AllDays(w);
  w.CbSerch->setCurrentIndex(w.CbSerch->findText("전화번호"));
  // "1234-56" matches the mobile number as stored, "12345678" only once its dashes are ignored,
  // and "555-01" the landline. "%" must be taken literally, since as a wildcard it would list all
  // five rows.
  const struct {
    const char* text;
    QList<qint64> keys;
  } cases[] = {{"1234-56", {today_, bill_, refund_}},
               {"12345678", {today_, bill_, refund_}},
               {"555-01", {today_, bill_, refund_}},
               {"9999", {yesterday_, april_}},
               {"%", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    w.TxtSerch->setText(QString::fromUtf8(c.text));
    w.BtnSerch_Click();
    EXPECT_EQ(Listed(w), c.keys);
  }
  // The remark is filled on one payment only; the others have NULL there and must not match.
  w.CbSerch->setCurrentIndex(w.CbSerch->findText("비고사항"));
  w.TxtSerch->setText("현금");
  w.BtnSerch_Click();
  EXPECT_EQ(Listed(w), QList<qint64>{today_});
}

TEST_F(PaymentListTest, DeleteAsksWithTheDateAndNameAndTakesBothRows) {
  auto& w = Open<frmRenterPayment>();
  AllDays(w);
  // Nothing on the totals row.
  w.fpSpread->SetActiveCell(1, w.fpSpread->MaxRows());
  ClearMessages();
  w.BtnFunc_Click(2);
  EXPECT_TRUE(Messages().isEmpty());

  const int row = RowOf(w.fpSpread, today_);
  w.fpSpread->SetActiveCell(1, row);
  // The cash key has to be read now, because the payment row that holds it is about to go.
  const qint64 cash = Scalar("SELECT CashCd FROM OrderPayment WHERE OrderPayID = ?", {today_}).toLongLong();
  Answer(vbNo);
  w.BtnFunc_Click(2);
  // After No the question is the only message, and the row is still there.
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().title, "수납내역 삭제");
  EXPECT_EQ(LastMessage().text, "삭제확인 : 2024-05-10일에 홍길동님에 대해 처리된 수납내역을 삭제하시겠습니까.?");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OrderPayment WHERE OrderPayID = ?", {today_}).toInt(), 1);

  Answer(vbYes);
  ClearMessages();
  w.BtnFunc_Click(2);
  // The question and then the report of success, so LastMessage is the report.
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_EQ(LastMessage().text, "삭제완료 : 정상적으로 해당일시에 처리된 내역이 삭제 되었습니다.");
  EXPECT_EQ(LastMessage().title, "수납내역");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OrderPayment WHERE OrderPayID = ?", {today_}).toInt(), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment WHERE CashCd = ?", {cash}).toInt(), 0);
  // The list has been filled again and the rows below have moved up, the bill from row 3 to row 2.
  // Row numbers taken before the delete no longer hold.
  EXPECT_FALSE(Listed(w).contains(today_));

  // A bill has no date: the question starts with the day's place empty.
  w.fpSpread->SetActiveCell(1, RowOf(w.fpSpread, bill_));
  Answer(vbNo);
  ClearMessages();
  w.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "삭제확인 : 일에 홍길동님에 대해 처리된 수납내역을 삭제하시겠습니까.?");
}

TEST_F(PaymentListTest, TheEditorOpensOnTheRowAndTheListComesBackToIt) {
  auto& w = Open<frmRenterPayment>();
  AllDays(w);
  const int row = RowOf(w.fpSpread, bill_);
  w.fpSpread->SetActiveCell(1, row);
  // The handler runs while the editor is open inside BtnFunc_Click(1), so it has to be in place
  // before that call.
  OnModal("dlgUpdatePayment", [&](Form& form) {
    auto& d = static_cast<dlgUpdatePayment&>(form);
    EXPECT_EQ(d.windowTitle(), "수납내역 수정");
    EXPECT_TRUE(d.OptType(1)->isChecked());
    EXPECT_EQ(d.txtUpdate(2)->text(), "15,000");
    // Turns the unpaid bill into a received payment; the save that follows must then also give it
    // a cash-book row.
    d.OptType(0)->click();
    d.BtnFunc_Click(0);
  });
  ClearMessages();
  w.BtnFunc_Click(1);
  // The bill had no date of its own; the one reported is the tests' "today".
  EXPECT_EQ(LastMessage().text, "정상적으로 2024년 05월 10일 금요일에 처리된 내역을 수정 하였습니다.");
  EXPECT_EQ(w.fpSpread->ActiveRow(), row);
  EXPECT_EQ(w.fpSpread->GetText(5, row), "입금");
  // The paid bill is now in the cash book, against the customer.
  EXPECT_EQ(Scalar("SELECT C.CashTargetNm FROM CashPayment C JOIN OrderPayment P ON P.CashCd = C.CashCd "
                   "WHERE P.OrderPayID = ?",
                   {bill_})
                .toString(),
            "홍길동");

  // The order of the row opens in the order form, for this list.
  w.BtnFunc_Click(0);
  Form* order = forms::Find("dlgUpdateOrderStep2");
  // Stops the test here if the form is absent, since the next line reads through the pointer.
  ASSERT_TRUE(order && order->IsLoaded());
  EXPECT_EQ(order->property("pFrm").toString(), "frmRenterPayment");
}

TEST_F(PaymentListTest, ThePaymentHistoryOfTheRowsRental) {
  // Gives the refund a kind with a name set here, so the history must look the name up by the
  // row's own PayType.
  Exec("UPDATE BasicPayCode SET PayTypeNm = '배송비' WHERE PayType = 3");
  Exec("UPDATE OrderPayment SET PayType = 3 WHERE OrderPayID = ?", {refund_});
  Exec("INSERT INTO EstimateMst (EstCd, EstDt, EstNo, RentKey) VALUES (1, '2024-04-30', '제202404-0001호', ?)",
       {hongOrder_});
  Exec("INSERT INTO EstimateSub (EstCd, EstSeq, EstDt, GoodNm, OUnit, OAmt, OVat, OTAmt, RegDt) "
       "VALUES (1, 1, '04-30', '캠코더', 10000, 10000, 1000, 11000, '2024-04-30 10:00:00')");
  auto& w = Open<frmRenterPayment>();
  AllDays(w);
  w.fpSpread->SetActiveCell(1, RowOf(w.fpSpread, today_));
  // Without this flag the test would pass with none of the handler's checks run if the dialog
  // never opened.
  bool shown = false;
  OnModal("dlgRentPaymentView", [&](Form& form) {
    shown = true;
    auto& v = static_cast<dlgRentPaymentView&>(form);
    QStringList header;
    for (int i = 0; i < 6; ++i) header << v.PLInformat(i)->text();
    // The 25,000 is 30,000 received less 5,000 refunded, and the last figure is 10,000 - 25,000 =
    // -15,000. The unpaid bill changes neither.
    EXPECT_EQ(header, (QStringList{"R1", "홍길동", "일반렌탈", "10,000원", "25,000원", "-15,000원"}));
    const auto rows = [&] {
      QStringList out;
      for (int r = 1; r <= v.fpSpread->MaxRows(); ++r)
        out << v.fpSpread->GetText(2, r) + u'|' + v.fpSpread->GetText(3, r) + u'|' + v.fpSpread->GetText(4, r) + u'|' +
                   v.fpSpread->GetText(6, r);
      return out;
    };
    // Latest date first. On the shared day the refund, written later, stands above the payment,
    // and the undated bill comes last.
    const QStringList payments{"2024-05-10|환불|배송비|5,000", "2024-05-10|입금|대여료|30,000", "|미수|대여료|15,000"};
    EXPECT_EQ(rows(), payments);
    // isVisibleTo asks whether the button would show if the dialog did, so the answer does not
    // depend on the dialog being on screen.
    EXPECT_FALSE(v.BtnFunc(2)->isVisibleTo(&v));
    v.TabControl->ClickTab(1);
    EXPECT_TRUE(v.BtnFunc(2)->isVisibleTo(&v));
    // Both tabs fill the same grid, so one row here means that the three payments have been
    // replaced. A failed ASSERT leaves only this handler, not the whole test.
    ASSERT_EQ(v.fpSpread->MaxRows(), 1);
    EXPECT_EQ(v.fpSpread->GetText(2, 1), "2024-04");
    EXPECT_EQ(v.fpSpread->GetText(3, 1), "제202404-0001호");
    EXPECT_EQ(v.fpSpread->GetText(10, 1), "11,000");
    // "명세서 발행" opens the statement editor on this rental.
    bool editorShown = false;
    // Registered from inside the outer handler, because the editor opens while the history is
    // still open.
    OnModal("dlgUpdateRentPrint", [&](Form& editor) {
      editorShown = true;
      auto& e = static_cast<dlgUpdateRentPrint&>(editor);
      EXPECT_EQ(e.pFrm, "dlgRentPaymentView");
      EXPECT_EQ(e.txtUpdate(4)->text(), "홍길동");
      e.Unload();
    });
    v.BtnFunc_Click(2);
    EXPECT_TRUE(editorShown);
    v.TabControl->ClickTab(0);
    // Returning to the first tab must bring the payments back in place of the statement row.
    EXPECT_EQ(rows(), payments);
  });
  w.BtnFunc_Click(8);
  EXPECT_TRUE(shown);
}

// 32 more bills, two orders' of each month of 2025 and 2026 through April:
// the list pages every matching payment, each once and in order (latest month
// first, then the key), and the panels and the totals row count and sum all.
TEST_F(PaymentListTest, TheListPagesItsPaymentsAndTotalsThemAll) {
  // Filled in the order the list should show: m runs from 15 (202604) down to 0 (202501), and
  // within a month the smaller key comes first. It can therefore be compared without sorting.
  QList<qint64> later;
  for (int m = 15; m >= 0; --m)
    for (qint64 order : {kimOrder_, hongOrder_})
      later << Pay(order, "1", QDate(2025, 1, 1).addMonths(m).toString("yyyyMM"), QString(), 1000, "");
  auto& w = Open<frmRenterPayment>();
  AllDays(w);
  // The 32 new bills and the seeded one make 33, and 32 x 1,000 + 15,000 = 47,000.
  const QStringList panels{"입금건수 : 3건", "입금금액 : 60,000원", "미수건수 : 33건", "미수금액 : 47,000원",
                           "환불건수 : 1건", "환불금액 : 5,000원"};
  // 37 payments at 30 to a page leave 7 for the second.
  EXPECT_EQ(Listed(w), later.mid(0, 30));
  ASSERT_EQ(w.cbPage->count(), 2);
  EXPECT_EQ(w.cbPage->itemText(0), "   현재 페이지 : 1/2 Page");
  EXPECT_EQ(SixPanels(w), panels);
  EXPECT_EQ(Total(w), "55,000");
  w.cmdMovePage_Click(1);
  EXPECT_EQ(Listed(w), (QList<qint64>{later[30], later[31], today_, yesterday_, bill_, refund_, april_}));
  EXPECT_FALSE(w.cmdMovePage(1)->isEnabled());
  EXPECT_EQ(SixPanels(w), panels);
  // Still the sum over both pages; the payments on this page alone happen to give the same, as
  // page one holds only bills.
  EXPECT_EQ(Total(w), "55,000");
  w.cbViewCount->setCurrentIndex(w.cbViewCount->findText("전체"));
  w.cbViewCount_Click();
  // 32 new and 5 seeded payments on a single page, the totals row not counted.
  EXPECT_EQ(Listed(w).size(), 37);
  EXPECT_EQ(Total(w), "55,000");
}

// Opening the order is an edit: without the list's update right nothing opens.
TEST_F(PaymentListTest, TheOrderOpensOnlyUnderTheListsUpdateRight) {
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID) VALUES (7, '김담당', 'kim')");
  // Reading is allowed, the sums and updating are not. The row must exist before LoadRights, and
  // the rights must be loaded before the list opens.
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsReadSum, IsUpdate) VALUES (7, 'A0008', '1', '0', '0')");
  LoginAs(7, "1");
  LoadRights();
  auto& w = Open<frmRenterPayment>();
  AllDays(w);
  // Without the read-sum right the panels keep their zero texts.
  EXPECT_EQ(w.PlMain(0)->text(), "입금건수 : 0건");
  // The read-sum right governs the panels only; the totals row is filled without it.
  EXPECT_EQ(Total(w), "55,000");
  w.fpSpread->SetActiveCell(1, 1);
  ClearMessages();
  w.BtnFunc_Click(0);
  EXPECT_EQ(Messages().size(), 1);
  Form* order = forms::Find("dlgUpdateOrderStep2");
  // Passes both when no such form is found and when one is found but not loaded.
  EXPECT_FALSE(order && order->IsLoaded());
}

// The SMS hand-off takes the listed rows with a mobile number, never the totals row.
TEST_F(PaymentListTest, TheSmsHandOffTakesEveryListedPayment) {
  // The file is created empty, as nothing is run: the starter set below takes the place of the
  // launch.
  QFile program(Home() + "/Pelliset");
  ASSERT_TRUE(program.open(QIODevice::WriteOnly));
  program.close();
  int started = 0;
  // Counts the launches and returns true, so the hand-off sees a program that started.
  SetSmsProgramStarter([&](const QString&, const QStringList&) { return ++started > 0; });
  auto& w = Open<frmRenterPayment>();
  EXPECT_EQ(Listed(w), (QList<qint64>{today_, refund_}));
  w.BtnFunc_Click(6);
  // The starter refers to a local variable, so it is taken out before any ASSERT below can end the
  // test early.
  SetSmsProgramStarter({});
  EXPECT_EQ(started, 1);
  QFile data(Home() + "/SMSData");
  ASSERT_TRUE(data.open(QIODevice::ReadOnly));
  const QByteArray records = data.readAll();
  // One record of 247 bytes for each of the two listed payments. Both belong to the same customer,
  // which is why his number is found twice.
  EXPECT_EQ(records.size(), 2 * 247);
  EXPECT_EQ(records.count("010-1234-5678"), 2);
  EXPECT_TRUE(records.startsWith("S" + QByteArray::number(today_)));
}

}  // namespace
