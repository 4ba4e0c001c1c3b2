// The cross-check of the statistics against the books (bench/check_books)
// on a small generated database: it agrees as generated, and names the month
// and the figure of a row altered behind the books' back.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#ifdef MARROWBY_CHECK_BOOKS

namespace {

struct BooksRun {
  int rc = -1;
  QString out;
};

BooksRun RunCheckBooks(const QString& file, const QStringList& options = {}) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral(MARROWBY_CHECK_BOOKS), options + QStringList{file});
  p.waitForFinished(300000);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// A small business over two years, made once for every case: CTest runs
// each case in a process of its own, so the file is kept beside the test
// program, named after the generator's build and its arguments, and made
// again only when either changes.
class CheckBooksTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const QStringList args{
        QStringLiteral("--goods"),   QStringLiteral("300"),  QStringLiteral("--customers"), QStringLiteral("400"),
        QStringLiteral("--orders"),  QStringLiteral("3000"), QStringLiteral("--lines"),     QStringLiteral("6000"),
        QStringLiteral("--payments"), QStringLiteral("4000"), QStringLiteral("--cash"),     QStringLiteral("300"),
        QStringLiteral("--years"),   QStringLiteral("2"),    QStringLiteral("--branches"),  QStringLiteral("3"),
        QStringLiteral("--monthly"), QStringLiteral("40"),   QStringLiteral("--trades"),    QStringLiteral("60"),
        QStringLiteral("--taxes"),   QStringLiteral("60"),   QStringLiteral("--statements"), QStringLiteral("60")};
    const QFileInfo gen(QStringLiteral(MARROWBY_BENCH_GEN));
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(gen.absoluteFilePath().toUtf8());
    hash.addData(QByteArray::number(gen.lastModified().toMSecsSinceEpoch()));
    hash.addData(QByteArray::number(gen.size()));
    hash.addData(args.join(u' ').toUtf8());
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/.test-templates");
    const QString kept = folder + QStringLiteral("/check-books-") + QString::fromLatin1(hash.result().toHex().left(12)) +
                         QStringLiteral(".db");
    made_.clear();
    if (QFileInfo::exists(kept)) {
      made_ = kept;
      return;
    }
    dir_ = new QTemporaryDir;
    const QString path = dir_->filePath(QStringLiteral("small.db"));
    if (QProcess::execute(QStringLiteral(MARROWBY_BENCH_GEN), QStringList{path} + args) != 0) return;
    made_ = path;  // this process's own, whatever another one keeps
    // Linked under the kept name whole, so that a process starting meanwhile
    // sees no file or all of it, and never replaced: a case reading the kept
    // file reads the same one throughout. Older generations' files go.
    if (!QDir().mkpath(folder)) return;
    const QString building = folder + QStringLiteral("/.building-%1-check-books.db").arg(QCoreApplication::applicationPid());
    if (QFile::copy(path, building) &&
        ::link(QFile::encodeName(building).constData(), QFile::encodeName(kept).constData()) == 0) {
      const QDir keptDir(folder);
      for (const QString& old : keptDir.entryList({QStringLiteral("check-books-*")}, QDir::Files))
        if (keptDir.filePath(old) != kept) QFile::remove(keptDir.filePath(old));
    }
    QFile::remove(building);
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  // A copy of the generated file with `sql` run on it; the month of the row
  // it changes comes from `monthSql`.
  QString Altered(const char* monthSql, const char* sql, QString* month) {
    const QString path = work_.filePath(QStringLiteral("altered.db"));
    EXPECT_TRUE(QFile::copy(made_, path));
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, monthSql, -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) *month = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    EXPECT_EQ(sqlite3_changes(db), 1);
    sqlite3_close(db);
    return path;
  }
  static QTemporaryDir* dir_;
  static QString made_;
  QTemporaryDir work_;
};
QTemporaryDir* CheckBooksTest::dir_ = nullptr;
QString CheckBooksTest::made_;

TEST_F(CheckBooksTest, AGeneratedBusinessAgreesWithItsBooksAndItsFileIsLeftAsItWas) {
  ASSERT_FALSE(made_.isEmpty()) << "bench_gen failed";
  QFile before(made_);
  ASSERT_TRUE(before.open(QIODevice::ReadOnly));
  const QByteArray bytes = before.readAll();
  before.close();

  const BooksRun run = RunCheckBooks(made_);
  EXPECT_EQ(run.rc, 0) << run.out.right(3000).toStdString();
  EXPECT_TRUE(run.out.contains(QRegularExpression(QStringLiteral("check_books: \\d+ months agree with the books"))))
      << run.out.right(2000).toStdString();
  EXPECT_FALSE(run.out.contains(QStringLiteral("DIFFERS")));

  QFile after(made_);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), bytes);
}

// On the server engine: the books copied into a new database of the test
// server, read there by the statistics and straight from the rows, agree.
TEST_F(CheckBooksTest, TheBooksCopiedToTheServerAgreeThere) {
  if (qEnvironmentVariable("MARROWBY_TEST_ENGINE").toLower() != QLatin1String("postgres"))
    GTEST_SKIP() << "the server pass reads the server's copy";
  ASSERT_FALSE(made_.isEmpty()) << "bench_gen failed";
  const QString conninfo = qEnvironmentVariable("MARROWBY_TEST_PG") +
                           QStringLiteral(" dbname=check_books_%1").arg(QCoreApplication::applicationPid());
  const BooksRun run = RunCheckBooks(made_, {QStringLiteral("--engine"), QStringLiteral("postgres"), conninfo});
  EXPECT_EQ(run.rc, 0) << run.out.right(3000).toStdString();
  EXPECT_TRUE(run.out.contains(QRegularExpression(QStringLiteral("rows copied to the server"))));
  EXPECT_TRUE(run.out.contains(QRegularExpression(QStringLiteral("check_books: \\d+ views of the statistics agree"))))
      << run.out.right(2000).toStdString();
  EXPECT_FALSE(run.out.contains(QStringLiteral("DIFFERS"))) << run.out.right(2000).toStdString();
}

// A file in use: the day's work still in the write-ahead log, its writer
// connected, is in the figures, as the program itself would read them.
TEST_F(CheckBooksTest, WorkStillInTheWriteAheadLogIsInTheFigures) {
  ASSERT_FALSE(made_.isEmpty()) << "bench_gen failed";
  const QString path = work_.filePath(QStringLiteral("in-use.db"));
  ASSERT_TRUE(QFile::copy(made_, path));
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &writer), SQLITE_OK);
  char* err = nullptr;
  // The log keeps the commit: no checkpoint copies it into the file.
  ASSERT_EQ(sqlite3_exec(writer,
                         "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; "
                         "INSERT INTO CashPayment (CashDt, CashType, CashTypeCd, CashIAmt, CashOAmt, TaxAmt, "
                         "CashPayType, AgentCd, AdminCd, RegDt) SELECT CashDt, '0', CashTypeCd, 1234567, 0, 0, "
                         "CashPayType, AgentCd, AdminCd, RegDt FROM CashPayment WHERE CashCd = (SELECT MAX(CashCd) "
                         "FROM CashPayment WHERE CashType = '0' AND RentKey IS NULL)",
                         nullptr, nullptr, &err),
            SQLITE_OK)
      << (err ? err : "");
  sqlite3_free(err);
  ASSERT_GT(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
  QString month;
  qint64 income = 0;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(writer,
                     "SELECT substr(C.CashDt, 1, 7), (SELECT SUM(CashIAmt) FROM CashPayment WHERE substr(CashDt, 1, 7) "
                     "= substr(C.CashDt, 1, 7)) FROM CashPayment C WHERE C.CashCd = (SELECT MAX(CashCd) FROM CashPayment)",
                     -1, &st, nullptr);
  if (sqlite3_step(st) == SQLITE_ROW) {
    month = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    income = sqlite3_column_int64(st, 1);
  }
  sqlite3_finalize(st);

  const BooksRun run = RunCheckBooks(path);
  sqlite3_close(writer);
  EXPECT_EQ(run.rc, 0) << run.out.right(3000).toStdString();
  const QRegularExpression line(QStringLiteral("^") + month + QStringLiteral(" .* 현금수입 (\\d+)"),
                                QRegularExpression::MultilineOption);
  const QRegularExpressionMatch m = line.match(run.out);
  ASSERT_TRUE(m.hasMatch()) << month.toStdString() << "\n" << run.out.right(2000).toStdString();
  EXPECT_EQ(m.captured(1).toLongLong(), income);
}

// A row changed without its writer: the month and the figure are named,
// and the views of the windows that count it.
TEST_F(CheckBooksTest, ARowAlteredBehindTheBooksIsNamedWithItsMonthAndFigure) {
  ASSERT_FALSE(made_.isEmpty()) << "bench_gen failed";
  struct Case {
    const char* what;
    const char* monthSql;
    const char* sql;
    const char* figure;
  };
  // The order that the first case alters: returned, paid in full or not,
  // billed once and for all.
#define CHECK_BOOKS_ORDER                                                                              \
  "(SELECT MIN(RentKey) FROM RentOrder WHERE RStatus IN ('1', '2', '3') AND RType NOT IN ('1', '2') " \
  "AND E_Dt IS NOT NULL)"
#define CHECK_BOOKS_POSTING "(SELECT MIN(CashCd) FROM OrderPayment WHERE PayStatus = '0' AND CashCd IS NOT NULL)"
  const Case cases[] = {
      {"the paid sum an order keeps", "SELECT substr(E_Dt, 1, 7) FROM RentOrder WHERE RentKey = " CHECK_BOOKS_ORDER,
       "UPDATE RentOrder SET NetPaidAmt = NetPaidAmt + 1000 WHERE RentKey = " CHECK_BOOKS_ORDER, "미수액"},
      {"a payment's cash-book entry", "SELECT substr(CashDt, 1, 7) FROM CashPayment WHERE CashCd = " CHECK_BOOKS_POSTING,
       "UPDATE CashPayment SET CashIAmt = CashIAmt + 500 WHERE CashCd = " CHECK_BOOKS_POSTING, "수납입금"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString month;
    const QString path = Altered(c.monthSql, c.sql, &month);
    ASSERT_FALSE(month.isEmpty());
    const BooksRun run = RunCheckBooks(path);
    EXPECT_EQ(run.rc, 1) << run.out.right(2000).toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("DIFFERS ") + month + u' ' + QString::fromUtf8(c.figure) + u':'))
        << month.toStdString() << "\n" << run.out.right(2000).toStdString();
    // Only that figure differs: in the month, and in each view of the windows that counts the row.
    for (const QString& line : run.out.split(u'\n'))
      if (line.startsWith(QStringLiteral("DIFFERS ")))
        EXPECT_TRUE(line.contains(u' ' + QString::fromUtf8(c.figure) + u':') || line.endsWith(QStringLiteral(" more")))
            << line.toStdString();
    QFile::remove(path);
  }
}

}  // namespace

#endif
