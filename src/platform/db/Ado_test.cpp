#include "Ado.h"
#include "ReadOnlyStatement.h"
#include "SqliteCache.h"
#include "SqliteStatement.h"
#include "WalCheckpoints.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

using namespace adodb;

namespace {

class AdoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.path() + QStringLiteral("/t.db");
    MakeFile({"CREATE TABLE Cust (CustCd INTEGER PRIMARY KEY AUTOINCREMENT, CustNm TEXT NOT NULL, Memo TEXT)",
              "INSERT INTO Cust (CustNm, Memo) VALUES ('김철수', NULL), ('이영희', 'vip')"});
    conn.ConnectionString = "Provider=SQLOLEDB.1;Password=;User ID=;Initial Catalog=" + path + ";Data Source=,";
  }
  // Runs the statements on the file at `path`, outside the layer.
  void MakeFile(const QStringList& statements) {
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "setup");
      db.setDatabaseName(path);
      ASSERT_TRUE(db.open());
      QSqlQuery q(db);
      for (const QString& sql : statements) ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
      db.close();
    }
    QSqlDatabase::removeDatabase("setup");
  }
  void TearDown() override {
    conn.Close();
    ClosePool();
  }
  QTemporaryDir dir;
  QString path;
  Connection conn;
};

TEST_F(AdoTest, RecordsetReadsFieldsByNameWithNullToldApart) {
  conn.Open();
  Recordset rs;
  rs.Open("SELECT custcd, CustNm, Memo FROM Cust WHERE CustCd >= ? ORDER BY CustCd", conn, adOpenStatic,
          adLockBatchOptimistic, -1, {1});
  ASSERT_EQ(rs.RecordCount(), 2);
  EXPECT_EQ(rs.Text("CUSTNM"), QStringLiteral("김철수"));
  EXPECT_TRUE(rs.IsNull("Memo"));
  EXPECT_EQ(rs.Text("Memo"), "");
  EXPECT_EQ(rs.Int("CustCd"), 1);
  rs.MoveNext();
  EXPECT_EQ(rs.Text("Memo"), "vip");
  rs.MoveNext();
  EXPECT_TRUE(rs.Eof());
  EXPECT_THROW(rs.Value("CustNm"), DbError);
  rs.MoveFirst();
  EXPECT_THROW(rs.Value("NoSuchColumn"), DbError);

  // Opened again on other columns, it finds the new names and none of the old.
  rs.Open("SELECT CustCd AS custnm, CustNm AS Name FROM Cust ORDER BY CustCd", conn);
  EXPECT_TRUE(rs.HasField("NAME"));
  EXPECT_FALSE(rs.HasField("Memo"));
  EXPECT_THROW(rs.Value("Memo"), DbError);
  EXPECT_EQ(rs.Text("custnm"), "1");
  EXPECT_EQ(rs.Text("CustNm"), "1");
}

// A query read straight into the recordset gives every value as the generic
// result does: the same types, texts and numbers, and the same whole result.
// Six rows of every type the engine stores, with NULLs, a BOM and bytes
// that are no UTF-8; `kMixedSql` reads them with a computed column.
const char* const kMixedSql = "SELECT K, I, R, T, B, I + R AS Sum FROM Mixed WHERE K > ? ORDER BY K";
void MakeMixed(Connection& conn) {
  conn.Execute("CREATE TABLE Mixed (K INTEGER, I INTEGER, R REAL, T TEXT, B BLOB)");
  const QVariantList rows[] = {
      {1, 42, 2.0, QStringLiteral("고객"), QByteArray("\x01\x02", 2)},
      {2, -7, 0.1, QString(""), QVariant()},
      {3, QVariant(), 1e20, QStringLiteral(" 12.5 "), QByteArray("34")},
      {4, qlonglong(1) << 40, -3.25, QStringLiteral("\uFEFF첫 글자 앞 BOM"), QVariant()},
      {5, 0, QVariant(), QStringLiteral("12abc \uFEFF가"), QVariant()},  // a mark after the start is kept
  };
  for (const QVariantList& r : rows) conn.Execute("INSERT INTO Mixed VALUES (?, ?, ?, ?, ?)", r);
  // Bytes that are no UTF-8 in a text column.
  conn.Execute("INSERT INTO Mixed VALUES (6, 1, 1.5, CAST(X'C3FF41' AS TEXT), NULL)");
}

TEST_F(AdoTest, AQueryReadCompactlyReadsAsTheGenericResult) {
  conn.Open();
  MakeMixed(conn);
  const QString sql = kMixedSql;

  Recordset compact, generic;
  compact.Open(sql, conn, adOpenStatic, adLockBatchOptimistic, -1, {0});
  generic.Open(conn.Query(sql, {0}));
  ASSERT_EQ(compact.RecordCount(), 6);
  ASSERT_EQ(generic.RecordCount(), 6);
  const QStringList names = {"K", "I", "R", "T", "B", "Sum", "sum"};
  for (int row = 0; row < 6; ++row, compact.MoveNext(), generic.MoveNext()) {
    for (const QString& n : names) {
      SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(row + 1).arg(n).toStdString());
      EXPECT_EQ(compact.Value(n), generic.Value(n));
      EXPECT_EQ(compact.Value(n).typeId(), generic.Value(n).typeId());
      EXPECT_EQ(compact.Value(n).isNull(), generic.Value(n).isNull());
      EXPECT_EQ(compact.Text(n), generic.Text(n));
      EXPECT_EQ(compact.IsNull(n), generic.IsNull(n));
      EXPECT_EQ(compact.Int(n), generic.Int(n));
      EXPECT_EQ(compact.Dbl(n), generic.Dbl(n));
    }
    for (int c = 0; c < 6; ++c) EXPECT_EQ(compact.Text(c), generic.Text(c));
  }
  EXPECT_TRUE(compact.Eof());
  EXPECT_EQ(compact.Data().columns, generic.Data().columns);
  EXPECT_EQ(compact.Data().rows, generic.Data().rows);
  compact.MoveFirst();
  EXPECT_THROW(compact.Value(6), DbError);
  EXPECT_THROW(compact.Text("NoSuchColumn"), DbError);

  // A name read through a text that takes over the memory of an earlier one
  // is looked up again, never taken for the earlier name.
  for (int i = 0; i < 20; ++i) {
    const QString name = QString::fromLatin1(i % 2 ? "I" : "K");  // a fresh text each time, same size
    EXPECT_EQ(compact.Text(name), i % 2 ? "42" : "1");
  }
  Recordset empty;
  empty.Open("SELECT K FROM Mixed WHERE K < 0", conn);
  EXPECT_TRUE(empty.Eof());
  EXPECT_TRUE(empty.Bof());
  EXPECT_EQ(empty.FieldName(0), "K");
  EXPECT_TRUE(empty.Data().rows.isEmpty());
}

// A column looked up once reads as the row's own calls read it, whatever
// the value's type: each pass reads its cells in the same order, the first
// through the row, the second through the cells.
TEST_F(AdoTest, AColumnLookedUpOnceReadsAsTheRowReadsIt) {
  conn.Open();
  MakeMixed(conn);
  struct Read {
    QVariant value;
    bool null;
    qint64 number;
    QByteArray utf8;
    bool noBytes;
  };
  const auto pass = [&](bool cells) {
    QList<Read> reads;
    EXPECT_TRUE(conn.ForEachRow(kMixedSql, {0}, [&](const SqliteRow& r) {
      for (int c = 0; c < 6; ++c) {
        const SqliteRow::Cell cell = cells ? r.At(c) : SqliteRow::Cell();
        Read read;
        read.value = cells ? cell.Value() : r.Value(c);
        read.null = cells ? cell.IsNull() : r.IsNull(c);
        read.number = cells ? cell.Int() : r.Int(c);
        const QByteArrayView bytes = cells ? cell.Utf8() : r.Utf8(c);
        read.utf8 = bytes.toByteArray();
        read.noBytes = bytes.data() == nullptr;
        reads << read;
      }
    }));
    return reads;
  };
  const QList<Read> byRow = pass(false), byCell = pass(true);
  ASSERT_EQ(byRow.size(), 36);
  ASSERT_EQ(byCell.size(), byRow.size());
  for (qsizetype i = 0; i < byRow.size(); ++i) {
    SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(i / 6 + 1).arg(i % 6).toStdString());
    EXPECT_EQ(byCell[i].value, byRow[i].value);
    EXPECT_EQ(byCell[i].value.metaType(), byRow[i].value.metaType());
    EXPECT_EQ(byCell[i].null, byRow[i].null);
    EXPECT_EQ(byCell[i].number, byRow[i].number);
    EXPECT_EQ(byCell[i].utf8, byRow[i].utf8);
    EXPECT_EQ(byCell[i].noBytes, byRow[i].noBytes);
  }
}

// A cursor hands out each row as the statement steps to it, every value
// read as the recordset reads it; one scratch text serves every cell.
TEST_F(AdoTest, ACursorReadsEveryValueAsTheRecordset) {
  conn.Open();
  MakeMixed(conn);
  Recordset whole;
  whole.Open(conn.Query(kMixedSql, {0}));
  Cursor rows(conn, kMixedSql, {0});
  EXPECT_EQ(rows.Columns(), whole.Data().columns);
  EXPECT_EQ(rows.Column("sum"), 5);
  EXPECT_EQ(rows.Column("T"), 3);
  EXPECT_THROW(rows.Text(0), DbError);  // before the first row
  QString scratch;
  int read = 0;
  for (; rows.Next(); ++read, whole.MoveNext()) {
    ASSERT_FALSE(whole.Eof());
    for (int c = 0; c < 6; ++c) {
      SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(read + 1).arg(c).toStdString());
      EXPECT_EQ(rows.Value(c), whole.Value(c));
      EXPECT_EQ(rows.Value(c).typeId(), whole.Value(c).typeId());
      EXPECT_EQ(rows.Text(c), whole.Text(c));
      EXPECT_EQ(rows.TextView(c, scratch).toString(), whole.Text(c));
      EXPECT_EQ(rows.IsNull(c), whole.IsNull(whole.FieldName(c)));
      EXPECT_EQ(rows.Int(c), whole.Int(whole.FieldName(c)));
      EXPECT_EQ(rows.Dbl(c), whole.Dbl(whole.FieldName(c)));
    }
    EXPECT_THROW(rows.Value(6), DbError);
  }
  EXPECT_EQ(read, 6);
  EXPECT_FALSE(rows.Next());
  EXPECT_THROW(rows.Text(0), DbError);  // past the last
  try {
    rows.Column("NoSuchColumn");
    FAIL() << "found a column the result lacks";
  } catch (const DbError& e) {
    EXPECT_EQ(e.Number(), 3265);
  }

  Cursor none(conn, "SELECT K, T FROM Mixed WHERE K < 0");
  EXPECT_EQ(none.Columns(), (QStringList{"K", "T"}));
  EXPECT_FALSE(none.Next());
  try {
    Cursor bad(conn, "SELECT Nope FROM Mixed");
    FAIL() << "ran a statement naming no column";
  } catch (const DbError& e) {
    EXPECT_EQ(e.Number(), kErrCommand);
  }
}

// While a cursor stands on its statement the same text still runs beside
// it, and a cursor left half read frees its statement for what comes next.
TEST_F(AdoTest, ACursorSharesItsConnectionAndLeavesItsStatementFree) {
  conn.Open();
  const QString sql = "SELECT CustCd, CustNm FROM Cust WHERE CustCd > ? ORDER BY CustCd";
  {
    Cursor outer(conn, sql, {0});
    ASSERT_TRUE(outer.Next());
    EXPECT_EQ(conn.Query(sql, {0}).rows.size(), 2);
    conn.Execute("INSERT INTO Cust (CustNm) VALUES ('박민수')");
    ASSERT_TRUE(outer.Next());
    EXPECT_EQ(outer.Text(1), QStringLiteral("이영희"));
  }
  conn.BeginTrans();
  conn.Execute("UPDATE Cust SET Memo = 'x' WHERE CustCd = ?", {1});
  conn.CommitTrans();
  Cursor again(conn, sql, {1});
  QStringList names;
  while (again.Next()) names << again.Text(again.Column("CustNm"));
  EXPECT_EQ(names, (QStringList{QStringLiteral("이영희"), QStringLiteral("박민수")}));

  // A procedure call reads the procedure's result.
  SetProcedureDispatcher([](Connection&, const QString& name, QList<Parameter>&, ResultData& out) {
    if (name != "sR_Test") return false;
    out.columns = {"X", "Y"};
    out.rows = {{7, QVariant()}, {8, QStringLiteral("가")}};
    return true;
  });
  Cursor call(conn, "EXEC sR_Test ?", {1});
  EXPECT_EQ(call.Column("y"), 1);
  QString scratch;
  ASSERT_TRUE(call.Next());
  EXPECT_EQ(call.Int(0), 7);
  EXPECT_TRUE(call.IsNull(1));
  ASSERT_TRUE(call.Next());
  EXPECT_EQ(call.TextView(1, scratch), QStringLiteral("가"));
  EXPECT_FALSE(call.Next());
  SetProcedureDispatcher(nullptr);
}

TEST_F(AdoTest, MissingFileIsAnUnreachableDatabaseAndIsNotCreated) {
  Connection c;
  c.ConnectionString = "Initial Catalog=" + dir.path() + "/no/such/folder/t.db";
  try {
    c.Open();
    FAIL() << "opened";
  } catch (const DbError& e) {
    EXPECT_EQ(e.Number(), kErrUnreachable);
  }
  EXPECT_FALSE(QFile::exists(dir.path() + "/no/such/folder/t.db"));
  EXPECT_EQ(c.State(), adStateClosed);
}

TEST_F(AdoTest, ConstraintAndSyntaxErrorsCarryTheirNumbers) {
  conn.Open();
  try {
    conn.Execute("INSERT INTO Cust (CustNm) VALUES (?)", {QVariant()});
    FAIL();
  } catch (const DbError& e) {
    EXPECT_EQ(e.Number(), kErrIntegrity);
  }
  try {
    conn.Query("SELEC * FROM Cust");
    FAIL();
  } catch (const DbError& e) {
    EXPECT_EQ(e.Number(), kErrCommand);
  }
  EXPECT_THROW(Connection().Execute("SELECT 1"), DbError);
}

TEST_F(AdoTest, ValuesAreBoundNotSpliced) {
  conn.Open();
  const QString hostile = "x'); DROP TABLE Cust; --";
  conn.Execute("INSERT INTO Cust (CustNm) VALUES (?)", {hostile});
  EXPECT_EQ(conn.LastIdentity().toInt(), 3);
  const auto d = conn.Query("SELECT CustNm FROM Cust WHERE CustCd = ?", {3});
  ASSERT_EQ(d.rows.size(), 1);
  EXPECT_EQ(d.rows[0][0].toString(), hostile);
}

TEST_F(AdoTest, TransactionsNestAndRollBack) {
  conn.Open();
  conn.BeginTrans();
  conn.Execute("DELETE FROM Cust WHERE CustCd = 1");
  conn.BeginTrans();
  conn.Execute("DELETE FROM Cust WHERE CustCd = 2");
  conn.RollbackTrans();
  conn.CommitTrans();
  EXPECT_EQ(conn.Query("SELECT COUNT(*) FROM Cust").rows[0][0].toInt(), 1);
  conn.BeginTrans();
  conn.Execute("DELETE FROM Cust");
  conn.Close();  // closing with an open transaction loses it
  conn.Open();
  EXPECT_EQ(conn.Query("SELECT COUNT(*) FROM Cust").rows[0][0].toInt(), 1);
}

// Statements are kept prepared: each run of one text binds its own values, a
// failed run leaves the statement fit for the next, a column added meanwhile
// is read, and when the transaction ends no statement is left running (one
// would hold the file's read lock).
TEST_F(AdoTest, ATransactionReusesItsStatementsAndLeavesNoneRunning) {
  conn.Open();
  sqlite3* handle = *static_cast<sqlite3* const*>(conn.Database().driver()->handle().constData());
  for (const bool commit : {false, true}) {
    conn.BeginTrans();
    for (int i = 0; i < 40; ++i)
      conn.Execute("INSERT INTO Cust (CustNm, Memo) VALUES (?, ?)",
                   {QStringLiteral("고객%1").arg(i), i % 2 ? QVariant() : QVariant(QStringLiteral("m%1").arg(i))});
    const QString count = "SELECT COUNT(*), SUM(CASE WHEN Memo IS NULL THEN 1 ELSE 0 END) FROM Cust WHERE CustCd > ?";
    EXPECT_EQ(conn.Query(count, {2}).rows[0], (QVariantList{40, 20}));
    EXPECT_EQ(conn.Query(count, {32}).rows[0], (QVariantList{10, 5}));
    // A failed statement spoils its level, here one of its own.
    conn.BeginTrans();
    EXPECT_THROW(conn.Execute("INSERT INTO Cust (CustNm) VALUES (?)", {QVariant()}), DbError);
    conn.RollbackTrans();
    EXPECT_EQ(conn.Execute("INSERT INTO Cust (CustNm) VALUES (?)", {QStringLiteral("다음")}), 1);
    const QString one = "SELECT * FROM Cust WHERE CustCd = ?";
    EXPECT_EQ(conn.Query(one, {1}).columns.size(), 3);
    if (commit) conn.Execute("ALTER TABLE Cust ADD COLUMN Grade TEXT DEFAULT 'A'");
    EXPECT_EQ(conn.Query(one, {1}).rows[0].size(), commit ? 4 : 3);
    if (commit) conn.CommitTrans();
    else conn.RollbackTrans();
    for (sqlite3_stmt* st = sqlite3_next_stmt(handle, nullptr); st; st = sqlite3_next_stmt(handle, st))
      EXPECT_FALSE(sqlite3_stmt_busy(st)) << sqlite3_sql(st);
  }
  EXPECT_EQ(conn.Query("SELECT COUNT(*) FROM Cust").rows[0][0].toInt(), 43);
}

// Another connection (an upgrade, another program of the suite) changes the
// columns of a table that a pooled connection has already read.
// A connection of its own opens, reads and closes on a worker thread. Its
// read transaction waits for no save and sees one state throughout.
TEST_F(AdoTest, AReadTransactionOnAWorkerThreadSeesOneState) {
  conn.Open();
  conn.BeginTrans();
  conn.Execute("INSERT INTO Cust (CustNm) VALUES ('박민수')");
  std::promise<void> firstRead, committed;
  QList<int> counts;
  bool told = false;
  std::thread worker([&] {
    try {
      Connection own;
      own.Pooled = false;
      own.ConnectionString = conn.ConnectionString;
      own.Open();
      own.BeginReadTrans();
      const auto count = [&] { return own.Query("SELECT COUNT(*) FROM Cust").rows.value(0).value(0).toInt(); };
      counts << count();
      told = true;
      firstRead.set_value();
      committed.get_future().wait();
      counts << count();
      own.CommitTrans();
      counts << count();
    } catch (const DbError& e) {
      ADD_FAILURE() << e.Description().toStdString();
      if (!told) firstRead.set_value();
    }
  });
  firstRead.get_future().wait();
  conn.CommitTrans();
  committed.set_value();
  worker.join();
  EXPECT_EQ(counts, (QList<int>{2, 2, 3}));
}

TEST_F(AdoTest, ColumnsChangedByAnotherConnectionAreReadAfresh) {
  conn.Open();
  ASSERT_EQ(conn.Query("SELECT * FROM Cust").columns.size(), 3);
  conn.Close();

  Connection other;
  other.ConnectionString = conn.ConnectionString;
  other.Open();
  conn.Open();  // the pooled connection, which still knows three columns
  other.Execute("ALTER TABLE Cust ADD COLUMN Grade TEXT DEFAULT 'A'");
  other.Execute("ALTER TABLE Cust ADD COLUMN Score INTEGER DEFAULT 7");

  const ResultData d = conn.Query("SELECT * FROM Cust ORDER BY CustCd");
  EXPECT_EQ(d.columns, (QStringList{"CustCd", "CustNm", "Memo", "Grade", "Score"}));
  ASSERT_EQ(d.rows.size(), 2);
  EXPECT_EQ(d.rows[1], (QVariantList{2, QStringLiteral("이영희"), "vip", "A", 7}));
  EXPECT_EQ(conn.Execute("UPDATE Cust SET Score = Score + 1"), 2);
  // As many columns as before, one of them renamed.
  other.Execute("ALTER TABLE Cust RENAME COLUMN Grade TO Rank");
  EXPECT_EQ(conn.Query("SELECT * FROM Cust ORDER BY CustCd").columns,
            (QStringList{"CustCd", "CustNm", "Memo", "Rank", "Score"}));

  // A table dropped and made anew with fewer columns reads as it is now;
  // a statement naming a column that is gone is reported, not run.
  conn.Query("SELECT Memo FROM Cust");
  other.Execute("DROP TABLE Cust");
  other.Execute("CREATE TABLE Cust (CustCd INTEGER PRIMARY KEY)");
  EXPECT_EQ(conn.Query("SELECT * FROM Cust").columns, QStringList{"CustCd"});
  try {
    conn.Query("SELECT Memo FROM Cust");
    FAIL() << "read a column that is gone";
  } catch (const DbError& e) {
    EXPECT_EQ(e.Number(), kErrCommand);
  }
  other.Close();
}

// The pool keeps statements prepared on its connections; closing the pool
// must still close the file (its write-ahead log goes with the last
// connection), so that the file can be replaced and opened afresh.
TEST_F(AdoTest, ClosingThePoolClosesTheFileItsKeptStatementsRead) {
  conn.Open();
  for (int i = 0; i < 3; ++i) {
    conn.Execute("UPDATE Cust SET Memo = ? WHERE CustCd = 1", {QStringLiteral("m%1").arg(i)});
    EXPECT_EQ(conn.Query("SELECT Memo FROM Cust WHERE CustCd = ?", {1}).rows[0][0].toString(), QStringLiteral("m%1").arg(i));
  }
  conn.Close();
  ASSERT_TRUE(QFile::exists(path + "-wal"));
  ClosePool();
  EXPECT_FALSE(QFile::exists(path + "-wal"));

  ASSERT_TRUE(QFile::remove(path));
  MakeFile({"CREATE TABLE Cust (CustCd INTEGER PRIMARY KEY, CustNm TEXT, Memo TEXT)",
            "INSERT INTO Cust VALUES (1, '새', 'new')"});
  conn.Open();
  EXPECT_EQ(conn.Query("SELECT Memo FROM Cust WHERE CustCd = ?", {1}).rows[0][0].toString(), "new");
}

// A connection of its own (a worker's) closes its file when it closes, its
// kept statements with it: the last one out takes the write-ahead log along.
TEST_F(AdoTest, AConnectionOfItsOwnClosesItsFileWithItsKeptStatements) {
  ClosePool();
  Connection own;
  own.ConnectionString = conn.ConnectionString;
  own.Pooled = false;
  own.Open();
  for (int i = 0; i < 3; ++i) {
    own.Execute("UPDATE Cust SET Memo = ? WHERE CustCd = 1", {QStringLiteral("m%1").arg(i)});
    EXPECT_EQ(own.Query("SELECT Memo FROM Cust WHERE CustCd = ?", {1}).rows[0][0].toString(), QStringLiteral("m%1").arg(i));
  }
  ASSERT_TRUE(QFile::exists(path + "-wal"));
  own.Close();
  EXPECT_FALSE(QFile::exists(path + "-wal"));
}

// A commit that leaves more than a thousand pages in the write-ahead log does
// not copy them back itself: the checkpoint thread does, so the file holds
// them, and the next save starts the log from its beginning again rather
// than growing it.
TEST_F(AdoTest, ALargeCommitIsCheckpointedAndTheLogStartsAgain) {
  conn.Open();
  conn.Execute("CREATE TABLE Big (Id INTEGER PRIMARY KEY, Fill BLOB)");
  qint64 logAfterFirst = 0;
  for (int round = 0; round < 2; ++round) {
    conn.BeginTrans();
    for (int i = 0; i < 1500; ++i) conn.Execute("INSERT INTO Big (Fill) VALUES (zeroblob(4000))");
    conn.CommitTrans();
    WaitForCheckpoints();
    EXPECT_GE(QFileInfo(path).size(), qint64(round + 1) * 1500 * 4000) << round;
    const qint64 log = QFileInfo(path + "-wal").size();
    if (round == 0) logAfterFirst = log;
    else EXPECT_LT(log, logAfterFirst * 5 / 4);
  }
}

// A stream of saves, each well under the mark, while another workstation
// reads, so that the log cannot start again: one checkpoint for each
// thousand pages added at most, not one after every commit past the mark (an
// ask that comes while the last is still waiting for the thread is the same
// checkpoint, so a busy machine runs fewer); the file gets every page once
// the reader is gone.
TEST_F(AdoTest, AStreamOfSmallCommitsIsCheckpointedOncePerThousandPages) {
  conn.Open();
  conn.Execute("CREATE TABLE Big (Id INTEGER PRIMARY KEY, Fill BLOB)");
  WaitForCheckpoints();
  const int before = CheckpointsRun();
  {
    QSqlDatabase reader = QSqlDatabase::addDatabase("QSQLITE", "reader");
    reader.setDatabaseName(path);
    ASSERT_TRUE(reader.open());
    QSqlQuery q(reader);
    ASSERT_TRUE(q.exec("BEGIN"));
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM Cust") && q.next());
    constexpr int kCommits = 40, kRows = 100;  // about 4,000 pages in all
    for (int c = 0; c < kCommits; ++c) {
      conn.BeginTrans();
      for (int i = 0; i < kRows; ++i) conn.Execute("INSERT INTO Big (Fill) VALUES (zeroblob(4000))");
      conn.CommitTrans();
    }
    WaitForCheckpoints();
    const int run = CheckpointsRun() - before;
    EXPECT_GE(run, 1);
    EXPECT_LE(run, 4);
    q.exec("COMMIT");
    q = QSqlQuery();
    reader.close();
  }
  QSqlDatabase::removeDatabase("reader");
  conn.Close();
  ClosePool();  // the last handle out copies what is left and removes the log
  EXPECT_GE(QFileInfo(path).size(), qint64(40) * 100 * 4000);
}

TEST_F(AdoTest, ProcedureCallsReachTheDispatcherBothWays) {
  QString seenName;
  QList<Parameter> seen;
  SetProcedureDispatcher([&](Connection&, const QString& name, QList<Parameter>& params, ResultData& out) {
    if (name != "sI_Test") return false;
    seenName = name;
    seen = params;
    for (auto& p : params)
      if (p.direction == adParamOutput) p.value = 42;
    out.columns = {"X"};
    out.rows = {{7}};
    return true;
  });
  conn.Open();
  const auto d = conn.Query("EXEC sI_Test ?, 'it''s', NULL, 5", {QStringLiteral("가")});
  ASSERT_EQ(seen.size(), 4);
  EXPECT_EQ(seen[0].value.toString(), QStringLiteral("가"));
  EXPECT_EQ(seen[1].value.toString(), "it's");
  EXPECT_TRUE(seen[2].value.isNull());
  EXPECT_EQ(seen[3].value.toInt(), 5);
  EXPECT_EQ(d.rows[0][0].toInt(), 7);

  Command cmd;
  cmd.ActiveConnection = &conn;
  cmd.CommandText = "sI_Test";
  cmd.CommandType = adCmdStoredProc;
  cmd.Append(cmd.CreateParameter("@Name", adVarChar, adParamInput, 20));
  cmd.Append(cmd.CreateParameter("@NewKey", adInteger, adParamOutput));
  cmd.Param("@Name") = "x";
  cmd.Execute();
  EXPECT_EQ(cmd.ParamValue("@NewKey").toInt(), 42);
  EXPECT_THROW(conn.Execute("EXEC sX_Unknown"), DbError);
  SetProcedureDispatcher(nullptr);
}

// The page cache holds what the mapping leaves out of a file, up to 1 GB
// more than every connection's 64 MB.
TEST(SqliteCache, CoversThePartOfTheFileBeyondTheMapping) {
  constexpr qint64 kGb = qint64(1) << 30;
  const struct {
    qint64 fileBytes, cacheKib;
  } cases[] = {
      {0, 65536},
      {kSqliteMapBytes, 65536},
      {kSqliteMapBytes + 1, 65537},
      {kSqliteMapBytes + kGb / 2, 65536 + 524288},
      {kSqliteMapBytes + 5 * kGb, 65536 + 1048576},
  };
  for (const auto& c : cases) EXPECT_EQ(SqliteCacheKibFor(c.fileBytes), c.cacheKib) << c.fileBytes;
}

TEST_F(AdoTest, AConnectionKeepsThePageCacheItsFileNeeds) {
  conn.Open();
  Recordset rs;
  rs.Open("SELECT cache_size FROM pragma_cache_size", conn, adOpenStatic, adLockBatchOptimistic, -1, {});
  ASSERT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(rs.Int("cache_size"), -65536);
}

TEST(ConnectionString, QuotedValuesCannotAddKeys) {
  Connection c;
  const QString pw = "a;Initial Catalog=/etc/x\"'";
  c.ConnectionString = "Password=" + QuoteConnectionValue(pw) + ";Initial Catalog=t.db;Data Source=h,1";
  EXPECT_EQ(c.Property("Password"), pw);
  EXPECT_EQ(c.Property("initial catalog"), "t.db");
  EXPECT_EQ(c.Property("Data Source"), "h,1");
  EXPECT_EQ(QuoteConnectionValue("plain"), "plain");
}

TEST(ProcedureCallText, ParsesOnlyCalls) {
  QString name;
  QVariantList args;
  EXPECT_TRUE(ParseProcedureCall("exec dbo.sR_List", {}, name, args));
  EXPECT_EQ(name, "sR_List");
  EXPECT_TRUE(args.isEmpty());
  EXPECT_TRUE(ParseProcedureCall("EXEC sR_X @A = ?, N'b,c', -1.5", {1}, name, args));
  EXPECT_EQ(args, (QVariantList{1, "b,c", -1.5}));
  EXPECT_FALSE(ParseProcedureCall("SELECT * FROM EXECUTIONS", {}, name, args));
}

// A statement taken to only read runs outside a transaction on the server:
// whatever writes, locks, hides a second statement, reads anything but a
// known table or holds what the check cannot read through (a comment, a
// text of another form) must be told apart, and words inside texts must not
// count.
TEST(ReadOnlyStatement, OnlyPlainReadsPass) {
  const QSet<QString> tables{"customer", "orderpayment", "rentorder", "t", "good_sub"};
  struct Case {
    const char* sql;
    bool reads;
  };
  const Case cases[] = {
      {"SELECT CustNm FROM Customer WHERE CustCd = ? ORDER BY CustNm", true},
      {"select COUNT(*), COALESCE(SUM(PaidAmt), 0) FROM OrderPayment P LEFT JOIN Customer C ON C.CustCd = P.CustCd", true},
      {"SELECT getdate(), func_GetSysCodeName('11', RStatus), CAST(? AS VARCHAR(10)) FROM RentOrder", true},
      {"SELECT 'FOR UPDATE; DELETE -- /*', \"Memo\" FROM T WHERE x IN (SELECT 1 FROM Customer, t)", true},
      {"SELECT EXTRACT(YEAR FROM OrderDt), n FROM RentOrder, generate_series(1, 3) n", true},
      {"SELECT GoodCd FROM Good_Sub WHERE GoodCd IN (?, ?) ORDER BY GoodCd FOR UPDATE", false},
      {"SELECT 1 FROM T\n  for\tno key UPDATE", false},
      {"SELECT 1 FROM T FoR ShArE", false},
      {"SELECT 1 FROM T FOR/**/UPDATE", false},
      {"SELECT 1 FROM T \"for\" UPDATE", false},
      {"INSERT INTO T (A) VALUES (1)", false},
      {"WITH d AS (DELETE FROM T RETURNING *) SELECT * FROM d", false},
      {"WITH d AS (SELECT 1) INSERT INTO T SELECT * FROM d", false},
      {"SELECT A INTO Copy FROM T", false},
      {"SELECT 1; DELETE FROM T", false},
      {"SELECT setval('s', 5), nextval('s')", false},
      {"SELECT nextval /* a note */ ('s')", false},
      {"SELECT nextval -- a note\n ('s')", false},
      {"SELECT set_config('marrowby.now', ?, false)", false},
      {"SELECT pg_catalog.pg_advisory_xact_lock(1)", false},
      {"SELECT Txid FROM SalesChangeTxid", false},
      {"SELECT 1 FROM Customer C JOIN SalesChangeTxid X ON 1 = 1", false},
      {"SELECT 1 FROM Customer C, SalesChangeTxid", false},
      {"SELECT Txid FROM public.\"SalesChangeTxid\"", false},
      {"SELECT E'\\'', nextval('s') --'", false},
      {"SELECT e'x', 1 FROM T", false},
      {"SELECT U&'\\0041', 1 FROM T", false},
      {"SELECT U&\"\\0066or\" FROM T", false},
      {"SELECT $$x$$", false},
      {"SELECT $q$x$q$ FROM T", false},
      {"SELECT 'open text", false},
      {"EXPLAIN ANALYZE DELETE FROM T", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(OnlyReads(QString::fromUtf8(c.sql), tables), c.reads) << c.sql;
}

TEST(SqliteErrorTable, MapsResultCodes) {
  struct Case { int code; long number; };
  const Case cases[] = {{SQLITE_CANTOPEN, kErrUnreachable}, {SQLITE_CONSTRAINT_UNIQUE, kErrIntegrity},
                        {SQLITE_ERROR, kErrCommand},        {SQLITE_READONLY, kErrPermission},
                        {SQLITE_BUSY, kErrUnreachable},     {SQLITE_MISMATCH, kErrConversion}};
  for (const Case& c : cases) EXPECT_EQ(MapSqliteError(c.code), c.number) << c.code;
}

}  // namespace
