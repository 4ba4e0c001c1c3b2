#include "counsel/CounselKeys.h"

#include "core/Globals.h"
#include "core/KeyAscii.h"
#include "core/ModFuncPublic.h"

#include <QEvent>
#include <QKeyEvent>

namespace counsel {

bool KeyPressFilter::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return false;
  int key = KeyAsciiOf(static_cast<QKeyEvent*>(e));
  if (key == 0) return false;
  press_(watched, key);
  return key == 0;
}

QString OwnLicensee() { return DigitsOnly(gOwnRegNo); }

QString BlacklistEditRefusal(const QString& regType, const QString& ownRegNo) {
  if (regType.trimmed() != kOwnTrade)
    return QStringLiteral("수정불가 : 다른 업종에서 등록된 불량고객 정보는 수정하실 수 없습니다.");
  const QString own = OwnLicensee();
  if (own.isEmpty() || ownRegNo.trimmed() != own)
    return QStringLiteral("수정불가 : 다른 업체에서 등록된 불량고객 정보는 수정하실 수 없습니다.");
  return QString();
}

}  // namespace counsel
