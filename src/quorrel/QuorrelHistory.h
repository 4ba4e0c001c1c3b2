// Quorrel's send history: a year's message log searched by text, state and
// send dates, the reservations that can still be cancelled ticked and
// cancelled through the send dialog, and one message's detail.
#pragma once
#include <QDate>
#include <QString>

class Spread;
class frmSMSMain;

namespace quorrel {

// The list grid, empty: key (hidden), tick, number, state, recipient,
// number, send time, text, failure code and reason.
void InitSendListGridWeb(Spread* grid);
// Fills the list from SMSLog_<year> with the search bar's values; `today`
// decides both the state filter and which rows can be ticked. The caller
// opened the tenant database. A year without a table gives an empty list.
void LoadSendListWeb(frmSMSMain& w, const QString& year, const QDate& today);
// A logged message is still reserved, and can be cancelled, while its send
// date ("YYYY-MM-DD", the send time's first ten characters) is after today.
bool StillReserved(const QString& sendTime, const QDate& today);

// The window's history commands.
void SearchSendList(frmSMSMain& w);
void SendListClick(frmSMSMain& w, int col, int row);
void SendListCommand(frmSMSMain& w, int index);  // 0 detail, 1 cancel the ticked, 2 export

}  // namespace quorrel
