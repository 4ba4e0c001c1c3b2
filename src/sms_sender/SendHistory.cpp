/*
 * Fills and serves two views of the sender's main window: the send list of one month, with its
 * reservation cancel, and a year's monthly counts. Each click handler first returns while the
 * program is busy, then offers the event to the installed SmsSenderHandlers, and runs the built-in
 * steps only if these decline. A search empties the grid, opens the hosted database, fills the
 * rows and closes it again. The tick state lives only in the pictures of grid column 2, which the
 * click handlers flip and the cancel reads back; after a cancel the list is searched again.
 */
#include "sms_sender/SendHistory.h"

#include "core/DBConnect.h"
#include "core/DecimalText.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ModVendorDb.h"
#include "core/UserSetMakeEXCEL.h"
#include "database/procedures/sms.h"
#include "platform/clock/AppClock.h"
#include "platform/db/Ado.h"
#include "platform/db/DbError.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "sms_sender/ModSMS.h"
#include "sms_sender/dlgSMSShowDetail.h"
#include "sms_sender/frmSMSMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

namespace {

using namespace vb;

QString SmsHistoryCount(qint64 n) { return decimal::Decimal::FromInt(n).ToGrouped(false); }

struct SmsHistoryColumn {
  const char* header;
  double width;
};
// Entry 0 describes grid column 1, hence the c - 1 where it is read. The six entries with an empty
// header are columns 1, 4, 5, 10, 12 and 13, the ones InitSendListGrid hides.
const SmsHistoryColumn kSmsHistoryColumns[14] = {
    {"", 7.5},        {"선택", 6.5}, {"상태", 8}, {"", 6}, {"", 6}, {"받는사람", 18}, {"수신번호", 12},
    {"보낸시간", 18}, {"결과", 6},   {"", 6},     {"보낸메시지", 65}, {"", 6}, {"", 6}, {"실패사유", 30}};

}  // namespace

// Compares cache keys, not pixels: copies of one picture share a key, while an equal-looking
// picture loaded separately does not. A box must therefore be set from SmsCheckPicture, or its row
// reads as 2 and can be neither ticked nor cancelled.
int SmsHistoryTick(Spread* grid, int row) {
  const qint64 key = grid->PictureAt(2, row).cacheKey();
  for (int i = 0; i < 2; ++i)
    if (key == SmsCheckPicture(i).cacheKey()) return i;
  return 2;
}

void InitSendListGrid(Spread* s) {
  InitSpread(s);
  s->SetRowHeight(0, 16);
  s->SetRowHeight(-1, 16);
  s->SetSelBackColor(Spread::Rgb(0xC3, 0xDD, 0xF8));
  s->SetSelForeColor(Spread::Rgb(0, 0, 0xFF));
  s->SetMaxCols(14);
  for (int c = 1; c <= 14; ++c) {
    s->SetText(c, 0, QString::fromUtf8(kSmsHistoryColumns[c - 1].header));
    s->SetColWidth(c, kSmsHistoryColumns[c - 1].width);
  }
  for (int c : {1, 3, 9}) SetColAlign(s, c, 2);
  SetCellColor2(s, 6, -1, Spread::Rgb(0xF7, 0xFC, 0xF1), 0);
  SetCellColor2(s, 7, -1, Spread::Rgb(0xFF, 0xFF, 0xD6), 0);
  SetCellColor2(s, 9, -1, Spread::Rgb(0xF6, 0xF6, 0xF6), 0);
  s->SetMaxRows(0);
  // Hidden columns keep their contents. Column 1 holds the message key, which the detail dialog
  // and the cancel read from the row.
  for (int c : {1, 4, 5, 10, 12, 13}) HideCol(s, c);
}

void ShowSendListFound(frmSMSMain& w, int rows) {
  if (rows == 0) {
    w.LblSendListCnt->setText(QStringLiteral("(검색된 전송내역이 없습니다.)"));
    w.chkAll->setEnabled(false);
  } else {
    w.LblSendListCnt->setText(QStringLiteral("(총 : ") + SmsHistoryCount(rows) + QStringLiteral("건이 검색되었습니다.)"));
    w.chkAll->setEnabled(true);
    w.chkAll->setChecked(false);
  }
}

void LoadSendList(frmSMSMain& w) {
  BusyGuard busy(&w);
  // Only the kind chosen in the combo gets the trimmed text; the others get a null value, which
  // means no filter. With kind 1 and "3333" the three parameters are null, "3333", null. A text of
  // blanks filters nothing.
  auto searchFor = [&](int kind) -> QVariant {
    const QString text = w.txtSerch->text().trimmed();
    return w.CbSerch->currentIndex() == kind && !text.isEmpty() ? QVariant(text) : QVariant();
  };
  // Button 0 leaves both values null and so lists every state. Button 1 asks for reservations, 2
  // for result "1" (delivered) and 3 for result "0" (failed).
  QVariant reserve, result;
  if (w.OptSendStatus(1)->isChecked()) reserve = QStringLiteral("1");
  if (w.OptSendStatus(2)->isChecked()) result = QStringLiteral("1");
  if (w.OptSendStatus(3)->isChecked()) result = QStringLiteral("0");
  auto day = [&](int i) { return w.DTPSendDt(i)->Date().toString(QStringLiteral("yyyyMMdd")); };
  using namespace database::sms;
  // The queue stores the owner's number without hyphens, so they are taken out before the
  // comparison. The parameters follow the order of sR_SendList.
  const SendListStatement st =
      SendListSql(DBDialect(), {QString(gOwnRegNo).remove(u'-'), searchFor(0), searchFor(1), searchFor(2), reserve,
                                result, day(0), day(1)});
  // A refusal is found while the statement is built, so it is reported without running anything.
  if (!st.refusal.isEmpty()) {
    DBErrorMessage(adodb::kErrProcedure, st.refusal);
    return;
  }
  // The rows go into the grid as the statement steps them, each with its
  // four made texts; the rows that can still be cancelled are kept for
  // their boxes.
  Spread* s = w.fpSpreadSendList;
  // Read once, so that all rows are judged against the same moment, however long the fill takes.
  const QString now = appclock::NowText();
  std::vector<int> cancellable;
  int row = 0;
  if (!DBFillGrid(s, st.sql, st.params, [&](const adodb::Cursor&, SpreadFilledRow& put) {
        // The kSendList constants count columns from 0 and the grid from 1, hence each + 1.
        const SendListTexts t = MakeSendListTexts(put.Text(kSendListStatusColumn + 1), put.Text(kSendListCodeColumn + 1),
                                                  put.Text(kSendListTimeColumn + 1), now);
        // Raised before it is stored, because grid rows start at 1 and row 0 is the header.
        ++row;
        put.Put(kSendListFlagColumn + 1, t.flag);
        put.Put(kSendListStateColumn + 1, t.state);
        put.Put(kSendListResultColumn + 1, t.result);
        put.Put(kSendListReasonColumn + 1, t.reason);
        if (!t.flag.isEmpty()) cancellable.push_back(row);
      }))
    return;
  ShowSendListFound(w, s->MaxRows());
  s->SetReDraw(false);
  // The blank box is the column's own: only a row that can still be
  // cancelled gets a box of its own, which a month of sent rows spares.
  SetCellPicture2(s, 2, -1, SmsCheckPicture(2));
  for (int r : cancellable) SetCellPicture2(s, 2, r, SmsCheckPicture(0));
  s->SetReDraw(true);
}

int SmsTickedForCancel(Spread* s) {
  int ticked = 0;
  for (int r = 1; r <= s->MaxRows(); ++r) ticked += SmsHistoryTick(s, r) == 1;
  if (ticked == 0)
    MsgBox(QStringLiteral("문자메시지 예약취소 : 예약취소 대상을 선택하지 않았습니다. 취소할 대상을 체크하여 주십시오."),
           vbOKOnly + vbCritical, QStringLiteral("문자메시지 예약취소"));
  return ticked;
}

// The owner's number goes along with the key, so another licensee's message is not matched. False
// covers a failed call, an empty answer and a Cnt other than 1, as for a message sent in the
// meantime.
bool CancelSMS(qint32 key) {
  if (!DBOpenRecordset(QStringLiteral("EXEC sD_SMS ?, ?"), {key, QString(gOwnRegNo).remove(u'-')})) return false;
  return !gAdoRs->Eof() && gAdoRs->Text(QStringLiteral("Cnt")).trimmed() == QLatin1String("1");
}

// --- the window's history commands ----------------------------------------

void frmSMSMain::WireHistoryViews() {
  // The clicked and activated signals come from user actions and click(), not from setChecked or
  // setCurrentIndex, so code can preset the search bar without starting a search.
  connect(BtnSendListSerch, &QPushButton::clicked, this, [this] { BtnSendListSerch_Click(); });
  connect(txtSerch, &QLineEdit::returnPressed, this, [this] { BtnSendListSerch_Click(); });
  for (int i = 0; i < 4; ++i)
    connect(OptSendStatus(i), &QRadioButton::clicked, this, [this] { BtnSendListSerch_Click(); });
  connect(CbSerch, &QComboBox::activated, this, [this] {
    if (!gBusy) txtSerch->setFocus();
  });
  for (int i = 0; i < 3; ++i)
    connect(BtnSendListFun(i), &QPushButton::clicked, this, [this, i] { BtnSendListFun_Click(i); });
  connect(fpSpreadSendList, &Spread::Click, this, [this](int col, int row) { fpSpreadSendList_Click(col, row); });
  // Row 0 is the header and opens nothing. For other rows the command reads the grid's active row,
  // not the row passed here.
  connect(fpSpreadSendList, &Spread::DblClick, this, [this](int, int row) {
    if (row >= 1) BtnSendListFun_Click(0);
  });
  connect(chkAll, &QCheckBox::clicked, this, [this] { chkAll_Click(); });
  connect(CbMonthYear, &QComboBox::activated, this, [this] { CbMonthYear_Click(); });
  connect(BtnMonthExcel, &QPushButton::clicked, this, [this] { BtnMonthExcel_Click(); });
}

void frmSMSMain::BtnSendListSerch_Click() {
  if (gBusy) return;
  if (SmsSenderHandlers* h = CurrentSmsSenderHandlers(); h && h->SearchHistory(*this)) return;
  const QDate from = DTPSendDt(0)->Date(), to = DTPSendDt(1)->Date();
  QString refusal;
  // Both checks run before the grid is emptied, so a refused period leaves the previous list on
  // screen. 30 April to 31 May is refused for crossing a month, 20 May to 10 May for running
  // backwards.
  if (from > to)
    refusal = QStringLiteral("문자메시지 전송내역 : 조회 시작일이 종료일보다 늦습니다.");
  else if (from.year() != to.year() || from.month() != to.month())
    refusal = QStringLiteral("문자메시지 전송내역 : 조회기간은 월별로 검색이 가능합니다.");
  if (!refusal.isEmpty()) {
    MsgBox(refusal, vbOKOnly + vbCritical, QStringLiteral("문자메시지"));
    DTPSendDt(0)->setFocus();
    return;
  }
  // Emptied before the database is opened: if that fails, no rows of the previous search remain
  // under the new search values.
  fpSpreadSendList->SetReDraw(false);
  InitSendListGrid(fpSpreadSendList);
  fpSpreadSendList->SetReDraw(true);
  if (!DBOpenSmsGatewayWithRetry()) return;
  LoadSendList(*this);
  DBCloseAll();
}

void frmSMSMain::fpSpreadSendList_Click(int col, int row) {
  if (gBusy || row < 1 || row > fpSpreadSendList->MaxRows()) return;
  if (SmsSenderHandlers* h = CurrentSmsSenderHandlers(); h && h->HistoryClick(*this, col, row)) return;
  if (col != 2 && col != 3 && col != 6 && col != 7) return;
  const int tick = SmsHistoryTick(fpSpreadSendList, row);
  // 1 - tick swaps 0 and 1. A row in state 2 has no box to tick and is left alone.
  if (tick < 2) SetCellPicture2(fpSpreadSendList, 2, row, SmsCheckPicture(1 - tick));
}

// Inverts each row on its own instead of copying the check box: states 1, 0, 2 become 0, 1, 2.
// Rows ticked by hand before are therefore unticked.
void frmSMSMain::chkAll_Click() {
  if (gBusy) return;
  fpSpreadSendList->SetReDraw(false);
  for (int r = 1; r <= fpSpreadSendList->MaxRows(); ++r) {
    const int tick = SmsHistoryTick(fpSpreadSendList, r);
    if (tick < 2) SetCellPicture2(fpSpreadSendList, 2, r, SmsCheckPicture(1 - tick));
  }
  fpSpreadSendList->SetReDraw(true);
}

// True only when every ticked row was cancelled. On false, `cancelled` still counts those that
// were, also when a lost connection cannot be reopened and the remaining rows go untried.
bool frmSMSMain::CancelTickedSMS(int& cancelled) {
  cancelled = 0;
  if (!DBOpenSmsGatewayWithRetry()) return false;
  bool all = true;
  for (int r = 1; r <= fpSpreadSendList->MaxRows(); ++r) {
    if (SmsHistoryTick(fpSpreadSendList, r) != 1) continue;
    // Every ticked row is tried: one that went meanwhile stops no other.
    if (CancelSMS(GetCellText(fpSpreadSendList, 1, r).toInt()))
      ++cancelled;
    else
      all = false;
    // A reported error closed the connection: the rest are tried on a new one.
    if (!gAdoConn && !DBOpenSmsGatewayWithRetry()) return false;
  }
  DBCloseAll();
  return all;
}

void frmSMSMain::BtnSendListFun_Click(int index) {
  if (gBusy) return;
  if (SmsSenderHandlers* h = CurrentSmsSenderHandlers(); h && h->HistoryCommand(*this, index)) return;
  Spread* s = fpSpreadSendList;
  if (s->MaxRows() == 0) return;
  switch (index) {
    case 0: {
      // Without an active row the first one is shown; the check above ensures that it exists.
      const int row = qMax(1, s->ActiveRow());
      auto& detail = forms::Get<dlgSMSShowDetail>();
      // Passes the key and the month of sending: "2026-05-20 10:00:00" in column 8 gives
      // "2026-05".
      detail.Sp_SMSDeTail(GetCellText(s, 1, row).toInt(), GetCellText(s, 8, row).left(7));
      detail.ShowModal();
      break;
    }
    case 1: {
      // Counted before the question, so the question and the result message use the same total
      // even if messages go out while the user decides.
      const int ticked = SmsTickedForCancel(s);
      if (ticked == 0) return;
      if (MsgBox(QStringLiteral("예약취소 : 총") + SmsHistoryCount(ticked) +
                     QStringLiteral("건에 대한 문자메시지를 예약취소 하시겠습니까.?"),
                 vbYesNo + vbQuestion, QStringLiteral("예약취소")) != vbYes)
        return;
      int cancelled = 0;
      if (CancelTickedSMS(cancelled))
        MsgBox(QStringLiteral("취소성공 : 정상적으로 ") + SmsHistoryCount(cancelled) +
                   QStringLiteral("건에 대한 문자메시지를 예약 취소 하였습니다.!"),
               vbOKOnly + vbInformation, QStringLiteral("문자메시지"));
      else
        MsgBox(QStringLiteral("취소결과 : 총 %1건 중 %2건을 예약취소 하였습니다. %3건은 취소하지 못했습니다.")
                   .arg(SmsHistoryCount(ticked), SmsHistoryCount(cancelled), SmsHistoryCount(ticked - cancelled)),
               vbOKOnly + vbExclamation, QStringLiteral("문자메시지"));
      // Runs after a partial cancel too, so the list drops the cancelled rows and shows the new
      // state of the others. The search closes its connection before LoadSMSAccount opens another.
      BtnSendListSerch_Click();
      LoadSMSAccount();
      break;
    }
    case 2: SpreadToExcel(s, this, QStringLiteral("문자메시지 발송내역"), 0); break;
    default: break;
  }
}

// --- monthly statistics ---------------------------------------------------

QString SmsReceiveRateText(qint64 delivered, qint64 total) {
  // Guards the division below. There, adding `total` over a divisor of 2 * total adds one half
  // before the integer division cuts: 125 of 1000 gives (25000 + 1000) / 2000 = 13. No fraction is
  // rounded twice on the way.
  if (total <= 0) return QString();
  // Whole percent, half away from zero, from the counts themselves.
  return QString::number((200 * delivered + total) / (2 * total)) + u'%';
}

// SetValue acts on the current cell, so column and row have to be set first.
void SetSendSumValue(Spread* s, int col, int row, const QString& value) {
  s->SetCol(col);
  s->SetRow(row);
  s->SetValue(value);
}

// Columns A to L are the months 1 to 12, so row 2 gets SUM(A2:L2). The rate goes in as finished
// text with its percent sign, whereas the months' rates are numbers.
void ShowSendSumYear(Spread* s, qint64 delivered, qint64 total) {
  for (int r = 1; r <= 3; ++r) {
    s->SetCol(13);
    s->SetRow(r);
    s->SetFormula(QStringLiteral("SUM(A%1:L%1)").arg(r));
  }
  s->SetText(13, 4, SmsReceiveRateText(delivered, total));
}

void InitSendSumGrid(Spread* s) {
  InitSpread(s);
  s->SetSelBackColor(Spread::Rgb(0xC3, 0xDD, 0xF8));
  s->SetSelForeColor(Spread::Rgb(0, 0, 0xFF));
  s->SetMaxCols(13);
  s->SetMaxRows(4);
  s->SetRowHeight(0, 17);
  s->SetRowHeight(-1, 20);
  s->SetColWidth(0, 8);
  for (int m = 1; m <= 12; ++m) {
    s->SetText(m, 0, QString::number(m) + QStringLiteral("월"));
    s->SetColWidth(m, 7);
    SetColNumber(s, m);
  }
  s->SetText(13, 0, QStringLiteral("전체합계"));
  s->SetColWidth(13, 8);
  SetColAlign(s, 13, 1);
  const char* const heads[] = {"전체", "성공", "실패", "수신율"};
  for (int r = 1; r <= 4; ++r) s->SetText(0, r, QString::fromUtf8(heads[r - 1]));
  SetCellColor2(s, -1, 1, Spread::Rgb(0xF0, 0xF0, 0xF0), 0);
  SetCellColor2(s, -1, 2, Spread::Rgb(0xE8, 0xEC, 0xF3), Spread::Rgb(0, 0, 0xFF));
  SetCellColor2(s, -1, 3, Spread::Rgb(0xFD, 0xF1, 0xE3), Spread::Rgb(0xFF, 0, 0));
  SetCellColor2(s, -1, 4, Spread::Rgb(0xF0, 0xF0, 0xF0), 0);
}

// Runs the procedure once per month, with a period such as "202603". A failure part way leaves the
// months already shown and skips the year's column, so no partial sum appears as the year's.
void LoadSendSum(Spread* s, const QString& year) {
  BusyGuard busy(s->window());
  if (!DBOpenSmsGatewayWithRetry()) return;
  const QString owner = QString(gOwnRegNo).remove(u'-');
  const QString yyyy = QString(year).remove(u'-');
  qint64 sumT = 0, sumY = 0;
  for (int m = 1; m <= 12; ++m) {
    if (!DBOpenRecordset(QStringLiteral("EXEC sR_SendSum ?, ?"),
                         {owner, yyyy + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'))}))
      return;
    if (gAdoRs->Eof()) continue;
    const qint64 t = gAdoRs->Text(QStringLiteral("TCnt")).trimmed().toLongLong();
    const qint64 y = gAdoRs->Text(QStringLiteral("YCnt")).trimmed().toLongLong();
    const qint64 n = gAdoRs->Text(QStringLiteral("NCnt")).trimmed().toLongLong();
    // Zero counts are left blank, so a month with one failure shows only its total and its
    // failure. The SUM formulas are not affected by blanks.
    if (t != 0) SetSendSumValue(s, m, 1, QString::number(t));
    if (y != 0) SetSendSumValue(s, m, 2, QString::number(y));
    if (n != 0) SetSendSumValue(s, m, 3, QString::number(n));
    // No sends, no rate: a month of TCnt 0 stays empty.
    if (y != 0 && t != 0) SetSendSumValue(s, m, 4, QString::number(double(y) / double(t) * 100.0, 'g', 17));
    // Counts are added up, not rates, so a month with many messages weighs more in the year's rate
    // than one with few.
    sumT += t;
    sumY += y;
  }
  DBCloseAll();
  ShowSendSumYear(s, sumY, sumT);
}

void frmSMSMain::ShowSendSum() {
  if (SmsSenderHandlers* h = CurrentSmsSenderHandlers(); h && h->ShowStatistics(*this)) return;
  fpSpreadMonth->SetReDraw(false);
  InitSendSumGrid(fpSpreadMonth);
  fpSpreadMonth->SetReDraw(true);
  // The combo's text carries a suffix after the year: "2026년" gives "2026". The grid was rebuilt
  // just above, so months without sends do not keep another year's figures.
  LoadSendSum(fpSpreadMonth, CbMonthYear->currentText().left(4));
}

void frmSMSMain::CbMonthYear_Click() {
  if (!gBusy) ShowSendSum();
}

void frmSMSMain::BtnMonthExcel_Click() {
  if (gBusy) return;
  if (SmsSenderHandlers* h = CurrentSmsSenderHandlers(); h && h->ExportStatistics(*this)) return;
  SpreadToExcel(fpSpreadMonth, this, QStringLiteral("발송현황"), 0);
}
