// A list's columns, described once: per column its caption, the result's
// column that fills it (by name or alias, never by the SELECT's order), its
// width, format and flags. The grid's columns are the table's rows in order;
// the search field box and the date-kind box list the flagged rows in order,
// and the search bar's conditions test each entry's SQL.
//
//   {"소모품명", "SpNm", 20, Search, "S.SpNm"}   // a column and a search field
//   {"등록일시", "RegDt", 18, DateKind, "S.RegDt"}
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class Spread;
namespace listcolumns {

enum Flag : unsigned {
  Key = 1u << 0,       // the row's key: the edit, the delete and the reselect read it
  Hidden = 1u << 1,    // laid out and filled, never shown
  Search = 1u << 2,    // an entry of the search field box
  DateKind = 1u << 3,  // an entry of the date-kind box
  Centred = 1u << 4,
  Number = 1u << 5,    // a number cell: right-aligned with thousands
  Dashless = 1u << 6,  // a search field compared without its dashes
  NoColumn = 1u << 7,  // only an entry of a box, no grid column
  Totals = 1u << 8,    // summed in the totals row a grid with such a column ends in
};

struct Column {
  QString caption;  // a list whose captions come from the setup makes its table at its load
  const char* field = nullptr;  // the result's column; null leaves the column empty
  double width = 0;
  unsigned flags = 0;
  // What a search field or a date kind tests; a search field of several
  // columns is "A,B". By default the field.
  const char* on = nullptr;
  quint32 back = 0;
  quint32 fore = 0;

  bool Is(unsigned f) const { return (flags & f) != 0; }
  QString Caption() const { return caption; }
  QString Tested() const { return QString::fromUtf8(on ? on : field); }
};
using Columns = QList<Column>;

// The grid's columns: those of the table but the box-only entries.
Columns GridColumns(const Columns& table);
// The grid column (from 1) of the first column with `flag`; 0 with none.
int ColumnWith(const Columns& table, unsigned flag);
// Whether the grid ends in a totals row: some column is summed there.
bool EndsInTotals(const Columns& table);
// The grid column (from 1) that `field` fills; 0 with none.
int ColumnOf(const Columns& table, const char* field);
// The captions of the entries with `flag`, in order.
QStringList Captions(const Columns& table, unsigned flag);

// Headings, widths, alignment, number cells, colours and hidden columns.
void LayOut(Spread* grid, const Columns& table);
// The result column (of `names`) that fills each grid column of the table,
// found by its name (case aside: the server folds unquoted aliases), -1 for
// a column of no field. A field the result lacks throws, so a misspelt or
// dropped alias fails the search instead of shifting or blanking a column.
QList<int> FieldsOf(const QStringList& names, const Columns& table);

}  // namespace listcolumns
