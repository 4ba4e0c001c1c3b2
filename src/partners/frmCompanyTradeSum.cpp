#include "partners/frmCompanyTradeSum.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "database/procedures/partners.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QLabel>
#include <QPushButton>

using namespace vb;

FORM_FACTORY(frmCompanyTradeSum);

namespace {

const QString kTradeSumTitle = QStringLiteral("월별현황");
const QString kTradeSumModule = QStringLiteral("C0005");
constexpr int kTradeSumCols = 10;
constexpr int kTradeSumKeyCol = 10;

const GridColumn kTradeSumColumns[kTradeSumCols] = {
    {"거래처명", 15, false, false, Spread::Rgb(0xE4, 0xEA, 0xF4), 0},
    {"사업자번호", 12, false, false, 0, 0},
    {"횟수", 8, false, true, 0, 0},
    {"수량", 8, false, true, Spread::Rgb(0xE4, 0xEA, 0xF4), 0},
    {"금액", 10, false, true, 0, 0},
    {"부가세", 8, false, true, 0, 0},
    {"전체금액", 8, false, true, 0, 0},
    {"지불금액", 10, false, true, Spread::Rgb(0xE4, 0xEA, 0xF4), Spread::Rgb(0, 0, 0xFF)},
    {"잔여금액", 10, false, true, Spread::Rgb(0xFD, 0xF1, 0xE3), Spread::Rgb(0xFF, 0, 0)},
    {"", 0, false, false, 0, 0},
};

// The result columns that fill grid columns 3 to 9.
const char* const kTradeSumFields[] = {"CCNT", "TCnt", "TAmt", "TVAmt", "TTAmt", "InAmt", "DelayAmt"};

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
  listwindow::StartGrid(s, kTradeSumCols, 20);
  LayOutColumns(s, kTradeSumColumns, kTradeSumCols);
  s->SetMaxRows(0);
  HideCol(s, kTradeSumKeyCol);
}

bool frmCompanyTradeSum::LoadPartnerRows() {
  fpSpread->setUpdatesEnabled(false);
  bool read = false;
  Trap([this, &read] {
    LayoutGrid();
    // Every partner with a trade in the year, by name, whichever branch traded.
    read = DBOpenRecordset(QStringLiteral("SELECT C.CorpCd, C.CorpNm, C.OwnRegNo FROM Company C WHERE EXISTS "
                                          "(SELECT 1 FROM CompanyTrade T WHERE T.CorpCd = C.CorpCd "
                                          "AND substr(T.TradeDt, 1, 4) = ?) ORDER BY C.CorpNm, C.CorpCd"),
                           {PlMonth->property("Tag").toString()});
    if (!read) return;
    const int n = gAdoRs->RecordCount();
    fpSpread->SetMaxRows(n + 1);
    for (int r = 1; !gAdoRs->Eof(); gAdoRs->MoveNext(), ++r) {
      fpSpread->SetText(1, r, gAdoRs->Text(QStringLiteral("CorpNm")));
      fpSpread->SetText(2, r, gAdoRs->Text(QStringLiteral("OwnRegNo")));
      fpSpread->SetText(kTradeSumKeyCol, r, gAdoRs->Text(QStringLiteral("CorpCd")).trimmed());
    }
    fpSpread->SetText(1, n + 1, QStringLiteral("       -  합계  -"));
    SetCellColor(fpSpread, -1, n + 1, Spread::Rgb(0xCC, 0xFF, 0xCC), 0);
  });
  fpSpread->setUpdatesEnabled(true);
  return read;
}

void frmCompanyTradeSum::LoadTradeSums() {
  Trap([this] {
    const QString period = listwindow::YearPeriod(PlMonth, TabControl);
    const QString open = database::partners::TradeOpenSql(QStringLiteral("T"));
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
    listwindow::AddOwnBranch(sql, args, QStringLiteral("T.AgentCd"));
    sql += QStringLiteral(" GROUP BY T.CorpCd");
    if (!DBOpenRecordset(sql, args)) return;
    const int partners = fpSpread->MaxRows() - 1;
    for (; !gAdoRs->Eof(); gAdoRs->MoveNext()) {
      const QString corp = gAdoRs->Text(QStringLiteral("CorpCd")).trimmed();
      for (int r = 1; r <= partners; ++r) {
        if (GetCellText(fpSpread, kTradeSumKeyCol, r) != corp) continue;
        for (int c = 3; c <= 9; ++c)
          fpSpread->SetText(c, r, gAdoRs->Text(QLatin1String(kTradeSumFields[c - 3])).trimmed());
      }
    }
    if (fpSpread->MaxRows() < 1) return;
    const int total = fpSpread->MaxRows();
    for (int c = 3; c <= 9; ++c) {
      fpSpread->SetCol(c);
      fpSpread->SetRow(total);
      // With no partner row the range would reach the total cell itself.
      if (partners == 0) fpSpread->SetText(QStringLiteral("0"));
      else {
        const QString letter(QLatin1Char(char('A' + c - 1)));
        fpSpread->SetFormula(QStringLiteral("SUM(") + letter + QStringLiteral("1:") + letter + QString::number(partners) +
                             u')');
      }
    }
    ShowRecordCount(Caption(), gAdoRs->RecordCount(), 0);
    if (GetCellText(fpSpread, 5, total).isEmpty()) return;
    PlMain(0)->setText(QStringLiteral("거래건수 : ") + GetCellText(fpSpread, 3, total) + QStringLiteral("건"));
    PlMain(1)->setText(QStringLiteral("거래금액 : ") + GetCellText(fpSpread, 5, total) + QStringLiteral("원"));
    PlMain(2)->setText(QStringLiteral("부 가 세 : ") + GetCellText(fpSpread, 6, total) + QStringLiteral("원"));
    PlMain(3)->setText(QStringLiteral("지불금액 : ") + GetCellText(fpSpread, 8, total) + QStringLiteral("원"));
    PlMain(4)->setText(QStringLiteral("잔여금액 : ") + GetCellText(fpSpread, 9, total) + QStringLiteral("원"));
  });
}
