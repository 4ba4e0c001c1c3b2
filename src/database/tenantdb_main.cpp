// tenantdb: creates or upgrades a database.
//   tenantdb init [--kind tenant|central|sms|address] PATH [--demo]
//     (--demo: the tenant's demo business, postcodes for an address file,
//     demo rows of a central database file, the demo licensee's SMS
//     account for an sms database)
//   tenantdb upgrade [--kind KIND] PATH
//   tenantdb init [--kind KIND] --engine postgres "host=H port=P dbname=D user=U" [--demo]
//   tenantdb upgrade [--kind KIND] --engine postgres "host=H port=P dbname=D user=U"
//   tenantdb licensee add --kind central|sms "host=H port=P dbname=D user=U" ROLE BUSINESSNO
//   tenantdb licensee remove --kind central|sms "host=H port=P dbname=D user=U" ROLE
//     (run as the database's owner or the superuser: a licensee's own login,
//     mapped to its business number, and the removal of both; the new login's
//     password comes from MARROWBY_LICENSEE_PASSWORD or is asked for twice)
// On a server the password comes from PGPASSWORD or is asked for on the
// terminal; it is never taken from the command line, where others could read it.
// A new tenant database gets the tenant's credential key: the one already in
// the program folder's Marrowby.settings, or a new one written there. The
// program folder is $MARROWBY_HOME, else the folder of PATH (the current
// folder for a server database).
#include "SetupKey.h"
#include "TenantDb.h"
#include "demo/DemoAddresses.h"
#include "demo/DemoCentral.h"
#include "demo/DemoSms.h"
#include "platform/db/Ado.h"
#include "platform/db/Dialect.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// Reads a line from the terminal without echo; empty when there is no terminal.
QString AskPassword(const QString& prompt) {
  FILE* tty = std::fopen("/dev/tty", "r+");
  if (!tty) return QString();
  const int fd = fileno(tty);
  std::fputs(prompt.toLocal8Bit().constData(), tty);
  std::fflush(tty);
  termios old{};
  const bool haveTerm = tcgetattr(fd, &old) == 0;
  if (haveTerm) {
    termios quiet = old;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(fd, TCSAFLUSH, &quiet);
  }
  std::string line;
  for (int c = std::fgetc(tty); c != EOF && c != '\n'; c = std::fgetc(tty)) line.push_back(char(c));
  if (haveTerm) tcsetattr(fd, TCSAFLUSH, &old);
  std::fputs("\n", tty);
  std::fclose(tty);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
}

// Writes the key into the program folder's settings and its check into the database.
bool InstallKey(adodb::Connection& conn, const QString& fileFolder, QTextStream& out, QTextStream& err) {
  const QString home = qEnvironmentVariableIsEmpty("MARROWBY_HOME") ? fileFolder : qEnvironmentVariable("MARROWBY_HOME");
  const QString settings = QDir(home).filePath(QStringLiteral("Marrowby.settings"));
  QString error;
  if (!database::InstallSetupKey(conn, settings, &error)) {
    err << "tenantdb: credential key: " << error << "\n";
    return false;
  }
  out << "credential key of the tenant kept in " << settings << " (copy its SetupSecretKey line to every workstation)\n";
  return true;
}

// tenantdb licensee add|remove: the logins of the licensees on a central or SMS database.
int LicenseeCommand(QStringList args, QTextStream& out, QTextStream& err) {
  auto usage = [&] {
    err << "usage: tenantdb licensee add --kind central|sms \"host=H port=P dbname=D user=U\" ROLE BUSINESSNO\n"
           "       tenantdb licensee remove --kind central|sms \"host=H port=P dbname=D user=U\" ROLE\n"
           "       (the owner's password comes from PGPASSWORD or is asked for; the new login's from\n"
           "       MARROWBY_LICENSEE_PASSWORD or is asked for)\n"
           "       add grants the login CONNECT and, under row security, SELECT of its own licensee's rows\n"
           "       (central: the whole bad-customer list and the notices; sms: its queue, history and account);\n"
           "       it writes only through the database's functions (central: a bad-customer entry's add,\n"
           "       change and removal; sms: queueing a message, cancelling a reserved one, its account's\n"
           "       sender name, callback and fax numbers), and it gets no table write, sequence, TEMPORARY\n"
           "       or CREATE right. A transaction it leaves idle is ended after 10 s.\n";
    return 2;
  };
  if (args.isEmpty()) return usage();
  const QString action = args.takeFirst();
  database::Kind kind = database::Kind::Tenant;
  QStringList rest;
  while (!args.isEmpty()) {
    const QString a = args.takeFirst();
    if (a == QLatin1String("--kind")) {
      if (args.isEmpty() || !database::ParseKind(args.takeFirst(), kind)) return usage();
    } else if (a.startsWith(QLatin1String("--"))) {
      return usage();
    } else {
      rest << a;
    }
  }
  const bool add = action == QLatin1String("add");
  if ((!add && action != QLatin1String("remove")) || rest.size() != (add ? 3 : 2) ||
      (kind != database::Kind::Central && kind != database::Kind::Sms))
    return usage();
  database::ServerDatabase admin;
  QString error;
  if (!database::ParseServerDatabase(rest[0], &admin, &error)) {
    err << "tenantdb: " << error << "\n";
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("PGPASSWORD") && isatty(STDIN_FILENO))
    admin.password = AskPassword(QStringLiteral("Password for %1@%2: ").arg(admin.user, admin.host));
  const QString where = QStringLiteral("%1 on %2:%3").arg(admin.dbname, admin.host).arg(admin.port);
  if (!add) {
    bool dropped = false;
    if (!database::RemoveLicenseeLogin(kind, admin, rest[1], &dropped, &error)) {
      err << "tenantdb: " << error << "\n";
      return 1;
    }
    out << "removed licensee login " << rest[1] << " from " << where << "\n";
    if (!dropped) out << "role " << rest[1] << " kept: it still has rights on another database\n";
    return 0;
  }
  database::LicenseeLogin login{rest[1], rest[2], qEnvironmentVariable("MARROWBY_LICENSEE_PASSWORD")};
  if (login.password.isEmpty() && isatty(STDIN_FILENO)) {
    login.password = AskPassword(QStringLiteral("New password for %1 (empty keeps an existing role's): ").arg(login.role));
    if (!login.password.isEmpty() && AskPassword(QStringLiteral("Again: ")) != login.password) {
      err << "tenantdb: the passwords differ\n";
      return 1;
    }
  }
  if (!database::AddLicenseeLogin(kind, admin, login, &error)) {
    err << "tenantdb: " << error << "\n";
    return 1;
  }
  out << "licensee login " << login.role << " of " << QString(login.regNo).remove(u'-') << " on " << where << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout), err(stderr);
  QStringList args = app.arguments().mid(1);
  auto usage = [&] {
    err << "usage: tenantdb init [--kind tenant|central|sms|address] PATH [--demo]\n"
           "       tenantdb upgrade [--kind KIND] PATH\n"
           "       tenantdb init [--kind KIND] --engine postgres \"host=H port=P dbname=D user=U\" [--demo]\n"
           "       tenantdb upgrade [--kind KIND] --engine postgres \"host=H port=P dbname=D user=U\"\n"
           "       tenantdb licensee add|remove ... (tenantdb licensee for its usage)\n"
           "       (the server password comes from PGPASSWORD or is asked for)\n";
    return 2;
  };
  if (args.isEmpty()) return usage();
  const QString verb = args.takeFirst();
  if (verb == QLatin1String("licensee")) return LicenseeCommand(args, out, err);
  database::Kind kind = database::Kind::Tenant;
  bool demo = false;
  QString engine = QStringLiteral("sqlite");
  QString path;
  while (!args.isEmpty()) {
    const QString a = args.takeFirst();
    if (a == QLatin1String("--kind")) {
      if (args.isEmpty() || !database::ParseKind(args.takeFirst(), kind)) return usage();
    } else if (a == QLatin1String("--demo")) {
      demo = true;
    } else if (a == QLatin1String("--engine")) {
      if (args.isEmpty()) return usage();
      engine = args.takeFirst().toLower();
      if (engine != QLatin1String("sqlite") && engine != QLatin1String("postgres")) return usage();
    } else if (path.isEmpty() && !a.startsWith(QLatin1String("--"))) {
      path = a;
    } else {
      return usage();
    }
  }
  // Demo rows exist for the tenant database, the address and central database
  // files and the SMS database (the demo licensee's account).
  const bool demoAddresses = demo && kind == database::Kind::Address && engine == QLatin1String("sqlite");
  const bool demoSms = demo && kind == database::Kind::Sms;
  const bool demoCentral = demo && kind == database::Kind::Central && engine == QLatin1String("sqlite");
  if (path.isEmpty() || (demo && (verb != QLatin1String("init") ||
                                  (kind != database::Kind::Tenant && !demoAddresses && !demoCentral && !demoSms))))
    return usage();
  if (verb != QLatin1String("init") && verb != QLatin1String("upgrade")) return usage();

  QString error;
  if (engine == QLatin1String("postgres")) {
    database::ServerDatabase target;
    if (!database::ParseServerDatabase(path, &target, &error)) {
      err << "tenantdb: " << error << "\n";
      return 2;
    }
    // Without PGPASSWORD the client library would also try ~/.pgpass; a
    // terminal user is asked, as psql does.
    if (qEnvironmentVariableIsEmpty("PGPASSWORD") && isatty(STDIN_FILENO))
      target.password = AskPassword(QStringLiteral("Password for %1@%2: ").arg(target.user, target.host));
    const QString where = QStringLiteral("%1 on %2:%3").arg(target.dbname, target.host).arg(target.port);
    if (verb == QLatin1String("init")) {
      // The demo account is written past the licensees' rule, which holds
      // the database's owner too: only a role above it may, so anyone else
      // is refused before anything is made.
      if (demoSms) {
        bool above = false;
        if (!database::ServerLoginBypassesRowSecurity(target, &above, &error)) {
          err << "tenantdb: " << error << "\n";
          return 1;
        }
        if (!above) {
          err << "tenantdb: --demo on an sms database needs a superuser (or a role that bypasses row security): "
                 "its rule holds the database's owner too; nothing was made. Run init without --demo as the owner, "
                 "or with --demo as the superuser\n";
          return 1;
        }
      }
      if (!database::CreateServerDatabase(kind, target, &error)) {
        err << "tenantdb: " << error << "\n";
        return 1;
      }
      if (demoSms) {
        if (!database::FillDemoSms(adodb::Dialect::Postgres().DriverName(), target.ConnectionString(), &error)) {
          err << "tenantdb: demo: " << error << "\n";
          return 1;
        }
      } else if (demo) {
        QList<database::DemoLogin> logins;
        if (!database::FillDemoServer(target, &logins, &error)) {
          err << "tenantdb: demo: " << error << "\n";
          return 1;
        }
        for (const auto& l : logins) out << "demo login " << l.role << ": " << l.loginId << " / " << l.password << "\n";
      }
      if (kind == database::Kind::Tenant) {
        adodb::Connection conn;
        conn.Engine = adodb::Dialect::Postgres().DriverName();
        conn.ConnectionString = target.ConnectionString();
        if (!InstallKey(conn, QDir::currentPath(), out, err)) return 1;
      }
      out << "created " << database::KindName(kind) << " database " << where << "\n";
      return 0;
    }
    int applied = 0;
    if (!database::UpgradeServerDatabase(kind, target, &applied, &error)) {
      err << "tenantdb: " << error << "\n";
      return 1;
    }
    out << "applied " << applied << " migration(s) to " << where << "\n";
    return 0;
  }

  if (verb == QLatin1String("init")) {
    if (!database::CreateDatabaseFile(kind, path, &error)) {
      err << "tenantdb: " << error << "\n";
      return 1;
    }
    if (demoAddresses || demoCentral) {
      if (!(demoAddresses ? database::FillDemoAddressFile(path, &error) : database::FillDemoCentralFile(path, &error))) {
        err << "tenantdb: demo: " << error << "\n";
        QFile::remove(path);
        return 1;
      }
    } else if (demoSms) {
      const bool ok = database::FillDemoSms(adodb::Dialect::Sqlite().DriverName(),
                                            QStringLiteral("Initial Catalog=") + adodb::QuoteConnectionValue(path), &error);
      adodb::ClosePool();
      if (!ok) {
        err << "tenantdb: demo: " << error << "\n";
        QFile::remove(path);
        return 1;
      }
    } else if (demo) {
      QList<database::DemoLogin> logins;
      if (!database::FillDemoFile(path, &logins, &error)) {
        err << "tenantdb: demo: " << error << "\n";
        QFile::remove(path);
        return 1;
      }
      for (const auto& l : logins) out << "demo login " << l.role << ": " << l.loginId << " / " << l.password << "\n";
    }
    if (kind == database::Kind::Tenant) {
      adodb::Connection conn;
      conn.ConnectionString = QStringLiteral("Initial Catalog=") + adodb::QuoteConnectionValue(path);
      const bool ok = InstallKey(conn, QFileInfo(path).absolutePath(), out, err);
      adodb::ClosePool();
      if (!ok) {
        QFile::remove(path);
        return 1;
      }
    }
    out << "created " << database::KindName(kind) << " database " << path << "\n";
    return 0;
  }
  int applied = 0;
  if (!database::UpgradeDatabaseFile(kind, path, &applied, &error)) {
    err << "tenantdb: " << error << "\n";
    return 1;
  }
  out << "applied " << applied << " migration(s) to " << path << "\n";
  return 0;
}
