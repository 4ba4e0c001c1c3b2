// Where a licensee's tenant database is: the engine, server, catalog, port,
// login and password that Marrowby opens it with. Both the main program and
// the SMS senders take them from here, from the owner-only installation
// settings of their own program folder, so the password never travels on a
// command line.
#pragma once
#include <QString>

struct TenantStartValues {
  QString engine;  // Qt SQL driver (QSQLITE, QPSQL)
  QString server, name, port, user, password;
};

// The licensee number of RurEzez.ini ([Login] OWNREGNO), dashes and blanks removed.
QString StartRegNo();

// The tenant database of the licensee `regNo` (dashes allowed): the client
// firm's catalog, login and password come from its own settings (CorlinDbName,
// CorlinDbUser, CorlinDbPassword) and its server and port from RurEzez.ini
// ([Server] HOST, PORT); every other licensee's from DbServer, DbName, DbPort,
// DbUser and DbPassword. The engine is DbEngine for both (QSQLITE by default).
TenantStartValues LicenseeStartValues(const QString& regNo);
