// The frame of a list window, filled from a description: the title with its
// help text and counters, the toolbar, the search bar (search field and text,
// filter boxes, date kind and range, the search button), the tabs, the grid
// and the loading notice. It runs the load, the first activation, the
// refresh, the double click, and the command table (core/ListCommands.h):
// the toolbar, the keys and the right of each command come from its row.
// A list described by a column table (core/ListColumns.h) gets from it its
// grid layout, its search fields and date kinds with their conditions, the
// binding of its rows by the fields' names and its key column.
// It holds the commands every list has: Excel, print and close, and the edit
// and the delete of the chosen row; a paged list adds the paging footer,
// whose choices run the refresh. A window adds its filters, and keeps its
// counters and, in its command rows, the handlers of its own commands; its
// query is a value (core/ListQuery.h) made from its filters' plain values,
// which the frame runs on the connection it opened for the search.
//
//   frmGood_Supply() : ListFrame({"frmGood_Supply", "소모품관리", kModule, help, commands, kColumns}) {
//     CbStatus = AddFilter();
//   }
//   void frmGood_Supply::SearchList() {
//     if (FillRows(Query(FilterChosen()))) ShowRecordCount(Caption(), fpSpread->MaxRows(), 0);
//   }
#pragma once
#include "core/ListColumns.h"
#include "core/ListCommands.h"
#include "core/ErrorTrap.h"
#include "core/ListPaging.h"
#include "core/ListQuery.h"
#include "core/ListWindow.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QComboBox;
class QHBoxLayout;
class QLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class Spread;
class SpreadFilledRow;
class TabControl;
namespace adodb {
class Cursor;
class Recordset;
}

// A day of the period: the date picker, which also answers to the calls of a
// plain date field, as the screens and their callers use either.
class PeriodPicker : public DTPicker {
 public:
  using DTPicker::DTPicker;
  QDate date() const { return Date(); }
  void setDate(const QDate& d) { SetDate(d); }
};

class ListFrame : public Form {
  Q_OBJECT
 public:
  // The refresh; the editors call it on their opener after a save.
  Q_INVOKABLE virtual void BtnSerch_Click();
  // The command `index` of the table (buttons, keys, double click): idle
  // while gBusy is set, then its right, then its handler; nothing for an
  // index the table lacks.
  Q_INVOKABLE void BtnFunc_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  // A click on a status tab: the refresh, unless a window first sets the
  // filters the tab implies.
  virtual void TabControl_Click();

  // The key and the row of the row the last edit opened: each refresh makes
  // that row the active one again as the description says.
  QString EditKey;
  qint32 EditRow = 0;

  QLabel* Panel1;
  ControlArray<QPushButton> BtnFunc;
  ControlArray<QLabel> PlMain;  // the counters, in the description's order
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  QComboBox* CbDays = nullptr;  // with a date range
  ControlArray<PeriodPicker> DtpDt;
  QPushButton* BtnSerch;
  ::TabControl* TabControl = nullptr;  // with tabs
  QComboBox* CbAgent = nullptr;        // the branch filter, in a list that has one
  Spread* fpSpread;
  QLabel* DataLoading;
  // The paging footer of a paged list (AddPageFooter), else null.
  QComboBox* cbViewCount = nullptr;
  QComboBox* cbPage = nullptr;
  ControlArray<QPushButton> cmdMovePage;  // 0 previous, 1 next
  void cbViewCount_Click();
  void cbPage_Click();
  void cmdMovePage_Click(int index);

 protected:
  using Command = listwindow::Command;
  using Right = listwindow::Right;
  struct Description {
    QString name;
    QString title;
    QString module;  // the read right of the list and the commands' rights; none when empty
    QString help;    // beside the title; none when empty
    listwindow::Commands commands;
    // The grid's columns, the search fields and the date kinds
    // (core/ListColumns.h); a window that lays out its own grid leaves it empty.
    listcolumns::Columns columns;
    QString daysTitle = QStringLiteral("- 일시검색 -");  // the date-kind box's entry 0
    int daysChosen = 0;                                  // its entry chosen at the load
    double rowHeight = 20;
    int frozen = 0;
    QStringList counters;         // PlMain(i)'s text until the first search
    bool countersBelow = false;   // the counters in a bar of their own under the toolbar
    int searchLength = 50;        // TxtSerch's limit; 0 none
    bool dateRange = true;
    bool tabs = true;
    // How the row an edit opened is found again after each refresh: not at
    // all, by its key wherever the new order put it, by its key and else by
    // its old row number, or by its old row number alone.
    enum class KeepRow { None, ByKey, ByKeyElseRow, ByRow } keepRow = KeepRow::ByKey;
    int doubleClick = kCmdEdit;  // the command a double click on the grid runs
  };
  explicit ListFrame(const Description& d);

  // A filter box in the search bar, after the date range; choosing an
  // entry refreshes the list when `refreshes`.
  QComboBox* AddFilter(bool refreshes = true);
  // The branch filter as the next filter box: its title row `title` after
  // the load, the branches at the first activation (after FillCombos), the
  // user's own chosen when the user belongs to one.
  QComboBox* AddBranchFilter(const QString& title, bool refreshes = true);
  // The rows of the branch chosen in the branch filter, and of the user's
  // own branch when the user belongs to one, by `column`.
  void AddBranchConditions(QStringList& conds, QVariantList& args, const QString& column) const;

  // The window's own parts.
  // The grid's columns; run by the load, and by each refresh when
  // `layoutOnRefresh`. By default those of the description's table.
  virtual void LayoutGrid();
  // The choices of the search bar the load fills (the dates are today before it).
  virtual void LoadFilters() {}
  // The database-backed boxes and tabs of the first activation; the
  // tenant connection is open.
  virtual void FillCombos() {}
  // The query: fills the grid and the counters and shows the record count.
  // It runs under the busy flag and the loading notice; its errors are trapped.
  virtual void SearchList() = 0;
  bool layoutOnRefresh = false;

  void Form_Load() override;
  void Form_FirstActivate() override;

  // The search under the read right, the busy flag, the hourglass and the
  // loading notice; the window's query itself.
  void LoadList();
  // Whether the search may run; by default the read right, checked again
  // at each search. A refusal hides the notice.
  virtual bool MayList() const;
  // The connection the list reads: by default the tenant's.
  virtual bool OpenConnection();

  // Fills a box with `items`, `index` chosen, without raising its click.
  static void SetChoices(QComboBox* combo, const QStringList& items, int index);
  // Tab 0 `allCaption`, then a tab per row of the query: the caption made
  // from the row, the row's `dataColumn` as the tab's data.
  void FillTabsFrom(const QString& allCaption, const QString& sql, const QVariantList& args,
                    const QString& dataColumn, const std::function<QString(const adodb::Cursor& row)>& caption);
  void ResetTabs(const QStringList& captions);
  // The chosen tab's data (0 on tab 0).
  qint64 TabKey() const;
  bool HasRows() const;
  // What the search bar holds, as the list's query takes it.
  listquery::Search SearchChoice() const;
  // The rows of the list's query under the table's columns, as the FillRows
  // below put them, its `make` then its `onRow` run on each row; the query's
  // failure is reported and false.
  bool FillRows(const listquery::Query& query);
  // Work of a command on the list's connection: opened (its failure said
  // once, and no work), `work` trapped, then closed. False when it could
  // not open. Called while the connection is open (from a search or another
  // command's work), `work` runs on it and leaves it open.
  bool OnConnection(const std::function<void()>& work);
  // A new record in the editor `Editor`: pboolAdd set, `ready` connecting
  // it to the list and readying its fields, then shown; its errors trapped.
  template <class Editor>
  void OpenForNew(const std::function<void(Editor&)>& ready) {
    Trap([&] {
      auto& editor = forms::Get<Editor>();
      editor.pboolAdd = true;
      if (ready) ready(editor);
      editor.ShowModal();
    });
  }
  // The rows of the query `sql` under the table's columns: each value under
  // the column that names its field; `onRow`, when given, reads each row as
  // it is filled (Cursor::Column finds a field by name). The query's failure
  // is reported and false.
  bool FillRows(const QString& sql, const QVariantList& args = {},
                const std::function<void(const adodb::Cursor&)>& onRow = {});
  // The same, `make` putting the texts it makes from each row into that
  // row's grid columns (listcolumns::ColumnOf) as it is filled, so that the
  // columns fit them.
  bool FillRows(const QString& sql, const QVariantList& args,
                const std::function<void(const adodb::Cursor&, SpreadFilledRow&)>& make);
  // The table in place of the description's, for a list whose captions and
  // widths come from the setup: its layout makes it at the load.
  void UseColumns(const listcolumns::Columns& table) { d_.columns = table; }
  // The grid column of the row's key: the table's key column, else the first.
  int KeyColumn() const;
  // The grid column `field` fills; 0 with none.
  int ColumnOf(const char* field) const { return listcolumns::ColumnOf(d_.columns, field); }
  // The totals row of a table that sums columns (listcolumns::Totals), under
  // the rows FillRows filled, none without rows: `caption` in column 1 across
  // `span` columns, and each summed column's sum from `sums` by its field.
  // A summed column without its sum throws, as a missing field does.
  void AddTotalsRow(const QString& caption, int span, const QHash<QString, qint64>& sums);
  // The rows of the result: those above the totals row once it is added.
  qint32 DataRows() const;
  // Whether `row` is the totals row, which no command on a row takes.
  bool IsTotalsRow(qint32 row) const;
  // The item data of a filter box's chosen entry; nothing on its title row.
  static bool Chosen(const QComboBox* combo, qint64* data);
  // After a refresh: the row the last edit opened is the active one again.
  virtual void AfterRefresh();

  // The module whose rights the rows that name none ask: by default the list's.
  virtual QString RightModule() const { return module_; }
  // The table's commands once the window knows them: the buttons after
  // those of the description; `module` is the right's module of the rows
  // that name none.
  void AddCommands(listwindow::Commands commands, const QString& module = {});
  // Excel, print and close of every list: true when `index` is one.
  bool CommonCommand(int index);

  // The edit of the chosen row. Its key, or `chooseText`'s refusal under
  // `title`; then `load` readies the editor for the key and tells which key
  // it loaded. An editor whose load found the row gone (it has said so) is
  // unloaded instead of shown; the editor's save refreshes the list.
  struct Loaded {
    Form* editor;
    QString key;
  };
  void EditChosenRow(const QString& title, const std::function<Loaded(const QString& key)>& load);
  // The delete of the chosen row: its key (else `chooseText` under
  // `chooseTitle`), the question under `questionTitle`, `remove` on the open
  // connection (by default the procedure `call` with the key as a number),
  // then `done` under "삭제완료" and the refresh. A refused delete says why
  // through the error reporter and the row stays.
  struct DeleteTexts {
    QString chooseTitle;
    QString question;
    QString questionTitle;
    QString done;
    QString chooseText = QStringLiteral("삭제확인 : 삭제하실 대상을 선택하여 주십시오.");
    // When the list is refreshed: after a delete done; after the answer Yes
    // whatever the outcome; after the question whatever the answer.
    enum class Refresh { AfterDelete, AfterYes, AfterQuestion } refresh = Refresh::AfterDelete;
  };
  void DeleteChosenRow(const DeleteTexts& t, const QString& call,
                       const std::function<bool(const QString& key)>& remove = {});

  // A paged list puts the paging footer under its grid; its search asks for
  // PageAsked() (the page of cbPage, or the one a footer control chose, whose
  // refresh runs the whole of BtnSerch_Click), shows the pages for its count
  // (ShowPages) and binds PageLimits after its query's " LIMIT ? OFFSET ?".
  void AddPageFooter(listpaging::Buttons buttons = listpaging::Buttons::AfterPage);
  int PageAsked() const;
  listpaging::Page ShowPages(qint64 total);
  static QVariantList PageLimits(const listpaging::Page& page);

  // The places a window puts its own controls in, so that no window
  // reworks the frame's layout: after the title (and its counters); before
  // the toolbar's commands, with `gap` after them; a line under the toolbar;
  // the search bar (at its start, before the date range, among the filters
  // before the search button, or after that button); a line under the search
  // bar; a line above the grid; a panel beside the grid, on its right; and
  // lines under the grid, in the order they are added (the paging footer
  // among them).
  enum class SearchSlot { Start, BeforeDates, Filters, End };
  void AddToTitleBar(QWidget* control);
  void LeadToolbar(const QList<QWidget*>& controls, int gap);
  void AddUnderToolbar(QWidget* line);
  void AddUnderToolbar(QLayout* line);
  void AddToSearchBar(QWidget* control, SearchSlot slot = SearchSlot::Filters);
  void AddUnderSearchBar(QWidget* line);
  void AddAboveGrid(QWidget* line);
  void SetSidePanel(QWidget* panel);
  void AddBelowGrid(QWidget* line);
  void AddBelowGrid(QLayout* line);

  const QString module_;

 private:
  void ChoosePage(int asked);

  QVBoxLayout* root_;
  QHBoxLayout* topBar_;
  QHBoxLayout* toolbar_;
  QVBoxLayout* underToolbar_;
  QHBoxLayout* searchBar_;
  QVBoxLayout* underSearchBar_;
  QHBoxLayout* gridRow_;
  int searchStart_ = 0;  // the controls put at the search bar's start

  Description d_;
  bool totalsRow_ = false;  // the grid's last row is the one AddTotalsRow added
  QString branchTitle_;  // with a branch filter
  // The page a footer control chose, while its refresh runs.
  int askedPage_ = -1;
};
