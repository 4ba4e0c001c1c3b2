/*
 * Supplies the traits with which the shared OrderPane lists orders due to go out.
 */
#include "DocPane4.h"

#include "platform/forms/FormRegistry.h"

namespace {
const OrderPaneTraits kDocPane4Traits{"DocPane4", "금일 출고예정", "0", "S_Dt", "S_Time, P.S_Min", "InAgentCd", "접수영업소",
                          "frmOrder"};
}  // namespace

DocPane4::DocPane4() : OrderPane(kDocPane4Traits) {}

FORM_FACTORY(DocPane4);
