// Per-user rights: the logged-in user's rows, loaded once into memory, and
// the checks that screens make before every guarded action.
#pragma once
#include <QString>

// Fills the cache for gAdminCd on the open tenant connection (replaces
// gAdoRs). Nothing for the master login; a failed query leaves it empty.
void LoadUserRights();

// True when the logged-in user may do this in the module ("A0000" ...).
// A refused right has already shown the no-right message (none for the
// read-sum check); a module missing from the user's rows is refused
// silently; the master login (gAdminCd 0) passes every check.
bool CheckRightRead(const QString& moduleCd);
bool CheckRightReadSum(const QString& moduleCd);
bool CheckRightInsert(const QString& moduleCd);
bool CheckRightUpdate(const QString& moduleCd);
bool CheckRightDelete(const QString& moduleCd);
bool CheckRightPrint(const QString& moduleCd);
bool CheckRightEtc(const QString& moduleCd);

// The no-right message for kind "R", "I", "U", "D", "P" or "E" ("S" shows nothing).
void ShowNoRight(const QString& kind, const QString& moduleName);
