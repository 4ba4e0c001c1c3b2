// What the two instalment lists share.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

class DTPicker;
class Spread;

namespace instalments {

// Makes the row whose column 1 holds `key` the active one, so a refresh
// finds the contract or payment again wherever the new order puts it; no
// such row (or no key) leaves the grid as it is.
void SelectRowWithKey(Spread* grid, const QString& key);

// The search bar's text and period conditions: the text sought in
// `textColumn` (wildcards typed are plain characters), the period from
// `from` to `to`, both days in full, on `dayColumn`; an empty text or a null
// column adds nothing.
void AddSearchBarConditions(QStringList& conds, QVariantList& args, const QString& text, const char* textColumn,
                            const char* dayColumn, const DTPicker* from, const DTPicker* to);

}  // namespace instalments
