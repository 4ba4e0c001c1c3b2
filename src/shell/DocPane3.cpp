/*
 * Lists the consumables due for replacement and opens the product editor from a row. CallData runs
 * LoadPaneRows through RunPaneLoad; the query's rows are copied into a ten-column result and
 * handed to ShowPaneRows. A double-click takes the product key from a hidden column of that
 * result, so the order of the values matters beyond the display. BtnMore closes the child windows
 * before it brings up the product list.
 */
#include "DocPane3.h"

#include "ShellScreens.h"
#include "consumables/frmGood_Check_Tk.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModSpread.h"
#include "core/ModfuncModule.h"
#include "core/UserAdminView.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kDocPane3Cols = 10;
// Year first and zero-padded, so that comparing two such texts gives the same order as comparing
// the dates.
const QString kDocPane3DateFormat = QStringLiteral("yyyy-MM-dd");

}  // namespace

DocPane3::DocPane3() : DocPaneForm(QStringLiteral("DocPane3"), QStringLiteral("소모품 교환대상")) {
  connect(fpSpread, &Spread::DblClick, this, [this](int c, int r) { fpSpread_DblClick(c, r); });
  connect(BtnMore, &QPushButton::clicked, this, [this] { BtnMore_Click(); });
}

void DocPane3::LayoutPaneGrid() {
  ApplyPaneLook(kDocPane3Cols, Spread::ScrollBarsVertical);
  ApplyColumns({{nullptr, 0, false},
                {nullptr, 0, false},
                {"상품번호", 11, true},
                {"상품명", 18, false},
                {"시리얼넘버", 11, false},
                {"처리항목", 15, false},
                {"주기", 8, true},
                {"교환예정일", 10, true},
                {"남은일수", 9, true},
                {"영업소", 10, true}});
  // Column 2 holds GoodCd, which the double-click reads although the user never sees it.
  for (int c : {1, 2, 3}) HideCol(fpSpread, c);
}

void DocPane3::CallData() { RunPaneLoad(true, [this] { LoadPaneRows(); }); }

void DocPane3::LoadPaneRows() {
  PaneBusy([this] {
    const QDate today = appclock::Today();
    const QDate prev = today.addMonths(-1);
    // On 2024-03-15 prev is 2024-02-15 and the lower bound becomes 2024-02-01.
    const QDate firstOfPrevMonth(prev.year(), prev.month(), 1);
    const QDate next = today.addMonths(1);
    const int lastDay = LastDayOfMonth(next.toString(QStringLiteral("yyyy-MM"))).toInt();
    // The upper bound is exclusive: on 2024-03-15 next is 2024-04-15, its last day 30, and one day
    // more gives 2024-05-01. If LastDayOfMonth yields no positive number, QDate's own month length
    // is used.
    const QDate firstAfterNextMonth = QDate(next.year(), next.month(), lastDay > 0 ? lastDay : next.daysInMonth()).addDays(1);

    // Only the current replacement of each consumable (RSeq 0): an earlier
    // one has been superseded and is no longer due.
    QString sql = QStringLiteral(
        "SELECT A.RpID, A.GoodCd, B.GoodMNo, B.GoodNm, B.SerialNo, C.SpNm, A.RpCycle, A.RpEDt, B.GoodAgentCd, "
        "G.AgentNm FROM Good_Service AS A INNER JOIN Good_Sub AS B ON A.GoodCd = B.GoodCd "
        "LEFT JOIN Good_Supply AS C ON A.SupplyID = C.SupplyID LEFT JOIN Agent AS G ON G.AgentCd = B.GoodAgentCd "
        "WHERE A.RpEDt IS NOT NULL AND A.RSeq = 0");
    QVariantList params;
    // The branch condition adds its text and value before the dates do. Placeholders are filled by
    // position, so the params must be appended in the same order as the SQL pieces.
    listwindow::AddOwnBranch(sql, params, QStringLiteral("B.GoodAgentCd"));
    // The first of last month always lies before today, so the two halves together admit each date
    // before the upper bound. SUBSTR cuts off any time part, so a due date compares as a plain
    // day. The limit applies after sorting, which keeps the earliest dates.
    sql += QStringLiteral(
        " AND ((SUBSTR(A.RpEDt, 1, 10) >= ? AND SUBSTR(A.RpEDt, 1, 10) < ?) OR SUBSTR(A.RpEDt, 1, 10) < ?)"
        " ORDER BY SUBSTR(A.RpEDt, 1, 10), A.SpCategory, C.SpNm, B.GoodAgentCd LIMIT 10");
    params << firstOfPrevMonth.toString(kDocPane3DateFormat) << firstAfterNextMonth.toString(kDocPane3DateFormat)
           << today.toString(kDocPane3DateFormat);

    adodb::Recordset* found = OpenPaneRecordset(sql, params);
    if (!found) return;
    adodb::Recordset& rs = *found;
    adodb::ResultData rows = NumberedRows(kDocPane3Cols);
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
      // The ten values follow the column order of LayoutPaneGrid. A product without a branch finds
      // no Agent row in the LEFT JOIN, so its empty name is replaced by the head office.
      rows.rows.append(QVariantList{
          rs.Value(QStringLiteral("RpID")),
          rs.Value(QStringLiteral("GoodCd")),
          rs.Value(QStringLiteral("GoodMNo")),
          rs.Value(QStringLiteral("GoodNm")),
          rs.Value(QStringLiteral("SerialNo")),
          rs.Value(QStringLiteral("SpNm")),
          rs.Value(QStringLiteral("RpCycle")),
          rs.Value(QStringLiteral("RpEDt")),
          consumables::RemainingDays(today, rs.Text(QStringLiteral("RpEDt"))),
          rs.IsNull(QStringLiteral("GoodAgentCd")) ? QVariant(QStringLiteral("본사"))
                                                   : rs.Value(QStringLiteral("AgentNm")),
      });
    }
    ShowPaneRows(rows, true);
  });
}

void DocPane3::fpSpread_DblClick(int Col, int Row) {
  Q_UNUSED(Col);
  if (gBusy || fpSpread->MaxRows() < 1) return;
  Trap([&] {
    // The right is checked before the row's key, so a user without it is never asked to choose a
    // row.
    if (!CheckRightUpdate(QStringLiteral("B0002"))) return;
    // The 2 is the hidden GoodCd column. An empty key ends the action before an editor is
    // prepared.
    const QString key = ChosenKey(Row, 2, QStringLiteral("상품 수정"));
    if (key.isEmpty()) return;
    Form* editor = PrepareEditor(QStringLiteral("dlgUpdateGood_Sub"), QStringLiteral("상품 수정"),
                                 QStringLiteral("DocPane3"));
    if (!editor) return;
    // The label is looked up by object name; if it is not found, the editor still opens with its
    // own text.
    if (auto* label = editor->findChild<QLabel*>(QStringLiteral("Label6"))) label->setText(QStringLiteral("상품 수정"));
    CallEditorLoader(editor, "Sp_GetGood", "GoodCd", key.toInt(), true);
  });
}

void DocPane3::BtnMore_Click() {
  if (gBusy) return;
  Trap([] { CloseChildWindowsThenOpen([] { FrontScreen(QStringLiteral("frmGood_Sub")); }); });
}

FORM_FACTORY(DocPane3);
