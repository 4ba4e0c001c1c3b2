/*
 * Runs the history list of the send window, from the search bar to the cancel and export commands.
 * SearchSendList empties the grid, opens the tenant database and has LoadSendListWeb query one
 * year's table. The grid then carries the state for the clicks: the hidden key in column 1, the
 * tick picture in column 2 and the send time in column 7. SendListClick changes the ticks, and
 * SendListCommand reads them back from the same cells.
 */
#include "quorrel/QuorrelHistory.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserSetMakeEXCEL.h"
#include "platform/clock/AppClock.h"
#include "platform/db/Dialect.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "quorrel/QuorrelDetail.h"
#include "quorrel/QuorrelService.h"
#include "quorrel/QuorrelTransport.h"
#include "sms_sender/SendHistory.h"
#include "sms_sender/frmSMSMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace quorrel {
namespace {

using namespace vb;

// Heading and width of one grid column.
struct QuorrelListColumn {
  const char* header;
  double width;
};
// Entry c - 1 describes grid column c. The order must match the rows built in LoadSendListWeb, and
// the column numbers used in the click and command handlers.
const QuorrelListColumn kQuorrelListColumns[10] = {{"", 7.5},        {"선택", 7},   {"번호", 8},      {"상태", 6.5},
                                                   {"받는사람", 12}, {"수신번호", 11}, {"보낸시간", 14}, {"보낸메시지", 30},
                                                   {"실패코드", 7},  {"실패사유", 50}};
// The columns the search text may look in, by the index of CbSerch.
const char* const kQuorrelSearchColumns[3] = {"SendNm", "SendTelNo", "SMSContent"};

// Goes by the status alone. A message with status 1 dated tomorrow therefore reads "성공" here,
// though its row can still be ticked.
QString QuorrelStateText(const QString& status) {
  if (status == QLatin1String("0")) return QStringLiteral("예약중");
  if (status == QLatin1String("1")) return QStringLiteral("성공");
  return QStringLiteral("실패");
}

// "YYYY-MM-DD HH:MM" from either stored form of the send time.
QString QuorrelSendTimeText(const QString& sendTime) {
  // Both "2012-09-25-09-00" and "2012-09-25 09-00" give "2012-09-25 09:00": the date is the first
  // ten characters, the time the last five.
  return sendTime.left(10) + u' ' + sendTime.right(5).replace(u'-', u':');
}

}  // namespace

// Dates written year first with leading zeros sort as text in date order. Today itself does not
// count as after today, whatever the hour, and an empty send time is not reserved.
bool StillReserved(const QString& sendTime, const QDate& today) {
  return sendTime.trimmed().left(10) > today.toString(QStringLiteral("yyyy-MM-dd"));
}

void InitSendListGridWeb(Spread* s) {
  InitSpread(s);
  s->SetRowHeight(0, 16);
  s->SetRowHeight(-1, 16);
  s->SetMaxCols(10);
  for (int c = 1; c <= 10; ++c) {
    s->SetText(c, 0, QString::fromUtf8(kQuorrelListColumns[c - 1].header));
    s->SetColWidth(c, kQuorrelListColumns[c - 1].width);
  }
  for (int c : {1, 3, 4, 7, 9}) SetColAlign(s, c, 2);
  SetCellColor2(s, 4, -1, Spread::Rgb(0xE4, 0xEA, 0xF4), 0);
  SetCellColor2(s, 5, -1, Spread::Rgb(0xFF, 0xFF, 0xD6), 0);
  s->SetMaxRows(0);
  // Hidden, not dropped: the detail command reads the message key from this column.
  HideCol(s, 1);
}

void LoadSendListWeb(frmSMSMain& w, const QString& year, const QDate& today) {
  BusyGuard busy(&w);
  Spread* s = w.fpSpreadSendList;
  const QString table = SmsLogTable(year);
  adodb::ResultData data;
  // A year nobody sent in has no table: an empty list, no error.
  if (SmsLogTableExists(table)) {
    // Only the day part is compared, so both end dates are included. With the whole value,
    // "2012-09-30 23-59" would sort after "2012-09-30" and fall out of the last day.
    QString sql = QStringLiteral("SELECT SMSKey, SMSStatus, SMSNo, SendNm, SendTelNo, SendTime, SMSContent, ErrCd, ErrMsg "
                                 "FROM ") +
                  table + QStringLiteral(" WHERE substr(SendTime, 1, 10) >= ? AND substr(SendTime, 1, 10) <= ?");
    const QString todayText = today.toString(QStringLiteral("yyyy-MM-dd"));
    QVariantList params{w.DTPSendDt(0)->Date().toString(QStringLiteral("yyyy-MM-dd")),
                        w.DTPSendDt(1)->Date().toString(QStringLiteral("yyyy-MM-dd"))};
    const QString text = w.txtSerch->text().trimmed();
    const int kind = w.CbSerch->currentIndex();
    // Blank text adds no condition, and the range check keeps an unselected combo box (index -1)
    // from reading outside the column table.
    if (!text.isEmpty() && kind >= 0 && kind < 3) {
      sql += QStringLiteral(" AND ") + DBDialect().Like(QString::fromLatin1(kQuorrelSearchColumns[kind]));
      // The typed text is escaped before the wildcards go round it, so "50%" does not find "500
      // 할인".
      params << u'%' + adodb::Dialect::LikeEscaped(text) + u'%';
    }
    // Reserved and sent share status 1 and are told apart by today's date. Option 0 adds no
    // condition, and it is the only one that lists rows of status 0.
    if (w.OptSendStatus(1)->isChecked()) {
      sql += QStringLiteral(" AND SMSStatus = '1' AND substr(SendTime, 1, 10) > ?");
      params << todayText;
    } else if (w.OptSendStatus(2)->isChecked()) {
      sql += QStringLiteral(" AND SMSStatus = '1' AND substr(SendTime, 1, 10) <= ?");
      params << todayText;
    } else if (w.OptSendStatus(3)->isChecked()) {
      sql += QStringLiteral(" AND SMSStatus = '2'");
    }
    // The key settles the order of messages with the same send time, newest first.
    sql += QStringLiteral(" ORDER BY SendTime DESC, SMSKey DESC");
    if (!DBOpenRecordset(sql, params)) return;
    for (const QVariantList& r : gAdoRs->Data().rows) {
      const QString status = r.value(1).toString().trimmed();
      // The raw status goes into column 2 only for the picture loop below, which reads it there
      // and then puts the tick picture in that cell.
      data.rows << QVariantList{r.value(0), status, r.value(2), QuorrelStateText(status), r.value(3), r.value(4),
                                QuorrelSendTimeText(r.value(5).toString().trimmed()), r.value(6), r.value(7), r.value(8)};
    }
  }
  for (int c = 1; c <= 10; ++c) data.columns << QStringLiteral("c%1").arg(c);
  s->SetDataSource(data);
  s->SetMaxCols(10);
  const int rows = s->MaxRows();
  ShowSendListFound(w, rows);
  s->SetReDraw(false);
  for (int r = 1; r <= rows; ++r) {
    // Column 7 holds the reshaped time, but its first ten characters are still the date, so
    // StillReserved can judge it. Picture 0 is an open box, 1 a ticked one and 2 a greyed one.
    const bool open = GetCellText(s, 2, r).trimmed() != QLatin1String("2") && StillReserved(GetCellText(s, 7, r), today);
    SetCellPicture2(s, 2, r, SmsCheckPicture(open ? 0 : 2));
  }
  s->SetReDraw(true);
}

void SearchSendList(frmSMSMain& w) {
  const QDate from = w.DTPSendDt(0)->Date(), to = w.DTPSendDt(1)->Date();
  // Each year has its own table and a search reads just one. The return comes before the grid is
  // emptied, so the earlier list stays.
  if (from.year() != to.year()) {
    MsgBox(QStringLiteral("문자메시지 전송내역은 같은연도에 한해서 검색이 가능합니다.!"), vbOKOnly + vbCritical,
           QStringLiteral("문자메시지 전송내역"));
    w.DTPSendDt(0)->setFocus();
    return;
  }
  w.fpSpreadSendList->SetReDraw(false);
  InitSendListGridWeb(w.fpSpreadSendList);
  w.fpSpreadSendList->SetReDraw(true);
  if (!DBOpenTenant()) DBOpenTenant();
  // One reading of the clock for the filter and the pictures.
  LoadSendListWeb(w, QString::number(from.year()), appclock::Today());
  DBCloseAll();
}

void SendListClick(frmSMSMain& w, int col, int row) {
  Spread* s = w.fpSpreadSendList;
  if (col != 2 || s->MaxRows() == 0) return;
  s->SetActiveCell(2, row);
  // A greyed box only explains itself; otherwise 1 - tick turns 0 into 1 and 1 into 0.
  const int tick = SmsHistoryTick(s, row);
  if (tick == 2)
    MsgBox(QStringLiteral("문자메시지 예약확인 : 이미 전송된 문자메시지는 취소가 불가능합니다."), vbOKOnly + vbCritical,
           QStringLiteral("문자메세지 예약취소"));
  else
    SetCellPicture2(s, 2, row, SmsCheckPicture(1 - tick));
}

void SendListCommand(frmSMSMain& w, int index) {
  Spread* s = w.fpSpreadSendList;
  if (s->MaxRows() == 0) return;
  switch (index) {
    case 0: {
      // The check for an empty grid above keeps the upper bound at 1 or more, as qBound needs. The
      // year comes from the row's own send time and not from the date pickers, which may have
      // changed since the search.
      const int row = qBound(1, s->ActiveRow(), s->MaxRows());
      OpenDetail(GetCellText(s, 1, row).trimmed().toInt(), GetCellText(s, 7, row).trimmed().left(4));
      break;
    }
    case 1: {
      const int ticked = SmsTickedForCancel(s);
      if (ticked == 0) return;
      if (MsgBox(QStringLiteral("예약취소확인 : 총") + QString::number(ticked) +
                     QStringLiteral("건에 대한 문자메시지를 예약취소 하시겠습니까.?"),
                 vbYesNo + vbQuestion, QStringLiteral("예약취소")) != vbYes)
        return;
      OpenCancelDialog(ticked);
      // The search runs again so that cancelled rows leave the list and the ticks start afresh.
      w.BtnSendListSerch_Click();
      break;
    }
    case 2: SpreadToExcel(s, &w, QStringLiteral("문자메시지 발송내역"), 0); break;
    default: break;
  }
}

}  // namespace quorrel
