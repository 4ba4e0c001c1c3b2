// Procedures of the goods sales: the header and its lines, with the goods
// they sell taken out of the rental stock, the loads of the editor and the
// delete of a sale with its lines and its cash-book row.
#include "database/ProcedureHost.h"
#include "database/procedures/goods_sales.h"
#include "database/RentPeriod.h"
#include "database/RowLocks.h"
#include "platform/db/Dialect.h"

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

// Takes the lines of a sale away and gives their goods back as they were: a
// sold item ("2") gets the status its line kept from before the sale (a line
// written before lines kept one gives "0"); an item on another sale, or whose
// status was changed since, stays.
void DropSaleLines(database::ProcContext& ctx, qint64 saleId) {
  const adodb::ResultData goods = ctx.Query(
      QStringLiteral("SELECT SaleCd, PriorStatus FROM Sale_Sub WHERE SaleID = ? AND SaleCd IS NOT NULL"), {saleId});
  QVariantList keys;
  for (const auto& row : goods.rows) keys << row.value(0);
  database::LockGoodSubRows(ctx.Connection(), keys);
  ctx.Exec(QStringLiteral("DELETE FROM Sale_Sub WHERE SaleID = ?"), {saleId});
  for (const auto& row : goods.rows) {
    const QVariant k = row.value(0);
    const QString prior = row.value(1).toString().trimmed();
    if (ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM Sale_Sub WHERE SaleCd = ?"), {k}).toLongLong() == 0)
      ctx.Exec(QStringLiteral("UPDATE Good_Sub SET GoodStatus = ? WHERE GoodCd = ? AND GoodStatus = '2'"),
               {prior.isEmpty() ? QStringLiteral("0") : prior, k});
  }
}

// The header's totals are its lines' sums, whatever was sent with it.
void SumSaleLines(database::ProcContext& ctx, qint64 saleId) {
  ctx.Exec(QStringLiteral("UPDATE Sale_Mst SET "
                          "sCnt = (SELECT COALESCE(SUM(SCnt), 0) FROM Sale_Sub WHERE SaleID = ?), "
                          "sAmt = (SELECT COALESCE(SUM(SAmt), 0) FROM Sale_Sub WHERE SaleID = ?), "
                          "sVat = (SELECT COALESCE(SUM(SVat), 0) FROM Sale_Sub WHERE SaleID = ?), "
                          "sTotalAmt = (SELECT COALESCE(SUM(STAmt), 0) FROM Sale_Sub WHERE SaleID = ?) "
                          "WHERE SaleID = ?"),
           {saleId, saleId, saleId, saleId, saleId});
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
// and registration stay. The old lines go, their goods given back as they
// were, for the lines that follow. A sale that is gone is refused.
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

// One line of sale @SaleID; its goods item leaves the rental stock ("2"), the
// line keeping the status it had, and the header's totals become the sums of
// its lines so far. An item already on a sale (another one, or this one on an
// earlier line) is refused.
PROCEDURE(sI_SaleSub, "@SaleID", "@SaleSeq", "@SaleCd", "@SCnt", "@SUnit", "@SAmt", "@SVat", "@STAmt", "@Remark") {
  const qint64 key = ctx.Int(QStringLiteral("@SaleID"));
  if (ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM Sale_Mst WHERE SaleID = ?"), {key}).toLongLong() == 0)
    ctx.Refuse(kSaleGoneOnEdit);
  const QVariant good = SaleKeyOrNull(ctx, QStringLiteral("@SaleCd"));
  QVariant prior;
  if (!good.isNull()) {
    database::LockGoodSubRows(ctx.Connection(), {good});
    if (ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM Sale_Sub WHERE SaleCd = ?"), {good}).toLongLong() > 0)
      ctx.Refuse(kSaleGoodsSold);
    const QVariant status = ctx.Scalar(QStringLiteral("SELECT GoodStatus FROM Good_Sub WHERE GoodCd = ?"), {good});
    if (!status.isNull() && !status.toString().trimmed().isEmpty()) prior = status.toString().trimmed();
  }
  const QString remark = ctx.Text(QStringLiteral("@Remark")).trimmed();
  ctx.Exec(QStringLiteral("INSERT INTO Sale_Sub (SaleID, SaleSeq, SaleCd, SCnt, SUnit, SAmt, SVat, STAmt, Remark, "
                          "PriorStatus) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {key, ctx.Int(QStringLiteral("@SaleSeq")), good, ctx.Int(QStringLiteral("@SCnt")),
            ctx.Int(QStringLiteral("@SUnit")), ctx.Int(QStringLiteral("@SAmt")), ctx.Int(QStringLiteral("@SVat")),
            ctx.Int(QStringLiteral("@STAmt")), remark.isEmpty() ? QVariant() : QVariant(remark), prior});
  if (!good.isNull()) ctx.Exec(QStringLiteral("UPDATE Good_Sub SET GoodStatus = '2' WHERE GoodCd = ?"), {good});
  SumSaleLines(ctx, key);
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
// given back as they were before the sale. A sale that is gone is refused.
PROCEDURE(sD_Sale, "@SaleID") {
  const qint64 key = ctx.Int(QStringLiteral("@SaleID"));
  const adodb::ResultData row = ctx.Query(QStringLiteral("SELECT CashCd FROM Sale_Mst WHERE SaleID = ?"), {key});
  if (row.rows.isEmpty()) ctx.Refuse(kSaleGoneOnDelete);
  DropSaleLines(ctx, key);
  if (ctx.Exec(QStringLiteral("DELETE FROM Sale_Mst WHERE SaleID = ?"), {key}) != 1) ctx.Refuse(kSaleGoneOnDelete);
  const QVariant cash = row.rows.first().value(0);
  if (!cash.isNull()) ctx.Exec(QStringLiteral("DELETE FROM CashPayment WHERE CashCd = ?"), {cash.toLongLong()});
}

// The goods on the lines of open orders (reserved "0" or dispatched "1"), one
// row per item and order: @GoodCds the keys asked for, separated by commas
// (empty: every such item), less the items already on sale @SaleID's stored
// lines; with the order's contract number, status and its name, customer and
// period ("YYYY-MM-DD HH:MM"), by item and start.
PROCEDURE(sR_SaleGoods_OnOrder, "@GoodCds", "@SaleID") {
  QString sql = QStringLiteral(
      "SELECT L.GoodCd, G.GoodMNo, G.GoodNm, O.RentCd, L.RStatus, func_GetSysCodeName('11', L.RStatus) AS RStatusNm, "
      "C.CustNm, L.S_Key, L.E_Key FROM OpenRentLine L JOIN RentOrder O ON O.RentKey = L.RentKey "
      "LEFT JOIN Good_Sub G ON G.GoodCd = L.GoodCd LEFT JOIN Customer C ON C.CustCd = O.CustCd "
      "WHERE L.GoodCd IS NOT NULL");
  QVariantList params;
  QStringList marks;
  for (const QString& part : ctx.Text(QStringLiteral("@GoodCds")).split(u',', Qt::SkipEmptyParts)) {
    bool number = false;
    const qint64 k = part.trimmed().toLongLong(&number);
    if (!number) continue;
    marks << QStringLiteral("?");
    params << k;
  }
  if (!marks.isEmpty()) sql += QStringLiteral(" AND L.GoodCd IN (") + marks.join(QStringLiteral(", ")) + u')';
  else if (!ctx.Text(QStringLiteral("@GoodCds")).trimmed().isEmpty()) sql += QStringLiteral(" AND 1 = 0");
  if (const qint64 sale = ctx.Int(QStringLiteral("@SaleID")); sale != 0) {
    sql += QStringLiteral(" AND L.GoodCd NOT IN (SELECT S.SaleCd FROM Sale_Sub S WHERE S.SaleID = ? AND S.SaleCd IS NOT NULL)");
    params << sale;
  }
  ctx.result = ctx.Query(sql + QStringLiteral(" ORDER BY L.GoodCd, L.S_Key, L.RentKey"), params);
}

namespace {

// The sales of the list's 18 arguments: six search texts (buyer, phone,
// goods, sale number, waybill, remark), four day ranges "YYYYMMDD" (sale,
// delivery, registration, last edit; both days included), the tax-invoice
// state, the seller, the branch and the payment tab ("1" paid in full, "2"
// not). Texts match where contained, wildcards literal.
struct SaleListFilter {
  QStringList conds;
  QVariantList params;
};

QString SaleListArg(const QVariantList& args, int n) {
  const QVariant v = args.value(n - 1);
  return v.isNull() ? QString() : v.toString().trimmed();
}

QVariantList SaleListArgs(database::ProcContext& ctx) {
  QVariantList a;
  a.reserve(database::goods_sales::kSaleListArgs);
  for (int i = 1; i <= database::goods_sales::kSaleListArgs; ++i) a << ctx.Arg(QStringLiteral("@P%1").arg(i));
  return a;
}

// Paid in full: what was paid reaches the total, an empty amount as 0.
const QString kSalePaidInFull = QStringLiteral("COALESCE(S.PaidAmt, 0) >= COALESCE(S.sTotalAmt, 0)");

SaleListFilter BuildSaleListFilter(const adodb::Dialect& sql, const QVariantList& args) {
  SaleListFilter f;
  auto contains = [&](const QStringList& exprs, const QString& text) {
    QStringList any;
    for (const QString& e : exprs) {
      any << sql.Like(e);
      f.params << u'%' + adodb::Dialect::LikeEscaped(text) + u'%';
    }
    f.conds << u'(' + any.join(QStringLiteral(" OR ")) + u')';
  };
  // The buyer's texts pick the customers first; their sales come by index.
  auto buyer = [&](const QStringList& exprs, const QString& text) {
    contains(exprs, text);
    f.conds.last() = QStringLiteral("S.SaleCustCd IN (SELECT C.CustCd FROM Customer C WHERE ") + f.conds.last() + u')';
  };
  if (const QString t = SaleListArg(args, 1); !t.isEmpty())
    buyer({QStringLiteral("C.CustNm"), QStringLiteral("C.CorpNm")}, t);
  if (const QString t = SaleListArg(args, 2); !t.isEmpty()) {
    QString digits;
    for (QChar c : t)
      if (c.isDigit()) digits += c;
    if (digits.isEmpty())
      f.conds << QStringLiteral("1 = 0");  // no number in it: no phone matches
    else
      buyer({QStringLiteral("C.HPhoneDigits"), QStringLiteral("C.TelDigits")}, digits);  // kept without dashes
  }
  if (const QString t = SaleListArg(args, 3); !t.isEmpty()) {
    f.conds << QStringLiteral("EXISTS (SELECT 1 FROM Sale_Sub L JOIN Good_Sub G ON G.GoodCd = L.SaleCd "
                              "WHERE L.SaleID = S.SaleID AND ") +
                   sql.Like(QStringLiteral("G.GoodNm")) + u')';
    f.params << u'%' + adodb::Dialect::LikeEscaped(t) + u'%';
  }
  if (const QString t = SaleListArg(args, 4); !t.isEmpty()) contains({QStringLiteral("S.SaleNo")}, t);
  if (const QString t = SaleListArg(args, 5); !t.isEmpty()) contains({QStringLiteral("S.SendNo")}, t);
  if (const QString t = SaleListArg(args, 6); !t.isEmpty()) contains({QStringLiteral("S.Remark")}, t);
  static const char* const kDayColumns[] = {"S.SaleDt", "S.SendDt", "S.RegDt", "S.EditDt"};
  for (int i = 0; i < 4; ++i)
    rentperiod::AddDayRange(f.conds, f.params, QLatin1String(kDayColumns[i]), SaleListArg(args, 7 + 2 * i),
                            SaleListArg(args, 8 + 2 * i));
  if (const QString t = SaleListArg(args, 15); !t.isEmpty()) {
    f.conds << QStringLiteral("S.VatStatus = ?");
    f.params << t;
  }
  if (const QString t = SaleListArg(args, 16); !t.isEmpty()) {
    f.conds << QStringLiteral("S.AdminCd = ?");
    f.params << t.toLongLong();
  }
  if (const QString t = SaleListArg(args, 17); !t.isEmpty()) {
    f.conds << QStringLiteral("S.AgentCd = ?");
    f.params << t.toLongLong();
  }
  const QString tab = SaleListArg(args, 18);
  if (tab == QLatin1String("1")) f.conds << kSalePaidInFull;
  else if (tab == QLatin1String("2")) f.conds << QStringLiteral("NOT (") + kSalePaidInFull + u')';
  return f;
}

QString SaleListWhere(const SaleListFilter& f) {
  return f.conds.isEmpty() ? QString() : QStringLiteral(" WHERE ") + f.conds.join(QStringLiteral(" AND "));
}

QStringList SaleListNames() {
  QStringList names;
  for (int i = 1; i <= 18; ++i) names << QStringLiteral("@P%1").arg(i);
  return names;
}

}  // namespace

// The sales of the filter, newest first: the 26 columns of the list.
PROCEDURE(sR_Sale, SaleListNames()) {
  QVariantList params;
  const QString sql = database::goods_sales::SaleListSql(ctx.Connection().SqlDialect(), SaleListArgs(ctx), params);
  ctx.result = ctx.Query(sql, params);
}

// The counters of the same filter: all, of today (by sale date), paid in
// full and not: the sales with a payment and what they paid; the sales not
// paid in full and what they still owe.
PROCEDURE(sR_Sale_Top_Sum, SaleListNames()) {
  const SaleListFilter f = BuildSaleListFilter(ctx.Connection().SqlDialect(), SaleListArgs(ctx));
  const QString today = ctx.Scalar(QStringLiteral("SELECT getdate()")).toString().left(10);
  ctx.result = ctx.Query(
      QStringLiteral("SELECT COUNT(*) AS TotalCnt, COALESCE(SUM(S.sTotalAmt), 0) AS TotalAmt, "
                     "COALESCE(SUM(CASE WHEN S.SaleDt = ? THEN 1 ELSE 0 END), 0) AS ToDayCnt, "
                     "COALESCE(SUM(CASE WHEN S.SaleDt = ? THEN COALESCE(S.sTotalAmt, 0) ELSE 0 END), 0) AS ToDayAmt, "
                     "COALESCE(SUM(CASE WHEN COALESCE(S.PaidAmt, 0) > 0 THEN 1 ELSE 0 END), 0) AS PaidCnt, "
                     "COALESCE(SUM(S.PaidAmt), 0) AS PaidAmt, COALESCE(SUM(CASE WHEN ") +
          kSalePaidInFull +
          QStringLiteral(" THEN 0 ELSE 1 END), 0) AS DelayCnt, COALESCE(SUM(CASE WHEN ") + kSalePaidInFull +
          QStringLiteral(" THEN 0 ELSE COALESCE(S.sTotalAmt, 0) - COALESCE(S.PaidAmt, 0) END), 0) AS DelayAmt "
                         "FROM Sale_Mst S") +
          SaleListWhere(f),
      QVariantList{today, today} + f.params);
}

namespace database::goods_sales {

QString SaleListSql(const adodb::Dialect& sql, const QVariantList& args, QVariantList& params) {
  const SaleListFilter f = BuildSaleListFilter(sql, args);
  params = f.params;
  return QStringLiteral(
          "SELECT S.SaleID, S.SaleDt, CASE WHEN ") +
          kSalePaidInFull +
          QStringLiteral(
              " THEN '완납' ELSE '미납' END AS PaidState, C.CustNm, C.CorpNm, C.HPhoneNo, G.GoodNm, "
              "(SELECT CASE WHEN COUNT(*) > 1 THEN '외 ' || CAST(COUNT(*) - 1 AS VARCHAR(10)) || '건' ELSE '' END "
              "FROM Sale_Sub L WHERE L.SaleID = S.SaleID) AS MoreGoods, "
              "S.sCnt, S.sAmt, S.sVat, S.sTotalAmt, S.PaidAmt, "
              "COALESCE(S.sTotalAmt, 0) - COALESCE(S.PaidAmt, 0) AS DelayAmt, S.SaleNo, "
              "CASE WHEN COALESCE(S.SendDt, '') = '' THEN '미배송' ELSE '배송' END AS SendState, S.SendDt, "
              "K.Value1 AS SendCorpNm, S.SendAmt, S.SendNo, CASE WHEN S.AgentCd IS NULL THEN '본사' ELSE A.AgentNm END "
              "AS AgentNm, S.Remark, M.AdminNm, S.RegDt, U.AdminNm AS UpdateAdminNm, S.EditDt "
              "FROM Sale_Mst S LEFT JOIN Customer C ON C.CustCd = S.SaleCustCd "
              "LEFT JOIN Good_Sub G ON G.GoodCd = S.SGoodCd LEFT JOIN BasicCode K ON K.BasicCd = S.SendCorp "
              "LEFT JOIN Agent A ON A.AgentCd = S.AgentCd LEFT JOIN Admin M ON M.AdminCd = S.AdminCd "
              "LEFT JOIN Admin U ON U.AdminCd = S.UpdateAdminCd") +
          SaleListWhere(f) + QStringLiteral(" ORDER BY S.SaleDt DESC, S.SaleID DESC");
}

}  // namespace database::goods_sales
