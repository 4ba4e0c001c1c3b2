#include "database/procedures/cash_rows.h"

#include <QVariantList>

namespace database::cash {

namespace {

QVariant CashNumberOrNull(const std::optional<qint64>& value) { return value ? QVariant(*value) : QVariant(); }
QVariant CashKeyOrNull(qint64 key) { return key == 0 ? QVariant() : QVariant(key); }
QVariant CashTextOrNull(const QString& text) {
  const QString t = text.trimmed();
  return t.isEmpty() ? QVariant() : QVariant(t);
}
bool IsIncome(const QString& cashType) { return cashType.trimmed() == QLatin1String("0"); }

// The nine columns every write sets, in the order of kCashRowColumns. Both
// amount columns are written, so a change of kind moves the amount.
QVariantList CashRowValues(const CashRow& r) {
  const bool income = IsIncome(r.cashType);
  return {r.cashDt.trimmed(),
          income ? QStringLiteral("0") : QStringLiteral("1"),
          r.cashTypeCd,
          income ? CashNumberOrNull(r.amount) : QVariant(),
          income ? QVariant() : CashNumberOrNull(r.amount),
          CashNumberOrNull(r.taxAmt),
          CashNumberOrNull(r.payType),
          CashTextOrNull(r.targetNm),
          CashTextOrNull(r.remark)};
}

std::optional<qint64> OptionalInt(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  return v.toLongLong();
}

// Shares the row of the account item the entry books: the item's delete
// counts its entries and deletes it under a lock of its row, so it waits for
// this write, and this write for it.
void ShareItem(adodb::Connection& conn, qint64 item) {
  conn.Query(QStringLiteral("SELECT CashSubCd FROM CashCodeSub WHERE CashSubCd = ?") + conn.SqlDialect().ForShare(),
             {item});
}

// True when `row` books its money otherwise than row `cashCd` as stored:
// another day, kind, amount or means (the columns 0, 1, 3, 4 and 6 of
// CashRowValues). A row that is gone changes nothing.
bool MovesMoney(adodb::Connection& conn, const CashRow& row, qint64 cashCd) {
  const adodb::ResultData d = conn.Query(
      QStringLiteral("SELECT CashDt, CashType, CashIAmt, CashOAmt, CashPayType FROM CashPayment WHERE CashCd = ?"),
      {cashCd});
  if (d.rows.isEmpty()) return false;
  const QVariantList& v = d.rows.first();
  const QVariantList wanted = CashRowValues(row);
  const QVariantList stored = {v.value(0).toString().trimmed(),
                               IsIncome(v.value(1).toString()) ? QStringLiteral("0") : QStringLiteral("1"), v.value(2),
                               v.value(3), v.value(4)};
  const int columns[] = {0, 1, 3, 4, 6};
  for (int i = 0; i < 5; ++i) {
    const QVariant& w = wanted[columns[i]];
    if (w.isNull() != stored[i].isNull() || (!w.isNull() && w.toString() != stored[i].toString())) return true;
  }
  return false;
}

}  // namespace

std::optional<StoredRow> LockRow(adodb::Connection& conn, qint64 cashCd) {
  conn.Query(QStringLiteral("SELECT CashCd FROM CashPayment WHERE CashCd = ?") + conn.SqlDialect().ForUpdate(),
             {cashCd});
  // The owners in the order of OwnerKind: a payment row that links the
  // entry (or, for a posting whose payment is not linked yet, its RentKey),
  // then a trade, then an instalment payment.
  const adodb::ResultData d = conn.Query(
      QStringLiteral("SELECT C.CashDt, C.CashType, C.CashTypeCd, C.CashIAmt, C.CashOAmt, C.TaxAmt, C.CashPayType, "
                     "C.CashTargetNm, C.Remark, C.RentKey, "
                     "(SELECT MIN(OP.OrderPayID) FROM OrderPayment OP WHERE OP.CashCd = C.CashCd), "
                     "(SELECT MIN(CT.CTradeCd) FROM CompanyTrade CT WHERE CT.CashCode = C.CashCd), "
                     "(SELECT MIN(SM.SaleID) FROM Sale_Mst SM WHERE SM.CashCd = C.CashCd), "
                     "(SELECT MIN(HS.HarSubCd) FROM Good_HarSub HS WHERE HS.CashCd = C.CashCd) "
                     "FROM CashPayment C WHERE C.CashCd = ?"),
      {cashCd});
  if (d.rows.isEmpty()) return std::nullopt;
  const QVariantList& v = d.rows.first();
  StoredRow s;
  s.row.cashDt = v.value(0).toString().trimmed();
  s.row.cashType = IsIncome(v.value(1).toString()) ? QStringLiteral("0") : QStringLiteral("1");
  s.row.cashTypeCd = v.value(2).toLongLong();
  s.row.amount = OptionalInt(IsIncome(s.row.cashType) ? v.value(3) : v.value(4));
  s.row.taxAmt = OptionalInt(v.value(5));
  s.row.payType = OptionalInt(v.value(6));
  s.row.targetNm = v.value(7).toString().trimmed();
  s.row.remark = v.value(8).toString().trimmed();
  s.row.rentKey = OptionalInt(v.value(9));
  if (!v.value(10).isNull()) s.owner = {OwnerKind::RentalPayment, v.value(10).toLongLong()};
  else if (!v.value(9).isNull()) s.owner = {OwnerKind::RentalPayment, 0};
  else if (!v.value(11).isNull()) s.owner = {OwnerKind::Trade, v.value(11).toLongLong()};
  else if (!v.value(12).isNull()) s.owner = {OwnerKind::Sale, v.value(12).toLongLong()};
  else if (!v.value(13).isNull()) s.owner = {OwnerKind::Instalment, v.value(13).toLongLong()};
  return s;
}

bool ChangesMoreThanRemark(const CashRow& stored, const CashRow& wanted) {
  const QVariantList a = CashRowValues(stored);
  const QVariantList b = CashRowValues(wanted);
  // Every column but the last, the remark. A tax of NULL and of 0 differ in
  // nothing the books show.
  for (int i = 0; i < a.size() - 1; ++i) {
    if (i == 5 && a[i].toLongLong() == b[i].toLongLong()) continue;
    if (a[i].isNull() != b[i].isNull() || a[i].toString() != b[i].toString()) return true;
  }
  return false;
}

qint64 InsertRow(adodb::Connection& conn, const CashRow& row, qint64 agentCd, qint64 adminCd) {
  ShareItem(conn, row.cashTypeCd);
  QVariantList params = CashRowValues(row);
  params << CashNumberOrNull(row.rentKey) << CashKeyOrNull(agentCd) << CashKeyOrNull(adminCd);
  conn.Execute(QStringLiteral("INSERT INTO CashPayment (CashDt, CashType, CashTypeCd, CashIAmt, CashOAmt, TaxAmt, "
                              "CashPayType, CashTargetNm, Remark, RentKey, AgentCd, AdminCd, RegDt) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, getdate())"),
               params);
  return conn.LastIdentity().toLongLong();
}

int UpdateRow(adodb::Connection& conn, const CashRow& row, qint64 cashCd, qint64 agentCd, qint64 adminCd,
              EditBranch branch) {
  ShareItem(conn, row.cashTypeCd);
  const bool moves =
      branch == EditBranch::Editor || (branch == EditBranch::WithMoney && MovesMoney(conn, row, cashCd));
  QString sql = QStringLiteral("UPDATE CashPayment SET CashDt = ?, CashType = ?, CashTypeCd = ?, CashIAmt = ?, "
                               "CashOAmt = ?, TaxAmt = ?, CashPayType = ?, CashTargetNm = ?, Remark = ?, ");
  QVariantList params = CashRowValues(row);
  if (row.rentKey) {
    sql += QStringLiteral("RentKey = ?, ");
    params << *row.rentKey;
  }
  if (moves) {
    sql += QStringLiteral("AgentCd = ?, ");
    params << CashKeyOrNull(agentCd);
  }
  sql += QStringLiteral("UpdateAdminCd = ?, UpdateDt = getdate() WHERE CashCd = ?");
  params << CashKeyOrNull(adminCd) << cashCd;
  return conn.Execute(sql, params);
}

int UpdateRemark(adodb::Connection& conn, const QString& remark, qint64 cashCd, qint64 adminCd) {
  return conn.Execute(QStringLiteral("UPDATE CashPayment SET Remark = ?, UpdateAdminCd = ?, UpdateDt = getdate() "
                                     "WHERE CashCd = ?"),
                      {CashTextOrNull(remark), CashKeyOrNull(adminCd), cashCd});
}

int UpdateNames(adodb::Connection& conn, const QString& targetNm, const QString& remark, qint64 cashCd,
                qint64 adminCd) {
  return conn.Execute(QStringLiteral("UPDATE CashPayment SET CashTargetNm = ?, Remark = ?, UpdateAdminCd = ?, "
                                     "UpdateDt = getdate() WHERE CashCd = ?"),
                      {CashTextOrNull(targetNm), CashTextOrNull(remark), CashKeyOrNull(adminCd), cashCd});
}

}  // namespace database::cash
