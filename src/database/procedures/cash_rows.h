// The rows of the cash book (CashPayment) as every writer stores them, and who
// owns a row. The cash book's own writer (cashbook::SaveCashPayment) and the
// procedures that post a payment's row in their transaction (the rental
// payments of billing.cpp) both write through these, so the columns a row
// gets are decided once.
#pragma once
#include "platform/db/Ado.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace database::cash {

// One row as it is written. Empty texts and missing numbers are stored as NULL.
struct CashRow {
  QString cashDt;                 // "YYYY-MM-DD"
  QString cashType;               // "0" income; any other value is stored as an expense ("1")
  qint64 cashTypeCd = 0;          // the account item (CashSubCd)
  std::optional<qint64> amount;   // into CashIAmt for income, CashOAmt for an expense
  std::optional<qint64> taxAmt;
  std::optional<qint64> payType;  // payment means, a BasicCd of group "03"
  QString targetNm;               // the counterpart, trimmed
  QString remark;                 // trimmed
  // The rental order whose payment the row posts. Without it an insert
  // stores NULL and an update keeps what is stored.
  std::optional<qint64> rentKey;
};

// Who holds a row. A new kind of owner (a goods sale, an instalment) adds
// its kind here and its probe to OwnerOf in cash_rows.cpp.
enum class OwnerKind { None, RentalPayment, Trade, Sale, Instalment };

// An owner: its kind and its key (OrderPayID of a rental payment, CTradeCd
// of a trade, SaleID of a goods sale, HarSubCd of an instalment payment).
struct Owner {
  OwnerKind kind = OwnerKind::None;
  qint64 key = 0;
  bool operator==(const Owner&) const = default;
};

// The row as stored, with its owner.
struct StoredRow {
  CashRow row;
  Owner owner;
};

// Takes row `cashCd` for the rest of the transaction (FOR UPDATE on a
// server; SQLite's write transaction holds the file already) and reads it;
// nothing when it is gone.
std::optional<StoredRow> LockRow(adodb::Connection& conn, qint64 cashCd);

// True when `wanted` changes anything of `stored` but its remark. Texts are
// compared trimmed, an empty text as NULL, the kind as stored ("0" or "1").
bool ChangesMoreThanRemark(const CashRow& stored, const CashRow& wanted);

// Inserts a row and gives its CashCd. `agentCd` and `adminCd` of 0 are
// stored as NULL (the head office, the master login).
qint64 InsertRow(adodb::Connection& conn, const CashRow& row, qint64 agentCd, qint64 adminCd);

// Where an edit leaves a row's branch. Keep: where it was written (an
// instalment payment's row, its contract's paying branch). WithMoney: there,
// unless the edit changes the row's day, kind, amount or means; then at the
// branch where the money is taken now (a rental payment's row). Editor: at
// the saving user's branch.
enum class EditBranch { Keep, WithMoney, Editor };

// Rewrites row `cashCd`, its branch as `branch` says with `agentCd` the
// saving user's (0 the head office); gives the rows changed, 0 when it is
// gone.
int UpdateRow(adodb::Connection& conn, const CashRow& row, qint64 cashCd, qint64 agentCd, qint64 adminCd,
              EditBranch branch = EditBranch::Editor);

// Changes only the remark of row `cashCd`, as anyone but its owner may.
int UpdateRemark(adodb::Connection& conn, const QString& remark, qint64 cashCd, qint64 adminCd);

// Changes the counterpart and remark of row `cashCd` and nothing else: its
// owner's names changed. Gives the rows changed.
int UpdateNames(adodb::Connection& conn, const QString& targetNm, const QString& remark, qint64 cashCd,
                qint64 adminCd);

}  // namespace database::cash
