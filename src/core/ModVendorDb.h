// The vendor's central database (bad-customer list, notices) and the hosted
// SMS database, opened on the shared connection gAdoConn in place of the
// tenant database. Callers use them like DBOpenConnection (one retry), run
// only their vendor work and close with DBCloseAll.
//
// Connection values are installation settings: CentralDbHost, CentralDbName,
// CentralDbUser, CentralDbPassword, SmsDbHost, SmsDbPort, SmsDbName,
// SmsDbUser, SmsDbPassword. On a server the SMS database is SmsDbName
// ("VEDOD" when empty) on port SmsDbPort (3385 when empty). Without a host
// the embedded default is a database file in the program folder, named by
// CentralDbName or SmsDbName. On a server CentralDbUser and SmsDbUser name the
// licensee's own role: the server knows its licensee and keeps it to the
// rows it may read and write (tenantdb licensee), whatever OWNREGNO says,
// and its writes go through the database's functions. Every connection to
// these databases has connect, lock and statement time-outs of seconds: a
// held table fails a statement with the server message, never waits on.
#pragma once
#include "platform/db/Ado.h"

#include <QString>
#include <memory>

// True when gAdoConn is open on the central database; a failure is reported.
bool DBOpenCentral();
// The same with the one retry the screens make after a failed first attempt.
bool DBOpenCentralWithRetry();
// True when gAdoConn is open on the hosted SMS database; a failure is reported.
bool DBOpenSmsGateway();
// The same with one retry; only the second failure is reported, so an
// unreachable database shows one box.
bool DBOpenSmsGatewayWithRetry();

// A connection of its own on the hosted SMS database, open, with the values
// of DBOpenSmsGateway; gAdoConn is left alone. Throws DbError with the
// provider's text, never the connection values.
std::unique_ptr<adodb::Connection> OpenSmsDb();

// A connection of its own on the hosted address database, open. Its values
// are the installation settings AddressDbHost, AddressDbPort, AddressDbName,
// AddressDbUser and AddressDbPassword; without a host it is the file named by
// AddressDbName ("address.db") in the program folder. With `tenant` it is the
// tenant database instead (the Corlin licensees keep the postcodes there).
// Throws DbError with the provider's text, never the connection values.
std::unique_ptr<adodb::Connection> OpenAddressDb(bool tenant);
