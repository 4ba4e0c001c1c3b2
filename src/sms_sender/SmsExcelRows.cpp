/*
 * Turns sheet cells, fetched through a callback, into the list of recipients. SmsExcelNamedRows
 * first finds how many rows count, and TakeSmsExcelRows then walks that many. Each row walked ends
 * up either in accepted or in refused, so the two add up to rows.
 */
#include "sms_sender/SmsExcelRows.h"

#include <QStringList>
#include <algorithm>

// The length counts characters, dashes included.
bool SmsExcelMobile(const QString& phone) {
  static const QStringList prefixes = {QStringLiteral("010"), QStringLiteral("011"), QStringLiteral("016"),
                                       QStringLiteral("017"), QStringLiteral("018"), QStringLiteral("019")};
  return phone.size() >= 10 && prefixes.contains(phone.left(3));
}

qsizetype SmsNameChars(const QString& name) {
  qsizetype n = 0;
  for (qsizetype i = 0; i < name.size(); ++i, ++n)
    if (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) ++i;
  return n;
}

// n counts characters while i counts UTF-16 units, so 64 names' characters stored as surrogate
// pairs keep 128 units.
QString CutSmsName(const QString& name) {
  qsizetype i = 0;
  for (int n = 0; i < name.size() && n < kSmsQueueNameChars; ++n, ++i)
    if (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) ++i;
  return name.left(i);
}

// With names in rows 1 to 3 and row 4 empty the result is 3, even if later rows have names.
int SmsExcelNamedRows(const std::function<QString(int col, int row)>& cell, int rowCount) {
  for (int r = 1; r <= rowCount; ++r)
    if (cell(1, r).isEmpty()) return r - 1;
  return std::max(rowCount, 0);
}

SmsExcelTaken TakeSmsExcelRows(const std::function<QString(int col, int row)>& cell, int rows,
                               const std::function<void(int row, const SmsExcelTaken&)>& progress) {
  SmsExcelTaken out;
  out.rows = std::max(rows, 0);
  out.accepted.reserve(size_t(std::min(out.rows, kSmsExcelMaxRows)));
  for (int i = 1; i <= out.rows; ++i) {
    const QString phone = cell(2, i);
    if (!SmsExcelMobile(phone)) {
      ++out.refused;
    } else if (int(out.accepted.size()) >= kSmsExcelMaxRows) {
      // Reached with a valid phone only, so bad numbers past the limit do not raise the flag.
      out.overLimit = true;
      ++out.refused;
    } else {
      out.accepted.push_back({CutSmsName(cell(1, i)), phone, cell(3, i)});
    }
    if (progress) progress(i, out);
  }
  return out;
}
