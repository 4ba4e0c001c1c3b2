#include "HostileInput.h"

#include "platform/grid/Spread.h"
#include "tests/support/TypeText.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace testsupport {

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
      {"control characters", QStringLiteral("a\tb\nc\rd") + QChar(0x01) + QChar(0x7F)},
      {"lone surrogate", lone},
  };
}

QMap<QString, qint64> RowCounts(const QueryFn& query, bool onServer) {
  const QString tables =
      onServer ? QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
                                "AND table_type = 'BASE TABLE'")
               : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
  QMap<QString, qint64> counts;
  for (const auto& row : query(tables).rows) {
    const QString name = row[0].toString();
    // Names come from the catalog itself, never from a test's text.
    const auto n = query(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(name));
    counts.insert(name, n.rows.isEmpty() ? -1 : n.rows[0][0].toLongLong());
  }
  return counts;
}

void SearchEach(QLineEdit* box, const Spread* grid, const std::function<void()>& search, const CountsFn& counts,
                bool wild) {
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
    EXPECT_FALSE(GridShows(grid, kPlainName));
    if (wild && h.matchesWild) EXPECT_TRUE(GridShows(grid, kWildName));
  }
}

bool StoredAsHeld(const QString& stored, const QString& held) {
  const QString whole = QString::fromUtf8(held.toUtf8());
  return stored == whole || stored == whole.trimmed();
}

bool GridShows(const Spread* grid, const QString& text) {
  for (int r = 1; r <= grid->MaxRows(); ++r)
    for (int c = 1; c <= grid->MaxCols(); ++c)
      if (grid->GetText(c, r).contains(text)) return true;
  return false;
}

}  // namespace testsupport

void HostileInputTest::SaveEach(const Editor& e) {
  // The names come from the test, never from the hostile text.
  const QString count = QStringLiteral("SELECT COUNT(*) FROM %1").arg(e.table);
  const QString newest =
      QStringLiteral("SELECT %2 FROM %1 WHERE %3 = (SELECT MAX(%3) FROM %1)").arg(e.table, e.column, e.key);
  for (const auto& h : testsupport::HostileTexts()) {
    SCOPED_TRACE(h.name);
    const int before = Scalar(count).toInt();
    QLineEdit* field = e.open();
    field->setText(h.text);
    const QString held = field->text();
    ClearMessages();
    e.save();
    const int after = Scalar(count).toInt();
    ASSERT_LE(after - before, 1);
    EXPECT_FALSE(Messages().isEmpty());
    if (after > before) {
      const QString stored = Scalar(newest).toString();
      EXPECT_TRUE(testsupport::StoredAsHeld(stored, held)) << stored.left(40).toStdString();
    }
    e.close();
  }
}
