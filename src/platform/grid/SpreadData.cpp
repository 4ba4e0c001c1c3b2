// The cell store of Spread: texts, formulas, shown texts, spans, sizes.
#include "SpreadFormula.h"
#include "SpreadParts.h"

#include <QFontDatabase>
#include <algorithm>
#include <cmath>
#include <string_view>

namespace {
// Clear, ShiftRows and Truncate below all reach the layers through this one list. A layer added to
// the settings but not named here would keep its old values when contents are cleared, rows move
// or the grid shrinks.
template <class F>
void ForEachLayer(SpreadCellSettings& c, F f) {
  f(c.cellType); f(c.hAlign); f(c.vAlign); f(c.backStyle); f(c.lock); f(c.bold); f(c.fore); f(c.back);
  f(c.note); f(c.maxEditLen); f(c.numDec); f(c.numSep); f(c.curMin); f(c.curMax); f(c.curSymbol);
  f(c.curSep); f(c.negRed); f(c.curDec); f(c.curNeg); f(c.curPos); f(c.curSepChar); f(c.btnText);
  f(c.btnShadow); f(c.btnType); f(c.btnAlign); f(c.btnColor); f(c.btnTextColor); f(c.btnBorder);
  f(c.btnPicture); f(c.picture); f(c.borderLeft); f(c.borderRight); f(c.borderTop); f(c.borderBottom);
}
}  // namespace

void SpreadCellSettings::Clear() {
  ForEachLayer(*this, [](auto& layer) { layer.Clear(); });
}

void SpreadCellSettings::ShiftRows(int at, int delta) {
  ForEachLayer(*this, [&](auto& layer) { layer.ShiftRows(at, delta); });
}

void SpreadCellSettings::Truncate(int maxCol, int maxRow) {
  ForEachLayer(*this, [&](auto& layer) { layer.Truncate(maxCol, maxRow); });
}

// --- contents ---------------------------------------------------------------

QString SpreadData::StoredText(int col, int row) const {
  // Column 0 is valid here: it holds the row header texts. Negative rows pick a heading row
  // through HeadIndex, and row 0 has no stored text.
  if (col < 0 || col > maxCols) return {};
  if (row < 0) return heading[HeadIndex(row)][size_t(col)];
  if (row < 1 || row > maxRows) return {};
  return text[size_t(col)].At(row - 1);
}

void SpreadData::StoreText(int col, int row, QStringView value) {
  if (col < 0 || col > maxCols) return;
  if (row < 0) {
    heading[HeadIndex(row)][size_t(col)] = value.toString();
    // Headings skip the generation step below, because formulas read cells through NumberAt, which
    // gives 0 for rows below 1.
    return;
  }
  if (row < 1 || row > maxRows) return;
  TextColumn& tc = text[size_t(col)];
  // ResizeStore only shrinks columns, so a column gets its full length here, at the first write
  // that needs it.
  if (tc.Size() < maxRows) tc.Resize(maxRows);
  tc.Set(row - 1, value);
  // A stored text replaces the cell's formula. If the formula stayed, NumberAt and ShownText would
  // go on preferring it to the new text.
  if (!formulas.empty()) formulas.erase(Key(col, row));
  // Cached formula results carry the generation they were computed in, so this one step makes them
  // all stale, whichever cells they read.
  ++generation;
}

// Brings the stores into line with maxCols and maxRows, which must already hold the new size. The
// column vectors have one extra slot for column 0, while rowHidden has none, so row r sits at r -
// 1.
void SpreadData::ResizeStore() {
  text.resize(size_t(maxCols) + 1);
  for (TextColumn& tc : text)
    if (tc.Size() > maxRows) tc.Resize(maxRows);
  for (auto& h : heading) h.resize(size_t(maxCols) + 1);
  colHidden.resize(size_t(maxCols) + 1, 0);
  rowHidden.resize(size_t(maxRows), 0);
  std::erase_if(formulas, [this](const auto& e) {
    return KeyCol(e.first) > maxCols || KeyRow(e.first) > maxRows;
  });
  std::erase_if(colWidth, [this](const auto& e) { return e.first > maxCols; });
  std::erase_if(rowHeight, [this](const auto& e) { return e.first > maxRows; });
  cells.Truncate(maxCols, maxRows);
  // The keys are gathered first because RemoveSpan erases from spans, which would upset the
  // iteration. Only a span's first cell is tested, and heading spans, with their negative rows,
  // can go only by column.
  std::vector<quint64> gone;
  for (auto s = spans.cbegin(); s != spans.cend(); ++s)
    if (s->col > maxCols || s->row > maxRows) gone.push_back(s.key());
  for (quint64 k : gone) RemoveSpan(KeyCol(k), KeyRow(k));
  formulaCache.clear();
  ++generation;
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires. With maxRows at 0 the active row becomes 1.
  activeRow = std::clamp(activeRow, 1, std::max(1, maxRows));
  activeCol = std::clamp(activeCol, 0, std::max(1, maxCols));
}

// Drops cell texts, row header texts and formulas. Heading texts, settings, spans and sizes stay.
void SpreadData::ClearContents() {
  for (TextColumn& tc : text) tc.ClearAll();
  formulas.clear();
  formulaCache.clear();
  ++generation;
}

// The number a formula sees in a cell. Whatever gives no number counts as 0: a cell outside the
// grid, an empty one, unreadable text or a failed formula. Text such as "1,234.5" fails the whole
// number reading at the point, loses its comma and is then read as 1234.5.
double SpreadData::NumberAt(int col, int row) const {
  if (col < 1 || col > maxCols || row < 1 || row > maxRows) return 0;
  double v = 0;
  if (!formulas.empty() && formulas.count(Key(col, row))) return EvaluateFormula(col, row, v) ? v : 0;
  const QStringView stored = text[size_t(col)].View(row - 1);
  if (stored.isEmpty()) return 0;
  if (WholeGridNumber(stored, v)) return v;
  QString t = stored.toString();
  t.remove(u',');
  bool ok = false;
  v = t.trimmed().toDouble(&ok);
  return ok ? v : 0;
}

// Returns false both when the cell has no formula and when its evaluation fails. References are
// resolved through NumberAt, which comes back here for cells that hold formulas themselves.
bool SpreadData::EvaluateFormula(int col, int row, double& value) const {
  auto it = formulas.find(Key(col, row));
  if (it == formulas.end()) return false;
  auto c = formulaCache.find(it->first);
  // Failures are cached like results, so a broken formula is not evaluated again until the
  // generation changes.
  if (c != formulaCache.end() && c->second.generation == generation) {
    value = c->second.value;
    return c->second.ok;
  }
  // A cell that refers to itself nests through NumberAt until 33 evaluations are open. The next
  // one stops here, NumberAt turns the false into 0, and the chain unwinds.
  if (evalDepth > 32) return false;  // a reference cycle
  ++evalDepth;
  const auto r = spreadformula::Evaluate(it->second, [this](int c2, int r2) { return NumberAt(c2, r2); });
  --evalDepth;
  // Stored by key and not through c, since nested evaluations may have changed the cache after c
  // was looked up.
  formulaCache[it->first] = Cached{generation, r.value, r.ok};
  value = r.value;
  return r.ok;
}

// Writes v with dec decimals, a negative dec counting as 0, and puts sepText between groups of
// three digits if sep is set.
static QString Grouped(double v, int dec, bool sep, const QString& sepText) {
  if (dec < 0) dec = 0;
  const double whole = std::fabs(v);
  if (whole == std::floor(whole) && whole < 1e15) {
    // Whole amounts, nearly every amount a list shows, written out directly
    // as the general form below writes them.
    char16_t digits[20];
    int len = 0;
    // Collects the digits from the last to the first. The test on len lets 0 still produce one
    // digit.
    for (qint64 n = qint64(whole); len == 0 || n != 0; n /= 10) digits[len++] = char16_t(u'0' + n % 10);
    const bool minus = v < 0 && whole != 0;
    const qsizetype seps = sep ? (len - 1) / 3 : 0;
    // The string starts uninitialized, so this length must match exactly what is written below.
    // For -1234567 with two decimals and a comma it is 1 + 7 + 2 + 3 = 13, giving "-1,234,567.00".
    QString s(qsizetype(minus) + len + seps * sepText.size() + (dec > 0 ? dec + 1 : 0), Qt::Uninitialized);
    QChar* out = s.data();
    if (minus) *out++ = u'-';
    for (int i = len - 1; i >= 0; --i) {
      *out++ = QChar(digits[i]);
      if (sep && i > 0 && i % 3 == 0) out = std::copy(sepText.cbegin(), sepText.cend(), out);
    }
    if (dec > 0) {
      *out++ = u'.';
      std::fill_n(out, dec, QChar(u'0'));
    }
    return s;
  }
  // The sign is left out here and decided on the rounded digits, so -0.001 with two decimals
  // becomes "0.00" without a minus.
  QString s = QString::number(std::fabs(v), 'f', dec);
  // "-0" reads as 0.
  const bool negative = v < 0 && std::any_of(s.cbegin(), s.cend(), [](QChar ch) { return ch >= u'1' && ch <= u'9'; });
  if (sep) {
    qsizetype point = s.indexOf(u'.');
    if (point < 0) point = s.size();
    // Working from the right keeps the positions still to come valid. In "1234567.50" the point is
    // at 7, so separators go in at 4 and then at 1, giving "1,234,567.50".
    for (qsizetype i = point - 3; i > 0; i -= 3) s.insert(i, sepText);
  }
  return negative ? u'-' + s : s;
}

QString SpreadData::Format(int col, int row, double v) const {
  switch (CellTypeAt(col, row)) {
    case Spread::CellTypeNumber:
      return Grouped(v, cells.numDec.Value(col, row, 2), cells.numSep.Value(col, row, false), QStringLiteral(","));
    case Spread::CellTypeCurrency: {
      QString s = Grouped(v, cells.curDec.Value(col, row, 2), cells.curSep.Value(col, row, false),
                          cells.curSepChar.Value(col, row, QStringLiteral(",")));
      // With the symbol on, "-1,234" becomes "-₩1,234" and "1,234" becomes "₩1,234".
      if (cells.curSymbol.Value(col, row, true)) {
        // Symbol before the digits, after the sign.
        if (s.startsWith(u'-')) s.insert(1, QStringLiteral("₩"));
        else s.prepend(QStringLiteral("₩"));
      }
      return s;
    }
    default:
      // Whole values below 1e15 are written out in full. The rest get 15 significant digits, which
      // hides binary noise: 0.1 + 0.2 shows as 0.3.
      if (v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(qint64(v));
      return QString::number(v, 'g', 15);
  }
}

QString SpreadData::ShownText(int col, int row) const {
  if (col < 0 || col > maxCols) return {};
  if (row < 0) return heading[HeadIndex(row)][size_t(col)];
  if (row < 1 || row > maxRows) return {};
  // A row header shows its row number until a text is stored for it.
  if (col == 0) {
    const QString t = text[0].At(row - 1);
    return t.isEmpty() ? QString::number(row) : t;
  }
  double v = 0;
  if (!formulas.empty() && formulas.count(Key(col, row)))
    return EvaluateFormula(col, row, v) ? Format(col, row, v) : QStringLiteral("#VALUE!");
  const QStringView t = text[size_t(col)].View(row - 1);
  const int type = CellTypeAt(col, row);
  // Other cell types show their text exactly as stored. Only number and currency cells are parsed
  // and formatted again.
  if (type != Spread::CellTypeNumber && type != Spread::CellTypeCurrency) return t.toString();
  if (WholeGridNumber(t, v)) return Format(col, row, v);
  QString digits = t.trimmed().toString();
  if (digits.isEmpty()) return {};
  digits.remove(u',');
  bool ok = false;
  v = digits.toDouble(&ok);
  // A number cell holds numbers only; anything else shows empty.
  return ok ? Format(col, row, v) : QString();
}

// Leaves value untouched when it returns false, and callers then try the general reading. Commas
// are skipped wherever they stand, so "-1,234" gives -1234, while spaces, a plus sign or a decimal
// point are refused.
bool SpreadData::WholeGridNumber(QStringView text, double& value) {
  // What the general reading makes of a whole number, separators dropped,
  // without its cost; up to 15 digits, so the value is exact.
  qsizetype i = text.startsWith(u'-') ? 1 : 0;
  qint64 n = 0;
  int digits = 0;
  for (; i < text.size(); ++i) {
    const char16_t ch = text[i].unicode();
    if (ch == u',') continue;
    if (ch < u'0' || ch > u'9' || ++digits > 15) return false;
    n = n * 10 + (ch - u'0');
  }
  // Catches empty text, a lone "-" and text made only of commas.
  if (digits == 0) return false;
  value = text.startsWith(u'-') ? -double(n) : double(n);  // "-0" stays -0, as the general reading gives
  return true;
}

// The cell's value without the number or currency formatting of ShownText. A formula that fails
// gives empty text here, not "#VALUE!".
QString SpreadData::ValueText(int col, int row) const {
  double v = 0;
  if (row >= 1 && !formulas.empty() && formulas.count(Key(col, row)))
    return EvaluateFormula(col, row, v) ? QString::number(v, 'g', 15) : QString();
  return StoredText(col, row);
}

// --- settings with defaults ---------------------------------------------------

QString SpreadData::NoteOf(int col, int row) const {
  const QString* own = cells.note.Get(col, row);
  // A note found in the layer wins even if it is empty; noteSource is asked only when the cell has
  // none.
  if (own) return *own;
  return noteSource ? noteSource(col, row) : QString();
}

int SpreadData::CellTypeAt(int col, int row) const {
  // Headers are static text whatever the layer says, which also keeps Editable and the type-based
  // formatting away from them.
  if (col == 0 || row < 0) return Spread::CellTypeStaticText;
  return cells.cellType.Value(col, row, Spread::CellTypeEdit);
}

int SpreadData::HAlignAt(int col, int row) const {
  // An alignment set on the cell comes before the defaults, for headers too. Without one, the cell
  // type decides.
  if (const int* a = cells.hAlign.Get(col, row)) return *a;
  if (col == 0 || row < 0) return Spread::TypeHAlignCenter;
  switch (CellTypeAt(col, row)) {
    case Spread::CellTypeNumber:
    case Spread::CellTypeCurrency:
      return Spread::TypeHAlignRight;
    case Spread::CellTypeButton:
    case Spread::CellTypePicture:
      return Spread::TypeHAlignCenter;
    default:
      return Spread::TypeHAlignLeft;
  }
}

int SpreadData::VAlignAt(int col, int row) const {
  if (const int* a = cells.vAlign.Get(col, row)) return *a;
  return (col == 0 || row < 0) ? Spread::TypeVAlignCenter : Spread::TypeVAlignTop;
}

bool SpreadData::Editable(int col, int row) const {
  if (col < 1 || row < 1) return false;
  if (look.operationMode != Spread::OperationModeNormal) return false;
  switch (CellTypeAt(col, row)) {
    case Spread::CellTypeEdit:
    case Spread::CellTypeNumber:
    case Spread::CellTypeCurrency:
      break;
    default:
      return false;
  }
  // A lock counts only while the sheet is protected; with protect off, locked cells can be edited.
  return !(look.protect && cells.lock.Value(col, row, false));
}

// --- spans ------------------------------------------------------------------------

SpreadSpan SpreadData::SpanAt(int col, int row) const {
  const auto r = spanRows.constFind(row);
  if (r != spanRows.cend()) {
    // Each entry of spanRows maps the first column of a span to its key in spans. Spans in a row
    // do not overlap, so only the last one starting at or before col can cover it. With spans at
    // column 2, three wide, and at column 7, column 4 steps back to 2 and hits, while column 5
    // misses.
    auto it = r->upper_bound(col);
    if (it != r->begin()) {
      const auto s = spans.constFind((--it)->second);
      if (s != spans.cend() && col < s->col + s->numCols) return *s;
    }
  }
  // A cell outside any span gets a span placed on itself, with its size left at the defaults.
  SpreadSpan one;
  one.col = col;
  one.row = row;
  return one;
}

static int HeadRowIndex(int row) { return row == Spread::SpreadHeader2 ? 1 : 0; }

// Calls f for each row s covers. Heading rows are named constants, so they are walked by index 0
// and 1, and a heading span that asks for more rows ends at the second one.
template <typename F>
void SpreadData::ForSpanRows(const SpreadSpan& s, F f) {
  if (s.row >= 0) {
    for (int r = 0; r < s.numRows; ++r) f(s.row + r);
    return;
  }
  for (int hi = HeadRowIndex(s.row); hi <= 1 && hi < HeadRowIndex(s.row) + s.numRows; ++hi)
    f(hi == 0 ? Spread::SpreadHeader : Spread::SpreadHeader2);
}

// Returns whether older spans were replaced. They are collected before removal, because RemoveSpan
// changes the spanRows entries being walked.
bool SpreadData::AddSpan(const SpreadSpan& s) {
  // A new span replaces the spans it overlaps.
  const int last = s.col + s.numCols - 1;
  std::vector<quint64> overlapped;
  ForSpanRows(s, [&](int row) {
    const auto r = spanRows.constFind(row);
    if (r == spanRows.cend()) return;
    // The entry before this point starts at or left of s.col and overlaps if it reaches that
    // column; the loop then takes those starting further right, up to last. For new columns 3 to
    // 5, a span over 1 to 3 is found by the first step and one starting at 4 by the loop.
    auto it = r->upper_bound(s.col);
    if (it != r->begin()) {
      const auto prev = std::prev(it);
      const auto p = spans.constFind(prev->second);
      if (p != spans.cend() && s.col < p->col + p->numCols) overlapped.push_back(prev->second);
    }
    for (; it != r->end() && it->first <= last; ++it) overlapped.push_back(it->second);
  });
  // A span of several rows is met once in each of them.
  std::sort(overlapped.begin(), overlapped.end());
  overlapped.erase(std::unique(overlapped.begin(), overlapped.end()), overlapped.end());
  for (quint64 k : overlapped) RemoveSpan(KeyCol(k), KeyRow(k));
  // With IsSpan() false the call only clears the spans it touches and stores nothing.
  if (!s.IsSpan()) return !overlapped.empty();
  const quint64 anchor = Key(s.col, s.row);
  spans.insert(anchor, s);
  // spans and spanRows must change together: SpanAt finds the key in one and the size in the
  // other.
  ForSpanRows(s, [&](int row) { spanRows[row][s.col] = anchor; });
  return !overlapped.empty();
}

// Works only with the span's first cell; for other cells inside the span it does nothing.
void SpreadData::RemoveSpan(int col, int row) {
  const auto it = spans.constFind(Key(col, row));
  if (it == spans.cend()) return;
  // Copied before the erase, since its rows and first column are still needed to clear spanRows.
  const SpreadSpan s = *it;
  spans.erase(it);
  ForSpanRows(s, [&](int row2) {
    const auto r = spanRows.find(row2);
    if (r == spanRows.end()) return;
    r->erase(s.col);
    if (r->empty()) spanRows.erase(r);
  });
}

// A positive delta inserts that many rows at row at; a negative one removes that many rows
// starting there. Heading spans stay where they are.
void SpreadData::ShiftSpans(int at, int delta) {
  std::vector<SpreadSpan> keep;
  for (const SpreadSpan& s : std::as_const(spans)) {
    SpreadSpan n = s;
    if (s.row < 0) {
      keep.push_back(n);
      continue;
    }
    const int last = s.row + s.numRows - 1;
    if (delta > 0) {
      if (s.row >= at) n.row += delta;
      else if (last >= at) n.numRows += delta;  // rows inserted inside the span
    } else {
      // With at = 5 and delta = -3, rows 5 to 7 go and end is 8. A span over rows 4 to 9 becomes 4
      // to 6, one over 6 to 9 becomes 5 to 6, and one over 6 to 7 gets bottom 4 below top 5 and is
      // dropped.
      const int end = at - delta;  // first row after the removed ones
      const int top = s.row < at ? s.row : (s.row < end ? at : s.row + delta);
      const int bottom = last < at ? last : (last < end ? at - 1 : last + delta);
      if (bottom < top) continue;
      n.row = top;
      n.numRows = bottom - top + 1;
    }
    // A span pushed partly past the last row is cut there, and one pushed wholly past it is
    // dropped.
    if (n.row + n.numRows - 1 > maxRows) n.numRows = maxRows - n.row + 1;
    if (n.numRows >= 1 && n.row <= maxRows) keep.push_back(n);
  }
  // Keys contain the row, so moved spans need new ones. Both stores are emptied and rebuilt
  // through AddSpan.
  spans.clear();
  spanRows.clear();
  for (const SpreadSpan& s : keep) AddSpan(s);
}

// --- sizes --------------------------------------------------------------------------

// Column widths are in characters of the house font; row heights in points.
int SpreadData::ColUnitsToPixels(double units) { return units <= 0 ? 0 : std::max(1, int(std::lround(units * 7.0))); }
// Not an exact way back, since pixels are rounded: 8.5 units make 60 pixels, and 60 pixels make
// about 8.57 units.
double SpreadData::PixelsToColUnits(int px) { return px / 7.0; }
// A point is 4/3 pixel, so 12 points make 16. A positive height gets at least one pixel; only zero
// or less gives 0.
int SpreadData::RowUnitsToPixels(double units) { return units <= 0 ? 0 : std::max(1, int(std::lround(units * 4.0 / 3.0))); }

double SpreadData::ColWidthUnits(int col) const {
  if (col == 0) return look.rowHeaderWidth;
  auto it = colWidth.find(col);
  return it == colWidth.end() ? look.defColWidth : it->second;
}

double SpreadData::RowHeightUnits(int row) const {
  if (row == 0 || row == Spread::SpreadHeader) return look.headRowHeight[0];
  if (row == Spread::SpreadHeader2) return look.headRowHeight[1];
  auto it = rowHeight.find(row);
  return it == rowHeight.end() ? look.defRowHeight : it->second;
}

int SpreadData::HeadingHeightPixels() const {
  if (!look.colHeadersShow) return 0;
  // Each heading row is rounded separately before adding, so the total equals the sum of the rows'
  // own pixel heights.
  int h = RowUnitsToPixels(look.headRowHeight[0]);
  if (look.colHeaderRows > 1) h += RowUnitsToPixels(look.headRowHeight[1]);
  return h;
}

// Rebuilds both fonts when the name or size in look has changed, and drops the measurements taken
// with the old ones. Index 0 of those caches is plain, 1 is bold. Code using the fonts or caches
// must call this first.
const QFont& SpreadData::BaseFont() const {
  // Painting asks for it once per cell.
  if (fontName_ != look.fontName || fontSize_ != look.fontSize) {
    fontName_ = look.fontName;
    fontSize_ = look.fontSize;
    font_ = QFont(look.fontName);
    font_.setPointSizeF(look.fontSize > 0 ? look.fontSize : 9);
    boldFont_ = font_;
    boldFont_.setBold(true);
    for (int b = 0; b < 2; ++b) {
      metrics_[b].reset();
      widths_[b].clear();
      advances_[b].reset();
    }
  }
  return font_;
}

int SpreadData::TextWidth(QStringView text, bool bold) const {
  BaseFont();
  const int b = bold ? 1 : 0;
  // A negative result means the width cannot be had by adding characters, and the text is measured
  // as a whole.
  if (const int px = SummedWidth(text, b); px >= 0) return px;
  QHash<QString, int>& widths = widths_[b];
  // A key over the text in place: looking up copies nothing.
  const auto it = widths.constFind(QString::fromRawData(reinterpret_cast<const QChar*>(text.utf16()), text.size()));
  if (it != widths.cend()) return it.value();
  if (!metrics_[b]) metrics_[b].emplace(bold ? boldFont_ : font_);
  // The lookup key only borrows the caller's characters, so the entry that stays in the cache
  // needs its own copy.
  const QString kept = text.toString();
  const int px = metrics_[b]->horizontalAdvance(kept);
  if (widths.size() >= 50000) widths.clear();  // a bound on what is kept
  widths.insert(kept, px);
  return px;
}

int SpreadData::SummedWidth(QStringView text, int b) const {
  // The font lays a text out in 64ths of a pixel and rounds the whole once:
  // the characters' advances are added in 64ths, then rounded as it rounds.
  if (!advances_[b]) advances_[b] = std::make_unique<Advances>(b ? boldFont_ : font_);
  Advances& a = *advances_[b];
  auto in64ths = [&](const QString& t) {
    const qreal px = a.metrics.horizontalAdvance(t) * 64;
    // Advances are kept as qint16, hence the limit of 32000. One that is not a whole number of
    // 64ths is marked uneven, as adding it would not be exact.
    return px == std::floor(px) && px < 32000 ? int(px) : int(Advances::kUneven);
  };
  int sum = 0;
  char16_t before = 0;
  for (const QChar c : text) {
    const char16_t ch = c.unicode();
    if (ch >= 128 || ch < 32) return -1;
    qint16& advance = a.advance[ch];
    if (advance == Advances::kUnmeasured) advance = qint16(in64ths(QString(c)));
    if (advance == Advances::kUneven) return -1;
    if (before) {
      const size_t pair = size_t(before) * 128 + ch;
      // Kerning can make a pair narrower or wider than its two characters. Each pair is measured
      // once, at index before * 128 + ch, and a pair that does not add up sends the whole text to
      // full measuring.
      if (!a.checked[pair]) {
        a.checked[pair] = true;
        const QChar two[2] = {QChar(before), c};
        a.adds[pair] = in64ths(QString(two, 2)) == a.advance[before] + advance;
      }
      if (!a.adds[pair]) return -1;
    }
    sum += advance;
    before = ch;
  }
  // Adding half a pixel before the shift rounds to the nearest: 1000 64ths are 15.625 pixels and
  // give 16.
  return (sum + 32) >> 6;
}

bool SpreadData::LooksLikeValue(QStringView text) {
  // As ^[-+0-9A-Za-z:/.,()#%~ ]{1,40}$ reads it: "$" also matches before a final newline.
  qsizetype n = text.size();
  if (n > 0 && text[n - 1] == u'\n') --n;
  if (n < 1 || n > 40) return false;
  // The table is built at compile time and covers ASCII only, so the loop below must refuse
  // characters from 128 up before indexing it.
  static constexpr auto kValueChars = [] {
    std::array<bool, 128> ok{};
    for (char c = '0'; c <= '9'; ++c) ok[size_t(c)] = true;
    for (char c = 'A'; c <= 'Z'; ++c) ok[size_t(c)] = ok[size_t(c - 'A' + 'a')] = true;
    for (const char c : std::string_view("-+:/.,()#%~ ")) ok[size_t(c)] = true;
    return ok;
  }();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t ch = text[i].unicode();
    if (ch >= 128 || !kValueChars[ch]) return false;
  }
  return true;
}

const QFont& SpreadData::CellFont(int col, int row) const {
  // Called for its refresh, since boldFont_ may otherwise still have the old name or size.
  BaseFont();
  return cells.bold.Value(col, row, false) ? boldFont_ : font_;
}
