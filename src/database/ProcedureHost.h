// The stored procedures of the tenant database, written in C++.
//
// Each procedure is registered under its name with its parameter names in
// order, so a call by position ("EXEC sR_X ?, ?") and a typed command with
// named parameters both reach it. Every call runs in a transaction level of
// its own (a savepoint inside a caller's transaction) but inside a caller's
// all-or-nothing save; a procedure refuses with Refuse(), which the caller
// sees as error 50000.
#pragma once
#include "platform/db/Ado.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace database {

class ProcContext {
 public:
  ProcContext(adodb::Connection& conn, QList<adodb::Parameter>& params, bool readsOnly = false)
      : conn_(conn), params_(params), readsOnly_(readsOnly) {}

  // Arguments by name ("@CustCd" or "CustCd"); a missing one reads as NULL.
  QVariant Arg(const QString& name) const;
  QString Text(const QString& name) const;  // NULL as empty text
  qint64 Int(const QString& name) const;    // NULL or no number as 0
  bool IsNull(const QString& name) const;
  void SetOutput(const QString& name, const QVariant& value);

  adodb::ResultData Query(const QString& sql, const QVariantList& params = {});
  int Exec(const QString& sql, const QVariantList& params = {});
  qint64 LastId() const;
  // The first column of the first row, or an invalid QVariant.
  QVariant Scalar(const QString& sql, const QVariantList& params = {});

  // The procedure's result set.
  adodb::ResultData result;

  [[noreturn]] void Refuse(const QString& message) const;

  adodb::Connection& Connection() { return conn_; }

 private:
  adodb::Parameter* Find(const QString& name) const;
  adodb::Connection& conn_;
  QList<adodb::Parameter>& params_;
  mutable qsizetype lastFound_ = 0;
  bool readsOnly_;
};

using Procedure = std::function<void(ProcContext&)>;

// A name registered twice (case-insensitive) stops the program at start-up.
void RegisterProcedure(const QString& name, const QStringList& paramNames, Procedure body);
// A procedure that only reads: its level refuses any write, through Exec,
// Query or the connection (Connection::BeginReadOnlyTrans), and on the
// server it sends no BEGIN or COMMIT while its statements surely read.
void RegisterReadingProcedure(const QString& name, const QStringList& paramNames, Procedure body);
bool HasProcedure(const QString& name);
// "@P1" ... "@P<count>" and then `tail`: the names of a list procedure's
// positional filters.
QStringList PositionalParams(int count, const QStringList& tail = {});
QStringList ProcedureNames();

// Runs a registered procedure; false when no procedure has that name. The
// host's own dispatcher: a test that watches the calls hands them on to it.
bool DispatchProcedure(adodb::Connection& conn, const QString& name, QList<adodb::Parameter>& params,
                       adodb::ResultData& out);

// Connects the host and the SQL functions to the database layer. Idempotent.
void Install();

}  // namespace database

// Registers a procedure from a file of procedures/:
//   PROCEDURE(sR_Agent, "@AgentCd") { ctx.result = ctx.Query(...); }
#define PROCEDURE(Name, ...)                                                        \
  static void Name##_body(database::ProcContext& ctx);                              \
  static const bool Name##_registered = [] {                                        \
    database::RegisterProcedure(QStringLiteral(#Name), QStringList{__VA_ARGS__}, Name##_body); \
    return true;                                                                    \
  }();                                                                              \
  static void Name##_body([[maybe_unused]] database::ProcContext& ctx)

// The same for a procedure that only reads (RegisterReadingProcedure).
#define READING_PROCEDURE(Name, ...)                                                      \
  static void Name##_body(database::ProcContext& ctx);                                    \
  static const bool Name##_registered = [] {                                              \
    database::RegisterReadingProcedure(QStringLiteral(#Name), QStringList{__VA_ARGS__}, Name##_body); \
    return true;                                                                          \
  }();                                                                                    \
  static void Name##_body([[maybe_unused]] database::ProcContext& ctx)
