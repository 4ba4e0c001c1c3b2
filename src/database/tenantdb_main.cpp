// tenantdb: creates or upgrades a database file.
//   tenantdb init [--kind tenant|central|sms|address] PATH [--demo]
//   tenantdb upgrade [--kind KIND] PATH
#include "TenantDb.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout), err(stderr);
  QStringList args = app.arguments().mid(1);
  auto usage = [&] {
    err << "usage: tenantdb init [--kind tenant|central|sms|address] PATH [--demo]\n"
           "       tenantdb upgrade [--kind KIND] PATH\n";
    return 2;
  };
  if (args.isEmpty()) return usage();
  const QString verb = args.takeFirst();
  database::Kind kind = database::Kind::Tenant;
  bool demo = false;
  QString path;
  while (!args.isEmpty()) {
    const QString a = args.takeFirst();
    if (a == QLatin1String("--kind")) {
      if (args.isEmpty() || !database::ParseKind(args.takeFirst(), kind)) return usage();
    } else if (a == QLatin1String("--demo")) {
      demo = true;
    } else if (path.isEmpty() && !a.startsWith(QLatin1String("--"))) {
      path = a;
    } else {
      return usage();
    }
  }
  if (path.isEmpty() || (demo && (verb != QLatin1String("init") || kind != database::Kind::Tenant))) return usage();

  QString error;
  if (verb == QLatin1String("init")) {
    if (!database::CreateDatabaseFile(kind, path, &error)) {
      err << "tenantdb: " << error << "\n";
      return 1;
    }
    if (demo) {
      QList<database::DemoLogin> logins;
      if (!database::FillDemoFile(path, &logins, &error)) {
        err << "tenantdb: demo: " << error << "\n";
        QFile::remove(path);
        return 1;
      }
      for (const auto& l : logins) out << "demo login " << l.role << ": " << l.loginId << " / " << l.password << "\n";
    }
    out << "created " << database::KindName(kind) << " database " << path << "\n";
    return 0;
  }
  if (verb == QLatin1String("upgrade")) {
    int applied = 0;
    if (!database::UpgradeDatabaseFile(kind, path, &applied, &error)) {
      err << "tenantdb: " << error << "\n";
      return 1;
    }
    out << "applied " << applied << " migration(s) to " << path << "\n";
    return 0;
  }
  return usage();
}
