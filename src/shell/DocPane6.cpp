/*
 * Fills a dashboard grid with counts of rentable goods, grouped by category and goods name.
 * CallData goes through RunPaneLoad, which opens the connection and calls LoadPaneRows; that
 * builds the SQL, reads the shared recordset into rows of its own and hands them to the grid. The
 * "more" button closes the child windows, this pane among them, before it opens the goods status
 * screen, so its inner steps capture nothing of the pane.
 */
#include "DocPane6.h"

#include "ShellScreens.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModSpread.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QCoreApplication>
#include <QPushButton>

namespace {
constexpr int kMaxLines = 10;
}  // namespace

DocPane6::DocPane6() : DocPaneForm(QStringLiteral("DocPane6"), QStringLiteral("예약가능 상품")) {
  connect(BtnMore, &QPushButton::clicked, this, [this] { BtnMore_Click(); });
}

void DocPane6::LayoutPaneGrid() {
  ApplyPaneLook(3, Spread::ScrollBarsBoth);
  ApplyColumns({{"대분류", 15, false}, {"상품명", 28, false}, {"수량", 10, false}});
  SetColNumber(fpSpread, 3);
}

void DocPane6::CallData() { RunPaneLoad(true, [this] { LoadPaneRows(); }); }

void DocPane6::LoadPaneRows() {
  PaneBusy([this] {
    // Free to rent: not on an order whose goods are out (reserved goods are
    // free), and still the business's to rent: sold (2), disposed (3),
    // excluded (4) and stolen (6) items are not. Lines without an item are
    // left out of the NOT IN, where one NULL would hide every item.
    QString sql = QStringLiteral(
        "SELECT (SELECT MstNm FROM Good_Mst WHERE MstCd = P.MstCd_1) AS MstNm, P.GoodNm, COUNT(*) AS Cnt "
        "FROM Good_Sub AS P "
        "WHERE P.GoodCd NOT IN (SELECT S.GoodCd FROM RentOrderSub AS S INNER JOIN RentOrder AS R "
        "ON R.RentKey = S.RentKey WHERE R.RStatus = '1' AND S.GoodCd IS NOT NULL) "
        "AND P.GoodStatus NOT IN ('2', '3', '4', '6') AND P.GoodNm IS NOT NULL");
    QVariantList params;
    // The branch condition is appended to the WHERE clause, which is still open here, so this must
    // come before GROUP BY.
    listwindow::AddOwnBranch(sql, params, QStringLiteral("P.GoodAgentCd"));
    sql += QStringLiteral(" GROUP BY P.MstCd_1, P.GoodNm ORDER BY P.MstCd_1, P.GoodNm");

    adodb::Recordset* found = OpenPaneRecordset(sql, params);
    if (!found) return;
    adodb::Recordset& rs = *found;
    adodb::ResultData rows;
    rows.columns = QStringList{QStringLiteral("MstNm"), QStringLiteral("GoodNm"), QStringLiteral("Cnt")};
    // The query itself has no row limit. The loop stops after ten groups, and an eleventh is
    // dropped without a sign on the pane.
    for (rs.MoveFirst(); !rs.Eof() && rows.rows.size() < kMaxLines; rs.MoveNext())
      rows.rows.append(QVariantList{rs.Text(QStringLiteral("MstNm")), rs.Text(QStringLiteral("GoodNm")),
                                    rs.Text(QStringLiteral("Cnt"))});
    ShowPaneRows(rows, false);
  });
}

void DocPane6::BtnMore_Click() {
  if (gBusy) return;
  Trap([] {
    CloseChildWindowsThenOpen([] {
      if (Form* old = forms::Find(QStringLiteral("frmGoodCurStatus"))) {
        // An instance left from earlier is unloaded first, so that the screen starts anew with
        // gType 2 and keeps nothing of its former view.
        old->Unload();
        QCoreApplication::processEvents();
      }
      Form* f = ScreenInstance(QStringLiteral("frmGoodCurStatus"), QStringLiteral("상품별현황"));
      if (!f) return;
      SetScreenMember(f, "gType", QVariant::fromValue(qint16(2)));
      BringForward(f, ScreenKind::MdiChild);
    });
  });
}

FORM_FACTORY(DocPane6);
