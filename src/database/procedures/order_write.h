// Texts and helpers of the order procedures that the order form shares.
#pragma once
#include "platform/db/Ado.h"

#include <QList>
#include <QString>

namespace database {
class ProcContext;
}

namespace database::orders {

// The refusal of a line whose item is booked for an overlapping period.
QString ClashMessage(const QString& goodNm, const QString& serialNo);
// The refusal of a contract number that another order carries.
extern const QString kDuplicateRentCdMessage;
// The refusal of an open order without its six period fields.
extern const QString kPeriodMissingMessage;

// The refusal of a partial extension of a cancelled order.
extern const QString kExtensionCancelledMessage;

// Inside a procedure: while the order is reserved or out, every goods line
// it holds must be free for its stored period under the availability rule;
// the first that is booked elsewhere (or twice on it) refuses the call with
// ClashMessage. Callers that move a period or reopen an order run it after
// writing the order row, in the same transaction.
void CheckStoredLines(ProcContext& ctx, qint64 rentKey);
// The goods lines of a written order that holds none yet, each given as
// sI_ReserveSub's arguments (@RSeq, @GoodCd ...), checked and written as
// that procedure does line by line, in a few statements whatever their
// number: while the order is reserved or out, the first line whose item is
// on it twice, booked for an overlapping period or no item at all refuses
// them all with ClashMessage, its position (1-based) in `clashLine`. In the
// caller's transaction, which holds the goods' rows locked already
// (database::LockGoodSubRows, as the order's save takes them first).
// `storedOrder`: the order's row as sI_Reserve hands it back in
// @StoredOrder when it was just written, so that it is not read again.
void WriteOrderLines(adodb::Connection& conn, qint64 rentKey, QList<QList<adodb::Parameter>>& lines,
                     int* clashLine, const QVariantList* storedOrder = nullptr);

// The contract number's digits for comparison: every "-" removed, trimmed.
QString RentCdKey(const QString& rentCd);
// The part of a registration number that the bad-customer list keeps: the
// first eight characters of its hyphenated form ("8001011234567" and
// "800101-1234567" give "800101-1", "1234567890" gives "123-45-6").
QString BlacklistPrefix(const QString& juminNo);
// The key the list is searched by: the digits of a prefix ("8001011").
QString BlacklistKey(const QString& prefix);
// A registration number as the list stores it, cut to what the check
// compares (BlacklistPrefix) and masked, so the rest never reaches the table.
// A resident number: its digits only; seven or more give the first six, "-",
// the seventh and "******" ("900101.1234567" gives "900101-1******"); fewer
// stay as they are ("900101"). A business number (BlacklistBusinessForm):
// "123-45-67890" and "1234567890" give "123-45-6****"; fewer than six digits
// stay, dashed ("123-45").
QString BlacklistMask(const QString& juminNo);
// True when `number` is a business registration number: ten digits, or
// three digits and a separator ("123-45-6", "123-45-6****" as stored).
bool BlacklistBusinessForm(const QString& number);
// Digits in the business form, dashed after the third and the fifth
// ("12345678" gives "123-45-678").
QString BlacklistBusinessDashes(const QString& digits);

}  // namespace database::orders
