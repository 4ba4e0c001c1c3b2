/*
 * Turns key presses into character codes a handler may cancel, builds marked captions, and decides
 * from a row's trade code and registering number whether it may be changed.
 */
#include "counsel/CounselKeys.h"

#include "core/Globals.h"
#include "core/KeyAscii.h"
#include "core/ModFuncPublic.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

namespace counsel {

bool KeyPressFilter::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return false;
  int key = KeyAsciiOf(static_cast<QKeyEvent*>(e));
  if (key == 0) return false;
  press_(watched, key);
  // Only 0 has an effect; any other code the handler puts in is dropped and the box gets the
  // original key.
  return key == 0;
}

QWidget* MarkedCaption(const QString& mark, QLabel* caption, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* lay = new QHBoxLayout(box);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(2);
  auto* sign = new QLabel(mark, box);
  QFont bold = sign->font();
  bold.setBold(true);
  sign->setFont(bold);
  lay->addWidget(sign);
  caption->setParent(box);
  lay->addWidget(caption);
  lay->addStretch();
  return box;
}

QString OwnLicensee() { return DigitsOnly(gOwnRegNo); }

QString BlacklistEditRefusal(const QString& regType, const QString& ownRegNo) {
  if (regType.trimmed() != kOwnTrade)
    return QStringLiteral("수정불가 : 다른 업종에서 등록된 불량고객 정보는 수정하실 수 없습니다.");
  const QString own = OwnLicensee();
  // Without the empty check, a blank setting would match older rows that name no licensee. The
  // stored number is only trimmed, so "123-45-67890" does not match "1234567890".
  if (own.isEmpty() || ownRegNo.trimmed() != own)
    return QStringLiteral("수정불가 : 다른 업체에서 등록된 불량고객 정보는 수정하실 수 없습니다.");
  return QString();
}

}  // namespace counsel
