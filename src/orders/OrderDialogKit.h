// Small pieces that the order dialogs share (the goods selection, the order
// form and the partial extension): what their period boxes accept, the
// refusal of a date box that names no day, and the tick box of their grids.
#pragma once
#include <QColor>
#include <QPixmap>
#include <QString>

class QLineEdit;

namespace orders {

// "YYYY-MM-DD" of a real day, exactly ten characters.
bool IsPeriodDate(const QString& text);
// An hour box's text: "00" to "23".
bool IsHourText(const QString& text);
// A minute box's text: "00", "10" ... "50".
bool IsMinuteText(const QString& text);

// A full date box that names no day: the message under `title`, then the box
// emptied and focused.
void RefuseBadDate(QLineEdit* box, const QString& title);

// The 15-pixel tick box of a grid cell, its tick drawn in `tick`.
QPixmap TickBoxPicture(bool ticked, const QColor& tick);

}  // namespace orders
