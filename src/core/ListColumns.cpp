/*
 * Turns one column table into grid positions, box captions, the grid's layout and the mapping from
 * query result to grid. Positions are counted after GridColumns has dropped the box-only entries,
 * so the functions that deal in grid columns start from it and agree with one another.
 */
#include "core/ListColumns.h"

#include "core/ModSpread.h"
#include "platform/grid/Spread.h"

#include <stdexcept>

namespace listcolumns {

Columns GridColumns(const Columns& table) {
  Columns grid;
  for (const Column& c : table)
    if (!c.Is(NoColumn)) grid << c;
  return grid;
}

// With a table of A, a NoColumn entry and B, where B has the flag, the result is 2 and not 3.
int ColumnWith(const Columns& table, unsigned flag) {
  const Columns grid = GridColumns(table);
  for (int i = 0; i < grid.size(); ++i)
    if (grid[i].Is(flag)) return i + 1;
  return 0;
}

int ColumnOf(const Columns& table, const char* field) {
  const Columns grid = GridColumns(table);
  // Exact case is needed here, unlike in FieldsOf; columns without a field are passed over.
  for (int i = 0; i < grid.size(); ++i)
    if (grid[i].field && qstrcmp(grid[i].field, field) == 0) return i + 1;
  return 0;
}

bool EndsInTotals(const Columns& table) {
  for (const Column& c : table)
    if (c.Is(Totals)) return true;
  return false;
}

QStringList Captions(const Columns& table, unsigned flag) {
  QStringList captions;
  for (const Column& c : table)
    if (c.Is(flag)) captions << c.Caption();
  return captions;
}

void LayOut(Spread* grid, const Columns& table) {
  const Columns columns = GridColumns(table);
  for (int i = 0; i < columns.size(); ++i) {
    const Column& k = columns[i];
    const int c = i + 1;
    grid->SetText(c, 0, k.Caption());
    // A width of 0 leaves the grid's own width in place.
    if (k.width > 0) grid->SetColWidth(c, k.width);
    if (k.Is(Centred)) SetColAlign(grid, qint16(c), 2);
    if (k.Is(Number)) SetColNumber(grid, qint16(c));
    // With both colours 0 the cells keep their look, so black on black cannot be asked for here.
    if (k.back || k.fore) SetCellColor(grid, c, -1, k.back, k.fore);
    if (k.Is(Hidden)) HideCol(grid, c);
  }
}

QList<int> FieldsOf(const QStringList& names, const Columns& table) {
  QList<int> fieldOf;
  for (const Column& k : GridColumns(table)) {
    int at = -1;
    if (k.field) {
      const QString name = QString::fromUtf8(k.field);
      // Stops at the first match, so of two result columns with the same name the left one fills
      // the grid.
      for (int i = 0; i < names.size() && at < 0; ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) at = i;
      if (at < 0) throw std::logic_error("the list's query has no column " + name.toStdString());
    }
    fieldOf << at;
  }
  return fieldOf;
}

}  // namespace listcolumns
