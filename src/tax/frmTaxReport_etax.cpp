// The tax invoice list with the e-tax service: the cancel of an issued
// document before its invoice is deleted, the service's site, and the
// statuses of the listed documents brought into the invoices.
#include "tax/frmTaxReport.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "platform/db/Ado.h"
#include "platform/etax/ETaxClient.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "tax/ModMakeTax.h"

#include <QLabel>

using namespace vb;

namespace {

struct TaxSyncAnswer {
  QString documentNo;
  QString status;
};

}  // namespace

// True when the service has cancelled the document, now or before. The
// cancelled status is stored on the invoice at once, so a delete that fails
// afterwards leaves the record, and the next delete does not cancel again.
bool frmTaxReport::CancelETaxDocument(qint64 key, const QString& documentNo) {
  bool read = false;
  QString status;
  OnConnection([&] {
    read = DBReadRows(QStringLiteral("SELECT E_Tax_Status FROM TaxMst WHERE TaxCd = ?"), {key},
                      [&](const adodb::Cursor& row) { status = row.Text(QStringLiteral("E_Tax_Status")).trimmed(); });
  });
  if (!read) return false;
  if (status == tax::kETaxCancelledStatus) return true;

  QString reply;
  const bool answered = Trap([&] {
    const tax::ETaxAccount account = tax::CurrentETaxAccount();
    BusyGuard busy(this);
    reply = etax::MakeClient()->CancelBill(account.domain, account.linkKey, account.userId, account.partnerId,
                                           documentNo);
  });
  if (!answered) return false;
  if (reply.left(4) != QLatin1String(etax::kSuccessCode)) {
    ShowETaxError(reply.left(4));
    return false;
  }
  bool stored = false;
  OnConnection([&] {
    stored = DBExecuteChanged(QStringLiteral("UPDATE TaxMst SET E_Tax_Status = ? WHERE TaxCd = ?"),
                              {tax::kETaxCancelledStatus, key});
  });
  return stored;
}

void frmTaxReport::OpenETaxSite() {
  Trap([] {
    const tax::ETaxAccount account = tax::CurrentETaxAccount();
    etax::MakeClient()->OpenBillPage(account.linkKey, account.userId, account.domain);
  });
}

// Asks the service for the status of every listed document, then writes each
// answer into the invoices of that document number. Done is said only when
// every write succeeded; otherwise how many did not.
void frmTaxReport::SyncETaxStatus() {
  const int rows = fpSpread->MaxRows();
  QList<TaxSyncAnswer> answers;
  int failed = 0;
  bool finished = false;
  {
    BusyGuard busy(this);
    LblETaxStatus->show();
    answers.reserve(rows);
    const bool asked = Trap([&] {
      const tax::ETaxAccount account = tax::CurrentETaxAccount();
      std::unique_ptr<etax::ETaxClient> client;
      const int documentCol = ColumnOf("ETaxNo");
      for (int r = 1; r <= rows; ++r) {
        LblETaxStatus->setText(QStringLiteral("국세청 전송결과 확인중 .....") + QString::number(r) + QStringLiteral(" / ") +
                               QString::number(rows));
        LblETaxStatus->repaint();
        const QString documentNo = GetCellText(fpSpread, documentCol, r).trimmed();
        if (documentNo.isEmpty()) continue;
        if (!client) client = etax::MakeClient();
        const QStringList parts =
            client->GetBillStatus(account.partnerId, account.userId, account.linkKey, account.domain, documentNo, 1)
                .split(QStringLiteral("||"));
        if (parts.size() >= 2) answers.append({parts.at(0), parts.at(1)});
      }
    });
    if (asked && !answers.isEmpty()) {
      bool wrote = false;
      const bool open = OnConnection([&] {
        for (int p = 0; p < answers.size(); ++p) {
          LblETaxStatus->setText(QStringLiteral("국세청결과 시스템에 반영중 .....") + QString::number(p) +
                                 QStringLiteral(" / ") + QString::number(answers.size()));
          LblETaxStatus->repaint();
          const QString documentNo = answers.at(p).documentNo.trimmed();
          if (documentNo.isEmpty()) continue;
          // A reported failure closed the connection; the next write opens it again.
          if (!gAdoConn && !DBOpenConnectionWithRetry()) {
            failed += answers.size() - p;
            break;
          }
          if (!DBExecute(QStringLiteral("UPDATE TaxMst SET E_Tax_Status = ? WHERE ETaxNo = ?"),
                         {TextOrNull(answers.at(p).status.trimmed().left(1)), documentNo})) {
            ++failed;
            busy.Renew();
          }
        }
        wrote = true;
      });
      // No connection: nothing was written, which the message counts.
      if (!open) failed = answers.size();
      finished = wrote || !open;
    }
    LblETaxStatus->hide();
  }
  // Nothing answered, or a run-time error that has been reported: no message, no reload.
  if (!finished) return;
  if (failed == 0)
    MsgBox(QStringLiteral("국세청 전송결과 : 시스템에 국세청 전송결과를 성공적으로 반영 하였습니다.!"), vbInformation,
           QStringLiteral("결과반영"));
  else
    MsgBox(QStringLiteral("국세청 전송결과 : 국세청 전송결과 중 ") + QString::number(failed) +
               QStringLiteral("건을 시스템에 반영하지 못하였습니다. 다시 [(전자)TAX 결과]를 실행하여 주십시오.!"),
           vbExclamation, QStringLiteral("결과반영"));
  BtnSerch_Click();
}
