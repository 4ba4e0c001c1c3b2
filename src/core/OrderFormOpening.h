// Opening an order in the order form from any list or board: the form comes
// up with the caption of an edit, knows its opener by name and by instance
// (so that a save refreshes the window that opened it) and loads the order.
//
//   orderform::OpenForEdit(this, rentKey, false);
#pragma once
#include <QString>

class Form;

namespace orderform {

// The named order form, created when it is not open; nullptr (after a
// message) when the program has no such form.
Form* ByName(const QString& name);

// Loads the order into the rental order form, or the client-variant form
// with `variant`, for an edit opened from `opener`: caption "대여 수정" (or
// "예약 수정"), pFrm the opener's name, pOpener the opener, pboolAdd false,
// then Sp_GetOrder.
void OpenForEdit(Form* opener, qint64 rentKey, bool variant);

}  // namespace orderform
