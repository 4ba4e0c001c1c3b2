#include "TenantDb.h"

#include "ProcedureHost.h"
#include "SqlFunctions.h"
#include "demo/DemoBusiness.h"
#include "demo/DemoFile.h"
#include "platform/db/Ado.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace database {
namespace {

// A private connection to one file, closed on every path out.
class FileDb {
 public:
  explicit FileDb(const QString& path)
      : name_(QStringLiteral("tenantdb_") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db_.setDatabaseName(path);
  }
  ~FileDb() {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
  }
  QSqlDatabase& db() { return db_; }

 private:
  QString name_;
  QSqlDatabase db_;
};

bool Apply(Kind kind, const QString& path, int* applied, QString* error) {
  FileDb f(path);
  if (!f.db().open()) {
    if (error) *error = f.db().lastError().text();
    return false;
  }
  RegisterSqlFunctions(f.db());
  try {
    const int n = Upgrade(f.db(), kind);
    if (applied) *applied = n;
    return true;
  } catch (const adodb::DbError& e) {
    if (error) *error = e.Description();
    return false;
  }
}

}  // namespace

bool CreateDatabaseFile(Kind kind, const QString& path, QString* error) {
  if (QFileInfo::exists(path)) {
    if (error) *error = QStringLiteral("%1 exists already").arg(path);
    return false;
  }
  if (!QFileInfo(path).absoluteDir().exists()) {
    if (error) *error = QStringLiteral("folder of %1 does not exist").arg(path);
    return false;
  }
  if (!Apply(kind, path, nullptr, error)) {
    QFile::remove(path);
    return false;
  }
  return true;
}

bool UpgradeDatabaseFile(Kind kind, const QString& path, int* applied, QString* error) {
  if (!QFileInfo(path).isFile()) {
    if (error) *error = QStringLiteral("%1 does not exist").arg(path);
    return false;
  }
  return Apply(kind, path, applied, error);
}

static bool FillDemo(adodb::Connection& conn, QList<DemoLogin>* logins, QString* error);

bool FillDemoFile(const QString& path, QList<DemoLogin>* logins, QString* error) {
  adodb::Connection conn;
  conn.ConnectionString = QStringLiteral("Initial Catalog=") + path;
  return FillDemo(conn, logins, error);
}

bool FillDemoServer(const ServerDatabase& target, QList<DemoLogin>* logins, QString* error) {
  adodb::Connection conn;
  conn.Engine = adodb::Dialect::Postgres().DriverName();
  conn.ConnectionString = target.ConnectionString();
  return FillDemo(conn, logins, error);
}

static bool FillDemo(adodb::Connection& conn, QList<DemoLogin>* logins, QString* error) {
  return FillDatabase(conn, [logins](adodb::Connection& c) { FillDemoBusiness(c, logins); }, error);
}

// --- server databases ------------------------------------------------------

QString ServerDatabase::ConnectionString() const {
  using adodb::QuoteConnectionValue;
  return QStringLiteral("Password=") + QuoteConnectionValue(password) + QStringLiteral(";User ID=") +
         QuoteConnectionValue(user) + QStringLiteral(";Initial Catalog=") + QuoteConnectionValue(dbname) +
         QStringLiteral(";Data Source=") + QuoteConnectionValue(host + u',' + QString::number(port));
}

bool ParseServerDatabase(const QString& conninfo, ServerDatabase* target, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  ServerDatabase t;
  int i = 0;
  const int n = int(conninfo.size());
  while (i < n) {
    while (i < n && conninfo[i].isSpace()) ++i;
    if (i >= n) break;
    const int eq = int(conninfo.indexOf(u'=', i));
    if (eq < 0) return fail(QStringLiteral("connection string: \"key=value\" expected at \"%1\"").arg(conninfo.mid(i)));
    const QString key = conninfo.mid(i, eq - i).trimmed();
    i = eq + 1;
    while (i < n && conninfo[i].isSpace()) ++i;
    QString value;
    if (i < n && conninfo[i] == u'\'') {
      ++i;
      bool closed = false;
      while (i < n) {
        if (conninfo[i] == u'\\' && i + 1 < n) {
          value += conninfo[i + 1];
          i += 2;
        } else if (conninfo[i] == u'\'') {
          ++i;
          closed = true;
          break;
        } else {
          value += conninfo[i++];
        }
      }
      if (!closed) return fail(QStringLiteral("connection string: unterminated quote"));
    } else {
      while (i < n && !conninfo[i].isSpace()) {
        if (conninfo[i] == u'\\' && i + 1 < n) ++i;
        value += conninfo[i++];
      }
    }
    if (key == QLatin1String("host")) t.host = value;
    else if (key == QLatin1String("port")) {
      bool ok = false;
      t.port = value.toInt(&ok);
      if (!ok || t.port <= 0 || t.port > 65535) return fail(QStringLiteral("connection string: bad port \"%1\"").arg(value));
    } else if (key == QLatin1String("dbname")) t.dbname = value;
    else if (key == QLatin1String("user")) t.user = value;
    else if (key == QLatin1String("password"))
      return fail(QStringLiteral("connection string: no password here; set PGPASSWORD or type it when asked"));
    else return fail(QStringLiteral("connection string: unknown key \"%1\"").arg(key));
  }
  if (t.host.isEmpty()) return fail(QStringLiteral("connection string: host is missing"));
  if (!adodb::Dialect::IsPlainName(t.dbname))
    return fail(QStringLiteral("connection string: dbname must be letters, digits and '_'"));
  if (t.user.isEmpty()) return fail(QStringLiteral("connection string: user is missing"));
  *target = t;
  return true;
}

namespace {

// A private connection to one server database, closed on every path out.
class ServerDb {
 public:
  ServerDb(const ServerDatabase& t, const QString& dbname)
      : name_(QStringLiteral("tenantdb_") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    db_ = QSqlDatabase::addDatabase(adodb::Dialect::Postgres().DriverName(), name_);
    db_.setHostName(t.host);
    db_.setPort(t.port);
    db_.setDatabaseName(dbname);
    db_.setUserName(t.user);
    db_.setPassword(t.password);
  }
  ~ServerDb() {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
  }
  QSqlDatabase& db() { return db_; }
  // Opens, with the server's own reason on failure (it never holds the password).
  bool Open(QString* error) {
    if (db_.open()) {
      QSqlQuery q(db_);
      for (const QString& stmt : adodb::Dialect::Postgres().SessionSetup()) q.exec(stmt);
      return true;
    }
    if (error) *error = db_.lastError().text().trimmed();
    return false;
  }

 private:
  QString name_;
  QSqlDatabase db_;
};

bool EnsureServerDatabase(const ServerDatabase& t, QString* error) {
  const adodb::Dialect& d = adodb::Dialect::Postgres();
  ServerDb admin(t, d.MaintenanceDatabase());
  if (!admin.Open(error)) return false;
  QSqlQuery q(admin.db());
  q.prepare(d.DatabaseExistsSql());
  q.addBindValue(t.dbname);
  if (!q.exec()) {
    if (error) *error = q.lastError().text().trimmed();
    return false;
  }
  if (q.next()) return true;
  if (!q.exec(d.CreateDatabaseSql(t.dbname))) {
    if (error) *error = q.lastError().text().trimmed();
    return false;
  }
  return true;
}

bool ApplyServer(Kind kind, const ServerDatabase& t, bool mustBeNew, int* applied, QString* error) {
  ServerDb s(t, t.dbname);
  if (!s.Open(error)) return false;
  if (mustBeNew && CurrentVersion(s.db()) > 0) {
    if (error) *error = QStringLiteral("database %1 holds a schema already; use upgrade").arg(t.dbname);
    return false;
  }
  try {
    const int n = Upgrade(s.db(), kind);
    if (applied) *applied = n;
    return true;
  } catch (const adodb::DbError& e) {
    if (error) *error = e.Description();
    return false;
  }
}

}  // namespace

bool CreateServerDatabase(Kind kind, const ServerDatabase& target, QString* error) {
  if (!EnsureServerDatabase(target, error)) return false;
  return ApplyServer(kind, target, true, nullptr, error);
}

bool UpgradeServerDatabase(Kind kind, const ServerDatabase& target, int* applied, QString* error) {
  return ApplyServer(kind, target, false, applied, error);
}

}  // namespace database
