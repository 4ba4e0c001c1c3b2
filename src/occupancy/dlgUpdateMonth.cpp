/*
 * Builds and runs the dialog that adds or changes one schedule entry. The constructor lays out the
 * fields and their limits, Form_Load fills in the current date and time, and Sp_GetMonth then
 * overwrites the fields when a stored entry is edited. Save checks the required texts, writes the
 * entry through daysmonth, refreshes an open calendar and closes the dialog. The public flag
 * pboolAdd chooses between insert and update, and key_ carries the entry's number from Sp_GetMonth
 * to Save. Most handlers do nothing while gBusy is non-zero.
 */
#include "occupancy/dlgUpdateMonth.h"

#include "core/DBConnect.h"
#include "core/DialogKeys.h"
#include "core/EditorFields.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "occupancy/DaysMonth.h"
#include "occupancy/MonthCalendar.h"
#include "occupancy/frmMonthDays.h"
#include "platform/clock/AppClock.h"
#include "platform/db/DbError.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"

#include <QButtonGroup>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QVBoxLayout>

FORM_FACTORY(dlgUpdateMonth);

using namespace vb;

namespace {
// The byte and character limits work together, and the tighter one wins. Hangul counts two bytes,
// so a subject is full at 25 syllables, while a memo of 100 syllables takes 200 bytes and meets
// the character limit first.
constexpr int kMonthSubjectBytes = 50, kMonthMemoBytes = 255, kMonthFieldChars = 100;
}  // namespace

dlgUpdateMonth::dlgUpdateMonth() : Form(QStringLiteral("dlgUpdateMonth")) {
  SetCaption(QStringLiteral("스케줄관리"));
  EnterToNext = false;  // the fields move on as this editor says
  auto* root = new QVBoxLayout(this);
  auto* header = new QLabel(QStringLiteral("업무스케줄 등록"), this);
  QFont bold = header->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() + 3);
  header->setFont(bold);
  root->addWidget(header);
  root->addWidget(new QLabel(QStringLiteral("1. 일정정보"), this));

  auto* grid = new QGridLayout;
  static const char* const titles[] = {"일    시", "타    입", "제    목", "내    용", "결    과", "일정확인"};
  for (int i = 0; i < 6; ++i) {
    LblTitle.Set(i, new QLabel(QString::fromUtf8(titles[i]), this));
    grid->addWidget(LblTitle(i), i, 0, Qt::AlignTop);
  }
  auto* when = new QHBoxLayout;
  DTPMonthDt.Set(0, new DTPicker(this));
  DTPMonthDt.Set(1, new DTPicker(this));
  DTPMonthDt(1)->SetFormat(DTPicker::Custom, QStringLiteral("HH:mm"));
  when->addWidget(DTPMonthDt(0));
  when->addWidget(DTPMonthDt(1));
  when->addStretch();
  grid->addLayout(when, 0, 1);

  // Makes two radio buttons with a group of their own. Both pairs share this form as parent, and
  // without separate groups Qt would treat all four buttons as one exclusive set. The row comes
  // back so that the caller can add to it before placing it.
  auto pair = [this](ControlArray<QRadioButton>& opts, const char* a, const char* b) {
    auto* row = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    opts.Set(0, new QRadioButton(QString::fromUtf8(a), this));
    opts.Set(1, new QRadioButton(QString::fromUtf8(b), this));
    for (int i : {0, 1}) {
      group->addButton(opts(i));
      row->addWidget(opts(i));
      opts(i)->installEventFilter(this);
    }
    return row;
  };
  auto* kinds = pair(OptType, "전체일정", "개인일정");
  kinds->addWidget(new QLabel(QStringLiteral("(전체일정 : 전 사용자 열람, 개인일정 : 등록하신 사용자만 열람)"), this));
  kinds->addStretch();
  grid->addLayout(kinds, 1, 1);

  // Puts a text field into a frame that shows the focus tint. The frame is stored under the
  // field's own number, 1 to 3, so PLtxtBack(2) lies behind txtUpdate2.
  auto backed = [this](int i, QWidget* box) {
    auto* panel = new QFrame(this);
    auto* lay = new QHBoxLayout(panel);
    lay->setContentsMargins(2, 2, 2, 2);
    box->setParent(panel);
    lay->addWidget(box);
    PLtxtBack.Set(i, panel);
    InstallFocusTint(box, panel);
    box->installEventFilter(this);
    return panel;
  };
  txtUpdate.Set(1, new QLineEdit(this));
  txtUpdate(1)->setMaxLength(kMonthFieldChars);
  InstallByteLimit(txtUpdate(1), kMonthSubjectBytes);
  txtUpdate2 = new QPlainTextEdit(this);
  txtUpdate3 = new QPlainTextEdit(this);
  grid->addWidget(backed(1, txtUpdate(1)), 2, 1);
  grid->addWidget(backed(2, txtUpdate2), 3, 1);
  grid->addWidget(backed(3, txtUpdate3), 4, 1);
  for (QPlainTextEdit* memo : {txtUpdate2, txtUpdate3}) {
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // QPlainTextEdit has no maximum length of its own, so the limit is applied after each change.
    connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] { KeepMemoWithin(memo); });
  }
  auto* knew = pair(OptAlType, "안함", "확인");
  knew->addStretch();
  grid->addLayout(knew, 5, 1);
  grid->setRowStretch(3, 1);
  grid->setRowStretch(4, 1);
  root->addLayout(grid, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  listwindow::BuildToolbar(this, buttons, BtnFunc, {{0, QStringLiteral("저장(F2)")}, {1, QStringLiteral("닫기(&E)")}},
                           [this](int i) { BtnFunc_Click(i); });
  root->addLayout(buttons);
  // The keys arrive at the picker's inner edit, so the filter has to sit there and not on the
  // picker.
  for (int i : {0, 1}) DTPMonthDt(i)->Edit()->installEventFilter(this);
  // A new entry starts as open to all users and confirmed; Sp_GetMonth sets both again from the
  // stored values.
  OptType(0)->setChecked(true);
  OptAlType(1)->setChecked(true);
  resize(560, 460);
}

void dlgUpdateMonth::Form_Load() {
  BusyGuard busy(this);
  // Both pickers take their value from one reading of the clock, so date and time cannot fall on
  // different sides of midnight.
  const QDateTime now = appclock::Now();
  DTPMonthDt(0)->SetDate(now.date());
  DTPMonthDt(1)->SetDateTime(now);
}

// The result turns true only as the last step inside the trap, so each early exit returns false. A
// call while gBusy is non-zero returns false without a message.
bool dlgUpdateMonth::Sp_GetMonth(int nMonthCd) {
  if (gBusy != 0) return false;
  BusyGuard busy(this);
  bool loaded = false;
  Trap([&] {
    DBOpenConnectionWithRetry();
    daysmonth::Entry e;
    bool found = false;
    // Read reports two things: its result says whether the read worked, and found says whether the
    // entry still exists.
    if (!daysmonth::Read(nMonthCd, e, found)) return;
    if (!found) {
      DBErrorMessage(adodb::kErrProcedure, daysmonth::kEntryGoneMessage);
      return;
    }
    // Save passes this key to Update, so it is set only once the entry has been found.
    key_ = QString::number(nMonthCd);
    txtUpdate(1)->setText(e.subject);
    txtUpdate2->setPlainText(e.content);
    txtUpdate3->setPlainText(e.result);
    DTPMonthDt(0)->SetDate(QDate::fromString(e.date, QStringLiteral("yyyy-MM-dd")));
    // A stored time that does not parse as HH:mm leaves the picker at the time it already shows.
    const QTime time = QTime::fromString(e.time, QStringLiteral("HH:mm"));
    if (time.isValid()) DTPMonthDt(1)->SetDateTime(QDateTime(DTPMonthDt(1)->Date(), time));
    // A kind other than all users is personal, as the calendar names it.
    OptType(e.type == QLatin1String("0") ? 0 : 1)->setChecked(true);
    OptAlType(e.knew == QLatin1String("0") ? 0 : 1)->setChecked(true);
    DBCloseAll();
    loaded = true;
  });
  return loaded;
}

void dlgUpdateMonth::BtnFunc_Click(int Index) {
  if (gBusy != 0) return;
  if (Index == 0) Save();
  else if (Index == 1) Unload();
}

void dlgUpdateMonth::Save() {
  // The field's name in the message is its label without the spacing, so "제    목" is reported as
  // "제목". The subject is checked first, and a missing one stops the save before the content is
  // looked at.
  if (!CheckRequired(txtUpdate(1), NoBlanks(LblTitle(2)->text()))) return;
  if (!CheckRequired(txtUpdate2, NoBlanks(LblTitle(3)->text()))) return;
  bool saved = false;
  // Taken once, so the date in the closing message is the one that was stored.
  const QString dateText = DTPMonthDt(0)->Date().toString(QStringLiteral("yyyy-MM-dd"));
  Trap([&] {
    DBOpenConnectionWithRetry();
    {
      // The inner block ends the guard before the calendar is refreshed.
      BusyGuard busy(this);
      const daysmonth::Entry e{dateText,
                               DTPMonthDt(1)->DateTime().time().toString(QStringLiteral("HH:mm")),
                               OptType(0)->isChecked() ? QStringLiteral("0") : QStringLiteral("1"),
                               txtUpdate(1)->text(),
                               txtUpdate2->toPlainText(),
                               txtUpdate3->toPlainText(),
                               OptAlType(0)->isChecked() ? QStringLiteral("0") : QStringLiteral("1")};
      // An insert does not use key_, which is still empty if no entry was loaded.
      saved = pboolAdd ? daysmonth::Insert(e) : daysmonth::Update(key_.toInt(), e);
    }
    if (saved) {
      // Existing is asked instead of Get because the editor can also run without a calendar; then
      // there is nothing to refresh.
      if (auto* calendar = forms::Existing<frmMonthDays>(); calendar && calendar->IsLoaded()) {
        calendar->SetDays();
        DBOpenConnectionWithRetry();
        calendar->SetMonthData(calendar->MonthShown(), QStringLiteral("0"));
      }
    }
    DBCloseAll();
  });
  if (!saved) return;  // reported; the fields stay for another try
  const QString verb = pboolAdd ? QStringLiteral("등록") : QStringLiteral("수정");
  MsgBox(QStringLiteral("정상적으로 ") + dateText + QStringLiteral("에 대한 일정을 ") + verb + QStringLiteral(" 하였습니다."),
         vbOKOnly + vbInformation, QStringLiteral("일정 ") + verb + QStringLiteral("완료"));
  // Comes last, because the message above still needs pboolAdd and the editor should stay until
  // the user has answered.
  Unload();
}

// Cuts the surplus just before the caret, not at the end, so text behind the caret survives.
// Pasting 5 characters into 98 with the caret then at 15 gives 103: extra is 3, from is 12, and
// positions 12 to 15 go. The removal fires textChanged again, but that nested call finds 100
// characters and goes straight to the byte limit.
void dlgUpdateMonth::KeepMemoWithin(QPlainTextEdit* box) {
  if (gBusy != 0) return;
  const QString text = box->toPlainText();
  if (text.size() > kMonthFieldChars) {
    // The characters just typed go again, as the byte limit takes them.
    QTextCursor c = box->textCursor();
    const int extra = int(text.size()) - kMonthFieldChars;
    // Keeps the start from going negative when the caret has fewer characters before it than must
    // go.
    const int from = qMax(0, c.position() - extra);
    c.setPosition(from);
    c.setPosition(from + extra, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    // textCursor() returned a copy, so the caret moves only when it is set back.
    box->setTextCursor(c);
  }
  LimitBytes(box, kMonthMemoBytes);
}

bool dlgUpdateMonth::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  // F2 is the first key in the list and so arrives as index 0, save.
  return HandleDialogKey(key, {Qt::Key_F2}, [this](int i) { BtnFunc_Click(i); });
}

// Moves the focus on by keyboard: date, time, kind, subject, content, and from the confirmation to
// the save button. Returning true swallows the key, and returning false leaves it to the field.
bool dlgUpdateMonth::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return Form::eventFilter(watched, e);
  auto* ke = static_cast<QKeyEvent*>(e);
  const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
  // The text of Enter is a control character and not printable, so it is admitted by name. Arrows,
  // Tab and Backspace do not count and keep their usual effect in the pickers.
  const bool character = !ke->text().isEmpty() && (enter || ke->text().at(0).isPrint());
  if (watched == DTPMonthDt(0)->Edit() || watched == DTPMonthDt(1)->Edit()) {
    // Any character key steps on: date, time, then the kind.
    if (!character || gBusy != 0) return false;
    if (watched == DTPMonthDt(0)->Edit()) DTPMonthDt(1)->Edit()->setFocus();
    else OptType(0)->setFocus();
    return true;
  }
  if (!enter) return Form::eventFilter(watched, e);
  if (watched == OptType(0) || watched == OptType(1)) {
    if (gBusy == 0) {
      txtUpdate(1)->setFocus();
      SelectAllText(txtUpdate(1));
    }
    return true;
  }
  if (watched == OptAlType(0) || watched == OptAlType(1)) {
    if (gBusy == 0) BtnFunc(0)->setFocus();
    return true;
  }
  if (watched == txtUpdate(1)) {
    txtUpdate2->setFocus();
    SelectAllText(txtUpdate2);
    return true;
  }
  // In the memos Enter starts a new line instead of moving on; returning true keeps the box from
  // handling the same key again.
  if (watched == txtUpdate2 || watched == txtUpdate3) {
    int code = kKeyEnter;
    EnterNewLine(code, static_cast<QPlainTextEdit*>(watched));
    return true;
  }
  return Form::eventFilter(watched, e);
}
