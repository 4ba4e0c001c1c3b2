#include "LayoutCheck.h"
#include "platform/grid/Spread.h"

#include <climits>
#include <cmath>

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
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStyleOptionViewItem>
#include <QSplitter>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTextItem>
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
// The longest e-mail address a box is expected to show whole, in characters
// (the column holds more; a longer address scrolls in its box).
constexpr int kLongestAddress = 40;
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
  void Headings(QTableView* v);
  void Cuts(QTableView* v);
  void Codes(QTableView* v);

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

// A field's caption: the nearest label before it on its row, beside the
// field or, for a field in a frame of its own, beside that frame.
QString CaptionOf(QWidget* w, QWidget* form) {
  const QRect g(w->mapTo(form, QPoint(0, 0)), w->size());
  for (QWidget* level = w; level != form && level->parentWidget(); level = level->parentWidget()) {
    QLabel* best = nullptr;
    int bestRight = 0;
    for (QLabel* l : level->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
      if (!l->isVisibleTo(form) || l->text().isEmpty()) continue;
      const QRect lg(l->mapTo(form, QPoint(0, 0)), l->size());
      if (lg.left() >= g.left() || lg.bottom() < g.top() || lg.top() > g.bottom()) continue;
      if (!best || lg.right() > bestRight) best = l, bestRight = lg.right();
    }
    if (best) return QString(best->text()).remove(QRegularExpression(QStringLiteral("<[^>]*>")));
  }
  return {};
}

// Values that are wrong rather than short when cut, known by their caption,
// and the text of n characters a box for them shows whole.
struct ValueKind {
  const char* word;
  int longest;  // characters shown whole at the most
  QChar (*at)(int i);
};
const ValueKind kValueKinds[] = {
    {"메일", kLongestAddress, [](int i) { return QChar(u'a' + i % 26); }},
    {"mail", kLongestAddress, [](int i) { return QChar(u'a' + i % 26); }},
    {"바코드", kShortField, [](int) { return QChar(u'0'); }},
};

// A field's tooltip says what it holds, else its caption ("이 메 일").
const ValueKind* KindOf(QWidget* field, QWidget* form) {
  QString said = field->toolTip().isEmpty() ? CaptionOf(field, form) : field->toolTip();
  said.remove(u' ');
  for (const ValueKind& k : kValueKinds)
    if (said.contains(QString::fromUtf8(k.word), Qt::CaseInsensitive)) return &k;
  return nullptr;
}

void Checker::Line(QLineEdit* e) {
  const QFontMetrics fm(e->font());
  const ValueKind* kind = KindOf(e, form_);
  const int shown = kind ? kind->longest : kShortField;
  int need = 0;
  QString what;
  int longest = e->maxLength();
  if (longest > kShortField && !e->isReadOnly() && e->isEnabled() && e->inputMask().isEmpty()) {
    // Most fields cut what is typed to a byte limit of their own: fill one
    // with digits, see what it keeps, and put its text back.
    const QString before = e->text();
    e->setText(QString(2 * qMax(shown, kShortField), u'0'));
    longest = e->text().size();
    e->setText(before);
  }
  if (longest > 0) {
    // A short field shows all it keeps; a value of a known kind as much as
    // its longest typical value.
    const int n = kind ? qMin(longest, shown) : longest <= kShortField ? longest : 0;
    QString sample(n, u'0');
    if (kind)
      for (int i = 0; i < n; ++i) sample[i] = kind->at(i);
    need = fm.horizontalAdvance(sample);
    if (n > 0) what = QStringLiteral("%1 characters").arg(n);
  }
  const QString text = e->displayText();
  if (text.size() <= shown && fm.horizontalAdvance(text) > need) {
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

// A paint device that keeps where each text drawn on it begins and ends and
// the clip it was drawn under: a cell painted on it shows whether its text
// was cut.
class TextRecorder : public QPaintEngine {
 public:
  struct Text {
    double left, right;
    QRect clip;  // null: drawn without a clip
    QString text;
  };
  TextRecorder() : QPaintEngine(AllFeatures) {}
  QList<Text> texts;

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return User; }
  void updateState(const QPaintEngineState& state) override {
    const DirtyFlags dirty = state.state();
    if (dirty & DirtyClipEnabled && !state.isClipEnabled()) clip_ = QRect();
    if (dirty & DirtyClipRegion) Clip(state.clipOperation(), state.clipRegion().boundingRect());
    if (dirty & DirtyClipPath) Clip(state.clipOperation(), state.clipPath().boundingRect().toRect());
  }
  void drawTextItem(const QPointF& at, const QTextItem& item) override {
    texts.append({at.x(), at.x() + item.width(), clip_, item.text()});
  }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
  void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
  void drawPath(const QPainterPath&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
  void drawRects(const QRectF*, int) override {}
  void drawRects(const QRect*, int) override {}
  void drawLines(const QLineF*, int) override {}
  void drawLines(const QLine*, int) override {}
  void drawPoints(const QPointF*, int) override {}
  void drawEllipse(const QRectF&) override {}

 private:
  void Clip(Qt::ClipOperation op, const QRect& r) {
    if (op == Qt::NoClip) clip_ = QRect();
    else if (op == Qt::IntersectClip && !clip_.isNull()) clip_ &= r;
    else clip_ = r;
  }
  QRect clip_;
};

class TextRecording : public QPaintDevice {
 public:
  explicit TextRecording(QWidget* like) : like_(like) {}
  TextRecorder* Engine() const { return &engine_; }
  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  // Fonts are sized as on the widget the cells belong to.
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth:
      case PdmHeight: return 100000;
      case PdmWidthMM:
      case PdmHeightMM: return 100000 * 254 / (10 * like_->logicalDpiX());
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return like_->logicalDpiX();
      case PdmNumColors: return INT_MAX;
      case PdmDepth: return 32;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
      default: return QPaintDevice::metric(m);
    }
  }

 private:
  QWidget* like_;
  mutable TextRecorder engine_;
};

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
      const QFontMetricsF fm(spread ? spread->FontAt(c, r + 1) : v->font());
      const int need = int(std::ceil(fm.horizontalAdvance(text))) + margin;
      if (need > v->columnWidth(c)) {
        const QString head = spread ? spread->HeadingText(0, c) : m->headerData(c, Qt::Horizontal).toString();
        Add(v, QStringLiteral("column %1 \"%2\" is %3 px, \"%4\" needs %5").arg(c).arg(head).arg(v->columnWidth(c)).arg(text).arg(need));
        break;
      }
    }
  }
  Headings(v);
  Cuts(v);
  Codes(v);
}

// A column the user sees has a heading: a code the rows carry for the
// program stays hidden or 0 wide.
void Checker::Codes(QTableView* v) {
  auto* spread = qobject_cast<Spread*>(v->parentWidget());
  QAbstractItemModel* m = v->model();
  if (!spread || !v->horizontalHeader()->isVisible()) return;
  const int rows = qMin(m->rowCount(), 5);
  for (int c = 1; c < m->columnCount(); ++c) {
    if (v->isColumnHidden(c) || v->columnWidth(c) <= 0) continue;
    bool headed = false;
    for (int headRow = 0; headRow < spread->ColHeaderRows() && !headed; ++headRow) {
      const int row = headRow == 0 ? Spread::SpreadHeader : Spread::SpreadHeader2;
      const SpreadSpan span = spread->SpanAt(c, row);
      headed = !spread->HeadingText(headRow, span.col).trimmed().isEmpty();
    }
    if (headed) continue;
    for (int r = 0; r < rows; ++r) {
      const int type = spread->CellTypeAt(c, r + 1);
      if (type == Spread::CellTypePicture || type == Spread::CellTypeButton) break;
      const QString text = m->index(r, c).data(Qt::DisplayRole).toString().trimmed();
      // A row's running number ("01") needs no heading.
      if (!LooksLikeAValue(text) || text.size() < 4) continue;
      Add(v, QStringLiteral("column %1 without a heading shows \"%2\"").arg(c).arg(text));
      break;
    }
  }
}

// Each column's heading shows its caption whole.
void Checker::Headings(QTableView* v) {
  QAbstractItemModel* m = v->model();
  auto* spread = qobject_cast<Spread*>(v->parentWidget());
  const QHeaderView* header = v->horizontalHeader();
  if (!header->isVisible()) return;
  auto report = [&](int c, const QString& caption, int need, int width) {
    if (need > width)
      Add(v, QStringLiteral("heading %1 \"%2\" is %3 px, its caption needs %4").arg(c).arg(caption).arg(width).arg(need));
  };
  if (!spread) {
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QFontMetrics fm(header->font());
    for (int c = 0; c < m->columnCount(); ++c) {
      if (header->isSectionHidden(c) || header->sectionSize(c) <= 0) continue;
      const QString caption = m->headerData(c, Qt::Horizontal).toString();
      if (!caption.isEmpty()) report(c, caption, fm.horizontalAdvance(caption) + margin, header->sectionSize(c));
    }
    return;
  }
  // A grid of the program draws a heading on one line, 2 pixels in from each
  // side of its column or of the columns it spans.
  for (int headRow = 0; headRow < spread->ColHeaderRows(); ++headRow) {
    const int row = headRow == 0 ? Spread::SpreadHeader : Spread::SpreadHeader2;
    for (int c = 1; c < m->columnCount(); ++c) {
      if (v->isColumnHidden(c)) continue;
      const SpreadSpan span = spread->SpanAt(c, row);
      if (span.col != c) continue;  // drawn with the column its span starts at
      int width = 0;
      for (int k = c; k < c + span.numCols && k < m->columnCount(); ++k)
        if (!v->isColumnHidden(k)) width += v->columnWidth(k);
      QString caption = spread->HeadingText(headRow, c);
      caption.replace(QRegularExpression(QStringLiteral("[\r\n]+")), QStringLiteral(" "));
      if (caption.trimmed().isEmpty() || width <= 0) continue;
      report(c, caption, int(std::ceil(QFontMetricsF(spread->FontAt(c, row)).horizontalAdvance(caption))) + 4, width);
    }
  }
}

// No text of a cell in view is cut: what does not fit its cell is elided.
void Checker::Cuts(QTableView* v) {
  QAbstractItemModel* m = v->model();
  auto* spread = qobject_cast<Spread*>(v->parentWidget());
  const int firstRow = qMax(0, v->rowAt(0));
  int lastRow = v->rowAt(v->viewport()->height() - 1);
  if (lastRow < 0) lastRow = m->rowCount() - 1;
  QSet<int> reported;
  for (int r = firstRow; r <= lastRow; ++r)
    for (int c = 0; c < m->columnCount(); ++c) {
      if (v->isColumnHidden(c) || v->isRowHidden(r) || reported.contains(c)) continue;
      // A span is painted once, with the cell it starts at.
      if (spread) {
        const SpreadSpan span = spread->SpanAt(c, r + 1);
        if (span.col != c || span.row != r + 1) continue;
      }
      const QModelIndex i = m->index(r, c);
      QStyleOptionViewItem option;
      option.initFrom(v->viewport());
      option.rect = v->visualRect(i);
      option.font = v->font();
      option.fontMetrics = QFontMetrics(v->font());
      option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
      option.features = QStyleOptionViewItem::HasDisplay;
      option.textElideMode = v->textElideMode();
      if (option.rect.width() <= 0 || option.rect.height() <= 0) continue;
      TextRecording cell(v->viewport());
      {
        QPainter p(&cell);
        v->itemDelegateForIndex(i)->paint(&p, option, i);
      }
      // The texts of a cell (a run for each font it takes) and where the
      // cell lets them show.
      double left = 0, right = 0;
      QString drawn;
      bool cut = false;
      for (const TextRecorder::Text& t : cell.Engine()->texts) {
        const QRect room = t.clip.isNull() ? option.rect : t.clip & option.rect;
        if (drawn.isEmpty()) left = t.left, right = t.right;
        left = qMin(left, t.left), right = qMax(right, t.right);
        drawn += t.text;
        cut = cut || t.left < room.left() - 0.01 || t.right > room.left() + room.width() + 0.01;
      }
      if (!cut) continue;
      const int col = spread ? spread->SpanAt(c, r + 1).col : c;
      const QString head = spread ? spread->HeadingText(0, col) : m->headerData(col, Qt::Horizontal).toString();
      Add(v, QStringLiteral("row %1 column %2 \"%3\" cuts \"%4\" mid-glyph (%5 px of text in a cell of %6)")
                 .arg(r + 1).arg(col).arg(head, drawn).arg(int(right - left + 0.5)).arg(option.rect.width()));
      reported.insert(c);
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
