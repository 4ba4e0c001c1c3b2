// The frame of the occupancy boards: every rentable item of the chosen
// branch, categories and search as one grid row, the four goods columns
// frozen, then the board's own time columns, with the orders drawn over
// them as coloured bars that carry a note. The frame runs the load, the
// first activation, the refresh, the base-date moves, the category cascade,
// the keys and the toolbar; each board lays out its time columns, says how
// its base date moves and places its orders.
#pragma once
#include "database/Availability.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <vector>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class Spread;
class TabControl;

class OccupancyBoard : public Form {
  Q_OBJECT
 public:
  // The refresh; the move buttons, the unit combo, the branch tabs, Enter in
  // the search text and the order form after a save call it.
  Q_INVOKABLE void BtnSerch_Click();
  // 0 edit (F3, double click), 3 Excel (F6), 4 print (F7), 5 close.
  Q_INVOKABLE void BtnFunc_Click(int index);
  void BtnMoveMonth_Click(int index);
  void CbGoods_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  // The first shown day (the Tag of PlMonth) and the item data of the unit.
  QDate BaseDate() const;
  int Units() const;
  // The order of the last bar drawn on the cell; 0 when no bar covers it.
  qint64 OrderAt(int col, int row) const;

  int ActivateCount = 0;

  QLabel* Panel1;
  ControlArray<QPushButton> BtnFunc;
  ControlArray<QLabel> PlMain;
  ControlArray<QLabel> Panel3;
  ControlArray<QPushButton> BtnMoveMonth;
  QLabel* PlMonth;
  QComboBox* CbUnit;
  ControlArray<QComboBox> CbGoods;
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  QWidget* PlMoveSerchBar;
  QPushButton* BtnSerch;
  ::TabControl* TabControl;
  Spread* fpSpread;
  QLabel* DataLoading;

  // The bar colours: reservation (status "0") and rental (any other).
  static const quint32 kReserveColor, kRentColor;
  // The first help line of the boards of days.
  static const QString kDayUnitsHelp;
  // The first time column; the goods columns come before it.
  static constexpr int kFirstTimeCol = 5;

  // The hour columns of a bar from minute `start` to minute `end`
  // (rentperiod::MinuteOf) on the `days` days from `base`, chosen by the day
  // of its start and the day of its end. A bar begun before the base date
  // starts in the first hour column and runs through the column of its end
  // hour, or to the last column when it ends on the day after the shown
  // days or later. Any other bar starts in the column of its start hour and
  // runs to the last column when it ends after the day after the shown
  // days, else up to the column of its end hour, that column included only
  // when `endHourIncluded`, at most to the last column. {0, 0} when the bar
  // comes out empty or lies after the shown days.
  static QPair<int, int> HourBarColumns(qint64 start, qint64 end, const QDate& base, int days, bool endHourIncluded);

 protected:
  // `helpLine` is the text of PlMain(0), whose blanks before ": 예약" and
  // ": 대여" hold the two legend squares.
  OccupancyBoard(const QString& name, const QString& caption, const QString& helpLine);

  // Each board's own parts.
  // CbUnit's rows with their item data; the frame selects `*selected`.
  virtual void FillUnits(int* selected) = 0;
  virtual QDate InitialBase() const = 0;
  // The base date after move button `index`.
  virtual QDate MovedBase(int index, const QDate& base) const = 0;
  // The time columns after the goods columns, for the current unit.
  virtual int TimeColumns() const = 0;
  // Headers, spans and separators of the time columns (redraw is off).
  virtual void LayoutTimeColumns() = 0;
  // The shown moments: from `from` up to `until` ("YYYY-MM-DD HH:MM",
  // until excluded); by default the Units() days from the base date.
  virtual void ShownPeriod(QString* from, QString* until) const;
  // The time columns of a line's bar from minute `start` to minute `end`
  // (rentperiod::MinuteOf); {0, 0} when nothing of it is shown.
  virtual QPair<int, int> BarColumnsOf(qint64 start, qint64 end) const = 0;
  // Only the monthly and long-term rentals' lines.
  virtual bool LongTermOnly() const { return false; }
  // The count the status bar shows after the placement.
  virtual int RecordCount(int linesRead) const { return linesRead; }
  // The caption of PlMonth for a base date.
  virtual QString BaseCaption(const QDate& date) const;
  // Draws the orders onto the goods rows; the tenant connection is open.
  // `paintNotice` false: the loading notice is on screen already.
  void PlaceOrderBars(bool paintNotice = true);

  // Where the boards' goods columns differ: column 3's title and width
  // (serial and bar code or the bar code alone), the default column width,
  // the vertical grid lines and the first line of a bar's note.
  struct GoodsLook {
    bool serialCode = false;
    double codeWidth = 15;  // a 13-digit bar code
    double defaultWidth = 0.1;
    bool verticalLines = false;
    QString statusLabel = QStringLiteral("상태 : ");
  };
  GoodsLook goodsLook_;
  // The search bar, for a board's own controls beside CbUnit.
  QHBoxLayout* searchBar_ = nullptr;

  void Form_Load() override;
  void Form_FirstActivate() override;
  void Form_Activate() override;
  void Form_Resize() override;
  void Form_Unload(bool& cancel) override;

  // The goods row of an item; 0 when it is not shown.
  int RowOf(qint64 goodCd) const { return rowOf_.value(goodCd, 0); }
  // A bar of lines_.lines[index] in `row` over the columns first to last (both
  // within the time columns): the customer's name, one span, a black
  // outline, the note, the status colour; the cells remember the order.
  void DrawBar(qsizetype index, int row, int first, int last);
  // The date as PlMonth's caption and Tag.
  void SetBase(const QDate& date);
  // The day separator (light grey) or, for today, the blue frame, on the
  // right side of column `before` and the left side of column `after`.
  void MarkDay(int before, int after, bool today);
  // The text the edit command shows when no bar covers the cell.
  void NoOrderChosen();

 private:
  void SetGoodRows();
  void FillBranchTabs();
  QString GoodsQuery(QVariantList* args) const;
  void EditCommand();
  void PlaceLegend();

  // The note of a bar's first cell, made when the grid asks for it.
  QString NoteOf(int col, int row) const;

  struct Bar {
    int first, last;
    qint64 rentKey;
    qsizetype line;    // in lines_.lines
    qsizetype before;  // the bar drawn before it on its row; -1 for none
  };
  // The last bar drawn on a row; -1 for none.
  qsizetype LastBarOf(int row) const {
    return row >= 0 && size_t(row) < lastBar_.size() ? lastBar_[size_t(row)] : -1;
  }
  QHash<qint64, int> rowOf_;
  // In the order drawn, each row's linked from its last one: a board draws
  // thousands of bars, each without a store of its own.
  std::vector<Bar> bars_;
  std::vector<qsizetype> lastBar_;  // by row
  availability::BoardLinesRead lines_;  // of the last placement
  QString helpLine_;
  QDate base_;  // as the Tag of PlMonth holds it; read for every bar
  bool mayRead_ = false;  // the read right at the load
};
