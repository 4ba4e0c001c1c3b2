#include "cashbook/CashBook.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "platform/forms/Form.h"

#include <QVariant>
#include <QVariantList>

namespace cashbook {

const QString kCashEntryGoneMessage =
    QStringLiteral("현금출납 : 수정할 현금출납 내역이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오.");

const QString kCashDeleteGoneMessage =
    QStringLiteral("삭제 : 삭제할 현금출납 내역이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오.");

namespace {

// Who holds the entry: a rental payment (its RentKey, or a payment row that
// links it), a partner trade or a goods sale.
const QString kCashOwnerColumns = QStringLiteral(
    "C.RentKey, (SELECT COUNT(*) FROM OrderPayment OP WHERE OP.CashCd = C.CashCd) AS Payments, "
    "(SELECT COUNT(*) FROM CompanyTrade CT WHERE CT.CashCode = C.CashCd) AS Trades, "
    "(SELECT COUNT(*) FROM Sale_Mst SM WHERE SM.CashCd = C.CashCd) AS Sales");

CashOwner CashOwnerOf(const adodb::Recordset& rs) {
  if (!rs.IsNull(QStringLiteral("RentKey")) || rs.Int(QStringLiteral("Payments")) > 0) return CashOwner::RentalPayment;
  if (rs.Int(QStringLiteral("Trades")) > 0) return CashOwner::Trade;
  if (rs.Int(QStringLiteral("Sales")) > 0) return CashOwner::Sale;
  return CashOwner::None;
}

QVariant NumberOrNull(const std::optional<qint64>& value) { return value ? QVariant(*value) : QVariant(); }

QVariant KeyOrNull(int key) { return key == 0 ? QVariant() : QVariant(qint64(key)); }


}  // namespace

std::optional<qint64> SaveCashPayment(const CashEntry& entry, qint64 cashCd, bool newEntry) {
  if (!newEntry && cashCd == 0) return qint64(0);
  BusyGuard busy;  // the caller's own flag comes back afterwards
  const bool income = entry.cashType == QLatin1String("0");
  // Both amount columns on every write, so a change of kind moves the amount.
  const QVariantList values{entry.cashDt.trimmed(),
                            income ? QStringLiteral("0") : QStringLiteral("1"),
                            entry.cashTypeCd,
                            income ? NumberOrNull(entry.amount) : QVariant(),
                            income ? QVariant() : NumberOrNull(entry.amount),
                            NumberOrNull(entry.taxAmt),
                            NumberOrNull(entry.payType),
                            TextOrNull(entry.targetNm),
                            TextOrNull(entry.remark)};
  std::optional<qint64> result;
  Trap([&] {
    if (newEntry) {
      QVariantList params = values;
      params << NumberOrNull(entry.rentKey) << KeyOrNull(gAgentCd) << KeyOrNull(gAdminCd);
      if (!DBExecute(QStringLiteral("INSERT INTO CashPayment (CashDt, CashType, CashTypeCd, CashIAmt, CashOAmt, TaxAmt, "
                                    "CashPayType, CashTargetNm, Remark, RentKey, AgentCd, AdminCd, RegDt) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, getdate())"),
                     params))
        return;
      const qint64 key = DBLastIdentity();
      if (key <= 0) {
        DBErrorMessage(adodb::kErrProcedure, QStringLiteral("현금출납 : 등록된 현금출납 내역의 번호를 읽지 못했습니다."));
        return;
      }
      result = key;
      return;
    }
    QString sql = QStringLiteral("UPDATE CashPayment SET CashDt = ?, CashType = ?, CashTypeCd = ?, CashIAmt = ?, "
                                 "CashOAmt = ?, TaxAmt = ?, CashPayType = ?, CashTargetNm = ?, Remark = ?, ");
    QVariantList params = values;
    if (entry.rentKey) {
      sql += QStringLiteral("RentKey = ?, ");
      params << *entry.rentKey;
    }
    sql += QStringLiteral("AgentCd = ?, UpdateAdminCd = ?, UpdateDt = getdate() WHERE CashCd = ?");
    params << KeyOrNull(gAgentCd) << KeyOrNull(gAdminCd) << cashCd;
    if (DBExecuteChanged(sql, params, kCashEntryGoneMessage))
      result = qint64(0);
  });
  return result;
}

std::optional<StoredEntry> ReadStoredEntry(qint64 cashCd) {
  std::optional<StoredEntry> stored;
  Trap([&] {
    adodb::Recordset rs;
    if (!DBOpenRecordsetInto(rs,
                             QStringLiteral("SELECT C.CashType, C.CashTypeCd, C.CashIAmt, C.CashOAmt, ") +
                                 kCashOwnerColumns + QStringLiteral(" FROM CashPayment C WHERE C.CashCd = ?"),
                             {cashCd}))
      return;
    if (rs.Eof()) {
      DBErrorMessage(adodb::kErrProcedure, kCashEntryGoneMessage);
      return;
    }
    StoredEntry e;
    e.cashType = rs.Text(QStringLiteral("CashType")).trimmed();
    e.cashTypeCd = rs.Int(QStringLiteral("CashTypeCd"));
    const QString column = e.cashType == QLatin1String("0") ? QStringLiteral("CashIAmt") : QStringLiteral("CashOAmt");
    if (!rs.IsNull(column)) e.amount = rs.Int(column);
    e.owner = CashOwnerOf(rs);
    stored = e;
  });
  return stored;
}

std::optional<CashOwner> DeleteOwnEntry(qint64 cashCd) {
  std::optional<CashOwner> result;
  Trap([&] {
    DBTransaction trans;
    adodb::Recordset rs;
    if (!DBOpenRecordsetInto(rs, QStringLiteral("SELECT ") + kCashOwnerColumns +
                                     QStringLiteral(" FROM CashPayment C WHERE C.CashCd = ?"),
                             {cashCd}))
      return;
    if (rs.Eof()) {
      DBErrorMessage(adodb::kErrProcedure, kCashDeleteGoneMessage);
      return;
    }
    const CashOwner owner = CashOwnerOf(rs);
    rs.Close();
    if (owner != CashOwner::None) {
      result = owner;
      return;
    }
    if (!DBExecuteChanged(QStringLiteral("DELETE FROM CashPayment WHERE CashCd = ? AND RentKey IS NULL "
                                         "AND NOT EXISTS (SELECT 1 FROM OrderPayment OP WHERE OP.CashCd = CashPayment.CashCd) "
                                         "AND NOT EXISTS (SELECT 1 FROM CompanyTrade CT WHERE CT.CashCode = CashPayment.CashCd) "
                                         "AND NOT EXISTS (SELECT 1 FROM Sale_Mst SM WHERE SM.CashCd = CashPayment.CashCd)"),
                          {cashCd}, kCashDeleteGoneMessage))
      return;
    trans.Commit();
    result = CashOwner::None;
  });
  return result;
}

QString OwnedEntryMessage(CashOwner owner) {
  const QString where = owner == CashOwner::Trade  ? QStringLiteral("거래처 거래내역")
                        : owner == CashOwner::Sale ? QStringLiteral("상품 판매내역")
                                                   : QStringLiteral("대여 수납내역");
  return QStringLiteral("수정불가 : ") + where +
         QStringLiteral("에서 등록된 현금출납입니다. 금액, 구분, 계정과목은 ") + where +
         QStringLiteral("에서 수정하여 주십시오.!!");
}

}  // namespace cashbook
