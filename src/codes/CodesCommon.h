// Helpers shared by the code, coupon, holiday, discount and one-way fee screens.
#pragma once
#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/ModFuncPublic.h"
#include "platform/forms/ControlArray.h"

#include <QColor>
#include <QPixmap>
#include <QString>

class QHBoxLayout;
class QPushButton;
class QRadioButton;
class QWidget;
class Spread;

namespace codes {


// The code screens' list look over core's InitSpread: read-only static text,
// their selection colour, no row headings, no rows. Hidden columns, number
// columns and cell text are core's (HideCol, SetColNumber, GetCellText).
void InitListGrid(Spread* spd);
// Column settings over every row (col -1: all columns).
void CenterColumn(Spread* spd, int col);
void ColumnBackColor(Spread* spd, int col, quint32 color);
void ColumnForeColor(Spread* spd, int col, quint32 color);

// The editors' use choice: OptUseType(1) " 사  용" and OptUseType(0) " 안  함", in a row.
QHBoxLayout* UseTypeRow(ControlArray<QRadioButton>& opt, QWidget* parent);
// The editors' buttons at the right: BtnFunc(0) "저장(F2)", BtnFunc(1) "닫기(&E)".
QHBoxLayout* SaveCloseButtons(ControlArray<QPushButton>& btn, QWidget* parent);

// The status pictures.
QPixmap StatusPicture(const QString& text, QColor back);

}  // namespace codes
