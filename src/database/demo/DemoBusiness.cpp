#include "DemoBusiness.h"

#include "../Passwords.h"

namespace database {

void FillDemoBusiness(adodb::Connection& conn, QList<DemoLogin>* logins) {
  Q_UNUSED(conn);
  Q_UNUSED(logins);
}

}  // namespace database
