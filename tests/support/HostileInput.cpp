/*
 * Feeds a fixed set of awkward strings through search boxes and record editors and checks the
 * database around each one. Both drivers walk HostileTexts: SearchEach compares row counts and
 * looks at the grid, while SaveEach compares what a field held with what the table stored.
 * RowCounts gives the before-and-after picture of the tables. EditCell and CommitCell let a grid
 * cell stand in for an editor's field. Between entries both drivers deliver the posted events.
 */
#include "HostileInput.h"

#include "platform/db/Dialect.h"
#include "platform/grid/Spread.h"
#include "tests/support/TypeText.h"

#include <QAbstractItemDelegate>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <gtest/gtest.h>

namespace testsupport {

// The two entries marked true are the texts that kWildName contains literally, so a correctly
// escaped search for them must still find that row.
QList<HostileText> HostileTexts() {
  QString lone;
  lone += QChar(0xD800);  // half of a surrogate pair, alone
  lone += QStringLiteral("가");
  return {
      {"single quote", QStringLiteral("O'Brien")},
      {"statement tail", QStringLiteral("x'); DELETE FROM Customer; --")},
      {"double quote and backslash", QStringLiteral("\"\\\\\"")},
      {"percent", QStringLiteral("%"), true},
      {"underscore", QStringLiteral("_"), true},
      {"wildcards in a word", QStringLiteral("a%b_c")},
      {"10,000 characters", QString(10000, u'가')},
      {"outside cp949", QStringLiteral("😀𠜎ÆŒ")},
      {"field separator of the SMS program's command line", QStringLiteral("홍■길동")},
      {"control characters", QStringLiteral("a\tb\nc\rd") + QChar(0x01) + QChar(0x7F)},
      {"lone surrogate", lone},
  };
}

namespace {

// What the event loop would deliver between two of the user's entries: the
// closed windows go and the screens' posted events arrive. Left waiting, they
// pile up over a hundred entries, and every new one searches the pile.
void DeliverPosted() {
  // A general call made outside an event loop leaves deferred deletions queued, so they are asked
  // for by type afterwards.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// Counts with two queries: the first lists the tables, the second joins one SELECT per table.
// Tables A and B give SELECT 'A', COUNT(*) FROM "A" UNION ALL the same for B.
QMap<QString, qint64> RowCounts(const QueryFn& query, bool onServer) {
  const QString tables =
      onServer ? QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
                                "AND table_type = 'BASE TABLE'")
               : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
  // Names come from the catalog itself, never from a test's text; one
  // statement counts them all.
  QStringList parts;
  for (const auto& row : query(tables, {}).rows)
    parts << QStringLiteral("SELECT '%1', COUNT(*) FROM \"%1\"").arg(row[0].toString());
  QMap<QString, qint64> counts;
  // Without tables the joined statement would be empty, so nothing is sent.
  if (parts.isEmpty()) return counts;
  for (const auto& row : query(parts.join(QStringLiteral(" UNION ALL ")), {}).rows)
    counts.insert(row[0].toString(), row[1].toLongLong());
  return counts;
}

void SearchEach(QLineEdit* box, const Spread* grid, const std::function<void()>& search, const CountsFn& counts,
                bool wild) {
  // Taken once for the whole loop: a row that one text adds or removes also fails the check of the
  // texts after it.
  const auto before = counts();
  for (const auto& h : HostileTexts()) {
    SCOPED_TRACE(h.name);
    box->clear();
    if (h.text.size() > 200)
      box->setText(h.text);
    else
      TypeText(box, h.text);
    search();
    EXPECT_EQ(counts(), before);
    // A % that reached LIKE unescaped would match every row, the plain one included.
    EXPECT_FALSE(GridShows(grid, kPlainName));
    if (wild && h.matchesWild) EXPECT_TRUE(GridShows(grid, kWildName));
    DeliverPosted();
  }
}

bool StoredAsHeld(const QString& stored, const QString& held, bool crlf) {
  // The round trip turns a lone surrogate into the replacement character, as storing the text as
  // UTF-8 does; valid text comes back unchanged.
  QString whole = QString::fromUtf8(held.toUtf8());
  QString kept = stored;
  if (crlf) {
    // Dropping CR on both sides makes a stored "a\r\nb" equal to a held "a\nb".
    whole.remove(u'\r');
    kept.remove(u'\r');
  }
  return kept == whole || kept == whole.trimmed();
}

bool GridShows(const Spread* grid, const QString& text) {
  // Rows and columns count from 1, and GetText takes the column first.
  for (int r = 1; r <= grid->MaxRows(); ++r)
    for (int c = 1; c <= grid->MaxCols(); ++c)
      if (grid->GetText(c, r).contains(text)) return true;
  return false;
}

QLineEdit* EditCell(Spread* grid, int col, int row) {
  QTableView* view = grid->View();
  // The model counts rows from 0, so grid row 1 is model row 0; the column number passes through
  // unchanged.
  const QModelIndex cell = view->model()->index(row - 1, col);
  view->setCurrentIndex(cell);
  view->edit(cell);
  // The view parents its editors to the viewport. The result is null when the cell opened no line
  // edit.
  return view->viewport()->findChild<QLineEdit*>();
}

void CommitCell(Spread* grid) {
  QTableView* view = grid->View();
  auto* editor = view->viewport()->findChild<QLineEdit*>();
  if (!editor) return;
  // Both slots are protected in the view, hence the calls by name. The data must be committed
  // before the editor is closed.
  QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget*, editor));
  QMetaObject::invokeMethod(view, "closeEditor", Q_ARG(QWidget*, editor),
                            Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

void SaveEach(const Editor& e, const QueryFn& query, bool onServer) {
  // The names come from the test, never from the hostile text.
  const QString count = QStringLiteral("SELECT COUNT(*) FROM %1").arg(e.table);
  // A valid key selects the mode that changes an existing record; otherwise each save may add one
  // row, read back as the one with the highest key.
  const bool stored = e.row.isValid();
  const QString text = stored ? QStringLiteral("SELECT %2 FROM %1 WHERE %3 = ?").arg(e.table, e.column, e.key)
                              : QStringLiteral("SELECT %2 FROM %1 WHERE %3 = (SELECT MAX(%3) FROM %1)")
                                    .arg(e.table, e.column, e.key);
  const QVariantList textParams = stored ? QVariantList{e.row} : QVariantList{};
  const auto scalar = [&](const QString& sql, const QVariantList& params = {}) {
    const auto r = query(sql, params);
    return r.rows.isEmpty() ? QVariant() : r.rows[0][0];
  };
  const auto& dialect = onServer ? adodb::Dialect::Postgres() : adodb::Dialect::Sqlite();
  const QVariant width = scalar(dialect.ColumnWidthSql(), {e.table, e.column});
  for (const auto& h : HostileTexts()) {
    SCOPED_TRACE(h.name);
    // Counted afresh for each text, since an earlier text may rightly have added a row.
    const auto everything = RowCounts(query, onServer);
    const int before = scalar(count).toInt();
    const QVariant was = stored ? scalar(text, textParams) : QVariant();
    QWidget* field = e.open();
    QString held;
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
      line->setText(h.text);
      // Read back from the widget, which may have cut the text at its maximum length; the stored
      // value is judged against this.
      held = line->text();
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) {
      memo->setPlainText(h.text);
      held = memo->toPlainText();
    } else {
      ADD_FAILURE() << "the field is neither a line edit nor a memo";
      return;
    }
    // Leaves only the messages of this save for the checks below.
    testhooks::ClearMessages();
    e.save();
    const int added = scalar(count).toInt() - before;
    if (stored)
      ASSERT_EQ(added, 0);
    else
      ASSERT_LE(added, 1);
    EXPECT_FALSE(testhooks::Messages().isEmpty());
    const QVariant now = scalar(text, textParams);
    // For a stored record only a changed value counts as written, so saving the same text again
    // counts as not written.
    const bool written = stored ? now != was : added == 1;
    if (e.filtersText)
      ;  // stored only as the box held it, checked below
    else if (!e.takesText)
      EXPECT_FALSE(written) << "a field of another kind stored the text";
    else if (h.text == QLatin1String("O'Brien"))
      EXPECT_TRUE(written) << "a plain name was refused";
    if (written) {
      const QString kept = now.toString();
      EXPECT_TRUE(StoredAsHeld(kept, held, e.crlfLines)) << kept.left(40).toStdString();
      // Width is counted in code points: "😀𠜎ÆŒ" is 4 here, though the QString holds 6 units. A
      // column without a known width is not checked.
      if (width.isValid()) EXPECT_LE(kept.toUcs4().size(), width.toInt()) << "past the column's width";
    } else {
      // A refused save must leave the row count of every table alone, not just that of the
      // editor's own.
      EXPECT_EQ(RowCounts(query, onServer), everything);
      if (!e.refusals.isEmpty() && !testhooks::Messages().isEmpty())
        EXPECT_TRUE(e.refusals.contains(testhooks::Messages().last().text))
            << testhooks::Messages().last().text.toStdString();
    }
    e.close();
    DeliverPosted();
  }
}

}  // namespace testsupport
