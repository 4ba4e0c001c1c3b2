/*
 * Gives the shared category editor its form name and level 2.
 */
#include "goods/dlgUpdateGood_2.h"

#include "platform/forms/FormRegistry.h"

FORM_FACTORY(dlgUpdateGood_2);

dlgUpdateGood_2::dlgUpdateGood_2() : GoodCategoryEditor(QStringLiteral("dlgUpdateGood_2"), 2) {}
