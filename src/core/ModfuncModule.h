// Shared helpers: registration-number checks of persons, value formatting,
// rounding, and date and path helpers. No state, no database.
#pragma once
#include "core/DecimalText.h"

#include <QString>

// --- registration numbers ---------------------------------------------------

// Resident registration number (13 digits, dashes ignored): birth month and
// day, seventh digit 0-4 and the check digit. Any other character refuses it.
bool CheckJuminNo(const QString& number);
// Foreign resident's registration number (13 characters, dashes ignored):
// even office number, registrant kind 6-9 and the check digit.
bool CheckForeignNo(const QString& number);
// A registration number as typed, checked by its length once trimmed and rid
// of "-" and the marks . , ` ; / | + ( ) [ ] ^ *: 13 characters a resident's
// (or a foreign resident's), 10 a business's; any other length is not
// checked. False when its check digit is wrong: `question` and `title` then
// hold the question whether to go on with it.
bool RegistrationNumberValid(const QString& typed, QString* question, QString* title);

// --- labels and names -------------------------------------------------------

// "[관리자 권한]" / "[사용자 권한]" by gApprove; empty for any other role.
QString GetRightsLabel();
// Weekday name of a date "YYYY-MM-DD" ("일요일" ... "토요일"). Throws a
// conversion error (13) for a text that is no date.
QString GetWeekdayNm(const QString& date);
// The same; a text that is no date is reported and gives an empty text.
QString GetWeekdayNm2(const QString& date);
// A date "YYYY-MM-DD" as the editors' date fields show it:
// "2024년 03월 05일 화요일". Throws as GetWeekdayNm for a text that is no date.
QString DateWithWeekday(const QString& isoDate);

// --- rounding (on the decimal digits of the value) ------------------------

// Half away from zero to one decimal: 1.25 -> 1.3, 0.35 -> 0.4, -1.25 -> -1.3.
double Round1(double value);
// First to one decimal (removes the noise of a percentage), then up to the
// next multiple of 100 (of 10): 12,345 -> 12,400 (12,350); a multiple stays.
double RoundUp100(double value);
double RoundUp10(double value);

// The one VAT pair. `rounding` is the rounding of the figure's Part: halves
// up (away from zero) wherever none is stated; the tax invoice's lines round
// halves to the even won (25 gives 2, 35 gives 4).
// VAT included in an amount: net = amount / 1.1 to the whole won; vat =
// amount - net, so the two always add up (110,000 is 100,000 and 10,000).
// amount * 10 / 11 never falls on a half, so both roundings split alike.
void SplitVatIncluded(qint64 amount, qint64& net, qint64& vat,
                      decimal::Rounding rounding = decimal::Rounding::HalfAwayFromZero);
// VAT on top of an amount given without it: 10 % to the whole won (12,345
// gives 1,235 halves up, 1,234 to the even won).
qint64 VatOnTop(qint64 amount, decimal::Rounding rounding = decimal::Rounding::HalfAwayFromZero);
// The same two rules (halves up) as SQL expressions over a whole-won integer
// expression, in integer arithmetic that both engines evaluate alike, so that a
// sum by group adds the figures the helpers give order by order.
QString VatOnTopSql(const QString& amount);
QString VatIncludedSql(const QString& amount);  // the VAT part of SplitVatIncluded

// The amounts of one line from its quantity and unit price by the VAT mode:
// 0 none (VAT 0), 1 included (SplitVatIncluded), 2 added (VatOnTop); the
// total is supply + VAT, `rounding` as the pair above takes it.
//   VatLineFor(2, 15000, 2) -> 30,000 / 3,000 / 33,000
struct VatLine {
  qint64 supply = 0, vat = 0, total = 0;
};
VatLine VatLineFor(qint64 quantity, qint64 unitPrice, int mode,
                   decimal::Rounding rounding = decimal::Rounding::HalfAwayFromZero);

// --- texts of values ------------------------------------------------------

// A duration in seconds as "1일 2시 3분 4초" (parts that are 0 left out, each
// but the seconds ending in a blank); empty for 0 or less.
QString FormatElapsed(double seconds);
// "0" for an empty value or "0". With an empty `format` the plain number
// ("1,234" -> "1234", "12.50" -> "12.5"); otherwise "#,###,###" (thousands
// separators, no decimals, empty for zero). Throws a conversion error (13)
// for a value that is no number.
QString FormatAmount(const QString& value, const QString& format);

// Last day ("28" ... "31") of a month "YYYY-MM", or of the current month for
// "Now". A text that is no month is reported and gives an empty text.
QString LastDayOfMonth(const QString& month);

// The part after the last path separator ("\" or "/"); the whole text when it
// has none, empty when it ends in one.
QString FileNameOfPath(const QString& path);
