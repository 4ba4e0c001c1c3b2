// The history and statistics views of the SMS sender: the send list of a
// month from the hosted queue, one message's cancel, and a year's monthly
// counts.
#pragma once
#include <QString>

class Spread;
class frmSMSMain;

// The send list, empty: 14 columns as sR_SendList gives them.
void InitSendListGrid(Spread* grid);
// Fills the list for the search bar's values; the caller opened the hosted
// SMS database and closes it.
void LoadSendList(frmSMSMain& w);
// What a search of the list shows beside it: the count of rows found, and
// the tick-all box disabled for none, enabled and cleared otherwise.
void ShowSendListFound(frmSMSMain& w, int rows);
// The picture of the row's column 2: 0 the empty box, 1 the ticked box, 2
// anything else (no box, or the greyed one).
int SmsHistoryTick(Spread* grid, int row);
// The rows ticked for a cancel; none is told, with the focus left as it is.
int SmsTickedForCancel(Spread* grid);
// Cancels one reservation of the licensee: true when exactly one message was
// cancelled. On the connection the caller opened.
bool CancelSMS(qint32 key);

// The monthly grid, empty: the four rows of counts and rate, twelve months
// and the totals.
void InitSendSumGrid(Spread* grid);
// Fills the grid for a year "YYYY"; opens and closes the hosted database.
void LoadSendSum(Spread* grid, const QString& year);
// The receive rate in whole percent, half away from zero ("" for no sends).
QString SmsReceiveRateText(qint64 delivered, qint64 total);
// One number of the grid, as a value of its cell.
void SetSendSumValue(Spread* grid, int col, int row, const QString& value);
// The year's column after the months: the sums of the three rows of counts,
// and the year's rate, its delivered share (not a sum of the monthly rates).
void ShowSendSumYear(Spread* grid, qint64 delivered, qint64 total);
