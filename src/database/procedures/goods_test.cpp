// The goods register's procedures: the next number, one item with its
// names, bulk copies and the guarded delete.
#include "database/procedures/ProcedureTest.h"

#include <QRegularExpression>

namespace {

// Call sends a statement over the shared connection and keeps its rows and column names. NextNo
// reads the first cell of the first row, so it needs the procedure to return a row.
class GoodsProcedureTest : public ProcedureTest {
 protected:
  adodb::ResultData Call(const QString& sql, const QVariantList& args = {}) { return gAdoConn->Query(sql, args); }
  QString NextNo() { return Call("EXEC sGet_GoodNewNo").rows.at(0).at(0).toString(); }
};

// The number comes from the largest GoodCd plus one, padded to nine digits after the C. Key 41
// gives 42 although the stored number C999999999 is larger, and key 1234567890 gives 1234567891,
// cut to 234567891.
TEST_F(GoodsProcedureTest, NextNumberFollowsTheLargestKey) {
  EXPECT_EQ(NextNo(), "C000000001");
  Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo) VALUES (41, 'C999999999')");  // a hand-made number does not count
  EXPECT_EQ(NextNo(), "C000000042");
  Exec("INSERT INTO Good_Sub (GoodCd) VALUES (1234567890)");
  EXPECT_EQ(NextNo(), "C234567891");  // the last nine digits of a longer key
}

// On a server two registrations run side by side: the number is held from
// the call until the inserting transaction ends, so the second one reads the
// first one's row and takes the next number.
TEST_F(GoodsProcedureTest, ANumberIsHeldUntilItsInsertIsCommitted) {
  // The probe below needs row locks and FOR UPDATE NOWAIT, which SQLite does not have.
  REQUIRE_SERVER_ENGINE();
  DBBeginTrans();
  EXPECT_EQ(NextNo(), "C000000001");
  // The row gets its key from the table, and the number expected after the commit follows from
  // that key, not from the GoodMNo written here.
  gAdoConn->Execute("INSERT INTO Good_Sub (GoodMNo) VALUES ('C000000001')");
  adodb::Connection other;
  ConnectTenant(other);
  other.Open();
  // NOWAIT makes the held lock fail at once. A waiting statement would hang the test, since the
  // transaction holding the lock is ended by this same thread.
  EXPECT_THROW(other.Execute("SELECT LockId FROM GoodNoLock WHERE LockId = 1 FOR UPDATE NOWAIT"), adodb::DbError);
  DBCommitTrans();
  // The second caller comes after the commit for the same reason: its call would wait for the lock
  // row. Its own transaction is rolled back, as only the number is wanted.
  other.BeginTrans();
  EXPECT_EQ(other.Query("EXEC sGet_GoodNewNo").rows.at(0).at(0).toString(), "C000000002");
  other.RollbackTrans();
}

TEST_F(GoodsProcedureTest, OneItemWithItsNamesAndNoRowForAMissingKey) {
  Exec("INSERT INTO BasicCode (BasicCd, BasicType, Value1, IsUse) VALUES (501, '12', '세트A', '0'), "
       "(502, '05', '한국', '1')");
  Exec("INSERT INTO Company (CorpCd, CorpNm) VALUES (31, '대한상사')");
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID) VALUES (7, '김담당', 'kim')");
  // UpdateAdminCd 0 belongs to no staff row and no maker is given, so these two names must come
  // back null without the item's row being lost.
  Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodType, OrigCorp, BuyCorpCd, AdminCd, UpdateAdminCd) "
       "VALUES (5, 'A7 IV', 501, 502, 31, 7, 0)");
  const auto r = Call("EXEC sGet_Good_Sub ?", {5});
  ASSERT_EQ(r.rows.size(), 1);
  // Finds a column by its whole name in any letter case; the anchors keep a name from matching
  // inside a longer one. A missing column gives a null value, which would satisfy the isNull
  // checks, so the failure is recorded here first.
  auto col = [&](const char* name) {
    const int i = int(r.columns.indexOf(QRegularExpression(QStringLiteral("^%1$").arg(QString::fromLatin1(name)),
                                                            QRegularExpression::CaseInsensitiveOption)));
    EXPECT_GE(i, 0) << name;
    return i < 0 ? QVariant() : r.rows[0].at(i);
  };
  EXPECT_EQ(col("GoodNm").toString(), "A7 IV");
  EXPECT_EQ(col("GoodTypeNm").toString(), "세트A");  // out of use, still named
  EXPECT_EQ(col("OrigCorpNm").toString(), "한국");
  EXPECT_EQ(col("BuyCorpNm").toString(), "대한상사");
  EXPECT_EQ(col("RegAdminNm").toString(), "김담당");
  EXPECT_TRUE(col("UpdateAdminNm").isNull());
  EXPECT_TRUE(col("MakeCorpNm").isNull());
  EXPECT_TRUE(Call("EXEC sGet_Good_Sub ?", {6}).rows.isEmpty());
}

TEST_F(GoodsProcedureTest, CopyTakesANewNumberAndStampsAndNoSerialOrBarCode) {
  Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, SerialNo, BarCode, AmtD1, ImgPath, AdminCd, RegDt, "
       "UpdateAdminCd, EditDt) VALUES (9, 'C000000009', 'A7 IV', 'SN-9', 'BC-9', 10000, '/Good/a.jpg', 3, "
       "'2020-01-01 00:00:00', 3, '2020-02-01 00:00:00')");
  // The arguments are the key of the item to copy and the staff member who becomes the copy's
  // AdminCd.
  gAdoConn->Execute("EXEC sI_Good_Sub_Cnt ?, ?", {9, 7});
  const auto r = Query("SELECT GoodMNo, GoodNm, SerialNo, BarCode, AmtD1, ImgPath, AdminCd, RegDt, UpdateAdminCd, "
                       "EditDt FROM Good_Sub WHERE GoodCd <> 9");
  ASSERT_EQ(r.rows.size(), 1);
  const QVariantList& v = r.rows[0];
  // Key 9 is the largest in the register, so the copy is numbered 10.
  EXPECT_EQ(v[0].toString(), "C000000010");
  EXPECT_EQ(v[1].toString(), "A7 IV");
  EXPECT_TRUE(v[2].isNull());
  EXPECT_TRUE(v[3].isNull());
  EXPECT_EQ(v[4].toLongLong(), 10000);
  EXPECT_EQ(v[5].toString(), "/Good/a.jpg");
  EXPECT_EQ(v[6].toInt(), 7);
  // The copy is stamped with the time of the run, so the test can only check that the source's
  // date was not carried over.
  EXPECT_NE(v[7].toString(), "2020-01-01 00:00:00");
  EXPECT_TRUE(v[8].isNull());
  EXPECT_TRUE(v[9].isNull());

  const auto [number, text] = Refusal("EXEC sI_Good_Sub_Cnt ?, ?", {99, 7});
  EXPECT_EQ(number, adodb::kErrProcedure);
  EXPECT_EQ(text, "상품복사 : 복사할 상품이 등록되어 있지 않습니다. 상품을 다시 확인하여 주십시오.");
}

// An item on an order that is under way is refused as such; one on a settled
// or cancelled order keeps its history and is refused with what holds it.
TEST_F(GoodsProcedureTest, DeleteRefusesAnItemOnAnyOrder) {
  Exec("INSERT INTO Customer (CustCd, CustNm) VALUES (1, '김민수')");
  const QString open =
      "상품삭제 : 해당 상품은 예약, 출고 또는 반납중인 대여주문 1건에 등록되어 있습니다. 삭제 하실수 없습니다.";
  const QString history = "상품삭제 : 해당 상품은 대여내역 1건에 기록되어 있습니다. 삭제 하실수 없습니다. "
                          "비사용시 상품상태를 '제외'로 수정하시길 바랍니다.";
  // The refusal is held by reference, so it must name a string that outlives the table, as the two
  // above do.
  const struct {
    const char* status;
    const QString& refusal;
  } cases[] = {{"0", open}, {"1", open}, {"2", open}, {"3", history}, {"4", history}};
  int key = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    // Each status gets its own item and order, keys 101 to 105, so that the count in the message
    // stays 1 for every case.
    ++key;
    Exec("INSERT INTO Good_Sub (GoodCd, GoodNm) VALUES (?, 'A7 IV')", {key});
    Exec("INSERT INTO RentOrder (RentKey, RStatus, CustCd) VALUES (?, ?, 1)", {key, c.status});
    Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd) VALUES (?, 1, ?)", {key, key});
    const auto [number, text] = Refusal("EXEC sD_GoodS ?", {key});
    EXPECT_EQ(number, adodb::kErrProcedure);
    EXPECT_EQ(text, c.refusal);
    // A refused delete must leave the item in place.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_Sub WHERE GoodCd = ?", {key}).toInt(), 1);
  }
  const auto [number, text] = Refusal("EXEC sD_GoodS ?", {999});
  EXPECT_EQ(number, adodb::kErrProcedure);
  EXPECT_EQ(text, "상품삭제 : 삭제할 상품이 등록되어 있지 않습니다.");
}

// The goods list's counter and page procedures over a small register.
class GoodsListProcedureTest : public GoodsProcedureTest {
 protected:
  void SetUp() override {
    GoodsProcedureTest::SetUp();
    Exec("INSERT INTO Agent (AgentCd, AgentNm) VALUES (1, '강남점')");
    // key, name, number, serial, status, large category, branch, registered, bought
    const struct {
      // The rows differ where a filter has to tell them apart: 3 carries a literal percent sign
      // and underscore, 4 was registered in December of the year before, and a null QVariant
      // stands for no branch or no purchase date.
      int key;
      const char* name;
      const char* serial;
      const char* status;
      const char* mst;
      QVariant agent;
      const char* reg;
      QVariant buy;
    } goods[] = {
        {1, "A7 IV", "SN-1", "0", "G000000001", QVariant(), "2026-12-01 09:00:00", "2026-01-05"},
        {2, "A7 IV", "SN-2", "1", "G000000001", 1, "2026-12-15 10:00:00", "2026-01-31"},
        {3, "FX3 100%", "SN_3", "0", "G000000002", 1, "2026-11-30 23:59:59", QVariant()},
        {4, "LED 패널", "XN-4", "8", "G000000002", QVariant(), "2025-12-01 00:00:00", "2026-02-01"},
    };
    // The goods number is made from the key, so key 3 is stored as C000000003.
    for (const auto& g : goods)
      Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, SerialNo, GoodStatus, MstCd_1, GoodAgentCd, RegDt, BuyDt) "
           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {g.key, QString("C%1").arg(g.key, 9, 10, QChar('0')), g.name, g.serial, g.status, g.mst, g.agent, g.reg,
            g.buy});
  }
  // Builds the 27 filter arguments in the procedures' order from a map keyed by position, counted
  // from 1. A position not given becomes an invalid QVariant, which means no filter.
  static QVariantList Filters(const QMap<int, QVariant>& given) {
    QVariantList args;
    for (int i = 1; i <= 27; ++i) args << given.value(i);
    return args;
  }
  // The count must equal the arguments sent: 29 for a page (27 filters, first and last row), 28
  // for the counters (27 filters and the day).
  static QString Marks(int n) {
    QStringList m;
    for (int i = 0; i < n; ++i) m << "?";
    return m.join(", ");
  }
  // Returns the keys of rows first to last, both included and counted from 1, in the order the
  // procedure gives them.
  QList<int> Page(const QMap<int, QVariant>& given, int first, int last) {
    const auto r = Call("EXEC sR_GoodSub_CTE " + Marks(29), Filters(given) + QVariantList{first, last});
    QList<int> keys;
    for (const auto& row : r.rows) keys << row.at(0).toInt();
    return keys;
  }
};

// Rows are expected by falling key, not by registration date: item 4 is the oldest registered yet
// comes first. As a wildcard, "SN_" would also find SN-1 and SN-2. The day range to 20261215
// includes item 2, registered at 10:00 that day, and leaves out item 3, registered one second
// before December.
TEST_F(GoodsListProcedureTest, FiltersSelectTheMatchingRows) {
  const struct {
    const char* what;
    QMap<int, QVariant> given;
    QList<int> keys;
  } cases[] = {
      {"none", {}, {4, 3, 2, 1}},
      {"name contained", {{1, "7 I"}}, {2, 1}},
      {"letters keep their case", {{1, "a7"}}, {}},
      {"percent taken literally", {{1, "100%"}}, {3}},
      {"underscore taken literally", {{4, "SN_"}}, {3}},
      {"number", {{2, "000000004"}}, {4}},
      {"registered from, to (by day)", {{9, "20261201"}, {10, "20261215"}}, {2, 1}},
      {"bought to the end of January", {{13, "20260101"}, {14, "20260131"}}, {2, 1}},
      {"status", {{17, "8"}}, {4}},
      {"large category", {{18, "G000000002"}}, {4, 3}},
      {"branch", {{27, 1}}, {3, 2}},
      {"status and branch", {{17, "0"}, {27, 1}}, {3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Thirty rows hold the whole register, so only the filter decides which keys appear.
    EXPECT_EQ(Page(c.given, 1, 30), c.keys);
  }
}

TEST_F(GoodsListProcedureTest, PagesNeverOverlapAndRowsOneToZeroIsEmpty) {
  EXPECT_EQ(Page({}, 1, 3), (QList<int>{4, 3, 2}));
  EXPECT_EQ(Page({}, 4, 6), (QList<int>{1}));
  EXPECT_TRUE(Page({}, 1, 0).isEmpty());
  const auto r = Call("EXEC sR_GoodSub_CTE " + Marks(29), Filters({{1, "A7"}}) + QVariantList{1, 30});
  // The cells below are read by position, so a column added or moved ahead of them shifts these
  // checks. The first row is item 2, the larger key of the two named A7.
  ASSERT_EQ(r.columns.size(), 54);
  EXPECT_EQ(r.rows[0].at(2).toString(), "수리");
  EXPECT_EQ(r.rows[0].at(3).toString(), "C000000002");
  EXPECT_EQ(r.rows[0].at(17).toString(), "강남점");
}

// The last argument is the day the month is taken from. MonthCnt is 2 for items 1 and 2; item 4
// was registered in December too, but of 2025. ACnt1 counts the items without a branch, 1 and 4,
// and ACnt2 those with one, 2 and 3.
TEST_F(GoodsListProcedureTest, CountersOverTheMatchingItems) {
  auto counters = [&](const QMap<int, QVariant>& given) {
    const auto r = Call("EXEC sGet_GoodSubTopSum_CTE " + Marks(28), Filters(given) + QVariantList{"2026-12-16"});
    QMap<QString, int> out;
    for (int i = 0; i < r.columns.size(); ++i) out[r.columns[i]] = r.rows.at(0).at(i).toInt();
    return out;
  };
  auto all = counters({});
  EXPECT_EQ(all["TotalCnt"], 4);
  EXPECT_EQ(all["MonthCnt"], 2);
  EXPECT_EQ(all["ACnt1"], 2);
  EXPECT_EQ(all["ACnt2"], 2);
  EXPECT_EQ(all["GoodStatus0"], 2);
  EXPECT_EQ(all["GoodStatus1"], 1);
  EXPECT_EQ(all["GoodStatus8"], 1);
  EXPECT_EQ(all["GoodStatus5"], 0);
  // The filter applies to the counters as well: with only branch 1 left, no item without a branch
  // remains and ACnt1 falls to 0.
  auto branch = counters({{27, 1}});
  EXPECT_EQ(branch["TotalCnt"], 2);
  EXPECT_EQ(branch["ACnt1"], 0);
}

}  // namespace
