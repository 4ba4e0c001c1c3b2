// One SQL statement run straight on the server's libpq connection, the one
// that Qt's PostgreSQL driver holds.
//
// The driver runs a statement with bound values as PREPARE, EXECUTE and
// DEALLOCATE, three round trips, with the values spliced into the EXECUTE
// as literals. Here the statement and its values travel in one message
// (PQexecParams), the values as real parameters whose types the server
// infers from where they stand, as it does for a PREPARE; the rows read back
// as the driver reads them (the same value types, NULLs typed alike, the
// same error texts and codes).
#pragma once
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>

struct pg_conn;
struct pg_result;

namespace adodb {

// A result of the server: its rows, or the number of rows a statement changed.
class PgResult {
 public:
  PgResult() = default;
  explicit PgResult(pg_result* r) : r_(r) {}
  ~PgResult();
  PgResult(PgResult&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
  PgResult& operator=(PgResult&& o) noexcept;
  PgResult(const PgResult&) = delete;
  PgResult& operator=(const PgResult&) = delete;

  int Rows() const;
  int Columns() const;
  QStringList ColumnNames() const;
  // A value as Qt's driver gives it: bool, int, qlonglong (qulonglong when
  // not negative), double, QDate, QTime, QDateTime, QByteArray or QString by
  // the column's type; NULL as a null value of that type.
  QVariant Value(int row, int col) const;
  bool IsNull(int row, int col) const;
  // The type a column's values take in Value(), found by the column's type
  // on the server.
  int TypeId(int col) const;
  // A value as the server sent it in text, `*len` its bytes; empty for NULL.
  const char* Raw(int row, int col, int* len) const;
  int RowsAffected() const;
  // The server's tag of the command ("COMMIT", "ROLLBACK", "INSERT 0 1").
  QByteArray Tag() const;

 private:
  pg_result* r_ = nullptr;
};

// The libpq connection of a Qt connection to the server; null for any other.
pg_conn* PgHandle(const QSqlDatabase& db);

// Runs `sql` ("?" markers, bound in order) in one round trip. On failure
// `error` is set as the driver would set it and the result is empty. A text
// run again on the connection is prepared on the server, in that same round
// trip, and from then on only executed.
PgResult RunPgStatement(pg_conn* conn, const QString& sql, const QVariantList& params, QSqlError& error);

// Lets go of what the layer keeps of a connection's prepared statements,
// before the connection is closed (another may take its address).
void ForgetPgStatements(pg_conn* conn);

// Whether the connection's transaction has failed (the server ignores all
// but its end).
bool PgTransactionFailed(pg_conn* conn);
// Whether the link to the server is gone (its backend ended while the
// connection stood idle), told without a round trip.
bool PgLinkLost(pg_conn* conn);

// "?" markers outside quotes as "$1", "$2" ...: the driver's own rule.
QString NumberedMarkers(const QString& sql);

}  // namespace adodb
