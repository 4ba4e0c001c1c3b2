#include "staff/StaffCommon.h"

#include "core/DBConnect.h"
#include "platform/forms/FormRegistry.h"
#include "staff/frmAdmin.h"
#include "staff/frmAgent.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace staff {

QVariant TextOrNull(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return QVariant(QMetaType::fromType<QString>());
  return t;
}

QString LikeClause() { return QStringLiteral(" LIKE ? ESCAPE '!'"); }

QString ContainsPattern(const QString& text) {
  QString escaped;
  for (QChar c : text) {
    if (c == u'!' || c == u'%' || c == u'_') escaped += u'!';
    escaped += c;
  }
  return u'%' + escaped + u'%';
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

class MemoTint : public QObject {
 public:
  MemoTint(QPlainTextEdit* box, QWidget* panel) : QObject(box), box_(box), panel_(panel) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusIn) Paint(QColor(255, 224, 192));
    else if (e->type() == QEvent::FocusOut) Paint(Qt::white);
    return false;
  }

 private:
  void Paint(const QColor& c) {
    QPalette pal = box_->palette();
    pal.setColor(QPalette::Base, c);
    box_->setPalette(pal);
    if (panel_) {
      QPalette pp = panel_->palette();
      pp.setColor(QPalette::Window, c);
      panel_->setAutoFillBackground(true);
      panel_->setPalette(pp);
    }
  }
  QPlainTextEdit* box_;
  QWidget* panel_;
};

}  // namespace

bool ExecuteOneRow(const QString& sql, const QVariantList& params, const QString& goneMessage) {
  int changed = 0;
  try {
    if (!gAdoConn) throw adodb::DbError(adodb::kErrObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    changed = gAdoConn->Execute(sql, params);
  } catch (const adodb::DbError& e) {
    DBErrorMessage(e.Number(), e.Description());
    return false;
  }
  if (changed > 0) return true;
  DBErrorMessage(3021, goneMessage);
  return false;
}

bool OpenAddressSearch(const QString& addrType) {
  Form* picker = forms::GetByName(QStringLiteral("dlgAddressSerch"));
  if (!picker) return false;
  picker->Load();
  if (QObject* label = picker->findChild<QObject*>(QStringLiteral("lblAddrType"))) label->setProperty("Tag", addrType);
  picker->ShowModal();
  return true;
}

void RefreshStaffList() {
  if (auto* list = qobject_cast<frmAdmin*>(forms::Find(QStringLiteral("frmAdmin"))); list && list->IsLoaded())
    list->BtnSerch_Click();
}

void RefreshBranchList() {
  if (auto* list = qobject_cast<frmAgent*>(forms::Find(QStringLiteral("frmAgent"))); list && list->IsLoaded())
    list->BtnSerch_Click();
}

void InstallArrowKeys(QLineEdit* box) { box->installEventFilter(new ArrowKeys(box)); }

void InstallFocusTint(QPlainTextEdit* box, QWidget* panel) { box->installEventFilter(new MemoTint(box, panel)); }

}  // namespace staff
