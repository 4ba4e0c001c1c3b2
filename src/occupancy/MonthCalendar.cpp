/*
 * Builds the window shared by the month calendars and runs its month moves, day clicks and keys.
 * The constructor creates the controls; the day list, the commands and the starting month are set
 * by separate calls of the derived class. A month move changes month_, lays out the days and then
 * calls MarkMonth, while a day click changes selected_ and then calls ListDay. The two are
 * independent: moving to another month leaves the selected date as it was.
 */
#include "occupancy/MonthCalendar.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "platform/clock/AppClock.h"
#include "platform/grid/Spread.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MonthCalendarForm::MonthCalendarForm(const QString& name, const QString& caption, const QString& titleSuffix,
                                     bool boldHighlight, int contentPanels)
    : Form(name), titleSuffix_(titleSuffix), bold_(boldHighlight) {
  SetCaption(caption);
  auto* root = new QVBoxLayout(this);
  PLTopTitle = new QLabel(caption, this);
  QFont titleFont = PLTopTitle->font();
  titleFont.setBold(true);
  titleFont.setPointSizeF(titleFont.pointSizeF() + 3);
  PLTopTitle->setFont(titleFont);
  root->addWidget(PLTopTitle);

  auto* body = new QHBoxLayout;
  root->addLayout(body, 1);

  // The month area: moves from left to right 2, 0, the month, 1, 3.
  auto* monthBg = new QFrame(this);
  monthBg->setObjectName(QStringLiteral("PLMonthBg"));
  auto* monthLay = new QVBoxLayout(monthBg);
  auto* moves = new QHBoxLayout;
  static const char* const arrows[4] = {"◀", "▶", "◀◀", "▶▶"};
  // The index is the command number that BtnMoveMonth_Click expects, not the place on screen; the
  // buttons are put in their visible order further down.
  for (int i = 0; i < 4; ++i) {
    auto* b = new QPushButton(QString::fromUtf8(arrows[i]), monthBg);
    // Keeps the keyboard focus where it was when a move is clicked.
    b->setFocusPolicy(Qt::NoFocus);
    BtnMoveMonth.Set(i, b);
    connect(b, &QPushButton::clicked, this, [this, i] { BtnMoveMonth_Click(i); });
  }
  PlMonth = new QLabel(monthBg);
  PlMonth->setAlignment(Qt::AlignCenter);
  PlMonth->setMinimumWidth(140);
  QFont monthFont = PlMonth->font();
  monthFont.setBold(true);
  monthFont.setPointSizeF(monthFont.pointSizeF() + 2);
  PlMonth->setFont(monthFont);
  PlNowMonth = new QLabel(monthBg);
  moves->addWidget(PlNowMonth);
  moves->addStretch();
  for (QWidget* w : {static_cast<QWidget*>(BtnMoveMonth(2)), static_cast<QWidget*>(BtnMoveMonth(0)),
                     static_cast<QWidget*>(PlMonth), static_cast<QWidget*>(BtnMoveMonth(1)),
                     static_cast<QWidget*>(BtnMoveMonth(3))})
    moves->addWidget(w);
  moves->addStretch();
  monthLay->addLayout(moves);
  DayGrid = new MonthGrid(monthBg);
  BtnDays = DayGrid->BtnDays;
  PlWeek = DayGrid->PlWeek;
  connect(DayGrid, &MonthGrid::DayClick, this, [this](int cell) { BtnDays_Click(cell); });
  monthLay->addWidget(DayGrid, 1);
  monthFoot_ = new QHBoxLayout;
  monthLay->addLayout(monthFoot_);
  body->addWidget(monthBg, 1);

  // The side column: selected date, toolbar, day list, details.
  auto* daysBg = new QFrame(this);
  daysBg->setObjectName(QStringLiteral("PLDaysBg"));
  daysBg->setFixedWidth(360);
  auto* side = new QVBoxLayout(daysBg);
  Panel1.Set(13, new QLabel(daysBg));
  Panel1(13)->setFont(monthFont);
  side->addWidget(Panel1(13));
  toolbar_ = new QHBoxLayout;
  side->addLayout(toolbar_);
  fpSpread = new Spread(daysBg);
  side->addWidget(fpSpread, 2);
  PlContentSubject = new QLabel(daysBg);
  PlContentSubject->setFrameShape(QFrame::StyledPanel);
  PlContentSubject->setMinimumHeight(24);
  side->addWidget(PlContentSubject);
  // Panel and label share an index, so a calendar made with one panel has index 0 alone.
  for (int i = 0; i < contentPanels; ++i) {
    auto* panel = new QFrame(daysBg);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* lay = new QVBoxLayout(panel);
    auto* label = new QLabel(panel);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lay->addWidget(label);
    PlContent.Set(i, panel);
    LblContent.Set(i, label);
    side->addWidget(panel, 1);
  }
  body->addWidget(daysBg);
  resize(1100, 720);
}

void MonthCalendarForm::BuildCommands(const QList<QPair<int, QString>>& toolbar, int dblClickCommand) {
  // Both toolbars fill the same BtnFunc array, and the close button takes index 5 there, so the
  // list passed in should not use 5 for another command.
  listwindow::BuildToolbar(this, toolbar_, BtnFunc, toolbar, [this](int i) { RunCommand(i); });
  toolbar_->addStretch();
  // Pushes the close button to the right. Controls that a calendar adds to this row beforehand
  // stay on the left.
  monthFoot_->addStretch();
  listwindow::BuildToolbar(this, monthFoot_, BtnFunc, {{5, QStringLiteral("닫기(&E)")}}, [this](int i) { RunCommand(i); });
  connect(fpSpread, &Spread::Click, this, [this](int, int) { ShowDetails(); });
  connect(fpSpread, &Spread::DblClick, this, [this, dblClickCommand](int, int) { RunCommand(dblClickCommand); });
}

// True means the key has been dealt with. Esc is tested before the list, so a pair for Esc in keys
// would not be reached; of two pairs with the same key the first one runs.
bool MonthCalendarForm::CalendarKey(int key, const QList<QPair<int, int>>& keys) {
  if (gBusy != 0) return true;
  if (key == Qt::Key_Escape) {
    Unload();
    return true;
  }
  for (const auto& [fkey, command] : keys)
    if (key == fkey) {
      RunCommand(command);
      return true;
    }
  return false;
}

void MonthCalendarForm::StartOnToday() {
  // The clock is read once, so that month and selected date agree even around midnight.
  const QDate today = appclock::Today();
  ShowMonth(today);
  selected_ = today.toString(QStringLiteral("yyyy-MM-dd"));
}

void MonthCalendarForm::ShowMonth(const QDate& month) {
  // Held as the first of the month, because addMonths cuts a day that is too late: 31 January
  // would become 28 February and then 28 March.
  month_ = QDate(month.year(), month.month(), 1);
  PlMonth->setText(month_.toString(QStringLiteral("yyyy")) + QStringLiteral("년 ") + month_.toString(QStringLiteral("MM")) +
                   QStringLiteral("월"));
  PlNowMonth->setText(PlMonth->text() + titleSuffix_);
}

void MonthCalendarForm::InitDayList(const QList<Column>& columns) {
  Spread* s = fpSpread;
  InitSpread(s);
  s->SetRowHeight(0, 18);
  s->SetRowHeight(-1, 16);
  s->SetMaxCols(int(columns.size()));
  s->SetMaxRows(0);
  ShowAtLeastRows(s);
  // Spread columns count from 1 and row 0 holds the heads, hence the c - 1 for the list. A width
  // of 0 keeps the default.
  for (int c = 1; c <= columns.size(); ++c) {
    const Column& col = columns.at(c - 1);
    s->SetText(c, 0, QString::fromUtf8(col.head));
    if (col.width > 0) s->SetColWidth(c, col.width);
    if (col.hidden) HideCol(s, c);
    if (col.centred) SetColAlign(s, qint16(c), 2);
  }
}

void MonthCalendarForm::SetDays() {
  // The day number goes in without its month, so on the 10th the 10 is what gets highlighted in
  // whichever month is shown. The layout comes first, as the holiday names are set on its days.
  DayGrid->LayOut(month_, appclock::Today().day(), bold_);
  DBOpenConnectionWithRetry();
  // A failed query leaves the days without holiday names.
  if (DBOpenRecordset(QStringLiteral("SELECT HolidayDt, HolidayNm FROM Holiday WHERE substr(HolidayDt, 1, 7) = ? "
                                     "ORDER BY HolidayDt"),
                      {MonthShown()})) {
    for (adodb::Recordset& rs = *gAdoRs; !rs.Eof(); rs.MoveNext()) {
      // Takes the day from the end of the text: "2024-05-05" gives 5.
      const int day = rs.Text(QStringLiteral("HolidayDt")).trimmed().right(2).toInt();
      DayGrid->SetHoliday(day, rs.Text(QStringLiteral("HolidayNm")).trimmed());
    }
  }
  // Reached after a failed query too, so the connection is not left open.
  DBCloseAll();
}

int MonthCalendarForm::DayOfMonthShown(const QString& dateText) const {
  const QString digits = QString(dateText.trimmed()).remove(u'-');
  const QString month = MonthShown().remove(u'-');
  // With May 2024 shown, "2024-05-17" becomes "20240517", starts with "202405" and gives 17. A
  // date of another month or with missing digits gives 0, and so does a day the month does not
  // have, such as 31 in June.
  if (digits.size() != 8 || !digits.startsWith(month)) return 0;
  bool ok = false;
  const int day = digits.right(2).toInt(&ok);
  return ok && DayGrid->CellOfDay(day) >= 0 ? day : 0;
}

void MonthCalendarForm::BtnMoveMonth_Click(int index) {
  if (gBusy != 0) return;
  // Holds the busy mark during the reads, so that a second click returns at the test above instead
  // of moving again halfway through.
  BusyGuard busy(this);
  Trap([&] {
    static const int months[4] = {-1, 1, -12, 12};
    // Checked before the index is used on the array of four.
    if (index < 0 || index > 3) return;
    ShowMonth(month_.addMonths(months[index]));
    // Must come before MarkMonth, which puts its marks on the days laid out here.
    SetDays();
    MarkMonth();
  });
}

void MonthCalendarForm::BtnDays_Click(int cell) {
  if (gBusy != 0) return;
  Trap([&] {
    DayButton* b = BtnDays(cell);
    // Cells before the first and after the last day carry no caption; a click there changes
    // nothing.
    if (b->Caption().trimmed().isEmpty()) return;
    DayGrid->HighlightCell(cell, bold_);
    // The tag is padded to two digits, "5" to "05", to keep the "YYYY-MM-DD" form. This is set
    // before ListDay, which reads for the selected date.
    selected_ = MonthShown() + u'-' + b->Tag.rightJustified(2, u'0');
    Panel1(13)->setText(selected_);
    ListDay();
  });
}
