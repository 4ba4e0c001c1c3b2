/*
 * Lays out the statistics grid, lists the members of a grouping in it and writes their figures.
 * InitStatisticsGrid must come first: it puts each member's key in a hidden column, followed by a
 * row for figures without a member and a totals row. FillStatisticsGrid then matches loaded
 * figures to rows by that key, and GroupRowCondition reads it back to open a row's orders. The
 * grid is thus the shared state between the steps, and its last two rows have fixed roles.
 * GridQuery turns the request into the same query for both the figures and the detail.
 */
#include "statistics/StatisticsGrid.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "platform/db/Dialect.h"
#include "platform/forms/Form.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"
#include "statistics/StatisticsCommands.h"

#include <QHash>
#include <QLabel>
#include <QSet>

namespace statistics {

namespace {

struct StatGridColumn {
  const char* head1;  // nullptr: under the group heading on the left
  const char* head2;  // nullptr: the first heading spans both rows
  double width;
  // When both are 0 the layout leaves the column's colours alone; a background with fore 0 gets
  // black text.
  quint32 back, fore;
};

constexpr quint32 kStatYellow = Spread::Rgb(255, 255, 214);
constexpr quint32 kStatBlue = Spread::Rgb(230, 241, 255);
constexpr quint32 kStatRed = Spread::Rgb(255, 0, 0);

// Columns 4 to 36, a little wider than the house widths so that amounts in
// the hundred millions fit. Column 15's first heading and 29 to 34's second
// come from the settings.
const StatGridColumn kStatGridColumns[] = {
    {"총 매출현황", "건수", 7, kStatYellow, 0},
    {nullptr, "금액", 10, kStatYellow, 0},
    {nullptr, "입금액", 10, kStatBlue, Spread::Rgb(0, 0, 255)},
    {nullptr, "미수액", 10, Spread::Rgb(253, 241, 227), kStatRed},
    {nullptr, "부가세", 10, Spread::Rgb(247, 252, 241), 0},
    {"일반렌탈 ", "건수", 7, 0, 0},
    {nullptr, "금액", 10, 0, 0},
    {"월렌탈", "건수", 7, 0, 0},
    {nullptr, "금액", 10, 0, 0},
    {"장기렌탈", "건수", 7, 0, 0},
    {nullptr, "금액", 10, 0, 0},
    {"", "건수", 7, 0, 0},
    {nullptr, "금액", 10, 0, 0},
    {"기타렌탈", "건수", 7, 0, 0},
    {nullptr, "금액", 10, 0, 0},
    {"판매매출", "건수", 7, 0, 0},
    {nullptr, "금액", 10, 0, 0},
    {"수리매출", "건수", 7, 0, 0},
    {nullptr, "금액", 10, 0, 0},
    {"총정산금액", nullptr, 11, Spread::Rgb(241, 243, 250), 0},
    {"대여요금", nullptr, 10, 0, 0},
    {"할인금액", nullptr, 10, 0, kStatRed},
    {"초과요금", nullptr, 10, 0, 0},
    {"환불요금", nullptr, 10, 0, kStatRed},
    {"대여외 요금", "총 합계", 11, kStatYellow, 0},
    {nullptr, "", 10, 0, 0},
    {nullptr, "", 10, 0, 0},
    {nullptr, "", 10, 0, 0},
    {nullptr, "", 10, 0, 0},
    {nullptr, "", 10, 0, 0},
    {nullptr, "", 10, 0, 0},
    {nullptr, "기타", 10, 0, 0},
    {"출고율", nullptr, 8, kStatBlue, 0},
};

// One entry per group type, with gType as the index. Type 9 has no texts here since its name comes
// from the settings, so code has to handle 9 before it reads title, dayTitle or head.
struct StatGroup {
  const char* rightModuleCd;
  const char* title;       // the year-or-month window's
  const char* dayTitle;    // the day-or-week window's, before the period word
  const char* head;        // column 1's heading
};

const StatGroup kStatGroups[] = {
    {"F0001", "영업소 매출", "영업소 ", "영업소"},       {"F0002", "상품별 매출", "상품별 ", "상품명"},
    {"F0003", "상품분류 매출", "분류별 ", "상품분류"},   {"F0004", "직원별 매출", "직원별 ", "직원"},
    {"F0005", "고객별 매출", "고객별 ", "고객명"},       {"F0006", "고객구분 매출", "고객구분 ", "고객구분"},
    {"F0007", "수납방식 매출", "수납방식 ", "수납방식"}, {"F0008", "요금타입 매출", "요금타입 ", "요금타입"},
    {"F0002", "상품별 매출", "상품별 ", "상품명"},       {"F0005", nullptr, nullptr, nullptr},
};

// The measure in each of columns 4 to 35; -1 for the revenue columns.
int StatMeasureOfColumn(int col) {
  // Odd columns are counts and even ones amounts, and integer division gives both of a pair the
  // same type: 13 and 14 give 4 / 2 and 5 / 2, both 2. The five count measures must therefore be
  // consecutive, and so must the five amounts.
  if (col >= 9 && col <= 18) return (col % 2 == 1 ? SgCheckCnt0 : SgCheckAmt0) + (col - 9) / 2;
  // Columns 29 to 34 map to six consecutive measures from AddAmt0, in the order of the headings
  // set from GetEtcPayNm.
  if (col >= 29 && col <= 34) return AddAmt0 + (col - 29);
  switch (col) {
    case 4: return TotalCnt;
    case 5: return TotalAmt;
    case 6: return TotalPayAmt;
    case 7: return TotalDelayAmt;
    case 8: return TotalVatAmt;
    // The same measure as column 5, shown again as the settlement total.
    case 23: return TotalAmt;
    case 24: return TotalRentAmt;
    case 25: return RateAmt;
    case 26: return OverMoneyAmt;
    case 27: return TotalBackAmt;
    case 28: return TEtcAmt;
    case 35: return TPaidAmt9;
    default: return -1;
  }
}

// Matches the text anywhere in the column. The text is escaped before the outer wildcards are
// added, so these two keep their meaning as wildcards.
QString StatLikeValue(const QString& text) { return u'%' + adodb::Dialect::LikeEscaped(text) + u'%'; }

// The member list of a group key: display text, key; and its ordering.
QString StatMemberSql(const GridRequest& r, QVariantList& params) {
  // Each of the two helpers below adds a clause together with its parameter, or neither when its
  // filter is empty.
  const QString text = r.search.trimmed();
  auto search = [&](const QString& column) {
    if (text.isEmpty()) return QString();
    params << StatLikeValue(text);
    return QStringLiteral(" AND ") + DBDialect().Like(column);
  };
  auto category = [&](const QString& column) {
    if (r.category.isEmpty()) return QString();
    params << r.category;
    return QStringLiteral(" AND %1 = ?").arg(column);
  };
  switch (r.gType) {
    case 0: {
      QString sql = QStringLiteral("SELECT AgentNm, AgentCd FROM Agent WHERE 1 = 1");
      if (r.scope.agentCd != 0) {
        sql += QStringLiteral(" AND AgentCd = ?");
        params << r.scope.agentCd;
      }
      return sql + search(QStringLiteral("AgentNm")) + QStringLiteral(" ORDER BY AgStatus, AgentNm, AgentCd");
    }
    case 1:
      // A product's name is its own key, so stock items with the same name form one row; type 8
      // lists them one by one instead.
      return QStringLiteral("SELECT GoodNm, GoodNm FROM Good_Sub WHERE GoodNm IS NOT NULL") +
             search(QStringLiteral("GoodNm")) + category(QStringLiteral("MstCd_1")) +
             QStringLiteral(" GROUP BY GoodNm ORDER BY GoodNm");
    case 2:
      // The category filter compares the category's own code here, so it leaves just that
      // category's row.
      return QStringLiteral("SELECT MstNm, MstCd FROM Good_Mst WHERE MstLevel = 1") + search(QStringLiteral("MstNm")) +
             category(QStringLiteral("MstCd")) + QStringLiteral(" ORDER BY IsUse, MstNm, MstCd");
    case 3:
      return QStringLiteral("SELECT AdminNm, AdminCd FROM Admin WHERE 1 = 1") + search(QStringLiteral("AdminNm")) +
             QStringLiteral(" ORDER BY UseType, Approve, AdminCd");
    case 4: {
      // The customers with figures: their orders in the period.
      QVariantList scope;
      const QString orders = OrderScopeSql(r.scope, scope);
      // The scope's values go in before search() adds its own, as the order clause stands before
      // the LIKE in the statement.
      params << scope;
      return QStringLiteral("SELECT C.CustNm, C.CustCd FROM Customer C WHERE C.CustCd IN (SELECT A.CustCd ") + orders +
             QStringLiteral(")") + search(QStringLiteral("C.CustNm")) + QStringLiteral(" ORDER BY C.CustNm, C.CustCd");
    }
    case 5:
    case 6:
      return QStringLiteral("SELECT Value1, BasicCd FROM BasicCode WHERE BasicType = '%1'")
                 .arg(r.gType == 5 ? QStringLiteral("15") : QStringLiteral("03")) +
             search(QStringLiteral("Value1")) + QStringLiteral(" ORDER BY IsUse, Value1, BasicCd");
    // This list ignores the search text, and GridQuery drops it for type 7 too, so rows and
    // figures cover the same payment types.
    case 7: return QStringLiteral("SELECT PayTypeNm, PayType FROM BasicPayCode ORDER BY PayType");
    case 8:
      // The third column, the serial number, is read by InitStatisticsGrid for type 8 alone.
      return QStringLiteral(
                 "SELECT GoodNm, GoodCd, SerialNo FROM Good_Sub WHERE GoodStatus <> '4' AND SerialNo IS NOT NULL") +
             search(QStringLiteral("GoodNm")) + category(QStringLiteral("MstCd_1")) +
             QStringLiteral(" ORDER BY GoodNm, GoodCd");
    case 9: {
      QVariantList scope;
      const QString orders = OrderScopeSql(r.scope, scope);
      params << scope;
      // A guarantor is identified by name and customer together, which is why both columns are
      // distinct and the key is built later by GuarantorKey.
      return QStringLiteral("SELECT DISTINCT A.B_CustNm, A.CustCd ") + orders +
             QStringLiteral(" AND A.B_CustNm IS NOT NULL") + search(QStringLiteral("A.B_CustNm")) +
             QStringLiteral(" ORDER BY A.CustCd, A.B_CustNm");
    }
    default: return QString();
  }
}

}  // namespace

// Sets sizes, merged headings, texts, colours and number columns without touching the database
// rows. The span positions repeat the structure of kStatGridColumns, so a column added there needs
// its span here as well.
void LayOutStatisticsGrid(Spread* s, int cols, int rows) {
  InitSpread(s);
  s->SetColsFrozen(1);
  s->SetColHeaderRows(2);
  s->SetRowHeight(Spread::SpreadHeader, 16);
  s->SetRowHeight(Spread::SpreadHeader2, 16);
  s->SetRowHeight(-1, 20);
  s->SetMaxCols(cols);
  s->SetMaxRows(rows);
  // These columns have a single heading, so it covers both heading rows. Columns 4 to 8 and 28 to
  // 35 below share one heading each, and 9 to 22 go in seven pairs.
  for (int c : {0, 1, 2, 3, 23, 24, 25, 26, 27, 36}) s->AddCellSpan(c, Spread::SpreadHeader, 1, 2);
  s->AddCellSpan(4, Spread::SpreadHeader, 5, 1);
  s->AddCellSpan(28, Spread::SpreadHeader, 8, 1);
  for (int c = 9; c <= 21; c += 2) s->AddCellSpan(c, Spread::SpreadHeader, 2, 1);
  SetColAlign(s, 1, 0);
  SetCellColor(s, 1, -1, Spread::Rgb(236, 233, 216), 0);
  for (int c = kStatFirstMeasureCol; c <= kStatRateCol; ++c) {
    // The table has no column numbers; its position gives them, entry 0 being the first measure
    // column.
    const StatGridColumn& d = kStatGridColumns[c - kStatFirstMeasureCol];
    if (d.head1) s->SetText(c, Spread::SpreadHeader, QString::fromUtf8(d.head1));
    if (d.head2) s->SetText(c, Spread::SpreadHeader2, QString::fromUtf8(d.head2));
    s->SetColWidth(c, d.width);
    if (d.back || d.fore) SetCellColor(s, c, -1, d.back, d.fore);
  }
  // Replaces the empty heading the table holds for column 15, so it has to follow the loop.
  s->SetText(15, Spread::SpreadHeader, GetCouponRentalNm());
  // i from 1 to 6 fills columns 29 to 34, again over empty table texts.
  for (int i = 1; i <= 6; ++i) s->SetText(28 + i, Spread::SpreadHeader2, GetEtcPayNm(qint16(i)));
  SetColAlign(s, kStatRateCol, 2);
  for (int c = kStatFirstMeasureCol; c <= kStatLastMeasureCol; ++c) SetColNumber(s, c);
  HideCol(s, 2);
  HideCol(s, 3);
}

// Columns 19 to 22 are the ones StatMeasureOfColumn answers with -1, so this and WriteMeasureRow
// never write the same cell.
void WriteRevenueCells(Spread* s, int row, const Revenue& r) {
  s->SetText(19, row, QString::number(r.saleCnt));
  s->SetText(20, row, QString::number(r.saleAmt));
  s->SetText(21, row, QString::number(r.repairCnt));
  s->SetText(22, row, QString::number(r.repairAmt));
}

// Writes one row's measures and its rate, leaving the revenue columns as they are. Column 4 is
// filled even when the count is 0, and the other functions here take an empty column 4 to mean a
// row without rental figures.
void WriteMeasureRow(Spread* s, int row, const MeasureValues& v, qint64 goodCnt) {
  for (int c = kStatFirstMeasureCol; c <= kStatLastMeasureCol; ++c) {
    const int m = StatMeasureOfColumn(c);
    if (m >= 0) s->SetText(c, row, QString::number(v[m]));
  }
  s->SetText(kStatRateCol, row, RateText(v[TotalCnt], goodCnt));
}

// The formulas run to the row above the totals, so figures without a member are counted in. With
// 12 members the totals are in row 14 and the formula gets 13 as its last row.
void WriteTotalsFormulas(Spread* s, int totalsRow, bool withRevenue) {
  for (int c = kStatFirstMeasureCol; c <= kStatLastMeasureCol; ++c) {
    // Without revenue per row there is nothing to add up in 19 to 22; FillStatisticsGrid writes
    // the overall revenue there as plain values.
    if (!withRevenue && c >= 19 && c <= 22) continue;
    s->SetCol(c);
    s->SetRow(totalsRow);
    s->SetFormula(TotalsFormula(c, totalsRow - 1));
  }
}

// Also compared by GroupRowCondition to recognise the row, so the label has to come from here
// wherever it is written.
QString UnassignedLabel() { return QStringLiteral("(미지정)"); }
QString TotalsLabel() { return QString(7, u' ') + QStringLiteral("-  합계  -"); }

// A type outside 0 to 9 gives an empty title. For type 1 by day, pDtType 1 gives "상품별 주간" and
// another value "상품별 일일"; by year or month it is "상품별 매출".
GridTitle GroupTitle(qint16 gType, bool byDay, qint16 pDtType) {
  if (gType < 0 || gType > 9) return {};
  const StatGroup& g = kStatGroups[gType];
  GridTitle t;
  t.rightModuleCd = QString::fromLatin1(g.rightModuleCd);
  // Tested before byDay, because the table's titles for type 9 are null.
  if (gType == 9) t.title = GetGoodEtc3() + QStringLiteral("별 매출");
  else if (byDay) t.title = QString::fromUtf8(g.dayTitle) + (pDtType == 1 ? QStringLiteral("주간") : QStringLiteral("일일"));
  else t.title = QString::fromUtf8(g.title);
  return t;
}

MeasureQuery GridQuery(const GridRequest& r) {
  MeasureQuery q = r.scope;
  // The cast needs RowKey's values to follow the order of the group types. The bound keeps it in
  // range: a type of 12 would become 9.
  q.key = RowKey(qBound(0, int(r.gType), 9));
  q.search = r.gType == 7 ? QString() : r.search.trimmed();
  q.memberCategory = r.category;
  return q;
}

// Builds the empty grid: layout, member rows, the two closing rows and the group heading. It opens
// its own connection and closes all of them at the end, so it must not run while a caller still
// needs one.
GridTitle InitStatisticsGrid(const GridRequest& r) {
  Spread* s = r.grid;
  BusyGuard busy(r.window);
  LayOutStatisticsGrid(s, kStatGridCols, 0);
  // The key column lies outside the columns LayOutStatisticsGrid merges, so its heading cells are
  // joined here.
  s->AddCellSpan(kStatKeyCol, Spread::SpreadHeader, 1, 2);
  // Type 8 shows the serial number after the name and needs the wider column.
  s->SetColWidth(1, r.gType == 8 ? 25 : 15);
  HideCol(s, kStatKeyCol);
  ShowAtLeastRows(s, 6);  // five rows under the two heading rows

  DBOpenConnectionWithRetry();
  const GridTitle title = GroupTitle(r.gType, r.byDay, r.pDtType);
  if (r.gType >= 0 && r.gType <= 9) {
    QVariantList params;
    const QString sql = StatMemberSql(r, params);
    adodb::Recordset rs;
    if (DBOpenRecordsetInto(rs, sql, params)) {
      // Members whose keys are equal once trimmed are one row.
      QStringList names, keys;
      QSet<QString> seen;
      // The head office is put first and only when no single branch was asked for. Its key is
      // empty, so figures with an empty key land in this row and not among the unassigned.
      if (r.gType == 0 && r.scope.agentCd == 0) {
        names << QStringLiteral("본사");
        keys << QString();
      }
      for (; !rs.Eof(); rs.MoveNext()) {
        QString name = rs.Text(0);
        QString key = rs.Text(1).trimmed();
        if (r.gType == 8) {
          const QString serial = rs.Text(2).trimmed();
          // A product "A" with serial "123" reads "A(123)"; the key stays the product code.
          if (!serial.isEmpty()) name += u'(' + serial + u')';
        } else if (r.gType == 9) {
          key = GuarantorKey(name.trimmed(), key);
        }
        // The first name wins. FillStatisticsGrid maps a key to one row, so a second row with the
        // same key would leave one of them without figures.
        if (seen.contains(key)) continue;
        seen.insert(key);
        names << name;
        keys << key;
      }
      // Members, then the row of figures without a member (hidden until it
      // has some), then the totals.
      if (!names.isEmpty()) {
        const int n = names.size();
        // The size is known only now, after duplicates are dropped. Ten members take rows 1 to 10,
        // the hidden row is 11 and the totals are in 12. Without members the grid stays at 0 rows,
        // a case FillStatisticsGrid handles.
        s->SetMaxRows(n + 2);
        for (int i = 0; i < n; ++i) {
          s->SetText(1, i + 1, names[i]);
          s->SetText(kStatKeyCol, i + 1, keys[i]);
        }
        s->SetText(1, n + 1, UnassignedLabel());
        s->SetRow(n + 1);
        s->SetRowHidden(true);
        s->SetText(1, n + 2, TotalsLabel());
        SetCellColor(s, -1, n + 2, Spread::Rgb(204, 255, 204), 0);
      }
    }
    // Outside the query's branch, so the heading is set even when the list is empty or could not
    // be read.
    s->SetText(1, Spread::SpreadHeader,
               r.gType == 9 ? GetGoodEtc3() : QString::fromUtf8(kStatGroups[r.gType].head));
  }
  DBCloseAll();
  return title;
}

// Writes the figures into the rows InitStatisticsGrid prepared and returns the number of query
// rows, or -1 when the measures could not be loaded, in which case the grid is left as it was.
int FillStatisticsGrid(Spread* s, const GridRequest& r) {
  const MeasureQuery q = GridQuery(r);
  SalesFigures figures;
  if (!LoadSalesMeasures(q, figures)) return -1;
  // Revenue per branch row, or in the totals row only.
  const bool byBranch = q.key == RowKey::Branch && r.revenue;
  QHash<QString, Revenue> revenue;
  if (r.revenue) LoadRevenue(q, revenue);

  int rows = s->MaxRows();
  // Figures of no listed member.
  MeasureValues unassigned{};
  bool anyUnassigned = false;
  Revenue unassignedRevenue;
  QHash<QString, int> rowOf;
  // Leaves out the last two rows, which have no key of their own. With 0 rows the loop does not
  // run and all figures go to the unassigned sum.
  for (int row = 1; row <= rows - 2; ++row) rowOf.insert(GetCellText(s, kStatKeyCol, row), row);
  for (const MeasureRow& m : figures.rows) {
    const auto it = rowOf.constFind(m.key);
    if (it == rowOf.cend()) {
      anyUnassigned = true;
      // Figures of several unlisted keys, such as members the search text filtered out of the
      // list, are added into one row so that the totals still include them.
      for (int i = 0; i < kMeasureCount; ++i) unassigned[i] += m.v[i];
      continue;
    }
    WriteMeasureRow(s, *it, m.v, figures.goodCnt);
    if (byBranch) WriteRevenueCells(s, *it, revenue.value(m.key));
  }
  if (byBranch) {
    for (auto it = revenue.cbegin(); it != revenue.cend(); ++it) {
      const auto row = rowOf.constFind(it.key());
      if (row == rowOf.cend()) {
        anyUnassigned = true;
        unassignedRevenue.saleCnt += it->saleCnt;
        unassignedRevenue.saleAmt += it->saleAmt;
        unassignedRevenue.repairCnt += it->repairCnt;
        unassignedRevenue.repairAmt += it->repairAmt;
      } else if (GetCellText(s, 4, *row).isEmpty()) {
        WriteRevenueCells(s, *row, *it);  // revenue without rentals
      }
    }
  }
  if (anyUnassigned) {
    // The grid has no rows yet, so the two closing rows are made here the way InitStatisticsGrid
    // makes them, as rows 1 and 2.
    if (rows == 0) {
      // No member at all: the row of the rest and the totals.
      rows = 2;
      s->SetMaxRows(rows);
      s->SetText(1, 1, UnassignedLabel());
      s->SetText(1, 2, TotalsLabel());
      SetCellColor(s, -1, 2, Spread::Rgb(204, 255, 204), 0);
    }
    s->SetRow(rows - 1);
    s->SetRowHidden(false);
    // When only revenue was unassigned, the measures are all 0 and are written as such.
    WriteMeasureRow(s, rows - 1, unassigned, figures.goodCnt);
    if (byBranch) WriteRevenueCells(s, rows - 1, unassignedRevenue);
  }
  if (rows > 0) {
    WriteTotalsFormulas(s, rows, byBranch);
    // When the figures are not grouped by branch, the overall revenue is looked up under the empty
    // key and belongs to no single member, so only the totals row shows it.
    if (!byBranch && r.revenue) WriteRevenueCells(s, rows, revenue.value(QString()));
  }
  return figures.queryRows;
}

// Turns a grid row back into the orders behind it, using the same query as the figures plus the
// row's key. It reads the keys from the grid, so the grid must still hold the list made for this
// request.
OrderCondition GroupRowCondition(Spread* s, const GridRequest& r, int row) {
  OrderCondition c;
  c.scope = GridQuery(r);
  const int rows = s->MaxRows();
  if (row == rows - 1 && GetCellText(s, 1, row) == UnassignedLabel()) {
    c.member = OrderCondition::Member::Unassigned;
    // This row has no key of its own; it is described by the keys of the members that are listed,
    // rows 1 to rows - 2.
    for (int i = 1; i <= rows - 2; ++i) c.listedKeys << GetCellText(s, kStatKeyCol, i);
  } else {
    c.member = OrderCondition::Member::Key;
    c.memberKey = GetCellText(s, kStatKeyCol, row);
  }
  return c;
}

void GroupRowDetail(Spread* s, const GridRequest& r, const QString& module, int row, bool needCount) {
  if (gBusy != 0) return;
  if (DetailRefused(r.gType, r.scope.basis)) return;
  if (!CheckRightRead(module)) return;
  // The last row is the totals and has no detail; in an empty grid no row passes.
  if (row < 1 || row >= s->MaxRows()) return;
  // With needCount, a row without rental figures is ignored, including a branch row that has only
  // revenue.
  if (needCount && GetCellText(s, 4, row).isEmpty()) return;
  OpenRentDetail(GroupRowCondition(s, r, row));
}

void LoadGroupFigures(Spread* s, const GridRequest& r, const QString& caption, const QList<QLabel*>& panels) {
  {
    // Lives to the end of the block, so the busy state covers the trap and the pointer's return to
    // normal.
    BusyGuard busy;
    SetMousePointer(vbHourglass);
    Trap([&] {
      const int rows = FillStatisticsGrid(s, r);
      // Leaves the lambda only: the record count and panels keep their earlier texts, and the
      // pointer is still reset below.
      if (rows < 0) return;
      ShowRecordCount(caption, rows, 0);
      const QStringList texts = GridPanelTexts(s);
      // When GridPanelTexts returns an empty list, value(i) gives empty texts and the panels are
      // cleared.
      for (int i = 0; i < panels.size(); ++i) panels[i]->setText(texts.value(i));
    });
    SetMousePointer(vbDefault);
  }
}

// Reads the totals row, so it has to follow WriteTotalsFormulas. An empty amount there means the
// grid was laid out but not filled, and the result is an empty list, the same as for a grid
// without rows.
QStringList GridPanelTexts(Spread* s) {
  const int t = s->MaxRows();
  if (t == 0 || GetCellText(s, 5, t).isEmpty()) return {};
  return PanelTexts(GetCellText(s, 4, t), GetCellText(s, 5, t), GetCellText(s, 6, t), GetCellText(s, 7, t),
                    GetCellText(s, 8, t));
}

}  // namespace statistics
