// The Qt side of Spread: model, painting delegate, heading rows, the views
// (a main view and a frozen-column view laid over its left part) and the
// glue that keeps them in step with the store.
#include "SpreadParts.h"

#include <QApplication>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <climits>
#include <iterator>
#include <set>
#include <vector>

namespace {
const QColor kHeadBack(240, 240, 240);
const QColor kHeadLine(160, 160, 160);
const QColor kButtonFace(240, 240, 240);

int AlignFlags(int h, int v) {
  int f = Qt::TextSingleLine;
  f |= h == Spread::TypeHAlignRight ? Qt::AlignRight : h == Spread::TypeHAlignCenter ? Qt::AlignHCenter : Qt::AlignLeft;
  f |= v == Spread::TypeVAlignBottom ? Qt::AlignBottom : v == Spread::TypeVAlignCenter ? Qt::AlignVCenter : Qt::AlignTop;
  return f;
}

void DrawBorderSide(QPainter* p, const SpreadBorderSide& side, QPoint a, QPoint b) {
  if (side.style == Spread::BorderStyleNone) return;
  QPen pen(Spread::ToQColor(side.color));
  pen.setWidth(1);
  pen.setStyle(side.style == Spread::BorderStyleDash ? Qt::DashLine
               : side.style == Spread::BorderStyleDot ? Qt::DotLine
                                                      : Qt::SolidLine);
  p->setPen(pen);
  p->drawLine(a, b);
}

// The part of `pix` that fits `rect`, scaled down (never up) and aligned.
void DrawPicture(QPainter* p, const QRect& rect, const QPixmap& pix, int h, int v) {
  if (pix.isNull() || rect.width() <= 0 || rect.height() <= 0) return;
  QSize size = pix.deviceIndependentSize().toSize();
  if (size.width() > rect.width() || size.height() > rect.height())
    size.scale(rect.size(), Qt::KeepAspectRatio);
  const QRect target = QStyle::alignedRect(Qt::LeftToRight, Qt::Alignment(AlignFlags(h, v) & ~Qt::TextSingleLine),
                                           size, rect);
  p->drawPixmap(target, pix);
}
}  // namespace

// A cell's text as it fits its width: whole, else ending in "…" (a long name,
// a customer's name on a short bar), else, where not even one letter and the
// "…" fit, the letters that fit, whole: never a letter cut through.
QString SpreadFittedText(const QFont& font, const QString& text, int width) {
  const QFontMetricsF fm(font);  // a fraction of a pixel over is cut too
  QString line = text;
  line.replace(u'\r', u' ').replace(u'\n', u' ');
  if (fm.horizontalAdvance(line) <= width) return line;
  const QString elided = fm.elidedText(line, Qt::ElideRight, width);
  if (!elided.isEmpty() && elided != QString(QChar(0x2026))) return elided;
  QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, line);
  qsizetype fits = 0;
  for (qsizetype next = letters.toNextBoundary(); next > 0; next = letters.toNextBoundary()) {
    if (fm.horizontalAdvance(line.left(next)) > width) break;
    fits = next;
  }
  return line.left(fits);
}

// --- model --------------------------------------------------------------------

QVariant SpreadModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int col = index.column(), row = index.row() + 1;
  switch (role) {
    case Qt::DisplayRole:
      return d_->ShownText(col, row);
    case Qt::EditRole:
      return d_->ValueText(col, row);
    case Qt::ToolTipRole: {
      const QString note = d_->NoteOf(col, row);
      return note.isEmpty() ? QVariant() : QVariant(note);
    }
    default:
      return {};
  }
}

bool SpreadModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  d_->UserEdited(index.column(), index.row() + 1, value.toString());
  return true;
}

Qt::ItemFlags SpreadModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (d_->Editable(index.column(), index.row() + 1)) f |= Qt::ItemIsEditable;
  return f;
}

void SpreadModel::Reset() {
  beginResetModel();
  rows_ = d_->maxRows;
  cols_ = d_->maxCols + 1;
  endResetModel();
}

void SpreadModel::ResizeRows(int rows) {
  if (rows > rows_) {
    beginInsertRows({}, rows_, rows - 1);
    rows_ = rows;
    endInsertRows();
  } else if (rows < rows_) {
    beginRemoveRows({}, rows, rows_ - 1);
    rows_ = rows;
    endRemoveRows();
  }
}

void SpreadModel::CellsChanged(int col1, int row1, int col2, int row2) {
  // A list that colours or fills its rows one cell at a time would tell the
  // views thousands of times; they hear of the block once, back in the event loop.
  if (changed_) {
    changedFrom_ = {std::min(changedFrom_.first, col1), std::min(changedFrom_.second, row1)};
    changedTo_ = {std::max(changedTo_.first, col2), std::max(changedTo_.second, row2)};
    return;
  }
  changed_ = true;
  changedFrom_ = {col1, row1};
  changedTo_ = {col2, row2};
  QMetaObject::invokeMethod(this, &SpreadModel::TellChanged, Qt::QueuedConnection);
}

void SpreadModel::TellChanged() {
  if (!changed_) return;
  changed_ = false;
  if (rows_ == 0 || cols_ == 0) return;
  const int col1 = std::clamp(changedFrom_.first, 0, cols_ - 1), col2 = std::clamp(changedTo_.first, 0, cols_ - 1);
  const int row1 = std::clamp(changedFrom_.second - 1, 0, rows_ - 1), row2 = std::clamp(changedTo_.second - 1, 0, rows_ - 1);
  emit dataChanged(index(row1, col1), index(row2, col2), {Qt::DisplayRole});
}

// --- painting --------------------------------------------------------------------

void SpreadDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const bool selected = option.state & QStyle::State_Selected;
  PaintCell(painter, option.rect, index.column(), index.row() + 1, selected);
}

void SpreadDelegate::PaintCell(QPainter* p, const QRect& rect, int col, int row, bool selected) const {
  const SpreadCellSettings& c = d_->cells;
  const SpreadSpan span = d_->SpanAt(col, row);
  const int lastCol = span.col + span.numCols - 1, lastRow = span.row + span.numRows - 1;
  // No save/restore or clipping: every cell sets what it draws with, and text
  // and pictures keep inside their rectangles.

  if (col == 0) {
    // Row-header column: drawn like a heading.
    const quint32* back = c.back.Get(0, row);
    p->fillRect(rect, back ? Spread::ToQColor(*back) : kHeadBack);
    p->setPen(kHeadLine);
    p->drawLine(rect.topRight(), rect.bottomRight());
    p->drawLine(rect.bottomLeft(), rect.bottomRight());
    p->setFont(d_->CellFont(0, row));
    const quint32* fore = c.fore.Get(0, row);
    p->setPen(fore ? Spread::ToQColor(*fore) : QColor(Qt::black));
    p->drawText(rect.adjusted(2, 0, -2, 0), AlignFlags(d_->HAlignAt(0, row), d_->VAlignAt(0, row)),
                d_->ShownText(0, row));
    return;
  }

  const int mode = d_->look.operationMode;
  const bool active = col == d_->activeCol && row == d_->activeRow;
  const bool rowMode = mode == Spread::OperationModeRow || mode == Spread::OperationModeSingle;
  // Row modes colour the whole selected row; cell modes the block but not the active cell.
  const bool showSel = selected && (rowMode || !active);

  const quint32* back = c.back.Get(col, row);
  QColor backColor = showSel ? Spread::ToQColor(d_->look.selBack) : back ? Spread::ToQColor(*back) : QColor(Qt::white);
  p->fillRect(rect, backColor);

  const int type = d_->CellTypeAt(col, row);
  const QRect inner = rect.adjusted(2, 1, -2, -1);
  // The alignment is looked up only for what shows: most cells of a board are empty.
  const auto h = [&] { return d_->HAlignAt(col, row); };
  const auto v = [&] { return d_->VAlignAt(col, row); };

  if (type == Spread::CellTypePicture) {
    const SpreadPicture* pic = c.picture.Get(col, row);
    if (pic && !pic->frames.isEmpty())
      DrawPicture(p, rect.adjusted(1, 1, -1, -1), pic->frames[d_->blinkPhase % pic->frames.size()], h(), v());
  } else if (type == Spread::CellTypeButton) {
    const QRect face = rect.adjusted(1, 1, -2, -2);
    const bool down = d_->pressedCol == col && d_->pressedRow == row;
    p->fillRect(face, Spread::ToQColor(c.btnColor.Value(col, row, Spread::FromQColor(kButtonFace))));
    const int shadow = c.btnShadow.Value(col, row, 2);
    if (shadow > 0) {
      p->setPen(down ? QColor(Qt::white) : QColor(128, 128, 128));
      p->drawLine(face.bottomLeft(), face.bottomRight());
      p->drawLine(face.topRight(), face.bottomRight());
    }
    p->setPen(Spread::ToQColor(c.btnBorder.Value(col, row, 0)));
    p->drawRect(face);
    QRect content = face.adjusted(2, 1, -2, -1).translated(down ? 1 : 0, down ? 1 : 0);
    const QPixmap pix = c.btnPicture.Value(col, row, QPixmap());
    const QString caption = c.btnText.Value(col, row, QString());
    if (!pix.isNull() && caption.isEmpty()) {
      DrawPicture(p, content, pix, Spread::TypeHAlignCenter, Spread::TypeVAlignCenter);
    } else {
      if (!pix.isNull()) {
        const int w = pix.deviceIndependentSize().toSize().width();
        DrawPicture(p, QRect(content.left(), content.top(), w, content.height()), pix, Spread::TypeHAlignLeft,
                    Spread::TypeVAlignCenter);
        content.setLeft(content.left() + w + 2);
      }
      // A caption alone may use the whole face: a short one ("수정", "x") in a
      // narrow column shows whole; one wider than the face is fitted.
      const QRect room = pix.isNull() ? face.translated(down ? 1 : 0, down ? 1 : 0) : content;
      p->setFont(d_->CellFont(col, row));
      p->setPen(Spread::ToQColor(c.btnTextColor.Value(col, row, 0)));
      p->drawText(room, Qt::AlignCenter | Qt::TextSingleLine, SpreadFittedText(p->font(), caption, room.width()));
    }
  } else {
    const QString text = d_->ShownText(col, row);
    if (!text.isEmpty()) {
      p->setFont(d_->CellFont(col, row));
      QColor fore = Qt::black;
      if (showSel) fore = Spread::ToQColor(d_->look.selFore);
      else if (const quint32* fc = c.fore.Get(col, row)) fore = Spread::ToQColor(*fc);
      if (!showSel && (type == Spread::CellTypeNumber || type == Spread::CellTypeCurrency) &&
          c.negRed.Value(col, row, false) && text.startsWith(u'-'))
        fore = Qt::red;
      p->setPen(fore);
      p->drawText(inner, AlignFlags(h(), v()), SpreadFittedText(p->font(), text, inner.width()));
    }
  }

  // Grid lines on the right and bottom edges, then borders of the cell (a
  // span takes each side from the cell on that side).
  p->setPen(Spread::ToQColor(d_->look.gridColor));
  if (d_->look.gridShowVert) p->drawLine(rect.topRight(), rect.bottomRight());
  if (d_->look.gridShowHoriz) p->drawLine(rect.bottomLeft(), rect.bottomRight());
  const SpreadBorderSide none;
  DrawBorderSide(p, c.borderLeft.Value(span.col, span.row, none), rect.topLeft(), rect.bottomLeft());
  DrawBorderSide(p, c.borderRight.Value(lastCol, span.row, none), rect.topRight(), rect.bottomRight());
  DrawBorderSide(p, c.borderTop.Value(span.col, span.row, none), rect.topLeft(), rect.topRight());
  DrawBorderSide(p, c.borderBottom.Value(span.col, lastRow, none), rect.bottomLeft(), rect.bottomRight());

  if (active && !rowMode && d_->view && d_->view->hasFocus()) {
    QPen pen(Qt::black);
    pen.setStyle(Qt::DotLine);
    p->setPen(pen);
    p->drawRect(rect.adjusted(0, 0, -1, -1));
  }
}

// --- editing ----------------------------------------------------------------------

QWidget* SpreadDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
  const int col = index.column(), row = index.row() + 1;
  auto* e = new QLineEdit(parent);
  e->setFrame(false);
  e->setFont(d_->BaseFont());
  const int type = d_->CellTypeAt(col, row);
  const int h = d_->HAlignAt(col, row);
  e->setAlignment(h == Spread::TypeHAlignRight ? Qt::AlignRight : h == Spread::TypeHAlignCenter ? Qt::AlignHCenter : Qt::AlignLeft);
  if (type == Spread::CellTypeNumber || type == Spread::CellTypeCurrency) {
    static const QRegularExpression number(QStringLiteral(R"(-?[0-9,]*\.?[0-9]*)"));
    e->setValidator(new QRegularExpressionValidator(number, e));
  } else if (const int* len = d_->cells.maxEditLen.Get(col, row); len && *len > 0) {
    e->setMaxLength(*len);
  }
  return e;
}

void SpreadDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* e = qobject_cast<QLineEdit*>(editor)) e->setText(d_->ValueText(index.column(), index.row() + 1));
}

void SpreadDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  if (auto* e = qobject_cast<QLineEdit*>(editor)) model->setData(index, e->text(), Qt::EditRole);
}

void SpreadDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const {
  editor->setGeometry(option.rect.adjusted(0, 0, -1, -1));
}

bool SpreadDelegate::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(event);
    const int key = ke->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && qobject_cast<QWidget*>(object)) {
      // The edit ends first, so a handler of the key reads the new text.
      auto* editor = static_cast<QWidget*>(object);
      emit commitData(editor);
      emit closeEditor(editor, QAbstractItemDelegate::NoHint);
      d_->HandleKey(ke);
      return true;
    }
    if (d_->HandleKey(ke)) return true;
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

// --- heading rows --------------------------------------------------------------------

SpreadHeaderView::SpreadHeaderView(SpreadData* d, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), d_(d) {
  setSectionsClickable(false);
  setHighlightSections(false);
  setMinimumSectionSize(0);
  setDefaultAlignment(Qt::AlignCenter);
  setMouseTracking(true);
}

QSize SpreadHeaderView::sizeHint() const {
  // The height is the heading rows'; the view reads nothing else. The base
  // class would measure the section captions after every reset of the
  // model only to find a height that is replaced here.
  return QSize(length(), d_->HeadingHeightPixels());
}

bool SpreadHeaderView::CellAt(const QPoint& pos, int& col, int& row) const {
  const int logical = logicalIndexAt(pos.x());
  if (logical < 0) return false;
  const int h0 = SpreadData::RowUnitsToPixels(d_->look.headRowHeight[0]);
  row = (d_->look.colHeaderRows > 1 && pos.y() >= h0) ? Spread::SpreadHeader2 : Spread::SpreadHeader;
  const SpreadSpan s = d_->SpanAt(logical, row);
  col = s.col;
  row = s.row;
  return true;
}

void SpreadHeaderView::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), kHeadBack);
  if (count() == 0) return;
  const int rows = std::clamp(d_->look.colHeaderRows, 1, 2);
  const int h0 = SpreadData::RowUnitsToPixels(d_->look.headRowHeight[0]);
  const int h1 = rows > 1 ? SpreadData::RowUnitsToPixels(d_->look.headRowHeight[1]) : 0;
  int first = visualIndexAt(0), last = visualIndexAt(viewport()->width() - 1);
  if (first < 0) first = 0;
  if (last < 0) last = count() - 1;
  std::set<quint64> done;
  for (int hr = 0; hr < rows; ++hr) {
    const int rowKey = hr == 0 ? Spread::SpreadHeader : Spread::SpreadHeader2;
    for (int vi = first; vi <= last; ++vi) {
      const int logical = logicalIndex(vi);
      if (logical < 0 || isSectionHidden(logical)) continue;
      const SpreadSpan s = d_->SpanAt(logical, rowKey);
      if (!done.insert(SpreadData::Key(s.col, s.row)).second) continue;
      int width = 0;
      for (int c = s.col; c < s.col + s.numCols && c < count(); ++c)
        if (!isSectionHidden(c)) width += sectionSize(c);
      const int x = sectionViewportPosition(s.col);
      const int topIndex = SpreadData::HeadIndex(s.row);
      const int y = topIndex == 0 ? 0 : h0;
      int height = topIndex == 0 ? h0 : h1;
      if (topIndex == 0 && s.numRows > 1 && rows > 1) height += h1;
      const QRect r(x, y, width, height);
      if (width <= 0 || height <= 0) continue;
      const quint32* back = d_->cells.back.Get(s.col, s.row);
      p.fillRect(r, back ? Spread::ToQColor(*back) : kHeadBack);
      p.setPen(kHeadLine);
      p.drawLine(r.topRight(), r.bottomRight());
      p.drawLine(r.bottomLeft(), r.bottomRight());
      const QString text = d_->ShownText(s.col, s.row);
      if (text.isEmpty()) continue;
      p.setFont(d_->CellFont(s.col, s.row));
      const quint32* fore = d_->cells.fore.Get(s.col, s.row);
      p.setPen(fore ? Spread::ToQColor(*fore) : QColor(Qt::black));
      p.save();
      p.setClipRect(r);
      p.drawText(r.adjusted(2, 0, -2, 0), AlignFlags(d_->HAlignAt(s.col, s.row), d_->VAlignAt(s.col, s.row)), text);
      p.restore();
    }
  }
}

void SpreadHeaderView::mouseReleaseEvent(QMouseEvent* e) {
  const bool resizing = cursor().shape() == Qt::SplitHCursor;
  QHeaderView::mouseReleaseEvent(e);
  int col, row;
  if (!resizing && e->button() == Qt::LeftButton && CellAt(e->position().toPoint(), col, row)) emit d_->q->Click(col, 0);
}

void SpreadHeaderView::mouseDoubleClickEvent(QMouseEvent* e) {
  int col, row;
  if (e->button() == Qt::LeftButton && CellAt(e->position().toPoint(), col, row)) emit d_->q->DblClick(col, 0);
  QHeaderView::mouseDoubleClickEvent(e);
}

// --- views ------------------------------------------------------------------------------

SpreadView::SpreadView(SpreadData* d, bool frozen, QWidget* parent)
    : QTableView(parent), d_(d), frozen_(frozen), heading_(new SpreadHeaderView(d, this)) {
  setHorizontalHeader(heading_);
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setShowGrid(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  if (frozen) {
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
}

bool SpreadView::CellAt(const QPoint& pos, int& col, int& row) const {
  const QModelIndex idx = indexAt(pos);
  if (!idx.isValid()) return false;
  col = idx.column();
  row = idx.row() + 1;
  return true;
}

void SpreadView::mousePressEvent(QMouseEvent* e) {
  int col, row;
  if (!CellAt(e->position().toPoint(), col, row)) {
    clickCol_ = clickRow_ = -1;
    QTableView::mousePressEvent(e);
    return;
  }
  if (!d_->AllowLeave(col, row)) {
    e->accept();
    return;
  }
  if (frozen_ && d_->view) d_->view->setFocus(Qt::MouseFocusReason);
  if (e->button() == Qt::LeftButton && d_->CellTypeAt(col, row) == Spread::CellTypeButton) {
    d_->pressedCol = col;
    d_->pressedRow = row;
  }
  clickArmed_ = e->button() == Qt::LeftButton;
  clickCol_ = col;
  clickRow_ = row;
  pressTime_ = e->timestamp();
  pressAt_ = e->globalPosition();
  // The pressed view waits a double click's time before it scrolls a cut
  // row into view; the other view, which follows the same current cell, must
  // not scroll it under the pointer at once either.
  SpreadView* other = frozen_ ? d_->view : d_->frozen;
  const bool otherScrolls = other && other->hasAutoScroll();
  if (otherScrolls) other->setAutoScroll(false);
  QTableView::mousePressEvent(e);
  if (otherScrolls) other->setAutoScroll(true);
  if (d_->pressedCol >= 0) viewport()->update();
}

void SpreadView::mouseReleaseEvent(QMouseEvent* e) {
  QTableView::mouseReleaseEvent(e);
  int col, row;
  const bool over = CellAt(e->position().toPoint(), col, row) && col == clickCol_ && row == clickRow_;
  const bool armed = clickArmed_ && e->button() == Qt::LeftButton;
  const bool button = d_->pressedCol == clickCol_ && d_->pressedRow == clickRow_;
  clickArmed_ = false;
  if (d_->pressedCol >= 0) {
    d_->pressedCol = d_->pressedRow = -1;
    viewport()->update();
  }
  if (!armed || !over) return;
  if (button) emit d_->q->ButtonClicked(col, row, 0);
  else emit d_->q->Click(col, row);
}

void SpreadView::mouseDoubleClickEvent(QMouseEvent* e) {
  int col, row;
  if (e->button() == Qt::LeftButton && CellAt(e->position().toPoint(), col, row)) {
    // A double click is two presses at one spot of the screen: it acts on
    // the cell its first press was on, even when the rows moved in between.
    const QStyleHints* hints = QGuiApplication::styleHints();
    const bool ownPress = clickCol_ >= 0 && e->timestamp() - pressTime_ <= quint64(hints->mouseDoubleClickInterval()) &&
                          (e->globalPosition() - pressAt_).manhattanLength() <= hints->mouseDoubleClickDistance();
    const bool moved = ownPress && (col != clickCol_ || row != clickRow_);
    if (moved) {
      col = clickCol_;
      row = clickRow_;
    }
    if (d_->CellTypeAt(col, row) == Spread::CellTypeButton) {
      // A quick second click on a button is one more click.
      d_->pressedCol = col;
      d_->pressedRow = row;
      clickArmed_ = true;
      clickCol_ = col;
      clickRow_ = row;
      return;
    }
    emit d_->q->DblClick(col, row);
    // A handler that hid or moved the row puts another one under the
    // pointer: the view's own handling would press that one, and its
    // release would click (tick) an item nobody picked.
    int nowCol = -1, nowRow = -1;
    const bool still = CellAt(e->position().toPoint(), nowCol, nowRow) && nowCol == col && nowRow == row;
    if (moved || !still) {
      clickArmed_ = false;
      e->accept();
      return;
    }
  }
  QTableView::mouseDoubleClickEvent(e);
}

void SpreadView::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  if (d_->tip && d_->tip->isVisible()) {
    int col, row;
    if (!CellAt(pos, col, row) || d_->tip->property("col").toInt() != col || d_->tip->property("row").toInt() != row)
      d_->HideTip();
  }
  int buttons = 0;
  if (e->buttons() & Qt::LeftButton) buttons |= 1;
  if (e->buttons() & Qt::RightButton) buttons |= 2;
  if (e->buttons() & Qt::MiddleButton) buttons |= 4;
  const QPoint inSpread = d_->q->mapFromGlobal(e->globalPosition().toPoint());
  emit d_->q->MouseMove(buttons, SpreadShiftMask(e->modifiers()), inSpread.x(), inSpread.y());
  QTableView::mouseMoveEvent(e);
}

void SpreadView::keyPressEvent(QKeyEvent* e) {
  if (d_->HandleKey(e)) {
    e->accept();
    return;
  }
  QTableView::keyPressEvent(e);
}

bool SpreadView::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* he = static_cast<QHelpEvent*>(e);
    int col, row;
    if (CellAt(he->pos(), col, row)) d_->ShowTip(he->globalPos(), col, row);
    else d_->HideTip();
    return true;
  }
  if (e->type() == QEvent::Leave) d_->HideTip();
  return QTableView::viewportEvent(e);
}

QModelIndex SpreadView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex next = QTableView::moveCursor(action, modifiers);
  const QModelIndex cur = currentIndex();
  if (next.isValid() && next != cur && !d_->AllowLeave(next.column(), next.row() + 1)) return cur;
  return next;
}

void SpreadView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (current.isValid()) {
    d_->activeCol = current.column();
    d_->activeRow = current.row() + 1;
  }
  // The other view paints the active cell and row too.
  SpreadView* other = frozen_ ? d_->view : d_->frozen;
  if (other) other->viewport()->update();
}

void SpreadView::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  if (dx && !frozen_ && d_->frozen) d_->frozen->viewport()->update();
}

void SpreadView::Refit() { updateGeometries(); }

// --- painting the views ------------------------------------------------------------------

namespace {

// The selected blocks of a paint, as model rows and columns: the selection
// model answers one cell at a time through its persistent indexes.
class SpreadSelectedBlocks {
 public:
  explicit SpreadSelectedBlocks(const QItemSelectionModel* m) {
    if (!m) return;
    for (const QItemSelectionRange& r : m->selection()) blocks_.push_back({r.top(), r.bottom(), r.left(), r.right()});
  }
  bool Has(int rowIndex, int col) const {
    for (const Block& b : blocks_)
      if (rowIndex >= b.top && rowIndex <= b.bottom && col >= b.left && col <= b.right) return true;
    return false;
  }

 private:
  struct Block {
    int top, bottom, left, right;
  };
  std::vector<Block> blocks_;
};

// A data cell that shows its back colour and the grid lines alone (no text,
// picture, button or border side), with that colour; not for the active or
// a selected cell.
bool SpreadPlainCell(const SpreadData& d, int col, int row, quint32* color) {
  if (size_t(col) >= d.text.size() || !d.text[size_t(col)].IsEmpty(row - 1)) return false;
  if (!d.formulas.empty() && d.formulas.count(SpreadData::Key(col, row))) return false;
  const int type = d.CellTypeAt(col, row);
  if (type == Spread::CellTypePicture || type == Spread::CellTypeButton) return false;
  const SpreadCellSettings& c = d.cells;
  for (const CellLayer<SpreadBorderSide>* side : {&c.borderLeft, &c.borderRight, &c.borderTop, &c.borderBottom})
    if (const SpreadBorderSide* b = side->Get(col, row); b && b->style != Spread::BorderStyleNone) return false;
  const quint32* back = c.back.Get(col, row);
  *color = back ? *back : Spread::Rgb(255, 255, 255);
  return true;
}

// A span of the store over a row's columns, and whether the view holds it
// (the frozen view holds the spans of its own columns only; a span cut to
// one cell by the grid's size is none).
struct SpreadRowSpan {
  int first, last;
  bool inView;
};

}  // namespace

void SpreadView::paintEvent(QPaintEvent* e) {
  QHeaderView* hh = horizontalHeader();
  QHeaderView* vh = verticalHeader();
  QPainter p(viewport());
  if (d_->dying || hh->count() == 0 || vh->count() == 0) return;
  const SpreadData& d = *d_;
  // What lies right of the last column and below the last row is the grey area.
  const int lastX = hh->length() - hh->offset() - 1, lastY = vh->length() - vh->offset() - 1;
  QRect bound = e->rect();
  bound.setRight(std::min(bound.right(), lastX));
  bound.setBottom(std::min(bound.bottom(), lastY));
  if (!bound.isValid()) return;
  const auto sectionRange = [](const QHeaderView* h, int from, int to, int* first, int* last) {
    *first = h->visualIndexAt(from);
    *last = h->visualIndexAt(to);
    if (*last < 0) *last = h->count() - 1;
  };
  int c0, c1, r0, r1;
  sectionRange(hh, bound.left(), bound.right(), &c0, &c1);
  sectionRange(vh, bound.top(), bound.bottom(), &r0, &r1);
  if (c0 < 0) c0 = 0;
  if (r0 < 0 || r0 > r1) return;
  // Sections are never moved: a visual index is the logical one.
  struct Section {
    int pos, size;
    bool hidden;
  };
  const auto sections = [](const QHeaderView* h, int first, int last) {
    std::vector<Section> s;
    s.reserve(size_t(last - first + 1));
    for (int i = first; i <= last; ++i) s.push_back({h->sectionViewportPosition(i), h->sectionSize(i), h->isSectionHidden(i)});
    return s;
  };
  const std::vector<Section> cols = sections(hh, c0, c1), rows = sections(vh, r0, r1);
  const int width = c1 - c0 + 1;
  std::vector<char> drawn(size_t(width) * size_t(r1 - r0 + 1), 0);
  const auto bit = [&](int ri, int c) -> char& { return drawn[size_t(ri - r0) * size_t(width) + size_t(c - c0)]; };
  const SpreadSelectedBlocks selection(selectionModel());
  const int spanCols = frozen_ ? std::min(d.maxCols, d.look.colsFrozen) : d.maxCols;
  const QRegion region = e->region();

  // The spans of a data row as the view holds them, by first column.
  std::vector<SpreadRowSpan> rowSpans;
  const auto spansOf = [&](int row) {
    rowSpans.clear();
    const auto r = d.spanRows.constFind(row);
    if (r == d.spanRows.cend()) return;
    for (const auto& [first, anchor] : *r) {
      const auto it = d.spans.constFind(anchor);
      if (it == d.spans.cend()) continue;
      const SpreadSpan& s = *it;
      const int n = std::min(s.numRows, d.maxRows - s.row + 1) * std::min(s.numCols, d.maxCols - s.col + 1);
      rowSpans.push_back({s.col, s.col + s.numCols - 1, s.col <= spanCols && n > 1});
    }
  };

  // The columns and rows of the grid that a dirty rectangle reaches, within
  // the painted range; false when it reaches none.
  const auto cellsOf = [&](const QRect& dirty, int* ac0, int* ac1, int* ar0, int* ar1) {
    QRect area = dirty;
    area.setRight(std::min(area.right(), lastX));
    area.setBottom(std::min(area.bottom(), lastY));
    if (!area.isValid()) return false;
    sectionRange(hh, area.left(), area.right(), ac0, ac1);
    sectionRange(vh, area.top(), area.bottom(), ar0, ar1);
    *ac0 = std::max(*ac0, c0);
    *ac1 = std::min(*ac1, c1);
    return *ar0 >= 0 && *ar0 <= *ar1 && *ac0 <= *ac1;
  };

  // The spans first, each once, as the view's own painting does.
  std::vector<quint64> painted;
  QRegion spanArea;
  for (const QRect& dirty : region) {
    int ac0, ac1, ar0, ar1;
    if (!cellsOf(dirty, &ac0, &ac1, &ar0, &ar1)) continue;
    for (int ri = ar0; ri <= ar1 && ri <= r1; ++ri) {
      if (rows[size_t(ri - r0)].hidden) continue;
      const auto r = d.spanRows.constFind(ri + 1);
      if (r == d.spanRows.cend()) continue;
      for (const auto& [first, anchor] : *r) {
        if (first > ac1) break;
        const auto it = d.spans.constFind(anchor);
        if (it == d.spans.cend()) continue;
        const SpreadSpan& s = *it;
        const int lastCol = std::min(s.col + s.numCols - 1, d.maxCols), lastRow = std::min(s.row + s.numRows - 1, d.maxRows);
        if (lastCol < ac0 || s.col > spanCols || (lastCol - s.col + 1) * (lastRow - s.row + 1) <= 1) continue;
        if (std::find(painted.begin(), painted.end(), anchor) != painted.end()) continue;
        const int x = hh->sectionViewportPosition(s.col), y = vh->sectionViewportPosition(s.row - 1);
        const QRect rect(x, y, hh->sectionViewportPosition(lastCol) + hh->sectionSize(lastCol) - x,
                         vh->sectionViewportPosition(lastRow - 1) + vh->sectionSize(lastRow - 1) - y);
        if (!region.intersects(rect)) continue;
        painted.push_back(anchor);
        d.delegate->PaintCell(&p, rect, s.col, s.row, selection.Has(s.row - 1, s.col));
        spanArea += rect;
        for (int sr = std::max(s.row - 1, r0); sr <= std::min(lastRow - 1, r1); ++sr)
          for (int sc = std::max(s.col, c0); sc <= std::min(lastCol, c1); ++sc) bit(sr, sc) = 1;
      }
    }
  }

  const bool vert = d.look.gridShowVert, horiz = d.look.gridShowHoriz;
  const QColor grid = Spread::ToQColor(d.look.gridColor);
  std::vector<QLine> lines;
  for (const QRect& dirty : region) {
    int ac0, ac1, ar0, ar1;
    if (!cellsOf(dirty, &ac0, &ac1, &ar0, &ar1)) continue;
    for (int ri = ar0; ri <= ar1 && ri <= r1; ++ri) {
      const Section& rs = rows[size_t(ri - r0)];
      if (rs.hidden) continue;
      const int row = ri + 1, y = rs.pos, h = rs.size;
      spansOf(row);
      size_t next = 0;  // the first span of the row not ended before the column
      for (int c = ac0; c <= ac1;) {
        const Section& cs = cols[size_t(c - c0)];
        if (cs.hidden || bit(ri, c)) {
          ++c;
          continue;
        }
        while (next < rowSpans.size() && rowSpans[next].last < c) ++next;
        const bool inSpan = next < rowSpans.size() && rowSpans[next].first <= c;
        if (inSpan && rowSpans[next].inView) {
          // Painted above, or out of the dirty area.
          c = rowSpans[next].last + 1;
          continue;
        }
        const QRect rect(cs.pos, y, cs.size, h);
        quint32 back = 0;
        bit(ri, c) = 1;
        const auto plain = [&](int col, const Section& s, quint32* color) {
          return col >= 1 && s.size > 0 && !(col == d.activeCol && row == d.activeRow) && !selection.Has(ri, col) &&
                 SpreadPlainCell(d, col, row, color);
        };
        if (h > 0 && !inSpan && plain(c, cs, &back)) {
          // A run: the cells up to the next span or the next cell that shows
          // anything else, as each of them would paint itself.
          const int stop = next < rowSpans.size() ? rowSpans[next].first : INT_MAX;
          int right = cs.pos + cs.size - 1;
          lines.clear();
          if (vert) lines.emplace_back(right, y, right, y + h - 1);
          int k = c + 1;
          for (; k <= ac1 && k < stop; ++k) {
            const Section& ks = cols[size_t(k - c0)];
            if (ks.hidden) continue;
            quint32 other = 0;
            if (bit(ri, k) || !plain(k, ks, &other) || other != back) break;
            bit(ri, k) = 1;
            right = ks.pos + ks.size - 1;
            if (vert) lines.emplace_back(right, y, right, y + h - 1);
          }
          p.fillRect(QRect(QPoint(cs.pos, y), QPoint(right, y + h - 1)), Spread::ToQColor(back));
          if (vert || horiz) p.setPen(grid);
          if (vert) p.drawLines(lines.data(), int(lines.size()));
          if (horiz) p.drawLine(QPoint(cs.pos, y + h - 1), QPoint(right, y + h - 1));
          c = k;
          continue;
        }
        if (cs.size == 0 || h == 0) {
          // An empty rectangle draws its lines outside itself, where the
          // view keeps the spans out.
          p.save();
          p.setClipRegion(QRegion(viewport()->rect()) - spanArea);
          d.delegate->PaintCell(&p, rect, c, row, selection.Has(ri, c));
          p.restore();
        } else {
          d.delegate->PaintCell(&p, rect, c, row, selection.Has(ri, c));
        }
        ++c;
      }
    }
  }
}

// --- keeping the views in step ------------------------------------------------------------

bool SpreadData::Held() {
  if (!redraw) {
    pendingReset = true;
    return true;
  }
  // A layout still owed (a new grid's first) comes first, and does it all.
  if (pendingReset) {
    Relayout();
    return true;
  }
  return false;
}

void SpreadData::Settle() {
  if (redraw && pendingReset && !dying) Relayout();
}

void SpreadData::CellsChanged(int col1, int row1, int col2, int row2) {
  if (dying) return;
  if (!redraw) {
    pendingRepaint = true;
    return;
  }
  if (row1 < 0 || row2 < 0) {
    Repaint();
    return;
  }
  if (!formulas.empty()) {
    // Totals may depend on any cell.
    Repaint();
    return;
  }
  model->CellsChanged(col1 == -1 ? 0 : col1, row1 == -1 ? 1 : row1, col2 == -1 ? maxCols : col2,
                      row2 == -1 ? maxRows : row2);
}

void SpreadData::Repaint() {
  if (dying) return;
  if (!redraw) {
    pendingRepaint = true;
    return;
  }
  for (SpreadView* v : Views()) {
    v->viewport()->update();
    v->Heading()->viewport()->update();
  }
}

void SpreadData::ApplyLook() {
  const QFont f = BaseFont();
  const bool rowMode = look.operationMode == Spread::OperationModeRow || look.operationMode == Spread::OperationModeSingle;
  QPalette pal = view->palette();
  pal.setColor(QPalette::Base, Spread::ToQColor(look.grayBack));
  auto policy = [this](int bit) {
    if (!(look.scrollBars & bit)) return Qt::ScrollBarAlwaysOff;
    return look.scrollBarExtMode ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
  };
  view->setHorizontalScrollBarPolicy(policy(1));
  view->setVerticalScrollBarPolicy(policy(2));
  for (SpreadView* v : Views()) {
    // Setting the font again resolves it anew for every child and drops the
    // headings' measured sizes: only a change is set.
    if (!v->testAttribute(Qt::WA_SetFont) || appliedFont_ != f) v->setFont(f);
    // The same palette again is propagated to every child all the same.
    if (!v->testAttribute(Qt::WA_SetPalette) || v->palette() != pal) v->setPalette(pal);
    v->setSelectionBehavior(rowMode ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    v->setSelectionMode(look.operationMode == Spread::OperationModeNormal ? QAbstractItemView::ContiguousSelection
                                                                         : QAbstractItemView::SingleSelection);
    v->setEditTriggers(look.operationMode == Spread::OperationModeNormal
                           ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed
                           : QAbstractItemView::NoEditTriggers);
    v->Heading()->setVisible(look.colHeadersShow);
    const auto resize = look.userResizeCol == 2 ? QHeaderView::Fixed : QHeaderView::Interactive;
    if (v->Heading()->sectionResizeMode(0) != resize || v->Heading()->count() == 0)
      v->Heading()->setSectionResizeMode(resize);
    v->Refit();
  }
  appliedFont_ = f;
}

void SpreadData::Restyle() {
  if (dying) return;
  if (Held()) return;
  ApplyLook();
  SetActive(activeCol, activeRow);
  UpdateFrozen();
  Repaint();
}

void SpreadData::ApplyColumn(int col) {
  if (dying) return;
  if (Held()) return;
  if (col < 0 || col > maxCols) return;
  const bool hidden = (col == 0 && !look.rowHeadersShow) || (col < int(colHidden.size()) && colHidden[size_t(col)]);
  const int px = ColUnitsToPixels(ColWidthUnits(col));
  for (SpreadView* v : Views()) {
    const bool hide = hidden || (v == frozen && col > look.colsFrozen);
    // Shown first: a section shown again takes back the width it had when it
    // was hidden, whatever was set meanwhile (a hidden one reads as 0 wide).
    if (v->isColumnHidden(col) != hide) v->setColumnHidden(col, hide);
    if (!hide && v->columnWidth(col) != px) v->setColumnWidth(col, px);
  }
}

void SpreadData::ApplyRow(int row) {
  if (dying) return;
  if (Held()) return;
  if (row < 1 || row > maxRows) return;
  const bool hidden = rowHidden[size_t(row - 1)];
  const int px = RowUnitsToPixels(RowHeightUnits(row));
  for (SpreadView* v : Views()) {
    if (!hidden && v->rowHeight(row - 1) != px) v->setRowHeight(row - 1, px);
    if (v->isRowHidden(row - 1) != hidden) v->setRowHidden(row - 1, hidden);
  }
}

void SpreadData::ApplySpans() {
  if (dying) return;
  if (Held()) return;
  for (int i = 0; i < 2; ++i) {
    SpreadView* v = i == 0 ? view : frozen;
    if (!v) {
      viewSpans[i].clear();
      continue;
    }
    // The frozen view shows the frozen columns alone: a board's bars to
    // their right cost it nothing.
    const int lastCol = v == frozen ? std::min(maxCols, look.colsFrozen) : maxCols;
    std::vector<ViewSpan> wanted;
    wanted.reserve(spans.size());
    for (const SpreadSpan& s : std::as_const(spans)) {
      if (s.row < 1 || s.row > maxRows || s.col > lastCol) continue;
      const int rows = std::min(s.numRows, maxRows - s.row + 1);
      const int cols = std::min(s.numCols, maxCols - s.col + 1);
      if (rows * cols > 1) wanted.push_back({s.row - 1, s.col, rows, cols});
    }
    std::sort(wanted.begin(), wanted.end());
    // A refresh lays out mostly the spans the view holds: only the changes
    // reach it (a span of one cell takes one away).
    std::vector<ViewSpan>& held = viewSpans[i];
    std::vector<ViewSpan> gone, come;
    if (viewSpansKnown) {
      std::set_difference(held.begin(), held.end(), wanted.begin(), wanted.end(), std::back_inserter(gone));
      std::set_difference(wanted.begin(), wanted.end(), held.begin(), held.end(), std::back_inserter(come));
    }
    if (!viewSpansKnown || gone.size() + come.size() >= wanted.size()) {
      v->clearSpans();
      for (const ViewSpan& w : wanted) v->setSpan(w[0], w[1], w[2], w[3]);
    } else {
      for (const ViewSpan& g : gone) v->setSpan(g[0], g[1], 1, 1);
      for (const ViewSpan& c : come) v->setSpan(c[0], c[1], c[2], c[3]);
    }
    held = std::move(wanted);
  }
  viewSpansKnown = true;
  Repaint();
}

void SpreadData::UpdateFrozen() {
  if (dying) return;
  if (Held()) return;
  if (!frozen) {
    if (FrozenDue()) Relayout();
    return;
  }
  int width = 0;
  for (int c = 0; c <= look.colsFrozen && c <= maxCols; ++c)
    if (!frozen->isColumnHidden(c)) width += frozen->columnWidth(c);
  if (width == 0) {
    frozen->hide();
    return;
  }
  const int fw = view->frameWidth();
  const int head = look.colHeadersShow ? HeadingHeightPixels() : 0;
  frozen->setGeometry(fw, fw, std::min(width, view->viewport()->width()), view->viewport()->height() + head);
  frozen->show();
}

void SpreadData::Relayout() {
  if (dying) return;
  if (!redraw) {
    pendingReset = true;
    return;
  }
  pendingReset = pendingRepaint = false;
  if (FrozenDue()) MakeFrozen();
  const int vpos = view->verticalScrollBar()->value();
  const int hpos = view->horizontalScrollBar()->value();
  model->Reset();
  // The reset's delayed layout would otherwise run later and undo the sizes.
  for (SpreadView* v : Views()) v->Heading()->doItemsLayout();
  ApplyLook();
  // The views hear of no section resized here: each would start a timer of
  // its own that draws the whole grid a second time after it has been
  // drawn. Their geometry is fitted once below, and all of it drawn afresh.
  std::vector<QSignalBlocker> quiet;
  for (SpreadView* v : Views()) {
    quiet.emplace_back(v->Heading());
    quiet.emplace_back(v->verticalHeader());
  }
  for (SpreadView* v : Views()) {
    // Setting a default size resizes every section, so it comes before the widths of their own.
    v->Heading()->setDefaultSectionSize(ColUnitsToPixels(look.defColWidth));
    v->verticalHeader()->setDefaultSectionSize(RowUnitsToPixels(look.defRowHeight));
  }
  for (SpreadView* v : Views()) {
    QHeaderView* hh = v->Heading();
    const bool frozenView = v == frozen;
    // A heading that draws finds each resized section's place on screen, a
    // walk over all the sections before it: with its drawing held, a grid of
    // many columns is not walked once a column. It is drawn afresh below.
    const bool drawing = hh->updatesEnabled();
    if (drawing) hh->setUpdatesEnabled(false);
    for (int c = 0; c <= maxCols; ++c) {
      const bool hidden = (c == 0 && !look.rowHeadersShow) || colHidden[size_t(c)] || (frozenView && c > look.colsFrozen);
      hh->setSectionHidden(c, hidden);
      if (!hidden) hh->resizeSection(c, ColUnitsToPixels(ColWidthUnits(c)));
    }
    if (drawing) hh->setUpdatesEnabled(true);
    for (const auto& [r, h] : rowHeight)
      if (r >= 1 && r <= maxRows) v->setRowHeight(r - 1, RowUnitsToPixels(h));
  }
  for (int r = 1; r <= maxRows; ++r)
    if (rowHidden[size_t(r - 1)])
      for (SpreadView* v : Views()) v->setRowHidden(r - 1, true);
  quiet.clear();
  for (SpreadView* v : Views()) v->Refit();
  ApplySpans();
  SetActive(activeCol, activeRow);
  view->verticalScrollBar()->setValue(vpos);
  view->horizontalScrollBar()->setValue(hpos);
  if (frozen) frozen->verticalScrollBar()->setValue(view->verticalScrollBar()->value());
  UpdateFrozen();
  Repaint();
}

void SpreadData::SetActive(int col, int row) {
  activeCol = col;
  activeRow = row;
  if (!redraw || pendingReset) return;
  if (row < 1 || row > maxRows || col < 0 || col > maxCols) return;
  const QModelIndex idx = model->index(row - 1, col);
  const bool rowMode = look.operationMode == Spread::OperationModeRow || look.operationMode == Spread::OperationModeSingle;
  auto flags = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current;
  if (rowMode) flags |= QItemSelectionModel::Rows;
  view->selectionModel()->setCurrentIndex(idx, flags);
}

bool SpreadData::AllowLeave(int newCol, int newRow) {
  if (newCol == activeCol && newRow == activeRow) return true;
  bool cancel = false;
  emit q->LeaveCell(activeCol, activeRow, newCol, newRow, cancel);
  return !cancel;
}

bool SpreadData::HandleKey(QKeyEvent* e) {
  const int code = SpreadVirtualKey(e->key());
  if (code) {
    int k = code;
    emit q->KeyDown(k, SpreadShiftMask(e->modifiers()));
    if (k == 0) return true;
  }
  int ascii = 0;
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: ascii = 13; break;
    case Qt::Key_Escape: ascii = 27; break;
    case Qt::Key_Backspace: ascii = 8; break;
    case Qt::Key_Tab: ascii = 9; break;
    default:
      if (!e->text().isEmpty() && e->text()[0].isPrint()) ascii = e->text()[0].unicode();
  }
  if (ascii) {
    int a = ascii;
    emit q->KeyPress(a);
    if (a == 0) return true;
  }
  return false;
}

void SpreadData::UserEdited(int col, int row, const QString& input) {
  if (dying) return;  // an open editor committing while the grid goes away
  QString value = input;
  const int type = CellTypeAt(col, row);
  if (type == Spread::CellTypeNumber || type == Spread::CellTypeCurrency) {
    value.remove(u',');
    value = value.trimmed();
    if (!value.isEmpty()) {
      bool ok = false;
      const double v = value.toDouble(&ok);
      if (!ok) return;  // not a number: the cell keeps its value
      if (type == Spread::CellTypeCurrency &&
          (v < cells.curMin.Value(col, row, -99999999999.0) || v > cells.curMax.Value(col, row, 99999999999.0)))
        return;
    }
  }
  if (value == StoredText(col, row) && !formulas.count(Key(col, row))) return;
  StoreText(col, row, value);
  CellsChanged(col, row, col, row);
  emit q->Change(col, row);
}

void SpreadData::ShowTip(const QPoint& globalPos, int col, int row) {
  if (look.textTip == Spread::TextTipOff) return;
  const QString note = NoteOf(col, row);
  int multiLine = 0, tipWidth = 0;
  QString tipText = note;
  bool showTip = !note.isEmpty();
  emit q->TextTipFetch(col, row, multiLine, tipWidth, tipText, showTip);
  if (!showTip || tipText.isEmpty()) {
    HideTip();
    return;
  }
  if (!tip) {
    tip = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    tip->setTextFormat(Qt::PlainText);
    tip->setMargin(2);
    tip->setAutoFillBackground(true);
  }
  QFont f(look.tipFontName.isEmpty() ? BaseFont().family() : look.tipFontName);
  f.setPointSizeF(look.tipFontSize > 0 ? look.tipFontSize : 9);
  f.setBold(look.tipBold);
  f.setItalic(look.tipItalic);
  tip->setFont(f);
  QPalette pal = tip->palette();
  pal.setColor(QPalette::Window, Spread::ToQColor(look.tipBack));
  pal.setColor(QPalette::WindowText, Spread::ToQColor(look.tipFore));
  tip->setPalette(pal);
  tip->setWordWrap(multiLine != 0 || tipText.contains(u'\n'));
  tip->setText(tipText);
  if (tipWidth > 0) tip->setFixedWidth(tipWidth);
  else tip->setMinimumWidth(0), tip->setMaximumWidth(QWIDGETSIZE_MAX);
  tip->adjustSize();
  tip->setProperty("col", col);
  tip->setProperty("row", row);
  tip->move(globalPos + QPoint(12, 16));
  tip->show();
}

void SpreadData::HideTip() {
  if (tip) tip->hide();
}

// --- keys ---------------------------------------------------------------------------------

int SpreadVirtualKey(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 65 + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return 48 + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return 112 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
  }
}

int SpreadShiftMask(Qt::KeyboardModifiers m) {
  int s = 0;
  if (m & Qt::ShiftModifier) s |= 1;
  if (m & Qt::ControlModifier) s |= 2;
  if (m & Qt::AltModifier) s |= 4;
  return s;
}
