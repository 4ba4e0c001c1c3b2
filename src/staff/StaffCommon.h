// Helpers shared by the branch and staff screens.
#pragma once
#include <QString>
#include <QVariant>
#include <functional>

class QComboBox;
class QWidget;
class Spread;

namespace staff {

// A trimmed value, or NULL for an empty one.
QVariant TextOrNull(const QString& text);

// In an editor's text box or memo: Left or Up with the caret at the start
// moves to the previous control, Right or Down at the end (or over a
// selection) to the next one.
void InstallArrowKeys(QWidget* box);

// Enter in a combo box, the main key or the keypad's, runs `next` (nothing
// while gBusy is set) and is consumed; an open list keeps it.
void InstallComboEnter(QComboBox* combo, std::function<void()> next);

}  // namespace staff
