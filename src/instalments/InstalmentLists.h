// What the two instalment lists share.
#pragma once
#include <QString>

class Spread;

namespace instalments {

// Makes the row whose column 1 holds `key` the active one, so a refresh
// finds the contract or payment again wherever the new order puts it; no
// such row (or no key) leaves the grid as it is.
void SelectRowWithKey(Spread* grid, const QString& key);

}  // namespace instalments
