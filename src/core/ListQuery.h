// A list's query as a value: the statement, its values and how its rows
// bind to the list's columns (by the fields' names, core/ListColumns.h),
// made from the search bar's choices and the list's own filters as plain
// values. The list frame runs it on the connection it holds; a test runs the
// same query without a window (Read).
//
//   listquery::Query SupplyQuery(const SupplyFilter& f) {
//     listquery::Query q{SupplyListSql()};
//     listquery::AddSearchConditions(kSupplyColumns, f.search, q);
//     if (f.category > 0) q.Where(QStringLiteral("S.SpCategory = ?"), {f.category});
//     q.OrderBy(QStringLiteral("S.SpCategory, S.SpNm"));
//     return q;
//   }
#pragma once
#include "core/ListColumns.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class SpreadFilledRow;
namespace adodb {
class Cursor;
}

namespace listquery {

// What the search bar holds: the chosen search field (its entry in the
// table's search fields) and the text sought, the chosen date kind (0 none,
// else its entry after the box's title) and the period.
struct Search {
  int field = 0;
  QString text;
  int dayKind = 0;
  QDate from;
  QDate to;
};

struct Query {
  QString sql;  // up to its WHERE: the conditions and the order are added
  QVariantList args = {};
  QStringList conds = {};
  QString order = {};
  // The texts the list makes from each row, put into that row's grid
  // columns (listcolumns::ColumnOf) as it is filled.
  std::function<void(const adodb::Cursor&, SpreadFilledRow&)> make = {};
  // Reads each row as it is filled (the list's totals).
  std::function<void(const adodb::Cursor&)> onRow = {};

  // A condition with its values, joined to the others by AND.
  void Where(const QString& cond, const QVariantList& values = {});
  void OrderBy(const QString& columns) { order = columns; }
  // The statement as it runs: the conditions after WHERE, then the order.
  QString Text() const;
};

// The conditions of the search bar from the table's search fields and date
// kinds: the text sought in the chosen field's SQL (wildcards typed are
// plain characters; a field of several columns, "A,B", matches in any of
// them; a Dashless field is compared without its dashes), and the period on
// the chosen date kind's SQL, both days in full. An empty text or no date
// kind adds nothing.
void AddSearchConditions(const listcolumns::Columns& table, const Search& search, Query& q);
// The same into conditions and values kept apart (a query built by hand).
void AddSearchConditions(const listcolumns::Columns& table, const Search& search, QStringList& conds,
                         QVariantList& args);

// The search bar as a list procedure's leading arguments: a text for each of
// the table's search fields (the chosen one's, NULL for the others), then a
// pair of days "yyyyMMdd" for each date kind (the chosen kind's, NULLs for
// the others). The number of arguments written.
int PutSearchArguments(const listcolumns::Columns& table, const Search& search, QVariantList& args);

// Runs `q` on the open tenant connection and hands each row's texts under
// the table's grid columns to `onRow`: the values as the query gives them
// (a number without the grid's format) and the texts `make` puts. A failure,
// such as a field the query lacks (with or without rows), is reported as the
// database calls report it, and false.
bool Read(const Query& q, const listcolumns::Columns& table, const std::function<void(const QStringList& cells)>& onRow);
// The same into a list of rows.
QList<QStringList> Rows(const Query& q, const listcolumns::Columns& table);

}  // namespace listquery
