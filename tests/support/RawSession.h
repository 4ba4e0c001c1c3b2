// A session of its own on a server database, its statements sent as they are
// typed (as psql sends them): for a login that writes SQL by hand, and for a
// second session that holds a lock while the program works.
#pragma once
#include "database/TenantDb.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

class RawSession {
 public:
  explicit RawSession(const database::ServerDatabase& t)
      : name_(QStringLiteral("raw_") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    db_ = database::AddServerConnection(t, name_);
    open_ = db_.open();
  }
  ~RawSession() {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
  }
  RawSession(const RawSession&) = delete;
  RawSession& operator=(const RawSession&) = delete;
  bool IsOpen() const { return open_; }
  // "refused" for a refusal of rights, "error STATE" for any other failure,
  // else the first value of the result ("" without one).
  QString Run(const QString& sql) {
    QSqlQuery q(db_);
    if (!q.exec(sql)) {
      const QString state = q.lastError().nativeErrorCode();
      return state == QLatin1String("42501") ? QStringLiteral("refused") : QStringLiteral("error ") + state;
    }
    return q.next() ? q.value(0).toString() : QString();
  }
  // Holds `table` locked in `mode` ("SHARE", "ACCESS EXCLUSIVE" ...) in a
  // transaction left open: until the session goes or, should a statement
  // wait on it for good, until the server ends the idle session after
  // `seconds`, which bounds the test.
  bool HoldLock(const QString& table, const QString& mode, int seconds = 20) {
    return Run(QStringLiteral("SET idle_in_transaction_session_timeout = '%1s'").arg(seconds)).isEmpty() &&
           Run(QStringLiteral("BEGIN")).isEmpty() &&
           Run(QStringLiteral("LOCK TABLE %1 IN %2 MODE").arg(table, mode)).isEmpty();
  }

 private:
  QString name_;
  QSqlDatabase db_;
  bool open_ = false;
};
