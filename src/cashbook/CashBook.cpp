/*
 * Writes and deletes cash-book entries under one rule of ownership. A save either inserts at once
 * or locks the stored row, compares its owner with the caller's, and then updates the whole row,
 * updates the remark alone or refuses. A delete locks the row too, and goes ahead only when the
 * row has no owner. Results leave each Trap block through variables declared outside it, and an
 * empty one means that nothing was saved or deleted. The changing paths commit as their last
 * database step, so every early return before that leaves the transaction uncommitted.
 */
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

// Throws instead of returning null, so a missing or closed connection ends the Trap block it is
// called in before any row is touched.
adodb::Connection& CashConnection() {
  if (!gAdoConn || gAdoConn->State() != adodb::adStateOpen)
    throw adodb::DbError(adodb::kErrObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
  return *gAdoConn;
}

}  // namespace

std::optional<qint64> SaveCashPayment(const CashEntry& entry, qint64 cashCd, bool newEntry, CashOwner* refusedBy) {
  if (!newEntry && cashCd == 0) return qint64(0);
  BusyGuard busy;  // the caller's own flag comes back afterwards
  const database::cash::CashRow& row = entry;
  std::optional<qint64> result;
  // Filled inside the Trap block but reported after it, when the transaction object is already
  // gone.
  std::optional<CashOwner> refused;
  Trap([&] {
    adodb::Connection& conn = CashConnection();
    if (newEntry) {
      const qint64 key = database::cash::InsertRow(conn, row, gAgentCd, gAdminCd);
      // A key of 0 or below cannot name the new entry, so the save counts as failed and the result
      // stays empty.
      if (key <= 0) {
        DBErrorMessage(adodb::kErrProcedure, QStringLiteral("현금출납 : 등록된 현금출납 내역의 번호를 읽지 못했습니다."));
        return;
      }
      result = key;
      return;
    }
    DBTransaction trans;
    const std::optional<database::cash::StoredRow> stored = database::cash::LockRow(conn, cashCd);
    if (!stored) {
      DBErrorMessage(adodb::kErrProcedure, kCashEntryGoneMessage);
      return;
    }
    // Kind and key must both match: an entry of trade 31 is foreign to trade 32 and to a caller
    // without an owner. An entry without an owner is foreign to nobody.
    const bool foreign = stored->owner.kind != CashOwner::None && !(stored->owner == entry.owner);
    if (foreign && database::cash::ChangesMoreThanRemark(stored->row, row)) {
      refused = stored->owner.kind;
      return;
    }
    // A foreign caller gets here only with the other fields unchanged, so writing the remark alone
    // loses nothing.
    const int changed = foreign ? database::cash::UpdateRemark(conn, row.remark, cashCd, gAdminCd)
                                : database::cash::UpdateRow(conn, row, cashCd, gAgentCd, gAdminCd,
                                                            database::cash::EditBranch::WithMoney);
    if (changed != 1) {
      DBErrorMessage(adodb::kErrProcedure, kCashEntryGoneMessage);
      return;
    }
    trans.Commit();
    // Set after the commit, so a commit that throws still leaves the result empty.
    result = qint64(0);
  });
  if (refused) {
    if (refusedBy) *refusedBy = *refused;
    else DBErrorMessage(adodb::kErrProcedure, OwnedEntryMessage(*refused));
  }
  return result;
}

std::optional<CashOwner> DeleteOwnEntry(qint64 cashCd) {
  std::optional<CashOwner> result;
  Trap([&] {
    DBTransaction trans;
    const std::optional<database::cash::StoredRow> stored = database::cash::LockRow(CashConnection(), cashCd);
    if (!stored) {
      DBErrorMessage(adodb::kErrProcedure, kCashDeleteGoneMessage);
      return;
    }
    // Returns the owner without a message; the caller decides what to show.
    if (stored->owner.kind != CashOwner::None) {
      result = stored->owner.kind;
      return;
    }
    // The owners are asked again in the delete itself: a payment or trade
    // that links the entry meanwhile does not lock its row.
    if (!DBExecuteChanged(QStringLiteral("DELETE FROM CashPayment WHERE CashCd = ? AND RentKey IS NULL "
                                         "AND NOT EXISTS (SELECT 1 FROM OrderPayment OP WHERE OP.CashCd = CashPayment.CashCd) "
                                         "AND NOT EXISTS (SELECT 1 FROM CompanyTrade CT WHERE CT.CashCode = CashPayment.CashCd) "
                                         "AND NOT EXISTS (SELECT 1 FROM Sale_Mst SM WHERE SM.CashCd = CashPayment.CashCd) "
                                         "AND NOT EXISTS (SELECT 1 FROM Good_HarSub HS WHERE HS.CashCd = CashPayment.CashCd)"),
                          {cashCd}, kCashDeleteGoneMessage))
      return;
    trans.Commit();
    result = CashOwner::None;
  });
  return result;
}

// Rental wording is the fallback, so a kind not named in this chain gets it too.
QString OwnedEntryMessage(CashOwner owner) {
  const QString where = owner == CashOwner::Trade        ? QStringLiteral("거래처 거래내역")
                        : owner == CashOwner::Sale       ? QStringLiteral("상품 판매내역")
                        : owner == CashOwner::Instalment ? QStringLiteral("할부 납입내역")
                                                         : QStringLiteral("대여 수납내역");
  return QStringLiteral("수정불가 : ") + where +
         QStringLiteral("에서 등록된 현금출납입니다. 메모 외의 내용(일시, 구분, 계정과목, 금액, 세액, 결제방식, 거래처)은 ") +
         where + QStringLiteral("에서 수정하여 주십시오.!!");
}

}  // namespace cashbook
