#include "quorrel/QuorrelWindow.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModMakeSMS.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/Form.h"
#include "platform/grid/Spread.h"
#include "quorrel/QuorrelMain.h"
#include "quorrel/QuorrelService.h"
#include "sms_sender/SenderCombos.h"
#include "sms_sender/SmsTemplates.h"
#include "sms_sender/UserSMSFileRead.h"
#include "sms_sender/dlgSMSGroupSelect.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QVersionNumber>

namespace quorrel {
namespace {

class QuorrelHandlers final : public SmsSenderHandlers {
 public:
  QString Caption() const override { return QStringLiteral("Quorrel"); }
  bool HasGroupSendView() const override { return false; }
  QString CallbackNumber() const override { return gAccountTelNo; }

  void Load(frmSMSMain& w) override {
    SetBusy(-1, &w);
    w.InitTemplateBuffer();
    InitPerSendGrid(w.fpSpread);
    w.CbSerch->setCurrentIndex(0);
    FillYearCombo(w.CbMonthYear);  // 2010 to next year, this year chosen
    const QDate today = appclock::Today();
    w.DTPSendDt(0)->SetDate(today);
    w.DTPSendDt(1)->SetDate(today);
    w.txtSendNo->setText(gAccountTelNo);
    SetBusy(0, &w);
  }

  void FirstActivate(frmSMSMain& w) override {
    SetBusy(-1, &w);
    w.lblVersion->setText(VersionText(QApplication::applicationVersion()));
    if (!DBOpenTenant()) DBOpenTenant();
    SetComboSMSTempL(w.CbTempCd, QString());
    // No category: no templates.
    if (w.CbTempCd->count() > 0 && w.CbTempCd->currentIndex() >= 0)
      LoadTemplateList(w.fpSpreadHidden, w.CbTempCd->currentData().toInt());
    else
      w.fpSpreadHidden->SetMaxRows(0);
    quorrel::ShowTemplatePage(w, kSmsPerSendCards, 0);
    DBCloseAll();
    quorrel::ReadSMSFile(w);
    SetBusy(0, &w);
  }

  void ShowTemplatePage(frmSMSMain& w, int view, int page) override { quorrel::ShowTemplatePage(w, view, page); }

  void Unloaded(frmSMSMain&) override { QuorrelEnd(); }
};

}  // namespace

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
  gBusy = 0;
  DBErrorMessage(0, QString());
}

void ReadSMSFile(frmSMSMain& w) {
  QFile file(SmsFilePath());
  if (!file.exists()) return;
  SetMousePointer(vbHourglass);
  if (file.open(QIODevice::ReadOnly)) {
    const QByteArray data = file.readAll();
    const int n = int(data.size() / kSmsRecordBytes);
    Spread* grid = w.fpSpread;
    grid->SetMaxRows(n > 0 ? n + 20 : 20);
    // The numbers already in the visible rows, without their separators.
    QSet<QString> taken;
    for (int r = 1; r <= grid->MaxRows(); ++r) {
      if (grid->IsRowHidden(r)) continue;
      const QString key = SmsPhoneKey(grid->GetText(3, r).trimmed());
      if (!key.isEmpty()) taken.insert(key);
    }
    int k = 1;
    for (int i = 0; i < n; ++i) {
      const QByteArray record = data.mid(qsizetype(i) * kSmsRecordBytes, kSmsRecordBytes);
      const QString phone = SmsRecordField(record.constData(), 2);
      if (phone.isEmpty() || !IsMobilePhone(phone)) continue;
      const QString key = SmsPhoneKey(phone);
      if (taken.contains(key)) continue;
      taken.insert(key);
      grid->SetText(1, k, QString::number(k));
      grid->SetText(2, k, SmsRecordField(record.constData(), 1));
      grid->SetText(3, k, phone);
      ++k;
    }
  }
  SetMousePointer(vbDefault);
  gBusy = 0;
}

}  // namespace quorrel
