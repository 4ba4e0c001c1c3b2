/*
 * Gives the shared category editor its form name and level 1.
 */
#include "goods/dlgUpdateGood_1.h"

#include "platform/forms/FormRegistry.h"

FORM_FACTORY(dlgUpdateGood_1);

dlgUpdateGood_1::dlgUpdateGood_1() : GoodCategoryEditor(QStringLiteral("dlgUpdateGood_1"), 1) {}
