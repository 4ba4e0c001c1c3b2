// Procedures of the goods sales: the header and its lines, with the goods
// they sell taken out of the rental stock, the loads of the editor and the
// delete of a sale with its lines and its cash-book row.
#include "database/ProcedureHost.h"
#include "database/RowLocks.h"

#include <QDate>

namespace {

// The header columns a save writes, in the order of its arguments after the key.
struct SaleColumn {
  const char* name;
  enum Kind { Text, Number, Flag } kind;
};
const SaleColumn kSaleColumns[] = {
    {"CustCd", SaleColumn::Number},  {"SaleDt", SaleColumn::Text},     {"SGoodCd", SaleColumn::Number},
    {"Vat", SaleColumn::Flag},       {"sCnt", SaleColumn::Number},     {"sAmt", SaleColumn::Number},
    {"sVat", SaleColumn::Number},    {"sTotalAmt", SaleColumn::Number}, {"PaidDt", SaleColumn::Text},
    {"PaidType", SaleColumn::Number}, {"PaidAmt", SaleColumn::Number},  {"VatStatus", SaleColumn::Flag},
    {"SendDt", SaleColumn::Text},    {"SendCorp", SaleColumn::Number}, {"SendAmt", SaleColumn::Number},
    {"SendNo", SaleColumn::Text},    {"Remark", SaleColumn::Text},
};

QStringList SaleHeaderParams() {
  QStringList names{QStringLiteral("@SaleID")};
  for (const SaleColumn& c : kSaleColumns) names << u'@' + QLatin1String(c.name);
  return names << QStringLiteral("@AgentCd") << QStringLiteral("@AdminCd");
}

// The stored column of an argument: the buyer is SaleCustCd.
QString SaleStoredColumn(const SaleColumn& c) {
  return qstrcmp(c.name, "CustCd") == 0 ? QStringLiteral("SaleCustCd") : QLatin1String(c.name);
}

// The arguments as the columns take them: texts trimmed, blanks NULL; keys,
// codes and amounts whole numbers or NULL. A VAT mode outside "0".."2" is
// "0", a tax-invoice state other than "1" is "0".
QVariantList SaleHeaderValues(database::ProcContext& ctx) {
  QVariantList values;
  for (const SaleColumn& c : kSaleColumns) {
    const QString name = u'@' + QLatin1String(c.name);
    const QString text = ctx.Text(name).trimmed();
    if (c.kind == SaleColumn::Flag) {
      const QString top = qstrcmp(c.name, "Vat") == 0 ? QStringLiteral("2") : QStringLiteral("1");
      values << (text.size() == 1 && text >= u'0' && text <= top ? text : QStringLiteral("0"));
    } else if (c.kind == SaleColumn::Number) {
      values << (text.isEmpty() ? QVariant() : QVariant(ctx.Int(name)));
    } else {
      values << (text.isEmpty() ? QVariant() : QVariant(text));
    }
  }
  return values;
}

QVariant SaleKeyOrNull(database::ProcContext& ctx, const QString& name) {
  const qint64 v = ctx.Int(name);
  return v == 0 ? QVariant() : QVariant(v);
}

const QString kSaleGoneOnEdit =
    QStringLiteral("판매 수정 : 수정할 판매내역이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오.");
const QString kSaleGoneOnDelete =
    QStringLiteral("판매 삭제 : 삭제할 판매내역이 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다.");
const QString kSaleGoodsSold =
    QStringLiteral("판매상품 : 이미 판매된 상품이 있습니다. 확인하여 주십시오.");

// The next number of the sale date: "YYYYMMDD" and five digits, one after
// the largest stored number of that prefix. The lock row is held until the
// inserting transaction ends, so two workstations never take the same one.
// A date that is not one numbers on the server's day.
QString NextSaleNo(database::ProcContext& ctx, const QVariant& saleDt) {
  ctx.Connection().LockRows(QStringLiteral("DocumentNoLock"), QStringLiteral("DocTable"), {QStringLiteral("Sale_Mst")});
  QDate day = QDate::fromString(saleDt.toString(), QStringLiteral("yyyy-MM-dd"));
  if (!day.isValid())
    day = QDate::fromString(ctx.Scalar(QStringLiteral("SELECT getdate()")).toString().left(10), QStringLiteral("yyyy-MM-dd"));
  const QString prefix = day.toString(QStringLiteral("yyyyMMdd"));
  const QVariant top = ctx.Scalar(
      QStringLiteral("SELECT MAX(SaleNo) FROM Sale_Mst WHERE substr(SaleNo, 1, 8) = ? AND length(SaleNo) = 13"), {prefix});
  const qint64 last = top.isNull() ? 0 : top.toString().mid(8).toLongLong();
  return prefix + QStringLiteral("%1").arg(last + 1, 5, 10, QChar(u'0'));
}

// Takes the lines of a sale away and gives their goods back to the rental
// stock: a sold item ("2") is rentable again ("0"); another status stays.
void DropSaleLines(database::ProcContext& ctx, qint64 saleId) {
  const adodb::ResultData goods = ctx.Query(QStringLiteral("SELECT SaleCd FROM Sale_Sub WHERE SaleID = ? AND SaleCd IS NOT NULL"), {saleId});
  QVariantList keys;
  for (const auto& row : goods.rows) keys << row.value(0);
  database::LockGoodSubRows(ctx.Connection(), keys);
  ctx.Exec(QStringLiteral("DELETE FROM Sale_Sub WHERE SaleID = ?"), {saleId});
  for (const QVariant& k : keys)
    if (ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM Sale_Sub WHERE SaleCd = ?"), {k}).toLongLong() == 0)
      ctx.Exec(QStringLiteral("UPDATE Good_Sub SET GoodStatus = '0' WHERE GoodCd = ? AND GoodStatus = '2'"), {k});
}

}  // namespace

// A new sale by @AdminCd of branch @AgentCd, numbered by its sale date;
// gives its SaleID in @SaleID.
PROCEDURE(sI_SaleMst, SaleHeaderParams()) {
  const QVariantList values = SaleHeaderValues(ctx);
  const QString number = NextSaleNo(ctx, values.value(1));
  QStringList columns, marks;
  for (const SaleColumn& c : kSaleColumns) {
    columns << SaleStoredColumn(c);
    marks << QStringLiteral("?");
  }
  ctx.Exec(QStringLiteral("INSERT INTO Sale_Mst (SaleNo, ") + columns.join(QStringLiteral(", ")) +
               QStringLiteral(", AgentCd, AdminCd, RegDt) VALUES (?, ") + marks.join(QStringLiteral(", ")) +
               QStringLiteral(", ?, ?, getdate())"),
           QVariantList{number} + values +
               QVariantList{SaleKeyOrNull(ctx, QStringLiteral("@AgentCd")), SaleKeyOrNull(ctx, QStringLiteral("@AdminCd"))});
  ctx.SetOutput(QStringLiteral("@SaleID"), ctx.LastId());
}

// The header of sale @SaleID and the stamp of @AdminCd; its number, branch
// and registration stay. The old lines go, their goods rentable again, for
// the lines that follow. A sale that is gone is refused.
PROCEDURE(sU_SaleMst, SaleHeaderParams()) {
  const qint64 key = ctx.Int(QStringLiteral("@SaleID"));
  if (ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM Sale_Mst WHERE SaleID = ?"), {key}).toLongLong() == 0)
    ctx.Refuse(kSaleGoneOnEdit);
  const QVariantList values = SaleHeaderValues(ctx);
  QStringList sets;
  for (const SaleColumn& c : kSaleColumns) sets << SaleStoredColumn(c) + QStringLiteral(" = ?");
  if (ctx.Exec(QStringLiteral("UPDATE Sale_Mst SET ") + sets.join(QStringLiteral(", ")) +
                   QStringLiteral(", UpdateAdminCd = ?, EditDt = getdate() WHERE SaleID = ?"),
               values + QVariantList{SaleKeyOrNull(ctx, QStringLiteral("@AdminCd")), key}) != 1)
    ctx.Refuse(kSaleGoneOnEdit);
  DropSaleLines(ctx, key);
}

// One line of sale @SaleID; its goods item leaves the rental stock ("2"). An
// item already on a sale (another one, or this one on an earlier line) is
// refused.
PROCEDURE(sI_SaleSub, "@SaleID", "@SaleSeq", "@SaleCd", "@SCnt", "@SUnit", "@SAmt", "@SVat", "@STAmt", "@Remark") {
  const qint64 key = ctx.Int(QStringLiteral("@SaleID"));
  if (ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM Sale_Mst WHERE SaleID = ?"), {key}).toLongLong() == 0)
    ctx.Refuse(kSaleGoneOnEdit);
  const QVariant good = SaleKeyOrNull(ctx, QStringLiteral("@SaleCd"));
  if (!good.isNull()) {
    database::LockGoodSubRows(ctx.Connection(), {good});
    if (ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM Sale_Sub WHERE SaleCd = ?"), {good}).toLongLong() > 0)
      ctx.Refuse(kSaleGoodsSold);
  }
  const QString remark = ctx.Text(QStringLiteral("@Remark")).trimmed();
  ctx.Exec(QStringLiteral("INSERT INTO Sale_Sub (SaleID, SaleSeq, SaleCd, SCnt, SUnit, SAmt, SVat, STAmt, Remark) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {key, ctx.Int(QStringLiteral("@SaleSeq")), good, ctx.Int(QStringLiteral("@SCnt")),
            ctx.Int(QStringLiteral("@SUnit")), ctx.Int(QStringLiteral("@SAmt")), ctx.Int(QStringLiteral("@SVat")),
            ctx.Int(QStringLiteral("@STAmt")), remark.isEmpty() ? QVariant() : QVariant(remark)});
  if (!good.isNull()) ctx.Exec(QStringLiteral("UPDATE Good_Sub SET GoodStatus = '2' WHERE GoodCd = ?"), {good});
}

// The cash-book row that sale @SaleID owns: @CashCd links the row its owner
// has just written; NULL deletes the linked row (nothing paid any more).
PROCEDURE(sU_SaleCash, "@SaleID", "@CashCd") {
  const qint64 key = ctx.Int(QStringLiteral("@SaleID"));
  const QVariant cash = SaleKeyOrNull(ctx, QStringLiteral("@CashCd"));
  const QVariant linked = ctx.Scalar(QStringLiteral("SELECT CashCd FROM Sale_Mst WHERE SaleID = ?"), {key});
  if (!linked.isValid()) ctx.Refuse(kSaleGoneOnEdit);
  ctx.Exec(QStringLiteral("UPDATE Sale_Mst SET CashCd = ? WHERE SaleID = ?"), {cash, key});
  if (!linked.isNull() && linked.toLongLong() != cash.toLongLong())
    ctx.Exec(QStringLiteral("DELETE FROM CashPayment WHERE CashCd = ?"), {linked.toLongLong()});
}

// The header of a sale as the editor shows it, with the buyer, the code
// names, the staff names and what is still owed.
PROCEDURE(sGet_SaleMst, "@SaleID") {
  ctx.result = ctx.Query(
      QStringLiteral(
          "SELECT S.SaleID, S.SaleDt, S.SaleNo, A.AdminNm, U.AdminNm AS UpdateAdminNm, S.VatStatus, S.SaleCustCd, "
          "C.CustNm, C.CorpNm, C.JuminNo, C.HPhoneNo, S.Vat, S.sCnt, S.sAmt, S.sVat, S.sTotalAmt, S.PaidDt, "
          "S.PaidType, P.Value1 AS PaidTypeNm, S.PaidAmt, COALESCE(S.sTotalAmt, 0) - COALESCE(S.PaidAmt, 0) AS DelayAmt, "
          "S.SendDt, S.SendCorp, K.Value1 AS SendCorpNm, S.SendAmt, S.SendNo, S.Remark, S.RegDt, S.EditDt, S.CashCd "
          "FROM Sale_Mst S LEFT JOIN Customer C ON C.CustCd = S.SaleCustCd "
          "LEFT JOIN Admin A ON A.AdminCd = S.AdminCd LEFT JOIN Admin U ON U.AdminCd = S.UpdateAdminCd "
          "LEFT JOIN BasicCode P ON P.BasicCd = S.PaidType LEFT JOIN BasicCode K ON K.BasicCd = S.SendCorp "
          "WHERE S.SaleID = ?"),
      {ctx.Int(QStringLiteral("@SaleID"))});
}

// The lines of a sale in their order, with their goods.
PROCEDURE(sGet_SaleSub, "@SaleID") {
  ctx.result = ctx.Query(
      QStringLiteral("SELECT L.SaleSeq, L.SaleCd, G.GoodMNo, G.GoodNm, B.Value1 AS GoodUnitNm, L.SCnt, L.SUnit, "
                     "L.SAmt, L.SVat, L.STAmt, L.Remark FROM Sale_Sub L LEFT JOIN Good_Sub G ON G.GoodCd = L.SaleCd "
                     "LEFT JOIN BasicCode B ON B.BasicCd = G.GoodUnit WHERE L.SaleID = ? ORDER BY L.SaleSeq"),
      {ctx.Int(QStringLiteral("@SaleID"))});
}

// Deletes sale @SaleID with its lines and its cash-book row; its goods are
// rentable again. A sale that is gone is refused.
PROCEDURE(sD_Sale, "@SaleID") {
  const qint64 key = ctx.Int(QStringLiteral("@SaleID"));
  const adodb::ResultData row = ctx.Query(QStringLiteral("SELECT CashCd FROM Sale_Mst WHERE SaleID = ?"), {key});
  if (row.rows.isEmpty()) ctx.Refuse(kSaleGoneOnDelete);
  DropSaleLines(ctx, key);
  if (ctx.Exec(QStringLiteral("DELETE FROM Sale_Mst WHERE SaleID = ?"), {key}) != 1) ctx.Refuse(kSaleGoneOnDelete);
  const QVariant cash = row.rows.first().value(0);
  if (!cash.isNull()) ctx.Exec(QStringLiteral("DELETE FROM CashPayment WHERE CashCd = ?"), {cash.toLongLong()});
}
