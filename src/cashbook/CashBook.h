// The cash book's entries (CashPayment): the one writer that every screen
// and posting calls for the entry it owns, and who owns an entry.
//
//   cashbook::CashEntry e;
//   e.cashDt = "2024-03-05"; e.cashType = "1"; e.cashTypeCd = 12; e.amount = 50000;
//   if (const auto key = cashbook::SaveCashPayment(e, 0, true)) ... *key is the new CashCd
#pragma once
#include <QString>
#include <QVariant>
#include <optional>

namespace cashbook {

// One entry as its writer sends it. Empty texts and missing numbers are
// stored as NULL.
struct CashEntry {
  QString cashDt;                 // "YYYY-MM-DD"
  QString cashType;               // "0" income; any other value is an expense ("1")
  qint64 cashTypeCd = 0;          // the account item (CashSubCd)
  std::optional<qint64> amount;   // into CashIAmt for income, CashOAmt for an expense
  std::optional<qint64> taxAmt;   // kept beside the amount
  std::optional<qint64> payType;  // payment means, a BasicCd of group "03"
  QString targetNm;               // the counterpart, trimmed
  QString remark;                 // trimmed
  // The rental order whose payment the entry posts. Only that posting sets
  // it; without it an insert stores NULL and an update keeps what is stored.
  std::optional<qint64> rentKey;
};

// Writes one entry on the open connection, inside the caller's transaction
// where it has one. With `newEntry` it inserts and gives the new CashCd;
// otherwise it updates the entry `cashCd` (the saving user's branch with it)
// and gives 0, and with a `cashCd` of 0 there is nothing to update. The user
// is the logged-in one: the master login (gAdminCd 0) and the head office
// (gAgentCd 0) are stored as NULL. Nothing after a failure, which
// DBErrorMessage has reported; an entry that is gone is a failure too.
std::optional<qint64> SaveCashPayment(const CashEntry& entry, qint64 cashCd, bool newEntry);

// Who holds an entry: its amount, kind and account item change only through
// that owner.
enum class CashOwner { None, RentalPayment, Trade, Sale };

// The report of an entry that is not there (deleted at another workstation).
extern const QString kCashEntryGoneMessage;

// The stored entry with its owner, read on the open connection; nothing
// after a failure, which is reported (an entry that is gone as well).
struct StoredEntry {
  CashOwner owner = CashOwner::None;
  QString cashType;
  qint64 cashTypeCd = 0;
  std::optional<qint64> amount;  // CashIAmt or CashOAmt by the kind
};
std::optional<StoredEntry> ReadStoredEntry(qint64 cashCd);

// Deletes an entry that nobody holds, on the open connection. Gives
// CashOwner::None once it is deleted, its owner when one holds it (nothing is
// deleted, nothing shown), and nothing after a failure, which is reported (an
// entry that is gone as well). The delete itself leaves a held entry alone,
// so an owner that links it meanwhile keeps it.
std::optional<CashOwner> DeleteOwnEntry(qint64 cashCd);
extern const QString kCashDeleteGoneMessage;

// The refusal shown when a change would take an owned entry's amount, kind
// or account item away from its owner.
QString OwnedEntryMessage(CashOwner owner);

}  // namespace cashbook
