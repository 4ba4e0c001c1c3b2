// The per-user store of the main screen's pane layout (QSettings of
// organisation "Vintrel", application "Marrowby", group
// "DockingPaneLayouts/MainInfor"), and its reset.
#pragma once
#include <QString>

// The only root the program uses: the current user's settings.
constexpr int HKEY_CURRENT_USER = 1;

// Deletes one key ("Software\Vintrel\Marrowby\...") with its values, but only
// when it has no subkeys; every failure is ignored.
void RegDeleteKeyPath(int rootKey, const QString& subKey);

// Deletes the stored layout of the main screen (up to 20 pane entries, the
// summary, then the keys above them that have become empty).
void ResetMainLayout();
