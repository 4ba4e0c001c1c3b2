/*
 * Drives the order form through its commands against a test database and checks the messages, the
 * stored rows and the state the form is left in. A test seeds its rows, fills a form with
 * NewOrder, queues an answer where a question is expected, clicks, and then reads the results. The
 * base fixture refuses every order line at the write, so a save that passes all its checks still
 * fails there; the tests can thus see both what stops a save early and what a failed write leaves
 * behind. The payments panel tests build on the same fixture and add a stored order with payments.
 */
#include "orders/OrderFormTestKit.h"
#include "orders/dlgUpdateOrderStep2.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/UserAdminView.h"
#include "orders/OrderWrite.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"
#include "tests/support/FakeForm.h"
#include "tests/support/MarrowbyTest.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace vb;

namespace {

// Seeds one customer and two goods. The tests rely on that single customer: a count of 1 after a
// save shows that no second customer was left in the table.
class OrderSaveTest : public orderformtest::Fixture {
 protected:
  void SetUp() override {
    SetUpOrderForm(false);
    Exec("INSERT INTO Customer (CustCd, CustNm, CustType) VALUES (21, '홍길동', '0')");
    Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus, SerialNo, AmtD1) VALUES "
         "(1, '카메라 A', '0', 'SN-1', 10000), (2, '조명 B', '0', 'SN-2', 5000)");
    // Whatever the write does, a line that reaches it fails: these tests
    // are about what the save decides before and after the write.
    oldHook_ = orders::testing::SetLineHook(
        [](int) { throw adodb::DbError(adodb::kErrIntegrity, QStringLiteral("line refused")); });
  }
  void TearDown() override {
    // The previous hook goes back in, so the refusing one does not reach tests that run later.
    orders::testing::SetLineHook(oldHook_);
    orderformtest::Fixture::TearDown();
  }

  // A new order for 홍길동 with the given goods, 2030-03-11 10:00 to 2030-03-12 10:00.
  dlgUpdateOrderStep2& NewOrder(const QList<int>& goods) {
    auto& f = orderformtest::OpenBlank("frmOrder");
    f.txtUpdate(0)->setText("2030-03-10");
    f.txtUpdate(2)->setText("홍길동");
    // A number is filled in so that the save does not ask about a missing one. The duplicate test
    // also relies on its hyphen.
    f.lblOrderNo->setText("R-100");
    const char* period[6] = {"2030-03-11", "10", "00", "2030-03-12", "10", "00"};
    for (int i = 0; i < 3; ++i) {
      f.txtSDt(i)->setText(period[i]);
      f.txtEDt(i)->setText(period[i + 3]);
    }
    QList<std::pair<int, QString>> named;
    for (int g : goods) named.append({g, g == 1 ? "카메라 A" : "조명 B"});
    orderformtest::SetGoods(f, named);
    // Messages raised while the form was being filled are dropped, so those a test reads come from
    // its own clicks.
    ClearMessages();
    return f;
  }
  // Counts all orders, including those a test seeded itself; hence some tests expect 1 and not 0
  // after a refused save.
  qint64 Orders() { return Scalar("SELECT COUNT(*) FROM RentOrder").toLongLong(); }
  QStringList Titles() {
    QStringList out;
    for (const auto& m : Messages()) out << m.title;
    return out;
  }

 private:
  orders::testing::LineHook oldHook_;
};

// Each case spoils one valid order and expects the message of the check that should catch it, with
// the form still open and no order written.
TEST_F(OrderSaveTest, ChecksStopTheSaveWithTheirMessages) {
  struct Case {
    const char* what;
    std::function<void(dlgUpdateOrderStep2&)> arrange;
    const char* title;
    const char* text;
  };
  // The cases reach different stages of RunSave: the first two stop in EntryChecks, the next two
  // at the required fields, then one at the period check, and the last two in SettleStatus.
  const Case cases[] = {
      {"no goods", [](auto& f) { f.fpSpreadRent->SetMaxRows(0); }, "렌탈접수",
       "렌탈상품 선택 : 선택된 렌탈상품이 없습니다. 상품을 선택하여 주십시오.!!!"},
      {"identical period",
       [](auto& f) {
         for (int i = 0; i < 3; ++i) f.txtEDt(i)->setText(f.txtSDt(i)->text());
       },
       "대여기간", "잘못된 대여기간입니다. 대여기간이 동일합니다. 다시 선택하여 주십시오!"},
      {"no contract date", [](auto& f) { f.txtUpdate(0)->clear(); }, "계약일시",
       "계약일시은(는) 필수항목입니다. 반드시 입력하여 주십시오."},
      {"no customer and a return before the start: the required field first",
       [](auto& f) {
         // Two faults at once: the missing name must be reported, because the required fields are
         // checked before the period.
         f.txtUpdate(2)->clear();
         f.txtEDt(0)->setText("2030-03-11");
         f.txtEDt(1)->setText("09");
       },
       "고객성명", "고객성명은(는) 필수항목입니다. 반드시 입력하여 주십시오."},
      {"a return before the start", [](auto& f) {
         // The return becomes 09:00 on the day the rental starts at 10:00, one hour too early.
         f.txtEDt(0)->setText("2030-03-11");
         f.txtEDt(1)->setText("09");
       },
       "대여기간", "잘못된 대여기간입니다. 다시 선택하여 주십시오!"},
      {"a reservation without its end minute", [](auto& f) { f.txtEDt(2)->clear(); }, "대여기간",
       "대여기간 : 대여일시와 반납일시를 확인하여 주십시오."},
      {"dispatch status without its time", [](auto& f) { f.CbStatus->setCurrentIndex(1); }, "출고처리",
       "출고중 : 출고일시가 없습니다.! 출고일시를 선택하여 주십시오.!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& f = NewOrder({1});
    c.arrange(f);
    f.BtnFunc_Click(0);
    // Fatal on purpose: without a message there is nothing for LastMessage to read.
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_EQ(LastMessage().title, c.title);
    EXPECT_EQ(LastMessage().text, c.text);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Orders(), 0);
  }
}

TEST_F(OrderSaveTest, AClashAtSaveWritesNothing) {
  // Order 50 holds item 2 until 12:00 on 2030-03-11, and the new order starts at 10:00 that day,
  // so they overlap by two hours. Item 1 is free, so the message must name item 2.
  Exec("INSERT INTO RentOrder (RentKey, RStatus, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min) "
       "VALUES (50, '0', '2030-03-10', '10', '00', '2030-03-11', '12', '00')");
  Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd) VALUES (50, 1, 2)");
  auto& f = NewOrder({1, 2});
  f.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().title, "대여불가!!!");
  EXPECT_EQ(LastMessage().text,
            "대여불가! : 변경된 일시(시간)에 해당 상품이 예약 또는 대여가 되어 있습니다. (중복 예약)     \r\n\r\n"
            "※ 예약불가 상품 : 조명 B, 시리얼넘버 : SN-2");
  EXPECT_EQ(Orders(), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Customer").toInt(), 1);
  EXPECT_TRUE(f.isVisible());
}

// This order passes the checks and fails only at the refused line. The opener's name must survive
// in pFrm, since RefreshOpener clears it only after a successful save, and neither order nor
// customer may remain stored.
TEST_F(OrderSaveTest, AFailedWriteKeepsTheFormOpenAndRefreshesNothing) {
  auto& list = orderformtest::OpenArrearsList();
  auto& f = NewOrder({1});
  orderformtest::ConnectList(f, list);
  f.BtnFunc_Click(0);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.pFrm, "frmRenterDelay");
  EXPECT_EQ(f.txtUpdate(2)->text(), "홍길동");
  EXPECT_EQ(list.fpSpread->GetText(4, 1), "stale");  // not refreshed
  EXPECT_FALSE(Titles().contains("대여 접수완료"));
  EXPECT_EQ(Orders(), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Customer").toInt(), 1);
}

TEST_F(OrderSaveTest, DuplicateContractNumbersAndChecksThatCannotRun) {
  // The stored number has no hyphen while the form holds "R-100"; both sides are compared without
  // hyphens, so they match. The query does not look at the status, so an order with status 3
  // counts too.
  Exec("INSERT INTO RentOrder (RentKey, RStatus, RentCd) VALUES (60, '3', 'R100')");
  auto& f = NewOrder({1});
  f.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().title, "계약번호 중복");
  EXPECT_EQ(LastMessage().text, "계약번호 중복!!! : 이미 등록된 계약번호입니다. 다시 확인하여 주십시오.!");
  EXPECT_EQ(Orders(), 1);

  // A duplicate query that fails is no "no duplicate": the save stops.
  f.lblOrderNo->setText("R-200");
  // Renaming the table makes the duplicate query itself fail. Afterwards Orders() cannot be used,
  // so the customers are counted instead.
  Exec("ALTER TABLE RentOrder RENAME TO RentOrderGone");
  ClearMessages();
  f.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Customer").toInt(), 1);
}

// The save reads the amount from the Tag: 20000 gives the unpaid message and leaves status 2,
// while 0 and -5000 lead to the completion question, where Yes sets 3. The write is refused
// afterwards, but the chosen status stays on the form to be checked.
TEST_F(OrderSaveTest, CompletionIsBlockedOnlyByAPositiveUnpaidAmount) {
  struct Case {
    const char* unpaid;  // the Tag of PlDelayAmt
    bool asked;
    int status;  // chosen when the write is reached
  };
  const Case cases[] = {{"20000", false, 2}, {"0", true, 3}, {"-5000", true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unpaid);
    auto& f = NewOrder({1});
    f.P_lINDt->setText("2030-03-11 10:00");
    // Without a return time the save would stop before it looks at the unpaid amount.
    f.Pl_OUTDt->setText("2030-03-12 09:00");
    f.CbStatus->setCurrentIndex(2);
    f.PlDelayAmt->setText(QString::fromUtf8(c.unpaid));
    f.PlDelayAmt->setProperty("Tag", QString::fromUtf8(c.unpaid));
    if (c.asked) Answer(vbYes);
    f.BtnFunc_Click(0);
    EXPECT_EQ(Titles().contains("대여완료"), c.asked);
    EXPECT_EQ(Titles().contains("반납처리"), !c.asked);
    EXPECT_EQ(f.CbStatus->currentData().toInt(), c.status);
  }
}

// The user's insert right is first missing for A0000 only, then for A0001 only, so each half
// passes only if the save asks for the right of the correct module.
TEST_F(OrderSaveTest, TheSaveNeedsTheRightOfItsModule) {
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID) VALUES (7, '김담당', 'kim')");
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsInsert) VALUES (7, 'A0000', '1', '0'), "
       "(7, 'A0001', '1', '1')");
  LoginAs(7, "1");
  ASSERT_TRUE(DBOpenConnection());
  LoadUserRights();
  DBCloseAll();
  auto& f = NewOrder({1});
  f.BtnFunc_Click(0);  // a reservation: the reservation module's insert right
  EXPECT_FALSE(Messages().isEmpty());
  EXPECT_FALSE(Titles().contains("대여불가!!!"));
  EXPECT_EQ(Orders(), 0);
  EXPECT_TRUE(f.isVisible());

  // With a dispatch time the reservation is saved dispatched: the rental
  // module's right, refused before the status moves.
  Exec("UPDATE AdminView SET IsInsert = CASE ModuleCd WHEN 'A0000' THEN '1' ELSE '0' END WHERE AdminCd = 7");
  // The rights are loaded again after the table changes, so that the next click is judged by the
  // new values.
  ASSERT_TRUE(DBOpenConnection());
  LoadUserRights();
  DBCloseAll();
  f.P_lINDt->setText("2030-03-11 10:00");
  ClearMessages();
  f.BtnFunc_Click(0);
  EXPECT_FALSE(Messages().isEmpty());
  // Still the reservation status: the right is checked before SettleStatus would move it to
  // dispatched.
  EXPECT_EQ(f.CbStatus->currentText(), "예약");
  EXPECT_EQ(Orders(), 0);
}

class OrderPaymentsPanelTest : public OrderSaveTest {
 protected:
  // Order 10 has a total of 50000, a payment of 30000, a refund of 5000 and a bill of 20000 that
  // has no paid date.
  void SetUp() override {
    OrderSaveTest::SetUp();
    Exec("INSERT INTO RentOrder (RentKey, RStatus, RType, CustCd, RentToTalAmt) VALUES (10, '3', '0', 21, 50000)");
    Exec("INSERT INTO OrderPayment (OrderPayID, RentKey, CustCd, PayStatus, ReqMonth, PaidDt, PaidAmt) VALUES "
         "(1, 10, 21, '0', '203003', '2030-03-01', 30000), (2, 10, 21, '2', '203003', '2030-03-02', 5000), "
         "(3, 10, 21, '1', '203004', NULL, 20000)");
  }
};

TEST_F(OrderPaymentsPanelTest, RefundsLowerThePaidAmountAndARefusedDeleteKeepsThePayment) {
  auto& f = NewOrder({1});
  // A key in the tag marks the order as stored, so the payment commands do not ask to save it
  // first.
  f.SetRentKeyTag("10");
  f.txtUpdate(17)->setText("50,000");
  f.Sp_GetOrderPayment(10);
  // All three rows are listed, but the bill does not count: 30000 less 5000 is 25000 paid, and
  // 50000 less 25000 leaves 25000 unpaid.
  EXPECT_EQ(f.fpSpread->MaxRows(), 3);
  EXPECT_EQ(f.PlPayAmt(0)->text(), "25,000원");
  EXPECT_EQ(f.PlPayAmt(1)->text(), "25,000원");
  EXPECT_EQ(f.PlDelayAmt->text(), "25,000");

  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID) VALUES (7, '김담당', 'kim')");
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsDelete) VALUES (7, 'A0001', '1', '0')");
  LoginAs(7, "1");
  ASSERT_TRUE(DBOpenConnection());
  LoadUserRights();
  DBCloseAll();
  f.fpSpread->SetActiveCell(1, 1);
  ClearMessages();
  // No answer is queued, because the missing delete right must stop the command before it asks for
  // confirmation.
  f.BtnPayFunc_Click(1);
  EXPECT_FALSE(Messages().isEmpty());
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OrderPayment WHERE OrderPayID = 1").toInt(), 1);

  // With the right, Yes deletes the payment and reloads the panel.
  Exec("UPDATE AdminView SET IsDelete = '1' WHERE AdminCd = 7");
  ASSERT_TRUE(DBOpenConnection());
  LoadUserRights();
  DBCloseAll();
  Answer(vbYes);
  f.BtnPayFunc_Click(1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OrderPayment WHERE OrderPayID = 1").toInt(), 0);
  // Only the refund and the bill are left, so the paid amount falls to 0 less 5000.
  EXPECT_EQ(f.PlPayAmt(0)->text(), "-5,000원");
}

}  // namespace

namespace {

// One form serves all three commands. The messages are cleared before each click, so that each
// expected message can only come from that click.
TEST_F(OrderSaveTest, TaxInvoiceContractAndTrackingCommands) {
  // The invoice it prepares is tested with the editor (src/tax).
  auto& f = NewOrder({1});
  // An order that has its invoice is not prefilled again.
  Exec("INSERT INTO RentOrder (RentKey, RStatus, RTaxNo) VALUES (70, '3', '1-2-3')");
  f.SetRentKeyTag("70");
  ClearMessages();
  f.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().title, "세금계산서");

  // The contract of an order never saved is refused in words.
  f.SetRentKeyTag("");
  ClearMessages();
  f.BtnFunc_Click(3);
  EXPECT_EQ(LastMessage().title, "계약서");

  // A tracking address that is not http or https opens nothing.
  f.BtnSMS(2)->setProperty("Tag", "ftp://track.example/?no=1");
  ClearMessages();
  f.BtnSMS_Click(2);
  EXPECT_EQ(LastMessage().text, "운송장 조회실패 : 해당 택배회사에 운송장 조회 주소가 없습니다. 확인하여 주십시오.!!!");
}

}  // namespace
