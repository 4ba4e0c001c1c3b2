/*
 * Turns a master record's list of referrers into one query per entry, either counting the rows
 * that hold the key or only testing that one exists. The counts can then be worded for a refusal
 * message, with the Korean particle that fits the last syllable.
 */
#include "references.h"

#include <QStringList>

namespace database {

namespace {

// "FROM T WHERE (A = ? OR B = ?) AND also", with the key once per column.
QString ReferrerWhere(const Referrer& r, qint64 key, QVariantList& args) {
  QStringList conds;
  for (const QString& c : QString::fromLatin1(r.columns).split(u',', Qt::SkipEmptyParts)) {
    conds << c.trimmed() + QStringLiteral(" = ?");
    args << key;
  }
  // The parentheses keep the extra condition applied to every column, since AND binds tighter than
  // OR. Table, columns and condition go into the SQL as text; only the key is bound.
  QString sql = QStringLiteral(" FROM ") + QLatin1String(r.table) + QStringLiteral(" WHERE (") +
                conds.join(QStringLiteral(" OR ")) + u')';
  if (r.also) sql += QStringLiteral(" AND (") + QLatin1String(r.also) + u')';
  return sql;
}

}  // namespace

QList<ReferenceCount> CountReferences(ProcContext& ctx, std::span<const Referrer> list, qint64 key) {
  QList<ReferenceCount> out;
  for (const Referrer& r : list) {
    QVariantList args;
    const QString from = ReferrerWhere(r, key, args);
    const qint64 n = ctx.Scalar(QStringLiteral("SELECT COUNT(*)") + from, args).toLongLong();
    if (n > 0) out.append({QString::fromUtf8(r.what), QString::fromUtf8(r.unit), n});
  }
  return out;
}

bool IsReferenced(ProcContext& ctx, std::span<const Referrer> list, qint64 key) {
  for (const Referrer& r : list) {
    QVariantList args;
    const QString from = ReferrerWhere(r, key, args);
    if (ctx.Scalar(QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1") + from + QStringLiteral(") THEN 1 ELSE 0 END"),
                   args)
            .toInt() != 0)
      return true;
  }
  return false;
}

QString ReferenceText(const QList<ReferenceCount>& counts) {
  QStringList parts;
  for (const ReferenceCount& c : counts) parts << c.what + u' ' + QString::number(c.count) + c.unit;
  return parts.join(QStringLiteral(", "));
}

QString WithSubjectParticle(const QString& text) {
  const char16_t last = text.isEmpty() ? u' ' : text.back().unicode();
  const bool syllable = last >= 0xAC00 && last <= 0xD7A3;
  // Unicode orders Hangul syllables in runs of 28 per initial and vowel, the first having no final
  // consonant. "개" is at offset 28, remainder 0, and takes "가"; "건" is at 116, remainder 4, and
  // takes "이", as does empty or non-Hangul text.
  const bool vowelEnd = syllable && (last - 0xAC00) % 28 == 0;
  return text + (vowelEnd ? QStringLiteral("가") : QStringLiteral("이"));
}

}  // namespace database
