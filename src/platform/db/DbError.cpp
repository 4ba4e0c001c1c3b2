#include "DbError.h"

#include <sqlite3.h>

namespace adodb {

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

}  // namespace adodb
