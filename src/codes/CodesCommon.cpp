#include "codes/CodesCommon.h"

#include "core/ModSpread.h"

#include "core/DBConnect.h"
#include "core/DecimalText.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "platform/grid/Spread.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace codes {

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
