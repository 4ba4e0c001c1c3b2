#include "SqlFunctions.h"

#include "platform/clock/AppClock.h"

#include <QDateTime>
#include <QSqlDriver>
#include <sqlite3.h>

namespace database {
namespace {

QString ArgText(sqlite3_value* v) {
  if (sqlite3_value_type(v) == SQLITE_NULL) return QString();
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)));
}

void ResultText(sqlite3_context* ctx, const QString& s) {
  const QByteArray b = s.toUtf8();
  sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// Looks a name up in a code table on the same connection.
void LookupName(sqlite3_context* ctx, const char* sql, sqlite3_value* group, sqlite3_value* code) {
  sqlite3* db = sqlite3_context_db_handle(ctx);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_result_null(ctx);
    return;
  }
  sqlite3_bind_value(st, 1, group);
  sqlite3_bind_value(st, 2, code);
  if (sqlite3_step(st) == SQLITE_ROW)
    sqlite3_result_value(ctx, sqlite3_column_value(st, 0));
  else
    sqlite3_result_null(ctx);
  sqlite3_finalize(st);
}

void SysCodeName(sqlite3_context* ctx, int, sqlite3_value** argv) {
  LookupName(ctx, "SELECT CodeNm FROM SysCode WHERE CodeGroup = CAST(?1 AS TEXT) AND Code = CAST(?2 AS TEXT)",
             argv[0], argv[1]);
}

void TaxCodeName(sqlite3_context* ctx, int, sqlite3_value** argv) {
  LookupName(ctx, "SELECT CodeNm FROM TaxCode WHERE CodeGroup = CAST(?1 AS TEXT) AND Code = CAST(?2 AS TEXT)",
             argv[0], argv[1]);
}

void NewCode(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  // Mode 0 numbers by day; every other mode continues the series.
  if (sqlite3_value_int(argv[1]) == 0 && sqlite3_value_type(argv[2]) != SQLITE_NULL)
    ResultText(ctx, NextDailyCode(ArgText(argv[0]), ArgText(argv[2]),
                                  sqlite3_value_type(argv[3]) == SQLITE_NULL ? QStringLiteral("yyyymmdd")
                                                                             : ArgText(argv[3])));
  else
    ResultText(ctx, NextCode(ArgText(argv[0])));
}

void GetDate(sqlite3_context* ctx, int, sqlite3_value**) {
  ResultText(ctx, appclock::NowText());
}

}  // namespace

QString NextCode(const QString& code) {
  int i = int(code.size());
  while (i > 0 && code[i - 1].isDigit()) --i;
  const QString prefix = code.left(i);
  const QString digits = code.mid(i);
  if (digits.isEmpty()) return prefix + u'1';
  const qulonglong next = digits.toULongLong() + 1;
  return prefix + QString::number(next).rightJustified(int(digits.size()), u'0');
}

QString NextDailyCode(const QString& code, const QString& dateTime, const QString& format) {
  QDateTime when = QDateTime::fromString(dateTime.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (!when.isValid()) when = QDateTime::fromString(dateTime.left(10), QStringLiteral("yyyy-MM-dd"));
  if (!when.isValid()) when = appclock::Now();
  // The classic pattern letters: mm is the month here, as in "yyyymmdd".
  QString qtFormat = format;
  qtFormat.replace(QStringLiteral("mm"), QStringLiteral("MM"));
  const QString day = when.toString(qtFormat);
  const int width = int(code.size() - day.size());
  if (width <= 0) return day + u'1';
  if (code.startsWith(day)) {
    const qulonglong next = code.mid(day.size()).toULongLong() + 1;
    return day + QString::number(next).rightJustified(width, u'0');
  }
  return day + QString::number(1).rightJustified(width, u'0');
}

void RegisterSqlFunctions(QSqlDatabase& db) {
  const QVariant handle = db.driver()->handle();
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return;
  sqlite3* h = *static_cast<sqlite3* const*>(handle.constData());
  if (!h) return;
  const int flags = SQLITE_UTF8;
  sqlite3_create_function_v2(h, "func_GetSysCodeName", 2, flags, nullptr, SysCodeName, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(h, "func_GetTaxCodeName", 2, flags, nullptr, TaxCodeName, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(h, "func_GetNewCode", 4, flags, nullptr, NewCode, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(h, "getdate", 0, flags, nullptr, GetDate, nullptr, nullptr, nullptr);
}

}  // namespace database
