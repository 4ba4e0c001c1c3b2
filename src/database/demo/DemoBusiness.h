// The small demo business of a new installation.
#pragma once
#include "../TenantDb.h"
#include "platform/db/Ado.h"

namespace database {

// Writes the demo rows on an open connection inside the caller's transaction.
// The logins' passwords are generated here and returned once; throws DbError.
void FillDemoBusiness(adodb::Connection& conn, QList<DemoLogin>* logins);

}  // namespace database
