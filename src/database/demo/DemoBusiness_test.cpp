/*
 * Fills a fresh tenant database file and a fresh central one with the demo rows, then checks by
 * SQL that the rows agree with one another. For the tenant part, a fixture creates and fills the
 * file once; each test opens its own connection to it and only reads, so the tests do not depend
 * on their order. Many checks count the rows that break a rule and expect 0, while others set a
 * lower bound on the rows a list must have. The central test uses a file and connection of its
 * own.
 */
#include "DemoBusiness.h"
#include "DemoCentral.h"

#include "../Passwords.h"
#include "../ProcedureHost.h"
#include "../TenantDb.h"
#include "platform/clock/AppClock.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace database;

namespace {

// The file, its path and the logins are static because the fill runs once for the whole suite; the
// connection belongs to a single test. A test that wrote to the database would change what the
// later ones see.
class DemoDatabase : public ::testing::Test {
 protected:
  // The clock must be fixed before the fill, since the checks compute their dates from the same
  // clock. An ASSERT failing here leaves the function at once, so the fill never runs on a file
  // that could not be created.
  static void SetUpTestSuite() {
    // The demo is laid out around "now": one known moment keeps its day's rows on one day.
    appclock::SetFixed(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    dir_ = new QTemporaryDir;
    path_ = dir_->path() + "/demo.db";
    QString error;
    ASSERT_TRUE(CreateDatabaseFile(Kind::Tenant, path_, &error)) << error.toStdString();
    ASSERT_TRUE(FillDemoFile(path_, &logins_, &error)) << error.toStdString();
  }
  // The pool is closed before the directory is deleted, so that no pooled connection still holds
  // the file when it is removed. Clearing the clock keeps the fixed moment from reaching other
  // suites.
  static void TearDownTestSuite() {
    appclock::Clear();
    adodb::ClosePool();
    delete dir_;
  }
  // Install comes before Open, the same order that FillDatabase keeps.
  void SetUp() override {
    Install();
    conn_.ConnectionString = "Initial Catalog=" + path_;
    conn_.Open();
  }
  void TearDown() override { conn_.Close(); }

  // Returns the first cell of the first row as a number. A query without rows gives -1 rather than
  // 0, so it cannot pass a check that expects 0 offending rows.
  qint64 Count(const QString& sql, const QVariantList& params = {}) {
    const adodb::ResultData d = conn_.Query(sql, params);
    return d.rows.isEmpty() ? -1 : d.rows.first().value(0).toLongLong();
  }
  // Gives a day relative to the fixed clock as text that sorts in date order: with the clock at
  // 2026-12-16, Today(-365) is "2025-12-16".
  static QString Today(int days = 0) { return appclock::Today().addDays(days).toString("yyyy-MM-dd"); }

  static QTemporaryDir* dir_;
  static QString path_;
  // Kept from the single fill because the plain passwords are handed out once and the database
  // holds their hashes.
  static QList<DemoLogin> logins_;
  adodb::Connection conn_;
};

QTemporaryDir* DemoDatabase::dir_ = nullptr;
QString DemoDatabase::path_;
QList<DemoLogin> DemoDatabase::logins_;

TEST_F(DemoDatabase, HoldsASmallBusiness) {
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Agent"), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Setup"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Good_Sub"), 40);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Customer"), 30);
  EXPECT_GE(Count("SELECT COUNT(*) FROM Customer WHERE CustType = '0'"), 15);
  EXPECT_GE(Count("SELECT COUNT(*) FROM Customer WHERE CustType = '1' AND CorpNm IS NOT NULL"), 5);
  // Levels 53 and 54 need their fee and their coupon.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Customer WHERE CustLevel = 53 AND PayAmt > 0"), 1);
  // The inner join drops a customer whose coupon code does not exist, so the count reaches 1 only
  // with a valid coupon.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Customer C JOIN BasicCoupon B ON B.CpCd = C.Coupon WHERE C.CustLevel = 54"), 1);
  for (int status = 0; status <= 4; ++status)
    EXPECT_GE(Count("SELECT COUNT(*) FROM RentOrder WHERE RStatus = ?", {QString::number(status)}), 3)
        << "status " << status;
}

// The required code lists of the partner screens are not empty on first use.
TEST_F(DemoDatabase, PartnerKindsAndTradeItemsHaveValues) {
  for (const char* type : {"01", "02"})
    EXPECT_GE(Count("SELECT COUNT(*) FROM BasicCode WHERE BasicType = ? AND IsUse = '1'", {QString::fromLatin1(type)}), 3)
        << type;
}

// The item in repair has its open case; no other item has one.
TEST_F(DemoDatabase, RepairCasesMatchTheirGoodsStatus) {
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Good_AS"), 3);
  // This count and the next are the two directions of one rule: an open case requires status '1',
  // and status '1' requires an open case. ASStatus '0' and '1' both count as open.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Good_AS A JOIN Good_Sub G ON G.GoodCd = A.GoodCd "
                  "WHERE A.ASStatus IN ('0', '1') AND G.GoodStatus <> '1'"),
            0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Good_Sub G WHERE G.GoodStatus = '1' AND NOT EXISTS "
                  "(SELECT 1 FROM Good_AS A WHERE A.GoodCd = G.GoodCd AND A.ASStatus IN ('0', '1'))"),
            0);
  // A case number starts with its registration day without hyphens and has five more characters: a
  // RegDt of 2026-12-01 requires a number beginning 20261201.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Good_AS WHERE length(ASNo) = 13 AND substr(ASNo, 1, 8) = "
                  "replace(substr(RegDt, 1, 10), '-', '')"),
            3);
}

TEST_F(DemoDatabase, CategoryTreeHasThreeLevelsAndGoodsSitOnItsPaths) {
  for (int level = 1; level <= 3; ++level)
    EXPECT_GE(Count("SELECT COUNT(*) FROM Good_Mst WHERE MstLevel = ?", {level}), 3) << level;
  // The left join keeps categories whose parent is missing; their P.MstLevel is NULL and they are
  // counted as errors. A level 1 row must have no parent, and a deeper row's parent must sit
  // exactly one level above it.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Good_Mst C LEFT JOIN Good_Mst P ON P.MstCd = C.ParentCd "
                  "WHERE (C.MstLevel = 1 AND C.ParentCd IS NOT NULL) "
                  "OR (C.MstLevel > 1 AND (P.MstLevel IS NULL OR P.MstLevel <> C.MstLevel - 1))"),
            0);
  // Walks up from the item's third-level category: its parent must be MstCd_2, whose own parent
  // must be MstCd_1. IS NOT compares NULL as a value, so a code without a matching category is
  // counted too, where <> would give NULL and let it through.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Good_Sub G LEFT JOIN Good_Mst S ON S.MstCd = G.MstCd_3 "
                  "LEFT JOIN Good_Mst M ON M.MstCd = G.MstCd_2 "
                  "WHERE S.MstLevel IS NOT 3 OR S.ParentCd IS NOT G.MstCd_2 OR M.ParentCd IS NOT G.MstCd_1"),
            0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Good_Mst WHERE MstCd NOT GLOB 'G[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]'"), 0);
  // The number is derived from the key, padded with zeros to nine digits: GoodCd 7 must have
  // GoodMNo C000000007.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Good_Sub WHERE GoodMNo <> 'C' || substr('000000000' || GoodCd, -9) "
                  "OR AmtD1 <= 0 OR AmtM1 <= AmtD1"),
            0);
}

TEST_F(DemoDatabase, OrdersHaveTheirLinesAndPaymentsTheirCashBookEntries) {
  // The order row repeats facts of its lines: RentCnt must equal their number, and RGoodCd must be
  // the item on the line with RSeq 1. Code that adds or removes lines has to keep both in step.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM RentOrder R WHERE R.RentCnt <> "
                  "(SELECT COUNT(*) FROM RentOrderSub S WHERE S.RentKey = R.RentKey) OR R.RentCnt = 0 "
                  "OR R.RGoodCd IS NOT (SELECT GoodCd FROM RentOrderSub S WHERE S.RentKey = R.RentKey AND S.RSeq = 1)"),
            0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM RentOrder WHERE CustCd NOT IN (SELECT CustCd FROM Customer)"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM RentOrder WHERE RentCd IS NULL OR length(RentCd) <> 14"), 0);
  // COUNT(DISTINCT) skips NULL, but the check above has already ruled that out, so equal counts
  // mean that no two orders share a RentCd.
  EXPECT_EQ(Count("SELECT COUNT(DISTINCT RentCd) FROM RentOrder"), Count("SELECT COUNT(*) FROM RentOrder"));
  // Dispatch and return stamps follow the status.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM RentOrder WHERE (RStatus IN ('1','2','3')) <> (InDt IS NOT NULL) "
                  "OR (RStatus IN ('2','3')) <> (OutDt IS NOT NULL) OR (RStatus = '4') <> (CancelDt IS NOT NULL)"),
            0);
  // No item is on two live orders whose periods overlap.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM RentOrderSub A JOIN RentOrder X ON X.RentKey = A.RentKey "
                  "JOIN RentOrderSub B ON B.GoodCd = A.GoodCd AND B.RentKey > A.RentKey "
                  "JOIN RentOrder Y ON Y.RentKey = B.RentKey "
                  "WHERE X.RStatus <> '4' AND Y.RStatus <> '4' "
                  "AND X.S_Dt || X.S_Time || X.S_Min < Y.E_Dt || Y.E_Time || Y.E_Min "
                  "AND Y.S_Dt || Y.S_Time || Y.S_Min < X.E_Dt || X.E_Time || X.E_Min"),
            0);
  // An item on an order that is not cancelled must have status '0', which keeps an item in repair
  // (status '1') off live orders.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM RentOrderSub S JOIN Good_Sub G ON G.GoodCd = S.GoodCd "
                  "JOIN RentOrder R ON R.RentKey = S.RentKey WHERE R.RStatus <> '4' AND G.GoodStatus <> '0'"),
            0);

  EXPECT_GE(Count("SELECT COUNT(*) FROM OrderPayment WHERE PayStatus = '0'"), 10);
  EXPECT_GE(Count("SELECT COUNT(*) FROM OrderPayment WHERE PayStatus = '1'"), 1);
  // A received payment carries the key of its cash-book entry, which carries the order; a bill has none.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM OrderPayment P LEFT JOIN CashPayment C ON C.CashCd = P.CashCd "
                  "WHERE P.PayStatus = '0' AND (C.CashCd IS NULL OR C.RentKey IS NOT P.RentKey "
                  "OR C.CashIAmt IS NOT P.PaidAmt OR C.CashType <> '0' OR C.CashTypeCd IS NOT P.PayType)"),
            0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM OrderPayment WHERE PayStatus = '1' AND CashCd IS NOT NULL"), 0);
  // A payment repeats the customer of its order, and a cancelled order has neither payments nor
  // bills.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM OrderPayment P JOIN RentOrder R ON R.RentKey = P.RentKey "
                  "WHERE P.CustCd IS NOT R.CustCd OR R.RStatus = '4'"),
            0);
  // Completed orders are paid in full.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM RentOrder R WHERE R.RStatus = '3' AND R.RentToTalAmt <> "
                  "(SELECT COALESCE(SUM(PaidAmt), 0) FROM OrderPayment P WHERE P.RentKey = R.RentKey AND P.PayStatus = '0')"),
            0);
  // RENT_CNT is a stored count of the customer's orders without the cancelled ones: three orders,
  // one of them with status '4', make 2.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Customer C WHERE RENT_CNT <> "
                  "(SELECT COUNT(*) FROM RentOrder R WHERE R.CustCd = C.CustCd AND R.RStatus <> '4')"),
            0);
}

TEST_F(DemoDatabase, MainScreenPanesHaveRowsToday) {
  const QString today = appclock::Today().toString("yyyyMMdd");
  // This is SQL text spliced into the queries below, not a value, so the branch is looked up from
  // the login each time.
  const QString branch = "(SELECT AgentCd FROM Admin WHERE LoginID = 'staff')";
  // Dispatches and returns due today or overdue, for the head office and for the user's branch.
  EXPECT_GE(Count("SELECT COUNT(*) FROM RentOrder WHERE RStatus = '0' AND REPLACE(substr(S_Dt, 1, 10), '-', '') <= ?",
                  {today}),
            2);
  EXPECT_GE(Count("SELECT COUNT(*) FROM RentOrder WHERE RStatus = '0' AND REPLACE(substr(S_Dt, 1, 10), '-', '') <= ? "
                  "AND InAgentCd = " + branch,
                  {today}),
            1);
  // Returns are matched on OutAgentCd and E_Dt, whereas the dispatches above use InAgentCd and
  // S_Dt.
  EXPECT_GE(Count("SELECT COUNT(*) FROM RentOrder WHERE RStatus = '1' AND REPLACE(substr(E_Dt, 1, 10), '-', '') <= ? "
                  "AND OutAgentCd = " + branch,
                  {today}),
            1);
  EXPECT_GE(Count("SELECT COUNT(*) FROM RentOrder WHERE RStatus = '0' AND S_Dt > ?", {Today()}), 2);
  // Consumables due by the end of next month, one of them overdue.
  const QDate next = appclock::Today().addMonths(1);
  // From 2026-12-16 the next month is January 2027, so the limit is 2027-01-31; taking the year
  // from the shifted date carries the limit over the turn of the year.
  const QString endOfNext = QDate(next.year(), next.month(), next.daysInMonth()).toString("yyyy-MM-dd");
  EXPECT_GE(Count("SELECT COUNT(*) FROM Good_Service WHERE RpEDt <= ?", {endOfNext}), 3);
  EXPECT_GE(Count("SELECT COUNT(*) FROM Good_Service WHERE RpEDt < ?", {Today()}), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Good_Service S LEFT JOIN Good_Supply P ON P.SupplyID = S.SupplyID "
                  "WHERE P.SupplyID IS NULL OR S.GoodCd NOT IN (SELECT GoodCd FROM Good_Sub)"),
            0);
  // One current replacement per item and consumable: the one done last.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Good_Service S WHERE S.RSeq = 1"), 1);
  // RSeq 0 marks the current replacement, so no row for the same item and consumable may have a
  // later RpSDt.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Good_Service S WHERE S.RSeq = 0 AND EXISTS (SELECT 1 FROM Good_Service N "
                  "WHERE N.GoodCd = S.GoodCd AND N.SupplyID = S.SupplyID AND N.RpSDt > S.RpSDt)"),
            0);
  // Board posts of the last year, one younger than 48 hours, on both boards.
  for (const char* table : {"Board_Notice", "Board_Board1"}) {
    EXPECT_GE(Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RegDt >= ?").arg(table), {Today(-365)}), 3) << table;
    // Measured from the program's clock, as the demo was laid out, not the machine's.
    const QString twoDaysAgo =
        appclock::Now().addSecs(-48 * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_GE(Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RegDt > ?").arg(table), {twoDaysAgo}), 1) << table;
  }
  // A row at depth 1 must name through G_Id a G_Key that exists on the same board.
  EXPECT_GE(Count("SELECT COUNT(*) FROM Board_Board1 WHERE G_Depth = 1 AND G_Id IN (SELECT G_Key FROM Board_Board1)"), 1);
  // Consultations of today, received and handled, each with its subject.
  EXPECT_GE(Count("SELECT COUNT(*) FROM Counsel WHERE CounDT = ?", {Today()}), 2);
  EXPECT_GE(Count("SELECT COUNT(*) FROM Counsel WHERE ResultCd IS NOT NULL"), 1);
  // The subject must be a BasicCode entry of type '56'; a code without an entry yields NULL in the
  // left join and counts as an error.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Counsel C LEFT JOIN BasicCode B ON B.BasicCd = C.CounCd "
                  "WHERE B.BasicType IS NULL OR B.BasicType <> '56'"),
            0);
}

// The central file's bad customers: the demo licensee's own rows, another
// licensee's, another trade's and an older row naming none.
TEST(DemoCentralDatabase, HoldsBadCustomersOfEveryKindOfOwner) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/central.db";
  QString error;
  ASSERT_TRUE(CreateDatabaseFile(Kind::Central, path, &error)) << error.toStdString();
  ASSERT_TRUE(FillDemoCentralFile(path, &error)) << error.toStdString();
  adodb::Connection conn;
  conn.ConnectionString = "Initial Catalog=" + path;
  conn.Open();
  const auto count = [&conn](const QString& where) {
    return conn.Query("SELECT COUNT(*) FROM Blacklist WHERE " + where).rows.value(0).value(0).toInt();
  };
  // These four counts add up to the five demo rows. The row without an owner appears in neither of
  // the first two, because both = and <> give NULL against a NULL OwnRegNo; it needs the IS NULL
  // check.
  EXPECT_EQ(count("RegType = '11' AND OwnRegNo = '1234567890'"), 2);
  EXPECT_EQ(count("RegType = '11' AND OwnRegNo <> '1234567890'"), 1);
  EXPECT_EQ(count("RegType <> '11'"), 1);
  EXPECT_EQ(count("OwnRegNo IS NULL"), 1);
  // The number must be stored masked: eight leading characters, then six asterisks from position
  // 9, 14 in all.
  EXPECT_EQ(count("length(BJuminNo) <> 14 OR substr(BJuminNo, 9) <> '******'"), 0);
  conn.Close();
  // Runs before dir goes out of scope and removes the file.
  adodb::ClosePool();
}

TEST_F(DemoDatabase, LoginsVerifyAgainstTheirStoredHashesAndHoldRights) {
  // Fatal on purpose, because logins_[0] and logins_[1] are read further down.
  ASSERT_EQ(logins_.size(), 2);
  QStringList approves;
  for (const DemoLogin& login : logins_) {
    const adodb::ResultData row =
        conn_.Query("SELECT Passwd, Approve, UseType, AdminCd FROM Admin WHERE LoginID = ?", {login.loginId});
    ASSERT_EQ(row.rows.size(), 1) << login.loginId.toStdString();
    const QString hash = row.rows[0][0].toString();
    EXPECT_TRUE(IsPasswordHash(hash));
    // The wrong password is tried as well, since a check that accepted everything would pass the
    // first test alone.
    EXPECT_TRUE(VerifyPassword(hash, login.password));
    EXPECT_FALSE(VerifyPassword(hash, login.password + "x"));
    EXPECT_GE(login.password.size(), 12);
    EXPECT_EQ(row.rows[0][2].toString(), "0");
    approves << row.rows[0][1].toString();
    // One rights row for every module.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM AdminView WHERE AdminCd = ?", {row.rows[0][3]}),
              Count("SELECT COUNT(*) FROM AdminModule"));
  }
  // Sorted so that the comparison does not depend on the order in which the fill returns the
  // logins.
  approves.sort();
  EXPECT_EQ(approves, QStringList({"0", "1"}));  // an administrator and a user
  EXPECT_NE(logins_[0].password, logins_[1].password);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Admin WHERE Passwd IN (?, ?)", {logins_[0].password, logins_[1].password}), 0);
  // The user reads and saves at the counter but deletes nothing and keeps out of the settings.
  const QString user = "(SELECT AdminCd FROM Admin WHERE Approve = '1')";
  EXPECT_EQ(Count("SELECT COUNT(*) FROM AdminView WHERE AdminCd = " + user + " AND ModuleCd = 'A0001' "
                  "AND IsRead = '1' AND IsInsert = '1' AND IsUpdate = '1' AND IsDelete = '0'"),
            1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM AdminView WHERE AdminCd = " + user + " AND ModuleCd = 'G0002' AND IsUpdate = '0'"),
            1);
}

}  // namespace
