// A workstation doing the money writes in a loop until it is killed. Each
// write goes the way a user's action goes: the payment editor's save
// functions, the bill generation, the trade editor and the tax invoice
// editor, the screens driven as a user drives them, on the tenant database of
// the program folder ($MARROWBY_HOME), as the program opens it; the SMS
// sender's group send on the SMS database and the bad-customer editor on the
// central database, as those programs open them.
//   money_writer --write payment|bills|trade|tax|sale|instalment|repair|replacement|stock|groupsend|blacklist|all
//                --seed S [--log FILE]
// It prints "ready" once its first write is through. `all` takes turns at
// new orders, payments, bill runs, trades, invoices, goods sales and
// instalment payments (inserts, and the deletions that keep stock and
// contracts open, each logged before it is made).
//
// --log: after each write that the program reported as done, one line
//   KIND TOKEN COUNT
// goes to FILE and is synced to disk before the next write. The token is in
// the row's remark (the message of a group send); COUNT is the lines the
// write stored (the bills of a run, whose token is its month; the messages
// a group send counted as sent). Before a logged row is deleted, the line
//   drop TOKEN 0
// goes first: that row may then be there or not.
#include "billing/PaymentWrite.h"
#include "billing/dlgUpdatePay_Target.h"
#include "cashbook/ModRentAmt.h"
#include "codes/CodePickerTargets.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ModMakeSMS.h"
#include "core/ModVendorDb.h"
#include "core/ScreenValues.h"
#include "counsel/dlgUpdateBlacklist.h"
#include "database/ProcedureHost.h"
#include "goods_trade/GoodsSale.h"
#include "goods_trade/dlgUpdateGoodStock.h"
#include "orders/OrderWrite.h"
#include "partners/dlgUpdateCompanyTrade.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TestHooks.h"
#include "platform/grid/Spread.h"
#include "shell/ModMain.h"
#include "sms_sender/MakeSMSTransport.h"
#include "sms_sender/PellisetMain.h"
#include "sms_sender/frmSMSMain.h"
#include "tax/dlgUpdateTax.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <cstdio>
#include <fcntl.h>
#include <algorithm>
#include <random>
#include <unistd.h>

namespace {

// The account items of the trade editor's sale and purchase (seeded).
constexpr qint64 kWriterIncomeItem = 10;
constexpr qint64 kWriterExpenseItem = 11;
// Goods of the writer's own orders; their keys stay clear of the test's.
constexpr qint64 kWriterFirstGood = 8001;
constexpr int kWriterGoods = 12;
// Goods the writer's sales sell (status "0" in stock, "2" sold).
constexpr qint64 kWriterFirstSaleGood = 8101;
constexpr int kWriterSaleGoods = 30;
// Goods the writer's repair cases are about (status "1" while a case is open).
constexpr qint64 kWriterFirstRepairGood = 8201;
constexpr int kWriterRepairGoods = 10;
// The consumables category whose consumables the stock bookings take (seeded).
const char* const kWriterStockCategory = "소모품류";
// The recipients of every group send, all mobile numbers.
constexpr int kWriterGroupRecipients = 1000;

// Message boxes are answered as an OK press; anything else is reported.
void InstallHooks() {
  testhooks::Install([](const QString& what) { std::fprintf(stderr, "%s\n", qPrintable(what)); });
}

struct Row {
  qint64 key = 0, owner = 0;
  QString text;
};

class MoneyWriter {
 public:
  MoneyWriter(unsigned seed, const QString& logPath) : rng_(seed), seed_(seed) {
    if (!logPath.isEmpty()) log_ = ::open(logPath.toLocal8Bit().constData(), O_WRONLY | O_APPEND | O_CREAT, 0600);
  }

  // One write of the kind; true when the program reported it done.
  bool Write(const QString& kind) {
    gDBOpenCount = 0;  // no second-login check in the middle of the run
    bool done = false;
    if (kind == QLatin1String("payment")) done = Payment(false);
    else if (kind == QLatin1String("bills")) done = Bills(false);
    else if (kind == QLatin1String("new-bills")) done = Bills(true);
    else if (kind == QLatin1String("trade")) done = Trade(false);
    else if (kind == QLatin1String("tax")) done = Invoice();
    else if (kind == QLatin1String("order")) done = Order();
    else if (kind == QLatin1String("new-payment")) done = Payment(true);
    else if (kind == QLatin1String("new-trade")) done = Trade(true);
    else if (kind == QLatin1String("sale")) done = GoodsSale(false);
    else if (kind == QLatin1String("instalment")) done = Instalment(false);
    else if (kind == QLatin1String("new-sale")) done = GoodsSale(true);
    else if (kind == QLatin1String("new-instalment")) done = Instalment(true);
    else if (kind == QLatin1String("stock")) done = StockBooking();
    else if (kind == QLatin1String("groupsend")) done = GroupSend();
    else if (kind == QLatin1String("blacklist")) done = BadCustomer();
    else if (kind == QLatin1String("repair")) done = RepairCase();
    else if (kind == QLatin1String("replacement")) done = Replacement();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Shown();
    return done;
  }

 private:
  // The messages shown since the last call: a report of a failure also goes
  // to stderr.
  static QList<ShownMessage> Shown() {
    const QList<ShownMessage> shown = testhooks::TakeMessages();
    for (const ShownMessage& m : shown)
      if (m.icon == vb::vbCritical || m.title.contains(QStringLiteral("오류")))
        std::fprintf(stderr, "[%s] %s\n", qPrintable(m.title), qPrintable(m.text));
    return shown;
  }
  // True when a message titled `title` (or starting so, with `prefix`) was shown.
  static bool Reported(const QString& title, bool prefix = false) {
    for (const ShownMessage& m : Shown())
      if (m.icon == vb::vbInformation && (prefix ? m.title.startsWith(title) : m.title == title)) return true;
    return false;
  }

  int Pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng_); }
  QString NextToken() { return QStringLiteral("w%1-%2").arg(seed_).arg(++serial_); }

  void Log(const char* kind, const QString& token, int count) {
    if (log_ < 0) return;
    const QByteArray line = QStringLiteral("%1 %2 %3\n").arg(QLatin1String(kind), token).arg(count).toUtf8();
    if (::write(log_, line.constData(), size_t(line.size())) != line.size() || ::fsync(log_) != 0)
      std::perror("log");
  }

  // Rows of three columns (key, owner, text), read on a connection of the
  // action's own, as a screen's list does: on the tenant database, or with
  // `central` on the central one.
  QList<Row> Read(const QString& sql, const QVariantList& params = {}, bool central = false) {
    QList<Row> rows;
    if (!(central ? DBOpenCentral() : DBOpenConnection())) return rows;
    adodb::Recordset rs;
    if (DBOpenRecordsetInto(rs, sql, params))
      for (; !rs.Eof(); rs.MoveNext())
        rows << Row{rs.Value(0).toLongLong(), rs.Value(1).toLongLong(), rs.Value(2).toString()};
    DBCloseAll();
    return rows;
  }
  Row Any(const QList<Row>& rows) { return rows[Pick(0, int(rows.size()) - 1)]; }

  // A payment or refund of a daily rental, or (`newOnly` false) the change of
  // a stored one to a payment, refund or bill, or its deletion.
  bool Payment(bool newOnly) {
    const QList<Row> orders =
        Read(QStringLiteral("SELECT RentKey, CustCd, '' FROM RentOrder WHERE RType = '0' AND RStatus = '1' "
                            "ORDER BY RentKey"));
    if (orders.isEmpty()) return false;
    const int what = newOnly ? 0 : Pick(0, 9);
    const QList<Row> stored =
        what < 5 ? QList<Row>()
                 : Read(QStringLiteral("SELECT P.OrderPayID, P.RentKey, P.ReqMonth || ' ' || COALESCE(P.Remark, '') "
                                       "FROM OrderPayment P JOIN RentOrder R ON R.RentKey = P.RentKey "
                                       "WHERE R.RType = '0' ORDER BY P.OrderPayID DESC LIMIT 100"));
    cashbook::RentalPayment p;
    p.payStatus = Pick(0, 3) == 0 ? QStringLiteral("2") : QStringLiteral("0");
    p.paidDt = QStringLiteral("2030-05-%1").arg(Pick(10, 28));
    p.payType = 2;
    p.paidAmt = 1000 * Pick(1, 40);
    if (stored.isEmpty()) {
      const Row order = Any(orders);
      p.rentKey = order.key;
      p.reqMonth = QStringLiteral("2030%1").arg(Pick(1, 12), 2, 10, QLatin1Char('0'));
      p.remark = NextToken();
      if (!DBOpenConnectionWithRetry()) return false;
      const bool ok = cashbook::InsertRentalPayment(p);
      DBCloseAll();
      if (ok) Log("payment", p.remark, 1);
      return ok;
    }
    const Row row = Any(stored);
    if (!DBOpenConnectionWithRetry()) return false;
    bool ok = false;
    if (what >= 8) {
      // The payment list's delete: the payment and its cash-book entry.
      ok = DBExecute(QStringLiteral("EXEC sD_OrderPayment ?"), {row.key});
    } else {
      p.rentKey = row.owner;
      if (what == 7) p.payStatus = QStringLiteral("1");
      p.reqMonth = row.text.left(6);
      p.remark = row.text.mid(7);
      ok = billing::UpdateRentalPayment(row.key, p);
    }
    DBCloseAll();
    return ok;
  }

  // The bill generation of a month of 2030, as a user runs it. A month that
  // has nothing left to bill has its bills deleted in one transaction
  // (unless `newOnly`), so that the runs keep writing.
  bool Bills(bool newOnly) {
    const int m = Pick(1, 12);
    const QString month = QStringLiteral("2030%1").arg(m, 2, 10, QLatin1Char('0'));
    auto& d = forms::Get<dlgUpdatePay_Target>();
    d.Load();
    d.CbMonth(0)->setCurrentIndex(d.CbMonth(0)->findText(QStringLiteral("2030년"), Qt::MatchContains));
    d.CbMonth(1)->setCurrentIndex(m - 1);
    d.BtnSerch_Click();
    const int targets = d.TickedCount();
    if (targets > 0) {
      d.BtnFunc_Click(0);
      const bool done = Reported(QStringLiteral("청구내역 생성!!!"));
      if (done) Log("bills", month, targets);
      return done;
    }
    d.Unload();
    if (newOnly) return false;
    const QList<Row> bills = Read(
        QStringLiteral("SELECT P.OrderPayID, P.RentKey, P.PaidAmt FROM OrderPayment P "
                       "JOIN RentOrder R ON R.RentKey = P.RentKey "
                       "WHERE R.RType = '1' AND P.PayStatus = '1' AND P.ReqMonth = ?"),
        {month});
    // Half the time a bill of the month is collected in part, as the payment
    // editor does: the bill keeps the rest, the part is a payment of its own.
    if (!bills.isEmpty() && Pick(0, 1) == 0) {
      const Row bill = Any(bills);
      const qint64 open = bill.text.toLongLong();
      if (open > 1000) {
        cashbook::RentalPayment p;
        p.rentKey = bill.owner;
        p.payStatus = QStringLiteral("0");
        p.reqMonth = month;
        p.paidDt = QStringLiteral("2030-05-%1").arg(Pick(10, 28));
        p.payType = 2;
        p.paidAmt = 1000 * Pick(1, int(std::min<qint64>((open - 1) / 1000, 10)));
        p.remark = NextToken();
        if (!DBOpenConnectionWithRetry()) return false;
        const bool ok = billing::UpdateRentalPayment(bill.key, p);
        DBCloseAll();
        if (ok) Log("payment", p.remark, 1);
        return ok;
      }
    }
    if (!DBOpenConnectionWithRetry()) return false;
    bool ok = false;
    {
      DBTransaction trans;
      ok = true;
      for (const Row& b : bills) ok = ok && DBExecute(QStringLiteral("EXEC sD_OrderPayment ?"), {b.key});
      if (ok) trans.Commit();
    }
    DBCloseAll();
    return ok;
  }

  // A new trade of the partner through the trade editor, or (`newOnly`
  // false) the change of a stored one's amounts.
  bool Trade(bool newOnly) {
    const QList<Row> partners = Read(QStringLiteral("SELECT CorpCd, 0, CorpNm FROM Company ORDER BY CorpCd"));
    const QList<Row> items = Read(QStringLiteral("SELECT BasicCd, 0, Value1 FROM BasicCode WHERE BasicType = '02'"));
    if (partners.isEmpty() || items.isEmpty()) return false;
    const QList<Row> trades = newOnly || Pick(0, 9) < 6
                                  ? QList<Row>()
                                  : Read(QStringLiteral("SELECT CTradeCd, 0, '' FROM CompanyTrade "
                                                        "ORDER BY CTradeCd DESC LIMIT 100"));
    const bool sale = Pick(0, 1) == 0;
    const qint64 amount = 1000 * Pick(1, 90);
    const qint64 paid = Pick(0, 2) == 0 ? 0 : amount;
    const QString token = NextToken();
    bool shown = false;
    testhooks::OnModal(QStringLiteral("dlgUpdateCompanyTrade"), [&](Form& f) {
      auto& d = static_cast<dlgUpdateCompanyTrade&>(f);
      if (d.pboolAdd) {
        d.OptType(sale ? 0 : 1)->click();
        const Row item = Any(items);
        d.txtUpdate(0)->setText(item.text);
        codepicker::SetTag(d.txtUpdate(0), QString::number(item.key));
        d.CbType->setCurrentIndex(d.CbType->findData(sale ? kWriterIncomeItem : kWriterExpenseItem));
        d.txtUpdate7->setPlainText(token);
      }
      d.txtUpdate(3)->setText(QString::number(amount));
      d.txtUpdate(4)->setText(QString::number(amount / 10));
      d.txtUpdate(5)->setText(paid ? QString::number(paid) : QString());
      d.txtUpdate(6)->setText(paid ? QString() : QString::number(amount));
      d.BtnFunc_Click(0);
      shown = true;
    });
    if (trades.isEmpty()) {
      const Row partner = Any(partners);
      dlgUpdateCompanyTrade::OpenNew(partner.key, partner.text);
    } else {
      dlgUpdateCompanyTrade::OpenEdit(Any(trades).key, partners[0].text, QStringLiteral("frmCompanyTrade"));
    }
    const bool done = shown && Reported(QStringLiteral("거래내역 "), true);
    // An editor that did not open leaves its handler behind: gone with it.
    InstallHooks();
    if (done && trades.isEmpty()) Log("trade", token, 1);
    return done;
  }

  // A sales invoice of one to four lines to the partner, through the editor.
  bool Invoice() {
    const QList<Row> partners = Read(QStringLiteral("SELECT CorpCd, 0, CorpNm FROM Company ORDER BY CorpCd"));
    if (partners.isEmpty()) return false;
    const Row partner = Any(partners);
    auto& d = forms::Get<dlgUpdateTax>();
    d.pboolAdd = true;
    d.SetShowTaxType(QStringLiteral("OUT"));
    d.LblOutPutTax(0)->setText(QStringLiteral("1234567890"));
    d.LblOutPutTax(1)->setText(partner.text);
    SetTagOf(d.BtnItemSelect(1), QString::number(partner.key));
    SetTagOf(d.lblCustCorp, QStringLiteral("CORP"));
    const int lines = Pick(1, 4);
    for (int i = 0; i < lines; ++i) {
      const QDate day(2030, 3, 1 + Pick(0, 27));
      d.TxtTax1(7 * i)->setText(day.toString(QStringLiteral("MM-dd")));
      SetTagOf(d.TxtTax1(7 * i), day.toString(QStringLiteral("yyyy-MM-dd")));
      d.TxtTax1(7 * i + 1)->setText(QStringLiteral("품목%1").arg(i + 1));
      d.TxtTax1(7 * i + 3)->setText(QString::number(Pick(1, 5)));
      d.TxtTax1(7 * i + 4)->setText(QString::number(1000 * Pick(1, 50)));
    }
    const QString token = NextToken();
    d.TxtTax(0)->setText(token);
    d.BtnTax_Click();
    if (auto* open = forms::Existing<dlgUpdateTax>()) open->Unload();
    const bool done = Reported(QStringLiteral("세금계산서 등록"));
    if (done) Log("tax", token, lines);
    return done;
  }

  // A new order of one to three of the writer's goods, as the order form saves it.
  bool Order() {
    orders::OrderWrite o;
    const QDate start = QDate(2033, 1, 1).addDays(Pick(0, 3000));
    o.customer.CustNm = QStringLiteral("저장고객%1").arg(Pick(1, 20));
    o.customer.HPhoneNo = QStringLiteral("010-2000-0000");
    o.header.OrderDt = start.toString(QStringLiteral("yyyy-MM-dd"));
    o.header.S_Dt = o.header.OrderDt;
    o.header.S_Time = QStringLiteral("10");
    o.header.S_Min = QStringLiteral("00");
    o.header.E_Dt = start.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    o.header.E_Time = QStringLiteral("09");
    o.header.E_Min = QStringLiteral("00");
    const QString token = NextToken();
    o.header.Remark = token;
    QList<int> goods;
    for (int n = Pick(1, 3); goods.size() < n;)
      if (const int g = Pick(0, kWriterGoods - 1); !goods.contains(g)) goods << g;
    qint64 sum = 0;
    for (int g : goods) {
      orders::OrderLine l;
      l.GoodCd = kWriterFirstGood + g;
      l.GoodAmt = 5000 + g;
      sum += l.GoodAmt;
      o.lines << l;
    }
    o.header.RentAmt = sum;
    o.header.RentToTalAmt = sum;
    if (!DBOpenConnectionWithRetry()) return false;
    const orders::WriteResult r = orders::WriteOrder(o);
    if (!r.ok) DBErrorMessage(r.errorNumber, r.error);
    DBCloseAll();
    if (r.ok) Log("order", token, int(goods.size()));
    return r.ok;
  }

  // A goods sale of one to three goods in stock, paid in full or not at all,
  // as its editor saves it; or the change of a stored sale to new goods; or
  // (when the stock runs low, and now and then) a sale's deletion, which
  // gives its goods back. `newOnly`: new sales, logged, and a deletion only
  // when the stock runs low.
  bool GoodsSale(bool newOnly) {
    const QList<Row> inStock = Read(
        QStringLiteral("SELECT GoodCd, 0, GoodNm FROM Good_Sub WHERE GoodCd BETWEEN ? AND ? AND GoodStatus = '0' "
                       "ORDER BY GoodCd"),
        {kWriterFirstSaleGood, kWriterFirstSaleGood + kWriterSaleGoods - 1});
    const QList<Row> sales = Read(
        QStringLiteral("SELECT SaleID, 0, COALESCE(Remark, '') FROM Sale_Mst ORDER BY SaleID DESC LIMIT 100"));
    const int what = newOnly ? 9 : Pick(0, 9);
    if (!sales.isEmpty() && (inStock.size() < 3 || what < 2)) {
      const Row sale = Any(sales);
      if (newOnly) Log("drop", sale.text, 0);
      if (!DBOpenConnectionWithRetry()) return false;
      const bool ok = DBExecute(QStringLiteral("EXEC sD_Sale ?"), {sale.key});
      DBCloseAll();
      return ok;
    }
    if (inStock.isEmpty()) return false;
    goodssale::Sale s;
    if (!sales.isEmpty() && what < 4) s.saleId = Any(sales).key;
    s.custNm = QStringLiteral("구매고객%1").arg(Pick(1, 20));
    s.saleDt = QStringLiteral("2030-04-%1").arg(Pick(10, 28));
    s.vat = QStringLiteral("2");
    QList<Row> left = inStock;
    qint64 total = 0;
    for (int n = std::min<int>(Pick(1, 3), int(left.size())); n > 0; --n) {
      const Row good = left.takeAt(Pick(0, int(left.size()) - 1));
      const qint64 unit = 1000 * Pick(5, 90);
      s.lines << goodssale::SaleLine{good.key, 1, unit, unit, unit / 10, unit + unit / 10, good.text};
      total += unit + unit / 10;
    }
    s.totalAmt = total;
    if (Pick(0, 2) != 0) {
      s.paidAmt = total;
      s.paidType = 3;
      s.paidDt = s.saleDt;
    }
    s.remark = NextToken();
    if (!DBOpenConnectionWithRetry()) return false;
    const bool ok = goodssale::StoreSale(s).has_value();
    DBCloseAll();
    if (ok && newOnly) Log("sale", s.remark, int(s.lines.size()));
    return ok;
  }

  // A payment of an instalment contract with instalments to go, the last
  // one marking the contract paid off, as the payment editor saves it; or
  // (when every contract is paid off, and now and then) a payment's
  // deletion, which reopens its contract. `newOnly`: new payments, logged,
  // and a deletion only when every contract is paid off.
  bool Instalment(bool newOnly) {
    const QList<Row> contracts = Read(
        QStringLiteral("SELECT M.HarMstCd, M.HarCnt, COUNT(S.HarSubCd) FROM Good_HarMst M "
                       "LEFT JOIN Good_HarSub S ON S.HarMstCd = M.HarMstCd GROUP BY M.HarMstCd, M.HarCnt "
                       "ORDER BY M.HarMstCd"));
    QList<Row> open;
    for (const Row& c : contracts)
      if (c.text.toLongLong() < c.owner) open << c;
    const bool readPaid = newOnly ? open.isEmpty() : open.size() != contracts.size() || Pick(0, 3) == 0;
    const QList<Row> paid = readPaid ? Read(QStringLiteral("SELECT HarSubCd, HarMstCd, COALESCE(Remark, '') "
                                                           "FROM Good_HarSub ORDER BY HarSubCd DESC LIMIT 100"))
                                     : QList<Row>();
    if (!paid.isEmpty() && (open.isEmpty() || (!newOnly && Pick(0, 3) == 0))) {
      const Row payment = Any(paid);
      if (newOnly) Log("drop", payment.text, 0);
      if (!DBOpenConnectionWithRetry()) return false;
      const bool ok = DBExecute(QStringLiteral("EXEC sD_HarPay ?"), {payment.key});
      DBCloseAll();
      return ok;
    }
    if (open.isEmpty()) return false;
    const Row c = Any(open);
    const qint64 count = c.text.toLongLong() + 1;
    const QString token = NextToken();
    if (!DBOpenConnectionWithRetry()) return false;
    const bool ok = DBExecute(
        QStringLiteral("EXEC sI_HarPay ?, ?, ?, ?, ?, ?, ?, ?"),
        {c.key, QStringLiteral("2030-04-%1").arg(Pick(10, 28)), count, 1, 1000 * Pick(10, 90), token,
         count == c.owner ? QStringLiteral("1") : QStringLiteral("0"), QVariant()});
    DBCloseAll();
    if (ok && newOnly) Log("instalment", token, 1);
    return ok;
  }

  // A new repair case of one of the writer's goods under the day's next
  // number, as its editor saves it; or a stored case's change of status
  // (received, in repair, done), which the item's status follows.
  bool RepairCase() {
    const QList<Row> cases = Pick(0, 2) == 0 ? Read(QStringLiteral("SELECT ASKey, GoodCd, '' FROM Good_AS "
                                                                    "ORDER BY ASKey DESC LIMIT 100"))
                                             : QList<Row>();
    QVariantList values{QString::number(Pick(0, 2)),
                        QVariant(),
                        cases.isEmpty() ? kWriterFirstRepairGood + Pick(0, kWriterRepairGoods - 1) : QVariant()};
    values << QStringLiteral("2030-04-%1").arg(Pick(10, 28)) << QStringLiteral("10");
    for (int i = 5; i < 19; ++i) values << QVariant();
    values << NextToken() << QVariant();
    QStringList marks;
    for (int i = 0; i < values.size(); ++i) marks << QStringLiteral("?");
    if (!DBOpenConnectionWithRetry()) return false;
    bool ok = false;
    if (cases.isEmpty()) {
      ok = DBExecute(QStringLiteral("EXEC sI_Good_AS ") + marks.join(QStringLiteral(", ")), values);
    } else {
      const Row c = Any(cases);
      values[2] = c.owner;
      ok = DBExecute(QStringLiteral("EXEC sU_Good_AS ?, ") + marks.join(QStringLiteral(", ")),
                     QVariantList{c.key} + values);
    }
    DBCloseAll();
    return ok;
  }

  // A consumable replaced on one of three of the writer's goods, as the
  // replacement editor saves it; or a stored replacement's change of date
  // or consumable; or its deletion. The latest of each item and consumable
  // is the current one (RSeq 0).
  bool Replacement() {
    const QList<Row> supplies = Read(QStringLiteral("SELECT SupplyID, 0, '' FROM Good_Supply ORDER BY SupplyID"));
    if (supplies.isEmpty()) return false;
    const int what = Pick(0, 9);
    const QList<Row> stored = what < 6 ? QList<Row>()
                                       : Read(QStringLiteral("SELECT RpID, GoodCd, '' FROM Good_Service "
                                                             "ORDER BY RpID DESC LIMIT 100"));
    const QVariantList values{1, Any(supplies).key, QStringLiteral("2030-04-%1").arg(Pick(10, 28)), QVariant(),
                              30, 1000 * Pick(1, 30), NextToken(), QVariant()};
    if (!DBOpenConnectionWithRetry()) return false;
    bool ok = false;
    if (stored.isEmpty())
      ok = DBExecute(QStringLiteral("EXEC sI_Good_Service ?, ?, ?, ?, ?, ?, ?, ?, ?"),
                     QVariantList{kWriterFirstGood + Pick(0, 2)} + values);
    else if (what < 8)
      ok = DBExecute(QStringLiteral("EXEC sU_Good_Service ?, ?, ?, ?, ?, ?, ?, ?, ?"),
                     QVariantList{Any(stored).key} + values);
    else ok = DBExecute(QStringLiteral("EXEC sD_Good_Service ?"), {Any(stored).key});
    DBCloseAll();
    return ok;
  }

  // A receipt or issue of one of the writer's consumables through the stock
  // editor, logged; or a stored booking's price, quantity and VAT mode
  // changed (its remark, the token, stays).
  bool StockBooking() {
    const QList<Row> stored = Pick(0, 9) < 3 ? Read(QStringLiteral("SELECT SKey, 0, '' FROM Good_Stock "
                                                                   "ORDER BY SKey DESC LIMIT 100"))
                                             : QList<Row>();
    const bool add = stored.isEmpty();
    const QString token = NextToken();
    auto& d = forms::Get<dlgUpdateGoodStock>();
    if (add) {
      d.pboolAdd = true;
      d.pInOutType = Pick(0, 1);
      d.Load();
      d.CbType->setCurrentIndex(d.CbType->findText(QString::fromUtf8(kWriterStockCategory)));
      d.CbType_Click();
      if (d.CbGoods->count() < 2) {
        d.Unload();
        return false;
      }
      d.CbGoods->setCurrentIndex(Pick(1, d.CbGoods->count() - 1));
      d.txtRemark->setPlainText(token);
    } else {
      d.pboolAdd = false;
      d.Sp_GetStock(int(Any(stored).key));
    }
    d.CbTax->setCurrentIndex(Pick(0, 2));
    d.txtUpdate(2)->setText(QString::number(100 * Pick(1, 500)));
    d.txtUpdate(3)->setText(QString::number(Pick(1, 40)));
    d.BtnFunc_Click(0);
    if (auto* left = forms::Existing<dlgUpdateGoodStock>()) left->Unload();
    const bool done = Reported(QStringLiteral("입출고 "), true);
    if (done && add) Log("stock", token, 1);
    return done;
  }

  // A group send of the SMS sender to its 1,000 recipients, at once, through
  // the send dialog; logged with the success count the dialog shows. The
  // sender is started once, as the main client starts it, and its group
  // view filled once; each send has a message of its own (the token).
  bool GroupSend() {
    frmSMSMain* w = forms::Existing<frmSMSMain>();
    if (!w) {
      if (!PellisetMain({SmsCommandLine(false)}) || !(w = forms::Existing<frmSMSMain>())) return false;
      w->Activate();
      w->BtnToolbarDis(kSmsGroupSendView)->click();
      Spread* g = w->fpSpreadGroupSend;
      g->SetMaxRows(kWriterGroupRecipients);
      for (int r = 1; r <= kWriterGroupRecipients; ++r) {
        g->SetText(1, r, QStringLiteral("1"));
        g->SetText(4, r, QStringLiteral("수신%1").arg(r));
        g->SetText(5, r, QStringLiteral("010-7%1-%2").arg(r / 10000, 3, 10, QLatin1Char('0')).arg(r % 10000, 4, 10,
                                                                                                  QLatin1Char('0')));
      }
      w->Check1_Click();
    }
    const QString message = QStringLiteral("안내-") + NextToken();
    w->TxtGroupSendMsg->setPlainText(message);
    int shown = -1, failed = -1;
    testhooks::OnModal(QStringLiteral("MakeSMSTransport"), [&](Form& f) {
      auto& d = static_cast<MakeSMSTransport&>(f);
      d.BtnSendS(0)->click();
      shown = d.LblSendSMS(1)->text().remove(u',').toInt();
      failed = d.FailureCount();
    });
    w->BtnGroupSend(0)->click();
    const bool done = Reported(QStringLiteral("문자메시지"));
    InstallHooks();
    if (done) Log("group", message, failed == 0 ? shown : -1);
    return done;
  }

  // A new entry of the bad-customer list through its editor on the central
  // database, logged; or a stored one's name and numbers changed (its
  // reason, the token, stays).
  bool BadCustomer() {
    const QList<Row> stored = Pick(0, 3) == 0 ? Read(QStringLiteral("SELECT BlackKey, 0, '' FROM Blacklist "
                                                                     "ORDER BY BlackKey DESC LIMIT 100"),
                                                      {}, true)
                                              : QList<Row>();
    const bool add = stored.isEmpty();
    const QString token = NextToken();
    auto& d = forms::Get<dlgUpdateBlacklist>();
    if (add) {
      d.pboolAdd = true;
      d.Load();
      d.txtUpdate4->setPlainText(token);
    } else {
      d.pboolAdd = false;
      d.Sp_GetCustomerSub(qint32(Any(stored).key));
    }
    d.txtUpdate(0)->setText(QStringLiteral("불량고객%1").arg(Pick(1, 50)));
    d.txtUpdate(1)->setText(QStringLiteral("%1%2").arg(Pick(500101, 991231)).arg(Pick(1000000, 2999999)));
    d.txtUpdate(2)->setText(QStringLiteral("010%1").arg(Pick(10000000, 99999999)));
    d.BtnFunc_Click(0);
    if (auto* left = forms::Existing<dlgUpdateBlacklist>()) left->Unload();
    const bool done = Reported(QStringLiteral("불량고객"));
    if (done && add) Log("blacklist", token, 1);
    return done;
  }

  std::mt19937 rng_;
  unsigned seed_;
  int serial_ = 0;
  int log_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QCommandLineParser p;
  p.addOptions({{"write",
                 "payment, bills, trade, tax, sale, instalment, repair, replacement, stock, groupsend, blacklist or all",
                 "kind"},
                {"seed", "random seed", "n", "1"},
                {"log", "file of the writes reported as done", "path"}});
  p.process(app);
  database::Install();
  LoadStartValues();
  // The master login of the head office, as the tests log in.
  gAdminCd = 0;
  gAgentCd = 0;
  gApprove = QStringLiteral("0");
  gAdminNm = QStringLiteral("기록자");
  gLoginCnt = 1;
  gLoggedIn = -1;
  InstallHooks();
  MoneyWriter writer(p.value("seed").toUInt(), p.value("log"));
  const QString kind = p.value("write");
  const QStringList turns = kind == QLatin1String("all")
                                ? QStringList{"order", "new-payment", "new-bills", "new-trade", "tax", "new-sale", "new-instalment"}
                                : QStringList{kind};
  bool ready = false;
  for (int i = 0;; ++i) {
    const bool done = writer.Write(turns[i % turns.size()]);
    if (!ready && done) {
      ready = true;
      std::printf("ready\n");
      std::fflush(stdout);
    }
    // The server may be down: a failed write waits a moment before the next.
    if (!done && kind == QLatin1String("all")) QThread::msleep(20);
  }
}
