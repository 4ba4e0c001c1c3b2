// The frame that the order write and the extension share: the shared
// connection must be open, the body runs in one transaction, and whatever
// fails rolls it all back and leaves its number and text in the result.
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
    DBTransaction trans;
    body(trans);
  } catch (const adodb::DbError& e) {
    r.errorNumber = e.Number();
    r.error = e.Description();
    refine(e);
  } catch (const std::exception& e) {
    r.errorNumber = adodb::kErrTypeMismatch;
    r.error = QString::fromUtf8(e.what());
  }
}

}  // namespace orders
