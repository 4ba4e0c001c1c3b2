// Turns a number stored in a workbook into the text a spreadsheet program
// shows for it under the cell's number format: dates and times, fixed
// decimals, thousands separators, percentages, literal text around digits.
#pragma once

#include <QString>

namespace workbook {

// Format code of a built-in number format id, or an empty text for ids that
// have none. Short dates are shown the Korean way (yyyy-mm-dd).
QString BuiltinFormatCode(int id);

// The number as the "General" format shows it: integers in full, other values
// to 15 significant digits, very large or small ones in E notation.
QString GeneralNumber(double value);

// The number as `formatCode` shows it. `date1904` selects the workbook's date
// system for date and time formats. An unusable code falls back to General.
QString FormatNumber(double value, const QString& formatCode, bool date1904 = false);

// True when the code shows a date or a time.
bool IsDateFormat(const QString& formatCode);

}  // namespace workbook
