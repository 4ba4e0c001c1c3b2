// Helpers that every list window calls: the toolbar BtnFunc, its function
// keys, the record count in the main window's status bar, Excel and print of
// the grid, and the column flags of RurEzez.ini section VIEW. The list and
// summary frames build their toolbar and keys from a command table
// (ListCommands.h); the helpers below serve the windows off those frames.
//
//   listwindow::BuildToolbar(this, toolbarLayout, BtnFunc,
//       {{0, "등록(F2)"}, {1, "수정(F3)"}, {2, "삭제(F4)"}, {3, "엑셀(F6)"}, {4, "인쇄(F7)"}, {5, "닫기(&E)"}},
//       [this](int i) { BtnFunc_Click(i); });
//
//   bool frmAgent::Form_KeyDown(int key, Qt::KeyboardModifiers) {
//     return listwindow::HandleListKey(this, key, {}, [this](int i) { BtnFunc_Click(i); },
//                                      [this] { BtnSerch_Click(); });
//   }
//
//   ShowRecordCount("상품관리", fpSpread->MaxRows(), 0);          // status bar of the main window
//   listwindow::ExportGrid(fpSpread, this, "B0002", "상품관리");   // rights, then the workbook
//   listwindow::PrintGrid(fpSpread, "B0002");                      // rights, then the preview
//   listwindow::CloseWindow(this);                                 // BtnFunc(5)
//   listwindow::UseColView(fpSpread, "GOOD", {1, 3, 4, 5, 6});     // columns the layout keeps
//
// The record count reaches the main window through a hook that the shell
// sets, so screens never include the shell's headers.
#pragma once
#include "platform/forms/ControlArray.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class Form;
class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class Spread;
class TabControl;

// "[ title ]  -  검색된 데이터는 n 건 입니다. ..." in the main window's status
// bar; nothing when no main window is open.
void ShowRecordCount(const QString& title, qint32 count, qint32 goodsQty);
using RecordCountHook = std::function<void(const QString& title, qint32 count, qint32 goodsQty)>;
// Returns the hook it replaces.
RecordCountHook SetRecordCountHook(RecordCountHook hook);

class BusyGuard;

namespace listwindow {

// Makes BtnFunc(index) for each {index, caption} in order, adds it to `into`
// and connects its click to click(index). Indexes may leave gaps.
void BuildToolbar(QWidget* owner, QBoxLayout* into, ControlArray<QPushButton>& BtnFunc,
                  const QList<QPair<int, QString>>& buttons, std::function<void(int)> click);

// The search bar of a list: the button and Enter in the text search; choosing
// a search field moves the focus to the text while the window is idle.
void ConnectSearchBar(QWidget* owner, QPushButton* BtnSerch, QLineEdit* TxtSerch, QComboBox* CbSerch,
                      std::function<void()> search);

// The hidden notice that a window shows while it loads, centred over the
// owner whenever it shows.
QLabel* LoadingNotice(QWidget* owner);
// The load of a list that runs its own query: `load` with `notice` shown,
// under the caller's `busy`; then the default pointer, `busy` released and
// the notice hidden. An error hides the notice and passes on.
void LoadUnderNotice(QLabel* notice, BusyGuard& busy, const std::function<void()>& load);
// The search of a frame: `search` with `notice` shown, under the busy flag
// and the hourglass, its errors trapped; then the default pointer and the
// notice hidden.
void SearchUnderNotice(QLabel* notice, const std::function<void()>& search);

// The BtnFunc index that each function key presses (-1: none).
struct FunctionKeys {
  int f2 = 0;
  int f3 = 1;
  int f4 = 2;
  int f6 = 3;
  int f7 = 4;
  // Last, so that the lists' positional {F2, F3, F4, F6, F7} keep their
  // meaning; off unless a list gives F1 a button.
  int f1 = -1;
};

// The keys of a list window: while gBusy is set every key is swallowed; F5
// runs `refresh`; F1, F2, F3, F4, F6 and F7 press their button through `click`;
// Esc unloads the window. True when the key was handled.
bool HandleListKey(Form* form, int key, const FunctionKeys& keys, const std::function<void(int)>& click,
                   const std::function<void()>& refresh);

// Excel (F6) and print (F7) of a list's grid, after the print right of the
// module; errors are reported through DBErrorMessage.
void ExportGrid(Spread* spd, QWidget* owner, const QString& module, const QString& title, int headFlag = 0);
void PrintGrid(Spread* spd, const QString& module, bool nMonth = false);

// The workbook of a grid whose column `pictureCol` shows a status as a
// picture: the status text of `textCol` goes out in its place, and the grid
// is put back after. Errors are reported through DBErrorMessage.
void ExportWithStatusText(Spread* spd, QWidget* owner, const QString& title, int pictureCol = 2, int textCol = 3);

// The close command of a list window: hidden, unloaded, and the main
// window's list of open windows rebuilt.
void CloseWindow(Form* form);

// Column flags: RurEzez.ini, section VIEW, key `key`, trimmed ("" when the
// file or the key is missing).
QString ColumnViewFlags(const QString& key);
// Applies the flags: column k is hidden when character k is "0" and shown
// otherwise; columns beyond the text are shown; columns in `keepAsLaidOut`
// keep their state. An empty value leaves every column as it is.
void UseColView(Spread* spd, const QString& key, const QList<int>& keepAsLaidOut = {});
// Writes the flags (only when RurEzez.ini exists). False when it does not.
bool SaveColumnView(const QString& key, const QString& flags);

// The year of a statistics window: BtnMoveMonth(0) "◀", the panel PlMonth
// ("YYYY년", its Tag the year) and BtnMoveMonth(1) "▶", added to `into`;
// a click calls move(index). The tabs of the whole year (tab 0) and of its
// twelve months go to `tabs`.
QLabel* BuildYearBar(QWidget* owner, QBoxLayout* into, ControlArray<QPushButton>& BtnMoveMonth,
                     std::function<void(int)> move);
void AddMonthTabs(::TabControl* tabs);
// Shows `year` in PlMonth; with `captionTab0` tab 0 reads "    YYYY년도    ".
void ShowYear(QLabel* PlMonth, ::TabControl* tabs, int year, bool captionTab0);
// The period of the shown year and the selected tab: "YYYY" or "YYYY-MM".
QString YearPeriod(const QLabel* PlMonth, const ::TabControl* tabs);

// After a refresh: makes column 1 of the row whose column `keyCol` reads
// `key` active, else column 1 of `row` when the grid still has it. Nothing
// when `row` is 0 (no record opened yet); errors are ignored.
void ReselectRow(Spread* spd, const QString& key, qint32 row, int keyCol = 1);

// Starts a list's grid layout: the grid's defaults, `cols` columns, `frozen`
// of them frozen (none when 0), a header row 18 high and rows `rowHeight` high.
void StartGrid(Spread* spd, int cols, double rowHeight, int frozen = 0);

// A branch filter: its title row, then the branches; a branch user's own
// branch is chosen.
void FillBranches(QComboBox* combo, const QString& title);

// A branch user sees only the rows of the own branch: " AND `column` = ?"
// on `sql`, or the condition in `conds`, with the branch on `args`; a head
// office user adds nothing.
void AddOwnBranch(QString& sql, QVariantList& args, const QString& column);
void AddOwnBranch(QStringList& conds, QVariantList& args, const QString& column);

// The bound-value marks of a list procedure's call with n arguments: "?, ?, ?".
QString ParamMarks(int n);

// The key in column `keyCol` of the grid's active row; empty, after
// `message` titled `title` with the icon `icon`, when that cell is empty.
QString ChosenKey(Spread* grid, const QString& message, const QString& title, int icon, int keyCol = 1);

}  // namespace listwindow
