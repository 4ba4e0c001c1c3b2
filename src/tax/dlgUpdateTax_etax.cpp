// The electronic issue of the tax invoice editor: the invoice is checked and
// recomputed as the save will store it, sent to the e-tax service, and saved
// with the document number the service gave.
#include "tax/dlgUpdateTax.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "platform/etax/ETaxClient.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/InputBox.h"
#include "platform/forms/MsgBox.h"
#include "settings/ModGetSetupData.h"
#include "tax/ModMakeTax.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace vb;

namespace {

// The editor's fields as the issue document reads them.
tax::ETaxBillFields TaxBillFieldsOf(const dlgUpdateTax& d) {
  tax::ETaxBillFields f;
  for (int i = 0; i < 6; ++i) {
    f.supplier[i] = d.LblInputTax(i)->text();
    f.buyer[i] = d.LblOutPutTax(i)->text();
  }
  for (int i = 0; i < 4; ++i) {
    auto box = [&](int k) { return d.TxtTax1(7 * i + k)->text(); };
    f.lines[i] = {box(0), box(1), box(2), box(3), box(4), box(5), box(6)};
  }
  f.taxExempt = !d.Option1(0)->isChecked();
  f.purchase = d.TaxKind() == QLatin1String("IN");
  for (int i = 0; i < 2; ++i) f.bookBoxes[i] = d.TxtTaxIndex(i)->text();
  for (int i = 0; i < 6; ++i) f.serialBoxes[i] = d.TxtTaxIndex(2 + i)->text();
  f.issueDate = d.DTPMakeDt->Date().toString(QStringLiteral("yyyy-MM-dd"));
  f.supplyTotal = TagOf(d.LblTaxAmt(1));
  f.vatTotal = TagOf(d.LblTaxVatAmt(1));
  f.grandTotal = TagOf(d.LblTaxTotalAmt);
  f.remark = d.TxtTax(0)->text();
  f.claim = d.OptTaxType(0)->isChecked();
  f.cash = d.TxtTax(1)->text();
  f.cheque = d.TxtTax(2)->text();
  f.bill = d.TxtTax(3)->text();
  f.onCredit = d.TxtTax(4)->text();
  f.email = d.LblEmail->text();
  f.contact = d.LblStaff->text();
  f.phone = d.LblTelNo->text();
  return f;
}

}  // namespace

void dlgUpdateTax::BtnETax_Click() {
  if (gBusy != 0 || saving_) return;
  if (RefuseIssued(TagOf(TxtETaxNo).trimmed())) return;
  if (!CheckBeforeIssue()) return;
  if (!CheckETaxSetup()) return;
  if (LblEmail->text().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("전자세금계산서 발행 : 수신하신 발행처에 대한 이메일 주소가 없습니다. [확인]후 이메일 주소를 "
                          "기재하여 주십시오!"),
           vbCritical, QStringLiteral("필수 : 이메일주소"));
    LblEmail->setText(forms::InputBox(this, QStringLiteral("전자세금계산서를 수신하실 이메일 주소를 기재하여 주십시오.!"),
                                      QStringLiteral("전자세금계산서")));
  }
  const QString number = SendETaxInvoice();
  if (number.isEmpty() || SaveInvoice()) return;
  // Issued but not stored: the number stays in the editor, so the next save
  // stores it without a second issue.
  MsgBox(QStringLiteral("전자발행 확인 : 전자세금계산서는 발행되었으나(문서번호 : ") + number +
             QStringLiteral(") 세금계산서를 저장하지 못하였습니다. 다시 전자발행하지 마시고 [발행(F2)]으로 저장하여 "
                            "주십시오.!"),
         vbExclamation, QStringLiteral("전자세금계산서"));
}

// What the save would refuse is refused before anything is sent, and the
// lines are recomputed, so the service gets the amounts the save stores.
bool dlgUpdateTax::CheckBeforeIssue() {
  if (!CheckBeforeSave()) return false;
  SetTaxCalcu();
  if (!CheckLineRange()) return false;
  bool read = false, taken = false;
  QString issued;
  Trap([&] {
    if (!DBOpenConnectionWithRetry()) return;
    read = NumbersTaken(taken);
    // Another workstation may have issued the stored invoice meanwhile.
    const qint64 key = record.key.toLongLong();
    if (read && !pboolAdd && key != 0) {
      read = DBOpenRecordset(QStringLiteral("SELECT ETaxNo FROM TaxMst WHERE TaxCd = ?"), {key});
      if (read && !gAdoRs->Eof()) issued = gAdoRs->Text(0).trimmed();
    }
    DBCloseAll();
  });
  if (!read) return false;
  if (taken) RefuseTakenNumbers();
  return !taken && !RefuseIssued(issued);
}

// An invoice with an e-tax number is a legal document already: a second
// issue would leave the first one uncancellable.
bool dlgUpdateTax::RefuseIssued(const QString& number) {
  if (number.isEmpty()) return false;
  MsgBox(QStringLiteral("전자발행 확인 : 이미 전자세금계산서가 발행된 세금계산서입니다.(문서번호 : ") + number +
             QStringLiteral(") 다시 전자발행할 수 없습니다."),
         vbExclamation, QStringLiteral("전자세금계산서"));
  return true;
}

// The document number the service gave, shown in TxtETaxNo; empty when
// nothing was issued (every failure has been shown).
QString dlgUpdateTax::SendETaxInvoice() {
  if (!CheckRightPrint(QStringLiteral("D0001"))) return QString();
  if (!CheckETaxSetup()) return QString();
  QString reply;
  const bool answered = Trap([&] {
    const QString document = tax::BuildHiworksBillData(TaxBillFieldsOf(*this));
    const tax::ETaxAccount account = tax::CurrentETaxAccount();
    // The call blocks; no other command of the editor starts meanwhile.
    BusyGuard busy(this);
    reply = etax::MakeClient()->SendBill(account.domain, account.linkKey, account.userId, account.partnerId, document);
  });
  if (!answered) return QString();
  if (reply.left(4) != QLatin1String(etax::kSuccessCode)) {
    ShowETaxError(reply.left(4));
    return QString();
  }
  const QString number = reply.mid(5, 32);
  TxtETaxNo->setText(QStringLiteral("문서번호 : ") + number);
  SetTagOf(TxtETaxNo, number);
  return number;
}
