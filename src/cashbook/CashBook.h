// The cash book's entries (CashPayment): the one writer that every screen
// and posting calls for an entry, and who owns an entry.
//
//   cashbook::CashEntry e;
//   e.cashDt = "2024-03-05"; e.cashType = "1"; e.cashTypeCd = 12; e.amount = 50000;
//   if (const auto key = cashbook::SaveCashPayment(e, 0, true)) ... *key is the new CashCd
//
// An entry that something else holds (a rental payment, a trade, and later a
// goods sale or an instalment payment) changes only through that owner: the
// owner says who it is in `CashEntry::owner` (its kind and its key), and
// anyone else may change the remark alone. The rental payments' entries are
// written by their procedures (src/database/procedures/billing.cpp) through
// the same rows (database/procedures/cash_rows.h).
#pragma once
#include "database/procedures/cash_rows.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace cashbook {

// Who holds an entry: its fields but the remark change only through that owner.
using CashOwner = database::cash::OwnerKind;
// An owner: its kind and its key (OrderPayID of a rental payment, CTradeCd
// of a trade, HarSubCd of an instalment payment; a new kind adds itself to
// database::cash::OwnerKind).
using CashOwnerKey = database::cash::Owner;

// One entry as its writer sends it: the row's fields (database::cash::CashRow:
// day, kind, account item, amount, tax, means, counterpart, remark and the
// rental order of a posting; empty texts and missing numbers are stored as
// NULL) and the writer that owns it, when it is one; none for the cash
// book's own entries and for anyone else's change.
struct CashEntry : database::cash::CashRow {
  CashOwnerKey owner;
};

// Writes one entry on the open connection, inside the caller's transaction
// where it has one. With `newEntry` it inserts and gives the new CashCd;
// otherwise it takes the entry `cashCd` (FOR UPDATE on a server), updates it
// (the saving user's branch with it) and gives 0, and with a `cashCd` of 0
// there is nothing to update. The user is the logged-in one: the master login
// (gAdminCd 0) and the head office (gAgentCd 0) are stored as NULL.
//
// An entry that an owner holds, changed by anyone but `entry.owner`, keeps
// everything but its remark: a change of its day, kind, account item,
// amount, tax, means or counterpart is refused and nothing is written. Then,
// when `refusedBy` is given, it is told the owner and the caller shows the
// refusal (OwnedEntryMessage) after its transaction has ended; without it
// the refusal goes to DBErrorMessage, which closes the connection (ending
// the transaction) before it shows it. A remark alone is written with the
// editing user, leaving the branch as it is.
//
// Nothing after a failure, which DBErrorMessage has reported; an entry that
// is gone is a failure too.
std::optional<qint64> SaveCashPayment(const CashEntry& entry, qint64 cashCd, bool newEntry,
                                      CashOwner* refusedBy = nullptr);

// The report of an entry that is not there (deleted at another workstation).
extern const QString kCashEntryGoneMessage;

// Deletes an entry that nobody holds, on the open connection. Gives
// CashOwner::None once it is deleted, its owner when one holds it (nothing is
// deleted, nothing shown), and nothing after a failure, which is reported (an
// entry that is gone as well). The entry is taken first, so an owner that
// links it meanwhile keeps it.
std::optional<CashOwner> DeleteOwnEntry(qint64 cashCd);
extern const QString kCashDeleteGoneMessage;

// The refusal shown when a change would take an owned entry's fields away
// from its owner.
QString OwnedEntryMessage(CashOwner owner);

}  // namespace cashbook
