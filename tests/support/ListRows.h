// The rows of a list's query as listquery::Rows reads them, by the captions
// of the list's grid columns.
#pragma once
#include "core/ListColumns.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace testsupport {

// The cell of `row` under the first grid column of `table` captioned
// `caption`; a caption the table lacks fails the test.
inline QString CellUnder(const listcolumns::Columns& table, const QStringList& row, const QString& caption) {
  const listcolumns::Columns grid = listcolumns::GridColumns(table);
  for (int c = 0; c < grid.size(); ++c)
    if (grid[c].caption == caption) return row.value(c);
  ADD_FAILURE() << "no column " << caption.toStdString();
  return QString();
}

}  // namespace testsupport
