// The money side as a new user meets it: a monthly rental's bill beside an
// extra charge, bills collected whole and in part through the payment editor,
// a rent changed after the bill generation listed it, and an order moved to
// another customer between its payments.
#include "billing/BillRun.h"
#include "billing/PaymentWrite.h"
#include "billing/dlgUpdatePayment.h"
#include "billing/frmRenterDelay.h"
#include "cashbook/ModRentAmt.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ScreenValues.h"
#include "database/procedures/customers.h"
#include "orders/OrderWrite.h"
#include "codes/CodePickerTargets.h"
#include "rental_lists/RentalListTestFixture.h"
#include "tests/support/TypeText.h"

#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace vb;

namespace {

class MoneySideTest : public RentalListTest {
 protected:
  void SetUp() override {
    RentalListTest::SetUp();
    hong_ = AddCustomer("홍길동");
    OrderRow o;
    o.status = "1";
    o.type = "1";
    o.cust = hong_;
    o.total = 100000;
    o.start = "2024-03-01";
    o.end = "";
    key_ = AddOrder(o);
  }
  void TearDown() override {
    for (const char* name : {"dlgUpdatePayment", "frmRenterDelay"})
      if (Form* f = forms::Find(QString::fromLatin1(name))) f->Unload();
    RentalListTest::TearDown();
  }
  // The rentals sGet_ChareTarget lists for March.
  int MarchTargets() {
    EXPECT_TRUE(DBOpenConnection());
    adodb::Recordset rs;
    int n = 0;
    if (DBOpenRecordsetInto(rs, "EXEC sGet_ChareTarget ?", {"202403"}))
      for (; !rs.Eof(); rs.MoveNext()) ++n;
    DBCloseAll();
    return n;
  }
  bool BillMarch(qint64 amount = 100000) {
    EXPECT_TRUE(DBOpenConnection());
    const bool ok = billing::WriteMonthBills("202403", {{key_, hong_, amount}});
    DBCloseAll();
    return ok;
  }
  qint64 BillId() {
    return Scalar("SELECT OrderPayID FROM OrderPayment WHERE PayStatus = '1' AND PayType = 2").toLongLong();
  }
  // Collects `amount` of the bill through the payment editor, opened on the
  // bill as the billing list opens it.
  void Collect(qint64 amount) {
    OnModal("dlgUpdatePayment", [&](Form& form) {
      auto& d = static_cast<dlgUpdatePayment&>(form);
      d.OptType(0)->click();
      d.txtUpdate(2)->clear();
      testsupport::TypeText(d.txtUpdate(2), QString::number(amount));
      // A bill carries no means: the collection names one, as the save requires.
      d.txtUpdate(1)->setText("계좌입금");
      codepicker::SetTag(d.txtUpdate(1), "63");
      d.BtnFunc_Click(0);
      if (IsFormLoaded("dlgUpdatePayment")) d.BtnFunc_Click(1);
    });
    forms::Get<dlgUpdatePayment>().OpenForRow("frmRenterCharge", QString::number(key_), QString::number(hong_),
                                              "홍길동", qint32(BillId()));
  }
  // Status and amount of March's rent rows, bills first.
  QStringList RentRows() {
    QStringList out;
    for (const QVariantList& r :
         Query("SELECT PayStatus, PaidAmt, CashCd FROM OrderPayment WHERE ReqMonth = '202403' AND PayType = 2 "
               "ORDER BY PayStatus DESC, OrderPayID")
             .rows)
      out << r[0].toString() + ":" + QString::number(r[1].toLongLong()) + (r[2].isNull() ? "" : "+cash");
    return out;
  }
  qint64 DelayAmt(qint64 cust) {
    return Scalar("SELECT T_DelayAmt FROM Customer WHERE CustCd = ?", {cust}).toLongLong();
  }
  int TotalsDisagree() {
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM Customer C WHERE ") +
                  database::customers::TotalsDisagreeSql(QStringLiteral("C")))
        .toInt();
  }
  void DeleteRow(qint64 id) {
    ASSERT_TRUE(DBOpenConnection());
    EXPECT_TRUE(DBExecute("EXEC sD_OrderPayment ?", {id}));
    DBCloseAll();
  }
  // A late fee (fee type 9) of 5,000 paid in `month` on `day`, by `means`.
  cashbook::RentalPayment LateFee(const QString& month, const QString& day, std::optional<qint64> means = {}) {
    cashbook::RentalPayment p;
    p.rentKey = key_;
    p.payStatus = "0";
    p.reqMonth = month;
    p.paidDt = day;
    p.payType = 9;
    p.paidType = means;
    p.paidAmt = 5000;
    EXPECT_TRUE(DBOpenConnection());
    EXPECT_TRUE(cashbook::InsertRentalPayment(p));
    DBCloseAll();
    return p;
  }
  qint64 hong_ = 0, key_ = 0;
};

TEST_F(MoneySideTest, AnExtraChargeLeavesTheMonthToBillAndACollectionKeepsTheRestOwed) {
  // The customer pays a 5,000 late fee in March: March still has its bill to write.
  LateFee("202403", "2024-03-20");
  EXPECT_EQ(MarchTargets(), 1);
  ASSERT_TRUE(BillMarch());
  EXPECT_EQ(MarchTargets(), 0);
  EXPECT_EQ(DelayAmt(hong_), 100000);

  const QString over = "☞ : 미수금액 초과 : 등록하실 금액이 미수금액보다 초과 되었습니다. 확인하여 주십시오.";
  const struct {
    const char* what;
    QList<qint64> collections;
    QString refusal;  // of the last collection
    QStringList rows;
    qint64 owed;
  } cases[] = {
      {"whole", {100000}, "", {"0:100000+cash"}, 0},
      {"in part", {30000}, "", {"1:70000", "0:30000+cash"}, 70000},
      {"over the bill", {100001}, over, {"1:100000"}, 100000},
      {"twice in part", {30000, 20000}, "", {"1:50000", "0:30000+cash", "0:20000+cash"}, 50000},
      {"in part, then over the rest", {30000, 70001}, over, {"1:70000", "0:30000+cash"}, 70000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const QVariantList& r : Query("SELECT OrderPayID FROM OrderPayment WHERE PayType = 2").rows)
      DeleteRow(r[0].toLongLong());
    ASSERT_TRUE(BillMarch());
    for (qint64 amount : c.collections) {
      ClearMessages();
      Collect(amount);
    }
    if (c.refusal.isEmpty()) EXPECT_EQ(LastMessage().title, "수납 수정완료");
    else EXPECT_EQ(LastMessage().text, c.refusal);
    EXPECT_EQ(RentRows(), c.rows);
    EXPECT_EQ(DelayAmt(hong_), c.owed);
    EXPECT_EQ(TotalsDisagree(), 0);
    // Billed, whatever part of it was collected.
    EXPECT_EQ(MarchTargets(), 0);
    // The payments and the rest are in the cash book and the arrears list.
    EXPECT_EQ(Scalar("SELECT COALESCE(SUM(CashIAmt), 0) FROM CashPayment").toLongLong(),
              5000 + 100000 - c.owed);
    auto& arrears = Open<frmRenterDelay>();
    const int row = RowOf(arrears.fpSpread, key_);
    EXPECT_EQ(row > 0, c.owed > 0);
    if (row > 0) EXPECT_EQ(arrears.fpSpread->GetText(15, row), GroupedNumber(c.owed));
    arrears.Unload();
  }

  // The month is billable again only once neither the bill nor its collection is left.
  const qint64 bill = BillId();
  DeleteRow(bill);
  EXPECT_EQ(MarchTargets(), 0);
  for (const QVariantList& r : Query("SELECT OrderPayID FROM OrderPayment WHERE PayType = 2").rows)
    DeleteRow(r[0].toLongLong());
  EXPECT_EQ(MarchTargets(), 1);
  EXPECT_EQ(Scalar("SELECT COALESCE(SUM(CashIAmt), 0) FROM CashPayment").toLongLong(), 5000);
}

// The bill is for the rent as stored when it is written, not as listed.
TEST_F(MoneySideTest, ABillOfARentChangedSinceTheListingIsRefused) {
  Exec("UPDATE RentOrder SET RentAmt = 120000, RentCd = 'M-0007' WHERE RentKey = ?", {key_});
  ClearMessages();
  EXPECT_FALSE(BillMarch(100000));
  EXPECT_EQ(LastMessage().text,
            "☞ : 청구작성 : 계약번호 M-0007의 월 대여료가 조회 후 120,000원으로 변경되었습니다. 다시 조회하여 주십시오.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OrderPayment").toInt(), 0);
  EXPECT_TRUE(BillMarch(120000));
  EXPECT_EQ(RentRows(), QStringList{"1:120000"});
}

// An order moved to another customer takes its payments along; every write
// after it counts them where the order now is.
TEST_F(MoneySideTest, TheTotalsFollowTheOrdersCustomerThroughAMove) {
  const qint64 kim = AddCustomer("김철수");
  Exec("UPDATE Customer SET TPoint = 10000 WHERE CustCd IN (?, ?)", {hong_, kim});
  ASSERT_TRUE(BillMarch());
  const cashbook::RentalPayment points = LateFee("202404", "2024-04-05", 65);
  const auto used = [&](qint64 c) { return Scalar("SELECT UsePoint FROM Customer WHERE CustCd = ?", {c}).toLongLong(); };
  EXPECT_EQ(used(hong_), 5000);

  // The order form moves the order to 김철수.
  orders::OrderWrite o;
  o.isNew = false;
  o.writeCustomer = false;
  o.header.RentKey = key_;
  o.header.RStatus = "1";
  o.header.RType = "1";
  o.header.OrderDt = "2024-05-01";
  o.header.S_Dt = "2024-03-01";
  o.header.S_Time = "10";
  o.header.S_Min = "00";
  o.header.E_Dt = "2024-12-31";
  o.header.E_Time = "10";
  o.header.E_Min = "00";
  o.header.RentAmt = 100000;
  o.header.RentToTalAmt = 100000;
  o.header.CustCd = kim;
  orders::OrderLine line;
  line.GoodCd = Scalar("SELECT RGoodCd FROM RentOrder WHERE RentKey = ?", {key_});
  line.GoodAmt = 100000;
  o.lines << line;
  ASSERT_TRUE(DBOpenConnection());
  const orders::WriteResult moved = orders::WriteOrder(o);
  DBCloseAll();
  ASSERT_TRUE(moved.ok) << moved.error.toStdString();
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OrderPayment WHERE CustCd = ?", {kim}).toInt(), 2);
  EXPECT_EQ(used(hong_), 0);
  EXPECT_EQ(used(kim), 5000);
  EXPECT_EQ(DelayAmt(hong_), 0);
  EXPECT_EQ(DelayAmt(kim), 100000);

  // Each write afterwards: a collection in part, an edit, the next bill and a delete.
  const qint64 pointsRow = Scalar("SELECT OrderPayID FROM OrderPayment WHERE PaidType = 65").toLongLong();
  const std::function<void()> steps[] = {
      [&] { Collect(35000); },
      [&] {
        cashbook::RentalPayment p = points;
        p.paidType = 63;  // the points payment becomes cash
        ASSERT_TRUE(DBOpenConnection());
        EXPECT_TRUE(billing::UpdateRentalPayment(pointsRow, p));
        DBCloseAll();
      },
      [&] {
        ASSERT_TRUE(DBOpenConnection());
        EXPECT_TRUE(billing::WriteMonthBills("202404", {{key_, hong_, 100000}}));  // a stale customer given
        DBCloseAll();
      },
      [&] { DeleteRow(pointsRow); },
  };
  const qint64 owedAfter[] = {65000, 65000, 165000, 165000};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    steps[i]();
    EXPECT_EQ(DelayAmt(kim), owedAfter[i]);
    EXPECT_EQ(DelayAmt(hong_), 0);
    EXPECT_EQ(TotalsDisagree(), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OrderPayment WHERE CustCd <> ?", {kim}).toInt(), 0);
  }
  EXPECT_EQ(used(hong_), 0);
  EXPECT_EQ(used(kim), 0);
}

}  // namespace
