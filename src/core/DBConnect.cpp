/*
 * Runs the program's database work over one shared connection, kept in globals with its command
 * and recordset. Reads and writes go through wrappers that turn an exception into a message and a
 * false result. Reporting most errors also closes the connections, so after a false result the
 * caller must stop and open again before further work. The transaction and snapshot objects use
 * the same connection and therefore allow for it having gone before their scope ends.
 */
#include "DBConnect.h"

#include "Globals.h"
#include "ModFuncPublic.h"
#include "ModIni.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/db/WalCheckpoints.h"
#include "platform/grid/Spread.h"

#include <QDir>

using namespace adodb;

std::unique_ptr<Connection> gAdoConn, gAdoConn2;
std::unique_ptr<Command> gAdoCmd, gAdoCmd2;
std::unique_ptr<Recordset> gAdoRs, gAdoRs2;
qint16 gDBOpenCount = 0;

namespace {

// A static inside the function is built on first use, so a program may set its policy at any point
// of its start.
DBPolicy& PolicyValue() {
  static DBPolicy policy;
  return policy;
}

// With the embedded engine a name such as data/shop.db becomes AppPath()/data/shop.db; an absolute
// path, an empty name and a server's database name pass unchanged.
QString DatabaseName() {
  // The embedded engine names its database file, relative to the program folder.
  if (!adodb::Dialect::For(gDBEngine).IsServer() && !gDBName.isEmpty() && QDir::isRelativePath(gDBName))
    return AppPath() + u'/' + gDBName;
  return gDBName;
}

}  // namespace

QString TenantConnectionString() {
  using adodb::QuoteConnectionValue;
  // Each value is quoted separately, as a semicolon in a password would otherwise end its field.
  // Server and port are joined by a comma first and quoted as one value.
  return QStringLiteral("Provider=SQLOLEDB.1;Password=") + QuoteConnectionValue(gDBPassword) +
         QStringLiteral(";Persist Security Info=True;User ID=") + QuoteConnectionValue(gDBUser) +
         QStringLiteral(";Initial Catalog=") + QuoteConnectionValue(DatabaseName()) +
         QStringLiteral(";Data Source=") + QuoteConnectionValue(gDBServer + u',' + gDBPort) +
         QStringLiteral(";Network Library=dbmssocn");
}

namespace {

// Opens gAdoConn on the tenant database anew; `counted` runs the second-login
// check every 50th time, as the main program does.
bool OpenTenantConnection(bool counted) {
  try {
    SetMousePointer(vbHourglass);
    const QString cs = TenantConnectionString();
    // An earlier connection is closed and replaced, never reused, so pointers and references to it
    // are no longer valid after this call.
    if (gAdoConn) {
      if (gAdoConn->State() == adStateOpen) gAdoConn->Close();
      gAdoConn.reset();
    }
    gAdoConn = std::make_unique<Connection>();
    gAdoConn->Engine = gDBEngine;
    gAdoConn->ConnectionString = cs;
    gAdoConn->ConnectionTimeout = PolicyValue().connectionTimeout;
    gAdoConn->CommandTimeout = PolicyValue().commandTimeout;
    gAdoConn->Open();
    SetMousePointer(vbDefault);
    // Only successful openings count, and DBOpenTenant leaves the count alone because the test of
    // `counted` comes first. The check runs inside the try: an error thrown by it is reported and
    // makes the opening return false.
    if (counted && ++gDBOpenCount >= 50) DBCheckDuplicateLogin();
    return true;
  } catch (const DbError& e) {
    SetMousePointer(vbDefault);
    DBErrorMessage(e.Number(), e.Description());
  } catch (const std::exception& e) {
    SetMousePointer(vbDefault);
    DBErrorMessage(kErrTypeMismatch, QString::fromUtf8(e.what()));
  }
  return false;
}

}  // namespace

const DBPolicy& CurrentDBPolicy() { return PolicyValue(); }
void SetDBPolicy(const DBPolicy& policy) { PolicyValue() = policy; }

bool DBOpenConnection() { return OpenTenantConnection(true); }
bool DBOpenTenant() { return OpenTenantConnection(false); }

// The second attempt runs only after the first has failed. Each failed attempt is reported by
// itself, so the user may see two messages.
bool DBOpenConnectionWithRetry() { return DBOpenConnection() || DBOpenConnection(); }

QVariant TextOrNull(const QString& text) {
  const QString t = text.trimmed();
  return t.isEmpty() ? QVariant() : QVariant(t);
}

namespace {

// Runs a read on the shared connection; false, with the error reported, when
// the connection is closed or the read fails.
bool ConnectionOpen() { return gAdoConn && gAdoConn->State() == adStateOpen; }

// The test for an open connection lies inside the reported work, so a closed connection ends like
// a failed SELECT: reported, and false.
bool ReadReported(const std::function<void(Connection&)>& read) {
  return DBReported([&] {
    if (!ConnectionOpen()) throw ConnectionClosedError();
    read(*gAdoConn);
  });
}

}  // namespace

bool DBOpenRecordset(const QString& sql, const QVariantList& params) {
  // The previous result is dropped first, so a loop still reading gAdoRs loses its rows. After a
  // false return gAdoRs may be null, since the error report releases it.
  if (gAdoRs) {
    gAdoRs->Close();
    gAdoRs.reset();
  }
  gAdoRs = std::make_unique<Recordset>();
  gAdoRs->CursorLocation = adUseClient;
  return ReadReported([&](Connection& conn) {
    gAdoRs->Open(sql, conn, adOpenStatic, adLockBatchOptimistic, -1, params);
  });
}

bool DBOpenRecordsetInto(Recordset& rs, const QString& sql, const QVariantList& params) {
  // Closed first so that the caller can use one recordset for several queries in turn.
  rs.Close();
  rs.CursorLocation = adUseClient;
  return ReadReported([&](Connection& conn) { rs.Open(sql, conn, adOpenStatic, adLockBatchOptimistic, -1, params); });
}

bool DBFillGrid(Spread* grid, const QString& sql, const QVariantList& params,
                const std::function<void(const Cursor&)>& onRow) {
  // The cursor lives only for this call and reads from the shared connection while the grid fills.
  // An exception thrown by the callback is reported like a failed query.
  return ReadReported([&](Connection& conn) {
    Cursor rows(conn, sql, params);
    grid->SetDataSource(rows, onRow);
  });
}

bool DBFillGrid(Spread* grid, const QString& sql, const QVariantList& params,
                const std::function<void(const Cursor&, SpreadFilledRow&)>& make) {
  return ReadReported([&](Connection& conn) {
    Cursor rows(conn, sql, params);
    grid->SetDataSource(rows, make);
  });
}

bool DBFillGrid(Spread* grid, const QString& sql, const QVariantList& params,
                const std::function<QList<int>(const QStringList& names)>& bind,
                const std::function<void(const Cursor&)>& onRow) {
  return ReadReported([&](Connection& conn) {
    Cursor rows(conn, sql, params);
    // `bind` is evaluated before SetDataSource starts, so if it throws over a missing column the
    // grid has not been touched by this call.
    grid->SetDataSource(rows, bind(rows.Columns()), onRow);
  });
}

bool DBFillGrid(Spread* grid, const QString& sql, const QVariantList& params,
                const std::function<QList<int>(const QStringList& names)>& bind,
                const std::function<void(const Cursor&, SpreadFilledRow&)>& make) {
  return ReadReported([&](Connection& conn) {
    Cursor rows(conn, sql, params);
    grid->SetDataSource(rows, bind(rows.Columns()), make);
  });
}

bool DBReadRows(const QString& sql, const QVariantList& params, const std::function<void(const Cursor&)>& onRow) {
  // An exception from `onRow` stops the loop and gives false, but the rows already handed over
  // stay with the caller, who must discard what was gathered.
  return ReadReported([&](Connection& conn) {
    Cursor rows(conn, sql, params);
    while (rows.Next()) onRow(rows);
  });
}

bool DBReadRows(const QString& sql, const QVariantList& params, const std::function<void(const QStringList& names)>& onColumns,
                const std::function<void(const Cursor&)>& onRow) {
  return ReadReported([&](Connection& conn) {
    Cursor rows(conn, sql, params);
    onColumns(rows.Columns());
    while (rows.Next()) onRow(rows);
  });
}

bool DBExecute(const QString& sql, const QVariantList& params) { return DBExecute(sql, params, nullptr); }

const QString kNoRowChangedMessage =
    QStringLiteral("저장 실패 : 해당 자료가 없습니다. 다른 사용자가 이미 변경하거나 삭제하였는지 다시 조회하여 확인하여 주십시오.");

bool DBExecuteChanged(const QString& sql, const QVariantList& params, const QString& noRowMessage) {
  int rows = 0;
  // A failed statement has been reported already, so it must not get the second message about a
  // missing row.
  if (!DBExecute(sql, params, &rows)) return false;
  if (rows > 0) return true;
  // This report closes the connection as well, so a save cannot carry on after a row was found
  // missing.
  DBErrorMessage(kErrProcedure, noRowMessage.isEmpty() ? kNoRowChangedMessage : noRowMessage);
  return false;
}

// Throws when the connection is not open; the object then never exists and its destructor does not
// run, so nothing is rolled back.
DBTransaction::DBTransaction() { DBBeginTrans(); }

DBTransaction::~DBTransaction() {
  if (done_) return;
  try {
    DBRollbackTrans();
  } catch (...) {
    // A connection already closed by an error report has rolled back itself.
  }
}

void DBTransaction::Commit() {
  // A commit ends the level even when it fails (rolled back): the scope's
  // end must not roll back the one around it.
  done_ = true;
  DBCommitTrans();
}

DBReadSnapshot::DBReadSnapshot() {
  // Without an open connection, or inside a transaction, nothing is begun and Ok() stays true: the
  // reads report a closed connection themselves, and the outer transaction is left for its owner
  // to end.
  if (!ConnectionOpen() || gAdoConn->InTransaction()) return;
  try {
    gAdoConn->BeginReadTrans();
    // Set only after the begin succeeded, so End() never commits a transaction this object did not
    // start.
    began_ = true;
  } catch (const DbError& e) {
    DBErrorMessage(e.Number(), e.Description());
    ok_ = false;
  }
}

DBReadSnapshot::~DBReadSnapshot() {
  try {
    // After an explicit End() this does nothing, because began_ is already false.
    End();
  } catch (...) {
  }
}

bool DBReadSnapshot::End() {
  if (!began_) return true;
  // Cleared before the commit, so a failed commit is not tried again by the destructor.
  began_ = false;
  // A connection closed by an error report has ended it already.
  if (!ConnectionOpen() || !gAdoConn->InTransaction()) return true;
  try {
    gAdoConn->CommitTrans();
    return true;
  } catch (const DbError& e) {
    DBErrorMessage(e.Number(), e.Description());
    return false;
  }
}

bool DBCallWrite(const QString& sql, const QVariantList& params, QVariant* value) {
  *value = QVariant();
  // `value` must point to a variable, unlike the optional `rowsAffected` of DBExecute. It is null
  // after a failure, and also after a call that succeeds without returning a row.
  return DBReported([&] {
    if (!gAdoConn) throw DbError(kErrObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    *value = gAdoConn->Query(sql, params).rows.value(0).value(0);
  });
}

bool DBExecute(const QString& sql, const QVariantList& params, int* rowsAffected) {
  // Zeroed first, so a failed statement never leaves the caller with an older count.
  if (rowsAffected) *rowsAffected = 0;
  return DBReported([&] {
    if (!gAdoConn) throw DbError(kErrObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    const int rows = gAdoConn->Execute(sql, params);
    if (rowsAffected) *rowsAffected = rows;
  });
}

// A DbError keeps its own number, on which the reporter's choice of action depends. An exception
// that is neither of the two kinds passes on to the caller.
bool DBReported(const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const DbError& e) {
    DBErrorMessage(e.Number(), e.Description());
  } catch (const std::exception& e) {
    DBErrorMessage(kErrTypeMismatch, QString::fromUtf8(e.what()));
  }
  return false;
}

void DBCloseAll() {
  try {
    // Recordset and command go before the connection they work on.
    if (gAdoRs) {
      gAdoRs->Close();
      gAdoRs.reset();
    }
    gAdoCmd.reset();
    if (!gAdoConn) return;
    if (gAdoConn->State() == adStateOpen) gAdoConn->Close();
    gAdoConn.reset();
  } catch (const DbError& e) {
    DBErrorMessage(e.Number(), e.Description());
  }
}

void DBCloseSecond() {
  if (gAdoRs2) {
    gAdoRs2->Close();
    gAdoRs2.reset();
  }
  gAdoCmd2.reset();
  if (gAdoConn2) {
    if (gAdoConn2->State() == adStateOpen) gAdoConn2->Close();
    gAdoConn2.reset();
  }
}

void DBCloseForExit() {
  try {
    // Errors are swallowed here so that the pool is still closed and the logs copied. The pool
    // comes after the globals have let go of their connections, and the logs come last.
    DBCloseAll();
    DBCloseSecond();
  } catch (...) {
  }
  adodb::ClosePool();
  adodb::CopyLogsBack();
}

void DBErrorMessage(long number, const QString& description) {
  SetMousePointer(vbDefault);
  SetBusy(0, nullptr);  // the report is answered with the flag down

  // Number 0 shows nothing, but the pointer and busy flag have been reset by then.
  if (number == 0) return;
  if (number == kErrObjectNotSet) {
    // Error 91 never shows a box. If the policy asks for it the connection is opened again, but
    // the failed statement is not repeated and its caller still gets false.
    if (!PolicyValue().reopenOnObjectNotSet) return;
    DBCloseAll();
    DBOpenTenant();
    return;
  }
  // Closing may itself fail; the report must still be shown.
  auto closeAll = [] {
    try {
      if (gAdoRs) gAdoRs.reset();
      gAdoCmd.reset();
      gAdoConn.reset();
    } catch (...) {
    }
    DBCloseSecond();
  };
  // Closing comes before the box, so no connection or open transaction is held while the message
  // waits for the user.
  closeAll();
  DBErrorShow(number, description);
}

void DBErrorShow(long number, const QString& description) {
  // Tested again because this function is also called directly, without passing through
  // DBErrorMessage.
  if (number == 0 || number == kErrObjectNotSet) return;
  if (PolicyValue().silentOnCallRejected &&
      (number == 10005 || number == kErrCallRejected || number == kErrCallRejected2))
    return;

  const QString crlf = QStringLiteral("\r\n");
  QString text;
  int icon = vb::vbCritical;
  // Errors of this number carry a message meant for the user, such as the missing row of
  // DBExecuteChanged, so they get the information icon; the others keep the critical one.
  if (number == kErrProcedure) {
    text = QStringLiteral("☞ : ") + description;
    icon = vb::vbInformation;
  } else if (number == kErrUnreachable) {
    text = QStringLiteral("★ 데이터베이스서버 상태를 확인하여 주십시오.!") + crlf + crlf +
           QStringLiteral("★ 서버가 종료이거나 인터넷 연결이 안된 상태입니다.");
  } else if (number == kErrIntegrity) {
    text = QStringLiteral("☞ : ") + description + crlf + crlf + QStringLiteral("데이터베이스 저장 프로시저 내부시스템 오류");
  } else {
    text = QStringLiteral("☞ : ") + description;
  }
  const QString& title = PolicyValue().errorTitle;
  MsgBox(text, vb::vbOKOnly + icon, title.isEmpty() ? ProgramTitle() + QStringLiteral(" - 오류!!!") : title);
}

// The reference returned is valid until the next call, or until DBCloseAll or an error report
// releases gAdoCmd.
Command& DBNewProcedure(const QString& name) {
  gAdoCmd = std::make_unique<Command>();
  // The command holds a plain pointer and does not own the connection, so a new command is needed
  // after each reopening.
  gAdoCmd->ActiveConnection = gAdoConn.get();
  gAdoCmd->CommandText = name;
  gAdoCmd->CommandType = adCmdStoredProc;
  return *gAdoCmd;
}

// Throws instead of reporting, so callers of the transaction functions need a handler such as
// DBReported around them.
static Connection& OpenConn() {
  if (!gAdoConn || gAdoConn->State() != adStateOpen)
    throw DbError(kErrObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
  return *gAdoConn;
}

void DBBeginTrans() { OpenConn().BeginTrans(); }
void DBCommitTrans() { OpenConn().CommitTrans(); }
void DBRollbackTrans() {
  // Without a connection there is nothing to undo, so this does nothing where begin and commit
  // would throw.
  if (gAdoConn) gAdoConn->RollbackTrans();
}

// To be read before another insert runs on the same connection; a null key converts to 0.
qint64 DBLastIdentity() { return OpenConn().LastIdentity().toLongLong(); }

const adodb::Dialect& DBDialect() {
  // Before the first opening the configured engine decides, so SQL can be put together without a
  // connection.
  return gAdoConn ? gAdoConn->SqlDialect() : adodb::Dialect::For(gDBEngine);
}
