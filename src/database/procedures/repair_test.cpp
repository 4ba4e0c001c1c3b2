/*
 * Runs the three repair case procedures against a test database and checks what they store, return
 * and refuse. The fixture fixes the clock and puts in four items; its helpers wrap one EXEC or one
 * SELECT each on the shared connection. Expected case numbers depend on the fixed day and on how
 * many cases a test has already inserted, so the order of calls inside a test matters.
 */
#include "ProcedureTest.h"
#include "database/Availability.h"

namespace {

// Twenty-one marks: the twenty case values in column order, then the staff code.
const QString kInsertCase = QStringLiteral(
    "EXEC sI_Good_AS ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");
// The key comes first here, so the same twenty values and the staff code follow it.
const QString kUpdateCase = QStringLiteral(
    "EXEC sU_Good_AS ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");

class RepairProcTest : public ProcedureTest {
 protected:
  // Items 1 and 2 start free. Item 3 has a status the procedures must leave alone, and item 4 is
  // "1" without a case behind it.
  void SetUp() override {
    ProcedureTest::SetUp();
    SetClock("2026-12-16 09:30:00");
    for (const auto& [cd, status] : {std::pair{1, "0"}, {2, "0"}, {3, "8"}, {4, "1"}})
      Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus) VALUES (?, ?, ?)",
           {cd, QStringLiteral("상품%1").arg(cd), QString::fromLatin1(status)});
  }

  // The server engine takes the clock when a connection opens.
  void SetClock(const QString& when) {
    FixClock(when);
    DBCloseAll();
    ASSERT_TRUE(DBOpenConnection());
  }
  // The twenty case values: status, customer, item, and text or NULL for the rest.
  static QVariantList Values(const QString& status, const QVariant& good) {
    // Order matters, since the arguments go by position: the item is third, and the text is the
    // ninth, S_Receipt.
    QVariantList v{status, QVariant(), good, "2026-12-16", "09:30", QVariant(), QVariant(), QVariant(), "소음"};
    while (v.size() < 20) v << QVariant();
    return v;
  }
  QString Insert(const QString& status, const QVariant& good) {
    adodb::Recordset rs;
    rs.Open(kInsertCase, *gAdoConn, adodb::adOpenStatic, adodb::adLockBatchOptimistic, -1, Values(status, good) + QVariantList{7});
    return rs.Text(QStringLiteral("ASNo"));
  }
  qint64 KeyOf(const QString& asNo) { return Scalar("SELECT ASKey FROM Good_AS WHERE ASNo = ?", {asNo}).toLongLong(); }
  void Update(qint64 key, const QString& status, const QVariant& good) {
    // Staff 8 here against 7 in Insert lets a test tell the editor from the registrar.
    gAdoConn->Execute(kUpdateCase, QVariantList{key} + Values(status, good) + QVariantList{8});
  }
  QString Delete(qint64 key) {
    adodb::Recordset rs;
    rs.Open("EXEC sD_Good_AS ?", *gAdoConn, adodb::adOpenStatic, adodb::adLockBatchOptimistic, -1, {key});
    return rs.Text(QStringLiteral("Result"));
  }
  QString StatusOf(int good) { return Scalar("SELECT GoodStatus FROM Good_Sub WHERE GoodCd = ?", {good}).toString(); }
};

}  // namespace

TEST_F(RepairProcTest, NumbersFollowTheServersDay) {
  EXPECT_EQ(Insert("0", 1), "2026121600001");
  EXPECT_EQ(Insert("0", 2), "2026121600002");
  // A stored number's letters are not counted; the new one carries none.
  Exec("UPDATE Good_AS SET ASNo = '2026121600007E' WHERE ASNo = '2026121600002'");
  // Without its letter the largest number is 2026121600007, so the next ends in 00008.
  EXPECT_EQ(Insert("2", 1), "2026121600008");
  // An earlier day's numbers never count, whatever the receipt date says.
  SetClock("2026-12-17 00:00:05");
  // The receipt date is still 2026-12-16; RegDt alone picks the series, which starts again at
  // 00001.
  EXPECT_EQ(Insert("0", 1), "2026121700001");
  const auto row = Query("SELECT ASStatus, S_Dt, S_Receipt, AdminCd, RegDt, E_Dt FROM Good_AS WHERE ASNo = ?",
                         {"2026121700001"});
  ASSERT_EQ(row.rows.size(), 1);
  EXPECT_EQ(row.rows[0][1].toString(), "2026-12-16");
  EXPECT_EQ(row.rows[0][2].toString(), "소음");
  EXPECT_EQ(row.rows[0][3].toInt(), 7);
  EXPECT_EQ(row.rows[0][4].toString(), "2026-12-17 00:00:05");
  EXPECT_TRUE(row.rows[0][5].isNull());
}

TEST_F(RepairProcTest, UpdatesKeepTheNumberAndRefuseAGoneCase) {
  const qint64 key = KeyOf(Insert("0", 1));
  SetClock("2026-12-16 11:00:00");
  Update(key, "9", 1);  // no such status: stored as received
  const auto row = Query("SELECT ASNo, ASStatus, UpdateAdminCd, EditDt, AdminCd FROM Good_AS WHERE ASKey = ?", {key});
  EXPECT_EQ(row.rows[0][0].toString(), "2026121600001");
  EXPECT_EQ(row.rows[0][1].toString(), "0");
  EXPECT_EQ(row.rows[0][2].toInt(), 8);
  EXPECT_EQ(row.rows[0][3].toString(), "2026-12-16 11:00:00");
  EXPECT_EQ(row.rows[0][4].toInt(), 7);
  // No case has this key, so the procedure refuses before it writes anything.
  const auto refusal = Refusal(kUpdateCase, QVariantList{key + 50} + Values("1", 1) + QVariantList{8});
  EXPECT_EQ(refusal.first, adodb::kErrProcedure);
  EXPECT_EQ(refusal.second,
            "저장 실패 : 해당 수리내역이 없습니다. 다른 사용자가 이미 삭제하였는지 다시 조회하여 확인하여 주십시오.");
}

// Goods status: an open case puts "0" under repair; the last open case
// leaving frees it; other statuses stay.
TEST_F(RepairProcTest, GoodsStatusFollowsTheOpenCases) {
  // The steps share their rows and must run in this order: the first two create cases 00001 and
  // 00002, which later ones look up by number. When 00001 is done, 00002 is still open and item 1
  // stays "1"; holding 00002 (status "3") then frees it.
  const struct {
    const char* what;
    std::function<void()> step;
    const char* status1;
    const char* status2;
  } steps[] = {
      {"received", [&] { Insert("0", 1); }, "1", "0"},
      {"second open case, in progress", [&] { Insert("1", 1); }, "1", "0"},
      {"one of two done", [&] { Update(KeyOf("2026121600001"), "2", 1); }, "1", "0"},
      {"last one held", [&] { Update(KeyOf("2026121600002"), "3", 1); }, "0", "0"},
      {"held one reopened", [&] { Update(KeyOf("2026121600002"), "0", 1); }, "1", "0"},
      {"moved to another item", [&] { Update(KeyOf("2026121600002"), "1", 2); }, "0", "1"},
      {"cancelled", [&] { Update(KeyOf("2026121600002"), "4", 2); }, "0", "0"},
      {"done case on a free item", [&] { Insert("2", 1); }, "0", "0"},
      {"open case deleted", [&] {
         const qint64 k = KeyOf(Insert("0", 2));
         // Checked inside the step, because item 2 is "0" both before and after it.
         EXPECT_EQ(StatusOf(2), "1");
         EXPECT_EQ(Delete(k), "1");
       }, "0", "0"},
  };
  for (const auto& s : steps) {
    s.step();
    EXPECT_EQ(StatusOf(1), s.status1) << s.what;
    EXPECT_EQ(StatusOf(2), s.status2) << s.what;
  }
  // An item in another status ("8") keeps it, and so does "1" set by hand.
  Update(KeyOf(Insert("0", 3)), "2", 3);
  // Both status updates ask for "0" or "1" as the old value, so neither matches "8".
  EXPECT_EQ(StatusOf(3), "8");
  // A done case is not open, so item 4 had no open case before or after and neither update runs.
  Insert("2", 4);
  EXPECT_EQ(StatusOf(4), "1");
}

TEST_F(RepairProcTest, DeleteTellsDoneFromGone) {
  const qint64 done = KeyOf(Insert("2", 1));
  // The delete skips status "2", and finding the row but deleting none gives "2".
  EXPECT_EQ(Delete(done), "2");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_AS WHERE ASKey = ?", {done}).toInt(), 1);
  EXPECT_EQ(Delete(done + 99), "0");
}

TEST_F(RepairProcTest, AnItemUnderRepairCannotBeBooked) {
  availability::Period p{"2026-12-20 10:00", "2026-12-21 10:00"};
  EXPECT_TRUE(availability::IsFree(*gAdoConn, 1, p));
  const qint64 key = KeyOf(Insert("0", 1));
  // The booking starts four days after the receipt, yet an open case blocks it.
  EXPECT_FALSE(availability::IsFree(*gAdoConn, 1, p));
  Update(key, "2", 1);
  EXPECT_TRUE(availability::IsFree(*gAdoConn, 1, p));
}

// Two workstations receiving at once on a server: the second waits for the
// first one's number and takes the next instead of failing on the index.
TEST_F(RepairProcTest, TwoWorkstationsReceivingAtOnceGetTwoNumbers) {
  REQUIRE_SERVER_ENGINE();
  // The open transaction keeps the numbering lock held after Insert returns.
  DBBeginTrans();
  EXPECT_EQ(Insert("0", 1), "2026121600001");
  adodb::Connection other;
  ConnectTenant(other);
  other.Open();
  // NOWAIT makes the held lock an immediate error; a plain wait would hang, as this same thread
  // has to commit.
  EXPECT_THROW(other.Execute("SELECT DocTable FROM DocumentNoLock WHERE DocTable = 'Good_AS' FOR UPDATE NOWAIT"),
               adodb::DbError);
  // Must precede the second insert, which would otherwise wait for this transaction.
  DBCommitTrans();
  adodb::Recordset rs;
  rs.Open(kInsertCase, other, adodb::adOpenStatic, adodb::adLockBatchOptimistic, -1, Values("0", 2) + QVariantList{9});
  EXPECT_EQ(rs.Text(QStringLiteral("ASNo")), "2026121600002");
}
