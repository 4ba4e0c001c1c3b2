#include "PgStatement.h"

#include <QDate>
#include <QHash>
#include <QMutex>
#include <QDateTime>
#include <QLocale>
#include <QSqlDriver>
#include <QTime>
#include <cmath>
#include <libpq-fe.h>
#include <sys/socket.h>
#include <memory>
#include <utility>
#include <vector>

namespace adodb {
namespace {

// The server's type numbers (pg_type.oid) that the driver reads as other
// than text.
enum : Oid {
  kPgBool = 16, kPgBytea = 17, kPgInt8 = 20, kPgInt2 = 21, kPgInt4 = 23, kPgRegproc = 24, kPgOid = 26, kPgXid = 28, kPgCid = 29,
  kPgFloat4 = 700, kPgFloat8 = 701, kPgAbstime = 702, kPgReltime = 703, kPgDate = 1082, kPgTime = 1083, kPgTimestamp = 1114,
  kPgTimestamptz = 1184, kPgTimetz = 1266, kPgNumeric = 1700
};

QMetaType PgTypeOf(Oid type) {
  switch (type) {
    case kPgBool: return QMetaType::fromType<bool>();
    case kPgInt8: return QMetaType::fromType<qlonglong>();
    case kPgInt2: case kPgInt4: case kPgOid: case kPgRegproc: case kPgXid: case kPgCid: return QMetaType::fromType<int>();
    case kPgNumeric: case kPgFloat4: case kPgFloat8: return QMetaType::fromType<double>();
    case kPgAbstime: case kPgReltime: case kPgDate: return QMetaType::fromType<QDate>();
    case kPgTime: case kPgTimetz: return QMetaType::fromType<QTime>();
    case kPgTimestamp: case kPgTimestamptz: return QMetaType::fromType<QDateTime>();
    case kPgBytea: return QMetaType::fromType<QByteArray>();
    default: return QMetaType::fromType<QString>();
  }
}

// Whether the driver binds the value as NULL: an invalid value, a null
// text or bytes, a date or time that is not valid.
bool PgBindsAsNull(const QVariant& v) {
  if (v.isNull()) return true;
  switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDateTime: return !static_cast<const QDateTime*>(v.constData())->isValid();
    case QMetaType::QDate: return !static_cast<const QDate*>(v.constData())->isValid();
    case QMetaType::QTime: return !static_cast<const QTime*>(v.constData())->isValid();
    default: return false;
  }
}

// The text of a bound value, as the driver's literal of it reads.
QByteArray PgParamText(PGconn* conn, const QVariant& v) {
  switch (v.typeId()) {
    // As the file stores them: truth as 0 and 1 (the server reads either
    // into a boolean), a date-time as the program means it, in the text the
    // embedded engine writes.
    case QMetaType::Bool: return v.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
    case QMetaType::QDateTime: return v.toDateTime().toString(Qt::ISODateWithMs).toLatin1();
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime: return v.toTime().toString(u"hh:mm:ss.zzz").toLatin1();
    case QMetaType::QByteArray: {
      const QByteArray ba = v.toByteArray();
      size_t len = 0;
      unsigned char* text = PQescapeByteaConn(conn, reinterpret_cast<const unsigned char*>(ba.constData()),
                                              size_t(ba.size()), &len);
      QByteArray out(reinterpret_cast<const char*>(text));
      PQfreemem(text);
      return out;
    }
    case QMetaType::Float:
    case QMetaType::Double: {
      const double d = v.toDouble();
      if (std::isnan(d)) return QByteArrayLiteral("NaN");
      if (std::isinf(d)) return d < 0 ? QByteArrayLiteral("-Infinity") : QByteArrayLiteral("Infinity");
      // Plain decimals: "1e+05" is no whole number to an integer column.
      return QString::number(d, 'f', QLocale::FloatingPointShortest).toLatin1();
    }
    default: return v.toString().toUtf8();
  }
}

QSqlError PgError(PGconn* conn, PGresult* r, const QString& what) {
  QString text = QString::fromUtf8(PQerrorMessage(conn));
  QString code;
  if (r) {
    code = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
    text += QStringLiteral("(%1)").arg(code);
  }
  return QSqlError(QStringLiteral("QPSQL: ") + what, text, QSqlError::StatementError, code);
}

}  // namespace

PgResult::~PgResult() {
  if (r_) PQclear(r_);
}

PgResult& PgResult::operator=(PgResult&& o) noexcept {
  if (this != &o) {
    if (r_) PQclear(r_);
    r_ = o.r_;
    o.r_ = nullptr;
  }
  return *this;
}

int PgResult::Rows() const { return r_ ? PQntuples(r_) : 0; }
int PgResult::Columns() const { return r_ ? PQnfields(r_) : 0; }

QStringList PgResult::ColumnNames() const {
  QStringList names;
  const int n = Columns();
  names.reserve(n);
  for (int i = 0; i < n; ++i) names << QString::fromUtf8(PQfname(r_, i));
  return names;
}

bool PgResult::IsNull(int row, int col) const { return PQgetisnull(r_, row, col) != 0; }

int PgResult::TypeId(int col) const { return PgTypeOf(PQftype(r_, col)).id(); }

const char* PgResult::Raw(int row, int col, int* len) const {
  *len = PQgetlength(r_, row, col);
  return PQgetvalue(r_, row, col);
}

QVariant PgResult::Value(int row, int col) const {
  const Oid ptype = PQftype(r_, col);
  const QMetaType type = PgTypeOf(ptype);
  if (PQgetisnull(r_, row, col)) return QVariant(type, nullptr);
  const char* val = PQgetvalue(r_, row, col);
  const qsizetype len = PQgetlength(r_, row, col);
  switch (type.id()) {
    case QMetaType::Bool: return QVariant(val[0] == 't');
    case QMetaType::QString: return QString::fromUtf8(val, len);
    case QMetaType::LongLong:
      if (val[0] == '-') return QByteArray::fromRawData(val, len).toLongLong();
      return QByteArray::fromRawData(val, len).toULongLong();
    case QMetaType::Int: return std::atoi(val);
    case QMetaType::Double: {
      bool ok = false;
      double d = QByteArray::fromRawData(val, len).toDouble(&ok);
      if (!ok) {
        if (qstricmp(val, "NaN") == 0) d = qQNaN();
        else if (qstricmp(val, "Infinity") == 0) d = qInf();
        else if (qstricmp(val, "-Infinity") == 0) d = -qInf();
        else return QVariant();
      }
      return d;
    }
    case QMetaType::QDate: return QDate::fromString(QString::fromLatin1(val, len), Qt::ISODate);
    case QMetaType::QTime: return QTime::fromString(QString::fromLatin1(val, len), Qt::ISODate);
    case QMetaType::QDateTime: {
      const QString text = QString::fromLatin1(val, len);
      const QStringView time = QStringView(text).mid(11);
      if (time.contains(u'-') || time.contains(u'+') || time.endsWith(u'Z'))
        return QDateTime::fromString(text, Qt::ISODate);
      return QDateTime::fromString(text + u'Z', Qt::ISODate);
    }
    case QMetaType::QByteArray: {
      size_t n = 0;
      unsigned char* data = PQunescapeBytea(reinterpret_cast<const unsigned char*>(val), &n);
      QByteArray ba(reinterpret_cast<const char*>(data), qsizetype(n));
      PQfreemem(data);
      return ba;
    }
    default: return QVariant();
  }
}

QByteArray PgResult::Tag() const { return r_ ? QByteArray(PQcmdStatus(r_)) : QByteArray(); }

int PgResult::RowsAffected() const { return r_ ? QByteArray(PQcmdTuples(r_)).toInt() : 0; }

pg_conn* PgHandle(const QSqlDatabase& db) {
  if (!db.driver()) return nullptr;
  const QVariant h = db.driver()->handle();
  // The type is named after libpq's typedef or the struct behind it.
  if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
    return nullptr;
  return *static_cast<PGconn* const*>(h.constData());
}

bool PgTransactionFailed(pg_conn* conn) { return conn && PQtransactionStatus(conn) == PQTRANS_INERROR; }

bool PgLinkLost(pg_conn* conn) {
  if (!conn || PQstatus(conn) == CONNECTION_BAD) return true;
  if (PQtransactionStatus(conn) != PQTRANS_IDLE) return false;
  // An ended backend leaves its last words and the end of the stream: the
  // words are taken in, and a look at what follows finds the end.
  if (!PQconsumeInput(conn) || PQstatus(conn) == CONNECTION_BAD) return true;
  char byte;
  const ssize_t n = recv(PQsocket(conn), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  return n == 0;
}

QString NumberedMarkers(const QString& sql) {
  QString out;
  out.reserve(sql.size() + 16);
  QChar closing;
  int n = 0;
  for (const QChar ch : sql) {
    if (!closing.isNull()) {
      if (ch == closing) closing = QChar();
      out += ch;
    } else if (ch == u'?') {
      out += u'$' + QString::number(++n);
    } else {
      if (ch == u'\'' || ch == u'"' || ch == u'`') closing = ch;
      out += ch;
    }
  }
  return out;
}

namespace {

// The statements a connection has prepared on the server: a text with its
// parameter types is parsed and planned once and then only executed, as a
// hand-written client keeps its statements (the server plans each run
// afresh until then, and after five runs keeps a plan when it costs no more
// than the runs' own). A text is prepared at its second run, in the same
// round trip as that run, so a text run once costs the server nothing kept.
struct PgKept {
  QByteArray name;  // empty until prepared
  int runs = 0;
};
struct PgKeptStatements {
  int backend = 0;  // the server process they belong to
  QHash<QByteArray, PgKept> byText;
  int serial = 0;
  // The names let go of, deallocated ahead of the next prepare; by name, as
  // Qt's driver keeps statements of its own on the connection.
  QList<QByteArray> letGo;
  // Some of them the server may have lost already (it reported one
  // unknown): those it still holds are looked up first.
  bool letGoUncertain = false;
};
// So many texts are kept at most a connection; past them all are let go and
// the count starts again.
constexpr qsizetype kPgKeptAtMost = 1000;

QMutex g_pgKeptLock;
QHash<PGconn*, std::shared_ptr<PgKeptStatements>>& PgKeptByConnection() {
  static auto* kept = new QHash<PGconn*, std::shared_ptr<PgKeptStatements>>;
  return *kept;
}

std::shared_ptr<PgKeptStatements> KeptOf(PGconn* conn) {
  QMutexLocker locked(&g_pgKeptLock);
  std::shared_ptr<PgKeptStatements>& k = PgKeptByConnection()[conn];
  const int backend = PQbackendPID(conn);
  if (!k || k->backend != backend) {
    k = std::make_shared<PgKeptStatements>();
    k->backend = backend;
  }
  return k;
}

// The first result stands; a later statement of the same text that fails
// fails the whole. Reads up to the end of one command's results.
PgResult ReadResults(PGconn* conn, QSqlError& error) {
  PgResult first;
  bool haveFirst = false;
  while (PGresult* r = PQgetResult(conn)) {
    const ExecStatusType status = PQresultStatus(r);
    if (status == PGRES_PIPELINE_SYNC) {
      PQclear(r);
      break;
    }
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
      if (!error.isValid() && status != PGRES_PIPELINE_ABORTED)
        error = PgError(conn, r, QStringLiteral("Unable to create query"));
      PQclear(r);
      continue;
    }
    if (!haveFirst) {
      first = PgResult(r);
      haveFirst = true;
    } else {
      PQclear(r);
    }
  }
  return first;
}

// The names of `letGo` that the server still holds; `*known` is false when
// the server could not be asked (a transaction in error).
QList<QByteArray> StillPrepared(PGconn* conn, const QList<QByteArray>& letGo, bool* known) {
  QList<QByteArray> held;
  PGresult* r = PQexec(conn, "SELECT name FROM pg_catalog.pg_prepared_statements");
  *known = PQresultStatus(r) == PGRES_TUPLES_OK;
  if (*known)
    for (int i = 0; i < PQntuples(r); ++i)
      if (const QByteArray name(PQgetvalue(r, i, 0)); letGo.contains(name)) held << name;
  PQclear(r);
  return held;
}

// Prepares `name` and runs it in one round trip, after deallocating the
// statements let go of. `*prepared` tells whether the server kept it.
PgResult PrepareAndRun(PGconn* conn, const QByteArray& name, const QByteArray& text, int n, const Oid* types,
                       const char* const* values, const QList<QByteArray>& letGo, QSqlError& error, bool* prepared) {
  *prepared = false;
  if (!PQenterPipelineMode(conn)) {
    error = PgError(conn, nullptr, QStringLiteral("Unable to send query"));
    return {};
  }
  int commands = 0;
  bool sent = true;
  for (const QByteArray& old : letGo) {
    sent = sent && PQsendQueryParams(conn, (QByteArrayLiteral("DEALLOCATE ") + old).constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) != 0;
    ++commands;
  }
  sent = sent && PQsendPrepare(conn, name.constData(), text.constData(), n, types) != 0;
  sent = sent && PQsendQueryPrepared(conn, name.constData(), n, values, nullptr, nullptr, 0) != 0;
  commands += 2;
  sent = sent && PQpipelineSync(conn) != 0;
  if (!sent) error = PgError(conn, nullptr, QStringLiteral("Unable to send query"));
  PgResult last;
  // Each command's results end in a null; the sync ends the pipeline.
  for (int i = 0; sent && i < commands; ++i) {
    PgResult r = ReadResults(conn, error);
    if (i == commands - 2) *prepared = !error.isValid();
    if (i == commands - 1) last = std::move(r);
  }
  if (sent) ReadResults(conn, error);
  if (!PQexitPipelineMode(conn)) {
    while (PGresult* r = PQgetResult(conn)) PQclear(r);
    PQexitPipelineMode(conn);
  }
  return last;
}

// Whether a text without markers may be kept: one plain statement, which
// the server prepares (no DDL, no transaction control, no second statement).
bool KeepsWithoutMarkers(const QByteArray& text) {
  if (text.contains(';')) return false;
  const QByteArray head = text.trimmed().left(7).toUpper();
  return head.startsWith("SELECT ") || head.startsWith("INSERT ") || head.startsWith("UPDATE ") ||
         head.startsWith("DELETE ");
}

}  // namespace

void ForgetPgStatements(pg_conn* conn) {
  QMutexLocker locked(&g_pgKeptLock);
  PgKeptByConnection().remove(conn);
}

PgResult RunPgStatement(pg_conn* conn, const QString& sql, const QVariantList& params, QSqlError& error) {
  error = QSqlError();
  if (!conn) {
    error = QSqlError(QStringLiteral("QPSQL: Unable to send query"), QStringLiteral("no connection"),
                      QSqlError::ConnectionError);
    return {};
  }
  const QByteArray text = params.isEmpty() ? sql.toUtf8() : NumberedMarkers(sql).toUtf8();
  if (params.isEmpty() && !KeepsWithoutMarkers(text)) {
    // A text without markers goes as it is, as the driver sends it: the
    // server prepares no DDL, and such a text may hold more than one statement.
    if (!PQsendQuery(conn, text.constData())) {
      error = PgError(conn, nullptr, QStringLiteral("Unable to send query"));
      return {};
    }
    PgResult first = ReadResults(conn, error);
    if (error.isValid()) return {};
    return first;
  }
  std::vector<QByteArray> values(size_t(params.size()));
  std::vector<const char*> pointers(size_t(params.size()), nullptr);
  std::vector<Oid> types(size_t(params.size()), 0);
  QByteArray key = text;
  key += '\0';
  for (qsizetype i = 0; i < params.size(); ++i) {
    const QVariant& v = params[i];
    bool decimal = false;
    if (!PgBindsAsNull(v)) {
      values[size_t(i)] = PgParamText(conn, v);
      pointers[size_t(i)] = values[size_t(i)].constData();
      // A number with a fraction is a decimal, as the driver's literal of it
      // was: written into a whole-number column it is rounded, not refused.
      if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        decimal = std::isfinite(d) && d != std::trunc(d);
        if (decimal) types[size_t(i)] = kPgNumeric;
      }
    }
    // Otherwise no type is given: a parameter takes the type of where it
    // stands, as in the driver's PREPARE. The types are part of what is kept.
    key += decimal ? 'n' : '-';
  }
  const int n = int(params.size());
  const std::shared_ptr<PgKeptStatements> kept = KeptOf(conn);
  // Inside a transaction a read runs as a statement of its own: a kept one
  // whose result a changed table (a column widened or added by another
  // workstation) no longer fits would fail, and the whole transaction with it.
  const bool unkept = PQtransactionStatus(conn) != PQTRANS_IDLE && text.trimmed().left(7).toUpper().startsWith("SELECT");
  for (int attempt = 0;; ++attempt) {
    PgKept* k = nullptr;
    if (!unkept) {
      k = &kept->byText[key];
      ++k->runs;
    }
    PgResult r;
    int sent = 1;
    const bool ranKept = k && !k->name.isEmpty();
    if (ranKept) {
      sent = PQsendQueryPrepared(conn, k->name.constData(), n, pointers.data(), nullptr, nullptr, 0);
      if (sent) r = ReadResults(conn, error);
    } else if (k && k->runs >= 2) {
      k->name = "marrowby_" + QByteArray::number(++kept->serial);
      QList<QByteArray> letGo = std::exchange(kept->letGo, {});
      if (std::exchange(kept->letGoUncertain, false) && !letGo.isEmpty()) {
        bool known = false;
        QList<QByteArray> held = StillPrepared(conn, letGo, &known);
        if (known) {
          letGo = std::move(held);
        } else {
          // Asked again before a later prepare; none is deallocated blind.
          kept->letGo = std::exchange(letGo, {});
          kept->letGoUncertain = true;
        }
      }
      bool prepared = false;
      r = PrepareAndRun(conn, k->name, text, n, types.data(), pointers.data(), letGo, error, &prepared);
      // A statement that did not prepare is not kept; one that prepared and
      // failed on its values stays kept, as the server keeps it.
      if (!prepared) {
        kept->byText.remove(key);
        // Which of the names the aborted pipeline deallocated is not known:
        // they are looked up again before the next prepare.
        kept->letGo << letGo;
        kept->letGoUncertain = kept->letGoUncertain || !letGo.isEmpty();
      }
    } else {
      sent = PQsendQueryParams(conn, text.constData(), n, types.data(), pointers.data(), nullptr, nullptr, 0);
      if (sent) r = ReadResults(conn, error);
    }
    if (!sent) {
      error = PgError(conn, nullptr, QStringLiteral("Unable to send query"));
      return {};
    }
    if (kept->byText.size() > kPgKeptAtMost) {
      for (const PgKept& old : std::as_const(kept->byText))
        if (!old.name.isEmpty()) kept->letGo << old.name;
      kept->byText.clear();
    }
    if (!error.isValid()) return r;
    // A kept statement that the server no longer has, or whose result a
    // changed table no longer fits: all are let go of (which of them the
    // server still holds is looked up before they are deallocated), and the
    // statement runs once more where no transaction was lost with it.
    const QString code = error.nativeErrorCode();
    if (ranKept && (code == QLatin1String("26000") || code == QLatin1String("0A000")) && attempt == 0) {
      for (const PgKept& old : std::as_const(kept->byText))
        if (!old.name.isEmpty()) kept->letGo << old.name;
      kept->byText.clear();
      kept->letGoUncertain = kept->letGoUncertain || code == QLatin1String("26000");
      if (PQtransactionStatus(conn) == PQTRANS_IDLE) {
        error = QSqlError();
        continue;
      }
    }
    return {};
  }
}

}  // namespace adodb
