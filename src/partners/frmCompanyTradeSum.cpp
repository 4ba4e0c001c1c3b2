/*
 * Shows one row per partner with its trade sums for a chosen period and a total row below. A
 * search works in two steps that share the grid: the first writes the partners of the year with
 * their hidden keys, the second finds each sum's row through those keys and fills in the figures.
 * The second step relies on the total row being the last one, and it is skipped when the partners
 * could not be read. The counters are then taken from the total row's cells.
 */
#include "partners/frmCompanyTradeSum.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/ListColumns.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "database/procedures/partners.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/db/Ado.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QHash>
#include <QLabel>
#include <QPushButton>

using namespace vb;

FORM_FACTORY(frmCompanyTradeSum);

namespace {

const QString kTradeSumTitle = QStringLiteral("월별현황");
const QString kTradeSumModule = QStringLiteral("C0005");

namespace lc = listcolumns;
// The partner's columns come from the year's partners, the summed ones
// from the period's sums, each by its field; the key is hidden last.
const lc::Columns kTradeSumColumns = {
    {"거래처명", "CorpNm", 15, 0, nullptr, Spread::Rgb(0xE4, 0xEA, 0xF4)},
    {"사업자번호", "OwnRegNo", 12, 0},
    {"횟수", "CCNT", 8, lc::Number},
    {"수량", "TCnt", 8, lc::Number, nullptr, Spread::Rgb(0xE4, 0xEA, 0xF4)},
    {"금액", "TAmt", 10, lc::Number},
    {"부가세", "TVAmt", 8, lc::Number},
    {"전체금액", "TTAmt", 8, lc::Number},
    {"지불금액", "InAmt", 10, lc::Number, nullptr, Spread::Rgb(0xE4, 0xEA, 0xF4), Spread::Rgb(0, 0, 0xFF)},
    {"잔여금액", "DelayAmt", 10, lc::Number, nullptr, Spread::Rgb(0xFD, 0xF1, 0xE3), Spread::Rgb(0xFF, 0, 0)},
    {"", "CorpCd", 0, lc::Key | lc::Hidden},
};

// The summed fields, each over its column in the total row.
const char* const kTradeSumFields[] = {"CCNT", "TCnt", "TAmt", "TVAmt", "TTAmt", "InAmt", "DelayAmt"};

// Each summed field serves as SQL result name and as column name, so the two must be renamed
// together.
int TradeSumColumn(const char* field) { return lc::ColumnOf(kTradeSumColumns, field); }

}  // namespace

frmCompanyTradeSum::frmCompanyTradeSum()
    : YearSumFrame({.name = QStringLiteral("frmCompanyTradeSum"),
                    .title = kTradeSumTitle,
                    .module = kTradeSumModule,
                    .totals = 5}) {}

void frmCompanyTradeSum::SearchList() {
  if (LoadPartnerRows()) LoadTradeSums();
}

void frmCompanyTradeSum::LayoutGrid() {
  Spread* s = fpSpread;
  // The grid starts with 20 rows for the layout and is then emptied, so that a failed read leaves
  // no old partners behind.
  listwindow::StartGrid(s, int(kTradeSumColumns.size()), 20);
  lc::LayOut(s, kTradeSumColumns);
  s->SetMaxRows(0);
}

bool frmCompanyTradeSum::LoadPartnerRows() {
  // Repainting is held back while the rows are built. It is switched on again after Trap, outside
  // the guarded block, so the early return after a failed read passes through that line too.
  fpSpread->setUpdatesEnabled(false);
  bool read = false;
  Trap([this, &read] {
    LayoutGrid();
    // Every partner with a trade in the year, by name, whichever branch traded.
    QList<QStringList> partners;
    // Compares the first four characters of TradeDt with the year kept in the label's Tag
    // property. The month tab plays no part, so the partners stay the same for all periods of a
    // year, and one without trades in the period keeps empty cells.
    read = DBReadRows(QStringLiteral("SELECT C.CorpCd, C.CorpNm, C.OwnRegNo FROM Company C WHERE EXISTS "
                                     "(SELECT 1 FROM CompanyTrade T WHERE T.CorpCd = C.CorpCd "
                                     "AND substr(T.TradeDt, 1, 4) = ?) ORDER BY C.CorpNm, C.CorpCd"),
                      {PlMonth->property("Tag").toString()}, [&partners](const adodb::Cursor& row) {
                        partners << QStringList{row.Text(QStringLiteral("CorpNm")), row.Text(QStringLiteral("OwnRegNo")),
                                                row.Text(QStringLiteral("CorpCd")).trimmed()};
                      });
    if (!read) return;
    const int n = int(partners.size());
    // One extra row holds the total. With no partners the grid still has this single row, and
    // LoadTradeSums then counts 0 partners.
    fpSpread->SetMaxRows(n + 1);
    const int name = TradeSumColumn("CorpNm"), regNo = TradeSumColumn("OwnRegNo"), key = TradeSumColumn("CorpCd");
    for (int r = 1; r <= n; ++r) {
      fpSpread->SetText(name, r, partners[r - 1][0]);
      fpSpread->SetText(regNo, r, partners[r - 1][1]);
      fpSpread->SetText(key, r, partners[r - 1][2]);
    }
    fpSpread->SetText(1, n + 1, QStringLiteral("       -  합계  -"));
    SetCellColor(fpSpread, -1, n + 1, Spread::Rgb(0xCC, 0xFF, 0xCC), 0);
  });
  fpSpread->setUpdatesEnabled(true);
  return read;
}

void frmCompanyTradeSum::LoadTradeSums() {
  Trap([this] {
    // The length of the period text sets how much of TradeDt is compared: a text such as 2024-03
    // has 7 characters and selects a month, 2024 has 4 and selects the year.
    const QString period = listwindow::YearPeriod(PlMonth, TabControl);
    const QString open = database::partners::TradeOpenSql(QStringLiteral("T"));
    // Count, quantity and amounts cover sales and purchases together, while InAmt and DelayAmt add
    // purchases alone. TTAmt is amount plus tax, so 1000 and 100 give 1100.
    QString sql = QStringLiteral(
                      "SELECT T.CorpCd, COUNT(*) AS CCNT, SUM(COALESCE(T.TCnt, 0)) AS TCnt, "
                      "SUM(COALESCE(T.TAmt, 0)) AS TAmt, SUM(COALESCE(T.TVAmt, 0)) AS TVAmt, "
                      "SUM(COALESCE(T.TAmt, 0)) + SUM(COALESCE(T.TVAmt, 0)) AS TTAmt, "
                      "SUM(CASE WHEN T.TradeType = '1' THEN COALESCE(T.InAmt, 0) ELSE 0 END) AS InAmt, "
                      "SUM(CASE WHEN T.TradeType = '1' THEN %1 ELSE 0 END) AS DelayAmt "
                      "FROM CompanyTrade T WHERE substr(T.TradeDt, 1, %2) = ?")
                      .arg(open)
                      .arg(period.size());
    QVariantList args{period};
    // Has to come before GROUP BY is added, because it extends the WHERE part at the end of the
    // text.
    listwindow::AddOwnBranch(sql, args, QStringLiteral("T.AgentCd"));
    sql += QStringLiteral(" GROUP BY T.CorpCd");
    const int partners = fpSpread->MaxRows() - 1;
    const int keyCol = TradeSumColumn("CorpCd");
    QHash<QString, int> rowOf;
    // Maps partner key to grid row, so each sum finds its line without a search through the grid.
    // Keys are trimmed on both sides, as padding would otherwise prevent a match.
    for (int r = 1; r <= partners; ++r) rowOf.insert(GetCellText(fpSpread, keyCol, r), r);
    int sums = 0;
    if (!DBReadRows(sql, args, [&](const adodb::Cursor& row) {
          ++sums;
          const auto at = rowOf.constFind(row.Text(QStringLiteral("CorpCd")).trimmed());
          // A sum whose partner is not in the grid is left out of the cells, and so out of the
          // total row, though it has already been counted in sums.
          if (at == rowOf.cend()) return;
          for (const char* field : kTradeSumFields)
            fpSpread->SetText(TradeSumColumn(field), *at, row.Text(QLatin1String(field)).trimmed());
        }))
      return;
    if (fpSpread->MaxRows() < 1) return;
    const int total = fpSpread->MaxRows();
    for (const char* field : kTradeSumFields) {
      const int c = TradeSumColumn(field);
      fpSpread->SetCol(c);
      fpSpread->SetRow(total);
      // With no partner row the range would reach the total cell itself.
      if (partners == 0) fpSpread->SetText(QStringLiteral("0"));
      else {
        // Turns the column number into its letter: column 3 gives C, and with 12 partners the
        // formula is SUM(C1:C12). One letter reaches as far as column 26, and this grid has 10.
        const QString letter(QLatin1Char(char('A' + c - 1)));
        fpSpread->SetFormula(QStringLiteral("SUM(") + letter + QStringLiteral("1:") + letter + QString::number(partners) +
                             u')');
      }
    }
    // Reports the number of partners with trades in the period, which can be lower than the number
    // of rows shown for the year.
    ShowRecordCount(Caption(), sums, 0);
    // Reads the text of the total cells, so the formulas must be set first, and the counters show
    // the figures just as the grid does.
    const auto sum = [&](const char* field) { return GetCellText(fpSpread, TradeSumColumn(field), total); };
    if (sum("TAmt").isEmpty()) return;
    PlMain(0)->setText(QStringLiteral("거래건수 : ") + sum("CCNT") + QStringLiteral("건"));
    PlMain(1)->setText(QStringLiteral("거래금액 : ") + sum("TAmt") + QStringLiteral("원"));
    PlMain(2)->setText(QStringLiteral("부 가 세 : ") + sum("TVAmt") + QStringLiteral("원"));
    PlMain(3)->setText(QStringLiteral("지불금액 : ") + sum("InAmt") + QStringLiteral("원"));
    PlMain(4)->setText(QStringLiteral("잔여금액 : ") + sum("DelayAmt") + QStringLiteral("원"));
  });
}
