// Creating and upgrading database files (the tenantdb tool and the tests).
#pragma once
#include "Migrations.h"

#include <QString>
#include <QStringList>

namespace database {

struct DemoLogin {
  QString loginId;
  QString password;  // shown once, when the demo is made; stored only as a hash
  QString role;
};

// Creates the file (it must not exist yet) with the whole schema and seed rows.
bool CreateDatabaseFile(Kind kind, const QString& path, QString* error);
// Applies the migrations that the file lacks; `applied` gets their count.
bool UpgradeDatabaseFile(Kind kind, const QString& path, int* applied, QString* error);
// Fills a new tenant file with the demo business.
bool FillDemoFile(const QString& path, QList<DemoLogin>* logins, QString* error);

}  // namespace database
