#include "LayoutCheck.h"
#include "platform/grid/Spread.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

namespace layoutcheck {

QString Finding::Text() const {
  return QStringLiteral("%1: %2 at %3,%4 %5x%6: %7")
      .arg(form, control)
      .arg(geometry.x())
      .arg(geometry.y())
      .arg(geometry.width())
      .arg(geometry.height())
      .arg(problem);
}

namespace {

// Longest value a short field is expected to hold, in characters.
constexpr int kShortField = 20;
// Tolerance of "centred", in pixels (odd sizes, rounding).
constexpr int kCentreSlack = 2;
// The height of a desktop's title bar, reserved above every window of its own.
constexpr int kTitleBarReserve = 32;

class Checker {
 public:
  Checker(QWidget* form) : form_(form) {}

  void Window(QWidget* owner);
  void Controls(QWidget* parent);
  QList<Finding> found;

 private:
  void Add(QWidget* w, const QString& problem) {
    found.append({form_->objectName(), NameOf(w), QRect(w->mapTo(form_, QPoint(0, 0)), w->size()), problem});
  }
  QString NameOf(QWidget* w) const;
  void Inside(QWidget* parent, QWidget* child);
  void Overlaps(const QList<QWidget*>& siblings);
  void Own(QWidget* w);
  void Line(QLineEdit* e);
  void Date(QDateTimeEdit* d);
  void Combo(QComboBox* c);
  void Label(QLabel* l);
  void Button(QAbstractButton* b);
  void Grid(QTableView* v);

  QWidget* form_;
};

QString Checker::NameOf(QWidget* w) const {
  if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
    return w->objectName();
  QWidget* parent = w->parentWidget();
  // A date picker's field goes by the picker's name.
  if (parent && parent->inherits("DTPicker")) return NameOf(parent);
  const QString cls = QString::fromLatin1(w->metaObject()->className());
  if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty())
    return cls + QStringLiteral(" \"%1\"").arg(b->text());
  if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty())
    return cls + QStringLiteral(" \"%1\"").arg(l->text().left(40));
  // The nearest label before it on its row names a field.
  const QRect g = w->geometry();
  QLabel* best = nullptr;
  for (QObject* o : parent ? parent->children() : QObjectList()) {
    auto* l = qobject_cast<QLabel*>(o);
    if (!l || l->isHidden() || l->text().isEmpty()) continue;
    const QRect lg = l->geometry();
    if (lg.right() > g.left() || lg.bottom() < g.top() || lg.top() > g.bottom()) continue;
    if (!best || lg.right() > best->geometry().right()) best = l;
  }
  if (best) return cls + QStringLiteral(" after \"%1\"").arg(best->text().left(40));
  int index = 0;
  if (parent)
    for (QObject* o : parent->children()) {
      if (o == w) break;
      if (o->metaObject() == w->metaObject()) ++index;
    }
  return cls + QStringLiteral("[%1] in %2").arg(index).arg(parent ? NameOf(parent) : QStringLiteral("?"));
}

void Checker::Window(QWidget* owner) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(form_->parentWidget())) {
    QMdiArea* area = sub->mdiArea();
    const QRect room = area ? area->viewport()->rect() : QRect();
    if (area && !room.contains(sub->geometry()))
      found.append({form_->objectName(), QStringLiteral("child window"), sub->geometry(),
                    QStringLiteral("does not fit the main window's area %1x%2").arg(room.width()).arg(room.height())});
    Inside(sub, form_);
    return;
  }
  QScreen* screen = form_->screen();
  const QRect avail = screen ? screen->availableGeometry() : QRect();
  const QRect frame = form_->frameGeometry();
  // Without a window manager (xvfb) a window has no title bar; a desktop adds
  // one, and the window must still fit under it.
  const int titleBar = frame == form_->geometry() && !form_->isMaximized() ? kTitleBarReserve : 0;
  if (!avail.contains(frame) || frame.height() + titleBar > avail.height())
    found.append({form_->objectName(), QStringLiteral("window"), frame,
                  QStringLiteral("does not fit the screen %1x%2").arg(avail.width()).arg(avail.height())});
  if (owner && owner != form_) {
    // Centred over the owner, unless the screen's edge pushed it aside.
    QRect want(QPoint(0, 0), frame.size());
    want.moveCenter(owner->frameGeometry().center());
    if (want.right() > avail.right()) want.moveRight(avail.right());
    if (want.bottom() > avail.bottom()) want.moveBottom(avail.bottom());
    if (want.left() < avail.left()) want.moveLeft(avail.left());
    if (want.top() < avail.top()) want.moveTop(avail.top());
    if ((want.topLeft() - frame.topLeft()).manhattanLength() > kCentreSlack)
      found.append({form_->objectName(), QStringLiteral("window"), frame,
                    QStringLiteral("is not centred over its owner (%1,%2 expected)").arg(want.x()).arg(want.y())});
  }
}

// Controls that draw their own insides: checked as one, not descended into.
bool Composite(QWidget* w) {
  return qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QLineEdit*>(w) ||
         qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QTabBar*>(w) ||
         qobject_cast<QCalendarWidget*>(w) || qobject_cast<QMdiArea*>(w) || qobject_cast<QScrollBar*>(w) ||
         qobject_cast<QProgressBar*>(w) || qobject_cast<QSplitterHandle*>(w) ||
         (qobject_cast<QAbstractScrollArea*>(w) && !qobject_cast<QScrollArea*>(w));
}

void Checker::Inside(QWidget* parent, QWidget* child) {
  if (!parent->rect().contains(child->geometry()))
    Add(child, QStringLiteral("lies outside %1 (%2x%3)").arg(NameOf(parent)).arg(parent->width()).arg(parent->height()));
}

// A button laid exactly over another with its text marks it (the chosen tab).
bool StandIn(QWidget* a, QWidget* b) {
  auto* x = qobject_cast<QAbstractButton*>(a);
  auto* y = qobject_cast<QAbstractButton*>(b);
  return x && y && x->geometry() == y->geometry() && x->text() == y->text();
}

void Checker::Overlaps(const QList<QWidget*>& siblings) {
  for (int i = 0; i < siblings.size(); ++i)
    for (int j = i + 1; j < siblings.size(); ++j) {
      const QRect both = siblings[i]->geometry() & siblings[j]->geometry();
      if (StandIn(siblings[i], siblings[j])) continue;
      if (both.width() > 0 && both.height() > 0)
        Add(siblings[j], QStringLiteral("overlaps %1 by %2x%3").arg(NameOf(siblings[i])).arg(both.width()).arg(both.height()));
    }
}

void Checker::Controls(QWidget* parent) {
  QList<QWidget*> shown;
  for (QObject* o : parent->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow() || !w->isVisibleTo(form_)) continue;
    if (w->objectName().startsWith(QLatin1String("qt_scrollarea"))) continue;  // a scroll area's own parts
    shown.append(w);
  }
  // The contents of a scroll area move under its viewport.
  const bool scrolled = qobject_cast<QScrollArea*>(parent->parentWidget()) != nullptr &&
                        parent->objectName() == QLatin1String("qt_scrollarea_viewport");
  for (QWidget* w : shown) {
    if (!scrolled) Inside(parent, w);
    Own(w);
    if (auto* area = qobject_cast<QScrollArea*>(w)) {
      if (area->widget()) Controls(area->viewport());
    } else if (!Composite(w)) {
      Controls(w);
    }
  }
  // Pages stacked on purpose lie over each other.
  if (!qobject_cast<QStackedWidget*>(parent) && !qobject_cast<QStackedLayout*>(parent->layout())) Overlaps(shown);
}

void Checker::Own(QWidget* w) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) Line(e);
  else if (auto* d = qobject_cast<QDateTimeEdit*>(w)) Date(d);
  else if (auto* c = qobject_cast<QComboBox*>(w)) Combo(c);
  else if (auto* l = qobject_cast<QLabel*>(w)) Label(l);
  else if (auto* b = qobject_cast<QAbstractButton*>(w)) Button(b);
  else if (auto* v = qobject_cast<QTableView*>(w)) Grid(v);
}

// The width a line edit gives its text.
int TextRoom(QLineEdit* e) {
  QStyleOptionFrame opt;
  opt.initFrom(e);
  opt.rect = e->rect();
  opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
  const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
  const QMargins tm = e->textMargins();
  return r.width() - tm.left() - tm.right() - 4;  // the edit's own margin of 2 on each side
}

bool LooksLikeAValue(const QString& text) {
  // Dates, times, amounts, codes and numbers: cut off, they are wrong rather than short.
  static const QRegularExpression value(QStringLiteral("^[-+0-9A-Za-z:/.,()#%~ ]{1,40}$"));
  return value.match(text).hasMatch() && text.contains(QRegularExpression(QStringLiteral("[0-9]")));
}

void Checker::Line(QLineEdit* e) {
  const QFontMetrics fm(e->font());
  int need = 0;
  QString what;
  int longest = e->maxLength();
  if (longest > kShortField && !e->isReadOnly() && e->isEnabled() && e->inputMask().isEmpty()) {
    // Most fields cut what is typed to a byte limit of their own: fill one
    // with digits, see what it keeps, and put its text back.
    const QString before = e->text();
    e->setText(QString(2 * kShortField, u'0'));
    longest = e->text().size();
    e->setText(before);
  }
  if (longest > 0 && longest <= kShortField) {
    need = fm.horizontalAdvance(QString(longest, u'0'));
    what = QStringLiteral("%1 characters").arg(longest);
  }
  const QString text = e->displayText();
  if (text.size() <= kShortField && fm.horizontalAdvance(text) > need) {
    need = fm.horizontalAdvance(text);
    what = QStringLiteral("\"%1\"").arg(text);
  }
  if (need > TextRoom(e)) Add(e, QStringLiteral("too narrow for %1 (%2 px of text, room for %3)").arg(what).arg(need).arg(TextRoom(e)));
}

void Checker::Date(QDateTimeEdit* d) {
  auto* inner = d->findChild<QLineEdit*>();
  if (!inner) return;
  // A date of wide digits in the box's own format.
  const QString sample = QDateTime(QDate(2028, 12, 28), QTime(20, 58, 58)).toString(d->displayFormat());
  const int need = QFontMetrics(inner->font()).horizontalAdvance(sample);
  if (need > TextRoom(inner))
    Add(d, QStringLiteral("too narrow for \"%1\" (%2 px of text, room for %3)").arg(sample).arg(need).arg(TextRoom(inner)));
}

void Checker::Combo(QComboBox* c) {
  QStyleOptionComboBox opt;
  opt.initFrom(c);
  opt.editable = c->isEditable();
  opt.frame = c->hasFrame();
  opt.subControls = QStyle::SC_All;
  const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
  const QFontMetrics fm(c->font());
  QString longest;
  int need = 0;
  for (int i = 0; i < c->count(); ++i)
    if (const int w = fm.horizontalAdvance(c->itemText(i)); w > need) need = w, longest = c->itemText(i);
  const int room = field.width() - 2;  // the label's own margin
  if (need > room) Add(c, QStringLiteral("too narrow for its item \"%1\" (%2 px of text, room for %3)").arg(longest).arg(need).arg(room));
}

void Checker::Label(QLabel* l) {
  if (l->text().isEmpty() || !l->pixmap().isNull()) return;
  if (l->wordWrap()) {
    const int need = l->heightForWidth(l->width());
    if (need > l->height()) Add(l, QStringLiteral("cuts its wrapped text (%1 px high needed)").arg(need));
    return;
  }
  const QSize need = l->sizeHint();
  if (need.width() > l->width() || need.height() > l->height())
    Add(l, QStringLiteral("cuts its text (%1x%2 needed)").arg(need.width()).arg(need.height()));
}

void Checker::Button(QAbstractButton* b) {
  if (b->text().isEmpty()) return;
  if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
    const QSize need = b->sizeHint();
    if (need.width() > b->width()) Add(b, QStringLiteral("cuts its text (%1 px wide needed)").arg(need.width()));
    return;
  }
  QString text = b->text();
  text.remove(u'&');
  // The text inside the button's frame; a caption of several lines needs its
  // longest line's width and the height of all its lines.
  const int frame = 2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b) + 2;
  const QFontMetrics metrics(b->font());
  const QStringList lines = text.split(u'\n');
  int textWidth = 0;
  for (const QString& line : lines) textWidth = qMax(textWidth, metrics.horizontalAdvance(line));
  if (lines.size() > 1 && int(lines.size()) * metrics.lineSpacing() + frame > b->height())
    Add(b, QStringLiteral("cuts its lines (%1 px high needed)").arg(int(lines.size()) * metrics.lineSpacing() + frame));
  const int icon = b->icon().isNull() ? 0 : b->iconSize().width();
  int need = textWidth + frame + (icon ? icon + 4 : 0);
  if (auto* tool = qobject_cast<QToolButton*>(b)) {
    if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly) return;
    if (tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon) need = qMax(textWidth, icon) + frame;
  }
  if (need > b->width()) Add(b, QStringLiteral("cuts its text (%1 px wide needed)").arg(need));
}

void Checker::Grid(QTableView* v) {
  QAbstractItemModel* m = v->model();
  if (!m) return;
  // A listing (or an empty one waiting for a search) shows several rows.
  const bool fixed = v->property(kFixedRowsProperty).toBool() ||
                     (v->parentWidget() && v->parentWidget()->property(kFixedRowsProperty).toBool());
  const int rows = m->rowCount();
  if (!fixed && (rows == 0 || rows >= kListingRows)) {
    const int rowHeight = rows > 0 ? v->rowHeight(0) : v->verticalHeader()->defaultSectionSize();
    const int inView = rowHeight > 0 ? v->viewport()->height() / rowHeight : 0;
    if (inView < kListingRows) Add(v, QStringLiteral("shows %1 rows (at least %2 wanted)").arg(inView).arg(kListingRows));
  }
  // A grid of the program paints its cells with a margin of 2 on each side.
  auto* spread = qobject_cast<Spread*>(v->parentWidget());
  const int margin = spread ? 4 : 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1);
  for (int c = 0; c < m->columnCount(); ++c) {
    if (v->isColumnHidden(c) || v->columnWidth(c) <= 0) continue;
    for (int r = 0; r < qMin(rows, 300); ++r) {
      const QModelIndex i = m->index(r, c);
      const QString text = i.data(Qt::DisplayRole).toString();
      if (!LooksLikeAValue(text)) continue;
      const QFontMetrics fm(spread ? spread->FontAt(c, r + 1) : v->font());
      const int need = fm.horizontalAdvance(text) + margin;
      if (need > v->columnWidth(c)) {
        const QString head = spread ? spread->HeadingText(0, c) : m->headerData(c, Qt::Horizontal).toString();
        Add(v, QStringLiteral("column %1 \"%2\" is %3 px, \"%4\" needs %5").arg(c).arg(head).arg(v->columnWidth(c)).arg(text).arg(need));
        break;
      }
    }
  }
}

}  // namespace

QList<Finding> CheckWindow(QWidget* form, QWidget* owner) {
  Checker check(form);
  check.Window(owner);
  check.Controls(form);
  // The pages behind the shown tab, each in turn as the user opens it.
  for (QTabWidget* tabs : form->findChildren<QTabWidget*>()) {
    if (!tabs->isVisibleTo(form)) continue;
    const int shown = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
      if (i == shown || !tabs->isTabEnabled(i)) continue;
      tabs->setCurrentIndex(i);
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
      check.Controls(tabs->widget(i)->parentWidget());
    }
    tabs->setCurrentIndex(shown);
  }
  // A control seen on several pages is reported once.
  QList<Finding> once;
  QStringList seen;
  for (const Finding& f : check.found)
    if (!seen.contains(f.Text())) seen << f.Text(), once << f;
  return once;
}

}  // namespace layoutcheck
