/*
 * Reads the goods sales of a period and shows them grouped by goods, branch or customer. The
 * form's SearchList takes the grouping and the days from its base frame and calls LoadSaleSum,
 * which builds the conditions. Branches and customers are grouped by the database, while goods go
 * to LoadSaleSumByGoods, which reads the sale lines and groups them in memory. Both ways fill the
 * same six measures in the same order, and grid columns 3 to 8 and the counters depend on that
 * order.
 */
#include "goods_trade/frmGoodSaleSum.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/InstallSettings.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "database/RentPeriod.h"
#include "platform/db/Ado.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QLabel>
#include <QMap>



FORM_FACTORY(frmGoodSaleSum);

namespace {

const QString kSaleSumModule = QStringLiteral("B0004");
const QStringList kSaleSumCaptions{QStringLiteral("판매건수 : "), QStringLiteral("판매금액 : "),
                                   QStringLiteral("입금금액 : "), QStringLiteral("미수금액 : ")};

// The goods grouping from the lines: each line's own amounts, and of each
// sale's payment the share of the line's total (rounded down), what is left
// going to the sale's largest line, so that a sale's lines add up to it.
bool LoadSaleSumByGoods(const QStringList& conds, const QVariantList& params, goodssale::SaleSum* out) {
  struct Line {
    QString sale, name;
    qint64 sums[4];  // quantity, supply, VAT, total
    // The join repeats the sale's payment on each of its lines, so it is taken once per sale below
    // and not summed.
    qint64 paid;     // the sale's
  };
  QList<Line> lines;
  // The order by sale matters: the loop below takes neighbouring rows with the same SaleID as one
  // sale. A line whose goods are not found stays in, under the empty name.
  if (!DBReadRows(QStringLiteral("SELECT P.SaleID, COALESCE(G.GoodNm, '') AS GoodNm, COALESCE(B.SCnt, 0) AS SCnt, "
                                 "COALESCE(B.SAmt, 0) AS SAmt, COALESCE(B.SVat, 0) AS SVat, "
                                 "COALESCE(B.STAmt, 0) AS STAmt, COALESCE(P.PaidAmt, 0) AS PaidAmt "
                                 "FROM Sale_Mst P JOIN Sale_Sub B ON B.SaleID = P.SaleID "
                                 "LEFT JOIN Good_Sub G ON G.GoodCd = B.SaleCd WHERE ") +
                      conds.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY P.SaleID, B.SaleSeq"),
                  params, [&](const adodb::Cursor& row) {
                    Line line{row.Text(0), row.Text(1), {}, 0};
                    for (int m = 0; m < 4; ++m) line.sums[m] = row.Int(2 + m);
                    line.paid = row.Int(6);
                    lines << line;
                  }))
    return false;
  QMap<QString, goodssale::SaleSumRow> groups;
  // Each pass handles one sale, the lines from i up to but not including end.
  for (int i = 0; i < lines.size();) {
    int end = i;
    qint64 total = 0;
    while (end < lines.size() && lines[end].sale == lines[i].sale) total += lines[end++].sums[3];
    const qint64 paid = lines[i].paid;
    qint64 shared = 0;
    int largest = i;
    QList<qint64> shares;
    for (int r = i; r < end; ++r) {
      const qint64 line = lines[r].sums[3];
      // The strict comparison keeps the first of equally large lines.
      if (line > lines[largest].sums[3]) largest = r;
      // Multiplying comes before the whole-number division, or most shares would be cut to 0. With
      // 100 paid on three lines of 1 each, the shares are 33, 33 and 33, and the 1 left over makes
      // the first 34. If the lines total 0, all shares are 0 and the whole payment goes to the
      // line at `largest`.
      shares << (total != 0 ? paid * line / total : 0);
      shared += shares.last();
    }
    // `largest` counts within all lines, `shares` only from this sale's first line.
    shares[largest - i] += paid - shared;
    for (int r = i; r < end; ++r) {
      // A name met for the first time starts as a row of zeros. Goods with different codes but the
      // same name fall into one group.
      goodssale::SaleSumRow& g = groups[lines[r].name];
      g.key = g.name = lines[r].name;
      for (int m = 0; m < 4; ++m) g.sums[m] += lines[r].sums[m];
      g.sums[4] += shares[r - i];
      g.sums[5] += lines[r].sums[3] - shares[r - i];
    }
    // Counted here because one sale can appear in several groups, so the rows cannot give the
    // number of sales.
    ++out->sales;
    i = end;
  }
  // QMap orders by name, the empty name first.
  out->rows = groups.values();
  return true;
}

}  // namespace

namespace goodssale {

bool LoadSaleSum(int grouping, const QString& first, const QString& last, qint64 ownBranch, bool firmNames,
                 SaleSum* out) {
  QStringList conds;
  QVariantList params;
  // The conditions name the alias P, which both statements give to Sale_Mst.
  rentperiod::AddDayRange(conds, params, QStringLiteral("P.SaleDt"), first, last);
  if (ownBranch != 0) {
    conds << QStringLiteral("P.AgentCd = ?");
    params << ownBranch;
  }
  if (grouping == 0) return LoadSaleSumByGoods(conds, params, out);
  // These expressions are fixed texts put into the statement; the branch code travels as a bound
  // parameter.
  const QString key = grouping == 1 ? QStringLiteral("P.AgentCd") : QStringLiteral("P.SaleCustCd");
  // A branch or customer code without a matching row gives a null name, which the outer COALESCE
  // turns into an empty one.
  const QString name =
      grouping == 1 ? QStringLiteral("CASE WHEN S.K IS NULL THEN '본사' ELSE (SELECT AgentNm FROM Agent WHERE AgentCd = S.K) END")
                    : QStringLiteral("(SELECT %1 FROM Customer WHERE CustCd = S.K)")
                          .arg(firmNames ? QStringLiteral("CorpNm") : QStringLiteral("CustNm"));
  // The inner query groups by code and the name is looked up once per group. `IS NOT NULL` is 0
  // for the null key, which puts that group first; the others follow by code, not by name.
  return DBReadRows(
      QStringLiteral("SELECT S.K, COALESCE(%1, '') AS GroupNm, S.sCnt, S.sAmt, S.sVat, S.sTotalAmt, S.PaidAmt, "
                         "S.sTotalAmt - S.PaidAmt AS DelayAmt, S.SaleCnt FROM (SELECT %2 AS K, COUNT(*) AS SaleCnt, "
                         "COALESCE(SUM(P.sCnt), 0) AS sCnt, COALESCE(SUM(P.sAmt), 0) AS sAmt, "
                         "COALESCE(SUM(P.sVat), 0) AS sVat, COALESCE(SUM(P.sTotalAmt), 0) AS sTotalAmt, "
                         "COALESCE(SUM(P.PaidAmt), 0) AS PaidAmt FROM Sale_Mst P WHERE %3 GROUP BY %2) S "
                         "ORDER BY S.K IS NOT NULL, S.K")
              .arg(name, key, conds.join(QStringLiteral(" AND "))),
      params, [&](const adodb::Cursor& c) {
        SaleSumRow row;
        row.key = c.Text(0).trimmed();
        row.name = c.Text(1);
        for (int m = 0; m < 6; ++m) row.sums[m] = c.Int(2 + m);
        // A sale has one branch and one customer, so adding up the group counts counts it once.
        out->sales += c.Int(8);
        out->rows << row;
      });
}

}  // namespace goodssale

// The order of the three captions is the grouping number that LoadSaleSum receives: 0 goods, 1
// branch, 2 customer.
frmGoodSaleSum::frmGoodSaleSum()
    : GoodsSumFrame(QStringLiteral("frmGoodSaleSum"), QStringLiteral("판매현황"), kSaleSumModule,
                    {QStringLiteral("상품별"), QStringLiteral("영업소별"), QStringLiteral("고객별")}) {
  ShowPanels(kSaleSumCaptions);
}

// Column 1 holds the group's key and is hidden; the name and the six measures follow in columns 2
// to 8.
void frmGoodSaleSum::LayoutGrid() {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  InitSpread(s);
  s->SetMaxCols(8);
  s->SetMaxRows(0);
  s->SetRowHeight(0, 18);
  s->SetRowHeight(-1, 20);
  const struct {
    const char* title;
    double width;
    quint32 back, fore;
  } cols[] = {{"상품명", 20, Spread::Rgb(255, 255, 214), 0},
              {"수량", 8, 0, 0},
              {"공급가액", 10, 0, 0},
              {"부가세", 10, 0, 0},
              {"판매금액", 10, Spread::Rgb(247, 252, 241), 0},
              {"입금금액", 10, Spread::Rgb(228, 234, 244), Spread::Rgb(0, 0, 255)},
              {"미수금액", 10, Spread::Rgb(253, 241, 227), Spread::Rgb(255, 0, 0)}};
  for (int c = 2; c <= 8; ++c) {
    s->SetText(c, 0, QString::fromUtf8(cols[c - 2].title));
    s->SetColWidth(c, cols[c - 2].width);
    if (c > 2) SetColNumber(s, qint16(c));
    // A column with both colours 0 keeps the grid's own.
    if (cols[c - 2].back || cols[c - 2].fore) SetCellColor(s, c, -1, cols[c - 2].back, cols[c - 2].fore);
  }
  HideCol(s, 1);
  s->SetReDraw(true);
}

void frmGoodSaleSum::SearchList() {
  Spread* s = fpSpread;
  // The name column's heading follows the chosen grouping, so it is set anew at each search.
  s->SetText(2, 0, TakeGrouping());
  const auto [first, last] = PeriodDays();
  goodssale::SaleSum sum;
  // When the query fails, the rows and counters of the search before stay on screen.
  if (goodssale::LoadSaleSum(nType, first, last, gAgentCd, IsListedLicensee(QStringLiteral("FirmNameRegNos")), &sum)) {
    const qint32 n = qint32(sum.rows.size());
    s->SetReDraw(false);
    s->SetMaxRows(n);
    qint64 totals[6] = {0, 0, 0, 0, 0, 0};
    for (qint32 r = 1; r <= n; ++r) {
      const goodssale::SaleSumRow& g = sum.rows[r - 1];
      s->SetText(1, r, g.key);
      s->SetText(2, r, g.name);
      for (int m = 0; m < 6; ++m) {
        s->SetText(3 + m, r, QString::number(g.sums[m]));
        totals[m] += g.sums[m];
      }
    }
    // The totals row comes only under real rows. An empty result leaves the grid without rows and
    // the counters as bare captions.
    if (n > 0) {
      AddTotalsRow(n, 3, 8, QStringLiteral("          --  합   계  --"));
      ShowRecordCount(Caption(), n, 0);
      // The sales are counted, each once; the amount is the sales' total.
      ShowPanels(kSaleSumCaptions, {sum.sales, totals[3], totals[4], totals[5]},
                 {QStringLiteral("건"), QStringLiteral("원"), QStringLiteral("원"), QStringLiteral("원")});
    } else {
      ShowPanels(kSaleSumCaptions);
    }
    s->SetReDraw(true);
  }
}
