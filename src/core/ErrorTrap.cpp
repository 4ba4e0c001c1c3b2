/*
 * Runs a handler's body and stops its errors: Trap reports them and returns false, TrapSilently
 * drops them.
 */
#include "ErrorTrap.h"

#include "DBConnect.h"

#include <QString>
#include <exception>

bool Trap(const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const adodb::DbError& e) {
    // A database error keeps its own number; the others get kErrTypeMismatch.
    DBErrorMessage(e.Number(), e.Description());
  } catch (const std::exception& e) {
    DBErrorMessage(adodb::kErrTypeMismatch, QString::fromUtf8(e.what()));
  } catch (...) {
    DBErrorMessage(adodb::kErrTypeMismatch, QStringLiteral("Unexpected error"));
  }
  return false;
}

void TrapSilently(const std::function<void()>& body) {
  try {
    body();
  } catch (...) {
  }
}
