/*
 * Queues one SMS by running a stored procedure on the caller's connection, and turns an exception
 * into a call to `report` and a false result.
 */
#include "SmsQueue.h"

#include "DBConnect.h"
#include "Globals.h"
#include "ModFuncPublic.h"
#include "platform/forms/Form.h"

bool InsertSMS(adodb::Connection& conn, const QString& phone, const QString& callbackNo, const QString& message,
               const QString& sendTime, const QString& name, const QString& etc2, const QString& unitValue,
               SmsErrorReport report) {
  using namespace adodb;
  // The caller's own busy state (an order save) is put back as it was.
  BusyGuard busy;
  SetMousePointer(vbHourglass);
  try {
    Command cmd;
    cmd.ActiveConnection = &conn;
    cmd.CommandText = QStringLiteral("sI_SMS");
    cmd.CommandType = adCmdStoredProc;
    // These first four go as text even when empty; the four after them pass through TextOrNull.
    cmd.Append(cmd.CreateParameter(QStringLiteral("@tran_id"), adVarChar, adParamInput, 10, gOwnRegNo.trimmed()));
    cmd.Append(cmd.CreateParameter(QStringLiteral("@SendNo"), adVarChar, adParamInput, 15, phone.trimmed()));
    cmd.Append(cmd.CreateParameter(QStringLiteral("@CallBackNo"), adVarChar, adParamInput, 15, callbackNo.trimmed()));
    cmd.Append(cmd.CreateParameter(QStringLiteral("@SendMsg"), adVarChar, adParamInput, 160, message.trimmed()));
    cmd.Append(cmd.CreateParameter(QStringLiteral("@SendTime"), adDate, adParamInput, 0, TextOrNull(sendTime)));
    cmd.Append(cmd.CreateParameter(QStringLiteral("@tran_etc1"), adVarChar, adParamInput, 64, TextOrNull(name)));
    cmd.Append(cmd.CreateParameter(QStringLiteral("@tran_etc2"), adVarChar, adParamInput, 16, TextOrNull(etc2)));
    cmd.Append(cmd.CreateParameter(QStringLiteral("@tran_etc3"), adVarChar, adParamInput, 16, TextOrNull(unitValue)));
    cmd.Execute();
  } catch (const DbError& e) {
    // The pointer is reset before `report` runs, so that a message box does not come up under the
    // hourglass.
    SetMousePointer(vbDefault);
    report(e.Number(), e.Description());
    return false;
  } catch (const std::exception& e) {
    SetMousePointer(vbDefault);
    // An exception that is no DbError has no database error number, so the type mismatch number is
    // reported with its text.
    report(kErrTypeMismatch, QString::fromUtf8(e.what()));
    return false;
  }
  SetMousePointer(vbDefault);
  return true;
}
