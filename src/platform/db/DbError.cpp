#include "DbError.h"

#include <sqlite3.h>

namespace adodb {

void RefuseNulTexts(const QVariantList& params) {
  for (const QVariant& v : params)
    if (v.typeId() == QMetaType::QString && static_cast<const QString*>(v.constData())->contains(QChar(0)))
      throw DbError(kErrConversion, QStringLiteral("저장할 수 없는 문자(NUL)가 들어 있는 글자는 저장하지 않습니다."));
}

bool StaleStatement(const DbError& e) {
  // The server's state ends the text of its error.
  const QString& text = e.Description();
  return text.endsWith(QLatin1String("(0A000)")) || text.endsWith(QLatin1String("(26000)"));
}

long MapSqliteError(int resultCode) {
  struct Row { int code; long number; };
  // Primary result codes; extended codes are reduced to these first.
  static const Row table[] = {
      {SQLITE_CANTOPEN, kErrUnreachable}, {SQLITE_NOTADB, kErrUnreachable},
      {SQLITE_IOERR, kErrUnreachable},    {SQLITE_CORRUPT, kErrUnreachable},
      {SQLITE_FULL, kErrUnreachable},     {SQLITE_BUSY, kErrUnreachable},
      {SQLITE_LOCKED, kErrUnreachable},   {SQLITE_PROTOCOL, kErrUnreachable},
      {SQLITE_CONSTRAINT, kErrIntegrity}, {SQLITE_MISMATCH, kErrConversion},
      {SQLITE_RANGE, kErrConversion},     {SQLITE_TOOBIG, kErrConversion},
      {SQLITE_READONLY, kErrPermission},  {SQLITE_PERM, kErrPermission},
      {SQLITE_AUTH, kErrPermission},      {SQLITE_ERROR, kErrCommand},
  };
  const int primary = resultCode & 0xFF;
  for (const Row& r : table)
    if (r.code == primary) return r.number;
  return kErrCommand;
}

long MapPostgresError(const QString& sqlState) {
  if (sqlState.size() != 5) return kErrUnreachable;
  struct Row { const char* prefix; long number; };
  // Longest prefixes first: a full state, then its class.
  static const Row table[] = {
      {"40P01", kErrUnreachable},  // deadlock: the save may be tried again
      {"55P03", kErrUnreachable},  // lock not available (lock_timeout)
      {"57014", kErrUnreachable},  // statement_timeout: the server did not answer in time
      {"57P", kErrUnreachable},    // server shutting down, cannot connect now
      {"08", kErrUnreachable},     // connection exception
      {"28", kErrUnreachable},     // wrong login or password
      {"3D", kErrUnreachable},     // database does not exist
      {"53", kErrUnreachable},     // out of resources (disk full, too many connections)
      {"58", kErrUnreachable},     // system error (I/O)
      {"XX", kErrUnreachable},     // internal error, corrupted data
      {"40", kErrUnreachable},     // serialization failure
      {"23", kErrIntegrity},       // unique, foreign key, not null, check
      {"22", kErrConversion},      // data exception: too long, out of range, bad number
      {"42501", kErrPermission},   // insufficient privilege
      {"25006", kErrPermission},   // read-only transaction
      {"42", kErrCommand},         // syntax, unknown table or column
  };
  for (const Row& r : table)
    if (sqlState.startsWith(QLatin1String(r.prefix))) return r.number;
  return kErrCommand;
}

}  // namespace adodb
