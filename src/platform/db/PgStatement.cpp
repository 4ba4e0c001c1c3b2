#include "PgStatement.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSqlDriver>
#include <QTime>
#include <cmath>
#include <libpq-fe.h>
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
    case QMetaType::Bool: return v.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::QDateTime:
      return QLocale::c().toString(v.toDateTime().toUTC(), u"yyyy-MM-dd hh:mm:ss.zzz").toLatin1() + "+00";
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
      return v.toString().toLatin1();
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

int PgResult::RowsAffected() const { return r_ ? QByteArray(PQcmdTuples(r_)).toInt() : 0; }

pg_conn* PgHandle(const QSqlDatabase& db) {
  if (!db.driver()) return nullptr;
  const QVariant h = db.driver()->handle();
  // The type is named after libpq's typedef or the struct behind it.
  if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
    return nullptr;
  return *static_cast<PGconn* const*>(h.constData());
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

PgResult RunPgStatement(pg_conn* conn, const QString& sql, const QVariantList& params, QSqlError& error) {
  error = QSqlError();
  if (!conn) {
    error = QSqlError(QStringLiteral("QPSQL: Unable to send query"), QStringLiteral("no connection"),
                      QSqlError::ConnectionError);
    return {};
  }
  int sent = 0;
  if (params.isEmpty()) {
    // A text without markers goes as it is, as the driver sends it: the
    // server prepares no DDL, and such a text may hold more than one statement.
    sent = PQsendQuery(conn, sql.toUtf8().constData());
  } else {
    const QByteArray text = NumberedMarkers(sql).toUtf8();
    std::vector<QByteArray> values(size_t(params.size()));
    std::vector<const char*> pointers(size_t(params.size()), nullptr);
    std::vector<Oid> types(size_t(params.size()), 0);
    for (qsizetype i = 0; i < params.size(); ++i) {
      const QVariant& v = params[i];
      if (PgBindsAsNull(v)) continue;
      values[size_t(i)] = PgParamText(conn, v);
      pointers[size_t(i)] = values[size_t(i)].constData();
      // A number with a fraction is a decimal, as the driver's literal of it
      // was: written into a whole-number column it is rounded, not refused.
      if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        if (std::isfinite(d) && d != std::trunc(d)) types[size_t(i)] = kPgNumeric;
      }
    }
    // Otherwise no type is given: a parameter takes the type of where it
    // stands, as in the driver's PREPARE.
    sent = PQsendQueryParams(conn, text.constData(), int(params.size()), types.data(), pointers.data(), nullptr,
                             nullptr, 0);
  }
  if (!sent) {
    error = PgError(conn, nullptr, QStringLiteral("Unable to send query"));
    return {};
  }
  // The first result stands; a later statement of the same text that fails
  // fails the whole.
  PgResult first;
  bool haveFirst = false;
  while (PGresult* r = PQgetResult(conn)) {
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
      if (!error.isValid()) error = PgError(conn, r, QStringLiteral("Unable to create query"));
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
  if (error.isValid()) return {};
  return first;
}

}  // namespace adodb
