/*
 * Queues automatic SMS for order notices. SendAutoSMS checks the switch and the phone first, then
 * opens a connection, loads the account into the two globals and inserts the message over that
 * same connection. Start-up code connects this to the main menu and the order forms.
 */
#include "messaging/ModSMSQueue.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModMakeSMS.h"
#include "core/ModVendorDb.h"
#include "core/SmsQueue.h"
#include "core/OrderNotices.h"
#include "settings/ModGetSetupData.h"
#include "core/MenuActions.h"

#include <memory>

QString gCallBackNo;
int gSUnit = 0;

namespace {

// The SMS database on a connection of its own, with the one retry; null
// after the failure was shown.
std::unique_ptr<adodb::Connection> OpenSmsQueue() {
  // A first failure is dropped and tried again; the second is shown and gives null.
  for (int attempt = 1;; ++attempt) {
    try {
      return OpenSmsDb();
    } catch (const adodb::DbError& e) {
      if (attempt == 2) {
        DBErrorShow(e.Number(), e.Description());
        return nullptr;
      }
    }
  }
}

bool LoadSmsAccount(adodb::Connection& conn) {
  try {
    const adodb::ResultData r = conn.Query(QStringLiteral("EXEC sGet_SetupStatus ?"), {gOwnRegNo});
    // No account row counts as success and leaves both globals as they were.
    if (r.rows.isEmpty()) return true;
    const QVariantList& row = r.rows.first();
    gCallBackNo = row.value(2).toString().trimmed();
    bool ok = false;
    const int unit = row.value(4).toString().trimmed().toInt(&ok);
    // Thrown inside this try, so a unit that is no number is shown like a database error and
    // gSUnit keeps its value.
    if (!ok) throw adodb::DbError(adodb::kErrTypeMismatch, QStringLiteral("형식이 일치하지 않습니다."));
    gSUnit = unit;
    return true;
  } catch (const adodb::DbError& e) {
    DBErrorShow(e.Number(), e.Description());
  }
  return false;
}

bool SmsAutoSwitch(const QString& kind) {
  static bool (*const switches[])() = {GetSMSAuto1, GetSMSAuto2, GetSMSAuto3, GetSMSAuto4,
                                       GetSMSAuto5, GetSMSAuto6, GetSMSAuto7, GetSMSAuto8};
  if (kind.size() != 1 || kind[0] < u'1' || kind[0] > u'8') return false;
  // The range check above keeps the index within 0 to 7: "3" gives index 2, GetSMSAuto3.
  return switches[kind[0].unicode() - u'1']();
}

// The main menu's "문자발송" starts the sender with the empty recipient list;
// the order forms' notices go to the queue.
const bool kMessagingRegistered = [] {
  RegisterMenuAction(QStringLiteral("SendSMSGrid"), [] { Trap([] { SendSMSGrid(nullptr, 0, 0, 0, true, 0); }); });
  orders::SetNoticeSender(
      [](const orders::Notice& n) { TrapSilently([&] { SendAutoSMS(n.phone, n.name, n.text, n.kind); }); });
  return true;
}();

}  // namespace

void GetSMSAccount() {
  if (auto conn = OpenSmsQueue()) LoadSmsAccount(*conn);
}

void SendAutoSMS(const QString& phone, const QString& name, const QString& message, const QString& kind) {
  // Switch and phone are tested first, so a notice that will not be sent opens no connection.
  if (!SmsAutoSwitch(kind)) return;
  const QString to = phone.trimmed();
  if (to.size() < 10 || !IsMobilePhone(to)) return;
  auto conn = OpenSmsQueue();
  if (!conn || !LoadSmsAccount(*conn)) return;
  InsertSMS(*conn, to, gCallBackNo, message, QString(), name, QString(), QString::number(gSUnit), DBErrorShow);
}
