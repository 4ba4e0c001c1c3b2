// Text that tries to break a screen, and a check that it wrote nothing.
//
//   for (const auto& h : testsupport::HostileTexts()) {
//     const auto before = testsupport::RowCounts(query);
//     ... type h.text into a field, press search ...
//     EXPECT_EQ(testsupport::RowCounts(query), before) << h.name;
//   }
#pragma once
#include "platform/db/Ado.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <functional>

class QLineEdit;
class QWidget;
class Spread;

namespace testsupport {

struct HostileText {
  const char* name;
  QString text;
  bool matchesWild = false;  // found in kWildName when taken literally
};

// What a search fixture seeds: a name that holds the wildcards and a quote,
// and a plain one that no hostile text may find.
inline const QString kWildName = QStringLiteral("50%_할인'A");
inline const QString kPlainName = QStringLiteral("보통B");

// Quotes, LIKE wildcards, a statement tail, 10,000 characters, characters that
// cp949 cannot hold, control characters and a lone surrogate.
QList<HostileText> HostileTexts();

// The number of rows of every table of the tenant database, by table name.
using QueryFn = std::function<adodb::ResultData(const QString&, const QVariantList&)>;
QMap<QString, qint64> RowCounts(const QueryFn& query, bool onServer);

// Puts each hostile text into `box` (typed as keys where it is short), runs
// `search`, and checks that `counts` did not change, that the plain row never
// shows and, with `wild`, that the wildcards matched literally.
using CountsFn = std::function<QMap<QString, qint64>()>;
void SearchEach(QLineEdit* box, const Spread* grid, const std::function<void()>& search, const CountsFn& counts,
                bool wild = true);

// Whether a stored text is what a field held: as it was, or trimmed, after
// the UTF-8 store has made any lone surrogate whole; with `crlf`, whatever
// the line ends.
bool StoredAsHeld(const QString& stored, const QString& held, bool crlf = false);

// Whether any cell of the grid holds `text` (as part of its text).
bool GridShows(const Spread* grid, const QString& text);

// The editor of a grid cell, opened as typing into the cell opens it (a
// field for SaveEach); CommitCell puts what it holds into the cell, as Enter
// does.
QLineEdit* EditCell(Spread* grid, int col, int row);
void CommitCell(Spread* grid);

}  // namespace testsupport

#include "platform/forms/FormRegistry.h"
#include "tests/support/MarrowbyTest.h"

#include <QComboBox>
#include <initializer_list>

namespace testsupport {

// A new record's editor, for SaveEach.
struct Editor {
  std::function<QWidget*()> open;  // loads a new record's editor; returns the field (a line edit or a memo)
  std::function<void()> save;
  std::function<void()> close;     // unloads the editor when the save left it open
  QString table, column, key;      // where a saved record lands, newest by key
  QVariant row;                    // for an editor of a stored record: its key
  bool takesText = true;           // a plain name with a quote ("O'Brien") is saved; false for
                                   // a field of another kind (a date), which refuses every text
  bool crlfLines = false;          // the screen stores a memo's line breaks as CR LF
  bool filtersText = false;        // a box that lets some characters in (a phone box): what it
                                   // holds is stored, a plain name may leave it empty and be refused
};
// Puts each hostile text into a new record's field (or the stored record's)
// and saves: the save either refuses with a message and writes nothing
// anywhere, or writes one row (changes the record) whose text is what the
// field held, within its column's width.
void SaveEach(const Editor& e, const QueryFn& query, bool onServer);

}  // namespace testsupport

// A screen test, on `Base`'s fixture, that runs every hostile text through a
// screen's fields.
template <class Base>
class HostileInputOn : public Base {
 protected:
  using Editor = testsupport::Editor;
  testsupport::QueryFn Reader() {
    return [this](const QString& sql, const QVariantList& params) { return this->Query(sql, params); };
  }
  QMap<QString, qint64> Counts() { return testsupport::RowCounts(Reader(), TestOnPostgres()); }
  void SearchEach(QLineEdit* box, const Spread* grid, const std::function<void()>& search, bool wild = true) {
    testsupport::SearchEach(box, grid, search, [this] { return Counts(); }, wild);
  }
  void SaveEach(const Editor& e) { testsupport::SaveEach(e, Reader(), TestOnPostgres()); }

  // SearchEach through each search field of the list window W in turn: the
  // window opened as the menu opens it, `prepare`d (a tab, say), the field
  // chosen in its CbSerch, and closed again.
  template <class W>
  void SearchEachField(std::initializer_list<int> fields, const std::function<void(W&)>& prepare = {}) {
    for (int field : fields) {
      SCOPED_TRACE(QStringLiteral("%1, search field %2").arg(W::staticMetaObject.className()).arg(field).toStdString());
      auto& w = forms::Get<W>();
      w.Load();
      w.Activate();
      if (prepare) prepare(w);
      w.CbSerch->setCurrentIndex(field);
      SearchEach(w.TxtSerch, w.fpSpread, [&] { w.BtnSerch_Click(); });
      w.Unload();
    }
  }
};
using HostileInputTest = HostileInputOn<MarrowbyTest>;
