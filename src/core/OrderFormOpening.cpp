/*
 * Fetches an order form by name, ties it to the window that asked for it and has it load one
 * order, stopping early when no form comes back.
 */
#include "core/OrderFormOpening.h"

#include "platform/forms/CallByName.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"

namespace orderform {

Form* ByName(const QString& name) {
  Form* f = forms::GetByName(name);
  if (!f)
    MsgBox(QStringLiteral("확인 : 주문서 화면을 열 수 없습니다."), vb::vbOKOnly + vb::vbCritical, QStringLiteral("주문서"));
  return f;
}

void ConnectOpener(Form* form, Form* opener, OpenerLink::OnSaved onSaved) {
  if (auto* link = dynamic_cast<OrderFormLink*>(form)) link->ConnectOpener(opener, opener->Name(), std::move(onSaved));
  else forms::SetMember(form, "pFrm", opener->Name());
}

void OpenForEdit(Form* opener, qint64 rentKey, bool variant, OpenerLink::OnSaved onSaved) {
  Form* f = ByName(variant ? QStringLiteral("dlgUpdateOrderCorlin") : QStringLiteral("dlgUpdateOrderStep2"));
  if (!f) return;
  f->SetCaption(variant ? QStringLiteral("예약 수정") : QStringLiteral("대여 수정"));
  ConnectOpener(f, opener, std::move(onSaved));
  // Set before the load, so that the form is already in edit mode when Sp_GetOrder runs.
  forms::SetMember(f, "pboolAdd", false);
  // The key goes out as a 32-bit number, so rentKey has to fit in qint32.
  forms::Call(f, "Sp_GetOrder", {QVariant::fromValue(qint32(rentKey))});
}

}  // namespace orderform
