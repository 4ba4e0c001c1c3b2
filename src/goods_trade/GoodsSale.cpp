/*
 * Saves a goods sale with its lines and cash row, and lists goods that open orders still hold.
 * StoreSale runs the save on the shared connection: WriteSaleHeader gives the key, WriteSaleLine
 * stores each line under it, and WriteSaleCash then matches the income row to the amount paid. The
 * order matters, because lines and cash both need the key a new sale gets only from its header.
 * The commit comes last, so leaving earlier stores nothing. GoodsOnOrders and
 * GoodsOnOrdersQuestion are separate from the save: one reads the conflicts, the other words them
 * for the user.
 */
#include "goods_trade/GoodsSale.h"

#include "cashbook/CashBook.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"

#include <QStringList>
#include <QVariant>

namespace goodssale {
namespace {

// Only a missing number becomes NULL; a present 0 is sent as 0.
QVariant SaleNumberOrNull(const std::optional<qint64>& v) { return v ? QVariant(*v) : QVariant(); }

void SaleIn(adodb::Command& cmd, const char* name, int type, const QVariant& value) {
  cmd.Append(cmd.CreateParameter(QLatin1String(name), type, adodb::adParamInput, 0, value));
}

qint64 WriteSaleHeader(const Sale& s) {
  // A SaleID of 0 picks the insert procedure, where @SaleID is an output parameter; any other
  // value is passed in as the row to update.
  const bool add = s.saleId == 0;
  adodb::Command& cmd = DBNewProcedure(add ? QStringLiteral("sI_SaleMst") : QStringLiteral("sU_SaleMst"));
  cmd.Append(cmd.CreateParameter(QStringLiteral("@SaleID"), adodb::adInteger,
                                 add ? adodb::adParamOutput : adodb::adParamInput, 0,
                                 add ? QVariant() : QVariant(s.saleId)));
  using namespace adodb;
  SaleIn(cmd, "@CustCd", adInteger, SaleNumberOrNull(s.custCd));
  SaleIn(cmd, "@SaleDt", adChar, TextOrNull(s.saleDt));
  // The header also carries the first line's item, so reordering the lines changes it; a sale
  // without lines sends NULL.
  SaleIn(cmd, "@SGoodCd", adInteger, s.lines.isEmpty() ? QVariant() : SaleNumberOrNull(s.lines.first().goodCd));
  SaleIn(cmd, "@Vat", adChar, s.vat);
  SaleIn(cmd, "@sCnt", adInteger, SaleNumberOrNull(s.cnt));
  SaleIn(cmd, "@sAmt", adInteger, SaleNumberOrNull(s.amt));
  SaleIn(cmd, "@sVat", adInteger, SaleNumberOrNull(s.vatAmt));
  SaleIn(cmd, "@sTotalAmt", adInteger, SaleNumberOrNull(s.totalAmt));
  SaleIn(cmd, "@PaidDt", adChar, TextOrNull(s.paidDt));
  SaleIn(cmd, "@PaidType", adInteger, SaleNumberOrNull(s.paidType));
  SaleIn(cmd, "@PaidAmt", adInteger, SaleNumberOrNull(s.paidAmt));
  SaleIn(cmd, "@VatStatus", adChar, s.vatStatus);
  SaleIn(cmd, "@SendDt", adChar, TextOrNull(s.sendDt));
  SaleIn(cmd, "@SendCorp", adInteger, SaleNumberOrNull(s.sendCorp));
  SaleIn(cmd, "@SendAmt", adInteger, SaleNumberOrNull(s.sendAmt));
  SaleIn(cmd, "@SendNo", adVarChar, TextOrNull(s.sendNo));
  SaleIn(cmd, "@Remark", adVarChar, TextOrNull(s.remark));
  // The session's 0 for branch or user goes out as NULL. These are sent on an edit too.
  SaleIn(cmd, "@AgentCd", adInteger, gAgentCd == 0 ? QVariant() : QVariant(qint64(gAgentCd)));
  SaleIn(cmd, "@AdminCd", adInteger, gAdminCd == 0 ? QVariant() : QVariant(qint64(gAdminCd)));
  cmd.Execute();
  // The new key can be read only after Execute has filled the output parameter.
  return add ? cmd.ParamValue(QStringLiteral("@SaleID")).toLongLong() : s.saleId;
}

void WriteSaleLine(qint64 saleId, int seq, const SaleLine& l) {
  using namespace adodb;
  adodb::Command& cmd = DBNewProcedure(QStringLiteral("sI_SaleSub"));
  SaleIn(cmd, "@SaleID", adInteger, saleId);
  SaleIn(cmd, "@SaleSeq", adSmallInt, seq);
  SaleIn(cmd, "@SaleCd", adInteger, SaleNumberOrNull(l.goodCd));
  SaleIn(cmd, "@SCnt", adInteger, l.cnt);
  SaleIn(cmd, "@SUnit", adInteger, l.unit);
  SaleIn(cmd, "@SAmt", adInteger, l.amt);
  SaleIn(cmd, "@SVat", adInteger, l.vat);
  SaleIn(cmd, "@STAmt", adInteger, l.total);
  SaleIn(cmd, "@Remark", adVarChar, TextOrNull(l.remark));
  cmd.Execute();
}

// The sale's income row: written through the cash writer while something is
// paid (the new row linked to the sale), dropped with the link otherwise.
bool WriteSaleCash(const Sale& s, qint64 saleId) {
  adodb::Recordset rs;
  // Reads the link inside the same transaction, to tell whether this sale already has a cash row
  // to change.
  if (!DBOpenRecordsetInto(rs, QStringLiteral("SELECT CashCd FROM Sale_Mst WHERE SaleID = ?"), {saleId})) return false;
  // 0 stands for no link, whether the sale row is absent or its CashCd is NULL.
  const qint64 linked = rs.Eof() || rs.IsNull(QStringLiteral("CashCd")) ? 0 : rs.Int(QStringLiteral("CashCd"));
  rs.Close();
  // A missing, zero or negative payment counts as nothing paid. Without a link there is nothing to
  // do; otherwise the NULL passed to sU_SaleCash drops the row.
  if (!s.paidAmt || *s.paidAmt <= 0)
    return linked == 0 || DBExecute(QStringLiteral("EXEC sU_SaleCash ?, ?"), {saleId, QVariant()});
  cashbook::CashEntry e;
  e.cashDt = s.paidDt.trimmed().isEmpty() ? s.saleDt : s.paidDt;
  e.cashType = QStringLiteral("0");
  e.cashTypeCd = kSaleCashItem;
  e.amount = s.paidAmt;
  e.payType = s.paidType;
  e.targetNm = s.custNm;
  e.remark = s.remark;
  e.owner = {cashbook::CashOwner::Sale, saleId};  // the sale changes its own row
  // The last argument asks for a new row when there is no link; otherwise the linked row is
  // changed in place and keeps its CashCd.
  const std::optional<qint64> saved = cashbook::SaveCashPayment(e, linked, linked == 0);
  if (!saved) return false;
  // Only a new row needs its key written back to the sale.
  return linked != 0 || DBExecute(QStringLiteral("EXEC sU_SaleCash ?, ?"), {saleId, *saved});
}

}  // namespace

QString SaleGoneMessage() {
  return QStringLiteral("판매 수정 : 수정할 판매내역이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오.");
}

std::optional<qint64> StoreSale(const Sale& sale, bool* gone) {
  std::optional<qint64> stored;
  bool missing = false;
  // A plain return inside the lambda ends it before Commit, and `stored` stays empty because it is
  // set only after the commit.
  Trap([&] {
    DBTransaction trans;
    if (sale.saleId != 0) {
      adodb::Recordset rs;
      if (!DBOpenRecordsetInto(rs, QStringLiteral("SELECT COUNT(*) AS Cnt FROM Sale_Mst WHERE SaleID = ?"),
                               {sale.saleId}))
        return;
      // Checked before the header is written, so that an edit cannot add lines or cash for a sale
      // that no longer exists.
      if (!rs.Eof() && rs.Int(QStringLiteral("Cnt")) == 0) {
        missing = true;
        return;
      }
    }
    const qint64 key = WriteSaleHeader(sale);
    for (int i = 0; i < sale.lines.size(); ++i) WriteSaleLine(key, i + 1, sale.lines[i]);
    if (!WriteSaleCash(sale, key)) return;
    trans.Commit();
    stored = key;
  });
  // Reported after the lambda, when the transaction object is already gone.
  if (missing) {
    if (gone) *gone = true;
    DBErrorMessage(adodb::kErrProcedure, SaleGoneMessage());
  }
  return stored;
}

// The item codes travel as one comma-joined text, so items 1 and 3 are sent as "1,3".
QList<GoodsOnOrder> GoodsOnOrders(const QStringList& goodCds, qint64 saleId) {
  QList<GoodsOnOrder> out;
  adodb::Recordset rs;
  if (!DBOpenRecordsetInto(rs, QStringLiteral("EXEC sR_SaleGoods_OnOrder ?, ?"),
                           {goodCds.join(u','), saleId == 0 ? QVariant() : QVariant(saleId)}))
    return out;
  for (; !rs.Eof(); rs.MoveNext()) {
    auto v = [&rs](const char* column) { return rs.Text(QLatin1String(column)).trimmed(); };
    // The fields are filled by position, so this order must match the members of GoodsOnOrder;
    // S_Key and E_Key land in start and end.
    out << GoodsOnOrder{v("GoodCd"), v("GoodMNo"), v("GoodNm"),  v("RentCd"), v("RStatus"),
                        v("RStatusNm"), v("CustNm"), v("S_Key"), v("E_Key")};
  }
  return out;
}

// Builds one text line per item. It does not check for an empty list, which would still give the
// heading and the closing question.
QString GoodsOnOrdersQuestion(const QList<GoodsOnOrder>& taken) {
  QStringList lines;
  for (const GoodsOnOrder& g : taken)
    lines << g.goodNm + u'(' + g.goodMNo + QStringLiteral(") : 계약번호 ") + g.rentCd + QStringLiteral(", 고객 ") +
                 g.custNm + QStringLiteral(", ") + g.start + QStringLiteral(" ~ ") + g.end + QStringLiteral(" (") +
                 g.statusNm + u')';
  return QStringLiteral("판매확인 : 아래 상품은 대여중이거나 예약된 상품입니다.\r\n\r\n") + lines.join(QStringLiteral("\r\n")) +
         QStringLiteral("\r\n\r\n그래도 판매하시겠습니까.?");
}

}  // namespace goodssale
