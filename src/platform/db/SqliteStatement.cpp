#include "SqliteStatement.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QStringDecoder>
#include <cstring>
#include <sqlite3.h>

namespace adodb {
namespace {

// The column names of a statement's last run: the texts a result hands out,
// and the same names as the engine spells them, one after another, each
// ended by a zero, to tell whether the next run's are the same.
struct KeptNames {
  QStringList texts;
  QByteArray bytes;
};

// Statements kept prepared on each handle, by their text. A save runs the
// same few statements again and again, and preparing one costs more than
// running a lookup by key. A kept statement is reset after every use; one
// that is running (a function of the same text called from inside it) is
// not shared, its caller prepares one of its own.
class KeptStatements {
 public:
  static KeptStatements& Of() {
    static KeptStatements* k = new KeptStatements;  // outlives the pooled connections
    return *k;
  }
  // A kept statement of the text, marked running, with the column names of
  // its last run in `names`; null when none is free.
  sqlite3_stmt* Take(sqlite3* handle, const QString& sql, KeptNames& names) {
    QMutexLocker lock(&mutex_);
    auto h = handles_.find(handle);
    if (h == handles_.end()) return nullptr;
    auto it = h->find(sql);
    if (it == h->end() || it->running) return nullptr;
    it->running = true;
    it->lastUse = ++clock_;
    names = it->names;
    return it->stmt;
  }
  // Keeps a statement prepared for the text (the caller holds it running);
  // false when the text has one already, and the caller finalizes its own.
  bool Keep(sqlite3* handle, const QString& sql, sqlite3_stmt* stmt) {
    QMutexLocker lock(&mutex_);
    QHash<QString, Entry>& kept = handles_[handle];
    if (kept.contains(sql)) return false;
    if (kept.size() >= kPerHandle) EvictOldest(kept);
    kept.insert(sql, Entry{stmt, ++clock_, true, {}});
    return true;
  }
  void Release(sqlite3* handle, const QString& sql, const KeptNames& names) {
    QMutexLocker lock(&mutex_);
    auto h = handles_.find(handle);
    if (h == handles_.end()) return;
    auto it = h->find(sql);
    if (it == h->end()) return;
    it->running = false;
    it->names = names;
  }
  void Forget(sqlite3* handle) {
    QMutexLocker lock(&mutex_);
    auto h = handles_.find(handle);
    if (h == handles_.end()) return;
    for (const Entry& e : std::as_const(*h)) sqlite3_finalize(e.stmt);
    handles_.erase(h);
  }

 private:
  static constexpr qsizetype kPerHandle = 64;
  struct Entry {
    sqlite3_stmt* stmt;
    quint64 lastUse;
    bool running;
    KeptNames names;
  };
  void EvictOldest(QHash<QString, Entry>& kept) {
    auto oldest = kept.end();
    for (auto it = kept.begin(); it != kept.end(); ++it)
      if (!it->running && (oldest == kept.end() || it->lastUse < oldest->lastUse)) oldest = it;
    if (oldest == kept.end()) return;
    sqlite3_finalize(oldest->stmt);
    kept.erase(oldest);
  }
  QMutex mutex_;
  QHash<sqlite3*, QHash<QString, Entry>> handles_;
  quint64 clock_ = 0;
};

// One run of a statement: a kept one goes back reset, with its values
// cleared; one of its own is finalized.
class Statement {
 public:
  Statement(sqlite3* handle, const QString& sql) : handle_(handle), sql_(sql) {}
  ~Statement() {
    if (!stmt_) return;
    if (!kept_) {
      sqlite3_finalize(stmt_);
      return;
    }
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    KeptStatements::Of().Release(handle_, sql_, names_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  // Takes a kept statement of the text; false when there is none to take.
  bool TakeKept() {
    stmt_ = KeptStatements::Of().Take(handle_, sql_, names_);
    kept_ = stmt_ != nullptr;
    return kept_;
  }
  // Hands the statement just prepared to be kept.
  void Keep() { kept_ = KeptStatements::Of().Keep(handle_, sql_, stmt_); }
  sqlite3_stmt** Out() { return &stmt_; }
  sqlite3_stmt* Get() const { return stmt_; }
  // The names of the columns as the statement stands. A kept statement
  // keeps those of its last run while they read the same, so a search run
  // again makes no new texts for them.
  const QStringList& Names();

 private:
  sqlite3* handle_;
  const QString& sql_;
  sqlite3_stmt* stmt_ = nullptr;
  bool kept_ = false;
  KeptNames names_;
};

[[noreturn]] void Fail(sqlite3* handle, int code) {
  const QString text = QString::fromUtf8(sqlite3_errmsg(handle));
  throw DbError(MapSqliteError(code), text);
}

// Binds as Qt's SQLite driver does, so that stored values keep their form:
// a null text is NULL, as the server stores it.
int BindOne(sqlite3_stmt* stmt, int index, const QVariant& v) {
  if (v.isNull() || !v.isValid()) return sqlite3_bind_null(stmt, index);
  switch (v.typeId()) {
    case QMetaType::QString:
      if (static_cast<const QString*>(v.constData())->isNull()) return sqlite3_bind_null(stmt, index);
      break;
    default: break;
  }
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

// The cell is read through its value, on the thread that steps the
// statement: one look-up of the column instead of one per call, which a
// result of many cells feels.
QVariant ValueOf(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
      return QVariant(sqlite3_value_double(v));
    case SQLITE_BLOB: {
      const char* p = static_cast<const char*>(sqlite3_value_blob(v));
      return QVariant(QByteArray(p, sqlite3_value_bytes(v)));
    }
    case SQLITE_NULL:
      return QVariant(QMetaType::fromType<QString>());
    default: {
      const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
      return QVariant(QString::fromUtf8(p, sqlite3_value_bytes(v)));
    }
  }
}
QVariant ColumnValue(sqlite3_stmt* stmt, int i) { return ValueOf(sqlite3_column_value(stmt, i)); }

QStringList ColumnNames(sqlite3_stmt* stmt) {
  QStringList names;
  const int n = sqlite3_column_count(stmt);
  names.reserve(n);
  for (int i = 0; i < n; ++i) names << QString::fromUtf8(sqlite3_column_name(stmt, i));
  return names;
}

const QStringList& Statement::Names() {
  const int n = sqlite3_column_count(stmt_);
  const QByteArray& bytes = names_.bytes;
  bool same = names_.texts.size() == n;
  qsizetype at = 0;
  for (int i = 0; same && i < n; ++i) {
    const char* name = sqlite3_column_name(stmt_, i);
    const qsizetype size = name ? qsizetype(std::strlen(name)) : 0;
    same = at + size < bytes.size() && bytes[at + size] == '\0' &&
           (size == 0 || std::memcmp(bytes.constData() + at, name, size_t(size)) == 0);
    at += size + 1;
  }
  if (same) return names_.texts;
  names_.texts = ColumnNames(stmt_);
  names_.bytes.clear();
  for (int i = 0; i < n; ++i) {
    if (const char* name = sqlite3_column_name(stmt_, i)) names_.bytes += name;
    names_.bytes += '\0';
  }
  return names_.texts;
}

// The handles whose statements may only read at the moment (a procedure
// registered as reading only runs on them), on this thread.
thread_local QList<sqlite3*> t_readingOnly;

// Prepares and binds; the statement is ready for its first step.
void Prepare(sqlite3* handle, const QString& sql, const QVariantList& params, Statement& st) {
  if (!handle) throw DbError(kErrObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
  int rc;
  if (!st.TakeKept()) {
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    rc = sqlite3_prepare_v2(handle, text.constData(), int(text.size()), st.Out(), &tail);
    if (rc != SQLITE_OK) Fail(handle, rc);
    if (!st.Get()) throw DbError(kErrCommand, QStringLiteral("No query"));
    if (tail && !QByteArray(tail).trimmed().isEmpty())
      throw DbError(kErrCommand, QStringLiteral("Unable to execute multiple statements at a time"));
    st.Keep();
  }
  // The engine itself tells whether the statement writes.
  if (!t_readingOnly.isEmpty() && t_readingOnly.contains(handle) && !sqlite3_stmt_readonly(st.Get()))
    throw ReadingOnlyError();
  if (sqlite3_bind_parameter_count(st.Get()) != params.size())
    throw DbError(kErrCommand, QStringLiteral("Parameter count mismatch"));
  for (int i = 0; i < params.size(); ++i) {
    rc = BindOne(st.Get(), i + 1, params[i]);
    if (rc != SQLITE_OK) Fail(handle, rc);
  }
}

// Steps through the rows, handing each to `onRow` with the column count, and
// fills in what the statement changed.
template <typename OnRow>
SqliteOutcome Step(sqlite3* handle, Statement& st, QStringList& columns, OnRow&& onRow) {
  SqliteOutcome out;
  bool first = true;
  int rc;
  // The columns are taken after the first step: that step may re-prepare the
  // statement against a schema that another connection has just changed.
  while ((rc = sqlite3_step(st.Get())) == SQLITE_ROW) {
    if (first) columns = st.Names();
    first = false;
    onRow(st.Get(), int(columns.size()));
  }
  if (rc != SQLITE_DONE) Fail(handle, rc);
  if (first) columns = st.Names();
  if (!sqlite3_stmt_readonly(st.Get())) out.rowsAffected = sqlite3_changes(handle);
  if (const sqlite3_int64 id = sqlite3_last_insert_rowid(handle)) out.lastRowId = qlonglong(id);
  return out;
}

}  // namespace

QString DoubleText(double d) {
  if (d == qint64(d)) return QString::number(qint64(d));
  return QString::number(d, 'g', 15);
}

class SqliteRowSink {
 public:
  explicit SqliteRowSink(SqliteRows& rows) : rows_(rows) {}

  void operator()(sqlite3_stmt* stmt, int n) {
    for (int i = 0; i < n; ++i) {
      SqliteRows::Cell c;
      c.length = 0;
      sqlite3_value* v = sqlite3_column_value(stmt, i);  // as ColumnValue reads it
      switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
          c.type = SqliteRows::kInteger;
          c.integer = sqlite3_value_int64(v);
          break;
        case SQLITE_FLOAT:
          c.type = SqliteRows::kFloat;
          c.real = sqlite3_value_double(v);
          break;
        case SQLITE_NULL:
          c.type = SqliteRows::kNull;
          c.integer = 0;
          break;
        case SQLITE_BLOB: {
          const char* p = static_cast<const char*>(sqlite3_value_blob(v));
          c.type = SqliteRows::kBlob;
          c.offset = rows_.blobs_.size();
          rows_.blobs_ << QByteArray(p, sqlite3_value_bytes(v));
          break;
        }
        default: {
          // Kept as UTF-8, decoded when read: a field no screen reads is
          // never converted.
          const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
          const int bytes = sqlite3_value_bytes(v);
          c.type = SqliteRows::kText;
          c.offset = qint64(rows_.text_.size());
          c.length = bytes;
          if (bytes > 0) std::memcpy(rows_.text_.Reserve(size_t(bytes)), p, size_t(bytes));
          rows_.text_.Grow(size_t(bytes));
          break;
        }
      }
      rows_.cells_.push_back(c);
    }
  }

 private:
  SqliteRows& rows_;
};

QVariant SqliteRows::Value(int row, int col) const {
  const Cell& c = At(row, col);
  switch (c.type) {
    case kNull: return QVariant(QMetaType::fromType<QString>());
    case kInteger: return QVariant(qlonglong(c.integer));
    case kFloat: return QVariant(c.real);
    case kText: return QVariant(TextOf(c));
    case kBlob: return QVariant(blobs_.at(c.offset));
  }
  return {};
}

QString SqliteRows::Text(int row, int col) const {
  const Cell& c = At(row, col);
  switch (c.type) {
    case kNull: return QString();
    case kInteger: return QString::number(c.integer);
    case kFloat: return DoubleText(c.real);
    case kText: return TextOf(c);
    case kBlob: return QVariant(blobs_.at(c.offset)).toString();
  }
  return {};
}

double SqliteRows::Number(int row, int col, bool* ok) const {
  const Cell& c = At(row, col);
  switch (c.type) {
    case kInteger: *ok = true; return double(c.integer);
    case kFloat: *ok = true; return c.real;
    case kText: return TextOf(c).toDouble(ok);
    default: return Value(row, col).toDouble(ok);
  }
}

ResultData SqliteRows::ToResultData() const {
  ResultData d;
  d.columns = columns;
  const int n = int(columns.size());
  const int count = Count();
  d.rows.reserve(count);
  for (int r = 0; r < count; ++r) {
    QVariantList row(n);
    QVariant* cell = row.data();
    for (int c = 0; c < n; ++c) cell[c] = Value(r, c);
    d.rows.emplaceBack(std::move(row));
  }
  return d;
}

void RefuseSqliteWrites(sqlite3* handle, bool refuse) {
  if (refuse) t_readingOnly.append(handle);
  else t_readingOnly.removeOne(handle);
}

void ForgetKeptStatements(sqlite3* handle) { KeptStatements::Of().Forget(handle); }

SqliteOutcome RunSqliteStatement(sqlite3* handle, const QString& sql, const QVariantList& params) {
  Statement st(handle, sql);
  Prepare(handle, sql, params, st);
  ResultData data;
  SqliteOutcome out = Step(handle, st, data.columns, [&](sqlite3_stmt* stmt, int n) {
    QVariantList row(n);  // sized once and filled in place: appending cost more than the values
    QVariant* cell = row.data();
    for (int i = 0; i < n; ++i) cell[i] = ColumnValue(stmt, i);
    data.rows.emplaceBack(std::move(row));
  });
  out.data = std::move(data);
  return out;
}

QVariant SqliteRow::Value(int col) const { return ColumnValue(stmt_, col); }
bool SqliteRow::IsNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
qint64 SqliteRow::Int(int col) const { return sqlite3_column_int64(stmt_, col); }
QByteArrayView SqliteRow::Utf8(int col) const {
  const char* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
  return QByteArrayView(p, p ? sqlite3_column_bytes(stmt_, col) : 0);
}
SqliteRow::Cell SqliteRow::At(int col) const {
  Cell c;
  c.value_ = sqlite3_column_value(stmt_, col);
  return c;
}
QVariant SqliteRow::Cell::Value() const { return ValueOf(value_); }
bool SqliteRow::Cell::IsNull() const { return sqlite3_value_type(value_) == SQLITE_NULL; }
qint64 SqliteRow::Cell::Int() const { return sqlite3_value_int64(value_); }
QByteArrayView SqliteRow::Cell::Utf8() const {
  const char* p = reinterpret_cast<const char*>(sqlite3_value_text(value_));
  return QByteArrayView(p, p ? sqlite3_value_bytes(value_) : 0);
}

void ForEachSqliteRow(sqlite3* handle, const QString& sql, const QVariantList& params,
                      const std::function<void(const SqliteRow&)>& onRow) {
  Statement st(handle, sql);
  Prepare(handle, sql, params, st);
  QStringList columns;
  Step(handle, st, columns, [&](sqlite3_stmt* stmt, int) { onRow(SqliteRow(stmt)); });
}

SqliteOutcome RunSqliteStatement(sqlite3* handle, const QString& sql, const QVariantList& params, SqliteRows& rows) {
  Statement st(handle, sql);
  Prepare(handle, sql, params, st);
  rows = SqliteRows();
  SqliteRowSink sink(rows);
  return Step(handle, st, rows.columns, sink);
}

}  // namespace adodb

namespace adodb {

struct SqliteSteps::State {
  State(sqlite3* h, const QString& text) : handle(h), sql(text), st(h, sql) {}
  sqlite3* handle;
  const QString sql;  // the kept statement's key, for as long as it runs
  Statement st;
};

SqliteSteps::SqliteSteps(sqlite3* handle, const QString& sql, const QVariantList& params)
    : s_(std::make_unique<State>(handle, sql)) {
  Prepare(handle, s_->sql, params, s_->st);
  // The columns are taken after the first step, which may re-prepare the
  // statement against a schema another connection has just changed.
  const int rc = sqlite3_step(s_->st.Get());
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(handle, rc);
  columns_ = s_->st.Names();
  pending_ = rc == SQLITE_ROW;
  done_ = rc == SQLITE_DONE;
}

SqliteSteps::~SqliteSteps() = default;

bool SqliteSteps::Next() {
  if (pending_) {
    pending_ = false;
    return true;
  }
  if (done_) return false;
  const int rc = sqlite3_step(s_->st.Get());
  if (rc == SQLITE_ROW) return true;
  done_ = true;
  if (rc != SQLITE_DONE) Fail(s_->handle, rc);
  return false;
}

QVariant SqliteSteps::Value(int col) const { return ColumnValue(s_->st.Get(), col); }

QString SqliteSteps::Text(int col) const {
  sqlite3_stmt* stmt = s_->st.Get();
  switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_NULL: return QString();
    case SQLITE_INTEGER: return QString::number(sqlite3_column_int64(stmt, col));
    case SQLITE_FLOAT: return DoubleText(sqlite3_column_double(stmt, col));
    case SQLITE_BLOB: return ColumnValue(stmt, col).toString();
    default: {
      const char* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
      return QString::fromUtf8(p, sqlite3_column_bytes(stmt, col));
    }
  }
}

QStringView SqliteSteps::TextView(int col, QString& scratch) const {
  sqlite3_stmt* stmt = s_->st.Get();
  // Read through its value, as ColumnValue reads it.
  sqlite3_value* value = sqlite3_column_value(stmt, col);
  const int type = sqlite3_value_type(value);
  if (type == SQLITE_NULL) return {};
  if (type == SQLITE_INTEGER) {
    // Digits written backwards into the end of the scratch text.
    qint64 v = sqlite3_value_int64(value);
    if (scratch.size() < 24) scratch.resize(24);
    char16_t* end = reinterpret_cast<char16_t*>(scratch.data()) + 24;
    char16_t* p = end;
    const bool negative = v < 0;
    quint64 u = negative ? 0 - quint64(v) : quint64(v);
    do {
      *--p = char16_t(u'0' + u % 10);
      u /= 10;
    } while (u);
    if (negative) *--p = u'-';
    return QStringView(p, end - p);
  }
  if (type != SQLITE_TEXT) {
    scratch = Text(col);
    return scratch;
  }
  const char* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
  const int bytes = sqlite3_value_bytes(value);
  // Decoded in place, so that the scratch's buffer serves every cell: UTF-16
  // never takes more units than UTF-8 takes bytes. ASCII widens by hand; any
  // other text is decoded whole as QString::fromUtf8 decodes it (a leading
  // byte-order mark dropped, which only the start of the text can be).
  if (scratch.size() < bytes) scratch.resize(bytes);
  char16_t* out = reinterpret_cast<char16_t*>(scratch.data());
  for (int i = 0; i < bytes; ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (c >= 0x80) {
      static thread_local QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
      QChar* end = utf8.appendToBuffer(reinterpret_cast<QChar*>(out), QByteArrayView(p, bytes));
      return QStringView(out, reinterpret_cast<char16_t*>(end) - out);
    }
    out[i] = char16_t(c);
  }
  return QStringView(out, bytes);
}

bool SqliteSteps::IsNull(int col) const { return sqlite3_column_type(s_->st.Get(), col) == SQLITE_NULL; }

double SqliteSteps::Number(int col, bool* ok) const {
  sqlite3_stmt* stmt = s_->st.Get();
  switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER: *ok = true; return double(sqlite3_column_int64(stmt, col));
    case SQLITE_FLOAT: *ok = true; return sqlite3_column_double(stmt, col);
    case SQLITE_NULL: *ok = false; return 0;
    default: return Value(col).toDouble(ok);
  }
}

}  // namespace adodb
