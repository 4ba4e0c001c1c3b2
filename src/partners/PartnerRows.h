// What the partner screens share about the rows of their grids.
#pragma once
#include <QString>

class Spread;

namespace partners {

// The key in column 1 of the grid's active row; empty, after `message`
// titled `title` with the icon `icon`, when that cell is empty.
QString ChosenKey(Spread* grid, const QString& message, const QString& title, int icon);

}  // namespace partners
