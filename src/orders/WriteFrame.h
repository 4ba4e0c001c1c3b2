// The frame that the order write and the extension share: the shared
// connection must be open, the body runs in one transaction, and whatever
// fails rolls it all back and leaves its number and text in the result; and
// the key that a write procedure hands back.
#pragma once
#include "core/DBConnect.h"
#include "platform/db/DbError.h"

#include <exception>

namespace orders {

// Runs `body(trans)` in one transaction on gAdoConn; the body commits. A
// database error, the transaction's own BEGIN included, is handed to
// `refine` after its number and text are in `r`, for what a refusal says
// beyond its text. `Result` has `errorNumber` and `error`.
template <typename Result, typename Body, typename Refine>
void WriteInOneTransaction(Result& r, Body&& body, Refine&& refine) {
  if (!gAdoConn || gAdoConn->State() != adodb::adStateOpen) {
    const adodb::DbError closed = adodb::ConnectionClosedError();
    r.errorNumber = closed.Number();
    r.error = closed.Description();
    return;
  }
  try {
    // A kept statement that a schema change made stale fails the write
    // whole: it runs once more, on statements prepared afresh.
    for (int attempt = 0;; ++attempt) {
      try {
        DBTransaction trans;
        // Whatever fails in the body rolls the whole write back.
        adodb::AllOrNothing whole(*gAdoConn);
        body(trans);
        return;
      } catch (const adodb::DbError& e) {
        if (attempt > 0 || !adodb::StaleStatement(e) || !gAdoConn || gAdoConn->State() != adodb::adStateOpen ||
            gAdoConn->InTransaction())
          throw;
      }
    }
  } catch (const adodb::DbError& e) {
    r.errorNumber = e.Number();
    r.error = e.Description();
    refine(e);
  } catch (const std::exception& e) {
    r.errorNumber = adodb::kErrTypeMismatch;
    r.error = QString::fromUtf8(e.what());
  }
}

// The key parameter of a write procedure: an output that the procedure fills
// when `add`, else the key of the row to change.
inline void KeyParameter(adodb::Command& cmd, const QString& name, bool add, const QVariant& key) {
  cmd.Append(cmd.CreateParameter(name, adodb::adInteger, add ? adodb::adParamOutput : adodb::adParamInput, 0,
                                 add ? QVariant() : key));
}

// Runs the procedure and returns the key it left in `name`; none (0 or less)
// fails the write with `missing`.
inline qint64 ExecuteForKey(adodb::Command& cmd, const QString& name, const QString& missing) {
  cmd.Execute();
  const qint64 key = cmd.ParamValue(name).toLongLong();
  if (key <= 0) throw adodb::DbError(adodb::kErrProcedure, missing);
  return key;
}

}  // namespace orders
