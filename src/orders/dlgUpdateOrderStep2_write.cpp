// The order's write: the form's fields as the write takes them.
#include "orders/dlgUpdateOrderStep2.h"

#include "core/DBConnect.h"

bool dlgUpdateOrderStep2::SaveOrderHeader() {
  DBErrorMessage(50000, QStringLiteral("저장 : 대여 저장을 아직 사용할 수 없습니다."));
  return false;
}
