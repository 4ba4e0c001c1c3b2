// The command table of a window's toolbar: each row is one command, by the
// BtnFunc index its window gives it, with its caption, the function key that
// runs it and the right it needs. The toolbar, the keys and the right checks
// are built from the rows, so a command is added, moved or keyed in one place.
//
//   .commands = {{kCmdAdd, "등록(F2)", Qt::Key_F2, Right::Insert, [this] { AddNew(); }},
//                {kCmdEdit, "수정(F3)", Qt::Key_F3, Right::Update, [this] { EditChosen(); }, kOnRows},
//                {kCmdSend, "보내기(F9)", Qt::Key_F9, Right::Etc, [this] { Send(); }},
//                {kCmdExcel, "엑셀(F6)", Qt::Key_F6}, {kCmdClose, "닫기(E)"}}
#pragma once
#include "platform/forms/ControlArray.h"

#include <QList>
#include <QString>
#include <functional>

class Form;
class QBoxLayout;
class QPushButton;
class QWidget;

// The commands every list and summary shares, by their BtnFunc index.
enum ListCommand : int { kCmdAdd = 0, kCmdEdit = 1, kCmdDelete = 2, kCmdExcel = 3, kCmdPrint = 4, kCmdClose = 5 };
// A command's rowsFirst, by name.
inline constexpr bool kOnRows = true;

namespace listwindow {

// The right a command asks of its module before it runs; a refusal has
// been said by the check.
enum class Right { None, Read, Insert, Update, Delete, Print, Etc };

struct Command {
  int id;           // BtnFunc(id)
  QString caption;  // empty: no button (the key or the double click alone)
  int key = 0;      // the key that runs it (Qt::Key_F2 ...); 0 none
  Right right = Right::None;
  // The handler; empty for the commands every list shares (Excel, print,
  // close), which the frame runs.
  std::function<void()> run = {};
  // A command on the chosen row that does nothing on an empty grid, asked
  // before the right.
  bool rowsFirst = false;
  QString module = {};  // the right's module; empty: the window's
};

using Commands = QList<Command>;

// BtnFunc(id) for each row with a caption, in the table's order, added to
// `into` (when given); a click calls click(id).
void BuildCommandBar(QWidget* owner, QBoxLayout* into, ControlArray<QPushButton>& BtnFunc, const Commands& commands,
                     std::function<void(int)> click);
// The row of `id`, or null.
const Command* FindCommand(const Commands& commands, int id);
// Whether the row's right is granted on its module, else on `windowModule`.
bool MayRun(const Command& command, const QString& windowModule);
// The keys of a window with a command table: while gBusy is set every key is
// swallowed; F5 runs `refresh`; a row's key runs click(id); Esc unloads the
// window; F2, F3, F4, F6 and F7 without a row are swallowed. True when handled.
bool HandleCommandKey(Form* form, int key, const Commands& commands, const std::function<void(int)>& click,
                      const std::function<void()>& refresh);

}  // namespace listwindow
