// Errors of the database layer, numbered as the error reporter expects them.
#pragma once
#include <QString>
#include <QVariant>
#include <stdexcept>

namespace adodb {

// The provider result codes that the error reporter tells apart.
constexpr long kErrUnreachable = 0x80004005L;      // server or file cannot be reached
constexpr long kErrIntegrity = 0x80040E2FL;        // constraint violated / procedure internal error
constexpr long kErrCommand = 0x80040E14L;          // error in the command text
constexpr long kErrConversion = 0x80040E07L;       // value cannot be converted
constexpr long kErrPermission = 0x80040E09L;       // not allowed (read-only database)
constexpr long kErrCallRejected = 0x80010107L;     // call rejected
constexpr long kErrCallRejected2 = 0x80010108L;    // object disconnected
constexpr long kErrProcedure = 50000;              // raised by a stored procedure
constexpr long kErrObjectNotSet = 91;              // object used while it is not set
constexpr long kErrTypeMismatch = 13;              // bad conversion in a screen's own code
constexpr long kErrConnectionClosed = 3709;        // operation on a closed connection

class DbError : public std::runtime_error {
 public:
  DbError(long number, const QString& description)
      : std::runtime_error(description.toStdString()), number_(number), description_(description) {}
  long Number() const { return number_; }
  QString Description() const { return description_; }

 private:
  long number_;
  QString description_;
};

// The error of work asked of a connection that is not open.
inline DbError ConnectionClosedError() {
  return DbError(kErrConnectionClosed, QStringLiteral("The connection cannot be used to perform this operation. "
                                                      "It is either closed or invalid in this context."));
}

// A stored procedure refusing with its own message (number 50000).
inline DbError ProcedureError(const QString& message) { return DbError(kErrProcedure, message); }

// A statement that would write, run by work that may only read (a procedure
// registered as reading only): a fault of the program.
inline DbError ReadingOnlyError() {
  return DbError(kErrPermission, QStringLiteral("읽기만 하는 작업에서 자료를 바꾸려 했습니다."));
}

// A text value holding a NUL character, which neither engine keeps whole:
// refused before it is bound.
void RefuseNulTexts(const QVariantList& params);

// Whether the error is a kept statement on the server that a schema change
// (a column widened or added by another workstation, an upgrade) made
// stale: the layer has let go of its kept statements, and work that failed
// with it whole may run once more from its start.
bool StaleStatement(const DbError& e);

// Maps an SQLite result code (primary or extended) to the number above.
long MapSqliteError(int resultCode);
// Maps a PostgreSQL SQLSTATE ("23505") to the number above; no state at all
// is a connection that failed before the server could answer.
long MapPostgresError(const QString& sqlState);

}  // namespace adodb
