/*
 * Looks a screen up by name and calls one of its members, with a message when the screen cannot be
 * had.
 */
#include "core/ScreenServices.h"

#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"

bool CallScreenService(const QString& screen, const char* member, const QVariantList& args) {
  Form* f = forms::GetByName(screen);
  if (!f) {
    // The member's name serves as the title of the box.
    MsgBox(QStringLiteral("확인 : 이 기능은 아직 설치되지 않았습니다."), vb::vbOKOnly + vb::vbInformation,
           QString::fromLatin1(member));
    return false;
  }
  return forms::Call(f, member, args);
}
