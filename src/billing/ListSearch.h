// What the billing lists read off their column tables beyond the frame: the
// SQL a search text is sought in (the lists join a table only when a filter
// reads it).
#pragma once
#include "core/ListColumns.h"
#include "core/ListQuery.h"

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

}  // namespace billing
