// The save sequence of the order form. Until its checks are in place the
// save command writes the order as it stands.
#include "orders/dlgUpdateOrderStep2.h"

void dlgUpdateOrderStep2::SaveOrder() { SaveOrderHeader(); }
