// Helpers shared by the code, coupon, holiday, discount and one-way fee screens.
#pragma once
#include <QColor>
#include <QPixmap>
#include <QString>

class QLineEdit;
class QWidget;
class Spread;

namespace codes {

inline const QString kCrlf = QStringLiteral("\r\n");

// Opens the tenant connection, with the one retry the screens make.
bool OpenConnection();

// The code screens' list look over core's InitSpread: read-only static text,
// their selection colour, no row headings, no rows. Hidden columns, number
// columns and cell text are core's (HideCol, SetColNumber, GetCellText).
void InitListGrid(Spread* spd);
// Column settings over every row (col -1: all columns).
void CenterColumn(Spread* spd, int col);
void ColumnBackColor(Spread* spd, int col, quint32 color);
void ColumnForeColor(Spread* spd, int col, quint32 color);

// The marker of the chosen row in the pickers, and the status pictures.
QPixmap RowMarker();
QPixmap StatusPicture(const QString& text, QColor back);

// The background tint of a focused white text box, together with its panel.
// Works for line edits and plain-text memos alike.
void InstallFocusTint(QWidget* box, QWidget* panel);

// Number fields: only "-", ".", "/", the digits, Enter, Tab and Backspace get through.
void InstallNumericKeys(QLineEdit* box);
// Keeps the box within `maxBytes` cp949 bytes while typing, except while busy.
void InstallByteLimit(QLineEdit* box, int maxBytes);

// A number the user typed into a field that also lets "-", "." and "/"
// through: the whole number without separators; false for anything else.
bool ParseWholeNumber(const QString& text, qint64& out);

}  // namespace codes
