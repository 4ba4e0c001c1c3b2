/*
 * Gives the shared category editor its form name and level 3.
 */
#include "goods/dlgUpdateGood_3.h"

#include "platform/forms/FormRegistry.h"

FORM_FACTORY(dlgUpdateGood_3);

dlgUpdateGood_3::dlgUpdateGood_3() : GoodCategoryEditor(QStringLiteral("dlgUpdateGood_3"), 3) {}
