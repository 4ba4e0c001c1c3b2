// The order's write: the form's fields as the write takes them. The write
// itself (customer, order row, lines, one transaction) is orders::WriteOrder.
#include "orders/dlgUpdateOrderStep2.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModSpread.h"
#include "core/ModfuncModule.h"
#include "orders/OrderWrite.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <cmath>

namespace {

QString TagOf(const QObject* o) { return o->property("Tag").toString().trimmed(); }

// Null for an empty trimmed text, else the trimmed text.
QVariant T(const QString& text) {
  const QString t = text.trimmed();
  return t.isEmpty() ? QVariant() : QVariant(t);
}
// Null for an empty text, else the number as plain text ("1,200" -> "1200",
// "2.5" stays); a text that is no number throws the conversion error.
QVariant N(const QString& text) {
  const QString t = text.trimmed();
  return t.isEmpty() ? QVariant() : QVariant(FormatAmount(t, QString()));
}
qint64 Whole(const QString& text) {
  const QString t = text.trimmed();
  return t.isEmpty() ? 0 : qint64(std::llround(FormatAmount(t, QString()).toDouble()));
}
// The list position as its one-digit code; null for position 0 or none.
QVariant Position(const QComboBox* c) {
  const int i = c->currentIndex();
  return i <= 0 ? QVariant() : QVariant(QString::number(i));
}
// The chosen entry's item data; null for the title row or none.
QVariant ItemData(const QComboBox* c) {
  const int i = c->currentIndex();
  return i <= 0 ? QVariant() : c->itemData(i);
}

}  // namespace

orders::OrderLine dlgUpdateOrderStep2::SaveOrderLines(int row) const {
  orders::OrderLine line;
  line.GoodCd = T(GetCellText(fpSpreadRent, 1, row));
  line.GoodNm = GetCellText(fpSpreadRent, 2, row);
  line.RSerialNo = T(GetCellText(fpSpreadRent, 3, row));
  // The client variant keeps the approval time on every line.
  if (IsCorlinLicensee() && !PlApproveDt->text().trimmed().isEmpty()) line.RSerialNo = PlApproveDt->text().trimmed();
  line.RBarCode = T(GetCellText(fpSpreadRent, 6, row));
  line.GoodAmt = Whole(GetCellText(fpSpreadRent, 4, row));
  line.GoodVat = Whole(GetCellText(fpSpreadRent, 5, row));
  FillClaimLine(line, GetCellText(fpSpreadRent, 1, row));
  return line;
}

orders::OrderWrite dlgUpdateOrderStep2::OrderValues() const {
  orders::OrderWrite w;
  w.isNew = pboolAdd;
  w.corlin = IsCorlinLicensee();
  // The customer of the order is written with it; an order without a
  // customer name keeps the key it has (none for a new one).
  w.writeCustomer = !FieldText(2).isEmpty();
  orders::OrderCustomer& c = w.customer;
  c.CustCd = T(TagOf(txtUpdate(2)));
  c.CustType = QString::number(qMax(0, CbCustType->currentIndex()));
  c.CustNm = T(FieldText(2));
  c.CorpNm = T(FieldText(22));
  c.RePreNm = T(FieldText(23));
  c.JuminNo = T(FieldText(4));
  c.TelNo = T(FieldText(6));
  c.HPhoneNo = T(FieldText(7));
  c.CustLevel = T(TagOf(txtUpdate(5)));
  c.Zipcode = T(FieldText(10));
  c.Address1 = T(FieldText(11));
  c.Address2 = T(FieldText(12));
  c.MailAddr = T(FieldText(13));
  c.AgentCd = gAgentCd != 0 ? QVariant(gAgentCd) : QVariant();
  c.BCustNm = T(BCustNm->currentText());
  c.BTelNo = T(FieldText(9));
  c.TaxType = CbTax->currentIndex() == 2 ? QStringLiteral("2") : QStringLiteral("1");
  c.Remark = T(FieldText(24));
  c.AdminCd = gAdminCd;
  orders::OrderHeader& h = w.header;
  h.RentKey = T(RentKeyTag());
  h.RStatus = QString::number(CbStatus->currentData().toInt());
  h.RType = QString::number(qMax(0, CbType->currentIndex()));
  const QString rentCd = lblOrderNo->text().trimmed();
  h.RentCd = (rentCd.isEmpty() || rentCd == QStringLiteral("자동생성")) ? QVariant() : QVariant(rentCd);
  h.OrderDt = T(FieldText(0));
  h.S_Dt = T(txtSDt(0)->text());
  h.S_Time = T(txtSDt(1)->text());
  h.S_Min = T(txtSDt(2)->text());
  h.E_Dt = T(txtEDt(0)->text());
  h.E_Time = T(txtEDt(1)->text());
  h.E_Min = T(txtEDt(2)->text());
  h.RentDateNm = T(PlOrderDate->text());
  h.InShip = Position(CbShip(0));
  h.OutShip = Position(CbShip(1));
  h.InAgentCd = ItemData(CbAgent(0));
  h.OutAgentCd = ItemData(CbAgent(1));
  h.CustCd = T(TagOf(txtUpdate(2)));
  // A rate is stored as typed, decimals included.
  h.RateCnt = N(FieldText(15));
  h.RateAmt = N(FieldText(16));
  h.RateNm = T(PlRate->text());
  h.RGoodCd = fpSpreadRent->MaxRows() > 0 ? T(GetCellText(fpSpreadRent, 1, 1)) : QVariant();
  h.RentCnt = fpSpreadRent->MaxRows();
  h.RentAmt = N(FieldText(14));
  h.RentToTalAmt = N(FieldText(17));
  h.RTaxType = QString::number(qMax(0, CbTax->currentIndex()));
  h.OverTime = T(PlOrderOver->text());
  h.OverMoney = N(FieldText(18));
  h.InDt = T(P_lINDt->text());
  h.OutDt = T(Pl_OUTDt->text());
  h.InAdminCd = ItemData(CbAdmin(0));
  h.OutAdminCd = ItemData(CbAdmin(1));
  for (int i = 0; i < 6; ++i) {
    h.OrderAddChk[i] = QString::number(qMax(0, CbAddAmt(i)->currentIndex()));
    h.OrderAddAmt[i] = Whole(txtUpdateRentAmt(i)->text());
  }
  h.SendCoprCd = N(TagOf(txtUpdate(19)));
  h.SendDt = T(FieldText(20));
  h.SendNo = T(FieldText(21));
  h.SendStatus = QString::number(qMax(0, CbSendType->currentIndex()));
  h.UseRemark1 = T(FieldText(25));
  h.UseRemark2 = T(FieldText(26));
  h.OrderNm = T(FieldText(48));
  h.OrderTelNo = T(FieldText(49));
  h.B_CustNm = T(BCustNm->currentText());
  h.B_TelNo = T(FieldText(9));
  h.Remark = T(FieldText(50));
  if (w.corlin) {
    h.ApproveCd = ItemData(CbApproveCd);
    h.ApproveDt = T(PlApproveDt->text());
  }
  h.RAgentCd = gAgentCd != 0 ? QVariant(gAgentCd) : QVariant();
  h.AdminCd = gAdminCd;
  h.SuOrderParty = T(txtClaim(0)->text());
  h.SuCareNm = T(txtClaim(1)->text());
  h.SuCareNo = T(txtClaim(2)->text());
  h.SuOrderNo = T(txtClaim(3)->text());
  for (int r = 1; r <= fpSpreadRent->MaxRows(); ++r) w.lines << SaveOrderLines(r);
  return w;
}

bool dlgUpdateOrderStep2::SaveOrderHeader() {
  orders::WriteResult result;
  const bool ok = Trap([&] {
    const orders::OrderWrite w = OrderValues();
    result = orders::WriteOrder(w);
  });
  if (!ok) return false;
  if (!result.ok) {
    DBErrorMessage(result.errorNumber, result.error);
    return false;
  }
  SetRentKeyTag(QString::number(result.rentKey));
  // The order's customer from now on: a second save updates it.
  if (result.custCd > 0) {
    txtUpdate(2)->setProperty("Tag", QString::number(result.custCd));
    RememberCustomerKey();
  }
  if (!result.rentCd.isEmpty()) lblOrderNo->setText(result.rentCd);
  return true;
}
