// What the goods screens share about one Good_Sub row: the rate columns with
// their headings, the status names and the money texts of the editor.
#pragma once
#include <QString>
#include <QStringList>

namespace goods {

// The twenty rate columns of Good_Sub, in their order, and the list headings.
const QStringList& RateColumns();
const QStringList& RateHeadings();

// The status names in code order ("0" ... "8"); code "5" follows the program type.
QStringList StatusNames(const QString& programType);

// A money or quantity text of a field ("1,234", "-50", blank). True with the
// whole number, or with `blank` set for an empty text; false for anything
// that is not a whole number.
bool ParseMoney(const QString& text, qint64& value, bool& blank);

// "#,###,###": thousands separators, blank for 0.
QString MoneyText(qint64 value);

// A category's stored code from its number: "G" and nine digits.
QString CategoryCode(qint64 number);

}  // namespace goods
