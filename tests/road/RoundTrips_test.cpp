// The statements that the main screen actions send, counted on the demo
// business at twice and at four times its rentals, customers, goods and
// bills, with an order of two lines and then of eight priced and saved: on
// a server each statement is a round trip over the link, so an action whose
// count grows with its rows slows down with the data however fast the
// server is.
// The counts are the same at both sizes, and on the server they are the
// fixed numbers below.
#include "billing/dlgUpdatePay_Target.h"
#include "billing/frmRenterCharge.h"
#include "core/Globals.h"
#include "core/OrderFormOpening.h"
#include "orders/OrderFormTestKit.h"
#include "orders/dlgUpdateOrderStep2.h"
#include "platform/db/Ado.h"
#include "platform/forms/FormRegistry.h"
#include "tests/support/DemoFrameTest.h"

#include <QMap>
#include <functional>

namespace {

using Counts = QMap<QString, quint64>;

// The statements that `action` sends. The duplicate-login check that every
// fiftieth connection makes is held off: it comes with the count of
// connections, whatever the action.
quint64 Sent(const std::function<void()>& action) {
  gDBOpenCount = 0;
  const quint64 before = adodb::StatementsSent();
  action();
  return adodb::StatementsSent() - before;
}

// The lists, by toolbar button and window.
const struct {
  const char* tag;
  const char* form;
} kLists[] = {{"TAB1_0", "frmOrder"},        {"TAB1_1", "frmRenter"},        {"TAB1_9", "frmRenterCharge"},
              {"TAB1_10", "frmRenterPayment"}, {"TAB1_11", "frmRenterDelay"}, {"TAB2_2", "frmGood_Sub"},
              {"TAB3_0", "frmCustomer"}};

class RoundTrips : public DemoFrameTest {
 protected:
  void SetUp() override {
    DemoFrameTest::SetUp();
    LogInAs(QStringLiteral("administrator"));
    ASSERT_FALSE(forms::Find("FrmLogin") && forms::Find("FrmLogin")->isVisible());
  }

  // Each action twice, the second counted: the first fills what the program
  // keeps for the rest of its run (codes, settings, the pool's connections).
  Counts Measure(int orderLines) {
    Counts c;
    for (int pass = 0; pass < 2; ++pass) {
      for (const auto& list : kLists) {
        if (Form* f = forms::Find(QString::fromLatin1(list.form))) f->Unload();
        c[QStringLiteral("%1 first search").arg(QLatin1String(list.form))] = Sent([&] { Press(list.tag); });
        EXPECT_NE(forms::Find(QString::fromLatin1(list.form)), nullptr) << list.form;
      }
      c[QStringLiteral("order form opens a stored order")] = Sent([&] {
        Form* list = forms::Find(QStringLiteral("frmOrder"));
        orderform::OpenForEdit(list, storedOrder_, false, [list](const QString&) { forms::Call(list, "BtnSerch_Click"); });
      });
      orderformtest::UnloadQuietly();
      SaveOrder(orderLines, pass, c);
      c[QStringLiteral("bill run")] = BillRun(pass);
    }
    ClearMessages();
    return c;
  }

  // A new order of `lines` free goods, priced and then saved from the order form.
  void SaveOrder(int lines, int pass, Counts& c) {
    const QString day = QDate(2031, 1, 1).addDays(2 * saves_++).toString(Qt::ISODate);
    const QString next = QDate::fromString(day, Qt::ISODate).addDays(1).toString(Qt::ISODate);
    const adodb::ResultData goods =
        Query(QStringLiteral("SELECT GoodCd, GoodNm FROM Good_Sub WHERE GoodStatus = '0' ORDER BY GoodCd"));
    EXPECT_GE(goods.rows.size(), lines);
    QList<std::pair<int, QString>> chosen;
    for (int i = 0; i < lines && i < goods.rows.size(); ++i)
      chosen.append({goods.rows[i][0].toInt(), goods.rows[i][1].toString()});
    auto& f = orderformtest::OpenNew(QStringLiteral("frmOrder"), QStringLiteral("왕복 고객%1").arg(pass),
                                     {day, "10", "00", next, "10", "00"});
    // The list that opens the form hears of its save, as the list's own command connects it.
    if (Form* list = forms::Find(QStringLiteral("frmOrder"))) orderformtest::ConnectList(f, *list);
    orderformtest::SetGoods(f, chosen);
    c[QStringLiteral("order form prices its goods")] = Sent([&] { f.RentListAmt(); });
    EXPECT_NE(f.txtUpdate(14)->text(), QStringLiteral("0"));
    ClearMessages();
    const qint64 last = Scalar(QStringLiteral("SELECT MAX(RentKey) FROM RentOrder")).toLongLong();
    c[QStringLiteral("order save")] = Sent([&] { f.BtnFunc_Click(0); });
    EXPECT_GT(Scalar(QStringLiteral("SELECT MAX(RentKey) FROM RentOrder")).toLongLong(), last)
        << MessageTexts().join(u'\n').toStdString();
    orderformtest::UnloadQuietly();
  }

  // The month's bills of every monthly rental, from the billing list: the
  // targets' search and the write, counted together.
  quint64 BillRun(int pass) {
    const qint64 before = Scalar(QStringLiteral("SELECT COALESCE(MAX(OrderPayID), 0) FROM OrderPayment")).toLongLong();
    Press(QStringLiteral("TAB1_9"));
    auto* bills = qobject_cast<frmRenterCharge*>(forms::Find(QStringLiteral("frmRenterCharge")));
    EXPECT_NE(bills, nullptr);
    if (!bills) return 0;
    quint64 n = 0;
    int ticked = 0;
    OnModal(QStringLiteral("dlgUpdatePay_Target"), [&](Form& f) {
      auto& d = static_cast<dlgUpdatePay_Target&>(f);
      n = Sent([&] {
        d.BtnSerch_Click();
        ticked = d.TickedCount();
        d.BtnFunc_Click(0);
      });
    });
    bills->BtnFunc_Click(1);
    EXPECT_GE(ticked, 1) << "pass " << pass;
    bills_ = ticked;
    // Taken back, so that the next run bills the same month again.
    Exec(QStringLiteral("DELETE FROM OrderPayment WHERE OrderPayID > ?"), {before});
    return n;
  }

  // Copies every row of `table` `times` times, the key to the engine and
  // the columns of `keys` through their maps; gives the map of its own keys.
  QHash<qint64, qint64> CopyRows(adodb::Connection& c, const QString& table, const QString& key, int times,
                                 const QHash<QString, const QHash<qint64, qint64>*>& keys = {}) {
    QHash<qint64, qint64> copied;
    const adodb::ResultData d = c.Query(QStringLiteral("SELECT * FROM ") + table);
    QStringList columns, marks;
    QList<int> at;
    for (int i = 0; i < d.columns.size(); ++i)
      if (d.columns[i].compare(key, Qt::CaseInsensitive) != 0) {
        columns << d.columns[i];
        marks << QStringLiteral("?");
        at << i;
      }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    int keyAt = -1;
    for (int i = 0; i < d.columns.size(); ++i)
      if (!key.isEmpty() && d.columns[i].compare(key, Qt::CaseInsensitive) == 0) keyAt = i;
    for (int t = 0; t < times; ++t)
      for (const QVariantList& row : d.rows) {
        QVariantList values;
        for (int i : at) {
          QVariant v = row[i];
          for (auto it = keys.constBegin(); it != keys.constEnd(); ++it)
            if (d.columns[i].compare(it.key(), Qt::CaseInsensitive) == 0 && !v.isNull())
              v = it.value()->value(v.toLongLong(), v.toLongLong());
          values << v;
        }
        c.Execute(sql, values);
        if (keyAt >= 0) copied.insert(row[keyAt].toLongLong(), c.LastIdentity().toLongLong());
      }
    return copied;
  }

  // The business twice over: each customer, item, rental with its lines
  // and payment row once more (a copy points at the copies).
  void Double() {
    adodb::Connection c;
    ConnectTenant(c);
    c.Open();
    c.BeginTrans();
    {
      const auto customers = CopyRows(c, QStringLiteral("Customer"), QStringLiteral("CustCd"), 1);
      const auto goods = CopyRows(c, QStringLiteral("Good_Sub"), QStringLiteral("GoodCd"), 1);
      (void)goods;
      // The copies book the items their originals book: no period checks
      // run on rows written straight.
      const auto rentals = CopyRows(c, QStringLiteral("RentOrder"), QStringLiteral("RentKey"), 1,
                                    {{QStringLiteral("CustCd"), &customers}});
      CopyRows(c, QStringLiteral("RentOrderSub"), QString(), 1, {{QStringLiteral("RentKey"), &rentals}});
      CopyRows(c, QStringLiteral("OrderPayment"), QStringLiteral("OrderPayID"), 1,
               {{QStringLiteral("RentKey"), &rentals}, {QStringLiteral("CustCd"), &customers}});
    }
    c.CommitTrans();
    c.Close();
  }

  qint64 storedOrder_ = 0;
  int saves_ = 0;
  int bills_ = 0;
};

TEST_F(RoundTrips, EachActionSendsAFixedNumberOfStatementsWhateverTheRows) {
  // The stored order with the most lines.
  storedOrder_ = Scalar(QStringLiteral("SELECT RentKey FROM RentOrderSub GROUP BY RentKey "
                                       "ORDER BY COUNT(*) DESC, RentKey LIMIT 1")).toLongLong();
  ASSERT_GT(storedOrder_, 0);
  // Twice the demo's rentals, so that the month has more bills than one
  // (a single bill is written on its own way), then four times.
  Double();
  const Counts small = Measure(2);
  const int smallBills = bills_;
  Double();
  const Counts large = Measure(8);
  EXPECT_GT(bills_, smallBills);
  // On the server, where each is a round trip.
  const Counts onServer{{"frmOrder first search", 6},       {"frmRenter first search", 6},
                        {"frmRenterCharge first search", 4}, {"frmRenterPayment first search", 4},
                        {"frmRenterDelay first search", 3},  {"frmGood_Sub first search", 8},
                        {"frmCustomer first search", 4},     {"order form opens a stored order", 10},
                        {"order form prices its goods", 2},  {"order save", 14},
                        {"bill run", 18}};
  ASSERT_EQ(small.keys(), onServer.keys());
  for (auto it = small.constBegin(); it != small.constEnd(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    EXPECT_EQ(large.value(it.key()), it.value()) << "at four times the data";
    if (TestOnPostgres()) EXPECT_EQ(it.value(), onServer.value(it.key()));
  }
}

}  // namespace
