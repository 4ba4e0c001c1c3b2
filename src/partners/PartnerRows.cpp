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

}  // namespace partners
