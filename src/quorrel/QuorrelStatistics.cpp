/*
 * Fills the yearly summary grid, with the months as columns and the total, taken, refused and rate
 * as rows. The month counts come from one grouped query on the year's log table, and their sums go
 * to the year's figures. A year without a table shows zero sums.
 */
#include "quorrel/QuorrelStatistics.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "platform/grid/Spread.h"
#include "quorrel/QuorrelService.h"
#include "sms_sender/SendHistory.h"

namespace quorrel {

void InitSendSumGridWeb(Spread* s) {
  InitSendSumGrid(s);
  for (int m = 1; m <= 12; ++m) s->SetText(m, 0, QStringLiteral("%1월").arg(m, 2, 10, QLatin1Char('0')));
  s->SetText(0, 1, QStringLiteral("발송건수"));
}

void LoadSendSumWeb(Spread* s, const QString& year) {
  BusyGuard busy(s->window());
  if (!DBOpenTenant()) DBOpenTenant();
  const QString table = SmsLogTable(year);
  qint64 sumT = 0, sumY = 0;
  // Checked first, because a year without sends may have no table to query.
  if (SmsLogTableExists(table) &&
      DBOpenRecordset(QStringLiteral("SELECT substr(SendTime, 1, 7) AS ppMonth, COUNT(*) AS ToTalCnt, "
                                     "SUM(CASE WHEN SMSStatus IN ('0', '1') THEN 1 ELSE 0 END) AS SMS0, "
                                     "SUM(CASE WHEN SMSStatus = '2' THEN 1 ELSE 0 END) AS SMS1 FROM ") +
                      table + QStringLiteral(" GROUP BY substr(SendTime, 1, 7)"))) {
    for (; !gAdoRs->Eof(); gAdoRs->MoveNext()) {
      // "2030-05" gives 5. A month outside 1 to 12 is left out of the sums too.
      const int m = gAdoRs->Text(QStringLiteral("ppMonth")).trimmed().right(2).toInt();
      if (m < 1 || m > 12) continue;
      // Statuses 0 and 1 both count as taken; the total includes every status.
      const qint64 t = gAdoRs->Int(QStringLiteral("ToTalCnt")), y = gAdoRs->Int(QStringLiteral("SMS0"));
      SetSendSumValue(s, m, 1, QString::number(t));
      SetSendSumValue(s, m, 2, QString::number(y));
      SetSendSumValue(s, m, 3, QString::number(gAdoRs->Int(QStringLiteral("SMS1"))));
      // The rate is a text with "%", in a column of numbers.
      s->SetCol(m);
      s->SetRow(4);
      s->SetCellType(Spread::CellTypeStaticText);
      s->SetText(m, 4, SmsReceiveRateText(y, t));
      sumT += t;
      sumY += y;
    }
  }
  DBCloseAll();
  ShowSendSumYear(s, sumY, sumT);
}

}  // namespace quorrel
