#include "orders/OrderDialogKit.h"

#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"

#include <QDate>
#include <QLineEdit>
#include <QPainter>

using namespace vb;

namespace orders {

bool IsPeriodDate(const QString& text) {
  return text.size() == 10 && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

QString TwoDigitsOf(const QLineEdit* box) { return box->text().remove(u' ').trimmed().left(2); }

bool IsHourText(const QString& t) { return t.size() == 2 && t[0].isDigit() && t[1].isDigit() && t.toInt() <= 23; }

bool IsMinuteText(const QString& t) { return t.size() == 2 && t[0] >= u'0' && t[0] <= u'5' && t[1] == u'0'; }

void RefuseBadDate(QLineEdit* box, const QString& title) {
  MsgBox(QStringLiteral("올바른 일시가 아닙니다. 다시 입력하여 주십시오.! 형식 (YYYY-MM-DD)"), vbOKOnly + vbCritical, title);
  box->clear();
  box->setFocus();
}

void StartOrClose(Form* dialog, int index, const std::function<void()>& start) {
  if (gBusy != 0) return;
  if (index == 1) {
    dialog->Unload();
    return;
  }
  if (index == 0) Trap(start);
}

}  // namespace orders
