#include "codes/CodesCommon.h"

#include "core/ModSpread.h"

#include "core/DBConnect.h"
#include "core/DecimalText.h"
#include "core/Globals.h"
#include "core/GridDialog.h"
#include "core/ModFuncPublic.h"
#include "platform/grid/Spread.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace codes {

bool OpenConnection() {
  if (DBOpenConnection()) return true;
  return DBOpenConnection();
}

void InitListGrid(Spread* spd) {
  InitSpread(spd);
  spd->SetReDraw(false);
  spd->SetMaxRows(0);
  spd->SetFont(QStringLiteral("굴림"));
  spd->SetSelBackColor(Spread::Rgb(217, 232, 251));
  spd->SetRowHeadersShow(false);
  spd->SetCol(-1);
  spd->SetRow(-1);
  spd->SetProtect(true);
  spd->SetReDraw(true);
}

void CenterColumn(Spread* spd, int col) {
  spd->SetCol(col);
  spd->SetRow(-1);
  spd->SetTypeHAlign(Spread::TypeHAlignCenter);
  spd->SetTypeVAlign(Spread::TypeVAlignCenter);
}

void ColumnBackColor(Spread* spd, int col, quint32 color) {
  spd->SetCol(col);
  spd->SetRow(-1);
  spd->SetBackColorStyle(1);
  spd->SetBackColor(color);
}

void ColumnForeColor(Spread* spd, int col, quint32 color) {
  spd->SetCol(col);
  spd->SetRow(-1);
  spd->SetForeColor(color);
}

QPixmap RowMarker() { return griddialog::RowMarker(); }

QPixmap StatusPicture(const QString& text, QColor back) {
  QPixmap pm(42, 16);
  pm.fill(back);
  QPainter p(&pm);
  p.setPen(Qt::white);
  QFont f(Spread::HouseFontName());
  f.setPixelSize(11);
  p.setFont(f);
  p.drawText(pm.rect(), Qt::AlignCenter, text);
  return pm;
}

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
}  // namespace

void InstallFocusTint(QWidget* box, QWidget* panel) {
  QPalette pal = box->palette();
  pal.setColor(QPalette::Base, Qt::white);
  box->setPalette(pal);
  box->installEventFilter(new FocusTint(box, panel));
}

namespace {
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

void InstallNumericKeys(QLineEdit* box) { box->installEventFilter(new NumericKeys(box)); }

void InstallByteLimit(QLineEdit* box, int maxBytes) {
  QObject::connect(box, &QLineEdit::textChanged, box, [box, maxBytes] {
    if (gBusy == 0) LimitBytes(box, maxBytes);
  });
}

bool ParseWholeNumber(const QString& text, qint64& out) { return decimal::ParseWhole(text, out); }

}  // namespace codes
