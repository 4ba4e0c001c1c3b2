#include "SqliteStatement.h"

#include <QDateTime>
#include <sqlite3.h>

namespace adodb {
namespace {

class Statement {
 public:
  ~Statement() { sqlite3_finalize(stmt_); }
  sqlite3_stmt** Out() { return &stmt_; }
  sqlite3_stmt* Get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

[[noreturn]] void Fail(sqlite3* handle, int code) {
  const QString text = QString::fromUtf8(sqlite3_errmsg(handle));
  throw DbError(MapSqliteError(code), text);
}

// Binds as Qt's SQLite driver does, so that stored values keep their form.
int BindOne(sqlite3_stmt* stmt, int index, const QVariant& v) {
  if (v.isNull() || !v.isValid()) return sqlite3_bind_null(stmt, index);
  switch (v.typeId()) {
    case QMetaType::QByteArray: {
      const QByteArray b = v.toByteArray();
      return sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      return sqlite3_bind_int(stmt, index, v.toInt());
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
      return sqlite3_bind_int64(stmt, index, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
      return sqlite3_bind_double(stmt, index, v.toDouble());
    case QMetaType::QDateTime: {
      const QByteArray t = v.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
      return sqlite3_bind_text(stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QTime: {
      const QByteArray t = v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")).toUtf8();
      return sqlite3_bind_text(stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    default: {
      const QByteArray t = v.toString().toUtf8();
      return sqlite3_bind_text(stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
  }
}

QVariant ColumnValue(sqlite3_stmt* stmt, int i) {
  switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
      return QVariant(qlonglong(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
      return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_BLOB: {
      const char* p = static_cast<const char*>(sqlite3_column_blob(stmt, i));
      return QVariant(QByteArray(p, sqlite3_column_bytes(stmt, i)));
    }
    case SQLITE_NULL:
      return QVariant(QMetaType::fromType<QString>());
    default: {
      const char* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(stmt, i)));
    }
  }
}

QStringList ColumnNames(sqlite3_stmt* stmt) {
  QStringList names;
  const int n = sqlite3_column_count(stmt);
  names.reserve(n);
  for (int i = 0; i < n; ++i) names << QString::fromUtf8(sqlite3_column_name(stmt, i));
  return names;
}

}  // namespace

SqliteOutcome RunSqliteStatement(sqlite3* handle, const QString& sql, const QVariantList& params) {
  if (!handle) throw DbError(kErrObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
  const QByteArray text = sql.toUtf8();
  Statement st;
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v2(handle, text.constData(), int(text.size()), st.Out(), &tail);
  if (rc != SQLITE_OK) Fail(handle, rc);
  if (!st.Get()) throw DbError(kErrCommand, QStringLiteral("No query"));
  if (tail && !QByteArray(tail).trimmed().isEmpty())
    throw DbError(kErrCommand, QStringLiteral("Unable to execute multiple statements at a time"));
  if (sqlite3_bind_parameter_count(st.Get()) != params.size())
    throw DbError(kErrCommand, QStringLiteral("Parameter count mismatch"));
  for (int i = 0; i < params.size(); ++i) {
    rc = BindOne(st.Get(), i + 1, params[i]);
    if (rc != SQLITE_OK) Fail(handle, rc);
  }

  SqliteOutcome out;
  // The columns are taken after the first step: that step may re-prepare the
  // statement against a schema that another connection has just changed.
  while ((rc = sqlite3_step(st.Get())) == SQLITE_ROW) {
    if (out.data.rows.isEmpty()) out.data.columns = ColumnNames(st.Get());
    const int n = int(out.data.columns.size());
    QVariantList row;
    row.reserve(n);
    for (int i = 0; i < n; ++i) row << ColumnValue(st.Get(), i);
    out.data.rows << std::move(row);
  }
  if (rc != SQLITE_DONE) Fail(handle, rc);
  if (out.data.rows.isEmpty()) out.data.columns = ColumnNames(st.Get());
  if (!sqlite3_stmt_readonly(st.Get())) out.rowsAffected = sqlite3_changes(handle);
  if (const sqlite3_int64 id = sqlite3_last_insert_rowid(handle)) out.lastRowId = qlonglong(id);
  return out;
}

}  // namespace adodb
