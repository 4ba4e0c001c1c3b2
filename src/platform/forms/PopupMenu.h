// A popup menu that holds until the user has chosen or cancelled, as the
// classic PopupMenu call does; the chosen item's own action runs afterwards.
// Under a test script the queued choice is taken instead (TestHooks).
#pragma once

class QMenu;
class QPoint;

namespace forms {

void PopupMenu(QMenu* menu, const QPoint& globalPos);

}  // namespace forms
