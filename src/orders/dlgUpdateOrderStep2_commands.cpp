// The other toolbar commands of the order form (tax invoice, contract,
// partial return, the two spreadsheet lists) and the tracking button. They
// prepare and open other screens by name; they write nothing themselves.
#include "orders/dlgUpdateOrderStep2.h"

#include "codes/CodePickerTargets.h"
#include "messaging/ModMakeEMail.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModMakeSMS.h"
#include "core/ModfuncModule.h"
#include "core/ModWebPage.h"
#include "core/ScreenServices.h"
#include "core/ScreenValues.h"
#include "core/TaxInvoiceLink.h"
#include "core/UserAdminView.h"
#include "orders/OrderExtension.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

using namespace vb;

namespace {

void SetChildText(Form* f, const QString& name, const QString& text) {
  if (auto* e = Child<QLineEdit>(f, name)) e->setText(text);
  else if (auto* l = Child<QLabel>(f, name)) l->setText(text);
}

void SetChildTag(Form* f, const QString& name, const QString& tag) {
  if (auto* o = Child<QObject>(f, name)) o->setProperty("Tag", tag);
}

}  // namespace

void dlgUpdateOrderStep2::OtherCommand(int index) {
  const QString key = RentKeyTag().trimmed();
  switch (index) {
    case 2: {
      if (!CheckRightInsert(QStringLiteral("D0001"))) return;
      // An order that has its invoice is not invoiced again.
      if (!key.isEmpty()) {
        if (!DBOpenConnection() && !DBOpenConnection()) return;
        if (!DBOpenRecordset(QStringLiteral("SELECT RTaxNo FROM RentOrder WHERE RentKey = ?"), {key.toLongLong()}))
          return;
        const QString taxNo = gAdoRs->Eof() ? QString() : gAdoRs->Text(0).trimmed();
        DBCloseAll();
        if (!taxNo.isEmpty()) {
          MsgBox(QStringLiteral("세금계산서 : 이미 세금계산서가 발행된 대여건입니다. (") + taxNo + u')', vbExclamation,
                 QStringLiteral("세금계산서"));
          return;
        }
      }
      Form* tax = forms::GetByName(QStringLiteral("dlgUpdateTax"));
      if (!tax) return;
      forms::SetMember(tax, "pboolAdd", true);
      forms::Call(tax, "SetShowTaxType", {QStringLiteral("OUT")});
      for (int i = 0; i < 6; ++i) SetChildText(tax, QStringLiteral("LblOutPutTax(%1)").arg(i), QString());
      const QString cust = TagOf(txtUpdate(2)).trimmed();
      if (!cust.isEmpty()) {
        if (!DBOpenConnection() && !DBOpenConnection()) return;
        if (DBOpenRecordset(QStringLiteral("SELECT CustCd, CustNm, JuminNo, CorpNm, RePreNm, TelNo, Address1, Address2, "
                                           "UpTae, JongMok, BCustNm, BTelNo, MailAddr FROM Customer "
                                           "WHERE CustCd = ?"),
                            {cust.toLongLong()}) &&
            !gAdoRs->Eof()) {
          const adodb::Recordset& rs = *gAdoRs;
          auto t = [&](const char* c) { return rs.Text(QString::fromLatin1(c)).trimmed(); };
          BusyGuard busy(this);
          SetChildTag(tax, QStringLiteral("BtnItemSelect(1)"), cust);
          SetChildText(tax, QStringLiteral("LblOutPutTax(0)"), t("JuminNo"));
          SetChildText(tax, QStringLiteral("LblOutPutTax(1)"), t("CorpNm"));
          SetChildText(tax, QStringLiteral("LblOutPutTax(2)"), t("RePreNm").isEmpty() ? t("CustNm") : t("RePreNm"));
          SetChildText(tax, QStringLiteral("LblOutPutTax(3)"), t("Address1") + u' ' + t("Address2"));
          SetChildText(tax, QStringLiteral("LblOutPutTax(4)"), t("UpTae"));
          SetChildText(tax, QStringLiteral("LblOutPutTax(5)"), t("JongMok"));
          SetChildText(tax, QStringLiteral("LblStaff"), t("BCustNm"));
          SetChildText(tax, QStringLiteral("LblEmail"), t("MailAddr"));
          SetChildText(tax, QStringLiteral("LblTelNo"), t("BTelNo"));
          // A customer, person or firm, is a customer: its key goes to CustCd.
          SetChildTag(tax, QStringLiteral("lblCustCorp"), QStringLiteral("CUST"));
        }
        DBCloseAll();
      }
      // A tax invoice is taxable, whatever VAT choice the order has: the
      // order's total is shown as a price with VAT included and split, so the
      // invoice comes to what the customer pays. Tax-exempt is the user's choice.
      if (auto* option = Child<QRadioButton>(tax, QStringLiteral("Option2(0)"))) option->setChecked(true);
      bool ok = false;
      const double total = txtUpdate(17)->text().trimmed().remove(u',').toDouble(&ok);
      const qint64 amount = ok ? std::llround(total) : 0;
      qint64 net = amount, vat = 0;
      SplitVatIncluded(amount, net, vat, decimal::Rounding::HalfEven);  // the invoice's rounding
      const QDate today = appclock::Today();
      forms::Call(tax, "SetLine",
                  {1, today.toString(QStringLiteral("yyyy-MM-dd")), QStringLiteral("대여요금"), QStringLiteral("1"),
                   amount > 0 ? Won(amount, WonZero::Shown) : QString(), amount > 0, amount > 0 ? net : 0,
                   amount > 0 ? vat : 0});
      SetChildText(tax, QStringLiteral("TxtTax(0)"), BCustNm->currentText().trimmed());
      // The invoice's number shows here once it is saved for this order.
      if (auto* link = dynamic_cast<TaxInvoiceLink*>(tax))
        link->ConnectOrder(this, RentKeyTag(), [this](const QString& number) { LblTaxNo->setText(number); });
      else
        forms::SetMember(tax, "pFrm", RentKeyTag());
      tax->ShowModal();
      return;
    }
    case 3:
    case 4:
      // Both need the stored order; a new one is refused in words, not by a
      // conversion error.
      if (key.isEmpty()) {
        MsgBox(QStringLiteral("저장확인 : 대여건을 먼저 저장하신후 사용하시길 바랍니다."), vbExclamation,
               index == 3 ? QStringLiteral("계약서") : QStringLiteral("부분반납"));
        return;
      }
      if (index == 3) {
        CallScreenService(QStringLiteral("ModDocuments"), "PrintContract", {key});
        return;
      }
      if (!orders::ExtensionAllowed(key.toLongLong())) return;
      if (Form* part = forms::GetByName(QStringLiteral("dlgUpdateOrderPart"))) {
        for (int i = 0; i < 3; ++i) SetChildText(part, QStringLiteral("txtSDt(%1)").arg(i), txtEDt(i)->text());
        forms::Call(part, "Sp_GetOrderSub", {key.toInt()});
        part->ShowModal();
      }
      return;
    case 6:
    case 7:
      if (Form* list = forms::GetByName(index == 6 ? QStringLiteral("dlgUpdateOut_EXCEL")
                                                   : QStringLiteral("dlgUpdateOut_EXCEL_IN"))) {
        SetChildTag(list, QStringLiteral("lblRentKey"), key);
        SetChildTag(list, QStringLiteral("LblTotalCnt"), QString::number(fpSpreadRent->MaxRows()));
        list->ShowModal();
      }
      return;
    default:
      return;
  }
}

void dlgUpdateOrderStep2::BtnSMS_Click(int index) {
  if (gBusy) return;
  Trap([&] {
    if (index == 0) {
      SendSMSOne(TagOf(txtUpdate(2)), txtUpdate(2)->text(), txtUpdate(7)->text());
      return;
    }
    if (index == 1) {
      // The compose window in single mode, addressed to the customer.
      messaging::SendEMailGrid(nullptr, 0, 0, txtUpdate(2)->text(), txtUpdate(13)->text());
      return;
    }
    if (index != 2) return;
    // Only an http or https address is opened.
    const QString address = codepicker::AcceptedWaybillAddress(TagOf(BtnSMS(2)));
    if (address.isEmpty()) {
      MsgBox(QStringLiteral("운송장 조회실패 : 해당 택배회사에 운송장 조회 주소가 없습니다. 확인하여 주십시오.!!!"),
             vbCritical, QStringLiteral("운송장조회"));
      return;
    }
    OpenWebPage(address);
  });
}
