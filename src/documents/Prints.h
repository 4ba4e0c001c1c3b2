// The document prints. Each takes the key of one stored record as text and
// reports its own outcome to the user; the callers choose the record and
// check the user's print right. The copy that was opened, or an empty text,
// is given back for the callers that keep it.
#pragma once
#include <QString>

namespace documents {

// The rental contract of order RentKey.
QString PrintContract(const QString& rentKey);
// The order (hand-over) sheet of order RentKey.
QString PrintOrderSheet(const QString& rentKey);
// The paper tax invoice TaxCd.
QString PrintTaxInvoice(const QString& taxCd);
// The statement EstCd.
QString PrintStatement(const QString& estCd);
// The quotation QuoCd.
QString PrintQuotation(const QString& quoCd);

// The day count printed on every line of a statement whose remark holds a
// rental period "YY-MM-DD HH:MM~YY-MM-DD HH:MM"; empty for any other remark.
QString StatementDaysText(const QString& remark);

}  // namespace documents
