/*
 * Gives plain Qt widgets their editor behaviour through event filters and textChanged connections,
 * and builds the panels, calendar and buttons around them. A key filter sees single key presses
 * before the box does, while textChanged also covers pasted and program-written text. The filters
 * are children of their box and go with it. A nonzero gBusy marks text written by a loader, which
 * the length limits leave uncut.
 */
#include "core/EditorFields.h"

#include "core/Globals.h"
#include "core/ModFuncPublic.h"

#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/MonthView.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

// Uses the box's present background as its only state. The panel may be null and is not owned.
class FocusTint : public QObject {
 public:
  FocusTint(QWidget* box, QWidget* panel) : QObject(box), box_(box), panel_(panel) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusIn && Back(box_) == QColor(Qt::white)) Paint(kFocusTint);
    else if (e->type() == QEvent::FocusOut && Back(box_) != QColor(Qt::white)) Paint(Qt::white);
    // The focus event is only watched; the box must still receive it to handle its caret.
    return false;
  }

 private:
  static QColor Back(QWidget* w) { return w->palette().color(QPalette::Base); }
  void Paint(const QColor& c) {
    QPalette pal = box_->palette();
    pal.setColor(QPalette::Base, c);
    box_->setPalette(pal);
    if (panel_) {
      QPalette pp = panel_->palette();
      pp.setColor(QPalette::Window, c);
      // A child widget does not paint its Window colour by itself, so without this the panel's
      // tint would not show.
      panel_->setAutoFillBackground(true);
      panel_->setPalette(pp);
    }
  }
  QWidget* box_;
  QWidget* panel_;
};

// Keys that every number field lets through: those without text (arrows,
// Delete), Enter, Tab, Backspace and the editing shortcuts (Ctrl+A selects
// all, a paste is cleaned by the field afterwards).
bool PassesNumberField(const QKeyEvent* ke) {
  // Keys without text pass first, so callers may read the first character of the text after this
  // check.
  return ke->text().isEmpty() || ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter || ke->key() == Qt::Key_Tab ||
         ke->key() == Qt::Key_Backspace || ke->modifiers().testFlag(Qt::ControlModifier);
}

class NumericKeys : public QObject {
 public:
  NumericKeys(QObject* parent, void (*keep)(int&)) : QObject(parent), keep_(keep) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    if (PassesNumberField(ke)) return false;
    const QString t = ke->text();
    int code = t.at(0).unicode();
    // `keep_` refuses a character by setting the code to 0. Any other code lets the original event
    // through, so a changed code would not reach the box.
    keep_(code);
    return code == 0;  // dropped
  }

 private:
  void (*keep_)(int&);
};

// What a whole-won field keeps of a text: the ASCII digits, with one leading
// "-" where negatives are allowed.
QString WholeWonCharacters(const QString& text, bool negative) {
  QString out;
  for (QChar c : text)
    if (c.unicode() < 128 && c.isDigit()) out += c;
  // The sign counts only as the first nonblank character: "-7,000" keeps it, while "12-34" becomes
  // 1234.
  if (negative && text.trimmed().startsWith(u'-')) out.prepend(u'-');
  return out;
}

// "999,999,999,999": the most an amount box shows within its 15 characters.
constexpr int kWholeWonDigits = 12;

// Works in two stages: eventFilter refuses wrong keys before they reach the box, and Rewrite
// cleans and groups the text after every change, however it came about.
class WholeWonField : public QObject {
 public:
  WholeWonField(QLineEdit* box, bool negative) : QObject(box), box_(box), negative_(negative) {}
  bool eventFilter(QObject*, QEvent* e) override {
    // An amount is typed over whole: the focus selects it, as a tab does.
    if (e->type() == QEvent::FocusIn) {
      // Delayed until the event loop runs again, because a mouse click places the caret after the
      // focus arrives and would undo the selection. With the box as context, the call is dropped
      // if the box is gone by then.
      QTimer::singleShot(0, box_, [box = box_] { box->selectAll(); });
      return false;
    }
    if (e->type() != QEvent::KeyPress) return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    if (PassesNumberField(ke)) return false;
    const QString t = ke->text();
    if (t.size() == 1 && t.at(0).unicode() < 128 && t.at(0).isDigit()) return FullOfDigits();
    // A minus is accepted only at the very start and only when the box holds none yet.
    if (negative_ && t == QLatin1String("-") && box_->cursorPosition() == 0 && !box_->text().contains(u'-'))
      return false;
    return true;  // dropped
  }
  // Pasted or program-written text keeps only what could be typed; the
  // grouping commas go and come back through FormatThousands.
  void Rewrite() {
    // Writing to the box below fires textChanged again, which calls this method anew; the flag
    // ends that inner call at once.
    if (rewriting_) return;
    rewriting_ = true;
    QString plain = box_->text();
    plain.remove(u',');
    QString kept = WholeWonCharacters(plain, negative_);
    // A pasted amount keeps the digits an amount box holds; a loader's is never cut.
    if (gBusy == 0) {
      // The sign does not use up a digit, so a negative amount also keeps all 12.
      const int sign = kept.startsWith(u'-') ? 1 : 0;
      kept.truncate(sign + kWholeWonDigits);
    }
    // Compared without commas, so a text that differs only in its grouping is left to
    // FormatThousands.
    if (kept != plain) box_->setText(kept);
    FormatThousands(box_);
    rewriting_ = false;
  }

 private:
  // A digit more is refused once the box holds all it may, unless it
  // replaces a selection.
  bool FullOfDigits() const {
    QString rest = box_->text();
    // Selected digits are about to be replaced and do not count: with 12 digits and 3 of them
    // selected, 9 remain and the key is accepted.
    if (box_->hasSelectedText()) rest.remove(box_->selectionStart(), box_->selectedText().size());
    int digits = 0;
    for (QChar c : rest) digits += c.isDigit() ? 1 : 0;
    return digits >= kWholeWonDigits;
  }
  QLineEdit* box_;
  bool negative_;
  bool rewriting_ = false;
};

}  // namespace

void InstallWholeWonField(QLineEdit* box, bool negative) {
  box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* field = new WholeWonField(box, negative);
  box->installEventFilter(field);
  // textChanged, unlike textEdited, also fires for setText, so a loader's amounts are grouped too.
  // Text already in the box stays as it is until the next change.
  QObject::connect(box, &QLineEdit::textChanged, field, [field] { field->Rewrite(); });
}

std::optional<qint64> WholeWonValue(const QString& text) {
  QString t = text.trimmed();
  t.remove(u',');
  // Also stays false for a number outside the range of qint64.
  bool ok = false;
  const qint64 v = t.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return v;
}

void InstallFocusTint(QWidget* box, QWidget* panel) {
  QPalette pal = box->palette();
  // The box must start white, because FocusTint tints only a white background.
  pal.setColor(QPalette::Base, Qt::white);
  box->setPalette(pal);
  box->installEventFilter(new FocusTint(box, panel));
}

void InstallNumericKeys(QLineEdit* box) { box->installEventFilter(new NumericKeys(box, NumericKeyOnly)); }
void InstallPhoneKeys(QLineEdit* box) { box->installEventFilter(new NumericKeys(box, PhoneKeyOnly)); }

void KeepBoxWideFor(QLineEdit* box, int chars) {
  box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString(chars, u'0')) + 8);
}

void InstallByteLimit(QLineEdit* box, int maxBytes) {
  QObject::connect(box, &QLineEdit::textChanged, box, [box, maxBytes] {
    // gBusy is read at each change and not at installation, so one box can be loaded uncut and
    // limited while typing.
    if (gBusy == 0) LimitBytes(box, maxBytes);
  });
}

QFrame* FieldPanel(QWidget* box, QWidget* parent) {
  auto* panel = new QFrame(parent);
  auto* lay = new QHBoxLayout(panel);
  lay->setContentsMargins(2, 2, 2, 2);
  // Adding the box to the layout makes it a child of the panel, whatever its parent was.
  lay->addWidget(box);
  return panel;
}

void GreyField(QWidget* box) {
  QPalette pal = box->palette();
  pal.setColor(QPalette::Base, QColor(0xF7, 0xF7, 0xF7));
  box->setPalette(pal);
}

// The struct only points to the widgets; the frame belongs to `parent` and the rest to the frame,
// so callers delete nothing.
CalendarPanel MakeCalendarPanel(QWidget* parent) {
  CalendarPanel c;
  c.frame = new QFrame(parent);
  c.frame->setObjectName(QStringLiteral("PlMonthView"));
  c.frame->setFrameShape(QFrame::Box);
  c.frame->setAutoFillBackground(true);
  auto* lay = new QVBoxLayout(c.frame);
  c.view = new MonthView(c.frame);
  c.view->setObjectName(QStringLiteral("MonthView"));
  c.view->show();  // a month view starts hidden as a popup of its own; here the panel shows and hides it
  lay->addWidget(c.view);
  c.today = new QPushButton(QStringLiteral("오늘로"), c.frame);
  c.cancel = new QPushButton(QStringLiteral("취소"), c.frame);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(c.today);
  buttons->addWidget(c.cancel);
  lay->addLayout(buttons);
  // Without an explicit hide the frame would appear together with its parent.
  c.frame->hide();
  return c;
}

void ToggleCalendarPanel(QFrame* panel, MonthView* view, const QString& isoDate, QWidget* anchor) {
  if (panel->isVisible()) {
    panel->hide();
    return;
  }
  const QDate d = QDate::fromString(isoDate.trimmed(), QStringLiteral("yyyy-MM-dd"));
  // An empty or malformed date fails to parse and falls back to today.
  view->SetValue(d.isValid() ? d : appclock::Today());
  // Comes before the focus change, since with no anchor given the panel is placed by the widget
  // that has the focus now.
  ShowCalendarPanel(panel, anchor);
  view->setFocus();
}

void ShowCalendarPanel(QFrame* panel, QWidget* anchor) {
  QWidget* owner = panel->parentWidget();
  if (!anchor) anchor = owner->focusWidget();
  // The panel is in no layout, so nothing else sizes it, and the placement below depends on its
  // final size.
  panel->resize(panel->sizeHint());
  // The centre of the owner is used when there is no usable anchor.
  QPoint at((owner->width() - panel->width()) / 2, (owner->height() - panel->height()) / 2);
  if (anchor && anchor != owner && owner->isAncestorOf(anchor)) {
    const QPoint top = anchor->mapTo(owner, QPoint(0, 0));
    at = QPoint(top.x(), top.y() + anchor->height());
    // In an owner 400 high, a panel of 200 under an anchor at 250 with height 20 would end at 470,
    // so it moves above the anchor, to 50.
    if (at.y() + panel->height() > owner->height()) at.setY(top.y() - panel->height());
  }
  // Keeps the panel inside the owner. The inner qMax holds the upper bound at 0 or more, so a
  // panel larger than the owner starts at its left edge.
  at.setX(qBound(0, at.x(), qMax(0, owner->width() - panel->width())));
  at.setY(qBound(0, at.y(), qMax(0, owner->height() - panel->height())));
  panel->move(at);
  panel->show();
  // Siblings created after the panel would otherwise cover it.
  panel->raise();
}

void AddSaveCloseButtons(QWidget* owner, QBoxLayout* into, ControlArray<QPushButton>& buttons,
                         const std::function<void(int)>& click, const SaveCloseButtons& how) {
  QBoxLayout* row = into;
  if (how.newRow) {
    row = new QHBoxLayout;
    // The stretch takes the free width and pushes both buttons to the right.
    row->addStretch();
  }
  buttons.Set(0, new QPushButton(QStringLiteral("저장(F2)"), owner));
  buttons.Set(1, new QPushButton(how.close, owner));
  for (int i : {0, 1}) {
    if (how.named) {
      buttons(i)->setObjectName(forms::ControlName("BtnFunc", i));
      // In a QDialog push buttons are auto-default, so Enter in a text field would press one.
      buttons(i)->setAutoDefault(false);
    }
    row->addWidget(buttons(i));
    // `click` is copied into the connection, so the caller's function object need not live on. The
    // connection ends with `owner`.
    QObject::connect(buttons(i), &QPushButton::clicked, owner, [click, i] { click(i); });
  }
  // Only now does the new row get an owner.
  if (how.newRow) into->addLayout(row);
}

QLineEdit* NewPanelBox(QWidget* parent, QFrame*& panel) {
  panel = new QFrame(parent);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(2, 2, 2, 2);
  auto* box = new QLineEdit(panel);
  row->addWidget(box);
  return box;
}
