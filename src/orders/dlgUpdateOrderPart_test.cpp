// The partial extension: refusals, pricing with the VAT modes, the clash
// check, and the save of the new order in one transaction.
#include "orders/dlgUpdateOrderPart.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/UserAdminView.h"
#include "database/procedures/order_write.h"
#include "orders/OrderExtension.h"
#include "orders/dlgUpdateOrderStep2.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"
#include "tests/support/MarrowbyTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace vb;

namespace {

// The clash tests compare the whole message, so the run of blanks and the empty line after the
// heading belong to the expected text. One paragraph per clashing line follows it directly.
const QString kClashHead =
    QStringLiteral("대여불가! : 변경된 일시(시간)에 해당 상품이 예약 또는 대여가 되어 있습니다. (중복 예약)     \r\n\r\n");

// Gives the tests order 100 with three goods lines and a clock that stands exactly at that order's
// return, 2031-03-05 10:00. Opened brings up the dialog on that order, Cells reads a line's price
// columns, and Orders and SubLines count the rows that tell whether a save wrote something.
class OrderPartTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    FixClock("2031-03-05 10:00");
    Exec("DELETE FROM Setup");
    Exec("INSERT INTO Setup (SetupNo, AmtUp, AutoOrderNo, RentAmtType) VALUES (1, 0, '1', '0')");
    // Runs after the Setup row is inserted, so that the settings in force are the fixture's own
    // and not those of rows deleted just before.
    GetSetupData();
    DBCloseAll();
    Exec("INSERT INTO Customer (CustCd, CustNm, CustType) VALUES (21, '홍길동', '0')");
    // AmtD1 is what a one-day extension charges: 10,000 for the camera, 20,000 for the lamp and
    // 5,000 for the tripod. The bag's 0 serves the tests of a line without a price.
    Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, GoodStatus, SerialNo, BarCode, AmtD1) VALUES "
         "(1, 'C01', '카메라', '0', 'S-1', 'B-1', 10000), (2, 'C02', '조명', '0', 'S-2', 'B-2', 20000), "
         "(3, 'C03', '삼각대', '0', 'S-3', 'B-3', 5000), (4, 'C04', '가방', '0', 'S-4', 'B-4', 0)");
    // The old order: back on 2031-03-05 10:00 ("반납중"), three lines.
    Exec("INSERT INTO RentOrder (RentKey, RStatus, RType, RentCd, OrderDt, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min, "
         "CustCd, InShip, OrderNm, RateCnt, RentCnt, RentAmt, RentToTalAmt, RTaxType, AdminCd, RegDt) VALUES "
         "(100, '2', '0', '02031030100001', '2031-03-01', '2031-03-01', '10', '00', '2031-03-05', '10', '00', 21, "
         "'1', '김주문', 10, 3, 140000, 140000, '0', 7, '2031-03-01 09:00:00')");
    Lines(100, {1, 2, 3});
  }
  // The hooks and gBusy outlive a test, so one that stops half-way would pass them on to the next.
  // They are reset first, so that the forms are unloaded with neither in force.
  void TearDown() override {
    orders::testing::SetExtensionLineHook({});
    orders::testing::SetExtensionPriceHook({});
    gBusy = 0;
    if (auto* d = forms::Existing<dlgUpdateOrderPart>()) d->Unload();
    if (auto* f = forms::Existing<dlgUpdateOrderStep2>()) {
      f->fpSpreadRent->SetMaxRows(1);
      f->Unload();
    }
    MarrowbyTest::TearDown();
  }
  // RSeq counts from 1 in the order of the list, so a line's grid row equals its place in it. The
  // stored 40,000 matches no one-day price of these goods, so a line that still shows it has not
  // been priced.
  void Lines(int key, const QList<int>& goods) {
    int seq = 0;
    for (int g : goods)
      Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, RSerialNo, RBarCode, GoodAmt, GoodVat) "
           "VALUES (?, ?, ?, ?, ?, 40000, 0)",
           {key, ++seq, g, QStringLiteral("S-%1").arg(g), QStringLiteral("B-%1").arg(g)});
  }
  // The dialog as the order form leaves it, with the new return typed.
  dlgUpdateOrderPart& Opened(const QString& ret = "2031-03-06 10:00") {
    auto& d = forms::Get<dlgUpdateOrderPart>();
    // The start equals the stored return of order 100; a save with another start is refused, which
    // one case of ARefusedSaveKeepsTheDialogAndItsLines relies on.
    const QStringList start{"2031-03-05", "10", "00"};
    for (int i = 0; i < 3; ++i) d.txtSDt(i)->setText(start[i]);
    d.Sp_GetOrderSub(100);
    if (!ret.isEmpty()) {
      // "2031-03-06 10:00" is split by position: 0 to 9 the date, 11 and 12 the hour, 14 and 15
      // the minute. Filling the boxes shows no clash yet; the tests bring on the check by a click,
      // a lost focus, the VAT combo or the save.
      d.txtEDt(0)->setText(ret.left(10));
      d.txtEDt(1)->setText(ret.mid(11, 2));
      d.txtEDt(2)->setText(ret.mid(14, 2));
    }
    d.ShowModeless();
    return d;
  }
  // Joins the amount and the VAT column. An empty VAT cell leaves the text ending in " + ", which
  // keeps it apart from a VAT of "0".
  static QString Cells(dlgUpdateOrderPart& d, int row) {
    return d.fpSpread->GetText(6, row) + " + " + d.fpSpread->GetText(7, row);
  }
  int Orders() { return Scalar("SELECT COUNT(*) FROM RentOrder").toInt(); }
  int SubLines() { return Scalar("SELECT COUNT(*) FROM RentOrderSub").toInt(); }
};

TEST_F(OrderPartTest, TheSaveRefusesAWholeOrderNoLinesAndNoPeriod) {
  struct Case {
    const char* what;
    const char* ret;
    int choose;  // -1 all (as loaded), 0 none
    const char* text;
    const char* title;
  };
  // The first case needs no click, because loading chooses all three lines and a choice of the
  // whole order is what it expects to be refused.
  const Case cases[] = {
      {"every line chosen", "2031-03-06 10:00", -1,
       "부분연장 : 전체 상품에 대한 대여기간 연장은 해당 대여건에서 반납일시를 조정하여 주십시오.", "상품선택"},
      {"no line chosen", "2031-03-06 10:00", 0, "부분연장 : 대여 연장처리 하실 상품을 선택하여 주십시오.!!!", "상품선택"},
      {"no return", "", 1, "부분연장 : 대여 연장처리 일시를 입력하신후 계속 진행하여 주십시오.!!!", "반납일시"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& d = Opened(QString::fromUtf8(c.ret));
    EXPECT_EQ(d.lblCnt->text(), "총 3건의 상품이 선택 되었습니다.");
    if (c.choose == 0) {
      // QCheckBox does not emit clicked when setChecked is called, so the handler is run by hand,
      // as a user's click would run it.
      d.Check1->setChecked(false);
      d.Check1_Click();
      EXPECT_EQ(d.lblCnt->text(), "총 0건의 상품이 선택 되었습니다.");
    } else if (c.choose == 1) {
      // Leaves two of three lines chosen. With all three the refusal of a whole order would be met
      // instead of the one for the missing return.
      d.fpSpread_Click(3, 2);  // one line less
    }
    ClearMessages();
    d.BtnFunc_Click(0);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(LastMessage().text, c.text);
    EXPECT_EQ(LastMessage().title, c.title);
    EXPECT_TRUE(d.IsLoaded());
    EXPECT_EQ(Orders(), 1);
    d.Unload();
  }
}

TEST_F(OrderPartTest, PricesTheChosenLinesInWholeWonByTheVatMode) {
  auto& d = Opened();
  d.fpSpread_Click(2, 3);  // the tripod comes back
  EXPECT_EQ(d.fpSpread->GetText(8, 3), "0");
  EXPECT_EQ(d.lblCnt->text(), "총 2건의 상품이 선택 되었습니다.");
  EXPECT_EQ(Cells(d, 1), "10,000 + ");
  EXPECT_EQ(d.txtUpdate(17)->text(), "30,000");
  // The Tag keeps a blank after the day count, while the saved order's RentDateNm is expected
  // without it.
  EXPECT_EQ(d.PlOrderDate->property("Tag").toString(), "1일 ");

  d.CbTax->setCurrentIndex(1);  // "별도"
  // "별도" adds 10 percent on top: 10,000 + 1,000 and 20,000 + 2,000 make the 33,000 of the total.
  EXPECT_EQ(Cells(d, 1), "10,000 + 1,000");
  EXPECT_EQ(Cells(d, 2), "20,000 + 2,000");
  EXPECT_EQ(d.txtUpdate(17)->text(), "33,000");

  d.CbTax->setCurrentIndex(2);  // "포함": net to the whole won, VAT the rest
  // 10,000 / 1.1 is 9,090.9, shown as 9,091, which leaves 909 for the VAT; 20,000 gives 18,181.8,
  // so 18,182 and 1,818. The two parts add up to the price again, and the total stays at 30,000.
  EXPECT_EQ(Cells(d, 1), "9,091 + 909");
  EXPECT_EQ(Cells(d, 2), "18,182 + 1,818");
  EXPECT_EQ(d.txtUpdate(17)->text(), "30,000");
  // The line that is not chosen keeps its amount as loaded.
  EXPECT_EQ(Cells(d, 3), "40,000 + ");
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(OrderPartTest, AClashIsShownWithItsParagraphAndTheReturnDateIsTypedAgain) {
  Exec("INSERT INTO RentOrder (RentKey, RStatus, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min) VALUES "
       "(200, '0', '2031-03-05', '20', '00', '2031-03-07', '10', '00')");
  // The lamp is booked from 03-05 20:00 to 03-07 10:00, which overlaps the extension from 03-05
  // 10:00 to 03-06 10:00.
  Lines(200, {2});
  auto& d = Opened();
  // A value that no pricing here would produce; finding it unchanged after the check shows that a
  // clash stops before the total is written.
  d.txtUpdate(17)->setText("5,000");
  d.PeriodBox_LostFocus(false, 2);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().title, "대여불가!!!");
  EXPECT_EQ(LastMessage().text, kClashHead + "※ 예약불가 상품 : 조명, 시리얼넘버 : S-2\r\n");
  EXPECT_TRUE(d.txtEDt(0)->text().isEmpty());
  EXPECT_EQ(d.txtSDt(0)->text(), "2031-03-05");
  EXPECT_EQ(d.txtUpdate(17)->text(), "5,000");  // nothing priced

  // The same clash found by a click on a line is shown too.
  d.txtEDt(0)->setText("2031-03-06");
  ClearMessages();
  // The click takes the camera out of the choice, but the lamp stays chosen, so the clash remains
  // and must be reported from this path as well.
  d.fpSpread_Click(3, 1);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().title, "대여불가!!!");
  EXPECT_TRUE(d.txtEDt(0)->text().isEmpty());
  // A typed date that is no date is refused as it is completed, and with a
  // blank box a change of the VAT mode checks nothing.
  ClearMessages();
  // The text has the full ten characters, so the change handler judges it at once, without waiting
  // for the focus to leave the box.
  d.txtEDt(0)->setText("2031-13-01");
  ASSERT_FALSE(Messages().isEmpty());
  EXPECT_EQ(Messages().first().title, "잘못된 일시");
  EXPECT_TRUE(d.txtEDt(0)->text().isEmpty());
  ClearMessages();
  d.CbTax->setCurrentIndex(1);
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(OrderPartTest, TheOrderFormOpensItAndTheSaveWritesTheNewOrderWithItsLines) {
  auto& f = forms::Get<dlgUpdateOrderStep2>();
  f.pboolAdd = false;
  f.pFrm = "frmOrder";
  f.Sp_GetOrder(100);
  ASSERT_EQ(f.fpSpreadRent->MaxRows(), 3);
  // The handler is registered before the command is run, because BtnFunc_Click(4) shows the dialog
  // modally and returns only when it is closed.
  OnModal("dlgUpdateOrderPart", [&](Form& form) {
    auto& d = static_cast<dlgUpdateOrderPart&>(form);
    EXPECT_EQ(d.txtSDt(0)->text() + " " + d.txtSDt(1)->text() + ":" + d.txtSDt(2)->text(), "2031-03-05 10:00");
    EXPECT_EQ(d.fpSpread->MaxRows(), 3);
    d.txtEDt(0)->setText("2031-03-06");
    d.txtEDt(1)->setText("10");
    d.txtEDt(2)->setText("00");
    d.fpSpread_Click(2, 2);  // the lamp comes back
    d.CbTax->setCurrentIndex(1);
    d.BtnFunc_Click(0);
  });
  ClearMessages();
  f.BtnFunc_Click(4);
  ASSERT_FALSE(Messages().isEmpty());
  EXPECT_EQ(LastMessage().text, "처리완료 : 정상적으로 선택하신 상품에 대해서 출고처리 완료 하였습니다.");
  EXPECT_EQ(LastMessage().title, "연장처리 완료");
  // A successful save unloads the dialog by itself; the refused saves in the other tests leave it
  // loaded.
  EXPECT_EQ(forms::Existing<dlgUpdateOrderPart>(), nullptr);

  // RentKey is selected last because its value is not known beforehand: the comparison stops after
  // the first 21 columns, and the key then serves to find the new order's lines. The amounts are
  // camera 10,000 plus tripod 5,000 with 10 percent VAT, 16,500.
  const auto row = Query("SELECT RStatus, RType, RentCd, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min, CustCd, RGoodCd, "
                         "RentCnt, RentAmt, RentToTalAmt, RTaxType, InDt, InShip, OrderNm, RateCnt, RentDateNm, "
                         "OrderDt, RentKey FROM RentOrder WHERE RentKey <> 100")
                       .rows;
  ASSERT_EQ(row.size(), 1);
  const QVariantList& o = row.first();
  QStringList got;
  // NULL gets a text of its own, since toString would turn it into an empty string. This matters
  // for RateCnt, which is 10 in the old order and must be NULL in the new one.
  for (int i = 0; i < 21; ++i) got << (o.value(i).isNull() ? QStringLiteral("NULL") : o.value(i).toString());
  EXPECT_EQ(got, (QStringList{"1", "0", "02031030500001", "2031-03-05", "10", "00", "2031-03-06", "10", "00", "21", "1",
                              "2", "16500", "16500", "1", "2031-03-05 10:00", "1", "김주문", "NULL", "1일", "2031-03-05"}));
  const auto lines =
      Query("SELECT RSeq, GoodCd, RSerialNo, GoodAmt, GoodVat FROM RentOrderSub WHERE RentKey = ? ORDER BY RSeq",
            {o.value(21)})
          .rows;
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], (QVariantList{1, 1, "S-1", 10000, 1000}));
  EXPECT_EQ(lines[1], (QVariantList{2, 3, "S-3", 5000, 500}));
  // The old order is as it was.
  EXPECT_EQ(Query("SELECT RStatus, E_Dt, RentCnt, RentToTalAmt FROM RentOrder WHERE RentKey = 100").rows.first(),
            (QVariantList{"2", "2031-03-05", 3, 140000}));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RentOrderSub WHERE RentKey = 100").toInt(), 3);
}

// An order still out after its return time keeps its goods until they come
// back; the extension carries them on from it and is no clash with it.
TEST_F(OrderPartTest, AnOrderStillOutPastItsReturnIsExtended) {
  // Status 1 with the clock at 15:00 puts the order five hours past its 10:00 return. The goods
  // are still held by order 100 then, and the check must not count that as a clash.
  Exec("UPDATE RentOrder SET RStatus = '1' WHERE RentKey = 100");
  FixClock("2031-03-05 15:00");
  auto& f = forms::Get<dlgUpdateOrderStep2>();
  f.pboolAdd = false;
  f.pFrm = "frmOrder";
  f.Sp_GetOrder(100);
  OnModal("dlgUpdateOrderPart", [&](Form& form) {
    auto& d = static_cast<dlgUpdateOrderPart&>(form);
    d.txtEDt(0)->setText("2031-03-07");
    d.txtEDt(1)->setText("10");
    d.txtEDt(2)->setText("00");
    d.fpSpread_Click(2, 2);
    d.BtnFunc_Click(0);
  });
  ClearMessages();
  f.BtnFunc_Click(4);
  ASSERT_FALSE(Messages().isEmpty());
  EXPECT_EQ(LastMessage().title, "연장처리 완료") << LastMessage().text.toStdString();
  const auto row = Query("SELECT RentKey, ReNewRentKey, RentCnt FROM RentOrder WHERE RentKey <> 100").rows;
  ASSERT_EQ(row.size(), 1);
  // The new order points back to the one it carries on from.
  EXPECT_EQ(row[0][1].toInt(), 100);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RentOrderSub WHERE RentKey = ?", {row[0][0]}).toInt(), row[0][2].toInt());
  // The order it carries on from is left as it was.
  EXPECT_EQ(Scalar("SELECT RStatus FROM RentOrder WHERE RentKey = 100").toString(), "1");
}

TEST_F(OrderPartTest, AFailingLineWritesNothingAndShowsNoCompletion) {
  auto& d = Opened();
  d.fpSpread_Click(2, 2);
  // The hook throws at the second line, when the first has already had its turn. Unchanged counts
  // in both tables then show that a save broken off part-way leaves nothing behind.
  orders::testing::SetExtensionLineHook([](int seq) {
    if (seq == 2) throw adodb::DbError(adodb::kErrIntegrity, QStringLiteral("line refused"));
  });
  const int orders0 = Orders(), lines0 = SubLines();
  ClearMessages();
  d.BtnFunc_Click(0);
  EXPECT_EQ(Orders(), orders0);
  EXPECT_EQ(SubLines(), lines0);
  // Checked before the number of messages, so that a completion message shown beside the error is
  // reported under its own name.
  for (const ShownMessage& m : Messages()) EXPECT_NE(m.title, "연장처리 완료");
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(LastMessage().text.contains("line refused"));
}

TEST_F(OrderPartTest, TheSaveChecksAndPricesAgainUnderTheLocks) {
  auto& d = Opened();
  d.fpSpread_Click(2, 2);
  ASSERT_EQ(d.txtUpdate(17)->text(), "15,000");
  // Another workstation books the camera after the pricing.
  adodb::Connection other;
  // A second connection makes the booking, so the dialog has no way to know of it except by
  // reading the database again at the save.
  ConnectTenant(other);
  other.Open();
  other.Execute("INSERT INTO RentOrder (RentKey, RStatus, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min) VALUES "
                "(300, '0', '2031-03-05', '12', '00', '2031-03-08', '10', '00')");
  other.Execute("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd) VALUES (300, 1, 1)");
  other.Close();
  // Counted after the other booking, so order 300 is already included and the comparison concerns
  // the dialog's save alone.
  const int orders0 = Orders();
  ClearMessages();
  d.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().title, "대여불가!!!");
  EXPECT_EQ(LastMessage().text, kClashHead + "※ 예약불가 상품 : 카메라, 시리얼넘버 : S-1\r\n");
  EXPECT_EQ(Orders(), orders0);
  EXPECT_TRUE(d.IsLoaded());
  EXPECT_TRUE(d.txtEDt(0)->text().isEmpty());

  // A line without a price blocks the save as well.
  Exec("DELETE FROM RentOrderSub WHERE RentKey = 300");
  Exec("UPDATE RentOrderSub SET GoodCd = 4, RSerialNo = 'S-4' WHERE RentKey = 100 AND RSeq = 3");
  // The grid was filled when the dialog opened, so it has to be opened afresh to show the changed
  // line.
  d.Unload();
  auto& again = Opened();
  again.fpSpread_Click(2, 2);
  ClearMessages();
  again.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().title, "연장요금");
  EXPECT_TRUE(LastMessage().text.endsWith("※ 요금없음 상품 : 가방, 시리얼넘버 : S-4"));
  EXPECT_EQ(Orders(), orders0);
}

TEST_F(OrderPartTest, TheSaveNeedsTheRentalModulesInsertRight) {
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID) VALUES (7, '김담당', 'kim')");
  // Read and update are granted and insert is not, so a refusal can come only from the insert
  // right.
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsInsert, IsUpdate) VALUES (7, 'A0001', '1', '0', '1')");
  LoginAs(7, "1");
  // The rights are read with the connection open, after the login has changed, and before the
  // dialog is used.
  ASSERT_TRUE(DBOpenConnection());
  LoadUserRights();
  DBCloseAll();
  auto& d = Opened();
  d.fpSpread_Click(2, 2);
  ClearMessages();
  d.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(LastMessage().text.startsWith("※ 해당 메뉴에 대한 사용권한이 없습니다.")) << LastMessage().text.toStdString();
  EXPECT_EQ(Orders(), 1);
  EXPECT_TRUE(d.IsLoaded());
}

// The "부분반납" command of the order form, from each status of the old order:
// the new order is reserved or dispatched as the old one was; a cancelled
// order handed nothing out and is refused at the command and by the database.
TEST_F(OrderPartTest, TheExtensionFollowsTheOldOrdersStatusAndRefusesACancelledOne) {
  struct Case {
    const char* old;
    const char* made;  // the new order's status; nullptr: refused
  };
  const Case cases[] = {{"0", "0"}, {"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.old);
    // The order made for the previous status would hold the same goods over the same day and clash
    // with the next extension. It would also spoil the queries that expect one order besides 100.
    Exec("DELETE FROM RentOrderSub WHERE RentKey <> 100");
    Exec("DELETE FROM RentOrder WHERE RentKey <> 100");
    Exec("UPDATE RentOrder SET RStatus = ? WHERE RentKey = 100", {QString::fromLatin1(c.old)});
    // Zeroed so that the totals do not carry over between statuses. After the save they must read
    // 2 orders and 155,000: the old 140,000 plus 10,000 and 5,000.
    Exec("UPDATE Customer SET RENT_CNT = 0, RENT_AMT = 0, T_DelayAmt = 0 WHERE CustCd = 21");
    auto& f = forms::Get<dlgUpdateOrderStep2>();
    f.pboolAdd = false;
    f.pFrm = "frmOrder";
    f.Sp_GetOrder(100);
    // A cancelled order must not show the dialog: a modal without a handler fails.
    if (c.made) {
      OnModal("dlgUpdateOrderPart", [&](Form& form) {
        auto& d = static_cast<dlgUpdateOrderPart&>(form);
        d.txtEDt(0)->setText("2031-03-06");
        d.txtEDt(1)->setText("10");
        d.txtEDt(2)->setText("00");
        d.fpSpread_Click(2, 2);  // the lamp comes back
        d.BtnFunc_Click(0);
      });
    }
    ClearMessages();
    f.BtnFunc_Click(4);
    ASSERT_FALSE(Messages().isEmpty());
    if (!c.made) {
      EXPECT_EQ(LastMessage().text, database::orders::kExtensionCancelledMessage);
      EXPECT_EQ(LastMessage().title, "부분반납");
      EXPECT_EQ(Orders(), 1);
      f.fpSpreadRent->SetMaxRows(1);
      f.Unload();
      continue;
    }
    EXPECT_EQ(LastMessage().title, "연장처리 완료") << LastMessage().text.toStdString();
    EXPECT_EQ(Scalar("SELECT RStatus FROM RentOrder WHERE RentKey <> 100").toString(), c.made);
    // The customer's totals count the new order, in the same transaction.
    EXPECT_EQ(Query("SELECT RENT_CNT, RENT_AMT, T_DelayAmt FROM Customer WHERE CustCd = 21").rows.first(),
              (QVariantList{2, 155000, 155000}));
    f.fpSpreadRent->SetMaxRows(1);
    f.Unload();
  }

  // The database refuses it too, whatever the dialog was given.
  auto& d = Opened();
  // Order 100 still has status 4 from the last case of the loop. Opening the dialog directly goes
  // round the refusal at the command, so the save itself has to be turned down.
  d.fpSpread_Click(2, 2);
  ClearMessages();
  d.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(LastMessage().text.contains(database::orders::kExtensionCancelledMessage))
      << LastMessage().text.toStdString();
  EXPECT_TRUE(d.IsLoaded());
  EXPECT_EQ(Orders(), 1);
}

// Refusals at the save keep the dialog open with the user's choice of lines.
TEST_F(OrderPartTest, ARefusedSaveKeepsTheDialogAndItsLines) {
  struct Case {
    const char* what;
    // Runs after the lines are chosen and before the save, so that it makes the period wrong in
    // one point while the choice stays valid.
    std::function<void(dlgUpdateOrderPart&)> spoil;
    const char* title;  // of the one message; nullptr: any
    const char* text;   // contained in it
  };
  const Case cases[] = {
      {"a return minute that is no ten", [](dlgUpdateOrderPart& d) { d.txtEDt(2)->setText("5"); }, "반납 예정시간(분)",
       "잘못된 반납 예정시간(분)입니다. 00,10,20,30,40,50분의 형식으로 입력하여 주십시오.!"},
      {"a return hour of 24", [](dlgUpdateOrderPart& d) { d.txtEDt(1)->setText("24"); }, "반납 예정시간",
       "잘못된 반납 예정시간입니다."},
      {"a start other than the stored return",
       [](dlgUpdateOrderPart& d) {
         // With gBusy off zero the box takes the text as if the program had written it; the hour
         // becomes 12 while the stored return stays at 10.
         gBusy = -1;
         d.txtSDt(1)->setText("12");
         gBusy = 0;
       },
       nullptr, "부분연장 : 대여건의 반납일시가 저장된 반납일시와 다릅니다. 대여건을 먼저 저장하신후 다시 진행하여 주십시오."},
      {"a return before the start",
       [](dlgUpdateOrderPart& d) {
         gBusy = -1;
         d.txtEDt(0)->setText("2031-03-04");
         gBusy = 0;
       },
       nullptr, "대여기간 : 반납일시는 대여일시 이후여야 합니다."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& d = Opened();
    d.fpSpread_Click(2, 2);
    ASSERT_EQ(d.nSelectCnt, 2);
    c.spoil(d);
    ClearMessages();
    d.BtnFunc_Click(0);  // F2
    ASSERT_EQ(Messages().size(), 1);
    if (c.title) EXPECT_EQ(LastMessage().title, c.title);
    EXPECT_TRUE(LastMessage().text.contains(QString::fromUtf8(c.text))) << LastMessage().text.toStdString();
    EXPECT_TRUE(d.IsLoaded());
    // The count and the lamp's "0" together show that the choice was kept as made and not loaded
    // anew.
    EXPECT_EQ(d.nSelectCnt, 2);
    EXPECT_EQ(d.fpSpread->GetText(8, 2), "0");
    EXPECT_EQ(Orders(), 1);
    d.Unload();
  }
}

// A price call that fails part-way changes no line: the grid and the total
// stay as the last pricing left them.
TEST_F(OrderPartTest, AFailedPriceCallLeavesEveryLineAndTheTotalAsTheyWere) {
  auto& d = Opened();
  d.fpSpread_Click(2, 2);
  ASSERT_EQ(d.txtUpdate(17)->text(), "15,000");
  // Row 1 is priced before the hook throws at row 3. Row 1 still showing no VAT therefore means
  // that results reach the grid only after the last line has been priced.
  orders::testing::SetExtensionPriceHook([](int row) {
    if (row == 3) throw adodb::DbError(adodb::kErrIntegrity, QStringLiteral("price refused"));
  });
  ClearMessages();
  d.CbTax->setCurrentIndex(1);  // "별도" would change every chosen line
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(LastMessage().text.contains("price refused"));
  EXPECT_EQ(Cells(d, 1), "10,000 + ");
  EXPECT_EQ(Cells(d, 3), "5,000 + ");
  EXPECT_EQ(d.txtUpdate(17)->text(), "15,000");
  orders::testing::SetExtensionPriceHook({});
  // The combo already stands on "별도" and would emit no change, so the handler is called directly.
  // 15,000 plus 10 percent gives the 16,500.
  d.CbTax_Click();
  EXPECT_EQ(Cells(d, 1), "10,000 + 1,000");
  EXPECT_EQ(d.txtUpdate(17)->text(), "16,500");
}

// A line whose goods has no price: "별도" shows a VAT of 0, "포함" both 0s.
TEST_F(OrderPartTest, ALineWithoutAPriceShowsTheModesZeros) {
  Exec("UPDATE RentOrderSub SET GoodCd = 4, RSerialNo = 'S-4' WHERE RentKey = 100 AND RSeq = 3");
  auto& d = Opened();
  d.fpSpread_Click(2, 2);
  EXPECT_EQ(Cells(d, 3), " + ");
  d.CbTax->setCurrentIndex(1);
  EXPECT_EQ(Cells(d, 3), " + 0");
  // The camera alone counts: 10,000 + 1,000. The line without a price adds nothing, and showing it
  // raises no refusal; that comes at the save.
  EXPECT_EQ(d.txtUpdate(17)->text(), "11,000");
  d.CbTax->setCurrentIndex(2);
  EXPECT_EQ(Cells(d, 3), "0 + 0");
}

TEST_F(OrderPartTest, EveryLineThatClashesHasItsOwnParagraph) {
  Exec("INSERT INTO RentOrder (RentKey, RStatus, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min) VALUES "
       "(200, '0', '2031-03-05', '20', '00', '2031-03-07', '10', '00')");
  // Camera and tripod are booked elsewhere and the lamp between them is free. One message must
  // name both, in grid order and under a single heading.
  Lines(200, {1, 3});
  auto& d = Opened();
  ClearMessages();
  d.PeriodBox_LostFocus(false, 2);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, kClashHead + "※ 예약불가 상품 : 카메라, 시리얼넘버 : S-1\r\n"
                                             "※ 예약불가 상품 : 삼각대, 시리얼넘버 : S-3\r\n");
}

TEST_F(OrderPartTest, TheReturnTimeCheck) {
  struct Case {
    int box;
    const char* text;
    const char* title;
  };
  // "2031-02-30" has the right shape but is no day of the calendar, "24" lies past the last hour,
  // "7" lacks its leading zero and "15" is not a full ten.
  const Case cases[] = {{0, "2031-02-30", "반납 예정일"}, {1, "24", "반납 예정시간"}, {1, "7", "반납 예정시간"},
                        {2, "15", "반납 예정시간(분)"}};
  auto& d = Opened("");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The other boxes are emptied so that the refusal can be traced to the box under test.
    for (int i = 0; i < 3; ++i) d.txtEDt(i)->clear();
    gBusy = -1;  // written as the program writes, without the typing aids
    d.txtEDt(c.box)->setText(QString::fromUtf8(c.text));
    gBusy = 0;
    ClearMessages();
    EXPECT_FALSE(d.CheckReturnTime());
    EXPECT_EQ(LastMessage().title, c.title);
    EXPECT_TRUE(d.txtEDt(c.box)->text().isEmpty());
  }
  // The last refusal emptied its box too, so all three are empty now and the check passes. A
  // missing return is refused elsewhere, at the save.
  EXPECT_TRUE(d.CheckReturnTime());
}

}  // namespace
