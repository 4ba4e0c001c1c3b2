#include "partners/PartnerRows.h"

#include "core/ModSpread.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

namespace partners {

QString ChosenKey(Spread* grid, const QString& message, const QString& title, int icon) {
  const QString key = GetCellText(grid, 1, grid->ActiveRow());
  if (key.isEmpty()) MsgBox(message, vb::vbOKOnly + icon, title);
  return key;
}

void LayOutColumns(Spread* grid, const GridColumn* columns, int n) {
  for (int c = 1; c <= n; ++c) {
    const GridColumn& k = columns[c - 1];
    grid->SetText(c, 0, QString::fromUtf8(k.title));
    if (k.width > 0) grid->SetColWidth(c, k.width);
    if (k.centred) SetColAlign(grid, c, 2);
    if (k.number) SetColNumber(grid, c);
    if (k.back || k.fore) SetCellColor(grid, c, -1, k.back, k.fore);
  }
}

}  // namespace partners
