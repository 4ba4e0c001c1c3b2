// The instalment payments' rules that the procedures and the screens share.
#pragma once
#include <QString>

namespace database::instalments {

// The account item an instalment payment is booked under (상품구매).
inline constexpr qint64 kInstalmentCashItem = 11;

// The refusals of a contract or payment that is not stored.
extern const QString kContractGoneMessage;
extern const QString kPaymentGoneMessage;
// The contract editor's: the contract it changes is not stored.
extern const QString kContractEditGoneMessage;

}  // namespace database::instalments
