/*
 * Gives the shared SMS main window this program's own behaviour through one handler object. Load
 * lays the window out, then FirstActivate fills it from the database and, once the connection is
 * closed, from the recipient file. Send counts the numbers in the per-person grid, checks the
 * message and the sender's number, and hands over to the send dialog. The history and statistics
 * handlers pass the window to helpers. The grid fpSpread ties the steps together: Load prepares
 * it, ReadSMSFile fills it and Send counts its rows.
 */
#include "quorrel/QuorrelWindow.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModMakeSMS.h"
#include "core/ModSpread.h"
#include "core/UserSetMakeEXCEL.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "quorrel/QuorrelHistory.h"
#include "quorrel/QuorrelMain.h"
#include "quorrel/QuorrelService.h"
#include "quorrel/QuorrelStatistics.h"
#include "quorrel/QuorrelTransport.h"
#include "sms_sender/SenderCombos.h"
#include "sms_sender/SmsTemplates.h"
#include "sms_sender/UserSMSFileRead.h"
#include "sms_sender/dlgSMSGroupSelect.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSet>
#include <QVersionNumber>

namespace quorrel {
namespace {

// Holds no data of its own: whatever the methods work on comes in with the window or from globals
// such as gAccountTelNo, so one instance is enough.
class QuorrelHandlers final : public SmsSenderHandlers {
 public:
  QString Caption() const override { return QStringLiteral("Quorrel"); }
  bool HasGroupSendView() const override { return false; }
  QString CallbackNumber() const override { return gAccountTelNo; }

  void Load(frmSMSMain& w) override {
    BusyGuard busy(&w);
    w.InitTemplateBuffer();
    InitPerSendGrid(w.fpSpread);
    w.CbSerch->setCurrentIndex(0);
    // Its log's states, as this sender names them.
    const char* const states[] = {" 전체", " 예약중", " 완료", " 실패"};
    for (int i = 0; i < 4; ++i) w.OptSendStatus(i)->setText(QString::fromUtf8(states[i]));
    FillYearCombo(w.CbMonthYear);  // 2010 to next year, this year chosen
    // Read once, so both ends of the search range get the same date even when the load runs across
    // midnight.
    const QDate today = appclock::Today();
    w.DTPSendDt(0)->SetDate(today);
    w.DTPSendDt(1)->SetDate(today);
    w.txtSendNo->setText(gAccountTelNo);
  }

  void FirstActivate(frmSMSMain& w) override {
    BusyGuard busy(&w);
    w.lblVersion->setText(VersionText(QApplication::applicationVersion()));
    // A failed open is tried once more.
    if (!DBOpenTenant()) DBOpenTenant();
    // The categories come first, because the template list is loaded by the code of the chosen
    // one.
    SetComboSMSTempL(w.CbTempCd, QString());
    // No category: no templates.
    if (w.CbTempCd->count() > 0 && w.CbTempCd->currentIndex() >= 0)
      LoadTemplateList(w.fpSpreadHidden, w.CbTempCd->currentData().toInt());
    else
      w.fpSpreadHidden->SetMaxRows(0);
    // Draws the first page from the hidden grid, so it has to follow the fill or the clearing
    // above.
    quorrel::ShowTemplatePage(w, kSmsPerSendCards, 0);
    DBCloseAll();
    quorrel::ReadSMSFile(w);
  }

  // The namespace has to be named here: a plain ShowTemplatePage would find this member and call
  // itself without end.
  void ShowTemplatePage(frmSMSMain& w, int view, int page) override { quorrel::ShowTemplatePage(w, view, page); }

  void Unloaded(frmSMSMain&) override { QuorrelEnd(); }

  // Returns true for a refusal as well as for an opened dialog, so the result does not tell
  // whether anything was sent.
  bool Send(frmSMSMain& w) override {
    // Changes made in the settings take effect at once.
    LoadSMSSetup();
    // Two counts: hidden rows satisfy the check for a number but are not targets. With three
    // numbers, one of them in a hidden row, withNumber is 3 and targets is 2.
    int withNumber = 0, targets = 0;
    for (int r = 1; r <= w.fpSpread->MaxRows(); ++r) {
      if (GetCellText(w.fpSpread, 3, r).trimmed().isEmpty()) continue;
      ++withNumber;
      if (!w.fpSpread->IsRowHidden(r)) ++targets;
    }
    const QString callback = w.txtSendNo->text().trimmed();
    auto refuse = [](const char* text, QWidget* focus) {
      MsgBox(QString::fromUtf8(text), vb::vbOKOnly + vb::vbCritical, QStringLiteral("문자메시지"));
      focus->setFocus();
      return true;
    };
    // The checks run in a fixed order and stop at the first that fails, so the user gets one
    // message and the focus lands on the field it concerns.
    if (w.TxtPerSendMsg->toPlainText().trimmed().isEmpty())
      return refuse("문자메시지 내용을 입력하여 주십시오.", w.TxtPerSendMsg);
    if (withNumber == 0) return refuse("문자메시지를 받는사람 번호를 입력하여 주십시오.", w.fpSpread);
    if (callback.isEmpty()) return refuse("문자메시지를 보내는 사람번호를 입력하여 주십시오.", w.txtSendNo);
    // The length counts separators too: "02-555-0100" has 11 characters.
    if (callback.size() < 9) return refuse("올바른 보내는 사람번호를 입력하여 주십시오.", w.txtSendNo);
    OpenSendDialog(targets);
    return true;
  }

  bool SearchHistory(frmSMSMain& w) override {
    SearchSendList(w);
    return true;
  }
  bool HistoryClick(frmSMSMain& w, int col, int row) override {
    SendListClick(w, col, row);
    return true;
  }
  bool HistoryCommand(frmSMSMain& w, int index) override {
    SendListCommand(w, index);
    return true;
  }
  bool ShowStatistics(frmSMSMain& w) override {
    w.fpSpreadMonth->SetReDraw(false);
    InitSendSumGridWeb(w.fpSpreadMonth);
    w.fpSpreadMonth->SetReDraw(true);
    // The combo's entries read like "2026년"; the first four characters are the year.
    LoadSendSumWeb(w.fpSpreadMonth, w.CbMonthYear->currentText().left(4));
    return true;
  }
  bool ExportStatistics(frmSMSMain& w) override {
    SpreadToExcel(w.fpSpreadMonth, &w, QStringLiteral("월별발송현황"), 1);
    return true;
  }
};

}  // namespace

// The object is made on the first call and lives until the program ends, so the reference may be
// kept.
SmsSenderHandlers& WindowHandlers() {
  static QuorrelHandlers handlers;
  return handlers;
}

QString VersionText(const QString& applicationVersion) {
  const QVersionNumber v = QVersionNumber::fromString(applicationVersion);
  return QStringLiteral("Version : %1.%2.0.%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
}

void ShowTemplatePage(frmSMSMain& w, int view, int page) {
  if (view == kSmsPerSendCards || view == kSmsTemplateCards) ::ShowTemplatePage(w, view, page);
  SetMousePointer(vbDefault);
  DBErrorMessage(0, QString());
}

void ReadSMSFile(frmSMSMain& w) {
  QFile file(SmsFilePath());
  if (!file.exists()) return;
  SetMousePointer(vbHourglass);
  if (file.open(QIODevice::ReadOnly)) {
    const QByteArray data = file.readAll();
    // Whole-number division drops an incomplete record at the end of the file.
    const int n = int(data.size() / kSmsRecordBytes);
    Spread* grid = w.fpSpread;
    // The rows follow the number of records, not of accepted ones: two records with the same phone
    // still make 22 rows.
    grid->SetMaxRows(n > 0 ? n + 20 : 20);
    // The numbers already in the visible rows, without their separators.
    QSet<QString> taken;
    for (int r = 1; r <= grid->MaxRows(); ++r) {
      if (grid->IsRowHidden(r)) continue;
      const QString key = SmsPhoneKey(grid->GetText(3, r).trimmed());
      if (!key.isEmpty()) taken.insert(key);
    }
    // The target row advances apart from the record index, so skipped records leave no gaps in the
    // grid or its numbering.
    int k = 1;
    for (int i = 0; i < n; ++i) {
      const QByteArray record = data.mid(qsizetype(i) * kSmsRecordBytes, kSmsRecordBytes);
      const QString phone = SmsRecordField(record.constData(), 2);
      if (phone.isEmpty() || !IsMobilePhone(phone)) continue;
      const QString key = SmsPhoneKey(phone);
      if (taken.contains(key)) continue;
      // Entered at once, so a repeat later in the same file is dropped too: after "010-1234-5678",
      // a record with "01012345678" has the same key and is passed over. The grid keeps the first
      // one as it was written.
      taken.insert(key);
      grid->SetText(1, k, QString::number(k));
      grid->SetText(2, k, SmsRecordField(record.constData(), 1));
      grid->SetText(3, k, phone);
      ++k;
    }
  }
  SetMousePointer(vbDefault);
}

}  // namespace quorrel
