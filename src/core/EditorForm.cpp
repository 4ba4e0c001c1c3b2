/*
 * Runs the save and load sequences that the record dialogs share and builds their common widgets.
 * Button clicks, F2 and Esc meet in BtnFunc_Click, which saves, closes or passes the index on.
 * Save goes from the checks through one transaction to the message, the opener and the close, with
 * virtual calls where editors differ, while LoadRecord reads one row through the shared gAdoRs.
 * Both hold a BusyGuard during their database work, so a second press meanwhile is dropped.
 */
#include "core/EditorForm.h"

#include "core/CalendarKeys.h"
#include "core/DBConnect.h"
#include "core/DialogKeys.h"
#include "core/EditorFields.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/MonthView.h"
#include "platform/forms/MsgBox.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

EditorForm::EditorForm(const QString& name, bool adding) : Form(name), pboolAdd(adding) {
  // Enter is each editor's own: its fields say where it goes.
  EnterToNext = false;
}

void EditorForm::BtnFunc_Click(int index) {
  // gBusy is one global for the whole program, so work going on in another form drops the click
  // too.
  if (gBusy != 0) return;
  if (index == 0) Save();
  else if (index == 1) Unload();
  else FuncButton(index);
}

void EditorForm::ConnectOpener(QObject* opener, const QString& name,
                               std::function<void(const QString& key)> onSaved) {
  link_.Connect(this, &EditorForm::saved, OpenerKey(), opener, name, std::move(onSaved));
}

void EditorForm::TellOpener(const QString& key) {
  // The key is compared at the time of the save: if pFrm was changed from "frmSecond" to
  // "frmThird" since the opening, the record is still saved but the second opener hears nothing.
  link_.Tell(OpenerKey(), [&] { emit saved(key); });
}

bool EditorForm::OpenDatabase() { return DBOpenConnectionWithRetry(); }

void EditorForm::Save() {
  if (!CheckRecord()) return;
  // Turns true only once Commit has returned, so a refused open, a false WriteRecord and a thrown
  // error all count as not written.
  bool written = false;
  {
    // The guard ends with this block, so SayNotWritten, SaySaved and the opener's refresh run when
    // it is already gone.
    BusyGuard busy(this);
    SetMousePointer(vbHourglass);
    Trap([&] {
      if (!OpenDatabase()) return;
      // Lives inside the lambda: a return or a throw before Commit ends it uncommitted, and rows
      // already written are rolled back.
      DBTransaction trans;
      if (!WriteRecord()) return;
      trans.Commit();
      written = true;
    });
    // Trap turns an error of the body into a message and returns, so the pointer is reset after a
    // failed write too.
    SetMousePointer(vbDefault);
  }
  // An error while closing is dropped, since `written` has already settled the outcome.
  TrapSilently([] { DBCloseAll(); });
  if (!written) {
    SayNotWritten();
    return;
  }
  SaySaved();
  // The opener refreshes while the editor still holds the record; a failing
  // refresh is the opener's to report and leaves the save done.
  Trap([&] { TellOpener(record.key); });
  // Clearing has to follow TellOpener, which still reads record.key.
  if (ClearAfterSave) {
    ClearForNext();
    return;
  }
  Hide();
  Unload();
}

void EditorForm::LoadRecord(const QString& sql, const QVariantList& params, const QString& goneMessage,
                            const std::function<void(adodb::Recordset&)>& fill, const std::function<void()>& start) {
  if (gBusy != 0) return;
  // Comes after the busy check, so a refused call leaves the editor unloaded.
  Load();
  BusyGuard busy(this);
  Trap([&] {
    if (start) start();
    if (!DBOpenConnectionWithRetry() || !DBOpenRecordset(sql, params)) return;
    adodb::Recordset& rs = *gAdoRs;
    if (rs.Eof()) {
      DBErrorMessage(adodb::kErrProcedure, goneMessage);
      return;
    }
    // `rs` is the shared gAdoRs, so `fill` must take its values out before DBCloseAll and keep no
    // reference to it.
    fill(rs);
    DBCloseAll();
  });
}

void EditorForm::AddSaveCloseTo(QBoxLayout* row, const QString& close) {
  AddSaveCloseButtons(this, row, BtnFunc, [this](int i) { BtnFunc_Click(i); },
                      {.close = close, .newRow = false, .named = true});
}

QHBoxLayout* EditorForm::AddSaveCloseRow(QBoxLayout* root, const QString& close) {
  auto* row = new QHBoxLayout;
  // Added first, the stretch takes the free width and pushes the buttons to the right.
  row->addStretch();
  AddSaveCloseTo(row, close);
  root->addLayout(row);
  return row;
}

::MonthView* EditorForm::AddCalendarPanel() {
  const CalendarPanel calendar = MakeCalendarPanel(this);
  PlMonthView = calendar.frame;
  btnMonthView.Set(0, calendar.today);
  btnMonthView.Set(1, calendar.cancel);
  // `i` is captured by value, so each button still reports its own index after the loop.
  for (int i : {0, 1}) connect(btnMonthView(i), &QPushButton::clicked, this, [this, i] { btnMonthView_Click(i); });
  return calendar.view;
}

std::optional<bool> EditorForm::CalendarPanelKey(const ::MonthView* view, const QObject* watched, const QEvent* e,
                                                 const std::function<void(const QDate&)>& pick) {
  // Testing the type first makes the QKeyEvent cast below valid.
  if (e->type() != QEvent::KeyPress || !calendarkeys::IsCalendarPart(view, watched)) return std::nullopt;
  switch (calendarkeys::CalendarKeyOf(static_cast<const QKeyEvent*>(e))) {
    case calendarkeys::CalendarKey::Pick:
      // The panel is not hidden here; that is left to `pick`.
      pick(view->selectedDate());
      return true;
    case calendarkeys::CalendarKey::Close:
      PlMonthView->hide();
      return true;
    case calendarkeys::CalendarKey::Move:
      break;
  }
  return false;
}

bool EditorForm::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  return HandleDialogKey(key, {Qt::Key_F2}, [this](int i) { BtnFunc_Click(i); });
}

QPushButton* EditorForm::ArrayButton(ControlArray<QPushButton>& array, const char* name, int index, const QString& text) {
  auto* b = new QPushButton(text, this);
  b->setObjectName(forms::ControlName(name, index));
  // In a QDialog a push button is auto-default unless told otherwise, and Enter could then press
  // it.
  b->setAutoDefault(false);
  array.Set(index, b);
  return b;
}

QWidget* EditorForm::FieldRow(const QList<QWidget*>& widgets) {
  auto* w = new QWidget(this);
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  // Stretch 1 against 0 gives the spare width to the first widget; an empty list never reaches
  // first(), which needs an element.
  for (QWidget* x : widgets) l->addWidget(x, x == widgets.first() ? 1 : 0);
  return w;
}

void EditorForm::AddRegDateLines(ControlArray<QLabel>& labels, QBoxLayout* root) {
  for (int i : {0, 1}) {
    labels.Set(i, NamedLabel(QString(), forms::ControlName("LblRegDt", i)));
    labels(i)->setStyleSheet(QStringLiteral("color: grey;"));
    root->addWidget(labels(i));
  }
}

QLabel* EditorForm::BoldLabel(const QString& text, const QString& name) {
  auto* label = new QLabel(text, this);
  if (!name.isEmpty()) label->setObjectName(name);
  // A copy is changed and set back, so family and size stay as they were.
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

QLabel* EditorForm::NamedLabel(const QString& text, const QString& name) {
  auto* label = new QLabel(text, this);
  label->setObjectName(name);
  return label;
}

QLabel* EditorForm::AddBanner(QBoxLayout* root, const QString& title, const QString& titleName, QLabel* hint) {
  auto* banner = new QHBoxLayout;
  QLabel* titleLabel = BoldLabel(title, titleName);
  banner->addWidget(titleLabel);
  banner->addWidget(hint);
  banner->addStretch();
  root->addLayout(banner);
  return titleLabel;
}

void EditorForm::SayDone(const QString& what, const QString& kind) const {
  // `what` brings its own particle and trailing space: "소모품을 " while adding gives "정상적으로 소모품을 등록
  // 하였습니다.".
  const QString word = pboolAdd ? QStringLiteral("등록") : QStringLiteral("수정");
  MsgBox(QStringLiteral("정상적으로 ") + what + word + QStringLiteral(" 하였습니다."), vb::vbOKOnly + vb::vbInformation,
         kind + QStringLiteral(" ") + word + QStringLiteral("완료"));
}

bool IsEnterPress(const QEvent* e) {
  // A key release gives false, so one stroke does not count twice.
  if (e->type() != QEvent::KeyPress || gBusy != 0) return false;
  const int key = static_cast<const QKeyEvent*>(e)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}
