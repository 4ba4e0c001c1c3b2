// The order's write: the form's fields as the write takes them. The write
// itself (customer, order row, lines, one transaction) is orders::WriteOrder.
#include "orders/dlgUpdateOrderStep2.h"
#include "orders/PeriodEntry.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModSpread.h"
#include "core/ModfuncModule.h"
#include "core/ScreenValues.h"
#include "orders/OrderWrite.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <cmath>

namespace {


// The list position as its one-digit code; null for position 0 or none.
QVariant Position(const QComboBox* c) {
  // The index is -1 when nothing is chosen, so the one test covers both that and the title row;
  // index 2 gives "2".
  const int i = c->currentIndex();
  return i <= 0 ? QVariant() : QVariant(QString::number(i));
}
// The chosen entry's item data; null for the title row or none.
QVariant ItemData(const QComboBox* c) {
  // Without this test the data of entry 0 would be passed on as if it had been chosen.
  const int i = c->currentIndex();
  return i <= 0 ? QVariant() : c->itemData(i);
}

}  // namespace

// Builds one line from a grid row and writes nothing itself; OrderValues calls it for each row.
// Rows count from 1. Columns are 1 goods code, 2 name, 3 serial number, 4 amount, 5 VAT and 6 bar
// code, so the bar code is read out of column order.
orders::OrderLine dlgUpdateOrderStep2::SaveOrderLines(int row) const {
  orders::OrderLine line;
  line.GoodCd = TextOrNull(GetCellText(fpSpreadRent, 1, row));
  line.GoodNm = GetCellText(fpSpreadRent, 2, row);
  line.RSerialNo = TextOrNull(GetCellText(fpSpreadRent, 3, row));
  line.RBarCode = TextOrNull(GetCellText(fpSpreadRent, 6, row));
  line.GoodAmt = ReadWon(GetCellText(fpSpreadRent, 4, row));
  line.GoodVat = ReadWon(GetCellText(fpSpreadRent, 5, row));
  FillClaimLine(line, GetCellText(fpSpreadRent, 1, row));
  // Approvals are looked up by goods code, not by row, so two rows of the same goods get the same
  // one. A code without an entry yields an empty pair.
  const auto approval = lineApprovals_.value(GetCellText(fpSpreadRent, 1, row));
  line.ApproveAgentCd = approval.first;
  line.LineApproveDt = approval.second;
  // The order's approval by an administrator approves the lines still open.
  if (IsCorlinLicensee() && !PlApproveDt->text().trimmed().isEmpty() && TextOrNull(line.LineApproveDt.toString()).isNull())
    line.LineApproveDt = PlApproveDt->text().trimmed();
  return line;
}

// Gathers the whole form into one value and leaves the form unchanged, so SaveOrderHeader can hand
// it on in a single call. Some inputs go to both the customer and the order: the key in the tag of
// box 2, BCustNm and box 9.
orders::OrderWrite dlgUpdateOrderStep2::OrderValues() const {
  orders::OrderWrite w;
  w.isNew = pboolAdd;
  w.corlin = IsCorlinLicensee();
  // The customer of the order is written with it; an order without a
  // customer name keeps the key it has (none for a new one).
  w.writeCustomer = !FieldText(2).isEmpty();
  orders::OrderCustomer& c = w.customer;
  c.CustCd = TextOrNull(TagOf(txtUpdate(2)));
  // With nothing chosen the index is -1, which is raised to 0, so the field holds "0" and not
  // null. The other lists read through qMax behave the same way, unlike those read through
  // Position.
  c.CustType = QString::number(qMax(0, CbCustType->currentIndex()));
  c.CustNm = TextOrNull(FieldText(2));
  c.CorpNm = TextOrNull(FieldText(22));
  c.RePreNm = TextOrNull(FieldText(23));
  c.JuminNo = TextOrNull(FieldText(4));
  c.TelNo = TextOrNull(FieldText(6));
  c.HPhoneNo = TextOrNull(FieldText(7));
  c.CustLevel = TextOrNull(TagOf(txtUpdate(5)));
  c.KeepLevel = !levelChosen_;
  c.Zipcode = TextOrNull(FieldText(10));
  c.Address1 = TextOrNull(FieldText(11));
  c.Address2 = TextOrNull(FieldText(12));
  c.MailAddr = TextOrNull(FieldText(13));
  // Agent 0 stands for no agent and goes out as null, not as a key of 0.
  c.AgentCd = gAgentCd != 0 ? QVariant(gAgentCd) : QVariant();
  c.BCustNm = TextOrNull(BCustNm->currentText());
  c.BTelNo = TextOrNull(FieldText(9));
  // The customer has just two codes here, while the order's RTaxType takes the list position
  // itself. Position 0 therefore gives "1" for the customer and "0" for the order.
  c.TaxType = CbTax->currentIndex() == 2 ? QStringLiteral("2") : QStringLiteral("1");
  c.Remark = TextOrNull(FieldText(24));
  c.AdminCd = gAdminCd;
  orders::OrderHeader& h = w.header;
  h.RentKey = TextOrNull(RentKeyTag());
  // The status is the entry's item data, not its position; with no entry chosen it becomes "0".
  h.RStatus = QString::number(CbStatus->currentData().toInt());
  h.RType = QString::number(qMax(0, CbType->currentIndex()));
  const QString rentCd = lblOrderNo->text().trimmed();
  // The label may hold the placeholder for a number still to be generated. It must go out as null,
  // or the placeholder would be sent as the order number.
  h.RentCd = (rentCd.isEmpty() || rentCd == QStringLiteral("자동생성")) ? QVariant() : QVariant(rentCd);
  h.OrderDt = TextOrNull(FieldText(0));
  PeriodBoxesOf().WriteTo(h);
  h.RentDateNm = TextOrNull(PlOrderDate->text());
  h.InShip = Position(CbShip(0));
  h.OutShip = Position(CbShip(1));
  h.InAgentCd = ItemData(CbAgent(0));
  h.OutAgentCd = ItemData(CbAgent(1));
  h.CustCd = TextOrNull(TagOf(txtUpdate(2)));
  // A rate is stored as typed, decimals included.
  h.RateCnt = AmountOrNull(FieldText(15));
  h.RateAmt = AmountOrNull(FieldText(16));
  h.RateNm = TextOrNull(PlRate->text());
  // The order carries the goods code of its first line; an empty grid has no row 1 to read.
  h.RGoodCd = fpSpreadRent->MaxRows() > 0 ? TextOrNull(GetCellText(fpSpreadRent, 1, 1)) : QVariant();
  // This counts grid rows and so equals the number of lines appended at the end.
  h.RentCnt = fpSpreadRent->MaxRows();
  h.RentAmt = AmountOrNull(FieldText(14));
  h.RentToTalAmt = AmountOrNull(FieldText(17));
  h.RTaxType = QString::number(qMax(0, CbTax->currentIndex()));
  h.OverTime = TextOrNull(PlOrderOver->text());
  h.OverMoney = AmountOrNull(FieldText(18));
  h.InDt = TextOrNull(P_lINDt->text());
  h.OutDt = TextOrNull(Pl_OUTDt->text());
  h.InAdminCd = ItemData(CbAdmin(0));
  h.OutAdminCd = ItemData(CbAdmin(1));
  for (int i = 0; i < 6; ++i) {
    h.OrderAddChk[i] = QString::number(qMax(0, CbAddAmt(i)->currentIndex()));
    h.OrderAddAmt[i] = ReadWon(txtUpdateRentAmt(i)->text());
  }
  // The key comes from the tag of box 19; the text the box shows is not sent.
  h.SendCoprCd = AmountOrNull(TagOf(txtUpdate(19)));
  h.SendDt = TextOrNull(FieldText(20));
  h.SendNo = TextOrNull(FieldText(21));
  h.SendStatus = QString::number(qMax(0, CbSendType->currentIndex()));
  h.UseRemark1 = TextOrNull(FieldText(25));
  h.UseRemark2 = TextOrNull(FieldText(26));
  h.OrderNm = TextOrNull(FieldText(48));
  h.OrderTelNo = TextOrNull(FieldText(49));
  h.B_CustNm = TextOrNull(BCustNm->currentText());
  h.B_TelNo = TextOrNull(FieldText(9));
  h.Remark = TextOrNull(FieldText(50));
  // For other licensees both approval fields keep their initial values.
  if (w.corlin) {
    h.ApproveCd = ItemData(CbApproveCd);
    h.ApproveDt = TextOrNull(PlApproveDt->text());
  }
  h.RAgentCd = gAgentCd != 0 ? QVariant(gAgentCd) : QVariant();
  h.AdminCd = gAdminCd;
  h.SuOrderParty = TextOrNull(txtClaim(0)->text());
  h.SuCareNm = TextOrNull(txtClaim(1)->text());
  h.SuCareNo = TextOrNull(txtClaim(2)->text());
  h.SuOrderNo = TextOrNull(txtClaim(3)->text());
  // Lines are appended in grid order, so grid row r ends up at list index r - 1.
  for (int r = 1; r <= fpSpreadRent->MaxRows(); ++r) w.lines << SaveOrderLines(r);
  return w;
}

// Saves the order and returns true only when it was written. The form takes over keys and numbers
// after success alone, so a failed save leaves its tags and labels as they were.
bool dlgUpdateOrderStep2::SaveOrderHeader() {
  orders::WriteResult result;
  // Reading the form is inside the trap as well as the write. The result lives outside the lambda
  // because it is needed afterwards.
  const bool ok = Trap([&] {
    const orders::OrderWrite w = OrderValues();
    result = orders::WriteOrder(w);
  });
  if (!ok) return false;
  // A write can also fail without tripping the trap; it then reports its own number and text.
  if (!result.ok) {
    DBErrorMessage(result.errorNumber, result.error);
    return false;
  }
  SetRentKeyTag(QString::number(result.rentKey));
  // The order's customer from now on: a second save updates it.
  if (result.custCd > 0) {
    // A customer key of 0 leaves the old tag in place. Otherwise the tag must be set, because
    // OrderValues reads the customer key from it for both the customer and the order.
    txtUpdate(2)->setProperty("Tag", QString::number(result.custCd));
    RememberCustomerKey();
  }
  if (!result.rentCd.isEmpty()) lblOrderNo->setText(result.rentCd);
  return true;
}
