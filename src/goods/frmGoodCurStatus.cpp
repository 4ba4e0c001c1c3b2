/*
 * Shows stock counts in one grid with three views, chosen by gType: by top category, by branch or
 * by item name. A search has two steps. InitStatusGrid rebuilds the columns, reads the row list
 * and puts each listed row's key in the hidden last column; ShowStatusCounts then runs one grouped
 * query and writes each group's counts into the rows with its key. The steps must run in that
 * order and under the same gType, or keys and groups do not match. Tabs, F5 and the search button
 * all start a search through BtnSerch_Click, which does nothing while gBusy is set.
 */
#include "goods/frmGoodCurStatus.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ModfuncModule.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "core/UserSetMakeEXCEL.h"
#include "core/frmSpreadPrint.h"
#include "goods/GoodCategory.h"
#include "platform/db/Ado.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

FORM_FACTORY(frmGoodCurStatus);

namespace {
const QString kGoodCurStatusModule = QStringLiteral("A0005");
const QString kGoodCurStatusMiddleTitle = QStringLiteral("   -  중분류  -");
const QString kGoodCurStatusSmallTitle = QStringLiteral("   -  소분류  -");
const char* const kCaptions[] = {"분류별 재고", "영업소별 재고", "상품별 재고"};
const char* const kGoodCurStatusTabs[] = {"       분류별현황      ", "       영업소현황      ", "       상품별현황      "};
const char* const kTitles[] = {"상품분류", "영업소", "상품명"};
const char* const kGoodCurStatusSearchFields[] = {"분류명", "영업소명", "상품명"};
constexpr int kGoodCurStatusCols = 20;

}  // namespace

frmGoodCurStatus::frmGoodCurStatus() : Form(QStringLiteral("frmGoodCurStatus")) {
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  Panel1 = new QLabel(this);
  root->addWidget(Panel1);
  auto* bar = new QHBoxLayout;
  using Right = listwindow::Right;
  // Each command carries its key and the right it needs; BtnFunc_Click looks it up by number and
  // checks that right before running it. Closing needs none.
  commands_ = {{kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print, [this] { ExportGrid(); }},
               {kCmdPrint, "인쇄(F7)", Qt::Key_F7, Right::Print, [this] { PrintGrid(); }},
               {kCmdClose, "닫기(&E)", 0, Right::None, [this] { listwindow::CloseWindow(this); }}};
  listwindow::BuildCommandBar(this, bar, BtnFunc, commands_, [this](int i) { BtnFunc_Click(i); });
  bar->addStretch();
  root->addLayout(bar);
  auto* search = new QHBoxLayout;
  CbSerch = new QComboBox(this);
  TxtSerch = new QLineEdit(this);
  search->addWidget(CbSerch);
  search->addWidget(TxtSerch, 1);
  for (int i = 0; i < 3; ++i) {
    CbGoods.Set(i, new QComboBox(this));
    search->addWidget(CbGoods(i));
    // The signal activated comes only from a choice by the user, so refilling the boxes from code
    // does not run CbGoods_Click.
    connect(CbGoods(i), &QComboBox::activated, this, [this, i] { CbGoods_Click(i); });
  }
  BtnSerch = new QPushButton(QStringLiteral("검색(F5)"), this);
  search->addWidget(BtnSerch);
  root->addLayout(search);
  TabControl = new QTabBar(this);
  root->addWidget(TabControl);
  fpSpread = new Spread(this);
  root->addWidget(fpSpread, 1);
  auto* sums = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    PlMain.Set(i, new QLabel(this));
    sums->addWidget(PlMain(i));
  }
  root->addLayout(sums);
  DataLoading = listwindow::LoadingNotice(this);

  connect(BtnSerch, &QPushButton::clicked, this, [this] { BtnSerch_Click(); });
  connect(TxtSerch, &QLineEdit::returnPressed, this, [this] { BtnSerch_Click(); });
  connect(TabControl, &QTabBar::currentChanged, this, [this](int index) {
    // This signal also comes from changes made in code, and with -1 when no tab is current.
    if (gBusy != 0 || index < 0) return;
    // Removes the blanks that pad the tab's label. A search that passes the read check replaces
    // this caption with the view's text from kCaptions.
    SetCaption(TabControl->tabText(index).remove(u' '));
    // Must be set before the search, as both of its steps choose their SQL by gType.
    gType = static_cast<qint16>(index);
    BtnSerch_Click();
  });
  // Goes through BtnFunc_Click, so a double click meets the same busy and rights checks as a
  // button.
  connect(fpSpread, &Spread::DblClick, this, [this] { BtnFunc_Click(1); });
}

void frmGoodCurStatus::Form_Load() {
  BusyGuard busy(this);
  // gType indexes arrays of three entries, so a value set before loading is forced into range: 7
  // becomes 2, -1 becomes 0.
  gType = static_cast<qint16>(qBound(0, int(gType), 2));
  {
    // The first tab added to an empty bar becomes current and signals a change. The view to start
    // with is gType's, which InitStatusGrid selects later.
    const QSignalBlocker hold(TabControl);
    for (const char* t : kGoodCurStatusTabs) TabControl->addTab(QString::fromUtf8(t));
  }
  Trap([this] {
    TitleOnly(CbGoods(0), QStringLiteral("   -  대분류  -"));
    // Without the read right the names of the rows are not shown either.
    readAllowed_ = CheckRightRead(kGoodCurStatusModule);
    // Without the right only the columns are laid out and the grid has no rows.
    InitStatusGrid(readAllowed_);
  });
  TitleOnly(CbGoods(1), kGoodCurStatusMiddleTitle);
  TitleOnly(CbGoods(2), kGoodCurStatusSmallTitle);
}

void frmGoodCurStatus::Form_FirstActivate() {
  SetMousePointer(vbHourglass);
  BusyGuard busy;
  Trap([this] {
    // The row list was read during loading and InitStatusGrid closed its connection, so the
    // categories and counts need a new one.
    DBOpenConnectionWithRetry();
    SetComboGoodClass(CbGoods(0), 1, QString(), QStringLiteral("   -  대분류  -"), QString(), QStringLiteral("1"));
    if (readAllowed_) ShowStatusCounts();
    DBCloseAll();
  });
  SetMousePointer(vbDefault);
}

void frmGoodCurStatus::Form_Unload(bool&) {
  DBCloseAll();
}

QString frmGoodCurStatus::CategoryFilter(int index) const {
  // An empty code means that no category is chosen, and callers then leave the filter out.
  return goodcat::ChosenCode(CbGoods(index));
}

// Layout and row list of the view.
bool frmGoodCurStatus::InitStatusGrid(bool withRows) {
  Spread* s = fpSpread;
  // Covers the whole rebuild, so events raised by it cannot start a second search. The guard ends
  // with the method, which lets BtnSerch_Click go on to the counts.
  BusyGuard busy(this);
  // Drawing stays off until the rows are in, so the half-built grid is not shown.
  s->SetReDraw(false);
  InitSpread(s);
  s->SetMaxCols(kGoodCurStatusCols);
  s->SetMaxRows(0);
  s->SetColHeaderRows(2);
  s->SetRowHeight(0, 18);
  s->SetRowHeight(Spread::SpreadHeader2, 18);
  s->SetRowHeight(-1, 18);
  // Leaves only the kind's own name for the heading, matching the short headings beside it.
  const QString coupon = GetCouponRentalNm().remove(QStringLiteral("렌탈"));
  const QString fitting = GetProgramType() == QLatin1String("1") ? QStringLiteral("피팅용") : QStringLiteral("내부용");
  // Entry c - 1 describes grid column c. A width of 0 leaves the width alone, and colours are set
  // only if one of the two is not 0. In head2 an empty string keeps a separate second cell, while
  // nullptr joins both header rows.
  const struct {
    const char* head1;
    const char* head2;  // nullptr: joined over both rows
    double width;
    quint32 back, fore;
  } cols[kGoodCurStatusCols] = {
      {"", nullptr, 20, Spread::Rgb(0xEC, 0xE9, 0xD8), 0},   {"", nullptr, 0, 0, 0},
      {"상품수", nullptr, 8, Spread::Rgb(0xFF, 0xFF, 0xD6), 0}, {"렌탈중", nullptr, 7.5, 0, Spread::Rgb(0, 0, 0xFF)},
      {"대기중", nullptr, 7.5, 0, Spread::Rgb(0xFF, 0, 0)},     {"출고 현황", "일반", 6, 0, 0},
      {"", "월", 6, 0, 0},                                      {"", "장기", 6, 0, 0},
      {"", "", 6, 0, 0},                                        {"", "기타", 6, 0, 0},
      {"", "합계", 8, Spread::Rgb(0xFD, 0xF1, 0xE3), Spread::Rgb(0, 0, 0xFF)},
      {"수리", nullptr, 6, Spread::Rgb(0xF3, 0xF5, 0xF6), 0},  {"매각", nullptr, 6, Spread::Rgb(0xF3, 0xF5, 0xF6), 0},
      {"폐기", nullptr, 6, Spread::Rgb(0xF3, 0xF5, 0xF6), 0},  {"제외", nullptr, 6, Spread::Rgb(0xF3, 0xF5, 0xF6), 0},
      {"", nullptr, 6, Spread::Rgb(0xF3, 0xF5, 0xF6), 0},      {"판매", nullptr, 6, Spread::Rgb(0xE8, 0xEC, 0xF3), 0},
      {"대기", nullptr, 6, Spread::Rgb(0xE8, 0xEC, 0xF3), 0},  {"출고율", nullptr, 10, Spread::Rgb(0xEC, 0xE9, 0xD8), 0},
      {"", nullptr, 0, 0, 0},
  };
  s->AddCellSpan(0, Spread::SpreadHeader, 1, 2);
  // One heading lies over columns 6 to 11, whose second header row names the order types and their
  // sum.
  s->AddCellSpan(6, Spread::SpreadHeader, 6, 1);
  for (int c = 1; c <= kGoodCurStatusCols; ++c) {
    const auto& d = cols[c - 1];
    s->SetText(c, 0, QString::fromUtf8(d.head1));
    if (d.head2) s->SetText(c, Spread::SpreadHeader2, QString::fromUtf8(d.head2));
    else if (c != 6) s->AddCellSpan(c, Spread::SpreadHeader, 1, 2);
    if (d.width > 0) s->SetColWidth(c, d.width);
    if (d.back || d.fore) SetCellColor(s, c, -1, d.back, d.fore);
  }
  // Columns 1, 9 and 16 are blank in the table because their headings depend on the view or on the
  // settings.
  s->SetText(1, 0, QString::fromUtf8(kTitles[gType]));
  s->SetText(9, Spread::SpreadHeader2, coupon);
  s->SetText(16, 0, fitting);
  // Column 19 holds text such as "12%", so it is aligned by itself and left out of the number
  // columns.
  SetColAlign(s, 19, 2);
  for (int c = 3; c <= 18; ++c) SetColNumber(s, c);
  HideCol(s, 2);
  // The last column holds the row's key, which ShowStatusCounts reads back.
  HideCol(s, kGoodCurStatusCols);

  SetCaption(QString::fromUtf8(kCaptions[gType]));
  Panel1->setText(Caption());
  const QString text = TxtSerch->text().trimmed();
  QString sql;
  QVariantList args;
  // Each of the three queries names its columns RowNm and RowKey, so one reader serves them all.
  // RowKey must hold the same value that ShowStatusCounts groups by in that view.
  if (gType == 0) {
    sql = QStringLiteral("SELECT MstNm AS RowNm, MstCd AS RowKey FROM Good_Mst WHERE MstLevel = 1 AND IsUse = '1'");
    if (!text.isEmpty()) {
      sql += QStringLiteral(" AND ") + DBDialect().Contains(QStringLiteral("MstNm"));
      // Arguments are matched by position, so each is appended together with its condition. Moving
      // one without the other would shift the values.
      args << text;
    }
    if (!CategoryFilter(0).isEmpty()) {
      sql += QStringLiteral(" AND MstCd = ?");
      args << CategoryFilter(0);
    }
    sql += QStringLiteral(" ORDER BY OrderKey");
  } else if (gType == 1) {
    sql = QStringLiteral("SELECT AgentNm AS RowNm, AgentCd AS RowKey FROM Agent WHERE AgStatus = '0'");
    listwindow::AddOwnBranch(sql, args, QStringLiteral("AgentCd"));
    if (!text.isEmpty()) {
      sql += QStringLiteral(" AND ") + DBDialect().Contains(QStringLiteral("AgentNm"));
      args << text;
    }
    sql += QStringLiteral(" ORDER BY AgStatus, AgentNm");
  } else {
    // Items with the same trimmed name share one row. A name whose items all have status '4' or
    // '8' gets no row, and its group is dropped when the counts are filled in.
    sql = QStringLiteral(
        "SELECT TRIM(GoodNm) AS RowNm, TRIM(GoodNm) AS RowKey FROM Good_Sub "
        "WHERE GoodStatus NOT IN ('4', '8') AND GoodNm IS NOT NULL");
    if (!text.isEmpty()) {
      sql += QStringLiteral(" AND ") + DBDialect().Contains(QStringLiteral("GoodNm"));
      args << text;
    }
    for (int i = 0; i < 3; ++i)
      if (!CategoryFilter(i).isEmpty()) {
        // Box i filters level i + 1: a choice in the second box tests MstCd_2.
        sql += QStringLiteral(" AND MstCd_%1 = ?").arg(i + 1);
        args << CategoryFilter(i);
      }
    sql += QStringLiteral(" GROUP BY TRIM(GoodNm) ORDER BY TRIM(GoodNm)");
  }
  DBOpenConnectionWithRetry();
  QList<QPair<QString, QString>> list;  // each row's name and key
  if (withRows)
    DBReadRows(sql, args, [&](const adodb::Cursor& row) {
      list << QPair{row.Text(QStringLiteral("RowNm")), row.Text(QStringLiteral("RowKey")).trimmed()};
    });
  // In the branch view row 1 is kept for the head office, so the branches start in row 2.
  const int first = gType == 1 ? 2 : 1;
  const int n = int(list.size());
  // The last row is the total. Five branches give 7 rows: head office, five branches, total. Five
  // categories give 6, and no categories give 0, while the branch view without branches still has
  // 2.
  const int rows = !withRows ? 0 : gType == 1 ? n + 2 : (n == 0 ? 0 : n + 1);
  s->SetMaxRows(rows);
  // No key is written for this row, so it takes the group whose branch code is blank.
  if (gType == 1) s->SetText(1, 1, QStringLiteral("본사"));
  for (int j = 0; j < n; ++j) {
    s->SetText(1, first + j, list[j].first);
    s->SetText(kGoodCurStatusCols, first + j, list[j].second);
  }
  if (rows > 0) {
    s->SetText(1, rows, QString(12, u' ') + QStringLiteral("-  합계  -"));
    SetCellColor(s, -1, rows, Spread::Rgb(0xCC, 0xFF, 0xCC), 0);
  }
  {
    const QSignalBlocker hold(CbSerch);
    CbSerch->clear();
    CbSerch->addItem(QString::fromUtf8(kGoodCurStatusSearchFields[gType]));
    CbSerch->setCurrentIndex(0);
  }
  {
    // Selecting the tab would otherwise signal a change and ask for another search.
    const QSignalBlocker hold(TabControl);
    TabControl->setCurrentIndex(gType);
  }
  HideCol(s, kGoodCurStatusCols);
  s->SetReDraw(true);
  // Closes the connection opened above; a caller that goes on to the counts must open one again.
  DBCloseAll();
  return true;
}

void frmGoodCurStatus::ResetSummary() {
  PlMain(0)->setText(QStringLiteral("전체상품 : 0개"));
  PlMain(1)->setText(QStringLiteral("렌 탈 중 : 0개"));
  PlMain(2)->setText(QStringLiteral("대 기 중 : 0개"));
  ShowRecordCount(Caption(), 0, 0);
}

// Expects the rows and keys left by InitStatusGrid for the current gType and a connection opened
// by the caller.
void frmGoodCurStatus::ShowStatusCounts() {
  if (!CheckRightRead(kGoodCurStatusModule)) {
    DataLoading->hide();
    DBErrorMessage(0, QString());
    return;
  }
  DataLoading->show();
  // Paints the notice at once, because the query below blocks the event loop that would normally
  // draw it.
  DataLoading->repaint();
  BusyGuard busy;
  SetMousePointer(vbHourglass);
  Spread* s = fpSpread;
  const int rows = s->MaxRows();
  if (rows == 0) {
    // An empty view shows no totals from an earlier search.
    ResetSummary();
  } else {
    // Counted under the same filters as the row list; an item on two
    // dispatched orders counts once (under its latest order's type).
    const QString key = gType == 0 ? QStringLiteral("G.MstCd_1")
                        : gType == 1 ? QStringLiteral("G.GoodAgentCd")
                                     : QStringLiteral("TRIM(G.GoodNm)");
    // The inner query keeps one order key per item, the highest among orders with RStatus '1', so
    // the joins do not multiply the items in COUNT(*). Items without such an order stay in through
    // the left joins and have a null RentKey. WHERE 1 = 1 lets each filter below start with AND.
    QString sql = QStringLiteral("SELECT ") + key + QStringLiteral(
        " AS GKey, COUNT(*) AS ToTalCnt, "
        "SUM(CASE WHEN G.GoodStatus = '0' THEN 1 ELSE 0 END) AS G_Status0, "
        "SUM(CASE WHEN G.GoodStatus = '1' THEN 1 ELSE 0 END) AS G_Status1, "
        "SUM(CASE WHEN G.GoodStatus = '2' THEN 1 ELSE 0 END) AS G_Status2, "
        "SUM(CASE WHEN G.GoodStatus = '3' THEN 1 ELSE 0 END) AS G_Status3, "
        "SUM(CASE WHEN G.GoodStatus = '4' THEN 1 ELSE 0 END) AS G_Status4, "
        "SUM(CASE WHEN G.GoodStatus = '5' THEN 1 ELSE 0 END) AS G_Status5, "
        "SUM(CASE WHEN G.GoodStatus = '8' THEN 1 ELSE 0 END) AS G_Status8, "
        "SUM(CASE WHEN G.GoodStatus <> '4' THEN 1 ELSE 0 END) AS G_ToTcnt, "
        "SUM(CASE WHEN R.RType = '0' THEN 1 ELSE 0 END) AS RentType0, "
        "SUM(CASE WHEN R.RType = '1' THEN 1 ELSE 0 END) AS RentType1, "
        "SUM(CASE WHEN R.RType = '2' THEN 1 ELSE 0 END) AS RentType2, "
        "SUM(CASE WHEN R.RType = '3' THEN 1 ELSE 0 END) AS RentType3, "
        "SUM(CASE WHEN R.RType = '4' THEN 1 ELSE 0 END) AS RentType4, "
        "SUM(CASE WHEN R.RentKey IS NULL THEN 0 ELSE 1 END) AS ToTalRentType "
        "FROM Good_Sub G "
        "LEFT JOIN (SELECT S.GoodCd, MAX(O.RentKey) AS RentKey FROM RentOrderSub S "
        "JOIN RentOrder O ON O.RentKey = S.RentKey WHERE O.RStatus = '1' GROUP BY S.GoodCd) X "
        "ON X.GoodCd = G.GoodCd "
        "LEFT JOIN RentOrder R ON R.RentKey = X.RentKey WHERE 1 = 1");
    QVariantList args;
    listwindow::AddOwnBranch(sql, args, QStringLiteral("G.GoodAgentCd"));
    // The search text is not repeated for this view: it tests the category's name, and a group
    // whose category was left out of the rows finds no key below.
    if (gType == 0 && !CategoryFilter(0).isEmpty()) {
      sql += QStringLiteral(" AND G.MstCd_1 = ?");
      args << CategoryFilter(0);
    }
    if (gType == 2) {
      const QString text = TxtSerch->text().trimmed();
      if (!text.isEmpty()) {
        sql += QStringLiteral(" AND ") + DBDialect().Contains(QStringLiteral("G.GoodNm"));
        args << text;
      }
      for (int i = 0; i < 3; ++i)
        if (!CategoryFilter(i).isEmpty()) {
          sql += QStringLiteral(" AND G.MstCd_%1 = ?").arg(i + 1);
          args << CategoryFilter(i);
        }
    }
    // Groups by the same expression that is selected as GKey, so each key comes back once.
    sql += QStringLiteral(" GROUP BY ") + key;
    // Several rows may share a key, and each of them then gets the group's counts.
    QHash<QString, QList<int>> rowsByKey;
    // Stops before the total row: with 7 rows, rows 1 to 6 are entered.
    for (int i = 1; i < rows; ++i) rowsByKey[GetCellText(s, kGoodCurStatusCols, i)].append(i);
    // A failed count is reported and ends here: the grid keeps its rows,
    // and neither totals nor counters stand for counts that were never made.
    const char* const fields[] = {"G_ToTcnt",  "ToTalRentType", nullptr,     "RentType0", "RentType1", "RentType2",
                                  "RentType3", "RentType4",     "ToTalRentType", "G_Status1", "G_Status2", "G_Status3",
                                  "G_Status4", "G_Status5",     "G_Status8", nullptr};
    const bool counted = DBReadRows(sql, args, [&](const adodb::Cursor& g) {
      const auto it = rowsByKey.constFind(g.Text(0).trimmed());
      // A group without a row in the grid is skipped and does not enter the totals.
      if (it == rowsByKey.cend()) return;
      auto count = [&](const char* field) { return g.Int(g.Column(QString::fromLatin1(field))); };
      // The base of the rate in column 19. It includes status '4', which column 3 leaves out: of
      // 100 items with 10 in status '4' and 45 rented, column 3 shows 90 and the rate is 45%.
      const qint64 total = count("ToTalCnt");
      const qint64 rented = count("ToTalRentType");
      const qint64 normal = count("G_Status0");
      // Rented items are taken off the status '0' count, then statuses '1' and '5' are added. With
      // 100 in status '0', 30 rented, 5 in status '1' and 2 in status '5', column 5 shows 77 and
      // column 18 shows 70.
      const qint64 waiting = normal - rented + count("G_Status1") + count("G_Status5");
      for (int row : *it) {
        // Column c reads fields[c - 3], so column 6 shows RentType0. The null entries stand at
        // columns 5 and 18, which are computed and must be caught before the lookup.
        for (int c = 3; c <= 18; ++c) {
          qint64 v = 0;
          if (c == 5) v = waiting;
          else if (c == 18) v = normal - rented;
          else v = count(fields[c - 3]);
          s->SetText(c, row, QString::number(v));
        }
        // Keeps the division below from a zero divisor.
        if (total == 0) {
          s->SetText(19, row, QString());
        } else {
          // Rounded once, half up, in whole numbers: 32 of 257 is 12%.
          const qint64 rate = (200 * rented + total) / (2 * total);
          s->SetText(19, row, QString::number(rate) + u'%');
          // The colour follows the rounded rate: 1 of 300 rounds to 0 and is red although one item
          // is out.
          SetCellColor(s, 19, row, 0, rate == 0 ? Spread::Rgb(0xFF, 0, 0) : Spread::Rgb(0, 0, 0xFF));
        }
      }
    });
    // A failed count is reported and ends here: the grid keeps its rows,
    // and neither totals nor counters stand for counts that were never made.
    if (!counted) {
      // Emptied rather than set to 0, since a zero would read as a count.
      for (int i = 0; i < 3; ++i) PlMain(i)->clear();
      SetMousePointer(vbDefault);
      busy.Release();
      DataLoading->hide();
      return;
    }
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    for (int c = 3; c <= 18; ++c) {
      s->SetCol(c);
      s->SetRow(rows);
      const QString col(letters.at(c - 1));
      // Column 3 has the letter C, so with 7 rows its total is SUM(C1:C6). The range ends one row
      // above the formula, which keeps the total out of its own sum.
      s->SetFormula(QStringLiteral("SUM(") + col + QStringLiteral("1:") + col + QString::number(rows - 1) + u')');
    }
    // Reads the sums back from the total row, so the three labels and the grid show the same
    // figures.
    auto total = [&](int c) { return FormatAmount(GetCellText(s, c, rows), QString()).toLongLong(); };
    PlMain(0)->setText(QStringLiteral("전체상품 : ") + GroupedNumber(total(3)) + QStringLiteral("개"));
    PlMain(1)->setText(QStringLiteral("렌 탈 중 : ") + GroupedNumber(total(4)) + QStringLiteral("개"));
    PlMain(2)->setText(QStringLiteral("대 기 중 : ") + GroupedNumber(total(5)) + QStringLiteral("개"));
    // The total row is not counted as a record.
    ShowRecordCount(Caption(), rows - 1, 0);
  }
  SetMousePointer(vbDefault);
  busy.Release();
  DataLoading->hide();
}

void frmGoodCurStatus::BtnSerch_Click() {
  if (gBusy != 0) return;
  // The read right guards the row list as well as the counts.
  if (!CheckRightRead(kGoodCurStatusModule)) return;
  Trap([this] {
    InitStatusGrid();
    // InitStatusGrid closes its connection on the way out, so the counts need a fresh one.
    DBOpenConnectionWithRetry();
    ShowStatusCounts();
    DBCloseAll();
  });
}

// Keeps the three category boxes consistent: a choice refills the box one level down with the
// children of the chosen code, or leaves it only its title when no code is chosen. The grid does
// not change until a search is started.
void frmGoodCurStatus::CbGoods_Click(int index) {
  if (gBusy != 0) return;
  BusyGuard busy;
  Trap([&] {
    const QString code = CategoryFilter(index);
    if (index == 0) {
      if (code.isEmpty()) {
        TitleOnly(CbGoods(1), kGoodCurStatusMiddleTitle);
      } else {
        DBOpenConnectionWithRetry();
        SetComboGoodClass(CbGoods(1), 2, QString(), kGoodCurStatusMiddleTitle, code, QStringLiteral("1"));
        DBCloseAll();
      }
      // The third level depends on the second, which was just refilled, so its old choice no
      // longer applies.
      TitleOnly(CbGoods(2), kGoodCurStatusSmallTitle);
    } else if (index == 1) {
      if (code.isEmpty()) {
        TitleOnly(CbGoods(2), kGoodCurStatusSmallTitle);
      } else {
        DBOpenConnectionWithRetry();
        SetComboGoodClass(CbGoods(2), 3, QString(), kGoodCurStatusSmallTitle, code, QStringLiteral("1"));
        DBCloseAll();
      }
    } else if (!code.isEmpty()) {
      // The last level has nothing below it to fill, so the focus moves on to the search button.
      BtnSerch->setFocus();
    }
  });
}

void frmGoodCurStatus::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  const listwindow::Command* c = listwindow::FindCommand(commands_, index);
  // An unknown number or a missing right ends here without running anything.
  if (c && listwindow::MayRun(*c, kGoodCurStatusModule)) c->run();
}

void frmGoodCurStatus::ExportGrid() {
  // The tab's label without its padding blanks goes along as text for the export.
  Trap([this] { SpreadToExcel(fpSpread, this, TabControl->tabText(TabControl->currentIndex()).remove(u' '), 1); });
}

void frmGoodCurStatus::PrintGrid() {
  Trap([this] {
    auto& preview = forms::Get<frmSpreadPrint>();
    // The preview must have its grid before ShowModal, which does not return until the preview is
    // closed.
    preview.SetPreviewPrint(fpSpread, false);
    preview.ShowModal();
  });
}

bool frmGoodCurStatus::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  // While work is running each key is reported as handled, so Escape cannot unload the form in the
  // middle of a query.
  if (gBusy != 0) return true;
  switch (key) {
    case Qt::Key_F5: BtnSerch_Click(); return true;
    // F6 and F7 take the button's path, so the print right is checked for the keys as well.
    case Qt::Key_F6: BtnFunc_Click(kCmdExcel); return true;
    case Qt::Key_F7: BtnFunc_Click(kCmdPrint); return true;
    case Qt::Key_Escape: Unload(); return true;
    default: return false;
  }
}
