#include "billing/frmRenterCharge.h"

#include "billing/dlgUpdatePay_Target.h"
#include "billing/dlgUpdatePayment.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ListQuery.h"
#include "platform/forms/TabControl.h"
#include "rental_lists/RentalListTestFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QPushButton>
#include <QDate>
#include <QProcess>
#include <algorithm>
#include <gtest/gtest.h>

using namespace vb;

namespace {

// Monthly rentals around "today", 2024-05-10: three out and billable for
// June, one coming back, and a reservation, a cancelled and a non-monthly
// order that carry bills of their own.
class BillingTest : public RentalListTest {
 protected:
  void SetUp() override {
    RentalListTest::SetUp();
    const qint64 hong = AddCustomer("홍길동"), kim = AddCustomer("김철수"), lee = AddCustomer("이영희");
    hong_ = Monthly("1", hong, 30000, "2024-03-01", "2024-12-31");
    kim_ = Monthly("1", kim, 20000, "2024-04-15", "");
    lee_ = Monthly("1", lee, 10000, "2024-05-01", "2025-04-30");
    back_ = Monthly("2", lee, 15000, "2024-01-01", "2024-05-31");
    const qint64 reserved = Monthly("0", hong, 9000, "2024-05-01", "");
    const qint64 cancelled = Monthly("4", hong, 9000, "2024-05-01", "");
    OrderRow daily;
    daily.status = "1";
    daily.cust = hong;
    const qint64 other = AddOrder(daily);
    // A bill smaller than the rent: the unpaid sum is the bill's.
    Pay(hong_, "1", "202405", 25000);
    Pay(kim_, "0", "202405", 20000);
    Pay(hong_, "2", "202405", 5000);
    Pay(hong_, "1", "202403", 30000);
    for (qint64 key : {reserved, cancelled, other}) Pay(key, "1", "202405", 7000);
  }
  void TearDown() override {
    for (const char* name : {"dlgUpdatePay_Target", "dlgUpdatePayment", "frmRenterCharge"})
      if (Form* f = forms::Find(QString::fromLatin1(name))) f->Unload();
    RentalListTest::TearDown();
  }
  qint64 Monthly(const QString& status, qint64 cust, qint64 rent, const QString& start, const QString& end) {
    OrderRow o;
    o.status = status;
    o.type = "1";
    o.cust = cust;
    o.total = rent;
    o.start = start;
    o.end = end;
    return AddOrder(o);
  }
  void Pay(qint64 rentKey, const QString& status, const QString& month, qint64 amount) {
    Exec("INSERT INTO OrderPayment (RentKey, CustCd, PayStatus, ReqMonth, PaidDt, PayType, PaidAmt, AdminCd) "
         "VALUES (?, (SELECT CustCd FROM RentOrder WHERE RentKey = ?), ?, ?, ?, 2, ?, 0)",
         {rentKey, rentKey, status, month, status == "1" ? QVariant() : QVariant("2024-05-09"), amount});
  }
  static QStringList FourPanels(const frmRenterCharge& w) {
    QStringList out;
    for (int i = 2; i <= 5; ++i) out << w.PlMain(i)->text();
    return out;
  }
  // The bill generation for June, listed.
  dlgUpdatePay_Target& June() {
    auto& d = forms::Get<dlgUpdatePay_Target>();
    d.Load();
    d.CbMonth(1)->setCurrentIndex(5);
    d.BtnSerch_Click();
    return d;
  }
  QString Bills(const QString& month) {
    return Scalar("SELECT COUNT(*) || '/' || COUNT(DISTINCT RentKey) || '/' || COALESCE(SUM(PaidAmt), 0) "
                  "FROM OrderPayment WHERE ReqMonth = ? AND PayStatus = '1' AND CashCd IS NULL",
                  {month})
        .toString();
  }
  qint64 hong_ = 0, kim_ = 0, lee_ = 0, back_ = 0;
};

TEST_F(BillingTest, TheListShowsTheMonthsRowsOfMonthlyRentalsWithTheirSums) {
  auto& w = Open<frmRenterCharge>();
  EXPECT_EQ(w.TabControl->Tab(), 5);
  EXPECT_EQ(w.PlMonth->text(), "2024년");
  // Only the monthly rentals that are neither reserved nor cancelled.
  QList<qint64> keys = Keys(w);
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (QList<qint64>{hong_, hong_, kim_}));
  EXPECT_EQ(w.fpSpread->GetText(2, 1), "2024년 05월");
  EXPECT_EQ(w.PlMain(0)->text(), "청 구 월 : 2024 5월");
  EXPECT_EQ(w.PlMain(1)->text(), "영 업 소 : 전 체");
  EXPECT_EQ(FourPanels(w), (QStringList{"청구현황 : 3건 / 45,000원", "수납현황 : 1건 / 20,000원",
                                        "미수현황 : 1건 / 25,000원", "환불현황 : 1건 / 5,000원"}));
  const int bill = [&] {
    for (int r = 1; r <= w.fpSpread->MaxRows(); ++r)
      if (w.fpSpread->GetText(6, r) == "1") return r;
    return 0;
  }();
  ASSERT_GT(bill, 0);
  EXPECT_EQ(w.fpSpread->GetText(14, bill), "0");
  EXPECT_EQ(w.fpSpread->GetText(12, bill), "30,000");
  EXPECT_EQ(w.fpSpread->PictureAt(6, bill).cacheKey(), w.ImgStatus[1].cacheKey());

  w.CbType->setCurrentIndex(w.CbType->findText("미수"));
  EXPECT_EQ(Keys(w), QList<qint64>{hong_});
  w.CbType->setCurrentIndex(0);
  // The whole year, by month.
  w.TabControl->ClickTab(0);
  EXPECT_EQ(w.fpSpread->MaxRows(), 4);
  EXPECT_EQ(w.fpSpread->GetText(2, 1), "2024년 03월");
  // A month without rows reads nought everywhere.
  w.TabControl->ClickTab(7);
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
  EXPECT_EQ(FourPanels(w), (QStringList{"청구현황 : 0건 / 0원", "수납현황 : 0건 / 0원", "미수현황 : 0건 / 0원",
                                        "환불현황 : 0건 / 0원"}));
}

TEST_F(BillingTest, MovingTheYearKeepsTheChosenMonth) {
  Pay(hong_, "1", "202503", 30000);
  auto& w = Open<frmRenterCharge>();
  w.TabControl->ClickTab(3);
  EXPECT_EQ(w.fpSpread->MaxRows(), 1);
  w.BtnMoveMonth(1)->click();
  EXPECT_EQ(w.PlMonth->text(), "2025년");
  EXPECT_EQ(w.TabControl->Tab(), 3);
  EXPECT_EQ(w.TabControl->tabText(0), "    2025년도    ");
  EXPECT_EQ(w.fpSpread->MaxRows(), 1);
  EXPECT_EQ(w.fpSpread->GetText(2, 1), "2025년 03월");
  w.BtnMoveMonth(0)->click();
  w.BtnMoveMonth(0)->click();
  EXPECT_EQ(w.PlMonth->text(), "2023년");
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
}

TEST_F(BillingTest, GeneratingAMonthBillsEachTickedRentalOnce) {
  auto& w = Open<frmRenterCharge>();
  auto& d = forms::Get<dlgUpdatePay_Target>();
  // As the list's command opens it.
  d.ConnectOpener(&w, w.Name(), [&w](const QString&) { w.BtnSerch_Click(); });
  d.Load();
  EXPECT_EQ(d.lblCnt->text(), "총 0건의 청구자료가 검색되었습니다.");
  EXPECT_EQ(d.BillingMonth(), "202405");
  d.CbMonth(1)->setCurrentIndex(2);
  EXPECT_EQ(d.BillingMonth(), "202403");
  d.CbMonth(1)->setCurrentIndex(5);
  d.BtnSerch_Click();
  EXPECT_EQ(d.lblCnt->text(), "총 3건의 청구자료가 검색되었습니다.");
  EXPECT_EQ(d.fpSpread->GetText(3, 1), "2024년 06월");
  EXPECT_EQ(d.fpSpread->GetText(8, 1), "20,000");  // 김철수 first
  d.fpSpread_Click(5, 2);
  d.fpSpread_Click(4, 3);
  EXPECT_EQ(d.lblCnt->text(), "총 1건의 청구자료가 검색되었습니다.");
  d.fpSpread_Click(5, 2);
  d.fpSpread_Click(1, 0);  // the heading row changes no tick
  EXPECT_EQ(d.TickedCount(), 2);

  ClearMessages();
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "정상적으로 청구내역이 생성되었습니다. 청구관리에서 확인하시길 바랍니다.!!!");
  EXPECT_EQ(LastMessage().title, "청구내역 생성!!!");
  EXPECT_EQ(forms::Find("dlgUpdatePay_Target"), nullptr);
  // 김철수 and 이영희; 홍길동, unticked, is left for later.
  EXPECT_EQ(Bills("202406"), "2/2/30000");
  EXPECT_EQ(Scalar("SELECT BilledAmt FROM RentOrder WHERE RentKey = ?", {kim_}).toLongLong(), 20000);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OrderPayment WHERE RentKey = ? AND ReqMonth = '202406'", {hong_}).toInt(), 0);
  // The list refreshed: June shows the two bills.
  w.TabControl->ClickTab(6);
  EXPECT_EQ(FourPanels(w)[2], "미수현황 : 2건 / 30,000원");

  // The month again: only the rental left out the first time.
  auto& again = June();
  EXPECT_EQ(again.lblCnt->text(), "총 1건의 청구자료가 검색되었습니다.");
  again.BtnFunc_Click(0);
  EXPECT_EQ(Bills("202406"), "3/3/60000");
  EXPECT_EQ(Scalar("SELECT BilledAmt FROM RentOrder WHERE RentKey = ?", {hong_}).toLongLong(), 25000 + 30000 + 30000);
  auto& third = June();
  EXPECT_EQ(third.fpSpread->MaxRows(), 0);
  ClearMessages();
  third.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "청구내역을 작성하실 데이터가 없습니다. 청구년월을 선택하여 주십시오.!!!");
  EXPECT_EQ(LastMessage().title, "청구작성");
  EXPECT_NE(forms::Find("dlgUpdatePay_Target"), nullptr);
}

// Each target shows its customer's payment type and bank by name, and
// nothing for a customer who has none (or a code no name belongs to).
TEST_F(BillingTest, TheBillTargetsNameTheirCustomersPaymentTypeAndBank) {
  Exec("INSERT INTO BasicCode (BasicType, Value1) VALUES ('09', '국민은행')");
  const qint64 bank = Scalar("SELECT MAX(BasicCd) FROM BasicCode").toLongLong();
  const qint64 kim = Scalar("SELECT CustCd FROM RentOrder WHERE RentKey = ?", {kim_}).toLongLong();
  const qint64 hong = Scalar("SELECT CustCd FROM RentOrder WHERE RentKey = ?", {hong_}).toLongLong();
  Exec("UPDATE Customer SET PayType = '2', BankCd = ? WHERE CustCd = ?", {bank, kim});
  Exec("UPDATE Customer SET PayType = '9', BankCd = ? WHERE CustCd = ?", {bank + 1, hong});
  auto& d = June();
  ASSERT_EQ(d.fpSpread->MaxRows(), 3);
  const QStringList shown = {d.fpSpread->GetText(5, 1), d.fpSpread->GetText(9, 1), d.fpSpread->GetText(10, 1),
                             d.fpSpread->GetText(5, 3), d.fpSpread->GetText(9, 3), d.fpSpread->GetText(10, 3),
                             d.fpSpread->GetText(9, 2), d.fpSpread->GetText(10, 2)};
  EXPECT_EQ(shown, (QStringList{"김철수", "신용카드", "국민은행", "홍길동", "", "", "", ""}));
}

TEST_F(BillingTest, TheListGeneratesTheMonthAndCollectsABillThroughThePaymentEditor) {
  auto& w = Open<frmRenterCharge>();
  w.TabControl->ClickTab(6);
  OnModal("dlgUpdatePay_Target", [&](Form& form) {
    auto& d = static_cast<dlgUpdatePay_Target&>(form);
    d.CbMonth(1)->setCurrentIndex(5);
    d.BtnSerch_Click();
    d.BtnFunc_Click(0);
  });
  w.BtnFunc_Click(1);
  EXPECT_EQ(FourPanels(w), (QStringList{"청구현황 : 3건 / 60,000원", "수납현황 : 0건 / 0원",
                                        "미수현황 : 3건 / 60,000원", "환불현황 : 0건 / 0원"}));

  const int row = RowOf(w.fpSpread, kim_);
  ASSERT_GT(row, 0);
  w.fpSpread->SetActiveCell(1, row);
  OnModal("dlgUpdatePayment", [&](Form& form) {
    auto& d = static_cast<dlgUpdatePayment&>(form);
    EXPECT_EQ(d.windowTitle(), "수납내역 수정");
    EXPECT_EQ(d.txtUpdate(2)->text(), "20,000");
    d.OptType(0)->click();
    d.txtUpdate(1)->setText("계좌입금");  // collected: the means it came by
    d.txtUpdate(1)->setProperty("Tag", "63");
    d.BtnFunc_Click(0);
  });
  w.Form_KeyDown(Qt::Key_F4, Qt::NoModifier);
  EXPECT_EQ(FourPanels(w), (QStringList{"청구현황 : 3건 / 60,000원", "수납현황 : 1건 / 20,000원",
                                        "미수현황 : 2건 / 40,000원", "환불현황 : 0건 / 0원"}));
  // The collected bill is in the cash book; the order owes nothing for it.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OrderPayment P JOIN CashPayment C ON C.CashCd = P.CashCd "
                   "WHERE P.RentKey = ? AND P.ReqMonth = '202406' AND P.PayStatus = '0'",
                   {kim_})
                .toInt(),
            1);
  EXPECT_EQ(Scalar("SELECT BilledAmt FROM RentOrder WHERE RentKey = ?", {kim_}).toLongLong(), 0);
}

TEST_F(BillingTest, NothingTickedOrOneFailingRowWritesNothing) {
  auto& d = June();
  for (int r = 1; r <= 3; ++r) d.fpSpread_Click(2, r);
  ClearMessages();
  d.BtnFunc_Click(0);
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(forms::Find("dlgUpdatePay_Target"), nullptr);

  auto& run = June();
  // Another workstation cancels one rental after the listing.
  Exec("UPDATE RentOrder SET RStatus = '4' WHERE RentKey = ?", {hong_});
  ClearMessages();
  run.BtnFunc_Click(0);
  EXPECT_EQ(Bills("202406"), "0/0/0");
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].text.contains("해당 월의 청구대상이 아니거나 이미 청구되었습니다.")) << Messages()[0].text.toStdString();
  EXPECT_EQ(forms::Find("dlgUpdatePay_Target"), nullptr);
}

TEST_F(BillingTest, TheProcedureRefusesASecondBillForTheMonth) {
  ASSERT_TRUE(DBOpenConnection());
  const QString charge = "EXEC sI_Charge ?, ?, ?, ?, ?";
  EXPECT_TRUE(DBExecute(charge, {kim_, QVariant(), "202406", 20000, 0}));
  ClearMessages();
  EXPECT_FALSE(DBExecute(charge, {kim_, QVariant(), "202406", 20000, 0}));
  EXPECT_TRUE(LastMessage().text.contains("이미 청구되었습니다.")) << LastMessage().text.toStdString();
  // Not out, or not this month's period.
  ASSERT_TRUE(DBOpenConnection());
  EXPECT_FALSE(DBExecute(charge, {back_, QVariant(), "202406", 15000, 0}));
  ASSERT_TRUE(DBOpenConnection());
  EXPECT_FALSE(DBExecute(charge, {lee_, QVariant(), "202404", 10000, 0}));
  DBCloseAll();
  EXPECT_EQ(Bills("202406"), "1/1/20000");
  EXPECT_EQ(Bills("202404"), "0/0/0");
}

// Two programs, each with a connection of its own, generate the same two
// years of months at once: every rental is billed once a month.
TEST_F(BillingTest, TwoWorkstationsGeneratingTheSameMonthsBillEachRentalOnce) {
  for (int i = 0; i < 20; ++i) Monthly("1", AddCustomer(QStringLiteral("고객%1").arg(i)), 1000 + i, "2024-06-01", "");
  QStringList months;
  for (QDate m(2024, 6, 1); m < QDate(2026, 6, 1); m = m.addMonths(1)) months << m.toString("yyyyMM");
  DBCloseAll();
  adodb::Connection probe;
  ConnectTenant(probe);
  QList<QProcess*> workers;
  for (int w = 0; w < 2; ++w) {
    auto* p = new QProcess;
    p->setProgram(QStringLiteral(BILLING_RUN_RACE));
    p->setArguments({"--engine", probe.Engine, "--conn", probe.ConnectionString, "--months", months.join(u',')});
    workers << p;
  }
  for (QProcess* p : workers) p->start();
  int written = 0;
  for (QProcess* p : workers) {
    ASSERT_TRUE(p->waitForFinished(120000));
    const QString out = QString::fromUtf8(p->readAllStandardOutput()).trimmed();
    EXPECT_EQ(p->exitCode(), 0) << out.toStdString() << p->readAllStandardError().toStdString();
    const QStringList f = out.split(u' ');
    ASSERT_EQ(f.size(), 8) << out.toStdString();
    written += f[3].toInt();
    delete p;
  }
  // 22 rentals a month while 홍길동's runs (to 2024-12) and 이영희's (to 2025-04).
  const int expected = 24 * 21 + 7 + 11;
  EXPECT_EQ(written, expected);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OrderPayment WHERE PayStatus = '1' AND ReqMonth >= '202406'").toInt(), expected);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM (SELECT RentKey, ReqMonth FROM OrderPayment WHERE PayStatus = '1' "
                   "GROUP BY RentKey, ReqMonth HAVING COUNT(*) > 1) D")
                .toInt(),
            0);
}

// Workstations billing and collecting at once, each a program of its own
// with its own connection: the first is this test's connection, inside a
// transaction.
class BillingLoadTest : public MarrowbyTest {
 protected:
  // A customer with points and two monthly rentals out since January, the
  // second billed for it.
  void SetUp() override {
    MarrowbyTest::SetUp();
    Exec("INSERT INTO Customer (CustNm, TPoint, UsePoint) VALUES ('홍길동', 100000, 0)");
    cust_ = Scalar("SELECT MAX(CustCd) FROM Customer").toLongLong();
    for (const char* contract : {"M1", "M2"}) {
      Exec("INSERT INTO RentOrder (RStatus, RType, RentCd, OrderDt, S_Dt, CustCd, RentToTalAmt, RentAmt) "
           "VALUES ('1', '1', ?, '2031-01-05', '2031-01-05', ?, 30000, 30000)",
           {contract, cust_});
      rentals_ << Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong();
    }
    DBCloseAll();
    ConnectTenant(first_);
    first_.Open();
    first_.Execute(kCharge, {rentals_[1], cust_, "203101", 30000, 0});
    bill_ = Scalar("SELECT OrderPayID FROM OrderPayment").toLongLong();
    first_.BeginTrans();
  }
  void TearDown() override {
    first_.Close();
    MarrowbyTest::TearDown();
  }
  // The bill collected by transfer (or, with "--delete", deleted) at a
  // second workstation while the first holds its transaction, which commits
  // once the second waits for it. Gives the second's figures line.
  QString CollectWhileTheFirstHolds(const QString& action = QStringLiteral("--collect")) {
    QProcess collect;
    collect.start(QStringLiteral(BILLING_RUN_RACE),
                  {"--engine", first_.Engine, "--conn", first_.ConnectionString, action, QString::number(bill_)});
    EXPECT_TRUE(collect.waitForStarted());
    // SQLite's second workstation waits for the file, which shows nowhere.
    if (first_.SqlDialect().IsServer())
      for (int i = 0; i < 600 && !collect.waitForFinished(50); ++i)
        if (Scalar("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                   "AND wait_event_type = 'Lock'")
                .toInt() > 0)
          break;
    first_.CommitTrans();
    EXPECT_TRUE(collect.waitForFinished(60000));
    std::fputs(collect.readAllStandardError().constData(), stderr);
    return QString::fromUtf8(collect.readAllStandardOutput()).trimmed();
  }
  qint64 Customer(const char* column) {
    return Scalar(QStringLiteral("SELECT %1 FROM Customer WHERE CustCd = ?").arg(QLatin1String(column)), {cust_})
        .toLongLong();
  }
  static inline const QString kCharge = QStringLiteral("EXEC sI_Charge ?, ?, ?, ?, ?");
  adodb::Connection first_;
  qint64 cust_ = 0, bill_ = 0;
  QList<qint64> rentals_;
};

// Four workstations generate the same months and collect their bills at
// once, through the bill generation's run and the payment editor's write:
// every rental is billed once a month, every payment has one cash-book row of
// its amount, no bill is paid beyond its amount, and the points spent and
// the stored sums agree with the payments. make reliability runs it long.
TEST_F(BillingLoadTest, FourWorkstationsBillingAndCollectingTheSameMonths) {
  first_.RollbackTrans();
  const int rentals = EnvCount("MARROWBY_BILLING_RENTALS", 40);
  const int months = EnvCount("MARROWBY_BILLING_MONTHS", 6);
  int rc = -1;
  const QStringList f = RunRaceProgram(QStringLiteral(BILLING_RUN_RACE),
                                       {"--load", "--rentals", QString::number(rentals), "--months",
                                        QString::number(months)},
                                       &rc)
                            .split(u' ');
  ASSERT_EQ(f.size(), 26) << f.join(u' ').toStdString();
  EXPECT_GT(f[3].toInt(), rentals);  // bills written
  EXPECT_GT(f[7].toInt(), 0);        // bills collected
  EXPECT_EQ(f[11].toInt(), 0);       // failed otherwise
  for (int i = 12; i < 26; i += 2) EXPECT_EQ(f[i + 1].toInt(), 0) << f[i].toStdString();
  EXPECT_EQ(rc, 0);
}

// A collection that has to wait for another workstation's bill run on the
// same customer keeps that run's bill in what the customer owes.
TEST_F(BillingLoadTest, ACollectionThatWaitedForABillRunKeepsItsBillInTheCustomersTotal) {
  first_.Execute(kCharge, {rentals_[0], cust_, "203101", 30000, 0});
  EXPECT_EQ(CollectWhileTheFirstHolds(), "paid 1 refused 0 failed 0");
  // The first rental's bill is owed; the second's is paid, with its cash row.
  EXPECT_EQ(Customer("T_DelayAmt"), 30000);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment WHERE RentKey = ?", {rentals_[1]}).toInt(), 1);
}

// Two workstations collect one bill at once, the first by points: the
// second's change, by transfer, gives back the points that the first took.
TEST_F(BillingLoadTest, ABillCollectedTwiceAtOnceSpendsThePointsOfTheLastCollection) {
  first_.Execute(QStringLiteral("EXEC sU_OrderPayment ?, ?, ?, ?, ?, ?, ?, ?, ?"),
                 {bill_, "0", "203101", "2031-01-25", 2, 65, 30000, QVariant(), 0});
  EXPECT_EQ(CollectWhileTheFirstHolds(), "paid 1 refused 0 failed 0");
  EXPECT_EQ(Scalar("SELECT PaidType FROM OrderPayment WHERE OrderPayID = ?", {bill_}).toInt(), 63);
  EXPECT_EQ(Customer("UsePoint"), 0);
  EXPECT_EQ(Customer("T_DelayAmt"), 0);
}

// A delete at a second workstation while the first changes the row: the
// delete waits for the change and removes the row as it was changed, with
// its cash-book row, giving back only the points the changed row took.
TEST_F(BillingLoadTest, ADeleteRacingAnEditRemovesTheRowAsItWasChanged) {
  const struct {
    const char* what;
    QVariant before;  // the means of a collection committed first; none: the row stays a bill
  } cases[] = {{"bill to payment", {}}, {"points to cash", 65}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    first_.RollbackTrans();
    first_.Execute("DELETE FROM OrderPayment");
    first_.Execute("DELETE FROM CashPayment");
    first_.Execute("UPDATE Customer SET UsePoint = 0");
    first_.Execute(kCharge, {rentals_[1], cust_, "203101", 30000, 0});
    bill_ = Scalar("SELECT OrderPayID FROM OrderPayment").toLongLong();
    const QString edit = "EXEC sU_OrderPayment ?, ?, ?, ?, ?, ?, ?, ?, ?";
    if (!c.before.isNull()) first_.Execute(edit, {bill_, "0", "203101", "2031-01-25", 2, c.before, 30000, QVariant(), 0});
    EXPECT_EQ(Customer("UsePoint"), c.before.isNull() ? 0 : 30000);
    first_.BeginTrans();
    first_.Execute(edit, {bill_, "0", "203101", "2031-01-25", 2, 63, 30000, QVariant(), 0});
    EXPECT_EQ(CollectWhileTheFirstHolds("--delete"), "deleted 1 refused 0 failed 0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OrderPayment").toInt(), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment").toInt(), 0);
    EXPECT_EQ(Customer("UsePoint"), 0);
    EXPECT_EQ(Customer("T_DelayAmt"), 0);
    first_.BeginTrans();
  }
}

}  // namespace

TEST_F(BillingTest, TheListPagesItsBillsAndCountsThemAll) {
  // 김철수 rents 32 more, each with its bill of the month.
  const qint64 kim = Scalar("SELECT CustCd FROM RentOrder WHERE RentKey = ?", {kim_}).toLongLong();
  QList<qint64> more;
  for (int i = 0; i < 32; ++i) {
    more << Monthly("1", kim, 1000, "2024-04-15", "");
    Pay(more.last(), "1", "202405", 1000);
  }
  auto& w = Open<frmRenterCharge>();
  const QStringList panels{"청구현황 : 35건 / 77,000원", "수납현황 : 1건 / 20,000원", "미수현황 : 33건 / 57,000원",
                           "환불현황 : 1건 / 5,000원"};
  // A page of thirty; the panels count and sum every bill of the month.
  EXPECT_EQ(w.fpSpread->MaxRows(), 30);
  ASSERT_EQ(w.cbPage->count(), 2);
  EXPECT_EQ(w.cbPage->itemText(0), "   현재 페이지 : 1/2 Page");
  EXPECT_FALSE(w.cmdMovePage(0)->isEnabled());
  EXPECT_TRUE(w.cmdMovePage(1)->isEnabled());
  EXPECT_EQ(FourPanels(w), panels);
  QSet<QString> bills;
  auto collect = [&] {
    for (int r = 1; r <= w.fpSpread->MaxRows(); ++r) bills.insert(w.fpSpread->GetText(23, r));
  };
  collect();
  w.cmdMovePage_Click(1);
  // The rest, in the same order: 김철수's last bills, then 홍길동's.
  EXPECT_EQ(Keys(w), (QList<qint64>{more[29], more[30], more[31], hong_, hong_}));
  EXPECT_EQ(w.cbPage->currentIndex(), 1);
  EXPECT_TRUE(w.cmdMovePage(0)->isEnabled());
  EXPECT_FALSE(w.cmdMovePage(1)->isEnabled());
  EXPECT_EQ(FourPanels(w), panels);
  collect();
  EXPECT_EQ(bills.size(), 35);
  // Every row on one page.
  w.cbViewCount->setCurrentIndex(w.cbViewCount->findText("전체"));
  w.cbViewCount_Click();
  EXPECT_EQ(w.fpSpread->MaxRows(), 35);
  EXPECT_EQ(w.cbPage->count(), 1);
  EXPECT_EQ(FourPanels(w), panels);
}

// A chosen payment day narrows the bills to the customers who pay on it, a
// day 0 kept in the customers' rows too; none chosen leaves every bill.
TEST_F(BillingTest, ThePaymentDayNarrowsToTheCustomersWhoPayOnIt) {
  Exec("UPDATE Customer SET PayDt = 0 WHERE CustCd = (SELECT CustCd FROM RentOrder WHERE RentKey = ?)", {hong_});
  Exec("UPDATE Customer SET PayDt = 25 WHERE CustCd = (SELECT CustCd FROM RentOrder WHERE RentKey = ?)", {kim_});
  const listcolumns::Columns table = frmRenterCharge::Columns();
  const int key = listcolumns::ColumnWith(table, listcolumns::Key) - 1;
  auto keys = [&](qint64 day) {
    frmRenterCharge::Filter f;
    f.year = "2024";
    f.month = 5;
    f.payDay = day;
    f.page.lastRow = 30;
    QList<qint64> out;
    for (const QStringList& r : listquery::Rows(frmRenterCharge::Query(f), table)) out << r.value(key).toLongLong();
    std::sort(out.begin(), out.end());
    return out;
  };
  ASSERT_TRUE(DBOpenConnection());
  EXPECT_EQ(keys(-1), (QList<qint64>{hong_, hong_, kim_}));
  EXPECT_EQ(keys(0), (QList<qint64>{hong_, hong_}));
  EXPECT_EQ(keys(25), QList<qint64>{kim_});
  EXPECT_EQ(keys(5), QList<qint64>{});
  DBCloseAll();
}
