#include "TenantDb.h"

#include "ProcedureHost.h"
#include "SqlFunctions.h"
#include "demo/DemoBusiness.h"
#include "platform/db/Ado.h"

#include <QFileInfo>
#include <QSqlError>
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

bool FillDemoFile(const QString& path, QList<DemoLogin>* logins, QString* error) {
  Install();
  adodb::Connection conn;
  conn.ConnectionString = QStringLiteral("Initial Catalog=") + path;
  try {
    conn.Open();
    conn.BeginTrans();
    FillDemoBusiness(conn, logins);
    conn.CommitTrans();
    conn.Close();
    adodb::ClosePool();
    return true;
  } catch (const adodb::DbError& e) {
    conn.RollbackTrans();
    conn.Close();
    adodb::ClosePool();
    if (error) *error = e.Description();
    return false;
  }
}

}  // namespace database
