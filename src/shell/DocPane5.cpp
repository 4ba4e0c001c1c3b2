/*
 * Hands OrderPane the fixed set of traits that makes it this pane, and registers the form.
 */
#include "DocPane5.h"

#include "platform/forms/FormRegistry.h"

namespace {
const OrderPaneTraits kDocPane5Traits{"DocPane5", "금일 반납예정", "1", "E_Dt", "E_Time, P.E_Min", "OutAgentCd", "반납영업소",
                          "frmRenter"};
}  // namespace

DocPane5::DocPane5() : OrderPane(kDocPane5Traits) {}

FORM_FACTORY(DocPane5);
