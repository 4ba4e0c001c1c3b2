#include "core/EditorFields.h"

#include "core/Globals.h"
#include "core/ModFuncPublic.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class FocusTint : public QObject {
 public:
  FocusTint(QWidget* box, QWidget* panel) : QObject(box), box_(box), panel_(panel) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusIn && Back(box_) == QColor(Qt::white)) Paint(kFocusTint);
    else if (e->type() == QEvent::FocusOut && Back(box_) != QColor(Qt::white)) Paint(Qt::white);
    return false;
  }

 private:
  static QColor Back(QWidget* w) { return w->palette().color(QPalette::Base); }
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
  QWidget* box_;
  QWidget* panel_;
};

class NumericKeys : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    const QString t = ke->text();
    if (t.isEmpty() || ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter || ke->key() == Qt::Key_Tab ||
        ke->key() == Qt::Key_Backspace)
      return false;
    int code = t.at(0).unicode();
    NumericKeyOnly(code);
    return code == 0;  // dropped
  }
};

}  // namespace

void InstallFocusTint(QWidget* box, QWidget* panel) {
  QPalette pal = box->palette();
  pal.setColor(QPalette::Base, Qt::white);
  box->setPalette(pal);
  box->installEventFilter(new FocusTint(box, panel));
}

void InstallNumericKeys(QLineEdit* box) { box->installEventFilter(new NumericKeys(box)); }

void InstallByteLimit(QLineEdit* box, int maxBytes) {
  QObject::connect(box, &QLineEdit::textChanged, box, [box, maxBytes] {
    if (gBusy == 0) LimitBytes(box, maxBytes);
  });
}
