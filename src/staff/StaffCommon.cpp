#include "staff/StaffCommon.h"

#include "core/DBConnect.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "core/ModSpread.h"
#include "platform/grid/Spread.h"
#include "shell/ShellScreens.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace staff {

QVariant TextOrNull(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return QVariant(QMetaType::fromType<QString>());
  return t;
}

namespace {

QWidget* Neighbour(QWidget* from, bool forward) {
  QWidget* w = from;
  for (int guard = 0; guard < 500; ++guard) {
    w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
    if (!w || w == from) return nullptr;
    if (w->window() == from->window() && w->isEnabled() && w->isVisibleTo(from->window()) &&
        (w->focusPolicy() & Qt::TabFocus))
      return w;
  }
  return nullptr;
}

class ArrowKeys : public QObject {
 public:
  explicit ArrowKeys(QLineEdit* box) : QObject(box), box_(box) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    bool forward;
    if ((key == Qt::Key_Left || key == Qt::Key_Up) && box_->cursorPosition() == 0 && !box_->hasSelectedText())
      forward = false;
    else if ((key == Qt::Key_Right || key == Qt::Key_Down) &&
             (box_->cursorPosition() == box_->text().size() || box_->hasSelectedText()))
      forward = true;
    else
      return false;
    if (QWidget* next = Neighbour(box_, forward)) next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }

 private:
  QLineEdit* box_;
};

}  // namespace

bool OpenAddressSearch(const QString& addrType) {
  Form* picker = forms::GetByName(QStringLiteral("dlgAddressSerch"));
  if (!picker) return false;
  picker->Load();
  forms::SetControlTag(picker, QStringLiteral("lblAddrType"), addrType);
  picker->ShowModal();
  return true;
}

bool CheckEMailAddr(const QString& address) { return address.contains(u'@'); }

void SendEMailGrid(Spread* grid, int nameCol, int mailCol) {
  Form* mail = ScreenInstance(QStringLiteral("E_Mail_Send"));
  if (!mail) return;
  mail->Load();
  Spread* recipients = mail->findChild<Spread*>(QStringLiteral("fpSpread"));
  if (recipients) recipients->SetMaxRows(0);
  const int rows = grid ? grid->MaxRows() : 0;
  int n = 0;
  for (int row = 1; row <= rows; ++row) {
    const QString address = GetCellText(grid, mailCol, row);
    if (address.isEmpty() || !CheckEMailAddr(address)) continue;
    ++n;
    if (!recipients) continue;
    recipients->SetMaxRows(n);
    recipients->SetText(1, n, QString::number(n));
    recipients->SetText(2, n, GetCellText(grid, nameCol, row));
    recipients->SetText(3, n, address);
  }
  mail->ShowModal();
}

void InstallArrowKeys(QLineEdit* box) { box->installEventFilter(new ArrowKeys(box)); }

}  // namespace staff
