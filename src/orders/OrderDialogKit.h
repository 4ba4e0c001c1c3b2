// Small pieces that the order dialogs share (the goods selection, the order
// forms, the partial extension and the sheet lists): what their period boxes
// accept, the refusal of a date box that names no day, the tick box of their
// grids, the order forms' finders, goods lines and bringing to the front,
// and the lookups of their lines' rents, free goods and branches, one
// statement for all the lines.
#pragma once
#include <QColor>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>

class Form;
class QLineEdit;
class QWidget;
class Spread;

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

// The order editors' finders, not while busy. The customer finder for the
// editor `callerKey`, searching the name typed in `name` (when any) from the
// customer of its Tag, the focus on `next` afterwards; the address finder,
// the caret at the end of `rest` afterwards.
void SearchOrderCustomer(const QString& callerKey, QLineEdit* name, QWidget* next);
void SearchOrderAddress(const QString& callerKey, QLineEdit* rest);

// The delete button of a goods line of `grid` (column 1 its key, 2 its
// name): an empty line is refused, a full one asked about; true to delete it.
bool ConfirmGoodsLineDelete(Spread* grid, int row);
// The goods lines grid of the order editors without rows: `cols` columns
// of static text under headers[1..cols] at widths[1..cols], the name and
// column 3 tinted, column 7 the delete button.
void LayGoodsLineGrid(Spread* grid, int cols, const QString* headers, const double* widths);
// The goods of order `rentKey` counted by name, as the tip of an order
// form's count label shows them: "name : n개,  " each. On the open
// connection; gAdoRs is used.
QString OrderGoodsTip(int rentKey);

// The goods keys of the lines of `grid` (column 1), blank lines left out.
QList<qint64> GridGoodsKeys(Spread* grid);
// The rents of the goods keys `goods` over one period (dates "YYYY-MM-DD",
// times "HH:MM") at the rate type `rateType`, in one call whatever their
// number: by key, in whole won, 0 for an item without a rate. On the open
// connection; false when the call failed or refused the period (reported
// once), and then `rents` is empty. gAdoRs is used.
bool LookUpRents(const QList<qint64>& goods, const QString& sDt, const QString& sTime, const QString& eDt,
                 const QString& eTime, const QString& rateType, QHash<qint64, qint64>& rents);
// Which of the goods keys `goods` are free over one period (dates, times
// "HHMM"), leaving the order `rentKey` (NULL: none) out, in one call: false
// when the call failed (reported), and then none counts as free. On the
// open connection; gAdoRs is used.
bool LookUpFreeGoods(const QList<qint64>& goods, const QString& sDt, const QString& sTime, const QString& eDt,
                     const QString& eTime, const QVariant& rentKey, QSet<qint64>& free);

// The branches (Agent rows) of the codes `codes`, read in one statement:
// name and phone (TelNo2) by code. On the open connection; empty when the
// read failed (reported).
struct Branch {
  QString name, phone;
};
QHash<qint64, Branch> ReadBranches(const QList<qint64>& codes);
// "?, ?, ..." for `count` values of an IN list.
QString Marks(qsizetype count);

// An order form to the front: a shown one restored, activated and raised
// (and given the focus where `takeFocus`), else shown modeless.
void BringOrderFormForward(Form* form, bool takeFocus);

}  // namespace orders
