#include "SqlFunctions.h"

#include "database/procedures/goods_catalog.h"
#include "platform/clock/AppClock.h"

#include <QDateTime>
#include <QSqlDriver>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <unordered_map>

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

// The names of one code group that a running statement has looked up, by
// code. Kept on the statement's constant group argument, so that a list of
// many rows looks each code up once instead of preparing a query per row.
using CodeNameCache = std::unordered_map<std::string, std::optional<std::string>>;

void DeleteCodeNames(void* cache) { delete static_cast<CodeNameCache*>(cache); }

void ResultName(sqlite3_context* ctx, const std::optional<std::string>& name) {
  if (name) sqlite3_result_text(ctx, name->data(), int(name->size()), SQLITE_TRANSIENT);
  else sqlite3_result_null(ctx);
}

// Looks a name up in a code table on the same connection; no name for a
// missing group or code.
void LookupName(sqlite3_context* ctx, const char* sql, sqlite3_value* group, sqlite3_value* code) {
  if (sqlite3_value_type(group) == SQLITE_NULL || sqlite3_value_type(code) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const std::string key(reinterpret_cast<const char*>(sqlite3_value_text(code)));
  auto* cache = static_cast<CodeNameCache*>(sqlite3_get_auxdata(ctx, 0));
  if (cache) {
    if (const auto it = cache->find(key); it != cache->end()) {
      ResultName(ctx, it->second);
      return;
    }
  }
  sqlite3* db = sqlite3_context_db_handle(ctx);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_result_null(ctx);
    return;
  }
  sqlite3_bind_value(st, 1, group);
  sqlite3_bind_value(st, 2, code);
  std::optional<std::string> name;
  if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
    name = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  ResultName(ctx, name);
  if (cache) {
    cache->emplace(key, std::move(name));
    return;
  }
  // SQLite keeps the cache while the group argument stays the same (a
  // literal or a bound value), or deletes it at once.
  cache = new CodeNameCache;
  cache->emplace(key, std::move(name));
  sqlite3_set_auxdata(ctx, 0, cache, DeleteCodeNames);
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
  availability::RegisterCatalogFunctions(h);
}

}  // namespace database
