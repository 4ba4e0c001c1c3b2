// What the billing lists read off their column tables beyond the frame: the
// SQL a search text is sought in (the lists join a table only when a filter
// reads it) and the date kinds as the rental lists' date box lists them.
#pragma once
#include "core/ListColumns.h"
#include "core/ListQuery.h"

#include <QList>
#include <QPair>
#include <QString>

namespace billing {

// The SQL of the chosen search field ("A,B" for several) when a text is
// sought; empty otherwise.
inline QString SoughtIn(const listcolumns::Columns& table, const listquery::Search& search) {
  if (search.text.trimmed().isEmpty()) return QString();
  int entry = 0;
  for (const listcolumns::Column& c : table) {
    if (!c.Is(listcolumns::Search)) continue;
    if (entry++ == search.field) return c.Tested();
  }
  return QString();
}

// The table's date kinds in order, each with its number from 0.
inline QList<QPair<QString, int>> DateKindEntries(const listcolumns::Columns& table) {
  QList<QPair<QString, int>> kinds;
  for (const QString& caption : listcolumns::Captions(table, listcolumns::DateKind))
    kinds.append({caption, int(kinds.size())});
  return kinds;
}

}  // namespace billing
