#include "ModVendorDb.h"

#include "DBConnect.h"
#include "InstallSettings.h"
#include "Globals.h"
#include "ModIni.h"

#include <QDir>

using namespace adodb;

namespace {

constexpr auto kCentralPort = "9733";
constexpr auto kSmsPort = "3385";
constexpr auto kSmsCatalog = "VEDOD";

struct Target {
  QString engine;
  QString connectionString;
  int connectionTimeout = 0;
  int lockTimeout = 0;
  int statementTimeout = 0;
};

// The databases every licensee shares: an unreachable server, or another
// session holding a lock (the vendor's upkeep), fails a screen's statement in
// seconds with the server message, never holding it up.
void ShareTimeouts(Target& t) {
  t.connectionTimeout = 10;
  t.lockTimeout = 3;
  t.statementTimeout = 10;
}

bool Embedded(const QString& host) { return host.trimmed().isEmpty(); }

// A file of the embedded default, relative to the program folder.
QString DatabaseFile(const QString& name, const QString& fallback) {
  const QString file = name.trimmed().isEmpty() ? fallback : name.trimmed();
  return QDir::isRelativePath(file) ? AppPath() + u'/' + file : file;
}

Target Central() {
  const QString host = InstallSetting(QStringLiteral("CentralDbHost"));
  const QString name = InstallSetting(QStringLiteral("CentralDbName"));
  const QString catalog = Embedded(host) ? DatabaseFile(name, QStringLiteral("central.db")) : name;
  Target t;
  t.engine = Embedded(host) ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
  // Every value is quoted, so that a ';' or '=' in a password cannot add or replace a key.
  t.connectionString = QStringLiteral("Provider=SQLOLEDB;Password=") +
                       QuoteConnectionValue(InstallSetting(QStringLiteral("CentralDbPassword"))) +
                       QStringLiteral(";Persist Security Info=True;User ID=") +
                       QuoteConnectionValue(InstallSetting(QStringLiteral("CentralDbUser"))) + QStringLiteral(";") +
                       QStringLiteral("Initial Catalog=") + QuoteConnectionValue(catalog) +
                       QStringLiteral(";Data Source=") +
                       QuoteConnectionValue(host + QStringLiteral(", ") + QLatin1String(kCentralPort)) +
                       QStringLiteral(";Network Library=dbmssocn");
  ShareTimeouts(t);
  return t;
}

Target SmsGateway() {
  const QString host = InstallSetting(QStringLiteral("SmsDbHost"));
  const QString name = InstallSetting(QStringLiteral("SmsDbName")).trimmed();
  const QString catalog = Embedded(host) ? DatabaseFile(name, QStringLiteral("sms.db"))
                                         : (name.isEmpty() ? QString::fromLatin1(kSmsCatalog) : name);
  QString port = InstallSetting(QStringLiteral("SmsDbPort")).trimmed();
  if (port.isEmpty()) port = QString::fromLatin1(kSmsPort);
  Target t;
  t.engine = Embedded(host) ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
  t.connectionString = QStringLiteral("Provider=SQLOLEDB.1;Password=") +
                       QuoteConnectionValue(InstallSetting(QStringLiteral("SmsDbPassword"))) +
                       QStringLiteral(";Persist Security Info=True;User ID=") +
                       QuoteConnectionValue(InstallSetting(QStringLiteral("SmsDbUser"), QStringLiteral("smsuser"))) +
                       QStringLiteral(";Initial Catalog=") + QuoteConnectionValue(catalog) + QStringLiteral(";Data Source=") +
                       QuoteConnectionValue(host + u',' + port) +
                       QStringLiteral(";Network Library=dbmssocn");
  ShareTimeouts(t);
  return t;
}

Target AddressDb() {
  const QString host = InstallSetting(QStringLiteral("AddressDbHost"));
  const QString name = InstallSetting(QStringLiteral("AddressDbName"));
  Target t;
  t.engine = Embedded(host) ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
  t.connectionString =
      QStringLiteral("Provider=SQLOLEDB.1;Password=") +
      QuoteConnectionValue(InstallSetting(QStringLiteral("AddressDbPassword"))) +
      QStringLiteral(";Persist Security Info=True;User ID=") +
      QuoteConnectionValue(InstallSetting(QStringLiteral("AddressDbUser"))) + QStringLiteral(";Initial Catalog=") +
      QuoteConnectionValue(Embedded(host) ? DatabaseFile(name, QStringLiteral("address.db")) : name) +
      QStringLiteral(";Data Source=") +
      QuoteConnectionValue(host + u',' + InstallSetting(QStringLiteral("AddressDbPort")));
  return t;
}

}  // namespace

// A connection with the target's time-outs (none for the tenant's and the
// address database), open.
static std::unique_ptr<Connection> OpenOwnConnection(const Target& t) {
  auto conn = std::make_unique<Connection>();
  conn->Engine = t.engine;
  conn->ConnectionString = t.connectionString;
  conn->ConnectionTimeout = t.connectionTimeout;
  conn->CommandTimeout = t.statementTimeout;
  conn->LockTimeout = t.lockTimeout;
  conn->StatementTimeout = t.statementTimeout;
  conn->Open();
  return conn;
}

// The shared connection on the target. Errors carry the provider's text
// only; the connection string, with its password, never reaches a message.
static bool Open(const Target& t) {
  return DBReported([&] { gAdoConn = OpenOwnConnection(t); });
}

std::unique_ptr<Connection> OpenAddressDb(bool tenant) {
  if (tenant) return OpenOwnConnection({gDBEngine, TenantConnectionString()});
  return OpenOwnConnection(AddressDb());
}

std::unique_ptr<Connection> OpenSmsDb() { return OpenOwnConnection(SmsGateway()); }

bool DBOpenCentral() {
  // The connection held before is released by the replacement, which closes it.
  return Open(Central());
}

bool DBOpenCentralWithRetry() { return DBOpenCentral() || DBOpenCentral(); }

bool DBOpenSmsGateway() {
  try {
    if (gAdoConn) {
      if (gAdoConn->State() == adStateOpen) gAdoConn->Close();
      gAdoConn.reset();
    }
  } catch (const DbError& e) {
    DBErrorMessage(e.Number(), e.Description());
    return false;
  }
  return Open(SmsGateway());
}

bool DBOpenSmsGatewayWithRetry() {
  try {
    gAdoConn = OpenSmsDb();
    return true;
  } catch (const std::exception&) {
    // the retry below reports
  }
  return DBOpenSmsGateway();
}
