// Small pieces that the order dialogs share (the goods selection, the order
// form, the partial extension and the sheet lists): what their period boxes
// accept, the refusal of a date box that names no day, the tick box of their
// grids and their start-or-close buttons.
#pragma once
#include <QColor>
#include <QPixmap>
#include <QString>
#include <functional>

class Form;
class QLineEdit;

namespace orders {

// "YYYY-MM-DD" of a real day, exactly ten characters.
bool IsPeriodDate(const QString& text);
// An hour box's text: "00" to "23".
bool IsHourText(const QString& text);
// The first two characters of an hour or minute box, blanks removed.
QString TwoDigitsOf(const QLineEdit* box);
// A minute box's text: "00", "10" ... "50".
bool IsMinuteText(const QString& text);

// A full date box that names no day: the message under `title`, then the box
// emptied and focused.
void RefuseBadDate(QLineEdit* box, const QString& title);

// BtnFunc of a dialog with a start (0) and a close (1) button: nothing while
// the program is busy; 1 unloads `dialog`; 0 runs `start` in the error trap.
void StartOrClose(Form* dialog, int index, const std::function<void()>& start);

}  // namespace orders
