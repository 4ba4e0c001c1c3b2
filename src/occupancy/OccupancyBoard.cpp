#include "occupancy/OccupancyBoard.h"

#include "core/ModFuncPublic.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModSpread.h"
#include "core/OrderFormOpening.h"
#include "core/UserAdminView.h"
#include "database/Availability.h"
#include "platform/db/Dialect.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringBuilder>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kBoardModule = QStringLiteral("A0004");
const QString kBoardHelpLine1 =
    QStringLiteral("변경 : 해당 기간의 예약 및 대여내역을 더블클릭 하시면 대여내역에 대한 정보를 수정 및 확인을 하실수가 있습니다.");
const QString kBoardGoodsTitles[3] = {QStringLiteral("   -  대분류  -"), QStringLiteral("   -  중분류  -"),
                                      QStringLiteral("   -  소분류  -")};
constexpr quint32 kBoardGrey = Spread::Rgb(192, 192, 192);
constexpr quint32 kBoardBlue = Spread::Rgb(0, 0, 255);

// "G" and nine digits from a category row's item data.
QString BoardCategoryCode(const QComboBox* combo) {
  return u'G' + QString::number(combo->currentData().toLongLong()).rightJustified(9, u'0');
}

// Letters compared without regard to case, the same on both engines: both
// sides are folded to lower-case ASCII (what SQLite's lower() folds).
QString BoardFoldAscii(const QString& text) {
  QString t = text;
  for (QChar& c : t)
    if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
  return t;
}

// "#,###,###": nothing for 0 or an empty amount.
QString BoardAmountText(const QVariant& v) {
  const qint64 n = v.isNull() ? 0 : qRound64(v.toDouble());
  if (n == 0) return QString();
  // Grouped by hand: a board writes thousands of notes.
  char16_t digits[32];
  int len = 0;
  for (quint64 u = n < 0 ? 0 - quint64(n) : quint64(n); u != 0; u /= 10) {
    if (len % 4 == 3) digits[len++] = u',';
    digits[len++] = char16_t(u'0' + u % 10);
  }
  if (n < 0) digits[len++] = u'-';
  std::reverse(digits, digits + len);
  return QString(reinterpret_cast<const QChar*>(digits), len);
}

// The text without the blanks before and after it, as the grid's reading
// gives it.
QString BoardTrimmed(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s[b] == u' ') ++b;
  while (e > b && s[e - 1] == u' ') --e;
  return s.mid(b, e - b);
}

// The goods query's columns: key, status, name, code, then the three
// category codes.
constexpr int kBoardFirstCategory = 4;

// The item's categories by name, large to small, "/" between them; empty
// when a category it names has no name.
QString BoardCategoryPath(const adodb::Cursor& rs, const QHash<QString, QString>& names) {
  QString path;
  for (int level = 0; level < 3; ++level) {
    if (rs.IsNull(kBoardFirstCategory + level)) continue;
    const auto found = names.constFind(rs.Text(kBoardFirstCategory + level));
    if (found == names.cend()) return QString();
    if (level > 0) path += u'/';
    path += *found;
  }
  return path;
}

// The category path of each goods row; the rows come by their categories,
// so a row mostly takes the path of the row before it.
class BoardCategoryPaths {
 public:
  explicit BoardCategoryPaths(const QHash<QString, QString>& names) : names_(names) {}
  const QString& Of(const adodb::Cursor& rs) {
    bool same = known_;
    for (int level = 0; level < 3 && same; ++level) {
      const bool null = rs.IsNull(kBoardFirstCategory + level);
      same = null == codes_[level].isNull() &&
             (null || rs.TextView(kBoardFirstCategory + level, scratch_) == codes_[level]);
    }
    if (same) return path_;
    for (int level = 0; level < 3; ++level)
      codes_[level] = rs.IsNull(kBoardFirstCategory + level) ? QString() : rs.Text(kBoardFirstCategory + level);
    path_ = BoardCategoryPath(rs, names_);
    known_ = true;
    return path_;
  }

 private:
  const QHash<QString, QString>& names_;
  bool known_ = false;
  QString codes_[3];  // null for a missing code
  QString path_;
  QString scratch_;
};

}  // namespace

const QString OccupancyBoard::kDayUnitsHelp = QStringLiteral(
    "단위 : 기준일로 부터 표시되는 일 ex) 기준일 : 2010-01-01, 5일 선택시 2010-01-01 ~ 2010-01-05일까지 "
    "[표기    : 예약     : 대여]");
const quint32 OccupancyBoard::kReserveColor = Spread::Rgb(255, 255, 214);
const quint32 OccupancyBoard::kRentColor = Spread::Rgb(193, 217, 240);

OccupancyBoard::OccupancyBoard(const QString& name, const QString& caption, const QString& helpLine)
    : Form(name), helpLine_(helpLine) {
  SetCaption(caption);
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(2, 2, 2, 2);
  root->setSpacing(2);
  Panel1 = new QLabel(caption, this);
  Panel1->setAutoFillBackground(true);
  Panel1->setStyleSheet(QStringLiteral("background-color: rgb(136, 170, 214); font-weight: bold; padding: 4px;"));
  root->addWidget(Panel1);

  auto* toolbar = new QHBoxLayout;
  listwindow::BuildToolbar(this, toolbar, BtnFunc,
                           {{0, QStringLiteral("확인(F3)")},
                            {3, QStringLiteral("엑셀(F6)")},
                            {4, QStringLiteral("인쇄(F7)")},
                            {5, QStringLiteral("닫기(E)")}},
                           [this](int i) { BtnFunc_Click(i); });
  toolbar->addStretch();
  root->addLayout(toolbar);

  const QString help[2] = {helpLine, kBoardHelpLine1};
  for (int i = 0; i < 2; ++i) {
    PlMain.Set(i, new QLabel(help[i], this));
    PlMain(i)->setStyleSheet(QStringLiteral("color: rgb(128, 128, 128); background-color: white; padding: 1px 4px;"));
    root->addWidget(PlMain(i));
  }
  const quint32 legend[2] = {kReserveColor, kRentColor};
  for (int i = 0; i < 2; ++i) {
    Panel3.Set(i, new QLabel(PlMain(0)));
    const QColor c = Spread::ToQColor(legend[i]);
    Panel3(i)->setFixedSize(11, 11);
    Panel3(i)->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid rgb(255, 128, 255);").arg(c.name()));
  }

  auto* bar = searchBar_ = new QHBoxLayout;
  for (int i = 0; i < 4; ++i) {
    BtnMoveMonth.Set(i, new QPushButton(this));
    BtnMoveMonth(i)->setFixedWidth(28);
    connect(BtnMoveMonth(i), &QPushButton::clicked, this, [this, i] { BtnMoveMonth_Click(i); });
  }
  BtnMoveMonth(2)->setText(QStringLiteral("≪"));
  BtnMoveMonth(0)->setText(QStringLiteral("<"));
  BtnMoveMonth(1)->setText(QStringLiteral(">"));
  BtnMoveMonth(3)->setText(QStringLiteral("≫"));
  PlMonth = new QLabel(this);
  PlMonth->setAlignment(Qt::AlignCenter);
  PlMonth->setMinimumWidth(130);
  PlMonth->setStyleSheet(
      QStringLiteral("background-color: white; border: 1px solid rgb(121, 121, 121); color: rgb(0, 0, 192);"));
  CbUnit = new QComboBox(this);
  for (int i = 0; i < 3; ++i) {
    CbGoods.Set(i, new QComboBox(this));
    connect(CbGoods(i), &QComboBox::activated, this, [this, i] { CbGoods_Click(i); });
  }
  CbSerch = new QComboBox(this);
  TxtSerch = new QLineEdit(this);
  PlMoveSerchBar = new QWidget(this);
  auto* searchPanel = new QHBoxLayout(PlMoveSerchBar);
  searchPanel->setContentsMargins(0, 0, 0, 0);
  BtnSerch = new QPushButton(QStringLiteral("검색(F5)"), PlMoveSerchBar);
  searchPanel->addWidget(BtnSerch);
  bar->addWidget(BtnMoveMonth(2));
  bar->addWidget(BtnMoveMonth(0));
  bar->addWidget(PlMonth);
  bar->addWidget(BtnMoveMonth(1));
  bar->addWidget(BtnMoveMonth(3));
  bar->addWidget(CbUnit);
  for (int i = 0; i < 3; ++i) bar->addWidget(CbGoods(i));
  bar->addWidget(CbSerch);
  bar->addWidget(TxtSerch, 1);
  bar->addWidget(PlMoveSerchBar);
  root->addLayout(bar);

  TabControl = new ::TabControl(this);
  root->addWidget(TabControl);
  fpSpread = new Spread(this);
  root->addWidget(fpSpread, 1);
  DataLoading = listwindow::LoadingNotice(this);

  listwindow::ConnectSearchBar(this, BtnSerch, TxtSerch, CbSerch, [this] { BtnSerch_Click(); });
  connect(CbUnit, &QComboBox::activated, this, [this] { BtnSerch_Click(); });
  connect(TabControl, &TabControl::Click, this, [this](int) {
    if (gBusy == 0) BtnSerch_Click();
  });
  connect(fpSpread, &Spread::DblClick, this, [this](int, int) { BtnFunc_Click(0); });
}

QDate OccupancyBoard::BaseDate() const { return base_; }

int OccupancyBoard::Units() const { return CbUnit->currentData().toInt(); }

QPair<int, int> OccupancyBoard::HourBarColumns(qint64 start, qint64 end, const QDate& base, int days,
                                               bool endHourIncluded) {
  if (start < 0 || end < 0) return {0, 0};
  // Days from the base date and hours of the day; minutes never go negative.
  const qint64 origin = base.toJulianDay();
  const qint64 startDay = start / 1440 - origin, endDay = end / 1440 - origin;
  const int startHour = int(start % 1440 / 60), endHour = int(end % 1440 / 60);
  const qint64 lastCol = kFirstTimeCol - 1 + 24LL * days;
  qint64 first, last;
  if (startDay < 0) {
    first = kFirstTimeCol;
    last = endDay >= days ? lastCol : kFirstTimeCol + 24 * endDay + endHour;
  } else {
    first = kFirstTimeCol + 24 * startDay + startHour;
    last = endDay > days ? lastCol : kFirstTimeCol - 1 + 24 * endDay + endHour + (endHourIncluded ? 1 : 0);
  }
  last = qMin(last, lastCol);
  if (last < first || first > lastCol) return {0, 0};
  return {int(first), int(last)};
}

QString OccupancyBoard::BaseCaption(const QDate& date) const { return date.toString(QStringLiteral("yyyy년 MM월 dd일")); }

void OccupancyBoard::SetBase(const QDate& date) {
  PlMonth->setText(BaseCaption(date));
  PlMonth->setProperty("Tag", date.toString(QStringLiteral("yyyy-MM-dd")));
  base_ = date;
}

void OccupancyBoard::Form_Load() {
  Trap([this] {
    BusyGuard busy(this);
    SetBase(InitialBase());
    int selected = 0;
    {
      const QSignalBlocker block(CbUnit);
      CbUnit->clear();
      FillUnits(&selected);
      CbUnit->setCurrentIndex(selected);
    }
    {
      const QSignalBlocker block(CbSerch);
      CbSerch->clear();
      CbSerch->addItems({QStringLiteral("상품명칭"), QStringLiteral("상품번호"), QStringLiteral("시리얼"),
                         QStringLiteral("바코드")});
      CbSerch->setCurrentIndex(0);
    }
    for (int i = 0; i < 3; ++i) TitleOnly(CbGoods(i), kBoardGoodsTitles[i]);
    fpSpread->SetTextTip(Spread::TextTipFloating);
    fpSpread->SetTextTipAppearance(QStringLiteral("Arial"), 9, false, false, Spread::Rgb(255, 255, 0), 0);
    // Without the read right the grid stays empty (the check has said why).
    mayRead_ = CheckRightRead(kBoardModule);
    if (mayRead_) SetGoodRows();
    else ClearSpread(fpSpread, true);
    ActivateCount = 0;
  });
}

void OccupancyBoard::Form_FirstActivate() {
  Trap([this] {
    BusyGuard busy(this);
    if (!DBOpenConnectionWithRetry()) return;
    FillBranchTabs();
    SetComboGoodClass(CbGoods(0), 1, QString(), kBoardGoodsTitles[0], QString(), QStringLiteral("1"));
    // The load laid out the grid only with the read right, and said so.
    if (mayRead_) PlaceOrderBars();
    DBCloseAll();
  });
  DataLoading->hide();
}

void OccupancyBoard::Form_Activate() { ++ActivateCount; }

void OccupancyBoard::FillBranchTabs() {
  const QSignalBlocker block(TabControl);
  while (TabControl->count() > 0) TabControl->removeTab(0);
  TabControl->addTab(QStringLiteral("    전 체    "));
  TabControl->addTab(QStringLiteral("    본 사    "));
  QString sql = QStringLiteral("SELECT AgentCd, AgentNm FROM Agent WHERE AgStatus = '0'");
  QVariantList args;
  listwindow::AddOwnBranch(sql, args, QStringLiteral("AgentCd"));
  sql += QStringLiteral(" ORDER BY AgStatus, AgentNm, AgentCd");
  adodb::Recordset rs;
  if (!DBOpenRecordsetInto(rs, sql, args)) return;
  for (; !rs.Eof(); rs.MoveNext()) {
    const int tab = TabControl->addTab(QStringLiteral("    ") + rs.Text(QStringLiteral("AgentNm")) + QStringLiteral("   "));
    TabControl->setTabData(tab, rs.Text(QStringLiteral("AgentCd")).trimmed());
  }
  TabControl->SetTab(0);
}

QString OccupancyBoard::GoodsQuery(QVariantList* args) const {
  // The status is read through an expression on the file, so that SQLite
  // walks the board's index in its order; a server's planner would only
  // misjudge how many goods pass, and sort them all in place of that walk.
  QString sql = QStringLiteral(
      "SELECT G.GoodCd, G.GoodStatus, G.GoodNm, "
      "%1 AS GoodCode, G.MstCd_1, G.MstCd_2, G.MstCd_3 FROM Good_Sub G WHERE %2 IN ('0', '1')")
                    .arg(goodsLook_.serialCode
                             ? QStringLiteral("(CASE WHEN G.SerialNo IS NULL THEN '       ' ELSE G.SerialNo END) || '/' || "
                                              "(CASE WHEN G.BarCode IS NULL THEN '       ' ELSE G.BarCode END)")
                             : QStringLiteral("CASE WHEN G.BarCode IS NULL THEN '       ' ELSE G.BarCode END"),
                         DBDialect().IsServer() ? QStringLiteral("G.GoodStatus")
                                                : QStringLiteral("COALESCE(G.GoodStatus, '')"));
  const int tab = TabControl->Tab();
  if (tab == 1) {
    sql += QStringLiteral(" AND G.GoodAgentCd IS NULL");
  } else if (tab >= 2) {
    sql += QStringLiteral(" AND G.GoodAgentCd = ?");
    *args << TabControl->tabData(tab).toLongLong();
  }
  const QString text = TxtSerch->text().trimmed();
  if (!text.isEmpty()) {
    static const char* const fields[4] = {"G.GoodNm", "G.GoodMNo", "G.SerialNo", "G.BarCode"};
    const int field = qBound(0, CbSerch->currentIndex(), 3);
    sql += QStringLiteral(" AND ") +
           DBDialect().Like(QStringLiteral("lower(") + QLatin1String(fields[field]) + u')');
    *args << u'%' + adodb::Dialect::LikeEscaped(BoardFoldAscii(text)) + u'%';
  }
  for (int i = 0; i < 3; ++i)
    if (CbGoods(i)->currentIndex() > 0) {
      sql += QStringLiteral(" AND G.MstCd_%1 = ?").arg(i + 1);
      *args << BoardCategoryCode(CbGoods(i));
    }
  listwindow::AddOwnBranch(sql, *args, QStringLiteral("G.GoodAgentCd"));
  // Empty codes first on both engines, then the key: one order everywhere.
  // IX_Good_Sub_Board_Order (2773) holds the rows in this order with every
  // column read; the status is read through an expression above, so that the
  // embedded engine walks that index in place of sorting the status's goods.
  sql += QStringLiteral(
      " ORDER BY COALESCE(G.MstCd_1, ''), COALESCE(G.MstCd_2, ''), COALESCE(G.MstCd_3, ''), COALESCE(G.GoodNm, ''), "
      "COALESCE(G.GoodAgentCd, 0), G.GoodCd");
  return sql;
}

void OccupancyBoard::SetGoodRows() {
  BusyGuard busy(this);
  DataLoading->show();
  DataLoading->repaint();
  Spread* s = fpSpread;
  const bool redraw = s->ReDraw();
  s->SetReDraw(false);
  // The goods rows of a refresh mostly number as many as the last one's.
  const qsizetype goodsRows = rowOf_.size();
  rowOf_.clear();
  if (goodsRows > 0) rowOf_.reserve(goodsRows);
  bars_.clear();
  lastBar_.clear();
  lines_ = {};
  Trap([&] {
    InitSpread(s);
    s->SetOperationMode(Spread::OperationModeReadOnly);
    s->SetGridShowVert(goodsLook_.verticalLines);
    s->SetColHeaderRows(2);
    s->SetColsFrozen(4);
    s->SetRowHeight(Spread::SpreadHeader, 15);
    s->SetRowHeight(Spread::SpreadHeader2, 15);
    s->SetRowHeight(-1, 15);
    s->SetColWidth(-1, goodsLook_.defaultWidth);
    s->SetMaxCols(4 + TimeColumns());
    s->SetMaxRows(0);
    for (int c = 0; c <= 4; ++c) s->AddCellSpan(c, Spread::SpreadHeader, 1, 2);
    const struct {
      const char* title;
      double width;
      quint32 back;
    } goods[4] = {{"상품번호", 10, 0},
                  {"분류", 18, Spread::Rgb(248, 240, 213)},
                  {goodsLook_.serialCode ? "시리얼/바코드" : "바코드", goodsLook_.codeWidth, kReserveColor},
                  {"상품명", 20, Spread::Rgb(241, 243, 250)}};
    for (int c = 1; c <= 4; ++c) {
      s->SetText(c, Spread::SpreadHeader, QString::fromUtf8(goods[c - 1].title));
      s->SetColWidth(c, goods[c - 1].width);
      if (goods[c - 1].back) SetCellColor(s, c, -1, goods[c - 1].back, 0);
    }
    SetColAlign(s, 3, 2);
    for (int c : {2, 3}) s->SetCellBorder(c, -1, c, -1, Spread::BorderTypeRight, kBoardGrey, Spread::BorderStyleSolid);
    LayoutTimeColumns();

    if (!DBOpenConnectionWithRetry()) return;
    QVariantList args;
    const QString sql = GoodsQuery(&args);
    // The categories' names, read once: a few hundred rows, where a look-up
    // per item costs more than the rest of the goods query.
    QHash<QString, QString> categoryNames;
    if (DBOpenRecordset(QStringLiteral("SELECT MstCd, MstNm FROM Good_Mst WHERE MstNm IS NOT NULL")))
      for (adodb::Recordset& m = *gAdoRs; !m.Eof(); m.MoveNext()) categoryNames.insert(m.Text(0), m.Text(1));
    // Read as the engine steps to each row, field by field, with no copy of
    // the result: the grid grows by halves and takes its final size at the
    // end. A failure is reported as a read's is, and the layout goes on.
    Trap([&] {
      adodb::Cursor rs(*gAdoConn, sql, args);
      int rows = 0, filled = 0;
      BoardCategoryPaths paths(categoryNames);
      QString scratch;
      // Each field's text is made in a buffer of its own that serves every
      // row: the grid keeps a copy of what it is given.
      QString key, code, name;
      const auto read = [&](int field, QString& into) {
        const QStringView text = rs.TextView(field, scratch);
        into.resize(text.size());
        std::copy(text.begin(), text.end(), into.data());
      };
      for (qint32 j = 1; rs.Next(); ++j) {
        if (j > rows) {
          rows = std::max(1024, rows + rows / 2);
          s->SetMaxRows(rows);
          rowOf_.reserve(rows);
        }
        read(0, key);
        rowOf_.insert(rs.Int(0), j);
        s->SetText(1, j, key);
        s->SetText(2, j, paths.Of(rs));
        read(3, code);
        s->SetText(3, j, code);
        read(2, name);
        if (rs.TextView(1, scratch) == QLatin1String("1")) {
          name += QStringLiteral("(수)");
          s->SetText(4, j, name);
          SetCellColor(s, 4, j, 0, Spread::Rgb(255, 0, 0));
        } else {
          s->SetText(4, j, name);
        }
        filled = j;
      }
      s->SetMaxRows(filled);
    });
    HideCol(s, 1);
    DBCloseAll();
  });
  s->SetReDraw(redraw);
  DataLoading->hide();
}

void OccupancyBoard::MarkDay(int before, int after, bool today) {
  Spread* s = fpSpread;
  s->SetCellBorder(before, -1, before, -1, Spread::BorderTypeRight, today ? kBoardBlue : kBoardGrey,
                   Spread::BorderStyleSolid);
  if (today && after <= s->MaxCols())
    s->SetCellBorder(after, -1, after, -1, Spread::BorderTypeLeft, kBoardBlue, Spread::BorderStyleSolid);
}

void OccupancyBoard::BtnSerch_Click() {
  if (gBusy != 0) return;
  if (!CheckRightRead(kBoardModule)) return;
  // The layout starts from a reset grid, which drops the rows, the texts
  // and the bars of the last refresh. The grid draws once, with its bars.
  fpSpread->SetReDraw(false);
  Trap([this] {
    SetGoodRows();
    // Nothing has run the event loop since the goods rows painted the
    // loading notice, so it still shows.
    if (DBOpenConnectionWithRetry()) PlaceOrderBars(false);
    DBCloseAll();
  });
  fpSpread->SetReDraw(true);
  DataLoading->hide();
}

void OccupancyBoard::ShownPeriod(QString* from, QString* until) const {
  const QDate base = BaseDate();
  *from = base.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00");
  *until = base.addDays(Units()).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00");
}

void OccupancyBoard::PlaceOrderBars(bool paintNotice) {
  if (!CheckRightRead(kBoardModule)) {
    DataLoading->hide();
    return;
  }
  DataLoading->show();
  if (paintNotice) DataLoading->repaint();
  BusyGuard busy(this);
  Spread* s = fpSpread;
  const bool redraw = s->ReDraw();
  s->SetReDraw(false);
  Trap([&] {
    availability::BoardPeriod period;
    ShownPeriod(&period.from, &period.until);
    period.longTermOnly = LongTermOnly();
    period.dateForm = GetStpType3();
    lines_ = availability::BoardLines(*gAdoConn, period);
    bars_.reserve(size_t(lines_.lines.size()));
    lastBar_.resize(std::max(lastBar_.size(), size_t(s->MaxRows()) + 1), -1);
    for (qsizetype i = 0; i < lines_.lines.size(); ++i) {
      const availability::BoardLine& line = lines_.lines[i];
      const int row = RowOf(line.goodCd);
      if (row == 0) continue;
      const auto [first, last] = BarColumnsOf(line.start, line.end);
      if (first == 0) continue;
      DrawBar(i, row, first, last);
    }
    s->SetNoteSource([this](int col, int row) { return NoteOf(col, row); });
    if (s->MaxRows() > 0) ShowRecordCount(Caption(), RecordCount(int(lines_.lines.size())), 0);
  });
  s->SetReDraw(redraw);
  DataLoading->hide();
}

void OccupancyBoard::DrawBar(qsizetype index, int row, int first, int last) {
  Spread* s = fpSpread;
  const availability::BoardLine& line = lines_.lines[index];
  const availability::BoardOrder& order = lines_.OrderOf(line);
  // A span shows the colour of its first cell and takes each side of its
  // frame from the cell on that side, so a bar of 720 hours costs two cells.
  // A bar drawn over an earlier one keeps what shows of the earlier one as
  // spans of their own, left and right of it.
  // Only the bars drawn before on the row make spans there.
  if (size_t(row) >= lastBar_.size()) lastBar_.resize(size_t(std::max(row, s->MaxRows())) + 1, -1);
  bool touches = false;
  for (qsizetype i = lastBar_[size_t(row)]; i >= 0 && !touches; i = bars_[size_t(i)].before) {
    const Bar& b = bars_[size_t(i)];
    touches = (first - 1 >= b.first && first - 1 <= b.last) || (last + 1 >= b.first && last + 1 <= b.last);
  }
  const SpreadSpan before = touches ? s->SpanAt(first - 1, row) : SpreadSpan();
  const SpreadSpan after = touches ? s->SpanAt(last + 1, row) : SpreadSpan();
  const bool cutLeft = before.IsSpan() && before.col + before.numCols - 1 >= first;
  const bool cutRight = after.IsSpan() && after.col <= last;
  if (cutLeft) s->AddCellSpan(before.col, row, first - before.col, 1);
  if (cutRight) {
    const int end = after.col + after.numCols - 1;
    if (end > last + 1) s->AddCellSpan(last + 1, row, end - last, 1);
    else if (!cutLeft || before.col != after.col) s->RemoveCellSpan(after.col, row);
    SetCellColor(s, last + 1, row, Spread::FromQColor(s->BackColorAt(after.col, row)), 0);
    s->SetCellBorder(last + 1, row, last + 1, row, Spread::BorderTypeTop | Spread::BorderTypeBottom, 0,
                     Spread::BorderStyleSolid);
  }
  s->SetText(first, row, order.customer);
  if (last > first) s->AddCellSpan(first, row, last - first + 1, 1);
  s->SetCellBorder(first, row, first, row,
                   Spread::BorderTypeLeft | Spread::BorderTypeTop | Spread::BorderTypeBottom, 0,
                   Spread::BorderStyleSolid);
  s->SetCellBorder(last, row, last, row, Spread::BorderTypeRight, 0, Spread::BorderStyleSolid);
  SetCellColor(s, first, row, order.status == QLatin1String("0") ? kReserveColor : kRentColor, 0);
  bars_.push_back({first, last, line.rentKey, index, lastBar_[size_t(row)]});
  lastBar_[size_t(row)] = qsizetype(bars_.size()) - 1;
}

QString OccupancyBoard::NoteOf(int col, int row) const {
  // The last bar drawn from the cell: its note stays where a later bar
  // covers the cell.
  const Bar* bar = nullptr;
  for (qsizetype i = LastBarOf(row); i >= 0 && !bar; i = bars_[size_t(i)].before)
    if (bars_[size_t(i)].first == col) bar = &bars_[size_t(i)];
  if (!bar) return QString();
  const availability::BoardOrder& order = lines_.OrderOf(lines_.lines[bar->line]);
  const QString crlf = QStringLiteral("\r\n");
  // The goods code and name as the row shows them, blanks around them dropped.
  const QString code = BoardTrimmed(fpSpread->CellValue(3, row)), name = BoardTrimmed(fpSpread->CellValue(4, row));
  return goodsLook_.statusLabel % order.statusName % crlf % QStringLiteral("계약번호 : ") % order.rentCd % crlf %
         QStringLiteral("고객성명 : ") % order.customer % crlf % QStringLiteral("연락처 : ") % order.telNo % u',' %
         order.hPhoneNo % crlf % QStringLiteral("대여예정일 : ") % lines_.Shown(order.plannedStart) % crlf %
         QStringLiteral("반납예정일 : ") % lines_.Shown(order.plannedEnd) % crlf % QStringLiteral("상품번호 : ") % code %
         crlf % QStringLiteral("상품명칭 : ") % name % QStringLiteral(" (") % order.count % u')' % crlf %
         QStringLiteral("총대여요금 : ") % BoardAmountText(order.amount);
}

qint64 OccupancyBoard::OrderAt(int col, int row) const {
  for (qsizetype i = LastBarOf(row); i >= 0; i = bars_[size_t(i)].before)
    if (col >= bars_[size_t(i)].first && col <= bars_[size_t(i)].last) return bars_[size_t(i)].rentKey;
  return 0;
}

void OccupancyBoard::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  switch (index) {
    case 0: EditCommand(); break;
    case 3: listwindow::ExportGrid(fpSpread, this, kBoardModule, Caption(), 1); break;
    case 4: listwindow::PrintGrid(fpSpread, kBoardModule); break;
    case 5: listwindow::CloseWindow(this); break;
    default: break;
  }
}

void OccupancyBoard::NoOrderChosen() {
  MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vb::vbOKOnly + vb::vbExclamation,
         QStringLiteral("대여 수정"));
}

// The order of the bar under the active cell, as it was drawn: the cell
// shows which order occupies it, so that is the one opened.
void OccupancyBoard::EditCommand() {
  if (!CheckRightUpdate(kBoardModule)) return;
  Spread* s = fpSpread;
  if (s->MaxRows() == 0) return;
  const int col = s->ActiveCol(), row = s->ActiveRow();
  if (row < 1 || GetCellText(s, 1, row).isEmpty()) return;
  const qint64 key = OrderAt(col, row);
  if (key == 0) {
    NoOrderChosen();
    return;
  }
  Trap([&] { orderform::OpenForEdit(this, key, false, [this](const QString&) { BtnSerch_Click(); }); });
}

void OccupancyBoard::BtnMoveMonth_Click(int index) {
  if (gBusy != 0 || index < 0 || index > 3) return;
  {
    BusyGuard busy(this);
    SetBase(MovedBase(index, BaseDate()));
  }
  BtnSerch_Click();
}

void OccupancyBoard::CbGoods_Click(int index) {
  if (gBusy != 0) return;
  BusyGuard busy(this);
  Trap([&] {
    if (index == 2) {
      if (CbGoods(2)->currentIndex() > 0) BtnSerch->setFocus();
      return;
    }
    QComboBox* child = CbGoods(index + 1);
    if (CbGoods(index)->currentIndex() <= 0) {
      TitleOnly(child, kBoardGoodsTitles[index + 1]);
      if (index == 0) TitleOnly(CbGoods(2), kBoardGoodsTitles[2]);
      return;
    }
    if (!DBOpenConnectionWithRetry()) return;
    const QSignalBlocker block(child);
    SetComboGoodClass(child, index + 2, QString(), kBoardGoodsTitles[index + 1], BoardCategoryCode(CbGoods(index)),
                      QStringLiteral("1"));
    DBCloseAll();
  });
}

bool OccupancyBoard::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  listwindow::FunctionKeys keys;
  keys.f2 = -1;
  keys.f3 = 0;
  keys.f4 = -1;
  // F5 has no function here, although the search button names it.
  if (key == Qt::Key_F5) return true;
  if (key == Qt::Key_F2 || key == Qt::Key_F4) return gBusy != 0;
  return listwindow::HandleListKey(this, key, keys, [this](int i) { BtnFunc_Click(i); }, nullptr);
}

void OccupancyBoard::PlaceLegend() {
  // The two squares sit in the blanks before ": 예약" and ": 대여".
  const QFontMetrics fm(PlMain(0)->font());
  const QString marks[2] = {QStringLiteral(": 예약"), QStringLiteral(": 대여")};
  const int left = PlMain(0)->contentsMargins().left() + 4;
  for (int i = 0; i < 2; ++i) {
    const qsizetype at = helpLine_.indexOf(marks[i]);
    if (at < 0) {
      Panel3(i)->hide();
      continue;
    }
    const int x = left + fm.horizontalAdvance(helpLine_.left(at)) - 15;
    Panel3(i)->move(x, (PlMain(0)->height() - Panel3(i)->height()) / 2);
    Panel3(i)->show();
  }
}

void OccupancyBoard::Form_Resize() { TrapSilently([this] { PlaceLegend(); }); }

void OccupancyBoard::Form_Unload(bool&) {
  TrapSilently([] { DBCloseAll(); });
  rowOf_.clear();
  bars_.clear();
  lastBar_.clear();
  lines_ = {};
}
