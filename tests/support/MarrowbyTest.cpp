#include "MarrowbyTest.h"

#include "core/InstallSettings.h"
#include "database/ProcedureHost.h"
#include "database/TenantDb.h"
#include "platform/forms/FormRegistry.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>

namespace {

QTemporaryDir& TemplateDir() {
  static QTemporaryDir dir;
  return dir;
}

}  // namespace

QString TemplateDatabase(const QString& kind) {
  static QHash<QString, QString> made;
  if (made.contains(kind)) return made.value(kind);
  database::Kind k;
  if (!database::ParseKind(kind, k)) return QString();
  const QString path = TemplateDir().path() + u'/' + kind + QStringLiteral(".db");
  QString error;
  if (!database::CreateDatabaseFile(k, path, &error)) {
    ADD_FAILURE() << "cannot create the " << kind.toStdString() << " database: " << error.toStdString();
    return QString();
  }
  made.insert(kind, path);
  return path;
}

void MarrowbyTest::SetUp() {
  ASSERT_TRUE(home_.isValid());
  oldHome_ = qgetenv("MARROWBY_HOME");
  qputenv("MARROWBY_HOME", home_.path().toUtf8());
  database::Install();
  ResetSession();

  for (const QString kind : {"tenant", "central", "sms", "address"}) {
    const QString tpl = TemplateDatabase(kind);
    ASSERT_FALSE(tpl.isEmpty());
    ASSERT_TRUE(QFile::copy(tpl, DatabasePath(kind)));
    QFile::setPermissions(DatabasePath(kind), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  WriteRurEzez(QStringLiteral("[Login]\r\nOWNREGNO=123-45-67890\r\nLOGINID=\r\nSID=0\r\n"));

  SetInstallSetting(QStringLiteral("DbEngine"), QStringLiteral("QSQLITE"));
  SetInstallSetting(QStringLiteral("DbName"), QStringLiteral("tenant.db"));
  SetInstallSetting(QStringLiteral("CentralDbName"), QStringLiteral("central.db"));
  SetInstallSetting(QStringLiteral("SmsDbName"), QStringLiteral("sms.db"));
  SetInstallSetting(QStringLiteral("AddressDbName"), QStringLiteral("address.db"));

  gSqlServer = -1;
  gOwnRegNo = QStringLiteral("1234567890");
  gDBEngine = QStringLiteral("QSQLITE");
  gDBServer.clear();
  gDBPort.clear();
  gDBUser.clear();
  gDBPassword.clear();
  gDBName = QStringLiteral("tenant.db");
  gDBOpenCount = 0;

  testhooks::Install([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
}

void MarrowbyTest::TearDown() {
  // Windows left by the test go first, then the shared database objects.
  forms::UnloadAll();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  DBCloseAll();
  DBCloseSecond();
  adodb::ClosePool();
  testhooks::Uninstall();
  ResetSession();
  if (oldHome_.isNull()) qunsetenv("MARROWBY_HOME");
  else qputenv("MARROWBY_HOME", oldHome_);
}

void MarrowbyTest::LoginAs(int adminCd, const QString& approve, int agentCd, const QString& adminNm) {
  gAdminCd = adminCd;
  gApprove = approve;
  gAgentCd = agentCd;
  gAdminNm = adminNm;
  gLoginCnt = 1;
  gLoggedIn = -1;
}

ShownMessage MarrowbyTest::LastMessage() const {
  const auto m = Messages();
  return m.isEmpty() ? ShownMessage{} : m.last();
}

QStringList MarrowbyTest::MessageTexts() const {
  QStringList out;
  for (const auto& m : Messages()) out << m.text;
  return out;
}

namespace {
template <class F>
auto WithFile(const QString& path, F&& f) {
  adodb::Connection conn;
  conn.ConnectionString = QStringLiteral("Initial Catalog=") + path;
  conn.Open();
  auto result = f(conn);
  conn.Close();
  return result;
}
}  // namespace

adodb::ResultData MarrowbyTest::Query(const QString& sql, const QVariantList& params, const QString& kind) {
  try {
    return WithFile(DatabasePath(kind), [&](adodb::Connection& c) { return c.Query(sql, params); });
  } catch (const adodb::DbError& e) {
    ADD_FAILURE() << "query failed: " << e.Description().toStdString() << "\n" << sql.toStdString();
    return {};
  }
}

QVariant MarrowbyTest::Scalar(const QString& sql, const QVariantList& params, const QString& kind) {
  const auto d = Query(sql, params, kind);
  if (d.rows.isEmpty() || d.rows.first().isEmpty()) return QVariant();
  return d.rows.first().first();
}

int MarrowbyTest::Exec(const QString& sql, const QVariantList& params, const QString& kind) {
  try {
    return WithFile(DatabasePath(kind), [&](adodb::Connection& c) { return c.Execute(sql, params); });
  } catch (const adodb::DbError& e) {
    ADD_FAILURE() << "statement failed: " << e.Description().toStdString() << "\n" << sql.toStdString();
    return -1;
  }
}

void MarrowbyTest::WriteRurEzez(const QString& content) {
  QFile f(Home() + QStringLiteral("/RurEzez.ini"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(content.toUtf8());  // ASCII content; Korean values go through WriteIni
}
