/*
 * Turns a search bar's choices into SQL and runs the finished query row by row. Conditions and
 * their bound values grow side by side in a Query, and Text joins the conditions only when the
 * statement is needed, so whoever adds a condition must add its values in the order of its marks.
 * A list procedure takes the same choices as positional arguments instead. Read first matches the
 * result's field names to the grid columns, then fills, completes and hands on one row at a time.
 */
#include "core/ListQuery.h"

#include "core/DBConnect.h"
#include "database/RentPeriod.h"
#include "platform/db/Ado.h"
#include "platform/db/Dialect.h"
#include "platform/grid/Spread.h"
#include "platform/grid/TextColumn.h"

namespace listquery {

void Query::Where(const QString& cond, const QVariantList& values) {
  conds << cond;
  args += values;
}

QString Query::Text() const {
  QString text = sql;
  if (!conds.isEmpty()) text += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
  if (!order.isEmpty()) text += QStringLiteral(" ORDER BY ") + order;
  return text;
}

void AddSearchConditions(const listcolumns::Columns& table, const Search& search, QStringList& conds,
                         QVariantList& args) {
  using listcolumns::Column;
  // The search fields in the box's order; the date kinds after its title entry.
  QList<const Column*> fields, kinds{nullptr};
  // The null entry at the head of `kinds` stands for the title, so dayKind 1 reaches the first
  // date kind and index 0 must not be dereferenced.
  for (const Column& c : table) {
    if (c.Is(listcolumns::Search)) fields << &c;
    if (c.Is(listcolumns::DateKind)) kinds << &c;
  }
  QString text = search.text.trimmed();
  if (search.field >= 0 && search.field < fields.size()) {
    const Column& f = *fields[search.field];
    const bool plain = f.Is(listcolumns::Dashless);
    if (plain) text.remove(u'-');
    // Tested only after the dashes are gone: "--" sought in a Dashless field leaves nothing and
    // adds no condition.
    if (!text.isEmpty()) {
      QStringList tests;
      for (const QString& c : f.Tested().split(u',')) {
        tests << DBDialect().Like(plain ? QStringLiteral("REPLACE(COALESCE(%1, ''), '-', '')").arg(c) : c);
        // One value for each column tested, so a field "A,B" adds the same pattern twice to match
        // its two marks.
        args << u'%' + adodb::Dialect::LikeEscaped(text) + u'%';
      }
      // AND binds tighter than OR in SQL, so several tests need the brackets once Text joins them
      // to other conditions.
      conds << (tests.size() == 1 ? tests[0] : u'(' + tests.join(QStringLiteral(" OR ")) + u')');
    }
  }
  if (search.dayKind >= 1 && search.dayKind < kinds.size())
    rentperiod::AddDayRange(conds, args, kinds[search.dayKind]->Tested(),
                            search.from.toString(QStringLiteral("yyyy-MM-dd")),
                            search.to.toString(QStringLiteral("yyyy-MM-dd")));
}

int PutSearchArguments(const listcolumns::Columns& table, const Search& search, QVariantList& args) {
  const int fields = int(listcolumns::Captions(table, listcolumns::Search).size());
  const int kinds = int(listcolumns::Captions(table, listcolumns::DateKind).size());
  const int n = fields + 2 * kinds;
  // Entries added by the resize are null QVariants; those already in the list keep their values,
  // and a longer list keeps its tail.
  if (args.size() < n) args.resize(n);
  const QString text = search.text.trimmed();
  if (!text.isEmpty() && search.field >= 0 && search.field < fields) args[search.field] = text;
  if (search.dayKind >= 1 && search.dayKind <= kinds) {
    // The pairs follow the text fields: with 3 fields and 2 kinds n is 7, and dayKind 2 writes
    // entries 5 and 6.
    const int from = fields + 2 * (search.dayKind - 1);
    args[from] = search.from.toString(QStringLiteral("yyyyMMdd"));
    args[from + 1] = search.to.toString(QStringLiteral("yyyyMMdd"));
  }
  return n;
}

void AddSearchConditions(const listcolumns::Columns& table, const Search& search, Query& q) {
  AddSearchConditions(table, search, q.conds, q.args);
}

bool Read(const Query& q, const listcolumns::Columns& table, const std::function<void(const QStringList& cells)>& onRow) {
  QList<int> fieldOf;
  QString scratch;
  return DBReadRows(
      q.Text(), q.args, [&](const QStringList& names) { fieldOf = listcolumns::FieldsOf(names, table); },
      [&](const adodb::Cursor& row) {
        // One row at a time, as the grid fills it.
        std::vector<TextColumn> cols(size_t(fieldOf.size()));
        for (size_t c = 0; c < cols.size(); ++c) {
          cols[c].MakeDense();
          // A column without a field still gets an empty text, so that row 0 exists in it when
          // `make` puts a text there and when the cells are collected.
          const int f = fieldOf[qsizetype(c)];
          cols[c].Append(f >= 0 ? row.TextView(f, scratch) : QStringView());
        }
        // Runs before the cells are collected, or the texts it puts would be missing from them.
        if (q.make) {
          SpreadFilledRow filled(cols, 0);
          q.make(row, filled);
        }
        if (q.onRow) q.onRow(row);
        QStringList cells;
        for (const TextColumn& c : cols) cells << c.At(0);
        onRow(cells);
      });
}

// The result of Read is not passed on; a caller that must tell a failure from an empty list calls
// Read itself.
QList<QStringList> Rows(const Query& q, const listcolumns::Columns& table) {
  QList<QStringList> rows;
  Read(q, table, [&](const QStringList& cells) { rows << cells; });
  return rows;
}

}  // namespace listquery
