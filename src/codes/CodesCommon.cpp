/*
 * Builds the pieces the code screens have in common: the list look, the use choice, the save and
 * close buttons and the status pictures. The grid helpers select a range first and then set
 * properties on it, with -1 for all columns or rows, so they leave the grid's current column and
 * row changed.
 */
#include "codes/CodesCommon.h"

#include "core/ModSpread.h"

#include "core/DBConnect.h"
#include "core/DecimalText.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "platform/grid/Spread.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace codes {

// Protection is set with column and row at -1, so it covers the whole grid; redrawing is held off
// until the look is complete.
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

// Checks neither button, so the caller sets the starting choice; it also has to add the returned
// row to its own layout.
QHBoxLayout* UseTypeRow(ControlArray<QRadioButton>& opt, QWidget* parent) {
  auto* use = new QHBoxLayout;
  opt.Set(1, new QRadioButton(QStringLiteral(" 사  용"), parent));
  opt.Set(0, new QRadioButton(QStringLiteral(" 안  함"), parent));
  use->addWidget(opt(1));
  use->addWidget(opt(0));
  return use;
}

// Connects no clicks: the caller does that through btn(0) and btn(1).
QHBoxLayout* SaveCloseButtons(ControlArray<QPushButton>& btn, QWidget* parent) {
  auto* buttons = new QHBoxLayout;
  btn.Set(0, new QPushButton(QStringLiteral("저장(F2)"), parent));
  btn.Set(1, new QPushButton(QStringLiteral("닫기(&E)"), parent));
  buttons->addStretch();
  buttons->addWidget(btn(0));
  buttons->addWidget(btn(1));
  return buttons;
}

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

}  // namespace codes
