/*
 * Drives the order form dlgUpdateOrderStep2 through loading, pricing, discounts, dispatch and
 * return, saving and closing, and checks its fields, its message boxes and the rows it stores. The
 * fixture seeds one clerk, branch and customer and two goods; a test then either inserts an order
 * with Order and loads it with Opened, or starts a blank one with NewOrder. Field handlers are
 * called directly or through real key and focus events, and modal dialogs are served by callbacks
 * registered before the call that opens them. The global gBusy is shared state: while it is -1 the
 * form ignores much of what happens to it, so tests raise it to fill fields quietly and must lower
 * it before the step they check.
 */
#include "orders/dlgUpdateOrderStep2.h"
#include "orders/OrderFormTestKit.h"

#include "codes/dlgBasicCode.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/InstallSettings.h"
#include "core/ModMakeSMS.h"
#include "customers/dlgSerchCustom.h"
#include "database/ProcedureHost.h"
#include "documents/PrintTestKit.h"
#include "messaging/MailTestKit.h"
#include "core/OrderNotices.h"
#include "orders/dlgUpdateOrderStep1.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "platform/workbook/WorkbookReader.h"
#include "settings/ModGetSetupData.h"
#include "tests/support/FakeForm.h"
#include "tests/support/MarrowbyTest.h"
#include "tests/support/RawSession.h"
#include "tests/support/TypeText.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFocusEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace vb;

namespace {

// Typed nulls for bound values: a QVariant built from a bare meta type is null, so Order stores
// NULL in the column and not an empty string or 0.
const QVariant kNullText = QVariant(QMetaType::fromType<QString>());
const QVariant kNullInt = QVariant(QMetaType::fromType<int>());

// The form keeps the key behind a displayed text in the widget's dynamic property "Tag", such as
// 21 behind the customer's name. An empty result means that no key is attached.
QString TagOf(const QObject* o) { return o->property("Tag").toString(); }

QStringList Items(const QComboBox* c) {
  QStringList out;
  for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
  return out;
}

// Fixture whose seeded keys and prices are the base of nearly every figure expected below: clerk
// 7, branch 3, customer 21 and goods 1 and 2. Changing a price in SetUp shifts the expected totals
// in many tests.
class OrderFormTest : public orderformtest::Fixture {
 protected:
  void SetUp() override {
    SetUpOrderForm(true);
    Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, Passwd, Approve, UseType) VALUES (7, '김직원', 'kim', 'x', '0', '0')");
    Exec("INSERT INTO Agent (AgentCd, AgentNm) VALUES (3, '부산지점')");
    Exec("INSERT INTO Customer (CustCd, CustNm, CustType, TelNo, HPhoneNo, Remark) "
         "VALUES (21, '홍길동', '0', '02-123-4567', '010-1111-2222', '단골')");
    // Item 1 costs 11,000 a day and 30,000 a month, so two days cost 22,000 but three days cost
    // 30,000 and not 33,000. Item 2 costs 15 a day; its month price of 0 means there is none, so
    // 28 days cost 420.
    Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, GoodStatus, SerialNo, BarCode, AmtD1, AmtM1) VALUES "
         "(1, 'C01', '카메라 A', '0', 'SN-1', '8801', 11000, 30000), "
         "(2, 'C02', '조명 B', '0', 'SN-2', '8802', 15, 0)");
  }
  // Must follow an UPDATE of Setup: the settings are read again here, so a form opened afterwards
  // works with the new row. The connections used for it are closed again.
  static void Reload() {
    GetSetupData();
    DBCloseAll();
  }
  // A stored order; the columns given replace the defaults.
  int Order(const QString& columns = QString(), const QVariantList& values = {}) {
    // The names here and the values below pair up by position, so a column added to one list needs
    // its value at the same place in the other. The default order is dispatched, of type 0, and
    // runs two days from 2030-03-10 10:00.
    QString cols = "RStatus, RType, RentCd, OrderDt, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min, CustCd, RentAmt, "
                   "RentToTalAmt, AdminCd, RegDt";
    QVariantList vals{"1", "0", "R-0001", "2030-03-09", "2030-03-10", "10", "00", "2030-03-12", "10", "00", 21,
                      1234567, 1234567, 7, "2030-03-09 10:00:00"};
    if (!columns.isEmpty()) {
      // The names are split at a comma followed by one blank; without the blank two names would
      // stay one. There must be at least as many values as names, because they are read by the
      // same index.
      const QStringList extra = columns.split(", ");
      QStringList base = cols.split(", ");
      for (int i = 0; i < extra.size(); ++i) {
        // A known column has its default overwritten in place and an unknown one is appended with
        // its value. With "RStatus, InDt", RStatus is found at 0 and replaces the "1", while InDt
        // is not among the defaults and becomes the sixteenth column.
        const int at = base.indexOf(extra[i]);
        if (at >= 0) vals[at] = values[i];
        else {
          base << extra[i];
          vals << values[i];
        }
      }
      cols = base.join(", ");
    }
    // One placeholder for each value, counted after the merge, so appended columns are bound too.
    QStringList marks;
    for (int i = 0; i < vals.size(); ++i) marks << "?";
    Exec("INSERT INTO RentOrder (" + cols + ") VALUES (" + marks.join(", ") + ")", vals);
    // Takes the highest key as that of the row just inserted, which relies on order keys growing.
    return Scalar("SELECT MAX(RentKey) FROM RentOrder").toInt();
  }
  // Loads a stored order as the order list would. While the form is open, a second call loads into
  // the same instance, and tests use this to see that nothing of the order before it remains.
  dlgUpdateOrderStep2& Opened(int key) {
    auto& f = forms::Get<dlgUpdateOrderStep2>();
    f.SetCaption("대여 수정");
    // Marks the form as showing a stored order, so a save updates that order instead of adding
    // one.
    f.pboolAdd = false;
    f.pFrm = "frmOrder";
    f.Sp_GetOrder(key);
    return f;
  }
  // Opens the form for a new order. The window is made the active one because Qt gives keyboard
  // focus to widgets of the active window, and several tests check where the focus lands.
  dlgUpdateOrderStep2& NewOrder() {
    auto& f = orderformtest::OpenBlank();
    QApplication::setActiveWindow(&f);
    f.Activate();
    return f;
  }
  // Lines typed into the grid as the goods selection leaves them.
  static void SetLines(dlgUpdateOrderStep2& f, const QList<QPair<int, QString>>& lines) {
    // Rows are numbered from 1, with the goods key in column 1, the amount in column 4 and the VAT
    // in column 5. Tests reuse the grid between cases, so the VAT of an earlier case is emptied
    // along with the rest.
    f.fpSpreadRent->SetMaxRows(int(lines.size()));
    for (int r = 1; r <= lines.size(); ++r) {
      f.fpSpreadRent->SetText(1, r, QString::number(lines[r - 1].first));
      f.fpSpreadRent->SetText(4, r, lines[r - 1].second);
      f.fpSpreadRent->SetText(5, r, QString());
    }
  }
  // Joins amount and VAT of a row into one string to compare. A line without VAT ends in " + ",
  // and a line with neither reads " + ".
  static QString Line(dlgUpdateOrderStep2& f, int row) {
    return f.fpSpreadRent->GetText(4, row) + " + " + f.fpSpreadRent->GetText(5, row);
  }
};

// --- loading -------------------------------------------------------------------

TEST_F(OrderFormTest, LoadingShowsStatusListTypeCaptionsAndButtonsByTheStoredOrder) {
  // One load and what it must show. The stored status is the position in the list of five, so "2"
  // is 반납중; the type decides the captions and whether the coupon panel shows.
  struct Case {
    const char* status;
    const char* type;
    QStringList statuses;
    const char* selected;
    bool partialReturn;
    const char* rentCaption;
    const char* totalCaption;
    bool coupon;
  };
  const QStringList five{"예약", "출고중", "반납중", "완료", "취소"};
  // A completed order offers just two statuses, itself and the step back to 반납중, while the
  // reserved, returning and cancelled ones offer all five. The partial return button shows for
  // statuses 2 and 3 and is hidden for 0 and 4.
  const Case cases[] = {
      {"3", "0", {"완료", "반납중"}, "완료", true, "대여요금", "총정산요금", false},
      {"2", "1", five, "반납중", true, "월렌탈료", "청구합계", false},
      {"0", "3", five, "예약", false, "이용쿠폰", "쿠폰금액", true},
      {"4", "4", five, "취소", false, "대여요금", "총정산요금", false},
  };
  // One instance for all: each load starts from what a fresh form shows.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.status) + "/" + c.type);
    // Adds a further order for each case, so the key checked below differs from round to round and
    // a key left over from the previous load would be noticed.
    const int key = Order("RStatus, RType", {c.status, c.type});
    auto& f = Opened(key);
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.RentKeyTag(), QString::number(key));
    EXPECT_EQ(Items(f.CbStatus), c.statuses);
    EXPECT_EQ(f.CbStatus->currentText(), c.selected);
    EXPECT_EQ(f.BtnFunc(4)->isVisibleTo(&f), c.partialReturn);
    // These three buttons show for every stored status tried here, while button 5 stays hidden.
    for (int i : {2, 6, 7}) EXPECT_TRUE(f.BtnFunc(i)->isVisibleTo(&f));
    EXPECT_FALSE(f.BtnFunc(5)->isVisibleTo(&f));
    EXPECT_EQ(f.LblOrder(3)->text(), c.rentCaption);
    EXPECT_EQ(f.LblRentAmt(7)->text(), c.totalCaption);
    EXPECT_EQ(f.PCoupon->isVisibleTo(&f), c.coupon);
    EXPECT_EQ(f.OldRStatus(), c.status);
    EXPECT_EQ(f.txtUpdate(14)->text(), "1,234,567");
    EXPECT_EQ(f.txtUpdate(2)->text(), "홍길동");
    EXPECT_EQ(TagOf(f.txtUpdate(2)), "21");
    EXPECT_EQ(f.txtUpdate(24)->text(), "단골");
    EXPECT_EQ(f.LblRegDt(0)->text(), "등록일시 : 2030-03-09 10:00:00, 등록자 : 김직원");
  }
}

TEST_F(OrderFormTest, AnEarlyReturnShowsTheRefundCaptionsInRedAndTheNextLoadResetsThem) {
  // Returned at 09:50 against a planned 10:00, ten minutes early. The negative OverMoney of -5,000
  // goes with the refund captions, and OrderAddChk2 enables the third extra charge with its 3,000.
  const int early = Order("RStatus, OutDt, OverTime, OverMoney, OrderAddChk2, OrderAddAmt2, CancelDt, EditDt, "
                          "CancelAdminCd, UpdateAdminCd",
                          {"3", "2030-03-12 09:50", "10분 ", -5000, "1", 3000, "2030-03-13 08:00:00",
                           "2030-03-12 12:00:00", 7, 7});
  auto& f = Opened(early);
  EXPECT_EQ(f.LblTitle(18)->text(), "환불시간");
  EXPECT_EQ(f.LblOrder(8)->text(), "환불요금");
  EXPECT_EQ(f.LblOrder(8)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(f.txtUpdate(18)->text(), "-5,000");
  EXPECT_TRUE(f.PLtxtBackRentAmt(2)->isEnabled());
  EXPECT_EQ(f.txtUpdateRentAmt(2)->text(), "3,000");
  EXPECT_EQ(f.LblRegDt(1)->text(), "취소일시 : 2030-03-13 08:00:00, 취소자 : 김직원");
  EXPECT_EQ(f.lblOrderNo->text(), "R-0001");

  // On time, with no contract number, into the same instance: nothing of the
  // order before stays.
  const int onTime = Order("RStatus, RentCd, OutDt", {"0", kNullText, "2030-03-12 10:00"});
  // Loaded without closing the form. The return at 10:00 equals the planned one, so the captions,
  // the colour, the cancel line and the enabled charge box set by the first order must all go
  // back.
  Opened(onTime);
  EXPECT_EQ(f.RentKeyTag(), QString::number(onTime));
  EXPECT_EQ(f.LblTitle(18)->text(), "초과시간");
  EXPECT_EQ(f.LblOrder(8)->text(), "초과요금");
  EXPECT_NE(f.LblOrder(8)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(f.lblOrderNo->text(), "자동생성");
  EXPECT_FALSE(f.BtnFunc(4)->isVisibleTo(&f));
  EXPECT_FALSE(f.PLtxtBackRentAmt(2)->isEnabled());
  EXPECT_TRUE(f.LblRegDt(1)->text().isEmpty());
  EXPECT_EQ(Items(f.CbStatus).size(), 5);
  EXPECT_EQ(f.CbStatus->currentText(), "예약");
}

TEST_F(OrderFormTest, AReopenedOrderTicksTheDispatchAndReturnBoxesOfItsStoredTimes) {
  // The dispatch at 10:40 differs from the planned start of 10:00 on purpose: if ticking the box
  // during the load copied the planned start, the wrong time would show.
  const int back = Order("RStatus, InDt, OutDt", {"2", "2030-03-10 10:40", "2030-03-12 09:50"});
  auto& f = Opened(back);
  EXPECT_TRUE(f.Check1(2)->isChecked());
  EXPECT_TRUE(f.Check1(3)->isChecked());
  // The stored dispatch time stays; it does not become the planned start.
  EXPECT_EQ(f.P_lINDt->text(), "2030-03-10 10:40");
  EXPECT_EQ(f.Pl_OUTDt->text(), "2030-03-12 09:50");

  // The second order has a dispatch but no return, so the return box ticked by the load before
  // must be unticked and its time emptied.
  const int out = Order("RStatus, InDt", {"1", "2030-03-10 10:40"});
  Opened(out);
  EXPECT_TRUE(f.Check1(2)->isChecked());
  EXPECT_FALSE(f.Check1(3)->isChecked());
  EXPECT_TRUE(f.Pl_OUTDt->text().isEmpty());
}

TEST_F(OrderFormTest, AMissingOrderReportsOpensNothingAndLeavesTheOpenFormWithoutAKey) {
  // No form is open yet, so the call creates one. After the failed load it must be gone again,
  // which Find confirms by returning null.
  forms::Get<dlgUpdateOrderStep2>().Sp_GetOrder(999);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, "대여 수정 : 해당 대여 정보가 없습니다. 삭제되었는지 확인하여 주십시오.");
  EXPECT_EQ(forms::Find("dlgUpdateOrderStep2"), nullptr);

  // Into an open form: the order it showed is no longer its own, so its key
  // and what the load set under a condition go; a save cannot write over it.
  const int key = Order("RStatus", {"2"});
  // A returning order is chosen because it shows the partial return button; the check after the
  // failed load can then see that button disappear.
  auto& f = Opened(key);
  ASSERT_TRUE(f.BtnFunc(4)->isVisibleTo(&f));
  ClearMessages();
  f.Sp_GetOrder(999);
  EXPECT_EQ(Messages().size(), 1);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.RentKeyTag(), "");
  EXPECT_EQ(f.OldRStatus(), "");
  EXPECT_EQ(f.lblOrderNo->text(), "자동생성");
  EXPECT_FALSE(f.BtnFunc(4)->isVisibleTo(&f));
  // The failing path must leave the busy flag lowered too, or the form would ignore the user from
  // then on.
  EXPECT_EQ(gBusy, 0);

  // Busy: nothing at all.
  ClearMessages();
  // -1 is the busy value. Under it the load returns before it looks for the order, so not even the
  // message about the missing one appears.
  gBusy = -1;
  f.Sp_GetOrder(999);
  gBusy = 0;
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(OrderFormTest, AnOrderWithoutCustomerOpensWithItsLinesAndTheirCount) {
  // A typed null replaces customer 21, so the order has no customer row to join. It must still
  // open, with the name and its key empty.
  const int key = Order("CustCd, B_CustNm", {kNullInt, "보증인"});
  Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, RSerialNo, GoodAmt, GoodVat, RBarCode) VALUES "
       "(?, 1, 1, 'S-1', 10000, 1000, '8801'), (?, 2, 2, 'S-2', 0, 0, '8802'), (?, 3, 1, 'S-3', 1234567, 0, NULL)",
       {key, key, key});
  auto& f = Opened(key);
  ASSERT_TRUE(f.isVisible());
  EXPECT_TRUE(f.txtUpdate(2)->text().isEmpty());
  EXPECT_TRUE(TagOf(f.txtUpdate(2)).isEmpty());
  EXPECT_EQ(f.BCustNm->currentText(), "보증인");
  EXPECT_EQ(f.lblCnt->text(), "3개의 상품");
  EXPECT_EQ(f.lblCnt->toolTip(), "카메라 A : 2개,  조명 B : 1개,  ");
  ASSERT_EQ(f.fpSpreadRent->MaxRows(), 3);
  EXPECT_EQ(f.fpSpreadRent->GetText(2, 1), "카메라 A");
  EXPECT_EQ(f.fpSpreadRent->GetText(3, 1), "S-1");
  EXPECT_EQ(Line(f, 1), "10,000 + 1,000");
  // Stored zeros are shown as blanks, so a line with amount 0 and VAT 0 reads as empty.
  EXPECT_EQ(Line(f, 2), " + ");
  EXPECT_EQ(Line(f, 3), "1,234,567 + ");
  EXPECT_EQ(f.fpSpreadRent->GetText(6, 2), "8802");
}

// --- a new order, keys and closing -------------------------------------------

TEST_F(OrderFormTest, ANewOrderStartsFromTheSettings) {
  // These settings supply the defaults of a blank order checked below. With them the period runs
  // two years, from 2030-03-10 to 2032-03-10, the type is monthly and both delivery choices start
  // at 퀵서비스.
  Exec("UPDATE Setup SET StpType9 = '1', StpType10 = '2', StpType8 = '3'");
  Reload();
  auto& f = NewOrder();
  EXPECT_EQ(f.txtUpdate(0)->text(), "2030-03-10");
  EXPECT_EQ(f.txtSDt(0)->text(), "2030-03-10");
  EXPECT_EQ(f.txtEDt(0)->text(), "2032-03-10");
  EXPECT_EQ(f.txtSDt(1)->text(), "10");
  EXPECT_EQ(f.txtEDt(2)->text(), "00");
  EXPECT_EQ(f.CbType->currentText(), "월렌탈");
  EXPECT_EQ(f.LblOrder(3)->text(), "월렌탈료");
  EXPECT_EQ(f.CbShip(0)->currentText(), "퀵서비스");
  EXPECT_EQ(f.CbShip(1)->currentText(), "퀵서비스");
  EXPECT_EQ(f.lblOrderNo->text(), "자동생성");
  // A blank order has no key until it is saved, and the number label says that it will be
  // generated.
  EXPECT_TRUE(f.RentKeyTag().isEmpty());
  EXPECT_EQ(f.CbRateApply->itemText(0), " - 할인 -");
  EXPECT_EQ(f.CbAgent(0)->currentIndex(), 0);
  EXPECT_TRUE(f.PlCorlin->isHidden());
}

TEST_F(OrderFormTest, ClosingWithoutGoodsAsksFirstAndNoKeepsTheFormAsItIs) {
  auto& f = NewOrder();
  // Turns null when the form is destroyed, so the test can make sure the form still exists before
  // it uses the reference again.
  QPointer<dlgUpdateOrderStep2> form(&f);
  // Leaves the reservation status. The question about missing goods depends on it: the last part
  // of this test closes a reservation without goods and is not asked.
  f.CbStatus->setCurrentIndex(1);
  f.txtUpdate(2)->setText("이순신");
  // The reply has to be set before the key is pressed, because the message box is answered while
  // the key event is still being handled.
  Answer(vbNo);
  QTest::keyClick(&f, Qt::Key_Escape);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, "렌탈상품 선택 : 선택된 렌탈상품이 없습니다. 그래도 계속 종료 하시겠습니까?.");
  EXPECT_EQ(LastMessage().title, "렌탈접수");
  ASSERT_TRUE(form);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.txtUpdate(2)->text(), "이순신");

  // Busy: the keys do nothing.
  ClearMessages();
  gBusy = -1;
  QTest::keyClick(&f, Qt::Key_Escape);
  gBusy = 0;
  EXPECT_TRUE(Messages().isEmpty());

  Answer(vbYes);
  // The close button takes the same path as Escape; this time the answer is yes and the form is
  // unloaded.
  f.BtnFunc_Click(1);
  QApplication::processEvents();
  EXPECT_FALSE(IsFormLoaded("dlgUpdateOrderStep2"));

  // A reservation without goods closes without asking.
  auto& again = NewOrder();
  ClearMessages();
  again.BtnFunc_Click(1);
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_FALSE(IsFormLoaded("dlgUpdateOrderStep2"));
}

// --- pricing -------------------------------------------------------------------

TEST_F(OrderFormTest, LinesArePricedWithTheVatModeAndTheTotalIsTheSumOfTheLinesShown) {
  // The tax index selects the VAT mode: 0 shows none, 1 adds ten per cent to the amount and 2
  // takes it out of the amount. In mode 2 a typed 15 contains 15 / 11 = 1.36, rounded to 1, which
  // leaves 14.
  struct Case {
    int tax;
    QList<QPair<int, QString>> typed;  // hand-entered amounts
    QStringList lines;
    const char* rent;
  };
  const Case cases[] = {
      {2, {{1, "11,000"}}, {"10,000 + 1,000"}, "11,000"},
      {2, {{1, "15"}}, {"14 + 1"}, "15"},
      {1, {{1, "12,345"}}, {"12,345 + 1,235"}, "13,580"},
      // Each line rounds on its own: 2 x (5 + 0.5 -> 1).
      {1, {{1, "5"}, {2, "5"}}, {"5 + 1", "5 + 1"}, "12"},
      {0, {{1, "7,000"}}, {"7,000 + "}, "7,000"},
  };
  auto& f = NewOrder();
  // With the box ticked the amounts typed by hand are kept and merely split for VAT. Unticked, the
  // lines are priced from the goods and the period.
  f.ChkSelfAmt->setChecked(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rent);
    f.CbTax->setCurrentIndex(c.tax);
    SetLines(f, c.typed);
    f.RentListAmt();
    QStringList lines;
    // The grid is read back as shown, so the expected rent is checked against the rounded lines
    // and not against a sum taken before rounding.
    for (int r = 1; r <= f.fpSpreadRent->MaxRows(); ++r) lines << Line(f, r);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(f.txtUpdate(14)->text(), c.rent);
    EXPECT_EQ(f.txtUpdate(17)->text(), c.rent);
    // A second run splits nothing again.
    f.RentListAmt();
    // Without a change reported by the grid, a line that already has its VAT is left alone. In
    // mode 2, splitting the 10,000 again would lower it further on each run.
    EXPECT_EQ(Line(f, 1), c.lines[0]);
    EXPECT_EQ(f.txtUpdate(14)->text(), c.rent);
  }

  // A new amount typed over a split line is split once again.
  f.CbTax->setCurrentIndex(2);
  SetLines(f, {{1, "11,000"}});
  f.RentListAmt();
  f.fpSpreadRent->SetText(4, 1, "22,000");
  // The signal of an edited cell is emitted by hand. It tells the form that the amount in row 1 is
  // a new gross figure and no longer the net part of an earlier split.
  emit f.fpSpreadRent->Change(4, 1);
  f.RentListAmt();
  EXPECT_EQ(Line(f, 1), "20,000 + 2,000");
  EXPECT_EQ(f.txtUpdate(14)->text(), "22,000");

  // Priced by the rule: one day of item 1 at 11,000, VAT included; the
  // change of the mode re-prices.
  f.ChkSelfAmt->setChecked(false);
  SetLines(f, {{1, ""}, {2, ""}});
  // Shortens the period to one day, so the lines cost their day prices of 11,000 and 15. With VAT
  // taken out they read 10,000 + 1,000 and 14 + 1, and the total is 11,015.
  f.txtEDt(0)->setText("2030-03-11");
  f.CbTax->setCurrentIndex(2);
  f.CbTax_Click();
  EXPECT_EQ(Line(f, 1), "10,000 + 1,000");
  EXPECT_EQ(Line(f, 2), "14 + 1");
  EXPECT_EQ(f.lblCnt->text(), "2개의 상품");
  EXPECT_EQ(f.txtUpdate(14)->text(), "11,015");

  // A monthly order is priced for the reference month, whatever its period.
  f.CbType->setCurrentIndex(1);
  f.CbTax->setCurrentIndex(0);
  f.RentListAmt();
  // The period is still one day, which would cost 11,000; the monthly type takes the month price
  // of 30,000 whatever the dates say.
  EXPECT_EQ(Line(f, 1), "30,000 + ");

  // With a period field empty nothing is re-priced.
  f.txtSDt(2)->clear();
  f.CbType->setCurrentIndex(0);
  // Back on the daily type the line would cost 11,000. It stays at 30,000 because the start minute
  // is empty and the pricing leaves the grid untouched.
  f.RentListAmt();
  EXPECT_EQ(Line(f, 1), "30,000 + ");
}

TEST_F(OrderFormTest, TheGrandTotalIsRoundedByTheSettingWithChargesAndOvertime) {
  struct Case {
    const char* amtUp;
    const char* rent;
    const char* total;
  };
  // Setting 1 rounds the total up to the next hundred and 2 up to the next ten, while 0 leaves it.
  // An amount already on the step is not raised: 12,300 stays 12,300 and 12,301 becomes 12,400.
  const Case cases[] = {{"1", "12,301", "12,400"}, {"1", "12,300", "12,300"}, {"2", "12,301", "12,310"},
                        {"0", "12,301", "12,301"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.amtUp) + " " + c.rent);
    Exec("UPDATE Setup SET AmtUp = ?", {QString(c.amtUp).toInt()});
    Reload();
    auto& f = NewOrder();
    f.txtUpdate(14)->setText(c.rent);
    f.CalcOrderTotals();
    EXPECT_EQ(f.txtUpdate(17)->text(), c.total);
    // Nothing has been paid on this new order, so the outstanding amount equals the rounded total.
    EXPECT_EQ(f.PlDelayAmt->text(), c.total);
    // The form is closed so that the next round opens one that starts with the new setting.
    f.Unload();
  }
  Exec("UPDATE Setup SET AmtUp = 0");
  Reload();
  auto& f = NewOrder();
  f.txtUpdate(14)->setText("10,000");
  f.txtUpdate(18)->setText("2,000");
  f.CbAddAmt(0)->setCurrentIndex(1);
  // The handler is called directly after the index is set. Choosing an entry other than the first
  // makes the charge in the box of the same index count.
  f.CbAddAmt_Click(0);
  f.txtUpdateRentAmt(0)->setText("500");
  f.txtUpdateRentAmt(1)->setText("900");  // its charge is not chosen
  f.CalcOrderTotals();
  // 10,000 rent + 2,000 overtime + 500 for the chosen charge. The 900 typed beside the second
  // charge is left out.
  EXPECT_EQ(f.txtUpdate(17)->text(), "12,500");
  // The Tag holds the total as a plain number without separators, next to the formatted text.
  EXPECT_EQ(TagOf(f.txtUpdate(17)), "12500");
  f.CbAddAmt(0)->setCurrentIndex(0);
  // Going back to the first entry empties the amount of that charge and recomputes the total,
  // 12,500 - 500 = 12,000.
  f.CbAddAmt_Click(0);
  EXPECT_TRUE(f.txtUpdateRentAmt(0)->text().isEmpty());
  EXPECT_EQ(f.txtUpdate(17)->text(), "12,000");
}

// --- discounts -------------------------------------------------------------------

TEST_F(OrderFormTest, LevelAndPeriodRatesAddUpAndTheDiscountIsWholeWon) {
  Exec("INSERT INTO BasicCode (BasicCd, BasicType, Value1) VALUES (151, '15', '골드')");
  // Gives level 151 a rate of 5 per cent. The form finds the rate through the level key in the Tag
  // of box 5, not through the name shown there.
  Exec("INSERT INTO RentCharge_CustLevel (RStatus, CustLevel, LevelRate, OrderKey) VALUES ('1', 151, 5, 1)");
  Exec("INSERT INTO RentCharge_Discount (RDStatus, DisSDt, DisEDt, DiscountRate, Remark) VALUES "
       "('1', '2030-03-01', '2030-03-10', 10, '봄할인'), ('1', '2030-03-11', '2030-03-31', 20, '늦봄')");
  // The blank order is dated 2030-03-10, the last day of the first discount period. That end day
  // still counts and the second period has not begun, so 10 per cent applies and not 20.
  auto& f = NewOrder();
  EXPECT_EQ(Items(f.CbRateApply), (QStringList{" - 할인 -", "골드"}));
  f.txtUpdate(5)->setProperty("Tag", "151");
  f.txtUpdate(14)->setText("12,345");
  // The rates are added, not applied one after the other: 5 + 10 = 15 per cent. The discount is
  // rounded to whole won first and then subtracted, 12,345 - 1,852 = 10,493, so the two figures
  // shown add up to the rent.
  f.BtnRateApply_Click();
  EXPECT_EQ(f.txtUpdate(15)->text(), "15");
  EXPECT_EQ(f.PlRate->text(), "※ 할인 : 골드(5%) + 봄할인(10%)");
  EXPECT_EQ(f.txtUpdate(16)->text(), "1,852");  // 1,851.75
  EXPECT_EQ(f.txtUpdate(17)->text(), "10,493");

  // The level alone: 5 %.
  Exec("UPDATE RentCharge_Discount SET RDStatus = '0'");
  Answer(vbYes);
  f.BtnRateApply_Click();
  // A rate is already in force, so the button asks before replacing it, and the title names the
  // old rate of 15 per cent.
  EXPECT_EQ(LastMessage().title, "15% 할인 적용중");
  EXPECT_EQ(f.txtUpdate(15)->text(), "5");
  EXPECT_EQ(f.PlRate->text(), "※ 할인 : 골드(5%)");
  EXPECT_EQ(f.txtUpdate(16)->text(), "617");  // 617.25
  EXPECT_EQ(f.txtUpdate(17)->text(), "11,728");

  // No keeps rate, amount and text.
  ClearMessages();
  Answer(vbNo);
  f.BtnRateApply_Click();
  EXPECT_EQ(LastMessage().text, "할인율 적용 : 기존에 적용된 할인율이 있습니다. 그래도 계속 진행 하시겠습니까?");
  EXPECT_EQ(f.txtUpdate(15)->text(), "5");
  EXPECT_EQ(f.txtUpdate(16)->text(), "617");
  EXPECT_EQ(f.PlRate->text(), "※ 할인 : 골드(5%)");
  EXPECT_EQ(f.txtUpdate(17)->text(), "11,728");

  // Ten per cent of 12,345 is 1,234.5: the discount and the total add up.
  f.txtUpdate(15)->setText("10");
  f.BtnAmtRate_Click();
  // 1,234.5 goes up to 1,235. Rounding halves to the even number would give 1,234 and a total of
  // 11,111.
  EXPECT_EQ(f.txtUpdate(16)->text(), "1,235");
  EXPECT_EQ(f.txtUpdate(17)->text(), "11,110");

  // A monthly order takes no discount.
  f.CbType->setCurrentIndex(1);
  // The 10 per cent typed above is still in place, so the question comes up even for the monthly
  // order. After the yes the rate is removed and the total returns to the full 12,345.
  Answer(vbYes);
  f.BtnRateApply_Click();
  EXPECT_TRUE(f.txtUpdate(15)->text().isEmpty());
  EXPECT_TRUE(f.PlRate->text().isEmpty());
  EXPECT_EQ(f.txtUpdate(17)->text(), "12,345");
}

TEST_F(OrderFormTest, ATypedRateKeepsItsDecimalsAndARateOutsideTheRangeIsRefused) {
  auto& f = NewOrder();
  f.txtUpdate(14)->setText("10,000");
  f.txtUpdate(15)->setText("2.5");
  f.BtnAmtRate_Click();
  EXPECT_EQ(f.txtUpdate(16)->text(), "250");
  EXPECT_EQ(f.txtUpdate(17)->text(), "9,750");

  // Covers a rate above the range, one below it and a text that is no number. Each gets one
  // message and an emptied box, while the total of 9,750 from the accepted 2.5 per cent stays.
  for (const char* bad : {"150", "-5", "abc"}) {
    SCOPED_TRACE(bad);
    ClearMessages();
    f.txtUpdate(15)->setText(bad);
    f.BtnAmtRate_Click();
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(LastMessage().text, "할인율 : 할인율은 0에서 100 사이의 숫자로 입력하여 주십시오.");
    EXPECT_TRUE(f.txtUpdate(15)->text().isEmpty());
    EXPECT_EQ(f.txtUpdate(17)->text(), "9,750");
  }

  // The manual level choice replaces the rate after asking.
  Exec("INSERT INTO BasicCode (BasicCd, BasicType, Value1) VALUES (152, '15', '실버')");
  Exec("INSERT INTO RentCharge_CustLevel (RStatus, CustLevel, LevelRate, OrderKey) VALUES ('1', 152, 10, 1)");
  // Closed and opened again so that the list of levels is filled with the row inserted above.
  f.Unload();
  auto& g = NewOrder();
  g.txtUpdate(14)->setText("10,000");
  g.txtUpdate(15)->setText("2.5");
  // Entry 0 is the heading " - 할인 -", so the first real level is entry 1.
  g.CbRateApply->setCurrentIndex(1);
  Answer(vbYes);
  g.CbRateApply_Click();
  EXPECT_EQ(LastMessage().text, "요금할인 : 할인율이 변경 됩니다. 그래도 계속 진행 하시겠습니까?");
  EXPECT_EQ(g.txtUpdate(15)->text(), "10");
  // A level chosen by hand is named without its percentage, unlike the text written by the
  // automatic button.
  EXPECT_EQ(g.PlRate->text(), "※ 할인 : 실버");
  EXPECT_EQ(g.txtUpdate(16)->text(), "1,000");
  // The heading means no discount: choosing it clears the text and restores the full 10,000.
  g.CbRateApply->setCurrentIndex(0);
  g.CbRateApply_Click();
  EXPECT_TRUE(g.PlRate->text().isEmpty());
  EXPECT_EQ(g.txtUpdate(17)->text(), "10,000");
}

TEST_F(OrderFormTest, AStoredDecimalRateShowsAsStored) {
  // The rate is a fraction, so a load that turned it into a whole number would show 2 or 3 in
  // place of 2.5.
  const int key = Order("RateCnt, RateAmt, RateNm", {2.5, 250, "※ 할인 : 직접"});
  auto& f = Opened(key);
  EXPECT_EQ(f.txtUpdate(15)->text(), "2.5");
  EXPECT_EQ(f.txtUpdate(16)->text(), "250");
  EXPECT_EQ(f.PlRate->text(), "※ 할인 : 직접");
}

// --- the goods selection hands its lines to the real form -----------------------------

// The goods button opens the goods selection on the order's own period, not
// on the selection's default one.
TEST_F(OrderFormTest, TheGoodsButtonOpensTheSelectionOnTheOrdersPeriod) {
  auto& f = NewOrder();
  // The order used for periods throughout: start date, hour and minute, then the same three for
  // the return. Entry i therefore belongs to the start box i and entry i + 3 to the return box i.
  const QStringList six{"2030-03-10", "10", "00", "2030-03-11", "12", "30"};
  for (int i = 0; i < 3; ++i) {
    f.txtSDt(i)->setText(six[i]);
    f.txtEDt(i)->setText(six[i + 3]);
  }
  QStringList seen;
  // Runs while the selection is open as a modal dialog, so it must be registered before the click.
  // It copies the texts out, because the dialog may be gone once the click returns.
  OnModal("dlgUpdateOrderStep1", [&](Form& g) {
    auto& d = static_cast<dlgUpdateOrderStep1&>(g);
    for (int i = 0; i < 3; ++i) seen << d.txtSDt(i)->text();
    for (int i = 0; i < 3; ++i) seen << d.txtEDt(i)->text();
  });
  f.BtnRentFunc_Click(0);
  EXPECT_EQ(seen, six);
}

TEST_F(OrderFormTest, TheGoodsSelectionWritesIntoTheFormWhichPricesTheLines) {
  auto& f = NewOrder();
  auto& d = orderformtest::OpenGoodsSelection({"2030-03-10", "10", "00", "2030-03-11", "10", "00"});
  d.BtnSerch_Click();
  // Looks for goods 1 by the key in column 1 and picks it with a double-click on its row, as a
  // user would.
  for (int r = 1; r <= d.fpSpreadTarget->MaxRows(); ++r)
    if (d.fpSpreadTarget->GetText(1, r) == "1") emit d.fpSpreadTarget->DblClick(5, r);
  // Hands the picked line to the open order form and closes the selection. The order form receives
  // the period as well and prices the line itself: one day at 11,000 with no VAT.
  d.BtnFunc_Click(0);
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
  EXPECT_FALSE(IsFormLoaded("dlgUpdateOrderStep1"));
  ASSERT_EQ(f.fpSpreadRent->MaxRows(), 1);
  EXPECT_EQ(f.fpSpreadRent->GetText(1, 1), "1");
  EXPECT_EQ(f.fpSpreadRent->GetText(3, 1), "SN-1");
  EXPECT_EQ(f.txtEDt(0)->text(), "2030-03-11");
  EXPECT_EQ(f.PlOrderDate->text(), "1일 ");
  EXPECT_EQ(Line(f, 1), "11,000 + ");
  EXPECT_EQ(f.txtUpdate(14)->text(), "11,000");
  EXPECT_EQ(f.txtUpdate(17)->text(), "11,000");
}

}  // namespace

namespace {

// --- the write from the fields ------------------------------------------------------

TEST_F(OrderFormTest, SavingWritesTheFieldsAndDenseLinesAndKeepsTheNewKey) {
  auto& f = NewOrder();
  // A name without a key in its Tag is a customer who does not exist yet; the save creates one and
  // stores the new key in the order.
  f.txtUpdate(2)->setText("새고객");
  f.txtUpdate(7)->setText("010-3333-4444");
  f.CbShip(1)->setCurrentIndex(1);
  SetLines(f, {{1, ""}, {1, ""}, {2, ""}});
  // Removes the middle of three lines. The later line moves up, and the row count is then reduced
  // to match, so the grid holds goods 1 and 2 in rows 1 and 2.
  f.fpSpreadRent->DeleteRows(2, 1);
  f.fpSpreadRent->SetMaxRows(2);
  f.txtEDt(0)->setText("2030-03-11");
  f.RentListAmt();
  f.txtUpdate(15)->setText("2.5");
  f.BtnAmtRate_Click();
  // SaveOrderHeader is called here without the save button, so the test opens the connection
  // beforehand and closes it afterwards itself.
  ASSERT_TRUE(DBOpenConnection());
  ASSERT_TRUE(f.SaveOrderHeader()) << MessageTexts().join('\n').toStdString();
  DBCloseAll();
  const QString key = f.RentKeyTag();
  ASSERT_FALSE(key.isEmpty());
  const auto row = Query("SELECT RStatus, InShip, OutShip, RateCnt, RateAmt, RentAmt, RentToTalAmt, RentCnt, RGoodCd, "
                         "CustCd FROM RentOrder WHERE RentKey = ?",
                         {key.toInt()});
  ASSERT_EQ(row.rows.size(), 1);
  const QVariantList& r = row.rows.first();
  EXPECT_EQ(r[0].toString(), "0");
  // Entry 0 of a delivery choice is stored as NULL and not as "0", while entry 1 is stored as "1".
  EXPECT_TRUE(r[1].isNull());
  EXPECT_EQ(r[2].toString(), "1");
  EXPECT_DOUBLE_EQ(r[3].toDouble(), 2.5);
  EXPECT_EQ(r[4].toLongLong(), 275);  // 2.5 % of 11,015
  EXPECT_EQ(r[5].toLongLong(), 11015);
  // 2.5 per cent of 11,015 is 275.375, stored as 275; the total is 11,015 - 275 = 10,740.
  EXPECT_EQ(r[6].toLongLong(), 10740);
  EXPECT_EQ(r[7].toInt(), 2);
  // The order row itself carries the key of goods 1, which stands on the first line.
  EXPECT_EQ(r[8].toInt(), 1);
  EXPECT_EQ(Scalar("SELECT CustNm FROM Customer WHERE CustCd = ?", {r[9]}).toString(), "새고객");
  const auto lines = Query("SELECT RSeq, GoodCd, GoodAmt, RSerialNo FROM RentOrderSub WHERE RentKey = ? ORDER BY RSeq",
                           {key.toInt()});
  ASSERT_EQ(lines.rows.size(), 2);
  // The stored sequence runs 1, 2 without a gap, although a line was deleted between the two.
  EXPECT_EQ(lines.rows[0][0].toInt(), 1);
  EXPECT_EQ(lines.rows[1][0].toInt(), 2);
  EXPECT_EQ(lines.rows[1][1].toInt(), 2);
  EXPECT_EQ(lines.rows[1][2].toLongLong(), 15);

  // Saved again as a stored order: the same key, the lines replaced.
  f.pboolAdd = false;
  // One line is dropped before the second save. Afterwards one stored line must remain, which
  // shows that the old lines are replaced and not added to.
  f.fpSpreadRent->SetMaxRows(1);
  Answer(vbNo);  // keeps the typed rate
  f.RentListAmt();
  ASSERT_TRUE(DBOpenConnection());
  ASSERT_TRUE(f.SaveOrderHeader()) << MessageTexts().join('\n').toStdString();
  DBCloseAll();
  EXPECT_EQ(f.RentKeyTag(), key);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RentOrderSub WHERE RentKey = ?", {key.toInt()}).toInt(), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RentOrder").toInt(), 1);
}

}  // namespace

namespace {

TEST_F(OrderFormTest, TheClientVariantShowsTheApprovalPanelAndItsStoredApprover) {
  SetInstallSetting("CorlinRegNo", "123-45-67890");
  const QString own = gOwnRegNo;
  // Equals the install setting once the dashes are dropped, and that match turns the approval
  // panel on. The value is a global, so the former one is kept and put back at the end.
  gOwnRegNo = "1234567890";
  const int key = Order("ApproveCd, ApproveDt", {7, "2030-03-09 11:00"});
  auto& f = Opened(key);
  EXPECT_TRUE(f.PlCorlin->isVisibleTo(&f));
  EXPECT_EQ(f.PlApproveDt->text(), "2030-03-09 11:00");
  EXPECT_EQ(f.CbApproveCd->currentText(), "김직원");
  // Row 0 is the heading row of the grid; in this variant columns 3 and 4 carry the approval time
  // and the approver.
  EXPECT_EQ(f.fpSpreadRent->GetText(3, 0), "승인일시");
  EXPECT_EQ(f.fpSpreadRent->GetText(4, 0), "승인자");
  gOwnRegNo = own;
}

}  // namespace

// --- the period, the goods lines, the customer, dispatch and return, the field rules ---------------

namespace {

// Fills all six period boxes under the busy flag. Without it each box would be handled as soon as
// it is set, while the period is still half old and half new.
void SetPeriod(dlgUpdateOrderStep2& f, const QStringList& six) {
  gBusy = -1;
  for (int i = 0; i < 3; ++i) {
    f.txtSDt(i)->setText(six[i]);
    f.txtEDt(i)->setText(six[i + 3]);
  }
  gBusy = 0;
}
// Delivers the focus loss straight to the box and returns after it has been handled. The box need
// not have had the focus, so the result does not depend on the window being active.
void Leave(QWidget* box) {
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(box, &out);
}
const QString kClash = "대여불가! : 변경된 일시(시간)에 해당 상품이 예약 또는 대여가 되어 있습니다. (중복 예약)     \r\n\r\n";

TEST_F(OrderFormTest, ThePeriodCheckRefusesBadHoursAndMinutesAndAReturnNotAfterTheStart) {
  auto& f = NewOrder();
  SetLines(f, {{1, ""}});
  // Boxes are counted through both halves of the period, 0 to 2 for the start and 3 to 5 for the
  // return. "emptied" tells whether the refused box is cleared or keeps its text.
  struct Case {
    const char* what;
    QStringList six;
    const char* title;  // nullptr: passes
    const char* text;
    int box;  // 0-2 start, 3-5 return
    bool emptied;
  };
  // An hour needs two digits and a minute must be a full ten. A return on an earlier date is
  // blamed on the start date, which is emptied; an equal or earlier time on the same date sends
  // the user to the return date and keeps what was typed.
  const Case cases[] = {
      {"hour 9", {"2030-03-10", "9", "00", "2030-03-11", "10", "00"}, "대여 예정시간",
       "잘못된 대여 예정시간입니다. 24시간제 (00~23시)의 형식으로 입력하여 주십시오.!", 1, true},
      {"minute 05", {"2030-03-10", "10", "00", "2030-03-11", "10", "05"}, "반납 예정시간(분)",
       "잘못된 반납 예정시간(분)입니다. 00,10,20,30,40,50분의 형식으로 입력하여 주십시오.!", 5, true},
      {"reversed dates", {"2030-03-12", "10", "00", "2030-03-11", "10", "00"}, "대여 예정일",
       "잘못된 대여 예정일입니다. 다시 입력하여 주십시오!", 0, true},
      {"reversed times on one date", {"2030-03-10", "15", "00", "2030-03-10", "09", "00"}, "대여기간",
       "잘못된 대여기간입니다. 다시 선택하여 주십시오!", 3, false},
      {"a return at the start", {"2030-03-10", "10", "00", "2030-03-10", "10", "00"}, "대여기간",
       "잘못된 대여기간입니다. 다시 선택하여 주십시오!", 3, false},
      {"an hour on one date", {"2030-03-10", "10", "00", "2030-03-10", "11", "00"}, nullptr, nullptr, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetPeriod(f, c.six);
    ClearMessages();
    EXPECT_EQ(f.CheckPeriodFields(), c.title == nullptr);
    if (!c.title) {
      EXPECT_TRUE(Messages().isEmpty());
      continue;
    }
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(LastMessage().title, QString::fromUtf8(c.title));
    EXPECT_EQ(LastMessage().text, QString::fromUtf8(c.text));
    // Turns the running number back into a box: 5 is the return box 2, the minute.
    QLineEdit* box = c.box < 3 ? f.txtSDt(c.box) : f.txtEDt(c.box - 3);
    EXPECT_EQ(box->text().isEmpty(), c.emptied);
    EXPECT_TRUE(box->hasFocus());
  }
  // The save refuses a reversed period of a stored order too.
  SetPeriod(f, {"2030-03-10", "15", "00", "2030-03-10", "09", "00"});
  // Taken as a stored order although none exists, to show that the period is checked on that path
  // too. The count of 0 afterwards confirms that nothing was written.
  f.pboolAdd = false;
  f.txtUpdate(2)->setText("홍길동");
  ClearMessages();
  f.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, "잘못된 대여기간입니다. 다시 선택하여 주십시오!");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RentOrder").toInt(), 0);
}

TEST_F(OrderFormTest, LeavingAChangedPeriodNamesTheBookedItemOrPricesTheNewPeriod) {
  // Books item 1 with serial SN-1 from the 20th to the 22nd. The order opened below holds the same
  // piece from the 10th to the 12th.
  const int other = Order("RStatus, S_Dt, E_Dt", {"0", "2030-03-20", "2030-03-22"});
  Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, RSerialNo) VALUES (?, 1, 1, 'SN-1')", {other});
  const int key = Order("RStatus", {"0"});
  Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, RSerialNo, GoodAmt) VALUES (?, 1, 1, 'SN-1', 22000)", {key});
  auto& f = Opened(key);
  ASSERT_EQ(f.fpSpreadRent->MaxRows(), 1);
  // Left unchanged: nothing is checked.
  ClearMessages();
  Leave(f.txtEDt(0));
  EXPECT_TRUE(Messages().isEmpty());

  gBusy = -1;
  f.txtEDt(0)->setText("2030-03-21");
  gBusy = 0;
  // Moving the return to the 21st runs into the other booking. The message names the item and its
  // serial, the changed box is emptied and the line keeps its old 22,000.
  Leave(f.txtEDt(0));
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().title, "대여불가!!!");
  EXPECT_EQ(LastMessage().text, kClash + "※ 예약불가 상품 : 카메라 A, 시리얼넘버 : SN-1\r\n");
  EXPECT_TRUE(f.txtEDt(0)->text().isEmpty());
  EXPECT_EQ(Line(f, 1), "22,000 + ");

  gBusy = -1;
  f.txtEDt(0)->setText("2030-03-13");
  gBusy = 0;
  ClearMessages();
  // The new period covers the 10th to the 12th, which this very order has already booked. Its own
  // lines must not count as a clash, so no message appears.
  Leave(f.txtEDt(0));
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
  EXPECT_EQ(f.PlOrderDate->text(), "3일 ");
  EXPECT_EQ(Line(f, 1), "30,000 + ");  // the month rate covers three days more cheaply
  EXPECT_EQ(f.txtUpdate(14)->text(), "30,000");
  EXPECT_EQ(f.txtUpdate(17)->text(), "30,000");
}

TEST_F(OrderFormTest, OneMonthOnFromTheThirtyFirstOfJanuaryEndsOnTheTwentyEighthOfFebruary) {
  const int key = Order("RStatus, S_Dt, S_Time, E_Dt, E_Time", {"0", "2024-01-01", "09", "2024-01-31", "09"});
  Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, GoodAmt) VALUES (?, 1, 2, 15)", {key});
  auto& f = Opened(key);
  ClearMessages();
  // Continues the order: the new period begins at the date and time at which the old one ended,
  // and the lines are priced again for it.
  f.BtnContinue_Click();
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
  QStringList six;
  for (int i = 0; i < 3; ++i) six << f.txtSDt(i)->text();
  for (int i = 0; i < 3; ++i) six << f.txtEDt(i)->text();
  EXPECT_EQ(six, (QStringList{"2024-01-31", "09", "00", "2024-02-28", "09", "00"}));
  EXPECT_EQ(f.PlOrderDate->text(), "28일 ");
  EXPECT_EQ(Line(f, 1), "420 + ");  // 28 days at 15 a day
}

// Needs neither form nor database, since both charges are static calculations on amounts.
TEST(OrderReturnCharge, OvertimeIsNeverARefundAndTheRefundKeepsItsBasis) {
  struct Case {
    const char* what;
    qint64 actual, planned;
    double rate;
    const char* overRate;
    qint64 expected;
  } overtime[] = {
      {"120,000 against 100,000 at 10 %", 120000, 100000, 10, "", 8000},
      {"OverRate 20 charges 80 %", 120000, 100000, 10, "20", 6400},
      {"rounded up to 100 won", 100050, 100000, 0, "", 100},
      {"a discount larger than the overtime: no refund", 105000, 100000, 30, "", 0},
  };
  for (const auto& c : overtime)
    EXPECT_EQ(dlgUpdateOrderStep2::OvertimeCharge(c.actual, c.planned, c.rate, c.overRate), c.expected) << c.what;
  // Here the unused part is discounted: (100,000 - 40,000) less 10 per cent is 54,000. A price of
  // 0 for the time used gives no refund, and neither does one higher than the planned price. The
  // result is positive; the form shows it with a minus sign.
  EXPECT_EQ(dlgUpdateOrderStep2::RefundCharge(100000, 40000, 10), 54000);
  EXPECT_EQ(dlgUpdateOrderStep2::RefundCharge(100000, 0, 10), 0);
  EXPECT_EQ(dlgUpdateOrderStep2::RefundCharge(40000, 50000, 0), 0);
}

TEST_F(OrderFormTest, TheEntryPanelRefusesBadTimesAndDatesAndAReturnBeforeTheDispatch) {
  const int key = Order("RStatus, RentAmt", {"1", 22000});
  Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, GoodAmt) VALUES (?, 1, 1, 22000)", {key});
  auto& f = Opened(key);
  // Sets the dispatch time that the third case is measured against; a return at 09:00 on the same
  // day lies before it.
  f.P_lINDt->setText("2030-03-10 10:00");
  // Opens the panel in which date and time of the return are entered. The time reaches the form
  // only when BtnUpdateFunc_Click(0) accepts it.
  f.BtnSelect_Click(1);
  EXPECT_TRUE(f.PlInOutDt->isVisible());
  struct Case {
    const char* date;
    const char* time;
    const char* title;
    const char* text;
    // A wrong format empties the box at fault, so a bad time keeps the date and the other way
    // round. A return before the dispatch is well formed and empties neither.
    int emptied;  // -1 none, 0 date, 1 time
  } cases[] = {
      {"2030-03-12", "24:00", "시간형식 오류!!!", "시간형식 오류!!! : 잘못된 시간형식입니다. 다시 입력하여 주십시오!", 1},
      {"2024-02-30", "10:00", "날짜형식 오류!!!", "날짜형식 오류!!! : 잘못된 일시형식입니다. 다시 입력하여 주십시오!", 0},
      {"2030-03-10", "09:00", "반납일시", "반납일시 : 반납일시는 출고일시 이후여야 합니다. 다시 입력하여 주십시오!", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    gBusy = -1;
    f.DTPInoutDt(0)->setText(c.date);
    f.DTPInoutDt(1)->setText(c.time);
    gBusy = 0;
    ClearMessages();
    f.BtnUpdateFunc_Click(0);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(LastMessage().title, QString::fromUtf8(c.title));
    EXPECT_EQ(LastMessage().text, QString::fromUtf8(c.text));
    EXPECT_EQ(f.DTPInoutDt(0)->text().isEmpty(), c.emptied == 0);
    EXPECT_EQ(f.DTPInoutDt(1)->text().isEmpty(), c.emptied == 1);
    // After a refusal the panel stays open for another attempt and the return time of the order
    // remains empty.
    EXPECT_TRUE(f.PlInOutDt->isVisible());
    EXPECT_TRUE(f.Pl_OUTDt->text().isEmpty());
  }
  // 23:59 is a time; a return 90 minutes late is charged its overtime.
  gBusy = -1;
  f.DTPInoutDt(0)->setText("2030-03-12");
  f.DTPInoutDt(1)->setText("11:30");
  gBusy = 0;
  ClearMessages();
  f.BtnUpdateFunc_Click(0);
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
  EXPECT_FALSE(f.PlInOutDt->isVisible());
  EXPECT_EQ(f.Pl_OUTDt->text(), "2030-03-12 11:30");
  // Measured from the planned return at 10:00 to 11:30.
  EXPECT_EQ(f.PlOrderOver->text(), "1시 30분 ");
  EXPECT_EQ(f.LblTitle(18)->text(), "초과시간");
  EXPECT_EQ(f.LblOrder(8)->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_EQ(f.txtUpdate(18)->text(), "8,000");  // the month rate 30,000 against two days of 11,000
  // Back a day early: the unused day is refunded.
  f.BtnSelect_Click(1);
  gBusy = -1;
  f.DTPInoutDt(0)->setText("2030-03-11");
  f.DTPInoutDt(1)->setText("10:00");
  gBusy = 0;
  f.BtnUpdateFunc_Click(0);
  EXPECT_EQ(f.LblOrder(8)->text(), "환불요금");
  EXPECT_EQ(f.PlOrderOver->text(), "1일 ");
  // Back on the 11th, one of the two booked days was used: 22,000 - 11,000 = 11,000, shown as a
  // negative amount because it goes back to the customer.
  EXPECT_EQ(f.txtUpdate(18)->text(), "-11,000");
}

TEST_F(OrderFormTest, TheBadCustomerCheckSendsOnlyTheKeptPrefixAndNumbersTheCases) {
  Exec("INSERT INTO Blacklist (RegType, RegDt, Bname, BJuminNo, RegNm, Remark) VALUES "
       "('11', '2031-01-02 10:00:00', '홍길동', '800101-1', '갑상회', '연체'), "
       "('11', '2031-01-01 10:00:00', '홍길순', '800101-1', '을상회', '분실')",
       {}, "central");
  auto& f = NewOrder();
  QList<QVariantList> sent;
  // Puts a recorder in front of the real dispatcher: it notes the arguments of the list check and
  // passes every call on, so the form still gets true results.
  adodb::SetProcedureDispatcher([&](adodb::Connection& c, const QString& name, QList<adodb::Parameter>& params,
                                    adodb::ResultData& out) {
    if (name.compare("sGet_CheckBlacklist", Qt::CaseInsensitive) == 0) {
      QVariantList values;
      for (const auto& p : params) values << p.value;
      sent << values;
    }
    return database::DispatchProcedure(c, name, params, out);
  });
  // A number whose check digit is wrong gets that verdict alone, never 정상인증.
  gBusy = -1;
  f.txtUpdate(4)->setText("800101-1234567");
  gBusy = 0;
  ClearMessages();
  f.BtnBlacklist_Click();
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, "주민등록번호 오류 : '주민등록번호'의 값이 잘못 되었습니다.");
  EXPECT_EQ(LastMessage().title, "주민등록번호 형식 오류");
  // A number that fails its own check digit is refused locally, and the central list is not asked.
  EXPECT_TRUE(sent.isEmpty());

  gBusy = -1;
  f.txtUpdate(4)->setText("800101-1234560");
  gBusy = 0;
  ClearMessages();
  f.BtnBlacklist_Click();
  gBusy = -1;
  // Typed without a dash; the argument must still come out as the six digits, a dash and the next
  // digit, "900101-2". The digits after that never leave the form.
  f.txtUpdate(4)->setText("9001012234561");
  gBusy = 0;
  f.BtnBlacklist_Click();
  // The recorder holds references to variables of this test, so the standard dispatcher has to be
  // back before they go out of scope.
  adodb::SetProcedureDispatcher(database::DispatchProcedure);
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[0].value(0).toString(), "800101-1");
  EXPECT_TRUE(sent[0].value(1).isNull());
  EXPECT_EQ(sent[1].value(0).toString(), "900101-2");
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_EQ(Messages()[0].title, "불량고객");
  // A customer found on the list gets a warning with the cases numbered from 1; one who is not
  // found gets a plain notice.
  EXPECT_EQ(Messages()[0].icon, vbExclamation);
  EXPECT_EQ(Messages()[0].text,
            "※ 불량고객 명단에 해당 고객에 대한 사례가 있습니다. \r\n\r\n\r\n"
            "1. 성명 : 홍길동\r\n\r\n 주민번호 : 800101-1\r\n\r\n 불량사유 : 연체\r\n\r\n 등록기관 : 갑상회\r\n\r\n\r\n"
            "2. 성명 : 홍길순\r\n\r\n 주민번호 : 800101-1\r\n\r\n 불량사유 : 분실\r\n\r\n 등록기관 : 을상회\r\n");
  EXPECT_EQ(Messages()[1].text, "정상인증 : 불량고객 명단에 해당 고객이 없습니다.");
  EXPECT_EQ(Messages()[1].icon, vbInformation);
}

// On the server another licensee's change, left open in a transaction, keeps
// the check waiting for nothing; a lock of the vendor's upkeep fails it
// within the central database's time-out with the server message.
TEST_F(OrderFormTest, TheBadCustomerCheckWaitsForNoOtherLicenseeAndGivesUpOnAHeldListWithTheServerMessage) {
  // The behaviour checked here rests on locks and open transactions between separate sessions, so
  // it needs the database server.
  REQUIRE_SERVER_ENGINE();
  PutCentralDatabaseOnServer();
  Exec("INSERT INTO Blacklist (RegType, RegDt, Bname, BJuminNo, RegNm, Remark, OwnRegNo) VALUES "
       "('11', '2031-01-02', '홍길동', '800101-1', '을상회', '연체', ?)",
       {kLicenseeB}, "central");
  const QString key = Scalar("SELECT MAX(BlackKey) FROM Blacklist", {}, "central").toString();
  const LicenseeRole b = AddLicenseeRole("central", kLicenseeB);
  auto& f = NewOrder();
  // Repeats the check with a valid number and cleared messages, so what is left in Messages
  // belongs to that one run.
  const auto check = [&] {
    gBusy = -1;
    f.txtUpdate(4)->setText("800101-1234560");
    gBusy = 0;
    ClearMessages();
    f.BtnBlacklist_Click();
  };
  RawSession other(ServerTarget("central", &b));
  // The transaction stays open while the form reads, so B's change to the row exists but is not
  // committed.
  ASSERT_EQ(other.Run("BEGIN"), "");
  ASSERT_EQ(other.Run("SELECT blacklist_change(" + key + ", '11', '2223334444', '홍길동', '800101-1', NULL, '을상회', '파손')"),
            "1");
  // An ACCESS SHARE lock goes together with ordinary reads, so on its own it must not hold the
  // check up either.
  ASSERT_EQ(other.Run("LOCK TABLE Blacklist IN ACCESS SHARE MODE"), "");
  check();
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(LastMessage().text.startsWith("※ 불량고객 명단에 해당 고객에 대한 사례가 있습니다.")) << LastMessage().text.toStdString();
  EXPECT_TRUE(LastMessage().text.contains("불량사유 : 연체")) << LastMessage().text.toStdString();  // B's change is not yet done
  // Ends B's transaction and frees its locks. An exclusive lock cannot be granted while another
  // session still holds one on the same table.
  other.Run("ROLLBACK");

  RawSession vendor(ServerTarget("central"));
  // Should it wait, the lock goes when the vendor's session is ended, and
  // the check then finds the row.
  ASSERT_TRUE(vendor.HoldLock("Blacklist", "ACCESS EXCLUSIVE"));
  // ACCESS EXCLUSIVE blocks plain reads as well, so the check now runs into its time-out. It must
  // report the server and not claim that the customer is absent from the list.
  check();
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, "★ 데이터베이스서버 상태를 확인하여 주십시오.!\r\n\r\n"
                                "★ 서버가 종료이거나 인터넷 연결이 안된 상태입니다.");
}

TEST_F(OrderFormTest, ClosingANewOrderWithTypedDataAsksFirst) {
  auto& f = NewOrder();
  ClearMessages();
  f.BtnFunc_Click(1);  // nothing typed: it closes at once
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_FALSE(IsFormLoaded("dlgUpdateOrderStep2"));

  auto& g = NewOrder();
  // Typed as key strokes, the way a user leaves unsaved data behind. The blank order just above
  // had none and closed without a question.
  testsupport::TypeText(g.txtUpdate(2), "김민준");
  ClearMessages();
  Answer(vbNo);
  g.BtnFunc_Click(1);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, "닫기 확인 : 입력하신 내용이 저장되지 않았습니다. 저장하지 않고 닫으시겠습니까?");
  // The preselected answer is no, so a hasty Enter keeps the typed data.
  EXPECT_EQ(LastMessage().defaultAnswer, vbNo);
  EXPECT_TRUE(IsFormLoaded("dlgUpdateOrderStep2"));
  Answer(vbYes);
  g.BtnFunc_Click(1);
  EXPECT_FALSE(IsFormLoaded("dlgUpdateOrderStep2"));
}

TEST_F(OrderFormTest, FieldsTakeTheirKeysMasksAndLimitsAsTyped) {
  auto& f = NewOrder();
  struct Case {
    int index;
    const char* typed;
    const char* shown;
  } cases[] = {
      {20, "20240115", "2024-01-15"},          // the date mask
      {7, "01012345678", "010-1234-5678"},     // the phone mask
      {10, "12a3 45", "12345"},                // the numeric set drops letters and blanks
      {21, "AB-12", "AB-12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    QLineEdit* box = f.txtUpdate(c.index);
    // Emptied and focused first, so the masks work on key strokes entering an empty box in turn.
    box->clear();
    box->setFocus();
    testsupport::TypeText(box, QString::fromUtf8(c.typed));
    EXPECT_EQ(box->text(), QString::fromUtf8(c.shown));
    if (c.index == 20) EXPECT_TRUE(f.txtUpdate(21)->hasFocus());  // a whole send date moves on
  }
  ClearMessages();
  f.txtUpdate(20)->clear();
  // Eight digits complete the mask, but there is no month 13. The box is emptied and the message
  // comes at once, without waiting for the box to be left.
  testsupport::TypeText(f.txtUpdate(20), "20241345");
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().title, "잘못된 날짜형식");
  EXPECT_TRUE(f.txtUpdate(20)->text().isEmpty());
  // A pasted phone number is cut to 15 characters.
  QApplication::clipboard()->setText("010-1234-5678 ext 123");
  f.txtUpdate(6)->clear();
  // Pasting goes past the handling of single keys, yet the length limit holds: the 13 characters
  // of the number, a blank and "e" make 15.
  QTest::keyClick(f.txtUpdate(6), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f.txtUpdate(6)->text(), "010-1234-5678 e");
  // Enter in the remarks of the customer moves to the discount rate.
  f.txtUpdate(24)->setFocus();
  QTest::keyClick(f.txtUpdate(24), Qt::Key_Return);
  EXPECT_TRUE(f.txtUpdate(15)->hasFocus());
}

// The field map's design: the focus tint on every box but the contract date,
// the level, the courier and the send date, shared with the box's panel; the
// period boxes in panels of their own; the maximum lengths; the level and the
// courier typed as the picker's search; the contract date's calendar button
// beside its box.
TEST_F(OrderFormTest, FocusTintsPanelsLengthsAndTheTypedSearchOfThePickers) {
  auto& f = NewOrder();
  const QColor tint(255, 224, 192);
  // Walks over the indexes that exist, so a box added to the array is checked too and must be
  // tinted unless it joins the exceptions below.
  for (int i : f.txtUpdate.Indexes()) {
    SCOPED_TRACE(i);
    f.txtUpdate(i)->setFocus();
    const bool tinted = f.txtUpdate(i)->palette().color(QPalette::Base) == tint;
    EXPECT_EQ(tinted, i != 0 && i != 5 && i != 19 && i != 20);
    // The panel around a box must take the colour together with it, or the tint would show a white
    // frame.
    if (tinted) EXPECT_EQ(f.PLtxtBack(i)->palette().color(QPalette::Window), tint);
  }
  f.txtEDt(1)->setFocus();
  EXPECT_EQ(f.txtEDt(1)->palette().color(QPalette::Base), tint);
  EXPECT_EQ(f.PlEDt(1)->palette().color(QPalette::Window), tint);
  f.txtSDt(0)->setFocus();
  // Once the focus has moved to another box, the panel it left is white again.
  EXPECT_EQ(f.PlEDt(1)->palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_EQ(f.PlSDt(0)->palette().color(QPalette::Window), tint);

  for (const auto& [index, length] : {std::pair{2, 100}, {13, 100}, {24, 500}, {20, 10}, {15, 5}})
    EXPECT_EQ(f.txtUpdate(index)->maxLength(), length) << index;
  EXPECT_GT(f.BtnRentDt(2)->x(), f.PLtxtBack(0)->x());

  // Pairs each box with the button that opens its picker: box 5 for the level with button 2, box
  // 19 for the courier with button 3.
  for (const auto& [index, button] : {std::pair{5, 2}, {19, 3}}) {
    SCOPED_TRACE(index);
    f.txtUpdate(index)->setText("한진택배");
    // Stands for an entry chosen earlier. Typing over it must drop this key, or the order would be
    // saved with an entry that no longer matches the text.
    f.txtUpdate(index)->setProperty("Tag", "7");
    f.txtUpdate(index)->setFocus();
    f.txtUpdate(index)->selectAll();
    testsupport::TypeText(f.txtUpdate(index), "우체");
    EXPECT_EQ(TagOf(f.txtUpdate(index)), "");  // a search, not a choice
    QString searched;
    OnModal("dlgBasicCode", [&](Form& d) { searched = static_cast<dlgBasicCode&>(d).TxtSerch->text(); });
    f.BtnSelect_Click(button);
    EXPECT_EQ(searched, "우체");
  }
}

TEST_F(OrderFormTest, TheOrderUpdatesItsCustomerButNotTheirStatusBranchOrTaxTypeAndANewNameIsANewCustomer) {
  // Three columns get values that an order must leave alone. The customer has no branch while the
  // login below is given 3, the key of the seeded branch, so a branch taken over from the login
  // would show in the check.
  Exec("UPDATE Customer SET CustStatus = '9', AgentCd = NULL, TaxType = '3' WHERE CustCd = 21");
  LoginAs(0, "0", 3);
  const int key = Order("RStatus, S_Dt, E_Dt", {"0", "2030-03-20", "2030-03-22"});
  Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, GoodAmt) VALUES (?, 1, 1, 22000)", {key});
  auto& f = Opened(key);
  gBusy = -1;
  f.txtUpdate(6)->setText("02-999-9999");
  gBusy = 0;
  ClearMessages();
  f.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1) << MessageTexts().join('\n').toStdString();
  EXPECT_EQ(LastMessage().text, "정상적으로 홍길동님의 대여건을 수정 하였습니다.");
  auto c = Query("SELECT CustStatus, AgentCd, TaxType, TelNo, CustNm FROM Customer WHERE CustCd = 21");
  ASSERT_EQ(c.rows.size(), 1);
  EXPECT_EQ(c.rows[0][0].toString(), "9");
  EXPECT_TRUE(c.rows[0][1].isNull());
  EXPECT_EQ(c.rows[0][2].toString(), "3");
  // The telephone number is what the order may change, and it does reach the customer's row.
  EXPECT_EQ(c.rows[0][3].toString(), "02-999-9999");

  // A name typed over the chosen customer's is a new customer; typed back, the key returns.
  Opened(key);
  // Selects the whole name so that the typed one replaces it instead of being added at the end.
  f.txtUpdate(2)->selectAll();
  testsupport::TypeText(f.txtUpdate(2), "김철수");
  EXPECT_TRUE(TagOf(f.txtUpdate(2)).isEmpty());
  f.txtUpdate(2)->selectAll();
  testsupport::TypeText(f.txtUpdate(2), "홍길동");
  EXPECT_EQ(TagOf(f.txtUpdate(2)), "21");
  f.txtUpdate(2)->selectAll();
  testsupport::TypeText(f.txtUpdate(2), "김철수");
  ClearMessages();
  f.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1) << MessageTexts().join('\n').toStdString();
  // The save under another name must not rename customer 21; the order is pointed at a newly added
  // customer instead.
  EXPECT_EQ(Scalar("SELECT CustNm FROM Customer WHERE CustCd = 21").toString(), "홍길동");
  const int newCust = Scalar("SELECT CustCd FROM RentOrder WHERE RentKey = ?", {key}).toInt();
  EXPECT_NE(newCust, 21);
  EXPECT_EQ(Scalar("SELECT CustNm FROM Customer WHERE CustCd = ?", {newCust}).toString(), "김철수");
}

// Enter, pressed through the customer block as the login window advises,
// opens the customer search and the level picker on the customer's own row
// or on none, and closes them without a change; the save then leaves the
// stored level as it is, also one another desk changed meanwhile. A level
// chosen by a double-click is saved.
TEST_F(OrderFormTest, EnterThroughTheCustomerBlockNeverChangesTheCustomersLevel) {
  Exec("INSERT INTO BasicCode (BasicCd, BasicType, Value1, IsUse, OrderKey, RegDt) "
       "VALUES (60, '15', '우수고객', '1', 9, '2030-01-01 00:00:00')");
  Exec("INSERT INTO Customer (CustCd, CustNm, CustType, CustLevel) VALUES (22, '김우수', '0', 60)");
  // In the third case the form has loaded level 60 while another desk stores 54. The save must
  // leave the 54, so it may not write back a level the user did not touch.
  const struct {
    const char* what;
    int cust;
    int meanwhile;  // the level another desk stores before the save, or 0
    int stored;     // -1: none
  } cases[] = {
      {"no level", 21, 0, -1},
      {"a level", 22, 0, 60},
      {"a level changed meanwhile", 22, 54, 54},
  };
  // Counts the goods made so far. The orders all cover the same dates, so one item shared between
  // them would be refused as booked twice.
  int good = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int key = Order("RStatus, S_Dt, E_Dt, CustCd", {"0", "2030-03-20", "2030-03-22", c.cust});
    Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, GoodStatus, SerialNo) VALUES (?, ?, '삼각대', '0', ?)",
         {10 + good, QString("T%1").arg(good), QString("SN-T%1").arg(good)});
    Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, GoodAmt) VALUES (?, 1, ?, 22000)", {key, 10 + good++});
    auto& f = Opened(key);
    // -1 stays if a dialog was never opened, which keeps that apart from the 0 the picker reports
    // when no row is marked.
    int searchStart = -1, pickerStart = -1;
    OnModal("dlgSerchCustom", [&](Form& d) {
      auto& search = static_cast<dlgSerchCustom&>(d);
      ASSERT_GE(search.fpSpread->MaxRows(), 1);
      searchStart = search.fpSpread->GetText(1, search.fpSpread->ActiveRow()).toInt();
      QTest::keyClick(search.fpSpread->View(), Qt::Key_Return);
    });
    OnModal("dlgBasicCode", [&](Form& d) {
      auto& picker = static_cast<dlgBasicCode&>(d);
      ASSERT_GE(picker.fpSpread->MaxRows(), 2);
      pickerStart = 0;
      // The picker marks the current level with a picture in column 1 and holds the level key in
      // column 2. If no row has the picture, pickerStart stays 0.
      for (int r = 1; r <= picker.fpSpread->MaxRows(); ++r)
        if (!picker.fpSpread->PictureAt(1, r).isNull()) pickerStart = picker.fpSpread->GetText(2, r).toInt();
      QTest::keyClick(picker.fpSpread->View(), Qt::Key_Return);
    });
    // Enter is sent through the block in the order of its fields. The name box opens the customer
    // search and the level box, the last one, opens the level picker.
    QWidget* const chain[] = {f.txtUpdate(2), f.CbCustType, f.txtUpdate(22), f.txtUpdate(23), f.txtUpdate(4), f.txtUpdate(5)};
    for (QWidget* w : chain) QTest::keyClick(w, Qt::Key_Return);
    EXPECT_EQ(searchStart, c.cust);
    EXPECT_EQ(pickerStart, c.cust == 22 ? 60 : 0) << "marked: the customer's level, or none";
    EXPECT_FALSE(forms::Find("dlgBasicCode"));
    EXPECT_EQ(f.focusWidget(), f.txtUpdate(6));
    // Written straight to the table while the form is open, so the form does not know about it.
    if (c.meanwhile) Exec("UPDATE Customer SET CustLevel = ? WHERE CustCd = ?", {c.meanwhile, c.cust});
    ClearMessages();
    f.BtnFunc_Click(0);
    ASSERT_EQ(MessageTexts(), QStringList{QString("정상적으로 %1님의 대여건을 수정 하였습니다.").arg(f.FieldText(2))});
    const QVariant level = Scalar("SELECT CustLevel FROM Customer WHERE CustCd = ?", {c.cust});
    // A missing level is turned into -1 to match the table of cases, because toInt alone would
    // make it 0.
    EXPECT_EQ(level.isNull() ? -1 : level.toInt(), c.stored);
  }

  // The level chosen by a double-click is the customer's from the save on.
  auto& f = Opened(Scalar("SELECT MAX(RentKey) FROM RentOrder").toInt());
  OnModal("dlgBasicCode", [&](Form& d) {
    Spread* s = static_cast<dlgBasicCode&>(d).fpSpread;
    int row = 0;
    for (int r = 1; r <= s->MaxRows(); ++r)
      if (s->GetText(3, r) == "우수고객") row = r;
    ASSERT_GT(row, 0);
    // The row is made active before the double-click is signalled, as a real mouse click would do.
    s->SetActiveCell(3, row);
    emit s->DblClick(3, row);
  });
  f.BtnSelect_Click(2);
  EXPECT_EQ(f.txtUpdate(5)->text(), "우수고객");
  ClearMessages();
  f.BtnFunc_Click(0);
  ASSERT_EQ(MessageTexts(), QStringList{"정상적으로 김우수님의 대여건을 수정 하였습니다."});
  // Customer 22 had 54 in the table after the last round, so the 60 found here was written by this
  // save.
  EXPECT_EQ(Scalar("SELECT CustLevel FROM Customer WHERE CustCd = 22").toInt(), 60);
}

// Enter on a calendar takes the day the user moved to; on the day it opened
// on, or on an empty box's today, it closes without a change.
TEST_F(OrderFormTest, EnterOnACalendarTakesOnlyADayTheUserMovedTo) {
  auto& f = NewOrder();
  const struct {
    const char* box;
    bool move;
    // One step down in the calendar is a week, which turns the 15th into the 22nd. Without a step,
    // Enter keeps the box as it was, also when it was empty.
    const char* after;
  } cases[] = {{"", false, ""}, {"2030-03-15", false, "2030-03-15"}, {"2030-03-15", true, "2030-03-22"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + (c.move ? " moved" : ""));
    gBusy = -1;
    f.txtUpdate(20)->setText(QString::fromUtf8(c.box));
    gBusy = 0;
    QTest::keyClick(f.txtUpdate(20), Qt::Key_Return);
    ASSERT_TRUE(f.PlMonthView->isVisible());
    // The keys reach the calendar's table of days, which holds its focus.
    auto* days = f.MonthView1->findChild<QTableView*>();
    ASSERT_TRUE(days);
    if (c.move) QTest::keyClick(days, Qt::Key_Down);
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_FALSE(f.PlMonthView->isVisible());
    EXPECT_EQ(f.txtUpdate(20)->text(), QString::fromUtf8(c.after));
  }
}

TEST_F(OrderFormTest, DeletingLinesOfAStoredOrderChangesOnlyTheGridUntilTheSave) {
  const int key = Order("RStatus", {"0"});
  Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, GoodAmt) VALUES (?, 1, 1, 22000), (?, 2, 2, 30)", {key, key});
  auto& f = Opened(key);
  ASSERT_EQ(f.fpSpreadRent->MaxRows(), 2);
  ClearMessages();
  Answer(vbYes);
  // Signals the delete button in column 7 of row 1. The question names the item, and after the yes
  // the second line moves up to row 1.
  emit f.fpSpreadRent->ButtonClicked(7, 1, 0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().title, "상품 삭제");
  EXPECT_EQ(LastMessage().text, "삭제확인 : 카메라 A에 대한 렌탈상품을 삭제하시겠습니까.?");
  ASSERT_EQ(f.fpSpreadRent->MaxRows(), 1);
  EXPECT_EQ(f.fpSpreadRent->GetText(1, 1), "2");
  Answer(vbYes);
  // The button that empties the whole list. The count shown drops to 0, yet both rows are still
  // stored, so closing without a save loses nothing.
  f.BtnRentFunc_Click(1);
  EXPECT_EQ(f.fpSpreadRent->MaxRows(), 0);
  EXPECT_EQ(f.lblCnt->text(), "0개의 상품");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RentOrderSub WHERE RentKey = ?", {key}).toInt(), 2);
}

}  // namespace

// --- the whole save and its notices ---------------------------------------------------------------

namespace {

TEST_F(OrderFormTest, ANewOrderIsSavedWithItsLinesAndNewCustomerAndTheListIsRefreshed) {
  // The list is opened first and then connected to the form, since the form reports a save to
  // whoever has connected.
  auto& list = orderformtest::OpenArrearsList();
  auto& f = NewOrder();
  orderformtest::ConnectList(f, list);
  gBusy = -1;
  f.txtUpdate(2)->setText("홍길동");
  gBusy = 0;
  SetPeriod(f, {"2030-03-11", "10", "00", "2030-03-12", "10", "00"});
  SetLines(f, {{1, ""}, {2, ""}});
  f.RentListAmt();
  // A dispatch time is enough for the save to store status 1, although the order was started as a
  // reservation.
  f.P_lINDt->setText("2030-03-11 10:00");
  ClearMessages();
  f.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1) << MessageTexts().join('\n').toStdString();
  EXPECT_EQ(LastMessage().title, "대여 접수완료");
  EXPECT_EQ(LastMessage().text, "정상적으로 홍길동님의 대여건을 접수 하였습니다.");
  EXPECT_FALSE(f.isVisible());
  const auto row = Query("SELECT RStatus, InShip, OrderAddAmt0, RAgentCd, CustCd, RentCnt, RentAmt FROM RentOrder");
  ASSERT_EQ(row.rows.size(), 1);
  const QVariantList& r = row.rows.first();
  EXPECT_EQ(r[0].toString(), "1");  // dispatched: saved as 출고중
  EXPECT_TRUE(r[1].isNull());       // 당사방문
  EXPECT_EQ(r[2].toLongLong(), 0);
  EXPECT_TRUE(r[3].isNull());
  // The name equals that of customer 21, but it was filled in without a key. Equal names are not
  // merged.
  EXPECT_NE(r[4].toInt(), 21);      // a typed customer is a new one
  EXPECT_EQ(Scalar("SELECT CustNm FROM Customer WHERE CustCd = ?", {r[4]}).toString(), "홍길동");
  EXPECT_EQ(r[5].toInt(), 2);
  EXPECT_EQ(r[6].toLongLong(), 11015);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RentOrderSub").toInt(), 2);
  // The arrears list that opened the form shows the new order, owing its total.
  ASSERT_EQ(list.fpSpread->MaxRows(), 2);
  EXPECT_EQ(list.fpSpread->GetText(1, 1), Scalar("SELECT RentKey FROM RentOrder").toString());
  EXPECT_EQ(list.fpSpread->GetText(15, 1), "11,015");
}

// The save is heard by the opener that connected last, with the order's key,
// and by no window that is only named: the arrears list is open and named in
// pFrm, as a window opening the form by name leaves it, yet is not searched.
TEST_F(OrderFormTest, ASaveReachesTheOpenerThatConnectedItAndNoOther) {
  struct Case {
    const char* what;
    bool namedAfter;  // pFrm set by name after the connections
    // The text "key" stands for the key of the saved order, which is known only after the save; an
    // empty list means that the opener hears nothing.
    QStringList first, second;
    int good;  // each case books goods of its own
  };
  const Case cases[] = {
      {"the later of two openers", false, {}, {"key"}, 1},
      {"an opener named after them by name alone", true, {}, {}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& list = orderformtest::OpenArrearsList();
    auto& f = NewOrder();
    // Plain objects serve as openers. They outlive the save, so silence on their side cannot come
    // from a receiver that is already gone.
    QObject first, second;
    QStringList heardFirst, heardSecond;
    f.ConnectOpener(&first, "frmRenterTypeSub", [&](const QString& key) { heardFirst << key; });
    f.ConnectOpener(&second, "frmRenterTypeSub", [&](const QString& key) { heardSecond << key; });
    // Assigning the name after the two connections means that a window has since opened the form
    // by name alone. Neither earlier opener may then be told.
    if (c.namedAfter) f.pFrm = "frmRenterDelay";
    gBusy = -1;
    f.txtUpdate(2)->setText("홍길동");
    gBusy = 0;
    SetPeriod(f, {"2030-03-11", "10", "00", "2030-03-12", "10", "00"});
    SetLines(f, {{c.good, ""}});
    f.RentListAmt();
    f.BtnFunc_Click(0);
    ASSERT_FALSE(f.isVisible()) << MessageTexts().join('\n').toStdString();
    const QString key = Scalar("SELECT MAX(RentKey) FROM RentOrder").toString();
    EXPECT_EQ(heardFirst, c.first);
    EXPECT_EQ(heardSecond, c.second.isEmpty() ? QStringList() : QStringList{key});
    // The list still shows its prepared "stale" cell, so it was not refreshed even though it is
    // open and, in the second case, named.
    EXPECT_EQ(list.fpSpread->GetText(4, 1), "stale");
    // Closes the windows so that the next case starts with a new list and a new form.
    orderformtest::UnloadQuietly();
  }
}

TEST_F(OrderFormTest, TheClientVariantTellsAnApprovalOnceAndThenTheDispatch) {
  SetInstallSetting("CorlinRegNo", "123-45-67890");
  const QString own = gOwnRegNo;
  gOwnRegNo = "1234567890";
  Exec("UPDATE Setup SET SMS_Msg7 = '[받는사람]님 [계약번호] 승인 [상품명칭]', SMS_Msg4 = '[예약자]님 출고 [대여예정일]'");
  Reload();
  // The message templates are loaded separately from the other settings, so the new texts need
  // this call besides Reload.
  GetSetupSMS();
  QStringList sent;
  // Records notices as kind, phone and text instead of sending them. The former sender is kept and
  // put back at the end, because this one refers to a local list.
  const auto old = orders::SetNoticeSender([&](const orders::Notice& n) { sent << n.kind + ":" + n.phone + ":" + n.text; });
  // The approver is stored but the approval time is not, so the approval becomes complete with the
  // first save below.
  const int key = Order("RStatus, S_Dt, E_Dt, ApproveCd", {"0", "2030-03-20", "2030-03-22", 7});
  Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, GoodAmt) VALUES (?, 1, 1, 22000)", {key});
  struct Step {
    const char* what;
    const char* approve;   // the approval time set before the save ("" keeps it)
    const char* dispatch;  // the dispatch time set before the save
    const char* notice;    // nullptr: none
  } steps[] = {
      {"approved", "2030-03-10 09:00", "", "7:010-1111-2222:홍길동님 R-0001 승인 [상품명칭]"},
      {"saved again", "", "", nullptr},
      {"dispatched after its approval", "", "2030-03-20 10:00", "4:010-1111-2222:홍길동님 출고 2030-03-20"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    sent.clear();
    // Loads the order again after each save, so the second step starts from the stored approval
    // time and must not announce it a second time.
    auto& f = Opened(key);
    if (*s.approve) f.PlApproveDt->setText(s.approve);
    if (*s.dispatch) f.P_lINDt->setText(s.dispatch);
    ClearMessages();
    f.BtnFunc_Click(0);
    ASSERT_EQ(Messages().size(), 1) << MessageTexts().join('\n').toStdString();
    EXPECT_EQ(LastMessage().title, "대여 수정완료");
    if (s.notice) EXPECT_EQ(sent, QStringList{QString::fromUtf8(s.notice)});
    else EXPECT_TRUE(sent.isEmpty()) << sent.join('\n').toStdString();
  }
  orders::SetNoticeSender(old);
  gOwnRegNo = own;
}

}  // namespace

// --- the customer search hands a customer to the form ------------------------------------------------

namespace {

// A row of the customer search: cells by column (1 key, 2 name, 3 number, 5 mobile, 7 level name,
// 13 kind, 14 level, 15-18 address and mail, 19-21 guarantor, 22 tax, 24-26 coupons, 28 representative,
// 31 company, 32 memo, 33 phone).
customerpicker::PickedRow CustomerRow(const QString& level, const QString& totalUses, const QString& usedUses) {
  // Column 33 is the last one used. The columns not listed below stay empty, and the 1-based
  // column numbers are moved down by one when the cells are filled.
  QStringList cells(33);
  const QPair<int, QString> set[] = {{1, "21"}, {2, "홍길동"}, {3, "800101-1234567"}, {5, "010-1111-2222"},
                                     {7, "쿠폰고객"}, {13, "0"}, {14, level}, {15, "12345"}, {16, "서울시"},
                                     {17, "1층"}, {18, "hong@example.com"}, {22, "2"}, {24, totalUses},
                                     {25, usedUses}, {26, "50000"}, {28, "홍대표"}, {31, "홍상회"}, {32, "단골"},
                                     {33, "02-123-4567"}};
  for (const auto& [c, v] : set) cells[c - 1] = v;
  return {cells, false};
}

TEST_F(OrderFormTest, TheCustomerSearchWritesTheCustomerAndCountsTheCoupon) {
  auto& f = NewOrder();
  struct Case {
    const char* what;
    const char* used;
    const char* thisUse;
    const char* message;  // nullptr: none but the question
    bool saveEnabled;
  } cases[] = {
      {"a first use", "", "1", nullptr, true},
      {"the last use", "9", "10", "쿠폰제 : 이용 쿠폰의 마지막 회차입니다. 확인 하여 주십시오.!!!", true},
      {"used up", "10", "11",
       "쿠폰제 : 이용 쿠폰의 사용 횟수를 초과 합니다. 대여를 하실수가 없습니다. 쿠폰 갱신 또는 고객등급을 변경하여 주십시오.!!!",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same form serves all cases, and the used-up coupon disables the save button, so button
    // and type are reset for each round.
    f.BtnFunc(0)->setEnabled(true);
    f.CbType->setCurrentIndex(0);
    ClearMessages();
    Answer(vbNo);  // keeps the rental type
    bool editorOpened = false;
    // In the used-up case the customer editor opens as a modal dialog so that the coupon can be
    // renewed; the callback notes it and closes it.
    if (!c.saveEnabled) OnModal("dlgUpdateCustomer", [&](Form& e) {
        editorOpened = e.Caption() == "고객 수정";
        e.Unload();
      });
    ASSERT_TRUE(customerpicker::HandBack("dlgUpdateOrderStep2", CustomerRow("54", "10", QString::fromUtf8(c.used))));
    EXPECT_EQ(TagOf(f.txtUpdate(2)), "21");
    EXPECT_EQ(f.txtUpdate(2)->text(), "홍길동");
    EXPECT_EQ(f.txtUpdate(4)->text(), "800101-1234567");
    EXPECT_EQ(TagOf(f.txtUpdate(5)), "54");
    EXPECT_EQ(f.txtUpdate(6)->text(), "02-123-4567");
    EXPECT_EQ(f.txtUpdate(22)->text(), "홍상회");
    EXPECT_EQ(f.CbTax->currentIndex(), 2);
    EXPECT_EQ(f.CbType->currentIndex(), 0);
    EXPECT_EQ(f.PLCoupon(0)->text(), "10");
    EXPECT_EQ(f.PLCoupon(1)->text(), QString::fromUtf8(c.thisUse));
    // Column 26 holds the price of the coupon. It is charged with the first use, recognised by the
    // empty count of uses.
    if (!*c.used) EXPECT_EQ(f.txtUpdate(17)->text(), "50,000");  // a first use charges the coupon
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_EQ(Messages()[0].text, "쿠폰렌탈 : 쿠폰제 고객입니다. 대여구분을 쿠폰렌탈로 변경 하시겠습니까?");
    EXPECT_EQ(Messages().size(), c.message ? 2 : 1);
    if (c.message) EXPECT_EQ(LastMessage().text, QString::fromUtf8(c.message));
    EXPECT_EQ(f.BtnFunc(0)->isEnabled(), c.saveEnabled);
    EXPECT_EQ(editorOpened, !c.saveEnabled);
  }
}

}  // namespace

namespace {

TEST_F(OrderFormTest, TheSmsButtonHandsTheCustomersMobileToTheSender) {
  // An empty file in the place of the messaging program, so that the form finds it there.
  QFile program(Home() + "/Pelliset");
  ASSERT_TRUE(program.open(QIODevice::WriteOnly));
  program.close();
  QStringList started;
  // Replaces the start of the program: the path is noted and success reported, and no process is
  // launched.
  SetSmsProgramStarter([&](const QString& path, const QStringList&) {
    started << path;
    return true;
  });
  auto& f = NewOrder();
  gBusy = -1;
  f.txtUpdate(2)->setText("홍길동");
  f.txtUpdate(2)->setProperty("Tag", "21");
  // A landline number in the mobile box. It must be refused, and the program must not be started
  // for it.
  f.txtUpdate(7)->setText("02-123-4567");
  gBusy = 0;
  ClearMessages();
  f.BtnSMS_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, "문자메시지 발송 확인 : 휴대번호가 없거나 발송대상이 없습니다.!!!");
  EXPECT_TRUE(started.isEmpty());
  gBusy = -1;
  f.txtUpdate(7)->setText("010-1111-2222");
  gBusy = 0;
  f.BtnSMS_Click(0);
  SetSmsProgramStarter({});
  EXPECT_EQ(started.size(), 1);
  // The order data reaches the program through this file, written before the start. Its size is
  // checked exactly, so a longer or shorter field in the record would be noticed.
  QFile data(Home() + "/SMSData");
  ASSERT_TRUE(data.open(QIODevice::ReadOnly));
  const QByteArray record = data.readAll();
  EXPECT_EQ(record.size(), 247);
  EXPECT_TRUE(record.contains("010-1111-2222"));
  EXPECT_TRUE(record.startsWith("S21"));
}

TEST_F(OrderFormTest, TheMailButtonAddressesTheComposeWindowToTheCustomer) {
  QList<QStringList> shown;
  QList<mailtest::ComposeShowing> showings;
  // Installed before the click so that the compose window is recorded when it appears; it must
  // show once, with this customer's name and address.
  mailtest::RecordCompose(&shown, &showings);
  auto& f = NewOrder();
  gBusy = -1;
  f.txtUpdate(2)->setText("홍길동");
  f.txtUpdate(13)->setText("hong@example.com");
  gBusy = 0;
  f.BtnSMS_Click(1);
  mailtest::ExpectOneSingleCompose(shown, showings, "홍길동", "hong@example.com");
}

}  // namespace

namespace {

// --- what the first day's use found --------------------------------------------

// A period moved by typing re-prices the lines at the save, however the
// focus left the boxes (the auto-advance of a typed date leaves them busy).
TEST_F(OrderFormTest, MovingAStoredOrdersReturnRePricesItsLinesAtTheSave) {
  const int key = Order("RStatus, RentAmt, RentToTalAmt", {"0", 30, 30});
  // Item 2 at 15 a day makes 30 for the stored two days. Moving the return to the 14th makes it
  // four days and 60.
  Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, GoodAmt) VALUES (?, 1, 2, 30)", {key});
  auto& f = Opened(key);
  f.txtEDt(0)->setFocus();
  f.txtEDt(0)->selectAll();
  testsupport::TypeText(f.txtEDt(0), "2030-03-14");
  ClearMessages();
  // Saved without leaving the box in between, so the new price must come from the save itself.
  f.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1) << MessageTexts().join('\n').toStdString();
  EXPECT_EQ(LastMessage().text, "정상적으로 홍길동님의 대여건을 수정 하였습니다.");
  const auto r = Query("SELECT E_Dt, RentDateNm, RentAmt, RentToTalAmt FROM RentOrder WHERE RentKey = ?", {key});
  ASSERT_EQ(r.rows.size(), 1);
  EXPECT_EQ(r.rows[0][0].toString(), "2030-03-14");
  // The length is stored with a trailing blank, as the form shows it, hence the trim.
  EXPECT_EQ(r.rows[0][1].toString().trimmed(), "4일");
  EXPECT_EQ(r.rows[0][2].toLongLong(), 60);  // four days at 15
  EXPECT_EQ(r.rows[0][3].toLongLong(), 60);
  EXPECT_EQ(Scalar("SELECT GoodAmt FROM RentOrderSub WHERE RentKey = ?", {key}).toLongLong(), 60);
}

// Back to "출고중": the overtime goes, and so does its share of the total.
TEST_F(OrderFormTest, TakingAReturnBackStoresTheTotalWithoutTheOvertime) {
  // The stored total of 30,000 consists of 22,000 rent and 8,000 overtime. Taking the return back
  // must remove both the overtime and its share of the total.
  const int key = Order("RStatus, RentAmt, RentToTalAmt, InDt, OutDt, OverTime, OverMoney",
                        {"2", 22000, 30000, "2030-03-10 10:00", "2030-03-12 18:00", "8시 ", 8000});
  Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, GoodAmt) VALUES (?, 1, 1, 22000)", {key});
  auto& f = Opened(key);
  ASSERT_EQ(f.txtUpdate(17)->text(), "30,000");
  f.CbStatus->setCurrentIndex(1);
  Answer(vbYes);
  ClearMessages();
  // Qt emits activated for a choice made by the user, not for setCurrentIndex, so the signal is
  // sent by hand.
  emit f.CbStatus->activated(1);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, "출고중 : 해당 대여건을 다시 출고중으로 변경 하시겠습니까?");
  EXPECT_EQ(f.txtUpdate(18)->text(), "");
  EXPECT_EQ(f.txtUpdate(17)->text(), "22,000");
  EXPECT_EQ(gBusy, 0);
  ClearMessages();
  f.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1) << MessageTexts().join('\n').toStdString();
  const auto r = Query("SELECT RStatus, OutDt, OverMoney, RentToTalAmt FROM RentOrder WHERE RentKey = ?", {key});
  ASSERT_EQ(r.rows.size(), 1);
  EXPECT_EQ(r.rows[0][0].toString(), "1");
  EXPECT_TRUE(r.rows[0][1].isNull());
  // Either form counts as no overtime, a NULL or a stored 0.
  EXPECT_TRUE(r.rows[0][2].isNull() || r.rows[0][2].toLongLong() == 0);
  EXPECT_EQ(r.rows[0][3].toLongLong(), 22000);
}

// The contract list's new contract: the form loaded, the dispatch box ticked
// without a click and "출고중" chosen, as the list does it; the dispatch time
// follows the planned start, and the contract saves as it opens.
TEST_F(OrderFormTest, ANewContractFromTheContractListSavesDispatchedAtThePlannedStart) {
  auto& f = forms::Get<dlgUpdateOrderStep2>();
  // Set by name, and before Load, so that the form prepares itself for a new order.
  forms::SetMember(&f, "pboolAdd", true);
  f.Load();
  // setChecked does not emit clicked, so the dispatch time must follow from the change of state
  // alone.
  f.Check1(2)->setChecked(true);
  EXPECT_EQ(f.P_lINDt->text(), "2030-03-10 10:00");  // the form's default start
  forms::SetMember(&f, "pFrm", QStringLiteral("frmRenter"));
  f.CbStatus->setCurrentIndex(1);
  f.ShowModeless();
  gBusy = -1;
  f.txtUpdate(2)->setText("홍길동");
  gBusy = 0;
  SetPeriod(f, {"2030-03-11", "10", "00", "2030-03-12", "10", "00"});
  // The dispatch time follows the planned start even though SetPeriod fills the boxes under the
  // busy flag.
  EXPECT_EQ(f.P_lINDt->text(), "2030-03-11 10:00");
  orderformtest::SetGoods(f, {{1, "카메라 A"}});
  f.RentListAmt();
  // Typed again, the start takes the dispatch time with it.
  f.txtSDt(1)->setText("11");
  EXPECT_EQ(f.P_lINDt->text(), "2030-03-11 11:00");
  ClearMessages();
  f.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1) << MessageTexts().join('\n').toStdString();
  EXPECT_EQ(LastMessage().text, "정상적으로 홍길동님의 대여건을 접수 하였습니다.");
  const auto r = Query("SELECT RStatus, InDt, S_Time FROM RentOrder");
  ASSERT_EQ(r.rows.size(), 1);
  EXPECT_EQ(r.rows[0][0].toString(), "1");
  // Compares the first 16 characters, down to the minute, and so ignores any seconds that are
  // stored.
  EXPECT_EQ(r.rows[0][1].toString().left(16), "2030-03-11 11:00");
  EXPECT_EQ(r.rows[0][2].toString(), "11");
}

// A return at or before the planned start: one message, and the time is not taken.
TEST_F(OrderFormTest, AReturnAtOrBeforeThePlannedStartIsRefusedOnce) {
  const int key = Order("RStatus, RentAmt", {"0", 22000});
  Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, GoodAmt) VALUES (?, 1, 1, 22000), (?, 2, 2, 30)",
       {key, key});
  auto& f = Opened(key);
  // No dispatch is stored here, so the return is measured against the planned start at 10:00, and
  // the message speaks of 대여일시. A return at exactly that time is refused as well.
  for (const char* time : {"09:00", "10:00"}) {
    SCOPED_TRACE(time);
    f.BtnSelect_Click(1);
    gBusy = -1;
    f.DTPInoutDt(0)->setText("2030-03-10");
    f.DTPInoutDt(1)->setText(time);
    gBusy = 0;
    ClearMessages();
    f.BtnUpdateFunc_Click(0);
    ASSERT_EQ(Messages().size(), 1) << MessageTexts().join('\n').toStdString();
    EXPECT_EQ(LastMessage().title, "반납일시");
    EXPECT_EQ(LastMessage().text, "반납일시 : 반납일시는 대여일시 이후여야 합니다. 다시 입력하여 주십시오!");
    // A refused return leaves the order as it was: the panel remains open, and no return time,
    // overtime or changed caption is left behind.
    EXPECT_TRUE(f.PlInOutDt->isVisible());
    EXPECT_TRUE(f.Pl_OUTDt->text().isEmpty());
    EXPECT_TRUE(f.PlOrderOver->text().isEmpty());
    EXPECT_TRUE(f.txtUpdate(18)->text().isEmpty());
    EXPECT_EQ(f.LblTitle(18)->text(), "초과시간");
  }
}

// A period the pricing refuses is reported once, not once per line.
TEST_F(OrderFormTest, ARefusedPeriodIsReportedOnceForAllLines) {
  auto& f = NewOrder();
  // Start and return are equal, a period of no length. It is set under the busy flag, so the
  // message can come only from the pricing below.
  SetPeriod(f, {"2030-03-11", "10", "00", "2030-03-11", "10", "00"});
  SetLines(f, {{1, "5,000"}, {2, "7"}});
  ClearMessages();
  f.RentListAmt();
  ASSERT_EQ(Messages().size(), 1) << MessageTexts().join('\n').toStdString();
  EXPECT_TRUE(LastMessage().text.contains("반납일시는 대여일시 이후여야 합니다.")) << LastMessage().text.toStdString();
  // Both lines lose their amounts, so no price from another period stays beside the refused one.
  EXPECT_EQ(Line(f, 1), " + ");
  EXPECT_EQ(Line(f, 2), " + ");
  EXPECT_EQ(gBusy, 0);
}

// "계약서" prints the stored order's contract.
TEST_F(OrderFormTest, TheContractButtonPrintsTheOrdersContract) {
  // Collects the paths of the documents that the form opens, so the printed contract can be read
  // back from the file.
  documents::OpenedCopies copies;
  ASSERT_TRUE(documents::InstallTestTemplate(documents::DocKind::Contract, "B"));
  const int key = Order();
  Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, GoodAmt) VALUES (?, 1, 1, 22000)", {key});
  auto& f = Opened(key);
  ClearMessages();
  f.BtnFunc_Click(3);
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
  ASSERT_EQ(copies.paths.size(), 1);
  workbook::WorkbookReader reader;
  workbook::SheetData sheet;
  // Reading stops at the first step that fails: if the copy cannot be opened, the sheet is not
  // asked for.
  ASSERT_TRUE(reader.Open(copies.paths[0]) && reader.ReadSheet("Vintrel", sheet));
  EXPECT_EQ(sheet.Text(10, 4), Scalar("SELECT C.CustNm FROM RentOrder R INNER JOIN Customer C ON C.CustCd = R.CustCd "
                                      "WHERE R.RentKey = ?", {key}).toString());  // D10
}

}  // namespace
