#include "DocPane5.h"

#include "platform/forms/FormRegistry.h"

namespace {
const OrderPaneSpec kDocPane5Spec{"DocPane5", "금일 반납예정", "1", "E_Dt", "E_Time, P.E_Min", "OutAgentCd", "반납영업소",
                          "frmRenter"};
}  // namespace

DocPane5::DocPane5() : OrderPane(kDocPane5Spec) {}

FORM_FACTORY(DocPane5);
