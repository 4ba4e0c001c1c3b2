// What the data layer promises on both engines (transactions, new keys,
// errors as the reporter numbers them), and what only a server shows: two
// workstations saving at once, column widths, logins and their passwords.
#include "ProcedureHost.h"
#include "RowLocks.h"
#include "TenantDb.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "tests/support/MarrowbyTest.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <atomic>
#include <functional>
#include <unistd.h>

using namespace adodb;

// A procedure whose second statement fails after its first has written.
PROCEDURE(sT_FailsHalfway, "@Dt") {
  ctx.Exec("INSERT INTO Holiday (HolidayDt, HolidayNm) VALUES (?, 'half')", {ctx.Text("@Dt")});
  ctx.Exec("INSERT INTO NoSuchTable (X) VALUES (1)");
}

PROCEDURE(sT_AddsHoliday, "@Dt") {
  ctx.Exec("INSERT INTO Holiday (HolidayDt, HolidayNm) VALUES (?, 'proc')", {ctx.Text("@Dt")});
}

// A procedure that only reads; one that reads its transaction's number
// through a view before it writes, and fails after the write when asked.
PROCEDURE(sT_ReadsHolidays, "@Dt") {
  ctx.result = ctx.Query("SELECT HolidayNm FROM Holiday WHERE HolidayDt >= ? ORDER BY HolidayDt", {ctx.Text("@Dt")});
  ctx.Scalar("SELECT COUNT(*) FROM Holiday");
}

PROCEDURE(sT_ReadsThenWrites, "@Dt", "@Fail") {
  const QVariant txid = ctx.Scalar("SELECT Txid FROM SalesChangeTxid");
  ctx.Exec("INSERT INTO Holiday (HolidayDt, HolidayNm) VALUES (?, 'read first')", {ctx.Text("@Dt")});
  ctx.SetOutput("@Same", ctx.Scalar("SELECT Txid FROM SalesChangeTxid") == txid);
  if (ctx.Text("@Fail") == "1") ctx.Exec("INSERT INTO NoSuchTable (X) VALUES (1)");
}

READING_PROCEDURE(sT_ReadingOnly) {
  ctx.result = ctx.Query("SELECT HolidayNm FROM Holiday WHERE HolidayDt >= '2026-05-05' ORDER BY HolidayDt");
}

// Registered as reading only, yet it writes: a fault of the program.
READING_PROCEDURE(sT_ReadingThatWrites) {
  ctx.result = ctx.Query("SELECT HolidayNm FROM Holiday");
  ctx.Exec("INSERT INTO Holiday (HolidayDt, HolidayNm) VALUES ('2026-05-06', 'written')");
}

// Procedures that only read, yet fail or write through each way their
// context gives them.
READING_PROCEDURE(sT_ReadingFails) { ctx.Query("SELECT NoSuchColumn FROM Holiday"); }
READING_PROCEDURE(sT_ReadingQueryWrites) {
  ctx.Query("INSERT INTO Holiday (HolidayDt, HolidayNm) VALUES ('2026-07-01', 'written')");
}
READING_PROCEDURE(sT_ReadingConnectionWrites) {
  ctx.Connection().Execute("UPDATE Holiday SET HolidayNm = 'written'");
}
READING_PROCEDURE(sT_ReadingCallsAWriter) { ctx.Query("EXEC sT_AddsHoliday ?", {"2026-07-02"}); }

// A save whose kept statement returns the whole row it wrote.
PROCEDURE(sT_SavesWhole, "@K") {
  ctx.result = ctx.Query("INSERT INTO Widen (K, Nm) VALUES (?, 'n') RETURNING *", {ctx.Int("@K")});
}

namespace {

const QString kCrlf = QStringLiteral("\r\n");

class TwoEngines : public MarrowbyTest {
 protected:
  int Count(const QString& table) { return Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }
};

TEST_F(TwoEngines, ProcedureFailureRollsBackOnlyItsOwnWorkAndReadsAsAnInternalError) {
  ASSERT_TRUE(DBOpenConnection());
  DBBeginTrans();
  ASSERT_TRUE(DBExecute("INSERT INTO Holiday (HolidayDt, HolidayNm) VALUES ('2026-01-01', 'before')"));
  EXPECT_FALSE(DBExecute("EXEC sT_FailsHalfway ?", {"2026-01-02"}));
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].text.endsWith(kCrlf + kCrlf + QStringLiteral("데이터베이스 저장 프로시저 내부시스템 오류")))
      << Messages()[0].text.toStdString();
  EXPECT_EQ(Messages()[0].icon, vb::vbCritical);

  // The reporter closed the shared connection: a caller's own connection
  // keeps its transaction after the procedure's savepoint is rolled back.
  Connection c;
  ConnectTenant(c);
  c.Open();
  c.BeginTrans();
  c.Execute("INSERT INTO Holiday (HolidayDt, HolidayNm) VALUES ('2026-01-03', 'outer')");
  try {
    c.Execute("EXEC sT_FailsHalfway ?", {"2026-01-04"});
    ADD_FAILURE() << "the procedure did not fail";
  } catch (const DbError& e) {
    EXPECT_EQ(e.Number(), kErrIntegrity);
  }
  c.Execute("EXEC sT_AddsHoliday ?", {"2026-01-05"});
  c.CommitTrans();
  c.Close();
  EXPECT_EQ(Query("SELECT HolidayDt FROM Holiday ORDER BY HolidayDt").rows,
            (QList<QVariantList>{{"2026-01-03"}, {"2026-01-05"}}));
}

// On the server a transaction begins at its first statement that may
// write: a procedure or a caller's transaction that only reads sends its
// reads alone, while one that writes stays one transaction from its first
// such statement (a view's read among them) and fails whole, a procedure
// inside a caller's waiting transaction rolling back only its own work.
TEST_F(TwoEngines, OnlyAWriteBeginsATransactionAndWritesStayWhole) {
  Connection c;
  ConnectTenant(c);
  c.Open();
  c.Execute("INSERT INTO Holiday (HolidayDt, HolidayNm) VALUES ('2026-03-01', 'a')");
  const QVariantList from{"2026-01-01"};
  c.Query("EXEC sT_ReadsHolidays ?", from);
  quint64 before = StatementsSent();
  EXPECT_EQ(c.Query("EXEC sT_ReadsHolidays ?", from).rows, (QList<QVariantList>{{"a"}}));
  EXPECT_EQ(StatementsSent() - before, TestOnPostgres() ? 2u : 4u);
  before = StatementsSent();
  c.BeginTrans();
  c.Query("SELECT COUNT(*) FROM Holiday");
  c.CommitTrans();
  EXPECT_EQ(StatementsSent() - before, TestOnPostgres() ? 1u : 3u);

  auto call = [&](const char* dt, const char* fail) {
    QList<Parameter> ps{{"@Dt", adVarChar, adParamInput, 0, dt}, {"@Fail", adVarChar, adParamInput, 0, fail}};
    c.CallProcedure("sT_ReadsThenWrites", ps);
    return ps.last().value;
  };
  EXPECT_EQ(call("2026-02-01", "0"), QVariant(true));
  EXPECT_THROW(call("2026-02-02", "1"), DbError);
  c.BeginTrans();
  EXPECT_THROW(call("2026-02-03", "1"), DbError);
  c.Execute("INSERT INTO Holiday (HolidayDt, HolidayNm) VALUES ('2026-02-04', 'outer')");
  c.CommitTrans();
  c.BeginTrans();
  call("2026-02-05", "0");
  c.RollbackTrans();
  c.Close();
  EXPECT_EQ(Query("SELECT HolidayDt FROM Holiday WHERE HolidayDt < '2026-03-01' ORDER BY HolidayDt").rows,
            (QList<QVariantList>{{"2026-02-01"}, {"2026-02-04"}}));
}

// A text run again is prepared on the server in the round trip of its second
// run, by its values' types; a kept statement that the server lost, or that
// a changed table no longer fits, runs afresh; past so many texts the first
// are let go of on the server too.
TEST_F(TwoEngines, AStatementRunAgainStaysPreparedUntilItNoLongerFits) {
  REQUIRE_SERVER_ENGINE();
  Connection c;
  ConnectTenant(c);
  c.Open();
  c.Execute("CREATE TABLE Kept (A INTEGER, B NUMERIC(7,2))");
  const quint64 before = StatementsSent();
  for (int i = 0; i < 8; ++i)
    c.Execute("INSERT INTO Kept (A, B) VALUES (?, ?)", {i, i % 2 ? QVariant(i + 0.5) : QVariant(i)});
  const QString all = "SELECT * FROM Kept WHERE A >= ? ORDER BY A";
  auto read = [&](int from) {
    QStringList rows;
    for (const QVariantList& r : c.Query(all, {from}).rows) {
      QStringList cells;
      for (const QVariant& v : r) cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
      rows << cells.join(u' ');
    }
    return rows.join(u'|');
  };
  EXPECT_EQ(read(6), "6 6|7 7.5");
  EXPECT_EQ(read(7), "7 7.5");
  EXPECT_EQ(StatementsSent() - before, 11u);  // the table's key column looked up once, then a statement a run
  c.Execute("ALTER TABLE Kept ADD COLUMN C TEXT");
  EXPECT_EQ(read(7), "7 7.5 NULL");
  read(7);
  c.Execute("DEALLOCATE ALL");
  EXPECT_EQ(read(7), "7 7.5 NULL");
  for (int i = 0; i < 1100; ++i)
    for (int twice = 0; twice < 2; ++twice)
      EXPECT_EQ(c.Query(QStringLiteral("SELECT A + %1 FROM Kept WHERE A = ?").arg(i), {1}).rows.value(0).value(0),
                QVariant(1 + i));
  EXPECT_EQ(read(7), "7 7.5 NULL");
  EXPECT_LE(c.Query("SELECT COUNT(*) FROM pg_prepared_statements").rows.value(0).value(0).toInt(), 1001);
  c.Close();
}

TEST_F(TwoEngines, UniqueViolationIsReportedAsTheDuplicateItIs) {
  Exec("INSERT INTO Holiday (HolidayDt, HolidayNm) VALUES ('2026-03-01', '삼일절')");
  Connection c;
  ConnectTenant(c);
  c.Open();
  try {
    c.Execute("INSERT INTO Holiday (HolidayDt, HolidayNm) VALUES (?, ?)", {"2026-03-01", "again"});
    ADD_FAILURE() << "a second row with the same key was written";
  } catch (const DbError& e) {
    EXPECT_EQ(e.Number(), kErrIntegrity) << e.Description().toStdString();
  }
  // The connection stays usable after the failed statement.
  EXPECT_EQ(c.Query("SELECT HolidayNm FROM Holiday").rows, (QList<QVariantList>{{"삼일절"}}));
  c.Close();
}

TEST_F(TwoEngines, NewKeysAreReadOnlyAfterAnInsert) {
  Connection c;
  ConnectTenant(c);
  c.Open();
  c.BeginTrans();
  // No sequence used yet in this session: reading a key must not break the transaction.
  c.Execute("UPDATE Holiday SET HolidayNm = 'x' WHERE HolidayDt = 'none'");
  c.Execute("INSERT INTO BasicCode (BasicType, Value1, IsUse, OrderKey) VALUES ('01', 'a', '1', 1)");
  const qint64 first = c.LastIdentity().toLongLong();
  c.Execute("INSERT INTO BasicCode (BasicType, Value1, IsUse, OrderKey) VALUES ('01', 'b', '1', 2)");
  const qint64 second = c.LastIdentity().toLongLong();
  c.Execute("UPDATE BasicCode SET Value2 = 'y' WHERE BasicCd = ?", {first});
  EXPECT_EQ(c.LastIdentity().toLongLong(), second);  // an update hands out no key
  c.CommitTrans();
  EXPECT_GT(first, 0);
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(c.Query("SELECT Value1 FROM BasicCode WHERE BasicCd = ?", {second}).rows, (QList<QVariantList>{{"b"}}));
  c.Close();
}

TEST_F(TwoEngines, TextIsStoredAsWrittenOrRefusedWhenTooWide) {
  Exec("INSERT INTO BasicCode (BasicType, Value1, IsUse) VALUES ('1', 'a', '')");
  EXPECT_EQ(Query("SELECT BasicType, IsUse FROM BasicCode WHERE Value1 = 'a'").rows,
            (QList<QVariantList>{{"1", ""}}));  // no blanks padded on
  REQUIRE_SERVER_ENGINE();
  Connection c;
  ConnectTenant(c);
  c.Open();
  try {
    c.Execute("INSERT INTO BasicCode (BasicType, Value1, IsUse) VALUES ('01', ?, '1')", {QString(41, u'가')});
    ADD_FAILURE() << "a value wider than its column was written";
  } catch (const DbError& e) {
    EXPECT_EQ(e.Number(), kErrConversion);
    EXPECT_TRUE(e.Description().contains("character varying(40)")) << e.Description().toStdString();
  }
  c.Execute("INSERT INTO BasicCode (BasicType, Value1, IsUse) VALUES ('01', ?, '1')", {QString(40, u'가')});
  c.Close();
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BasicCode WHERE BasicType = '01' AND length(Value1) = 40").toInt(), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BasicCode WHERE length(Value1) > 40").toInt(), 0);
}

// Every statement of the layer is counted once, a statement with bound
// values too: on the server it reaches the backend as itself, with its
// values as parameters, rather than as a PREPARE, an EXECUTE and a DEALLOCATE.
TEST_F(TwoEngines, EachStatementIsOneRoundTripWithItsValuesBound) {
  Connection c;
  ConnectTenant(c);
  c.Open();
  // The first insert into a table on the server also looks up its key column, once.
  c.Execute("INSERT INTO Holiday (HolidayDt, HolidayNm) VALUES (?, ?)", {"2026-05-04", "x"});
  const quint64 before = StatementsSent();
  c.Execute("INSERT INTO Holiday (HolidayDt, HolidayNm) VALUES (?, ?)", {"2026-05-05", "어린이'날"});
  EXPECT_EQ(c.Query("SELECT HolidayNm FROM Holiday WHERE HolidayDt = ?", {"2026-05-05"}).rows,
            (QList<QVariantList>{{"어린이'날"}}));
  {
    Cursor rows(c, "SELECT HolidayDt FROM Holiday WHERE HolidayNm <> ?", {"x"});
    while (rows.Next()) {
    }
  }
  c.BeginTrans();
  c.Execute("DELETE FROM Holiday WHERE HolidayDt = ?", {"2026-05-05"});
  c.CommitTrans();
  EXPECT_EQ(StatementsSent() - before, 6u);  // insert, query, cursor; BEGIN, delete, COMMIT
  REQUIRE_SERVER_ENGINE();
  const QVariant pid = c.Query("SELECT pg_backend_pid()").rows.value(0).value(0);
  c.Query("SELECT HolidayNm FROM Holiday WHERE HolidayDt = ? OR HolidayNm = '?'", {"2026-05-05"});
  Connection other;
  ConnectTenant(other);
  other.Open();
  EXPECT_EQ(other.Query("SELECT query FROM pg_stat_activity WHERE pid = ?", {pid}).rows,
            (QList<QVariantList>{{"SELECT HolidayNm FROM Holiday WHERE HolidayDt = $1 OR HolidayNm = '?'"}}));
  other.Close();
  c.Close();
}

// A procedure that only reads costs its own statement alone on the server,
// where the transaction around it would add two round trips (the list of
// tables that its reads may name is read once); one that writes all the
// same is refused on both engines before it writes.
TEST_F(TwoEngines, AReadingProcedureSendsNoTransactionOnTheServerAndNeverWrites) {
  Connection c;
  ConnectTenant(c);
  c.Open();
  c.Execute("INSERT INTO Holiday (HolidayDt, HolidayNm) VALUES ('2026-05-05', 'read')");
  c.Query("EXEC sT_ReadingOnly");
  const quint64 before = StatementsSent();
  EXPECT_EQ(c.Query("EXEC sT_ReadingOnly").rows, (QList<QVariantList>{{"read"}}));
  EXPECT_EQ(StatementsSent() - before, TestOnPostgres() ? 1u : 3u);
  EXPECT_THROW(c.Query("EXEC sT_ReadingThatWrites"), DbError);
  EXPECT_EQ(Count("Holiday WHERE HolidayNm = 'written'"), 0);
  c.Close();
}

// On the server the layer sends values and reads rows itself, past Qt's
// driver: each value binds and each column reads back as the driver does it
// (the same types, NULLs typed alike), so callers see no change.
TEST_F(TwoEngines, ValuesBindAndRowsReadAsQtsDriverHasThem) {
  REQUIRE_SERVER_ENGINE();
  Connection c;
  ConnectTenant(c);
  c.Open();
  struct Case {
    const char* sql;
    QVariantList values;
  };
  const Case cases[] = {
      {"SELECT CAST(? AS INTEGER), CAST(? AS BIGINT), CAST(? AS SMALLINT), CAST(? AS BIGINT)",
       {42, qint64(1) << 40, -3, -7}},
      {"SELECT CAST(? AS NUMERIC(7,2)), CAST(? AS DOUBLE PRECISION), ? + 1, CAST(? AS BIGINT), ? * 2",
       {1.25, 0.5, 41, 2.5, 3.0}},
      {"SELECT CAST(? AS TEXT), CAST(? AS VARCHAR(10)), ? || '', COALESCE(?, 'none'), CAST(? AS TEXT) IS NULL",
       {QStringLiteral("가나"), QStringLiteral(""), QStringLiteral("a\\b'c"), QString(), QVariant()}},
      {"SELECT CAST(? AS BOOLEAN), ? = 'x', CAST(? AS DATE), CAST(? AS TIME), CAST(? AS TIMESTAMP)",
       {true, QStringLiteral("x"), QDate(2026, 2, 28), QTime(10, 30), QStringLiteral("2026-02-28 10:30:00")}},
      {"SELECT CAST(? AS BYTEA), CAST(? AS TEXT), CAST(NULL AS BIGINT), CAST(NULL AS DATE), CAST(NULL AS TEXT)",
       {QByteArray("\x00\x01zz", 4), 1000.0}},
      {"SELECT HolidayNm FROM Holiday WHERE HolidayDt = ? AND HolidayNm LIKE ? ORDER BY 1", {"2026-05-05", "%"}},
  };
  for (const Case& k : cases) {
    const QString sql = QString::fromLatin1(k.sql);
    QSqlQuery q(c.Database());
    ASSERT_TRUE(q.prepare(sql)) << k.sql;
    for (const QVariant& v : k.values) q.addBindValue(v);
    ASSERT_TRUE(q.exec()) << k.sql << q.lastError().text().toStdString();
    QList<QVariantList> expected;
    while (q.next()) {
      QVariantList row;
      for (int i = 0; i < q.record().count(); ++i) row << q.value(i);
      expected << row;
    }
    const ResultData got = c.Query(sql, k.values);
    ASSERT_EQ(got.rows.size(), expected.size()) << k.sql;
    for (qsizetype r = 0; r < expected.size(); ++r)
      for (qsizetype i = 0; i < expected[r].size(); ++i) {
        EXPECT_EQ(got.rows[r][i].metaType(), expected[r][i].metaType()) << k.sql << " column " << i;
        EXPECT_EQ(got.rows[r][i].isNull(), expected[r][i].isNull()) << k.sql << " column " << i;
        EXPECT_EQ(got.rows[r][i], expected[r][i]) << k.sql << " column " << i;
      }
  }
  // A failure carries the server's text and state as the driver's did.
  try {
    c.Execute("INSERT INTO Holiday (HolidayDt, HolidayNm) VALUES (?, NULL)", {"2026-05-06"});
    ADD_FAILURE() << "a NULL name was written";
  } catch (const DbError& e) {
    EXPECT_EQ(e.Number(), kErrIntegrity);
    EXPECT_TRUE(e.Description().endsWith("(23502)")) << e.Description().toStdString();
  }
  c.Close();
}

// A save on either engine stores all it reported, or says that it failed,
// and a procedure behaves alike on both: each case runs on a connection of
// its own and leaves the Holiday rows it names.
TEST_F(TwoEngines, ASaveStoresAllItReportedOrFailsAlike) {
  const QString lost = QStringLiteral("앞서 실패한 작업이 있어 저장하지 않았습니다. 이번 저장의 내용은 모두 취소되었습니다.");
  auto insert = [](Connection& c, const char* dt) {
    c.Execute("INSERT INTO Holiday (HolidayDt, HolidayNm) VALUES (?, 'row')", {dt});
  };
  auto refusedCommit = [&](Connection& c) {
    try {
      c.CommitTrans();
      ADD_FAILURE() << "a spoilt transaction was reported as saved";
    } catch (const DbError& e) {
      EXPECT_EQ(e.Number(), kErrCommand);
      EXPECT_EQ(e.Description(), lost);
    }
  };
  struct Case {
    const char* what;
    std::function<void(Connection&)> run;
    QStringList kept;  // HolidayDt of the rows stored, in order
  };
  const QList<Case> cases = {
      {"a failed statement, then the commit",
       [&](Connection& c) {
         c.BeginTrans();
         insert(c, "2026-01-01");
         EXPECT_THROW(c.Execute("INSERT INTO NoSuchTable (X) VALUES (1)"), DbError);
         refusedCommit(c);
         EXPECT_FALSE(c.InTransaction());
       },
       {}},
      {"a failed statement in a level, then its commit",
       [&](Connection& c) {
         c.BeginTrans();
         insert(c, "2026-01-01");
         c.BeginTrans();
         insert(c, "2026-01-02");
         EXPECT_THROW(insert(c, "2026-01-01"), DbError);
         refusedCommit(c);
         insert(c, "2026-01-03");
         c.CommitTrans();
       },
       {"2026-01-01", "2026-01-03"}},
      {"a reading procedure failing inside the caller's transaction",
       [&](Connection& c) {
         c.BeginTrans();
         insert(c, "2026-01-01");
         insert(c, "2026-01-02");
         EXPECT_THROW(c.Query("EXEC sT_ReadingFails"), DbError);
         c.CommitTrans();
       },
       {"2026-01-01", "2026-01-02"}},
      {"reading procedures writing through Exec, Query, the connection and a writer they call",
       [&](Connection& c) {
         insert(c, "2026-01-01");
         for (const char* proc : {"sT_ReadingThatWrites", "sT_ReadingQueryWrites", "sT_ReadingConnectionWrites",
                                  "sT_ReadingCallsAWriter"}) {
           EXPECT_THROW(c.Query(QStringLiteral("EXEC ") + proc), DbError) << proc;
           // Inside a caller's transaction the caller's work goes on.
           c.BeginTrans();
           c.Execute("DELETE FROM Holiday WHERE HolidayDt = '2026-01-05'");
           insert(c, "2026-01-05");
           EXPECT_THROW(c.Query(QStringLiteral("EXEC ") + proc), DbError) << proc;
           c.Execute("UPDATE Holiday SET HolidayNm = 'after' WHERE HolidayDt = '2026-01-05'");
           c.CommitTrans();
         }
         EXPECT_EQ(c.Query("SELECT COUNT(*) FROM Holiday WHERE HolidayNm = 'after'").rows.value(0).value(0).toInt(), 1);
       },
       {"2026-01-01", "2026-01-05"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Exec("DELETE FROM Holiday");
    Connection c;
    ConnectTenant(c);
    c.Open();
    k.run(c);
    c.Close();
    QStringList stored;
    for (const QVariantList& r : Query("SELECT HolidayDt FROM Holiday ORDER BY HolidayDt").rows) stored << r[0].toString();
    EXPECT_EQ(stored, k.kept);
  }
  // The reporter shows the refusal in the layer's words.
  Connection c;
  ConnectTenant(c);
  c.Open();
  c.BeginTrans();
  EXPECT_THROW(c.Execute("INSERT INTO NoSuchTable (X) VALUES (1)"), DbError);
  EXPECT_FALSE(DBReported([&] { c.CommitTrans(); }));
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("☞ : ") + lost});
}

// Another workstation widens a column and adds one between two saves that
// run the same kept statements: the second save stores its row, no message.
TEST_F(TwoEngines, ASchemaChangeBetweenTwoSavesCostsNoSave) {
  Exec("CREATE TABLE Widen (K INTEGER, Nm VARCHAR(10))");
  auto save = [&](int k) {
    ASSERT_TRUE(DBOpenConnection());
    ASSERT_TRUE(DBOpenRecordset("SELECT * FROM Widen WHERE K < ?", {k}));
    {
      DBTransaction trans;
      ASSERT_TRUE(DBExecute("INSERT INTO Widen (K, Nm) VALUES (?, 'a')", {k}));
      ASSERT_TRUE(DBOpenRecordset("SELECT * FROM Widen WHERE K < ?", {k}));
      trans.Commit();
    }
    ASSERT_TRUE(DBExecute("EXEC sT_SavesWhole ?", {k + 100}));
    DBCloseAll();
  };
  for (int k = 1; k <= 3; ++k) save(k);
  Connection other;
  ConnectTenant(other);
  other.Open();
  if (TestOnPostgres()) other.Execute("ALTER TABLE Widen ALTER COLUMN Nm TYPE VARCHAR(20)");
  other.Execute("ALTER TABLE Widen ADD COLUMN Memo VARCHAR(10)");
  other.Close();
  save(4);
  EXPECT_EQ(MessageTexts(), QStringList());
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Widen WHERE K IN (4, 104)").toInt(), 2);
  // What the layer let go of is gone from the server as well: the three
  // statements kept before the change are deallocated.
  if (TestOnPostgres()) {
    ASSERT_TRUE(DBOpenConnection());
    for (int k = 5; k <= 7; ++k) ASSERT_TRUE(DBOpenRecordset("SELECT * FROM Widen WHERE K < ?", {k}));
    ASSERT_TRUE(DBOpenRecordset("SELECT COUNT(*) FROM pg_prepared_statements"));
    EXPECT_EQ(gAdoRs->Value(0).toInt(), 1);  // the read kept again, alone
    DBCloseAll();
    // A kept statement that fails on its values stays the one kept.
    Connection c;
    ConnectTenant(c);
    c.Open();
    for (int i = 0; i < 20; ++i)
      EXPECT_THROW(c.Execute("INSERT INTO Holiday (HolidayDt, HolidayNm) VALUES (?, ?)", {"2026-01-01", QVariant()}),
                   DbError);
    EXPECT_EQ(c.Query("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE 'INSERT INTO Holiday%'")
                  .rows.value(0).value(0).toInt(),
              1);
    c.Close();
  }
}

// Values reach either engine as the file stores them, and read back alike;
// a text that neither keeps whole is refused before it is bound.
TEST_F(TwoEngines, ValuesAreStoredAsTheFileStoresThem) {
  Exec("CREATE TABLE Vals (K INTEGER, N INTEGER, D NUMERIC(18,4), T VARCHAR(40))");
  const QDateTime evening(QDate(2026, 12, 28), QTime(18, 0));
  struct Case {
    const char* column;
    QVariant value;
    const char* stored;  // as a Recordset's Text reads it; "NULL"; nullptr: refused
  };
  const Case cases[] = {
      {"N", 100000.0, "100000"},
      {"N", 1e9, "1000000000"},
      {"D", 0.1, "0.1"},
      {"D", 123456789.25, "123456789.25"},
      {"T", evening, "2026-12-28T18:00:00.000"},
      {"N", true, "1"},
      {"N", false, "0"},
      {"T", QString::fromUtf16(u"a\0b", 3), nullptr},
      {"T", QString(), "NULL"},
      {"T", QStringLiteral(""), ""},
  };
  Connection c;
  ConnectTenant(c);
  c.Open();
  int k = 0;
  for (const Case& v : cases) {
    SCOPED_TRACE(std::string(v.column) + " " + v.value.toString().toStdString());
    ++k;
    const QString sql = QStringLiteral("INSERT INTO Vals (K, %1) VALUES (?, ?)").arg(QLatin1String(v.column));
    if (!v.stored) {
      try {
        c.Execute(sql, {k, v.value});
        ADD_FAILURE() << "a text with a NUL was bound";
      } catch (const DbError& e) {
        EXPECT_EQ(e.Number(), kErrConversion);
        EXPECT_EQ(e.Description(), QStringLiteral("저장할 수 없는 문자(NUL)가 들어 있는 글자는 저장하지 않습니다."));
      }
      EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Vals WHERE K = ?", {k}).toInt(), 0);
      continue;
    }
    c.Execute(sql, {k, v.value});
    Recordset rs;
    rs.Open(QStringLiteral("SELECT %1 FROM Vals WHERE K = ?").arg(QLatin1String(v.column)), c, adOpenStatic,
            adLockBatchOptimistic, -1, {k});
    EXPECT_EQ(rs.IsNull(v.column) ? QStringLiteral("NULL") : rs.Text(v.column), QString::fromUtf8(v.stored));
    // The same value finds its row again.
    EXPECT_EQ(c.Query(QStringLiteral("SELECT COUNT(*) FROM Vals WHERE %1 = ?").arg(QLatin1String(v.column)), {v.value})
                  .rows.value(0).value(0).toInt(),
              QString::fromUtf8(v.stored) == "NULL" ? 0 : 1);
  }
  // A null text is no empty one: the COALESCEs of the procedures read it.
  EXPECT_EQ(c.Query("SELECT COALESCE(T, 'none') FROM Vals WHERE K = 9").rows.value(0).value(0).toString(), "none");
  c.Close();
}

// On the server a statement taken to only read runs outside the
// transaction: one that the check cannot read through, or that reads a view
// made by another connection since the layer read the tables, must begin it,
// or its write would outlive the rollback.
TEST_F(TwoEngines, AReadThatMayWriteRunsInsideTheTransaction) {
  REQUIRE_SERVER_ENGINE();
  Exec("CREATE FUNCTION noted() RETURNS INTEGER LANGUAGE sql AS "
       "'INSERT INTO Holiday (HolidayDt, HolidayNm) VALUES (''2026-09-09'', ''noted'') RETURNING 1'");
  Connection c;
  ConnectTenant(c);
  c.Open();
  c.BeginTrans();
  c.Query("SELECT COUNT(*) FROM Holiday");  // the tables are read now
  c.RollbackTrans();
  Exec("CREATE VIEW Noting AS SELECT noted() AS n");
  for (const char* sql : {"SELECT noted /* why */ ()", "SELECT E'\\'', noted() --'", "SELECT U&'\\0041', noted()",
                          "SELECT $$a$$, noted()", "SELECT n FROM Noting", "SELECT 1 FROM Holiday, Noting"}) {
    c.BeginTrans();
    c.Query(sql);
    c.RollbackTrans();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Holiday WHERE HolidayNm = 'noted'").toInt(), 0) << sql;
    Exec("DELETE FROM Holiday WHERE HolidayNm = 'noted'");
  }
  c.Close();
}

// The server ends every backend between two actions (a restart, an
// administrator): the next action runs on a fresh link, with no box.
TEST_F(TwoEngines, APooledLinkWhoseBackendEndedIsNotHandedOut) {
  REQUIRE_SERVER_ENGINE();
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(DBOpenConnection());
    ASSERT_TRUE(DBOpenRecordset("SELECT COUNT(*) FROM Holiday"));
    DBCloseAll();
    Connection other;
    ConnectTenant(other);
    other.Open();
    other.Query("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() "
                "AND pid <> pg_backend_pid()");
    // Ended, unless this round sends its next statement at once.
    for (int i = 0; round == 0 && i < 200; ++i) {
      if (other.Query("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                      "AND pid <> pg_backend_pid()").rows.value(0).value(0).toInt() == 0)
        break;
      QThread::msleep(5);
    }
    other.Close();
    ASSERT_TRUE(DBOpenConnection());
    EXPECT_TRUE(DBOpenRecordset("SELECT COUNT(*) FROM Holiday"));
    EXPECT_TRUE(DBExecute("INSERT INTO Holiday (HolidayDt, HolidayNm) VALUES (?, 'after')",
                          {round == 0 ? "2026-10-01" : "2026-10-02"}));
    DBCloseAll();
    EXPECT_EQ(MessageTexts(), QStringList()) << round;
  }
}

// The second workstation, on a thread of its own with a connection of its own.
class Workstation : public QThread {
 public:
  Workstation(QString engine, QString connectionString)
      : engine_(std::move(engine)), cs_(std::move(connectionString)) {}
  std::atomic<bool> locked{false};
  int linesSeen = -1;
  QString error;

 protected:
  void run() override {
    try {
      Connection c;
      c.Engine = engine_;
      c.ConnectionString = cs_;
      c.Open();
      c.BeginTrans();
      database::LockGoodSubRows(c, {2, 1});
      locked = true;
      linesSeen = int(c.Query("SELECT COUNT(*) FROM RentOrderSub WHERE GoodCd IN (1, 2)").rows.value(0).value(0).toInt());
      c.CommitTrans();
      c.Close();
    } catch (const DbError& e) {
      error = e.Description();
    }
  }

 private:
  QString engine_, cs_;
};

TEST_F(TwoEngines, ASecondSaveWaitsForTheFirstAndThenSeesItsLines) {
  REQUIRE_SERVER_ENGINE();
  Exec("INSERT INTO Good_Sub (GoodCd, GoodNm) VALUES (1, 'a'), (2, 'b')");
  ASSERT_TRUE(DBOpenConnection());
  DBBeginTrans();
  database::LockGoodSubRows(*gAdoConn, {1, 2, 1});

  Connection probe;
  ConnectTenant(probe);
  Workstation second(probe.Engine, probe.ConnectionString);
  second.start();
  // The other save cannot pass its lock while this one holds the goods.
  QThread::msleep(400);
  EXPECT_FALSE(second.locked);
  ASSERT_TRUE(DBExecute("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd) VALUES (1, 1, 1), (1, 2, 2)"));
  DBCommitTrans();
  DBCloseAll();
  ASSERT_TRUE(second.wait(10000));
  EXPECT_TRUE(second.error.isEmpty()) << second.error.toStdString();
  EXPECT_TRUE(second.locked);
  EXPECT_EQ(second.linesSeen, 2);
}

TEST_F(TwoEngines, ServerLoginsReportEveryFailureAsTheUnreachableServer) {
  REQUIRE_SERVER_ENGINE();
  // A login with a password that holds every separator of a connection string.
  const QString role = QStringLiteral("mbt_login_%1").arg(::getpid());
  const QString password = QStringLiteral("p;w=d 'q\" x\\");
  {
    Connection admin;
    ConnectTenant(admin);
    admin.Open();
    admin.Execute(QStringLiteral("DROP ROLE IF EXISTS ") + Dialect::QuoteIdentifier(role));
    const QStringList create = admin.SqlDialect().CreateLoginStatements();
    ASSERT_EQ(create.size(), 3);
    admin.Query(create[0], {role, password});
    admin.Execute(create[1]);
    admin.Query(create[2]);
    admin.Close();
  }
  gDBUser = role;
  gDBPassword = password;
  EXPECT_TRUE(DBOpenConnection());
  DBCloseAll();
  ClosePool();
  EXPECT_TRUE(Messages().isEmpty());

  const QString unreachable = QStringLiteral("★ 데이터베이스서버 상태를 확인하여 주십시오.!") + kCrlf + kCrlf +
                              QStringLiteral("★ 서버가 종료이거나 인터넷 연결이 안된 상태입니다.");
  struct Case {
    const char* what;
    QString password, database, port;
  };
  const QString port = gDBPort;
  const Case cases[] = {
      {"wrong password", QStringLiteral("p;w=d"), gDBName, port},
      {"missing database", password, QStringLiteral("mbt_no_such_db"), port},
      {"no server on the port", password, gDBName, QStringLiteral("1")},
  };
  for (const Case& c : cases) {
    ClearMessages();
    gDBPassword = c.password;
    gDBName = c.database;
    gDBPort = c.port;
    EXPECT_FALSE(DBOpenConnection()) << c.what;
    EXPECT_FALSE(gAdoConn) << c.what;  // nothing left half open
    ASSERT_EQ(Messages().size(), 1) << c.what;
    EXPECT_EQ(Messages()[0].text, unreachable) << c.what;
    EXPECT_FALSE(Messages()[0].text.contains(password)) << c.what;
  }
  ClosePool();
  Exec(QStringLiteral("DROP ROLE ") + Dialect::QuoteIdentifier(role));
}

TEST(ServerConnectionValues, ParseAsLibpqDoesAndNeverTakeAPassword) {
  database::ServerDatabase t;
  QString error;
  ASSERT_TRUE(database::ParseServerDatabase("host=/run/pg port=5433 dbname=rental_1 user='a b\\'c'", &t, &error))
      << error.toStdString();
  EXPECT_EQ(t.host, "/run/pg");
  EXPECT_EQ(t.port, 5433);
  EXPECT_EQ(t.dbname, "rental_1");
  EXPECT_EQ(t.user, "a b'c");
  EXPECT_TRUE(t.password.isEmpty());
  struct Case {
    const char* text;
    const char* says;
  };
  const Case bad[] = {
      {"host=h dbname=d user=u password=secret", "no password here"},
      {"host=h port=x dbname=d user=u", "bad port"},
      {"host=h dbname=\"d;x\" user=u", "dbname must be"},
      {"dbname=d user=u", "host is missing"},
      {"host=h dbname=d", "user is missing"},
      {"host=h dbname=d user=u sslmode", "key=value"},
      {"host=h dbname=d user='u", "unterminated"},
      {"host=h dbname=d user=u options=x", "unknown key"},
  };
  for (const Case& c : bad) {
    error.clear();
    EXPECT_FALSE(database::ParseServerDatabase(c.text, &t, &error)) << c.text;
    EXPECT_TRUE(error.contains(c.says)) << c.text << ": " << error.toStdString();
    EXPECT_FALSE(error.contains("secret")) << c.text;
  }
}

TEST_F(TwoEngines, ToolMakesFillsAndUpgradesAServerDatabase) {
  REQUIRE_SERVER_ENGINE();
  database::ServerDatabase t;
  QString error;
  ASSERT_TRUE(database::ParseServerDatabase(
      qEnvironmentVariable("MARROWBY_TEST_PG") + QStringLiteral(" dbname=mbt_tool_%1").arg(::getpid()), &t, &error))
      << error.toStdString();
  ASSERT_TRUE(database::CreateServerDatabase(database::Kind::Tenant, t, &error)) << error.toStdString();
  QList<database::DemoLogin> logins;
  ASSERT_TRUE(database::FillDemoServer(t, &logins, &error)) << error.toStdString();
  EXPECT_EQ(logins.size(), 2);
  int applied = -1;
  EXPECT_TRUE(database::UpgradeServerDatabase(database::Kind::Tenant, t, &applied, &error)) << error.toStdString();
  EXPECT_EQ(applied, 0);
  EXPECT_FALSE(database::CreateServerDatabase(database::Kind::Tenant, t, &error));
  EXPECT_TRUE(error.contains("holds a schema already")) << error.toStdString();
  {
    Connection c;
    c.Engine = Dialect::Postgres().DriverName();
    c.ConnectionString = t.ConnectionString();
    c.Open();
    EXPECT_GT(c.Query("SELECT COUNT(*) FROM Customer").rows.value(0).value(0).toInt(), 0);
    // The identity counters stand past the demo's keys.
    c.Execute("INSERT INTO BasicCode (BasicType, Value1, IsUse) VALUES ('01', 'new', '1')");
    EXPECT_EQ(c.LastIdentity().toLongLong(), c.Query("SELECT MAX(BasicCd) FROM BasicCode").rows.value(0).value(0).toLongLong());
    c.Close();
  }
  ClosePool();
  Exec(QStringLiteral("SELECT 1"));  // the test's own database still answers
  Connection admin;
  ConnectTenant(admin);
  admin.Open();
  admin.Execute(Dialect::Postgres().DropDatabaseSql(t.dbname));
  admin.Close();
}

}  // namespace
