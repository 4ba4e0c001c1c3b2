/*
 * Gives each test a fresh home folder and fresh databases, and takes them away again. SetUp copies
 * prebuilt templates, as files or, when the environment selects PostgreSQL, as a server database
 * for the tenant; vendor databases move to the server only when a test asks. It then fills the
 * install settings and the program's globals to match. Query, Scalar and Exec reach these
 * databases through ConnectKind, which picks file or server by the names kept in the fixture.
 * TearDown closes connections before it drops databases, and drops databases before roles.
 */
#include "MarrowbyTest.h"

#include "core/InstallSettings.h"
#include "core/UserAdminView.h"
#include "database/Passwords.h"
#include "database/ProcedureHost.h"
#include "database/SetupKey.h"
#include "database/TenantDb.h"
#include "database/demo/DemoBusiness.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QCryptographicHash>
#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <cstdio>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <unistd.h>

namespace {

// Holds the templates of this process alone, for when none can be kept beside the executable; the
// folder goes when the process ends.
QTemporaryDir& TemplateDir() {
  static QTemporaryDir dir;
  return dir;
}

// --- the PostgreSQL test server ----------------------------------------------

struct TestServer {
  bool on = false;
  database::ServerDatabase admin;  // dbname: the maintenance database
  QString error;
};

// Reads the environment once, on the first call, so later changes to the variables have no effect.
// A bad connection text leaves `on` true with `error` filled, which SetUp turns into a failure
// instead of falling back to files.
const TestServer& Server() {
  static const TestServer s = [] {
    TestServer t;
    const QString engine = qEnvironmentVariable("MARROWBY_TEST_ENGINE").toLower();
    if (engine != QLatin1String("postgres")) return t;
    t.on = true;
    QString info = qEnvironmentVariable("MARROWBY_TEST_PG");
    // "host=/tmp port=5433" becomes "host=/tmp port=5433 dbname=postgres"; a text that names its
    // database is kept as given.
    if (!info.contains(QLatin1String("dbname="))) info += QStringLiteral(" dbname=postgres");
    if (!database::ParseServerDatabase(info, &t.admin, &t.error))
      t.error = QStringLiteral("MARROWBY_TEST_PG: ") + t.error;
    return t;
  }();
  return s;
}

// The connection on the maintenance database that makes and drops databases.
QSqlDatabase AdminDb(QString* error) {
  const QString name = QStringLiteral("marrowbytest_admin");
  if (QSqlDatabase::contains(name)) {
    // The false keeps Qt from opening the connection here, so that its state can be looked at
    // first.
    QSqlDatabase db = QSqlDatabase::database(name, false);
    // A test that restarts the server leaves this connection open but dead.
    if (db.isOpen() && !QSqlQuery(db).exec(QStringLiteral("SELECT 1"))) db.close();
    // A connection that cannot be reopened falls through and is registered anew, and the error is
    // taken from that attempt.
    if (db.isOpen() || db.open()) return db;
  }
  QSqlDatabase db = database::AddServerConnection(Server().admin, name);
  if (!db.open() && error) *error = db.lastError().text();
  return db;
}

// Runs one statement on the maintenance connection. On failure `error` gets the server's text
// followed by the statement; `result` is set only on success.
bool AdminExec(const QString& sql, const QVariantList& params, QString* error, QSqlQuery* result = nullptr) {
  QSqlDatabase db = AdminDb(error);
  if (!db.isOpen()) return false;
  QSqlQuery q(db);
  // DDL cannot be prepared on the server.
  bool ok = false;
  if (params.isEmpty()) {
    ok = q.exec(sql);
  } else {
    q.prepare(sql);
    for (const QVariant& v : params) q.addBindValue(v);
    ok = q.exec();
  }
  if (!ok) {
    if (error) *error = q.lastError().text() + u'\n' + sql;
    return false;
  }
  if (result) *result = std::move(q);
  return true;
}

// The template of the run, named after the content of the migrations so that
// a server kept between runs never hands out a stale schema.
QString ServerTemplate(QString* error) {
  // Kept for the life of the process, so the later tests of one run skip the hash, the lock and
  // the lookup.
  static QString made;
  if (!made.isEmpty()) return made;
  QCryptographicHash hash(QCryptographicHash::Sha1);
  for (const auto& m : database::Migrations(database::Kind::Tenant)) {
    hash.addData(m.name.toUtf8());
    hash.addData(m.sql.toUtf8());
  }
  const QByteArray digest = hash.result().toHex().left(12);
  const QString name = QStringLiteral("mbt_tpl_") + QString::fromLatin1(digest);
  // The digest is already cut to 12 hex digits, so all of it is used: 48 bits, which fit a
  // positive qint64. "00000000001f" would give 31.
  const qint64 lockKey = digest.left(15).toLongLong(nullptr, 16);
  const adodb::Dialect& d = adodb::Dialect::Postgres();
  // One process builds it; the others wait on the lock and find it made.
  if (!AdminExec(QStringLiteral("SELECT pg_advisory_lock(?)"), {lockKey}, error)) return QString();
  QSqlQuery q;
  bool ok = AdminExec(d.DatabaseExistsSql(), {name}, error, &q);
  // Looked up only once the lock is held; looked up earlier, two processes could both find nothing
  // and both build.
  if (ok && !q.next()) {
    database::ServerDatabase t = Server().admin;
    // Built under another name and renamed last, so a build that breaks off never stands under the
    // name others copy from. The drop clears what such a build left behind.
    t.dbname = name + QStringLiteral("_build");
    ok = AdminExec(d.DropDatabaseSql(t.dbname), {}, error) && database::CreateServerDatabase(database::Kind::Tenant, t, error) &&
         AdminExec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2")
                       .arg(adodb::Dialect::QuoteIdentifier(t.dbname), adodb::Dialect::QuoteIdentifier(name)),
                   {}, error);
  }
  // The lock belongs to the session, so it must be released on the same connection, and also after
  // a failed build. The null error keeps the build's own message from being overwritten.
  AdminExec(QStringLiteral("SELECT pg_advisory_unlock(?)"), {lockKey}, nullptr);
  if (!ok) return QString();
  made = name;
  return made;
}

}  // namespace

bool TestOnPostgres() { return Server().on; }

namespace {

// CTest runs every case in a process of its own, so a template kept only in
// the process would run the migrations again for each case. The files are
// kept beside the executable instead, named after its build and the kind's
// migrations: a rebuilt executable or a changed migration makes new ones.
QString KeptTemplatePath(const QString& kind, database::Kind k) {
  const QFileInfo exe(QCoreApplication::applicationFilePath());
  // An empty path tells TemplateDatabase to build a template for this process only.
  if (!exe.exists()) return QString();
  QCryptographicHash hash(QCryptographicHash::Sha1);
  hash.addData(exe.absoluteFilePath().toUtf8());
  hash.addData(QByteArray::number(exe.lastModified().toMSecsSinceEpoch()));
  hash.addData(QByteArray::number(exe.size()));
  for (const auto& m : database::Migrations(k)) {
    hash.addData(m.name.toUtf8());
    hash.addData(m.sql.toUtf8());
  }
  const QString dir = exe.absolutePath() + QStringLiteral("/.test-templates");
  if (!QDir().mkpath(dir)) return QString();
  // An executable named tests with the kind sms gives "tests-sms-", 12 hex digits and ".db".
  return dir + u'/' + exe.fileName() + u'-' + kind + u'-' + QString::fromLatin1(hash.result().toHex().left(12)) +
         QStringLiteral(".db");
}

// Builds beside the kept name and renames onto it, so a process that starts
// meanwhile sees either no file or a whole one. Older builds' files go.
bool BuildKeptTemplate(const QString& kind, database::Kind k, const QString& kept, QString* error) {
  const QFileInfo target(kept);
  // Must match the start of the names KeptTemplatePath makes, since the cleanup below finds older
  // files by it.
  const QString prefix = QCoreApplication::applicationFilePath().section(u'/', -1) + u'-' + kind + u'-';
  // The process id keeps two builders apart, and the leading ".building-" keeps the unfinished
  // file out of the cleanup's pattern.
  const QString building = target.absolutePath() + QStringLiteral("/.building-%1-").arg(::getpid()) + target.fileName();
  // An earlier process with the same id may have left a file here.
  QFile::remove(building);
  if (!database::CreateDatabaseFile(k, building, error)) return false;
  {
    // The program's sessions put each file into WAL mode, a write of its
    // own with its syncs; a template already in it saves every copy that.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("marrowbytest_wal"));
    db.setDatabaseName(building);
    const bool wal = db.open() && QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    db.close();
    // Qt wants no handle left on a connection when it is removed, so the variable is emptied
    // first.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("marrowbytest_wal"));
    if (!wal) {
      QFile::remove(building);
      if (error) *error = QStringLiteral("cannot put the template into WAL mode: ") + building;
      return false;
    }
  }
  // The system's rename replaces an existing target in one step, while QFile::rename refuses to;
  // two processes that build at once therefore both succeed.
  if (::rename(QFile::encodeName(building).constData(), QFile::encodeName(kept).constData()) != 0) {
    QFile::remove(building);
    if (error) *error = QStringLiteral("cannot keep the template ") + kept;
    return false;
  }
  const QDir dir(target.absolutePath());
  for (const QString& old : dir.entryList({prefix + u'*'}, QDir::Files))
    if (old != target.fileName()) QFile::remove(dir.filePath(old));
  return true;
}

}  // namespace

// Prefers the memory-backed /dev/shm, where the many small database writes cost no disk access,
// and takes the temporary folder where it is missing or not writable. The X's are the part
// QTemporaryDir fills in.
QString MarrowbyTest::HomeTemplate() {
  static const QString folder = [] {
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return shm.isDir() && shm.isWritable() ? shm.absoluteFilePath() : QDir::tempPath();
  }();
  return folder + u'/' + QCoreApplication::applicationName() + QStringLiteral("-XXXXXX");
}

// Returns the path of a ready database file of `kind`, to be copied and not opened for writing,
// since later tests copy the same file. An unknown kind or a failed build gives an empty path.
QString TemplateDatabase(const QString& kind) {
  static QHash<QString, QString> made;
  if (made.contains(kind)) return made.value(kind);
  database::Kind k;
  if (!database::ParseKind(kind, k)) return QString();
  QString error;
  const QString kept = KeptTemplatePath(kind, k);
  // A file that exists is taken as complete, which holds because it gets its name only by the
  // final rename. A failed build here is not reported; the process builds its own copy instead.
  if (!kept.isEmpty() && (QFileInfo::exists(kept) || BuildKeptTemplate(kind, k, kept, &error))) {
    made.insert(kind, kept);
    return kept;
  }
  const QString path = TemplateDir().path() + u'/' + kind + QStringLiteral(".db");
  if (!database::CreateDatabaseFile(k, path, &error)) {
    ADD_FAILURE() << "cannot create the " << kind.toStdString() << " database: " << error.toStdString();
    return QString();
  }
  made.insert(kind, path);
  return path;
}

// Order matters: the home variable comes first, then the databases, then the settings and globals
// that name them, and last the setup key, which needs a database to write to. A failed ASSERT ends
// the set-up at that point.
void MarrowbyTest::SetUp() {
  ASSERT_TRUE(home_.isValid());
  // Stays null when the variable was not set, which TearDown uses to tell unset from empty.
  oldHome_ = qgetenv("MARROWBY_HOME");
  qputenv("MARROWBY_HOME", home_.path().toUtf8());
  database::Install();
  ResetSession();

  // The vendor's databases stay files: their servers are the vendor's.
  const bool server = TestOnPostgres();
  if (server) {
    ASSERT_TRUE(Server().error.isEmpty()) << Server().error.toStdString();
    QString error;
    const QString tpl = ServerTemplate(&error);
    ASSERT_FALSE(tpl.isEmpty()) << "cannot build the template database: " << error.toStdString();
    static int serial = 0;
    // Process id and serial keep parallel processes and successive tests apart: the second test of
    // process 4711 gets mbt_4711_2.
    serverDb_ = QStringLiteral("mbt_%1_%2").arg(::getpid()).arg(++serial);
    // A copy of the template's files takes half the time of the default,
    // which writes every page of a small database through the log.
    ASSERT_TRUE(AdminExec(adodb::Dialect::Postgres().CreateDatabaseSql(serverDb_, tpl) + QStringLiteral(" STRATEGY FILE_COPY"),
                          {}, &error))
        << error.toStdString();
  }
  for (const QString kind : {"tenant", "central", "sms", "address"}) {
    if (server && kind == QLatin1String("tenant")) continue;
    const QString tpl = TemplateDatabase(kind);
    ASSERT_FALSE(tpl.isEmpty());
    ASSERT_TRUE(QFile::copy(tpl, DatabasePath(kind)));
    // QFile::copy carries the template's permissions over, so the copy is made writable for its
    // owner whatever the template allows.
    QFile::setPermissions(DatabasePath(kind), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  WriteRurEzez(QStringLiteral("[Login]\r\nOWNREGNO=123-45-67890\r\nLOGINID=\r\nSID=0\r\n"));

  const auto& a = Server().admin;
  // The same choice of engine and database is written twice, here to the install settings and
  // below to the globals; a change to one needs the other.
  SetInstallSetting(QStringLiteral("DbEngine"), server ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"));
  SetInstallSetting(QStringLiteral("DbName"), server ? serverDb_ : QStringLiteral("tenant.db"));
  if (server) {
    SetInstallSetting(QStringLiteral("DbServer"), a.host);
    SetInstallSetting(QStringLiteral("DbPort"), QString::number(a.port));
    SetInstallSetting(QStringLiteral("DbUser"), a.user);
  }
  SetInstallSetting(QStringLiteral("CentralDbName"), QStringLiteral("central.db"));
  SetInstallSetting(QStringLiteral("SmsDbName"), QStringLiteral("sms.db"));
  SetInstallSetting(QStringLiteral("AddressDbName"), QStringLiteral("address.db"));

  gSqlServer = -1;
  // The digits of the OWNREGNO written above, without its hyphens.
  gOwnRegNo = QStringLiteral("1234567890");
  gDBEngine = server ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
  gDBServer = server ? a.host : QString();
  gDBPort = server ? QString::number(a.port) : QString();
  gDBUser = server ? a.user : QString();
  gDBPassword.clear();
  gDBName = server ? serverDb_ : QStringLiteral("tenant.db");
  gDBOpenCount = 0;
  {
    // As tenantdb init does: the tenant's credential key and its check.
    adodb::Connection conn;
    // Uses the engine set just above, so this block has to stay below the gDB assignments.
    conn.Engine = gDBEngine;
    conn.ConnectionString = TenantConnectionString();
    QString keyError;
    ASSERT_TRUE(database::InstallSetupKey(conn, InstallSettingsFile(), &keyError)) << keyError.toStdString();
  }

  // From here on, whatever the hooks report through this callback fails the running test.
  testhooks::Install([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
}

// Each step clears its own names, and a failed drop is an EXPECT, so the remaining steps still run
// and the environment is restored.
void MarrowbyTest::TearDown() {
  // Windows left by the test go first, then the shared database objects.
  forms::UnloadAll();
  // Unloaded windows may only be marked for deletion; this destroys them before the connections
  // are closed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // PostgreSQL refuses to drop a database that still has sessions, so every connection is closed
  // before the drops below.
  DBCloseAll();
  DBCloseSecond();
  adodb::ClosePool();
  // Both names are empty unless the test moved that database to the server, so a run on files
  // drops nothing here.
  for (QString* vendor : {&serverSmsDb_, &serverCentralDb_})
    if (!vendor->isEmpty()) {
      QString error;
      EXPECT_TRUE(AdminExec(adodb::Dialect::Postgres().DropDatabaseSql(*vendor), {}, &error)) << error.toStdString();
      vendor->clear();
    }
  // With their databases gone the roles hold no rights anywhere.
  for (const LicenseeRole& r : roles_) {
    QString error;
    EXPECT_TRUE(AdminExec(QStringLiteral("DROP ROLE IF EXISTS ") + adodb::Dialect::QuoteIdentifier(r.role), {}, &error))
        << error.toStdString();
  }
  roles_.clear();
  if (!serverDb_.isEmpty()) {
    QString error;
    EXPECT_TRUE(AdminExec(adodb::Dialect::Postgres().DropDatabaseSql(serverDb_), {}, &error)) << error.toStdString();
    serverDb_.clear();
  }
  testhooks::Uninstall();
  appclock::Clear();
  ResetSession();
  // A variable that was not set before the test is removed again and not left behind empty.
  if (oldHome_.isNull()) qunsetenv("MARROWBY_HOME");
  else qputenv("MARROWBY_HOME", oldHome_);
}

void MarrowbyTest::FixClock(const QDateTime& when) {
  ASSERT_TRUE(when.isValid());
  appclock::SetFixed(when);
}

void MarrowbyTest::FixClock(const QString& when) {
  QDateTime at = QDateTime::fromString(when, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  // The seconds may be left out: "2024-03-05 14:30" fails the first format and is read by this one
  // as 14:30:00.
  if (!at.isValid()) at = QDateTime::fromString(when, QStringLiteral("yyyy-MM-dd HH:mm"));
  ASSERT_TRUE(at.isValid()) << when.toStdString();
  appclock::SetFixed(at);
}

// Sets the globals of a logged-in user directly; no login screen runs and no database is read, so
// `adminCd` need not exist in a table.
void MarrowbyTest::LoginAs(int adminCd, const QString& approve, int agentCd, const QString& adminNm) {
  gAdminCd = adminCd;
  gApprove = approve;
  gAgentCd = agentCd;
  gAdminNm = adminNm;
  gLoginCnt = 1;
  gLoggedIn = -1;
}

// Gives a default message when none was shown, so a test can compare its text without checking
// first.
ShownMessage MarrowbyTest::LastMessage() const {
  const auto m = Messages();
  return m.isEmpty() ? ShownMessage{} : m.last();
}

// SQLite creates a missing file but not a missing folder, so opening this path fails; on the
// server it names a database that does not exist.
void MarrowbyTest::LoseTenantDatabase() { gDBName = Home() + QStringLiteral("/missing/folder/tenant.db"); }

void MarrowbyTest::ExpectOnlyConnectionFailures(int boxes) {
  const QList<ShownMessage> shown = Messages();
  // The count must match exactly, so an extra box of another kind fails here before the texts are
  // compared.
  ASSERT_EQ(shown.size(), boxes);
  for (const ShownMessage& m : shown)
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("★ 데이터베이스서버 상태를 확인하여 주십시오.!"))) << m.text.toStdString();
}

QStringList MarrowbyTest::MessageTexts() const {
  QStringList out;
  for (const auto& m : Messages()) out << m.text;
  return out;
}

QString MarrowbyTest::TenantCatalog() const { return serverDb_.isEmpty() ? TenantPath() : serverDb_; }

// Fills in engine and connection string without opening. An empty serverDb_ means that the tenant
// is a file; otherwise the administrator's login is used with this test's database name.
void MarrowbyTest::ConnectTenant(adodb::Connection& conn) const {
  if (serverDb_.isEmpty()) {
    conn.Engine = adodb::Dialect::Sqlite().DriverName();
    conn.ConnectionString = QStringLiteral("Initial Catalog=") + TenantPath();
    return;
  }
  database::ServerDatabase t = Server().admin;
  t.dbname = serverDb_;
  conn.Engine = adodb::Dialect::Postgres().DriverName();
  conn.ConnectionString = t.ConnectionString();
}

// Creates the vendor database under the tenant's name plus `suffix`, such as mbt_4711_2_sms, and
// points the settings that start with `prefix` at it. On failure it returns an empty name and
// leaves settings and fixture as they were.
QString MarrowbyTest::PutVendorDatabaseOnServer(database::Kind kind, const QString& suffix, const QString& prefix) {
  database::ServerDatabase t = Server().admin;
  t.dbname = serverDb_ + suffix;
  QString error;
  const bool made = database::CreateServerDatabase(kind, t, &error);
  EXPECT_TRUE(made) << error.toStdString();
  if (!made) return QString();
  SetInstallSetting(prefix + QStringLiteral("Host"), t.host);
  SetInstallSetting(prefix + QStringLiteral("Port"), QString::number(t.port));
  SetInstallSetting(prefix + QStringLiteral("Name"), t.dbname);
  (kind == database::Kind::Sms ? serverSmsDb_ : serverCentralDb_) = t.dbname;
  // The program logs in as its licensee's own role, as an installation does.
  const QString name = database::KindName(kind);
  // AddLicenseeRole reads the database name from the fixture, so that name has to be stored before
  // this call.
  UseLicenseeRole(name, AddLicenseeRole(name, gOwnRegNo));
  return t.dbname;
}

// Gives one role per registration number, shared by both vendor databases: a second call for the
// same number only adds the login to the other database and returns the first password.
MarrowbyTest::LicenseeRole MarrowbyTest::AddLicenseeRole(const QString& kind, const QString& regNo) {
  const QString digits = QString(regNo).remove(u'-');
  LicenseeRole login;
  for (const LicenseeRole& r : roles_)
    if (r.regNo == digits) login = r;
  const bool made = !login.role.isEmpty();
  // Roles belong to the whole server, not to one database, so the test's own database name goes
  // into the role's: mbt_4711_2_l1234567890.
  if (!made) login = {serverDb_ + QStringLiteral("_l") + digits, database::GeneratePassword(16), digits};
  database::ServerDatabase t = Server().admin;
  t.dbname = kind == QLatin1String("sms") ? serverSmsDb_ : serverCentralDb_;
  EXPECT_FALSE(t.dbname.isEmpty()) << "the " << kind.toStdString() << " database is not on the server";
  QString error;
  EXPECT_TRUE(database::AddLicenseeLogin(kind == QLatin1String("sms") ? database::Kind::Sms : database::Kind::Central, t,
                                         {login.role, digits, made ? QString() : login.password}, &error))
      << error.toStdString();
  // Remembered so that later calls find the role and TearDown drops it.
  if (!made) roles_ << login;
  return login;
}

// Placing the database logs the program in as its own licensee, so switching to licensee B has to
// come second. A database already on the server is kept.
MarrowbyTest::LicenseeRole MarrowbyTest::ServeAsLicenseeB(const QString& kind) {
  if (kind == QLatin1String("sms")) PutSmsDatabaseOnServer();
  else PutCentralDatabaseOnServer();
  const LicenseeRole b = AddLicenseeRole(kind, kLicenseeB);
  UseLicenseeRole(kind, b);
  return b;
}

// Changes only the stored login; any kind other than "sms" is treated as central.
void MarrowbyTest::UseLicenseeRole(const QString& kind, const LicenseeRole& login) {
  const QString prefix = kind == QLatin1String("sms") ? QStringLiteral("SmsDb") : QStringLiteral("CentralDb");
  SetInstallSetting(prefix + QStringLiteral("User"), login.role);
  SetInstallSetting(prefix + QStringLiteral("Password"), login.password);
}

void MarrowbyTest::ConnectAsLicensee(adodb::Connection& conn, const QString& kind, const LicenseeRole& login) const {
  // Sets the engine; the administrator's connection string it also fills in is replaced below by
  // the role's. The kind's database must already be on the server.
  ConnectKind(conn, kind);
  database::ServerDatabase t = Server().admin;
  t.dbname = kind == QLatin1String("sms") ? serverSmsDb_ : serverCentralDb_;
  t.user = login.role;
  t.password = login.password;
  conn.ConnectionString = t.ConnectionString();
}

// Without `as` the target keeps the administrator's login. Any kind but sms and central means the
// tenant.
database::ServerDatabase MarrowbyTest::ServerTarget(const QString& kind, const LicenseeRole* as) const {
  database::ServerDatabase t = Server().admin;
  t.dbname = kind == QLatin1String("sms")       ? serverSmsDb_
             : kind == QLatin1String("central") ? serverCentralDb_
                                                : serverDb_;
  if (as) {
    t.user = as->role;
    t.password = as->password;
  }
  return t;
}

void MarrowbyTest::PutSmsDatabaseOnServer() {
  // Does nothing on a run with files or when the database is already there, so tests may call it
  // more than once.
  if (!TestOnPostgres() || !serverSmsDb_.isEmpty()) return;
  PutVendorDatabaseOnServer(database::Kind::Sms, QStringLiteral("_sms"), QStringLiteral("SmsDb"));
}

void MarrowbyTest::PutCentralDatabaseOnServer() {
  if (!TestOnPostgres() || !serverCentralDb_.isEmpty()) return;
  // The program opens the central database on port 9733 of its host; the
  // test server listens on a socket folder only, where that port is one
  // more name of the same socket.
  const auto& a = Server().admin;
  // A host that starts with a slash is a socket folder to the PostgreSQL client, which looks there
  // for .s.PGSQL. followed by the port.
  ASSERT_TRUE(a.host.startsWith(u'/')) << "the central database needs the test server on a socket folder";
  const QString alias = a.host + QStringLiteral("/.s.PGSQL.9733");
  // The link's target is relative, so it resolves within the socket folder. The link stays after
  // the test, and later ones find it.
  if (!QFileInfo(alias).exists())
    QFile::link(QStringLiteral(".s.PGSQL.%1").arg(a.port), alias);
  PutVendorDatabaseOnServer(database::Kind::Central, QStringLiteral("_central"), QStringLiteral("CentralDb"));
}

void MarrowbyTest::ConnectKind(adodb::Connection& conn, const QString& kind) const {
  if (kind == QLatin1String("tenant")) {
    ConnectTenant(conn);
    return;
  }
  const QString& onServer = kind == QLatin1String("sms")       ? serverSmsDb_
                            : kind == QLatin1String("central") ? serverCentralDb_
                                                               : QString();
  // Address databases, and vendor databases that were not moved, have no server name and are
  // opened as files in the home folder, even on a PostgreSQL run.
  if (!onServer.isEmpty()) {
    database::ServerDatabase t = Server().admin;
    t.dbname = onServer;
    conn.Engine = adodb::Dialect::Postgres().DriverName();
    conn.ConnectionString = t.ConnectionString();
    return;
  }
  conn.Engine = adodb::Dialect::Sqlite().DriverName();
  conn.ConnectionString = QStringLiteral("Initial Catalog=") + DatabasePath(kind);
}

// Opens its own connection for each call, apart from the program's shared one. A database error
// fails the test and gives an empty result, so callers need no try block.
adodb::ResultData MarrowbyTest::Query(const QString& sql, const QVariantList& params, const QString& kind) {
  try {
    adodb::Connection c;
    ConnectKind(c, kind);
    c.Open();
    return c.Query(sql, params);
  } catch (const adodb::DbError& e) {
    ADD_FAILURE() << "query failed: " << e.Description().toStdString() << "\n" << sql.toStdString();
    return {};
  }
}

QVariant MarrowbyTest::Scalar(const QString& sql, const QVariantList& params, const QString& kind) {
  const auto d = Query(sql, params, kind);
  // No row gives an invalid QVariant, which differs from a row whose value is NULL only in its
  // type; a failed query returns the same but has already failed the test.
  if (d.rows.isEmpty() || d.rows.first().isEmpty()) return QVariant();
  return d.rows.first().first();
}

int MarrowbyTest::Exec(const QString& sql, const QVariantList& params, const QString& kind) {
  try {
    adodb::Connection c;
    ConnectKind(c, kind);
    c.Open();
    const int n = c.Execute(sql, params);
    // Rows that a test writes with their keys leave the server's identity
    // counter behind (SQLite moves on by itself); the program's own inserts
    // never name the key, so only the helper catches the counter up.
    static const QRegularExpression insert(QStringLiteral(R"(^\s*INSERT\s+INTO\s+"?([A-Za-z_][A-Za-z0-9_]*))"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Matches only statements that begin with INSERT INTO and a plain or quoted name; with a
    // schema in front, the schema would be captured as the table.
    const auto m = insert.match(sql);
    if (c.SqlDialect().IsServer() && m.hasMatch()) {
      // PostgreSQL folds unquoted names to lower case, and the catalog lookup compares the name
      // exactly.
      const QString table = m.captured(1).toLower();
      // From the catalog itself, once per table: the information schema's
      // view of it costs milliseconds on every insert of a test.
      static QHash<QString, QStringList> identities;
      // The kind is part of the key because each kind is a database with tables of its own. The
      // cache outlives a test, which works as long as the databases of a kind share one schema.
      const QString cacheKey = kind + u'.' + table;
      auto it = identities.constFind(cacheKey);
      if (it == identities.constEnd()) {
        QStringList found;
        for (const auto& row :
             c.Query(QStringLiteral("SELECT a.attname FROM pg_attribute a JOIN pg_class r ON r.oid = a.attrelid "
                                    "WHERE r.relnamespace = current_schema()::regnamespace AND r.relname = ? "
                                    "AND a.attidentity <> '' AND NOT a.attisdropped"),
                     {table})
                 .rows)
          found << row.value(0).toString();
        // An empty list is stored as well, so a table without identity columns is looked up only
        // once.
        it = identities.insert(cacheKey, found);
      }
      // After rows with keys 5 and 9 the counter is set to 9, and the next insert gets 10. HAVING
      // yields no row for an empty table, so setval never receives NULL.
      for (const QString& col : it.value()) {
        c.Query(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), MAX(%2)) FROM %1 HAVING MAX(%2) IS NOT NULL")
                    .arg(adodb::Dialect::QuoteIdentifier(table), adodb::Dialect::QuoteIdentifier(col)),
                {table, col});
      }
    }
    return n;
  } catch (const adodb::DbError& e) {
    ADD_FAILURE() << "statement failed: " << e.Description().toStdString() << "\n" << sql.toStdString();
    return -1;
  }
}

// Unlike Query and Exec this does not catch database errors; they reach the calling test.
QList<database::DemoLogin> MarrowbyTest::FillDemo() {
  QList<database::DemoLogin> logins;
  adodb::Connection c;
  ConnectTenant(c);
  c.Open();
  // One transaction for the whole fill spares a commit per statement and leaves no half-filled
  // business behind.
  c.BeginTrans();
  database::FillDemoBusiness(c, &logins);
  c.CommitTrans();
  c.Close();
  return logins;
}

// Replaces the whole file, so the content must carry every section the test needs.
void MarrowbyTest::WriteRurEzez(const QString& content) {
  QFile f(Home() + QStringLiteral("/RurEzez.ini"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(content.toUtf8());  // ASCII content; Korean values go through WriteIni
}

// Opens the shared connection just for the load and closes it again, so the test goes on without
// an open one.
void LoadRights() {
  DBOpenConnection();
  LoadUserRights();
  DBCloseAll();
}

// GoogleTest calls this to print a QString; without it a failed comparison would list the single
// characters.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// An unset variable, text that is not a number, zero and negative values all give the fallback.
int MarrowbyTest::EnvCount(const char* name, int fallback) {
  const int n = qEnvironmentVariableIntValue(name);
  return n > 0 ? n : fallback;
}

QString MarrowbyTest::RunRaceProgram(const QString& program, const QStringList& args, int* exitCode) const {
  // Never opened; it only yields the engine and connection string that the child process gets on
  // its command line.
  adodb::Connection probe;
  ConnectTenant(probe);
  QProcess p;
  p.start(program, QStringList{"--engine", probe.Engine, "--conn", probe.ConnectionString} + args);
  // Waits up to an hour. A program that cannot be started also ends up here, and `exitCode` is
  // then left as the caller set it.
  if (!p.waitForFinished(3600 * 1000)) return QStringLiteral("timed out");
  *exitCode = p.exitCode();
  const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  std::fprintf(stderr, "%s\n%s", qPrintable(out), p.readAllStandardError().constData());
  return out;
}

QStringList GridRows(Spread* grid, int cols) {
  // Zero or less means all columns. With 2, a row holding a, b and c comes back as "a|b".
  const int last = cols > 0 ? cols : grid->MaxCols();
  QStringList rows;
  for (int r = 1; r <= grid->MaxRows(); ++r) {
    QStringList cells;
    for (int c = 1; c <= last; ++c) cells << grid->GetText(c, r);
    rows << cells.join(u'|');
  }
  return rows;
}
