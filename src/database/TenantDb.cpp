/*
 * Makes, upgrades and fills databases in two forms, a SQLite file or a database on a PostgreSQL
 * server, and manages the server logins of licensees. Both forms meet in UpgradeOpen, which runs
 * the migrations on a connection that is already open, and in FillDemo, which writes the demo
 * business. Connections opened here live in small owner classes that register a uniquely named Qt
 * connection and remove it on destruction. Failures come back as false with a text in an optional
 * `error`. The login functions work through AdminSession, whose failure path also rolls back, so a
 * login is added whole or not at all.
 */
#include "TenantDb.h"

#include "ProcedureHost.h"
#include "SqlFunctions.h"
#include "demo/DemoBusiness.h"
#include "demo/DemoFile.h"
#include "platform/db/Ado.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace database {
namespace {

// A private connection to one file, closed on every path out.
class FileDb {
 public:
  // Qt keeps connections in a registry by name, and adding a name twice replaces the first
  // connection; a fresh UUID keeps two FileDb objects alive at once from disturbing each other.
  explicit FileDb(const QString& path)
      : name_(QStringLiteral("tenantdb_") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db_.setDatabaseName(path);
  }
  ~FileDb() {
    db_.close();
    // The handle must let go of the connection before removeDatabase runs, or Qt warns that the
    // connection is still in use. The name is kept in its own member because the emptied handle no
    // longer knows it.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
  }
  QSqlDatabase& db() { return db_; }

 private:
  QString name_;
  QSqlDatabase db_;
};

// Brings an open database of `kind` to the newest schema; false with the
// error when a migration fails.
bool UpgradeOpen(QSqlDatabase& db, Kind kind, int* applied, QString* error) {
  // Turns the data layer's exception into the bool and text that the callers use. `applied` is
  // written only on success, so after a failure it holds whatever the caller put there.
  try {
    const int n = Upgrade(db, kind);
    if (applied) *applied = n;
    return true;
  } catch (const adodb::DbError& e) {
    if (error) *error = e.Description();
    return false;
  }
}

bool Apply(Kind kind, const QString& path, int* applied, QString* error) {
  FileDb f(path);
  if (!f.db().open()) {
    if (error) *error = f.db().lastError().text();
    return false;
  }
  // SQLite keeps application-defined functions per connection, so they are registered on this one,
  // after it opens and before the migrations run.
  RegisterSqlFunctions(f.db());
  return UpgradeOpen(f.db(), kind, applied, error);
}

}  // namespace

bool CreateDatabaseFile(Kind kind, const QString& path, QString* error) {
  // Opening would accept an existing file and migrate it, and a failure would then reach the
  // remove below and delete a database that this call did not make.
  if (QFileInfo::exists(path)) {
    if (error) *error = QStringLiteral("%1 exists already").arg(path);
    return false;
  }
  // SQLite creates a missing file but not a missing folder; checking first names the folder as the
  // cause instead of a general open error.
  if (!QFileInfo(path).absoluteDir().exists()) {
    if (error) *error = QStringLiteral("folder of %1 does not exist").arg(path);
    return false;
  }
  if (!Apply(kind, path, nullptr, error)) {
    // Apply has returned, so its FileDb has closed the file and a half-built database can be
    // deleted; a later attempt then passes the exists check.
    QFile::remove(path);
    return false;
  }
  return true;
}

bool UpgradeDatabaseFile(Kind kind, const QString& path, int* applied, QString* error) {
  // SQLite would create a missing file on opening, so a mistyped path would yield a new database
  // instead of an error. A folder is refused here too.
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

// The shared step of both engines: the callers differ only in how they point `conn` at its
// database, and neither opens it.
static bool FillDemo(adodb::Connection& conn, QList<DemoLogin>* logins, QString* error) {
  return FillDatabase(conn, [logins](adodb::Connection& c) { FillDemoBusiness(c, logins); }, error);
}

// --- server databases ------------------------------------------------------

QString ServerDatabase::ConnectionString() const {
  using adodb::QuoteConnectionValue;
  // Each value is quoted on its own, so a ';' or '=' inside a password does not end the pair. Host
  // and port form one value: host "h" and port 5432 are quoted together as "h,5432".
  return QStringLiteral("Password=") + QuoteConnectionValue(password) + QStringLiteral(";User ID=") +
         QuoteConnectionValue(user) + QStringLiteral(";Initial Catalog=") + QuoteConnectionValue(dbname) +
         QStringLiteral(";Data Source=") + QuoteConnectionValue(host + u',' + QString::number(port));
}

QSqlDatabase AddServerConnection(const ServerDatabase& t, const QString& connection, const QString& dbname) {
  QSqlDatabase db = QSqlDatabase::addDatabase(adodb::Dialect::Postgres().DriverName(), connection);
  db.setHostName(t.host);
  db.setPort(t.port);
  db.setDatabaseName(dbname.isEmpty() ? t.dbname : dbname);
  db.setUserName(t.user);
  db.setPassword(t.password);
  return db;
}

// Reads the text once from left to right: a key up to '=', then a quoted or a bare value. Values
// gather in a local copy that reaches `target` only at the end, so a refused text leaves the
// caller's struct as it was. A key given twice keeps its last value.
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
    // Everything up to the next '=' counts as the key, so blanks before '=' are allowed, but a
    // stray word joins the key after it: "sslmode host=h" fails as the unknown key "sslmode host".
    const QString key = conninfo.mid(i, eq - i).trimmed();
    i = eq + 1;
    while (i < n && conninfo[i].isSpace()) ++i;
    QString value;
    if (i < n && conninfo[i] == u'\'') {
      ++i;
      bool closed = false;
      while (i < n) {
        // A backslash takes the next character literally, so 'a b\'c' reads as a b'c and the
        // escaped quote does not end the value.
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
      // An empty or non-numeric value leaves `ok` false; the range check then refuses numbers such
      // as 0 or 70000 that parse but are no TCP port.
      if (!ok || t.port <= 0 || t.port > 65535) return fail(QStringLiteral("connection string: bad port \"%1\"").arg(value));
    } else if (key == QLatin1String("dbname")) t.dbname = value;
    else if (key == QLatin1String("user")) t.user = value;
    else if (key == QLatin1String("password"))
      return fail(QStringLiteral("connection string: no password here; set PGPASSWORD or type it when asked"));
    else return fail(QStringLiteral("connection string: unknown key \"%1\"").arg(key));
  }
  if (t.host.isEmpty()) return fail(QStringLiteral("connection string: host is missing"));
  // The name later becomes part of a CREATE DATABASE statement, where PostgreSQL accepts no bound
  // parameter.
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
    db_ = AddServerConnection(t, name_, dbname);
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
      // Settings made by such statements belong to the session, so they are sent anew on every
      // connection that this class opens.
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
  // PostgreSQL accepts a connection only to a database that exists, so the question whether the
  // target exists is asked from the maintenance database.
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
  // CREATE DATABASE cannot run inside a transaction block, so it goes out alone and stays in place
  // even if the migrations that follow fail.
  if (!q.exec(d.CreateDatabaseSql(t.dbname))) {
    if (error) *error = q.lastError().text().trimmed();
    return false;
  }
  return true;
}

bool ApplyServer(Kind kind, const ServerDatabase& t, bool mustBeNew, int* applied, QString* error) {
  ServerDb s(t, t.dbname);
  if (!s.Open(error)) return false;
  // Only a database with a schema version above 0 is refused; one that exists but is still empty
  // goes on to the migrations, as does the one just created.
  if (mustBeNew && CurrentVersion(s.db()) > 0) {
    if (error) *error = QStringLiteral("database %1 holds a schema already; use upgrade").arg(t.dbname);
    return false;
  }
  return UpgradeOpen(s.db(), kind, applied, error);
}

}  // namespace

bool ServerLoginBypassesRowSecurity(const ServerDatabase& target, bool* bypasses, QString* error) {
  // Roles belong to the whole server rather than to one database, so this can be answered before
  // the target database exists. `bypasses` must not be null and is written only on success.
  ServerDb s(target, adodb::Dialect::Postgres().MaintenanceDatabase());
  if (!s.Open(error)) return false;
  QSqlQuery q(s.db());
  if (!q.exec(QStringLiteral("SELECT rolsuper OR rolbypassrls FROM pg_catalog.pg_roles WHERE rolname = CURRENT_USER")) ||
      !q.next()) {
    if (error) *error = q.lastError().text().trimmed();
    return false;
  }
  *bypasses = q.value(0).toBool();
  return true;
}

bool CreateServerDatabase(Kind kind, const ServerDatabase& target, QString* error) {
  if (!EnsureServerDatabase(target, error)) return false;
  return ApplyServer(kind, target, true, nullptr, error);
}

bool UpgradeServerDatabase(Kind kind, const ServerDatabase& target, int* applied, QString* error) {
  return ApplyServer(kind, target, false, applied, error);
}

// --- licensee logins -------------------------------------------------------

QString ScramVerifier(const QString& password) {
  constexpr int kIterations = 4096;
  QByteArray salt(16, Qt::Uninitialized);
  // Fills the salt as 32-bit words from the system's generator: 16 bytes make 4 words, so the
  // salt's length has to stay a multiple of 4.
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
  // The server prepares a password as SASLprep does; for what a person
  // types that is its compatibility form.
  const QByteArray secret = password.normalized(QString::NormalizationForm_KC).toUtf8();
  // Qt's hash takes the message first and the key second; the lambda restores the usual HMAC(key,
  // data) order that the steps below are written in.
  auto hmac = [&](const QByteArray& key, const QByteArray& data) {
    return QMessageAuthenticationCode::hash(data, key, QCryptographicHash::Sha256);
  };
  // PBKDF2 with HMAC-SHA-256, one block.
  QByteArray u = hmac(secret, salt + QByteArray::fromHex("00000001"));
  // The first round is already done here, so the loop starts at 1 and adds 4095 more, each one
  // XORed into the result, for 4096 in all.
  QByteArray salted = u;
  for (int i = 1; i < kIterations; ++i) {
    u = hmac(secret, u);
    for (int b = 0; b < salted.size(); ++b) salted[b] = char(salted[b] ^ u[b]);
  }
  // The server keeps a hash of the client key, not the key itself: enough to check a client's
  // proof, but not to produce one.
  const QByteArray storedKey = QCryptographicHash::hash(hmac(salted, "Client Key"), QCryptographicHash::Sha256);
  const QByteArray serverKey = hmac(salted, "Server Key");
  // The salt becomes 24 base64 characters and each key 44. Neither base64 nor the fixed text
  // contains a single quote, so AddLicenseeLogin can put the result between quotes in its SQL.
  return QStringLiteral("SCRAM-SHA-256$%1:%2$%3:%4")
      .arg(kIterations)
      .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(storedKey.toBase64()),
           QString::fromLatin1(serverKey.toBase64()));
}

namespace {

// The kinds of database that hold licensees' logins.
bool HoldsLicensees(Kind kind) { return kind == Kind::Central || kind == Kind::Sms; }

// How long a licensee's session may sit idle inside a transaction before the
// server ends it: the program never leaves one open.
constexpr auto kLicenseeIdleInTransaction = "10s";

// One leading character plus up to 62 more gives 63, the longest identifier that a standard
// PostgreSQL keeps; a longer one would be cut short and could name another role.
bool IsRoleName(const QString& role) {
  static const QRegularExpression re(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
  return re.match(role).hasMatch();
}

// Runs statements on the owner's connection; the first failure gives the server's reason.
class AdminSession {
 public:
  AdminSession(const ServerDatabase& t, QString* error) : s_(t, t.dbname), error_(error) {}
  bool Open() { return s_.Open(error_); }
  bool Run(const QString& sql, const QVariantList& params = {}, QSqlQuery* out = nullptr) {
    QSqlQuery q(s_.db());
    bool ok;
    if (params.isEmpty()) {
      ok = q.exec(sql);  // DDL cannot be prepared
    } else {
      q.prepare(sql);
      for (const QVariant& v : params) q.addBindValue(v);
      ok = q.exec();
    }
    if (!ok) return Fail(q.lastError().text().trimmed());
    // The query is handed over standing before its first row, so the caller must call next()
    // before reading a value.
    if (out) *out = std::move(q);
    return true;
  }
  bool Fail(const QString& why) {
    // Also ends the open transaction, which is why callers can simply return false after a failed
    // Run. The reason is a text taken beforehand, so the rollback cannot overwrite it.
    if (error_) *error_ = why;
    if (s_.db().isOpen()) s_.db().rollback();
    return false;
  }
  QSqlDatabase& db() { return s_.db(); }
  QString Schema() {
    QSqlQuery q(s_.db());
    return q.exec(QStringLiteral("SELECT current_schema()")) && q.next() ? q.value(0).toString() : QString();
  }

 private:
  ServerDb s_;
  QString* error_;
};

}  // namespace

bool AddLicenseeLogin(Kind kind, const ServerDatabase& admin, const LicenseeLogin& login, QString* error) {
  // For the checks made before there is a connection; once the session is open, failures go
  // through its own Fail, which rolls back as well.
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  if (!HoldsLicensees(kind)) return fail(QStringLiteral("licensee logins belong on the central and sms databases"));
  if (!IsRoleName(login.role)) return fail(QStringLiteral("role: lower-case letters, digits and '_', at most 63"));
  // Dashes go before the digits are counted and stored, so "123-45-67890" and "1234567890" name
  // the same licensee in the comparison below.
  const QString regNo = QString(login.regNo).remove(u'-').trimmed();
  static const QRegularExpression tenDigits(QStringLiteral("^[0-9]{10}$"));
  if (!tenDigits.match(regNo).hasMatch()) return fail(QStringLiteral("business number: ten digits, dashes allowed"));
  // An empty password passes for now, since only the server can tell whether the role exists and
  // may keep the one it has.
  if (!login.password.isEmpty() && login.password.size() < 8)
    return fail(QStringLiteral("password: at least 8 characters"));

  AdminSession s(admin, error);
  if (!s.Open()) return false;
  const QString schema = s.Schema();
  const QString role = adodb::Dialect::QuoteIdentifier(login.role);
  // PostgreSQL's role statements and grants are transactional, so a failure further down also
  // undoes a role created here, and no login is left without its mapping.
  if (!s.db().transaction()) return s.Fail(s.db().lastError().text().trimmed());
  QSqlQuery q;
  if (!s.Run(QStringLiteral("SELECT rolsuper OR rolbypassrls FROM pg_catalog.pg_roles WHERE rolname = ?"), {login.role}, &q))
    return false;
  const bool exists = q.next();
  if (exists && q.value(0).toBool())
    return s.Fail(QStringLiteral("role %1 bypasses row security and cannot be a licensee's login").arg(login.role));
  if (!exists && login.password.isEmpty()) return s.Fail(QStringLiteral("a new role needs a password"));
  if (!s.Run(QStringLiteral("SELECT RegNo FROM LicenseeLogin WHERE RoleName = ?"), {login.role}, &q)) return false;
  const bool mapped = q.next();
  // A mapping to the same licensee is accepted, so the call can be repeated to change a password
  // or renew the rights; the insert at the end is then skipped.
  if (mapped && q.value(0).toString() != regNo)
    return s.Fail(QStringLiteral("role %1 is the login of licensee %2").arg(login.role, q.value(0).toString()));

  QStringList statements;
  const QString verifier = login.password.isEmpty() ? QString() : ScramVerifier(login.password);
  // A new role gets its password at creation, an existing one only when a password was given.
  // These statements take no bound parameters, so the quoted role name and the verifier are
  // written into the text.
  if (!exists)
    statements << QStringLiteral("CREATE ROLE %1 LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOBYPASSRLS PASSWORD '%2'")
                      .arg(role, verifier);
  else if (!verifier.isEmpty())
    statements << QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(role, verifier);
  // The rights themselves are the schema's (grant_licensee): reading under
  // row security, writing through its functions.
  statements << QStringLiteral("ALTER ROLE %1 SET idle_in_transaction_session_timeout = '%2'")
                    .arg(role, QLatin1String(kLicenseeIdleInTransaction));
  for (const QString& sql : statements)
    if (!s.Run(sql)) return false;
  // The function is named with the schema read at the start, so the call does not depend on the
  // search path; the role travels as an ordinary bound value.
  if (!s.Run(QStringLiteral("SELECT %1.grant_licensee(?)").arg(adodb::Dialect::QuoteIdentifier(schema)), {login.role}))
    return false;
  if (!mapped && !s.Run(QStringLiteral("INSERT INTO LicenseeLogin (RoleName, RegNo) VALUES (?, ?)"), {login.role, regNo}))
    return false;
  if (!s.db().commit()) return s.Fail(s.db().lastError().text().trimmed());
  return true;
}

bool RemoveLicenseeLogin(Kind kind, const ServerDatabase& admin, const QString& role, bool* dropped, QString* error) {
  if (dropped) *dropped = false;
  if (!HoldsLicensees(kind) || !IsRoleName(role)) {
    if (error) *error = QStringLiteral("no licensee login %1 on a %2 database").arg(role, KindName(kind));
    return false;
  }
  AdminSession s(admin, error);
  if (!s.Open()) return false;
  const QString schema = adodb::Dialect::QuoteIdentifier(s.Schema());
  const QString quoted = adodb::Dialect::QuoteIdentifier(role);
  if (!s.db().transaction()) return s.Fail(s.db().lastError().text().trimmed());
  QSqlQuery q;
  if (!s.Run(QStringLiteral("DELETE FROM LicenseeLogin WHERE RoleName = ?"), {role}, &q)) return false;
  // Without a mapping row here the role is not this database's licensee login, so the call stops
  // before it can strip or drop some other role.
  if (q.numRowsAffected() < 1) return s.Fail(QStringLiteral("no licensee login %1 in %2").arg(role, admin.dbname));
  // PostgreSQL refuses to drop a role that still holds privileges, and each class of object needs
  // its own REVOKE.
  for (const QString& sql : {QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA %1 FROM %2").arg(schema, quoted),
                             QStringLiteral("REVOKE ALL ON ALL SEQUENCES IN SCHEMA %1 FROM %2").arg(schema, quoted),
                             QStringLiteral("REVOKE ALL ON ALL FUNCTIONS IN SCHEMA %1 FROM %2").arg(schema, quoted),
                             QStringLiteral("REVOKE ALL ON SCHEMA %1 FROM %2").arg(schema, quoted),
                             QStringLiteral("REVOKE ALL ON DATABASE %1 FROM %2")
                                 .arg(adodb::Dialect::QuoteIdentifier(admin.dbname), quoted)})
    if (!s.Run(sql)) return false;
  // The commit has to come before the drop: a failed DROP ROLE inside the transaction would abort
  // it and bring back the mapping and rights just removed.
  if (!s.db().commit()) return s.Fail(s.db().lastError().text().trimmed());
  // A role that still has rights on another database (the SMS database of
  // the same server, say) stays for it.
  QSqlQuery drop(s.db());
  // SQLSTATE 2BP01 means that other objects still depend on the role. That counts as success with
  // `dropped` left false; any other error is reported, though the removal above is already
  // committed.
  if (drop.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(quoted))) {
    if (dropped) *dropped = true;
  } else if (drop.lastError().nativeErrorCode() != QLatin1String("2BP01")) {
    if (error) *error = drop.lastError().text().trimmed();
    return false;
  }
  return true;
}

}  // namespace database
