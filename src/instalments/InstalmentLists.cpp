#include "instalments/InstalmentLists.h"

#include "core/ModSpread.h"
#include "platform/grid/Spread.h"

namespace instalments {

void SelectRowWithKey(Spread* grid, const QString& key) {
  if (key.isEmpty()) return;
  for (int r = 1; r <= grid->MaxRows(); ++r)
    if (GetCellText(grid, 1, r) == key) {
      grid->SetActiveCell(1, r);
      return;
    }
}

}  // namespace instalments
