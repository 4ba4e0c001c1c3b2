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

// The house defaults of a list grid: read-only static text, whole-row
// selection, "굴림" 9 point, no automatic headings, heading row 15, rows 14.
void InitListGrid(Spread* spd);
// Column settings over every row (col -1: all columns).
void CenterColumn(Spread* spd, int col);
void HideColumn(Spread* spd, int col);
void ColumnBackColor(Spread* spd, int col, quint32 color);
void ColumnForeColor(Spread* spd, int col, quint32 color);
void NumberColumn(Spread* spd, int col);
// The cell's text, trimmed.
QString CellText(const Spread* spd, int col, int row);

// The marker of the chosen row in the pickers, and the status pictures.
QPixmap RowMarker();
QPixmap StatusPicture(const QString& text, QColor back);

// The background tint of a focused white text box, together with its panel.
void InstallFocusTint(QLineEdit* box, QWidget* panel);

// Number fields: only "-", ".", "/", the digits, Enter, Tab and Backspace get through.
void InstallNumericKeys(QLineEdit* box);
// Keeps the box within `maxBytes` cp949 bytes while typing, except while busy.
void InstallByteLimit(QLineEdit* box, int maxBytes);

// A number the user typed into a field that also lets "-", "." and "/"
// through: the whole number without separators; false for anything else.
bool ParseWholeNumber(const QString& text, qint64& out);

}  // namespace codes
