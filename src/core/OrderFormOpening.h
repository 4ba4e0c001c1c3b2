// Opening an order in the order form from any list or board: the form comes
// up with the caption of an edit, knows its opener by name (pFrm) and loads
// the order. An opener that wants to hear of the form's saves connects to
// them (a list refreshes), so that of several windows of one name the one
// that opened the form is the one told, and the form names no window.
//
//   orderform::OpenForEdit(this, rentKey, false, [this](const QString&) { BtnSerch_Click(); });
#pragma once
#include "core/OpenerLink.h"

#include <QString>

class Form;

// What the two order forms give the windows that open them by name.
class OrderFormLink {
 public:
  // `opener`, named `name` (put into the form's pFrm), hears of each save of
  // an order through `onSaved` with the order's key, until another opener
  // (or none) is named there or `opener` goes.
  virtual void ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved) = 0;

 protected:
  ~OrderFormLink() = default;
};

namespace orderform {

// The named order form, created when it is not open; nullptr (after a
// message) when the program has no such form.
Form* ByName(const QString& name);

// `opener` hears of the saves of the order form `form` through `onSaved`
// (OrderFormLink); a form of another kind only gets the opener's name in its
// pFrm. Without `onSaved` the opener hears nothing.
void ConnectOpener(Form* form, Form* opener, OpenerLink::OnSaved onSaved);

// Loads the order into the rental order form, or the client-variant form
// with `variant`, for an edit opened from `opener`: caption "대여 수정" (or
// "예약 수정"), the opener connected to its saves through `onSaved`,
// pboolAdd false, then Sp_GetOrder.
void OpenForEdit(Form* opener, qint64 rentKey, bool variant, OpenerLink::OnSaved onSaved);

}  // namespace orderform
