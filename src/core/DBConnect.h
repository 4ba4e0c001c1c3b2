// The one road to the tenant database: a shared connection, command and
// recordset, opened and closed around every action, and the error reporter of
// the whole program.
#pragma once
#include "platform/db/Ado.h"

#include <QString>
#include <QVariantList>
#include <memory>

extern std::unique_ptr<adodb::Connection> gAdoConn, gAdoConn2;
extern std::unique_ptr<adodb::Command> gAdoCmd, gAdoCmd2;
extern std::unique_ptr<adodb::Recordset> gAdoRs, gAdoRs2;
extern qint16 gDBOpenCount;

// The tenant connection string built from the five connection values.
QString TenantConnectionString();

bool DBOpenConnection();
// A SELECT or procedure call; the values are bound in order to its markers.
bool DBOpenRecordset(const QString& sql, const QVariantList& params = {});
// An INSERT, UPDATE, DELETE or procedure call without a result.
bool DBExecute(const QString& sql, const QVariantList& params = {});
void DBCloseAll();
void DBCloseSecond();
void DBErrorMessage(long number, const QString& description);

// A fresh gAdoCmd on gAdoConn for a stored procedure with typed parameters.
adodb::Command& DBNewProcedure(const QString& name);

// One transaction around a save of a master record and its lines. Begin on
// the open gAdoConn; Commit or Rollback before DBCloseAll.
void DBBeginTrans();
void DBCommitTrans();
void DBRollbackTrans();

// Key of the row that the last insert on gAdoConn made.
qint64 DBLastIdentity();

// The SQL words of the tenant database's engine (string search, FOR UPDATE).
const adodb::Dialect& DBDialect();

// The second-login check, run by every 50th DBOpenConnection.
void DBCheckDuplicateLogin();
