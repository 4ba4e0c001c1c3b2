/*
 * Holds the fixed texts of a goods row and converts between field texts and stored values. Entry k
 * of the column list and entry k of the heading list describe the same rate, so both must change
 * together. Parsing refuses malformed text, while formatting adds the separators that parsing
 * takes out again.
 */
#include "goods/GoodsRecord.h"

#include <QLocale>

namespace goods {

const QStringList& RateColumns() {
  static const QStringList cols{"AmtT6",  "AmtT12", "AmtT18", "AmtD1", "AmtD2", "AmtD3",  "AmtD4",
                                "AmtD5",  "AmtD6",  "AmtD7",  "AmtD10", "AmtD15", "AmtM1", "AmtM3",
                                "AmtM5",  "AmtM6",  "AmtM10", "AmtY1", "AmtY2", "AmtY3"};
  return cols;
}

const QStringList& RateHeadings() {
  static const QStringList heads{"6시간", "12시간", "18시간", "1일",   "2일",   "3일",    "4일",
                                 "5일",   "6일",    "7일",    "10일",  "15일",  "1개월",  "3개월",
                                 "5개월", "6개월",  "10개월", "12개월", "24개월", "36개월"};
  return heads;
}

QStringList StatusNames(const QString& programType) {
  return {QStringLiteral("정상"), QStringLiteral("수리"), QStringLiteral("매각"),
          QStringLiteral("폐기"), QStringLiteral("제외"),
          programType == QLatin1String("1") ? QStringLiteral("피팅용") : QStringLiteral("내부용"),
          QStringLiteral("도난"), QStringLiteral("파손"), QStringLiteral("판매용")};
}

bool ParseMoney(const QString& text, qint64& value, bool& blank) {
  QString t = text.trimmed();
  // Commas go wherever they stand, so "1,234" and "12,34" both give 1234, and a lone comma counts
  // as blank.
  t.remove(u',');
  value = 0;
  blank = t.isEmpty();
  if (blank) return true;
  int i = 0;
  if (t.startsWith(u'-')) i = 1;
  if (i == t.size()) return false;
  for (int k = i; k < t.size(); ++k)
    if (t[k] < u'0' || t[k] > u'9') return false;
  // At most 15 digits also keep toLongLong() within its range.
  if (t.size() - i > 15) return false;  // beyond any amount in won
  value = t.toLongLong();
  return true;
}

QString MoneyText(qint64 value) {
  if (value == 0) return QString();
  QString digits = QString::number(value < 0 ? -value : value);
  // Works from the right, so the positions still to come stay valid: 1234567 becomes 1234,567 and
  // then 1,234,567. The sign is added last and is not counted as a digit.
  for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, u',');
  return value < 0 ? u'-' + digits : digits;
}

// Number 1 gives G000000001.
QString CategoryCode(qint64 number) { return u'G' + QString::number(number).rightJustified(9, u'0'); }

}  // namespace goods
