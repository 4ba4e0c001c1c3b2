// The money writes killed with SIGKILL at random moments, and the database
// server itself killed during saves and started again. After each kill the
// database is opened afresh and searched for what a half-written save
// leaves. The counts come from the environment for the long runs (make
// reliability): MARROWBY_KILLS per write, MARROWBY_SERVER_KILLS.
#include "database/procedures/customers.h"
#include "orders/OrderWrite.h"
#include "tests/support/KillLoop.h"
#include "tests/support/MarrowbyTest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <map>
#include <random>

namespace {

int KillsAsked(const char* name, int fallback) {
  const int n = qEnvironmentVariableIntValue(name);
  return n > 0 ? n : fallback;
}

// Each check counts the rows that show one kind of fault, on the tenant
// database or on the SMS or central one.
struct FaultCheck {
  const char* what;
  QString sql;
  const char* db = "tenant";
};

// The recipients of the writer's every group send.
constexpr int kGroupSendRecipients = 1000;

QList<FaultCheck> FaultChecks() {
  using database::customers::StoredSumsDisagreeSql;
  using database::customers::TotalsDisagreeSql;
  return {
      {"payment or refund without its cash-book row",
       "SELECT COUNT(*) FROM OrderPayment P WHERE P.PayStatus IN ('0', '2') "
       "AND NOT EXISTS (SELECT 1 FROM CashPayment C WHERE C.CashCd = P.CashCd)"},
      {"bill with a cash-book row",
       "SELECT COUNT(*) FROM OrderPayment P WHERE P.PayStatus = '1' AND P.CashCd IS NOT NULL"},
      {"cash-book row that disagrees with its payment",
       "SELECT COUNT(*) FROM OrderPayment P JOIN CashPayment C ON C.CashCd = P.CashCd "
       "WHERE COALESCE(C.RentKey, 0) <> P.RentKey "
       "OR P.PayStatus = '0' AND (C.CashType <> '0' OR COALESCE(C.CashIAmt, 0) <> P.PaidAmt) "
       "OR P.PayStatus = '2' AND (C.CashType <> '1' OR COALESCE(C.CashOAmt, 0) <> P.PaidAmt)"},
      {"trade without its cash-book row",
       "SELECT COUNT(*) FROM CompanyTrade T "
       "WHERE NOT EXISTS (SELECT 1 FROM CashPayment C WHERE C.CashCd = T.CashCode)"},
      // As joins: the long runs leave thousands of rows, and a trade's entry has no index.
      {"cash-book row whose owner is gone",
       "SELECT COUNT(*) FROM CashPayment C LEFT JOIN OrderPayment P ON P.CashCd = C.CashCd "
       "LEFT JOIN CompanyTrade T ON T.CashCode = C.CashCd LEFT JOIN Sale_Mst S ON S.CashCd = C.CashCd "
       "LEFT JOIN Good_HarSub H ON H.CashCd = C.CashCd "
       "WHERE P.OrderPayID IS NULL AND T.CTradeCd IS NULL AND S.SaleID IS NULL AND H.HarSubCd IS NULL"},
      {"cash-book row with two owners",
       "SELECT COUNT(*) FROM (SELECT O.CashCd FROM (SELECT CashCd FROM OrderPayment WHERE CashCd IS NOT NULL "
       "UNION ALL SELECT CashCode FROM CompanyTrade WHERE CashCode IS NOT NULL "
       "UNION ALL SELECT CashCd FROM Sale_Mst WHERE CashCd IS NOT NULL "
       "UNION ALL SELECT CashCd FROM Good_HarSub WHERE CashCd IS NOT NULL) O GROUP BY O.CashCd "
       "HAVING COUNT(*) > 1) D"},
      {"goods sale without its lines",
       "SELECT COUNT(*) FROM Sale_Mst M WHERE NOT EXISTS (SELECT 1 FROM Sale_Sub L WHERE L.SaleID = M.SaleID)"},
      {"goods sale line without its sale",
       "SELECT COUNT(*) FROM Sale_Sub L WHERE NOT EXISTS (SELECT 1 FROM Sale_Mst M WHERE M.SaleID = L.SaleID)"},
      {"paid goods sale without its cash-book row",
       "SELECT COUNT(*) FROM Sale_Mst M WHERE COALESCE(M.PaidAmt, 0) > 0 "
       "AND NOT EXISTS (SELECT 1 FROM CashPayment C WHERE C.CashCd = M.CashCd)"},
      {"goods sale whose cash-book row disagrees with its payment",
       "SELECT COUNT(*) FROM Sale_Mst M LEFT JOIN CashPayment C ON C.CashCd = M.CashCd "
       "WHERE M.CashCd IS NOT NULL AND (C.CashCd IS NULL OR C.CashType <> '0' "
       "OR COALESCE(C.CashIAmt, 0) <> COALESCE(M.PaidAmt, 0))"},
      {"goods on a sale line not marked sold",
       "SELECT COUNT(*) FROM Sale_Sub L JOIN Good_Sub G ON G.GoodCd = L.SaleCd WHERE G.GoodStatus <> '2'"},
      {"goods marked sold on no sale line",
       "SELECT COUNT(*) FROM Good_Sub G WHERE G.GoodStatus = '2' "
       "AND NOT EXISTS (SELECT 1 FROM Sale_Sub L WHERE L.SaleCd = G.GoodCd)"},
      {"sale number used twice",
       "SELECT COUNT(*) FROM (SELECT SaleNo FROM Sale_Mst GROUP BY SaleNo HAVING COUNT(*) > 1) D"},
      {"instalment payment without its cash-book row",
       "SELECT COUNT(*) FROM Good_HarSub S WHERE NOT EXISTS (SELECT 1 FROM CashPayment C WHERE C.CashCd = S.CashCd)"},
      {"instalment payment whose cash-book row disagrees with it",
       "SELECT COUNT(*) FROM Good_HarSub S JOIN CashPayment C ON C.CashCd = S.CashCd "
       "WHERE C.CashType <> '1' OR COALESCE(C.CashOAmt, 0) <> S.PaidAmt"},
      {"instalment payment without its contract",
       "SELECT COUNT(*) FROM Good_HarSub S WHERE NOT EXISTS (SELECT 1 FROM Good_HarMst M WHERE M.HarMstCd = S.HarMstCd)"},
      // The writer marks a contract paid off with its last instalment, and a
      // deleted payment reopens it.
      {"instalment contract whose status disagrees with its payments",
       "SELECT COUNT(*) FROM Good_HarMst M WHERE (SELECT COUNT(*) FROM Good_HarSub S WHERE S.HarMstCd = M.HarMstCd) "
       "< M.HarCnt AND M.HarStatus = '1' OR (SELECT COUNT(*) FROM Good_HarSub S WHERE S.HarMstCd = M.HarMstCd) "
       ">= M.HarCnt AND M.HarStatus <> '1'"},
      {"repair case number used twice",
       "SELECT COUNT(*) FROM (SELECT ASNo FROM Good_AS GROUP BY ASNo HAVING COUNT(*) > 1) D"},
      // Cases are only added and changed: a day's numbers run from 1 without a gap.
      {"repair case numbers of a day with a gap",
       "SELECT COUNT(*) FROM (SELECT substr(RegDt, 1, 10) AS D FROM Good_AS GROUP BY substr(RegDt, 1, 10) "
       "HAVING MIN(CAST(substr(ASNo, 9) AS INTEGER)) <> 1 "
       "OR MAX(CAST(substr(ASNo, 9) AS INTEGER)) <> COUNT(*)) X"},
      {"goods with an open repair case not under repair",
       "SELECT COUNT(*) FROM Good_Sub G WHERE G.GoodStatus <> '1' AND EXISTS "
       "(SELECT 1 FROM Good_AS A WHERE A.GoodCd = G.GoodCd AND A.ASStatus IN ('0', '1'))"},
      {"goods under repair without an open case",
       "SELECT COUNT(*) FROM Good_Sub G WHERE G.GoodStatus = '1' AND NOT EXISTS "
       "(SELECT 1 FROM Good_AS A WHERE A.GoodCd = G.GoodCd AND A.ASStatus IN ('0', '1'))"},
      // Each item and consumable with replacements has one current one (RSeq
      // 0): the latest by date, then by key.
      {"item and consumable without exactly one current replacement",
       "SELECT COUNT(*) FROM (SELECT GoodCd, SupplyID FROM Good_Service GROUP BY GoodCd, SupplyID "
       "HAVING SUM(CASE WHEN RSeq = 0 THEN 1 ELSE 0 END) <> 1) D"},
      {"current replacement that is not the latest",
       "SELECT COUNT(*) FROM Good_Service S WHERE S.RSeq = 0 AND EXISTS (SELECT 1 FROM Good_Service N "
       "WHERE N.GoodCd = S.GoodCd AND N.SupplyID = S.SupplyID "
       "AND (N.RpSDt > S.RpSDt OR N.RpSDt = S.RpSDt AND N.RpID > S.RpID))"},
      // The rent of a month (fee type 2) is its bill, or the bill reduced
      // beside the parts collected: more than one bill, or more than the
      // rent in all, is a second bill. Extra charges do not count.
      {"monthly rental billed twice for a month",
       "SELECT COUNT(*) FROM (SELECT P.RentKey, P.ReqMonth FROM OrderPayment P "
       "JOIN RentOrder R ON R.RentKey = P.RentKey "
       "WHERE R.RType = '1' AND P.PayStatus IN ('0', '1') AND P.PayType = 2 GROUP BY P.RentKey, P.ReqMonth "
       "HAVING SUM(CASE WHEN P.PayStatus = '1' THEN 1 ELSE 0 END) > 1 OR SUM(P.PaidAmt) > MAX(R.RentAmt)) D"},
      {"tax invoice without its lines",
       "SELECT COUNT(*) FROM TaxMst M WHERE NOT EXISTS (SELECT 1 FROM TaxSub S WHERE S.TaxCd = M.TaxCd)"},
      {"tax invoice line without its invoice",
       "SELECT COUNT(*) FROM TaxSub S WHERE NOT EXISTS (SELECT 1 FROM TaxMst M WHERE M.TaxCd = S.TaxCd)"},
      {"order without its lines",
       "SELECT COUNT(*) FROM RentOrder O WHERE NOT EXISTS (SELECT 1 FROM RentOrderSub L WHERE L.RentKey = O.RentKey)"},
      {"order line without its order",
       "SELECT COUNT(*) FROM RentOrderSub L WHERE NOT EXISTS (SELECT 1 FROM RentOrder O WHERE O.RentKey = L.RentKey)"},
      {"order whose stored sums disagree with its payments",
       QStringLiteral("SELECT COUNT(*) FROM RentOrder R WHERE ") + StoredSumsDisagreeSql(QStringLiteral("R"))},
      {"customer whose totals disagree with the orders",
       QStringLiteral("SELECT COUNT(*) FROM Customer C WHERE ") + TotalsDisagreeSql(QStringLiteral("C"))},
      // A stock booking is one row: whole, of a consumable that exists, its
      // amount the price times the quantity, its VAT by its mode.
      {"stock booking without its day, kind or consumable",
       "SELECT COUNT(*) FROM Good_Stock K WHERE K.StockDt IS NULL OR K.RegDt IS NULL OR K.InOut NOT IN ('0', '1') "
       "OR NOT EXISTS (SELECT 1 FROM Good_Supply P WHERE P.SupplyID = K.StockCd)"},
      {"stock booking whose amount or VAT disagrees with its price and quantity",
       "SELECT COUNT(*) FROM Good_Stock K WHERE COALESCE(K.SAmt, -1) <> COALESCE(K.SUnit * K.SCnt, -2) "
       "OR K.VatType NOT IN ('0', '1', '2') OR (K.VatType = '0') <> (COALESCE(K.SVat, 0) = 0)"},
      {"stock booking stored twice",
       "SELECT COUNT(*) FROM (SELECT Remark FROM Good_Stock GROUP BY Remark HAVING COUNT(*) > 1) D"},
      // A group send is one message to each recipient, all queued or none,
      // under keys that run without a gap.
      {"group send queued in part",
       QStringLiteral("SELECT COUNT(*) FROM (SELECT tran_msg FROM SMSTran GROUP BY tran_msg "
                      "HAVING COUNT(*) <> %1 OR COUNT(DISTINCT tran_phone) <> %1) D")
           .arg(kGroupSendRecipients),
       "sms"},
      {"group send whose keys skip or repeat",
       "SELECT COUNT(*) FROM (SELECT tran_msg FROM SMSTran GROUP BY tran_msg "
       "HAVING MAX(tran_pr) - MIN(tran_pr) + 1 <> COUNT(*) OR COUNT(DISTINCT tran_pr) <> COUNT(*)) D",
       "sms"},
      {"bad-customer entry without its day, trade or licensee",
       "SELECT COUNT(*) FROM Blacklist WHERE RegDt = '' OR RegType <> '11' OR COALESCE(OwnRegNo, '') = '' "
       "OR Bname = '' OR Remark IS NULL",
       "central"},
      {"bad-customer resident number kept past its mask",
       "SELECT COUNT(*) FROM Blacklist WHERE LENGTH(BJuminNo) > 8 AND substr(BJuminNo, 9) <> '******'", "central"},
      {"bad-customer entry stored twice",
       "SELECT COUNT(*) FROM (SELECT Remark FROM Blacklist GROUP BY Remark HAVING COUNT(*) > 1) D", "central"},
  };
}

// Faults found so far, by kind.
using Faults = std::map<std::string, int>;

int Total(const Faults& f) {
  int n = 0;
  for (const auto& [what, count] : f) n += count;
  return n;
}

class MoneyKillTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    FixClock("2030-03-02 09:00:00");
    Exec("INSERT INTO Setup (SetupNo, OwnRegNo, CompanyNm, RepreNm, Address1, Address2, Uptae, JongMok) "
         "VALUES (1, '2208112345', '마로비렌탈', '김대표', '서울 중구 ', '1층', '서비스', '렌탈')");
    Exec("INSERT INTO Company (CorpNm, CorpStatus, RegDt) VALUES ('한빛상사', '1', '2030-01-01 09:00:00'), "
         "('세종상사', '1', '2030-01-01 09:00:00')");
    Exec("INSERT INTO BasicCode (BasicType, Value1, IsUse, OrderKey) VALUES ('02', '복사용지', '1', 1)");
    for (int g = 0; g < 12; ++g)
      Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus, SerialNo) VALUES (?, ?, '0', ?)",
           {8001 + g, QStringLiteral("저장%1").arg(g), QStringLiteral("W-%1").arg(g)});
    // Goods for sale and for repair, consumables, and instalment contracts of
    // three to eight instalments.
    for (int g = 0; g < 30; ++g)
      Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus, SerialNo) VALUES (?, ?, '0', ?)",
           {8101 + g, QStringLiteral("판매%1").arg(g), QStringLiteral("S-%1").arg(g)});
    for (int g = 0; g < 10; ++g)
      Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus, SerialNo) VALUES (?, ?, '0', ?)",
           {8201 + g, QStringLiteral("수리%1").arg(g), QStringLiteral("A-%1").arg(g)});
    Exec("INSERT INTO Good_Supply (SpStatus, SpCategory, SpNm, SpChange) VALUES ('0', 1, '토너', 30), "
         "('0', 1, '드럼', 90), ('0', 1, '필터', 60)");
    // The consumables the stock bookings take, in a category of their own.
    Exec("INSERT INTO BasicCode (BasicType, Value1, IsUse, OrderKey) VALUES ('20', '소모품류', '1', 1)");
    Exec("INSERT INTO Good_Supply (SpStatus, SpCategory, SpNm, RegDt) SELECT '1', BasicCd, N.Nm, '2030-01-01 09:00:00' "
         "FROM BasicCode, (SELECT '용지' AS Nm UNION ALL SELECT '잉크' UNION ALL SELECT '램프') N "
         "WHERE BasicType = '20' AND Value1 = '소모품류'");
    // The group sends' SMS account, and the SMS and central databases where
    // the programs find them.
    PutSmsDatabaseOnServer();
    PutCentralDatabaseOnServer();
    Exec("INSERT INTO SMSSetup (OrgCode, CustNm, RepreNm, TelNo, FaxNo, SUnit) "
         "VALUES ('1234567890', '마로비렌탈', '김대표', '02-555-0100', '02-555-0199', 20)",
         {}, "sms");
    for (int h = 0; h < 6; ++h)
      Exec("INSERT INTO Good_HarMst (HarStatus, GoodCd, HarCorpCd, HS_DT, HE_DT, HarCnt, HarAmt, HarMonthAmt) "
           "VALUES ('0', ?, 1, '2030-01-01', '2030-12-31', ?, 1000000, 50000)",
           {8001 + h, 3 + h});
    ASSERT_TRUE(DBOpenConnection());
    // Rentals out: eight daily ones that take payments, twenty monthly ones
    // that the bill generation bills for each month of 2030.
    for (int i = 0; i < 28; ++i) {
      const bool monthly = i >= 8;
      const qint64 good = 9001 + i;
      Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus, SerialNo) VALUES (?, ?, '0', ?)",
           {good, QStringLiteral("대여%1").arg(i), QStringLiteral("R-%1").arg(i)});
      orders::OrderWrite o;
      o.customer.CustNm = QStringLiteral("고객%1").arg(i % 6);
      if (i >= 6) o.customer.CustCd = customers_[i % 6];
      o.header.RStatus = QStringLiteral("1");
      o.header.RType = monthly ? QStringLiteral("1") : QStringLiteral("0");
      o.header.OrderDt = QStringLiteral("2030-01-01");
      o.header.S_Dt = QStringLiteral("2030-01-01");
      o.header.S_Time = QStringLiteral("10");
      o.header.S_Min = QStringLiteral("00");
      o.header.E_Dt = QStringLiteral("2030-12-31");
      o.header.E_Time = QStringLiteral("10");
      o.header.E_Min = QStringLiteral("00");
      o.header.RentAmt = 30000 + 1000 * i;
      o.header.RentToTalAmt = monthly ? 0 : 100000;
      orders::OrderLine l;
      l.GoodCd = good;
      l.GoodAmt = 30000 + 1000 * i;
      o.lines << l;
      const orders::WriteResult r = orders::WriteOrder(o);
      ASSERT_TRUE(r.ok) << r.error.toStdString();
      if (customers_.size() < 6) customers_ << r.custCd;
    }
    DBCloseAll();
    ASSERT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment").toInt(), 0);
  }

  // Opens the database afresh and adds what it finds to `faults`; false when
  // it does not open.
  bool Check(Faults& faults) {
    adodb::Connection c;
    ConnectTenant(c);
    try {
      c.Open();
    } catch (const adodb::DbError& e) {
      std::fprintf(stderr, "open after the kill: %s\n", qPrintable(e.Description()));
      return false;
    }
    // One snapshot for every check: on the server the killed writer's
    // session may still be committing (a COMMIT it sent just before the
    // kill), and a check of two reads must not see half of it each.
    c.BeginReadTrans();
    if (!TestOnPostgres()) {
      QSqlQuery q(c.Database());
      if (!q.exec(QStringLiteral("PRAGMA integrity_check")) || !q.next() || q.value(0).toString() != "ok")
        ++faults["integrity check"];
    }
    if (!TestOnPostgres())
      for (const char* db : {"sms", "central"})
        if (Scalar(QStringLiteral("PRAGMA integrity_check"), {}, QString::fromLatin1(db)).toString() != "ok")
          ++faults[std::string("integrity check of ") + db];
    for (const FaultCheck& f : FaultChecks()) {
      const QString db = QString::fromLatin1(f.db);
      const int n = (db == QLatin1String("tenant") ? c.Query(f.sql) : Query(f.sql, {}, db)).rows.value(0).value(0).toInt();
      if (n) std::fprintf(stderr, "%s: %d\n", f.what, n);
      faults[f.what] += n;
    }
    // A run of the bill generation is whole: a month with bills has none left to bill.
    for (const QVariantList& m :
         c.Query(QStringLiteral("SELECT DISTINCT P.ReqMonth FROM OrderPayment P "
                                "JOIN RentOrder R ON R.RentKey = P.RentKey WHERE R.RType = '1' AND P.PayStatus = '1'"))
             .rows) {
      const QString month = m.value(0).toString();
      faults["month billed in part"] +=
          c.Query(QStringLiteral("SELECT COUNT(*) FROM RentOrder R WHERE ") +
                      database::customers::BillableForMonthSql(QStringLiteral("R")),
                  {month, month, month})
              .rows.value(0).value(0).toInt();
    }
    c.CommitTrans();
    c.Close();
    return true;
  }

  // Every write in the writer's log of reported successes is in the database
  // whole (`c` on the tenant database); gives the number of records checked
  // and counts those missing (and, with `byKind`, the records of each kind).
  // A row logged as dropped before its deletion may be there or not.
  int CheckLogged(adodb::Connection& c, const QString& logPath, Faults& faults,
                  std::map<QString, int>* byKind = nullptr) {
    // KIND, its database, and the rows of a TOKEN that its COUNT is.
    static const struct {
      const char* kind;
      const char* db;
      const char* sql;
    } kLogged[] = {
        {"order", "tenant", "SELECT COUNT(*) FROM RentOrderSub L JOIN RentOrder O ON O.RentKey = L.RentKey WHERE O.Remark = ?"},
        {"payment", "tenant",
         "SELECT COUNT(*) FROM OrderPayment P JOIN CashPayment C ON C.CashCd = P.CashCd WHERE P.Remark = ?"},
        {"trade", "tenant",
         "SELECT COUNT(*) FROM CompanyTrade T JOIN CashPayment C ON C.CashCd = T.CashCode WHERE T.TradeRemark = ?"},
        {"tax", "tenant", "SELECT COUNT(*) FROM TaxSub S JOIN TaxMst M ON M.TaxCd = S.TaxCd WHERE M.Remark = ?"},
        // A later run of a month adds nothing: at least the bills reported.
        {"bills", "tenant",
         "SELECT COUNT(*) FROM OrderPayment P JOIN RentOrder R ON R.RentKey = P.RentKey "
         "WHERE R.RType = '1' AND P.PayStatus = '1' AND P.ReqMonth = ?"},
        // The lines of the sale, none if it was paid and has no cash row.
        {"sale", "tenant",
         "SELECT COUNT(*) FROM Sale_Sub L JOIN Sale_Mst M ON M.SaleID = L.SaleID WHERE M.Remark = ? "
         "AND (COALESCE(M.PaidAmt, 0) = 0 OR EXISTS (SELECT 1 FROM CashPayment C WHERE C.CashCd = M.CashCd))"},
        {"instalment", "tenant",
         "SELECT COUNT(*) FROM Good_HarSub S JOIN CashPayment C ON C.CashCd = S.CashCd WHERE S.Remark = ?"},
        {"stock", "tenant", "SELECT COUNT(*) FROM Good_Stock WHERE Remark = ?"},
        {"group", "sms", "SELECT COUNT(*) FROM SMSTran WHERE tran_msg = ?"},
        {"blacklist", "central", "SELECT COUNT(*) FROM Blacklist WHERE Remark = ?"},
    };
    // The records, and the rows dropped: read again after the queries, as
    // the writer may log a drop and delete its row meanwhile.
    const auto read = [&](QList<QStringList>* lines, QSet<QString>* dropped) {
      QFile log(logPath);
      if (!log.open(QIODevice::ReadOnly)) return;
      for (const QByteArray& raw : log.readAll().split('\n')) {
        const QStringList f = QString::fromUtf8(raw).split(u' ');
        if (f.size() != 3) continue;  // the last line may be cut by the writer's kill
        if (f[0] == QLatin1String("drop")) dropped->insert(f[1]);
        else if (lines) *lines << f;
      }
    };
    QList<QStringList> lines;
    QSet<QString> dropped;
    read(&lines, &dropped);
    QList<QPair<QStringList, int>> notWhole;  // a record and the rows found
    for (const QStringList& f : lines) {
      const QString kind = f[0], token = f[1];
      const int count = f[2].toInt();
      const auto* logged = std::find_if(std::begin(kLogged), std::end(kLogged),
                                        [&](const auto& l) { return kind == QLatin1String(l.kind); });
      if (logged == std::end(kLogged)) {
        ++faults["unknown record in the log"];
        continue;
      }
      if (byKind) ++(*byKind)[kind];
      if (dropped.contains(token)) continue;
      const QString db = QString::fromLatin1(logged->db), sql = QString::fromLatin1(logged->sql);
      const int found =
          (db == QLatin1String("tenant") ? c.Query(sql, {token}) : Query(sql, {token}, db)).rows.value(0).value(0).toInt();
      // A group send's count is the messages the dialog showed as sent: all of them.
      const bool whole = kind == QLatin1String("bills")   ? found >= count
                         : kind == QLatin1String("group") ? found == count && count == kGroupSendRecipients
                                                          : found == count;
      if (!whole) notWhole << qMakePair(f, found);
    }
    read(nullptr, &dropped);
    for (const auto& [f, found] : notWhole) {
      if (dropped.contains(f[1])) continue;
      std::fprintf(stderr, "reported as saved, not there whole: %s (%d of %s)\n", qPrintable(f.join(u' ')), found,
                   qPrintable(f[2]));
      ++faults["reported save lost or half-written"];
    }
    return int(lines.size());
  }

  QList<qint64> customers_;
};

// What a write leaves when it gets through (on its database), counted after
// the run; whether each write reported as done is looked for after its kill
// (the writes that change or delete what they stored are not); and the
// longest while from the writer's first write to the kill.
struct KilledWrite {
  const char* write;
  const char* rowsSql;
  const char* db = "tenant";
  bool logged = false;
  int maxPauseUs = 80000;
};

// The test's name in the listings: the write.
void PrintTo(const KilledWrite& w, std::ostream* os) { *os << w.write; }

class MoneyWriteKillTest : public MoneyKillTest, public ::testing::WithParamInterface<KilledWrite> {};

// Each money write killed at random moments: the database opens, and no
// payment, bill, trade, invoice, goods sale, instalment payment, stock
// booking, group send or bad-customer entry is left half-written, no repair
// case number is taken twice or skipped, each item's consumable keeps one
// current replacement, and every write the program reported as done before
// the kill is there.
TEST_P(MoneyWriteKillTest, KilledDuringTheWrite) {
  const KilledWrite w = GetParam();
  const int kills = KillsAsked("MARROWBY_KILLS", 50);
  QTemporaryDir logDir;
  const auto logOf = [&](int k) { return logDir.filePath(QStringLiteral("saved-%1.log").arg(k)); };
  Faults faults;
  int unopened = 0, reported = 0;
  qint64 sent = 0;
  const testsupport::KillLoopResult r = testsupport::KillRepeatedly(
      QStringLiteral(MONEY_WRITER),
      [&](int k) {
        QStringList args{"--write", w.write, "--seed", QString::number(k + 1)};
        if (w.logged) args << "--log" << logOf(k);
        return args;
      },
      kills, 69, w.maxPauseUs, [&](int k) {
        if (!Check(faults)) {
          ++unopened;
          return;
        }
        if (w.logged) {
          adodb::Connection c;
          ConnectTenant(c);
          c.Open();
          reported += CheckLogged(c, logOf(k), faults);
        }
        // The group sends queue a thousand rows each, several a round: the
        // queue, checked, is emptied, so that the checks stay quick.
        sent += Exec(QStringLiteral("DELETE FROM SMSTran"), {}, "sms");
      });
  const qint64 rows = Scalar(w.rowsSql, {}, w.db).toLongLong() + sent;
  std::fprintf(stderr, "%s on %s: kills %d rows %lld reported writes checked %d unopened %d faults %d\n", w.write,
               TestOnPostgres() ? "postgres" : "sqlite", r.kills, rows, reported, unopened, Total(faults));
  EXPECT_EQ(r.kills, kills);
  EXPECT_EQ(r.endedAlone, 0);
  EXPECT_EQ(unopened, 0);
  EXPECT_GT(rows, 0);  // the writes got somewhere before the kills
  for (const auto& [what, count] : faults) EXPECT_EQ(count, 0) << what;
}

INSTANTIATE_TEST_SUITE_P(
    Money, MoneyWriteKillTest,
    ::testing::Values(KilledWrite{"payment", "SELECT COUNT(*) FROM OrderPayment P JOIN RentOrder R "
                                             "ON R.RentKey = P.RentKey WHERE R.RType = '0'"},
                      KilledWrite{"bills", "SELECT COUNT(*) FROM OrderPayment WHERE PayStatus = '1'"},
                      KilledWrite{"trade", "SELECT COUNT(*) FROM CompanyTrade"},
                      KilledWrite{"tax", "SELECT COUNT(*) FROM TaxSub"},
                      KilledWrite{"sale", "SELECT COUNT(*) FROM Sale_Sub"},
                      KilledWrite{"instalment", "SELECT COUNT(*) FROM Good_HarSub"},
                      KilledWrite{"repair", "SELECT COUNT(*) FROM Good_AS"},
                      KilledWrite{"replacement", "SELECT COUNT(*) FROM Good_Service"},
                      KilledWrite{"stock", "SELECT COUNT(*) FROM Good_Stock", "tenant", true},
                      KilledWrite{"groupsend", "SELECT COUNT(*) FROM SMSTran", "sms", true, 400000},
                      KilledWrite{"blacklist", "SELECT COUNT(*) FROM Blacklist", "central", true}),
    [](const ::testing::TestParamInfo<KilledWrite>& i) { return std::string(i.param.write); });

// --- the server killed ---------------------------------------------------------------------

// Process `pid` and every process whose parent it is.
QList<qint64> WithChildren(qint64 pid) {
  QList<qint64> out{pid};
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool number = false;
    const qint64 p = entry.toLongLong(&number);
    if (!number) continue;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(p));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    // "pid (name) state ppid ...": the name may hold blanks.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> after = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (after.size() > 1 && after[1].toLongLong() == pid) out << p;
  }
  return out;
}

bool Alive(qint64 pid) { return QFile::exists(QStringLiteral("/proc/%1").arg(pid)); }

// The durable test server killed with SIGKILL, its helpers with it, as a
// power cut stops it.
bool KillServer(const QString& dataDir) {
  QFile pidFile(dataDir + QStringLiteral("/postmaster.pid"));
  if (!pidFile.open(QIODevice::ReadOnly)) return false;
  const qint64 pid = pidFile.readLine().trimmed().toLongLong();
  if (pid <= 0) return false;
  const QList<qint64> all = WithChildren(pid);
  for (qint64 p : all) testsupport::KillHard(p);
  for (int i = 0; i < 500; ++i) {
    bool any = false;
    for (qint64 p : all) any = any || Alive(p);
    if (!any) return true;
    QThread::msleep(10);
  }
  return false;
}

// The server killed at random moments while a workstation saves orders,
// payments, bill runs, trades, invoices, goods sales and instalment
// payments, and started again: every save that the program reported as done
// is there after the restart, and the database holds nothing half-written.
class ServerKillTest : public MoneyKillTest {
 protected:
  void SetUp() override {
    if (!TestOnPostgres() || dataDir_.isEmpty() || start_.isEmpty())
      GTEST_SKIP() << "needs the durable test server (scripts/with-test-postgres --durable)";
    MoneyKillTest::SetUp();
  }
  const QString dataDir_ = qEnvironmentVariable("MARROWBY_TEST_PG_DATA");
  const QString start_ = qEnvironmentVariable("MARROWBY_TEST_PG_START");
};

TEST_F(ServerKillTest, ServerKilledDuringSaves) {
  const int kills = KillsAsked("MARROWBY_SERVER_KILLS", 5);
  QTemporaryDir logDir;
  const QString logPath = logDir.filePath(QStringLiteral("saved.log"));
  QProcess writer;
  // Its reports while the server is down are many and expected.
  if (qEnvironmentVariableIsSet("MARROWBY_WRITER_STDERR"))
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  else writer.setStandardErrorFile(QProcess::nullDevice());
  writer.start(QStringLiteral(MONEY_WRITER), {"--write", "all", "--seed", "69", "--log", logPath});
  ASSERT_TRUE(writer.waitForStarted(30000) && writer.waitForReadyRead(60000));

  std::mt19937 rng(69);
  Faults faults;
  int records = 0, unopened = 0;
  for (int k = 0; k < kills; ++k) {
    QThread::usleep(std::uniform_int_distribution<int>(50000, 500000)(rng));
    ASSERT_TRUE(KillServer(dataDir_)) << "kill " << k;
    ASSERT_EQ(QProcess::execute(start_, {}), 0) << "restart after kill " << k;
    // The check's own connections went down with the server.
    adodb::ClosePool();
    adodb::Connection c;
    ConnectTenant(c);
    try {
      c.Open();
      records = CheckLogged(c, logPath, faults);
      c.Close();
    } catch (const adodb::DbError& e) {
      std::fprintf(stderr, "after server kill %d: %s\n", k, qPrintable(e.Description()));
      ++unopened;
    }
  }
  // A run of few kills can end before the writer's turn of a sale or an
  // instalment comes: it writes on, the server up, until both are in.
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    std::map<QString, int> seen;
    Faults again;  // what is wrong is found by the check below
    adodb::Connection c;
    ConnectTenant(c);
    c.Open();
    CheckLogged(c, logPath, again, &seen);
    c.Close();
    if ((seen["sale"] > 0 && seen["instalment"] > 0) || waited.elapsed() > 60000) break;
    QThread::msleep(200);
  }
  testsupport::KillHard(writer.processId());
  writer.waitForFinished(30000);
  if (!Check(faults)) ++unopened;
  adodb::Connection c;
  ConnectTenant(c);
  c.Open();
  std::map<QString, int> byKind;
  records = CheckLogged(c, logPath, faults, &byKind);
  c.Close();
  QString kinds;
  for (const auto& [kind, n] : byKind) kinds += QStringLiteral(" %1 %2").arg(kind).arg(n);
  std::fprintf(stderr, "server kills %d, saves reported and checked %d (%s), unopened %d, faults %d\n", kills,
               records, qPrintable(kinds.trimmed()), unopened, Total(faults));
  EXPECT_GT(records, kills);  // saves got through between the kills
  EXPECT_GT(byKind["sale"], 0);
  EXPECT_GT(byKind["instalment"], 0);
  EXPECT_EQ(unopened, 0);
  for (const auto& [what, count] : faults) EXPECT_EQ(count, 0) << what;
}

}  // namespace
