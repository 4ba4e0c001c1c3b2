/*
 * Fills a small grid with the first ten orders that have the pane's status and whose date has
 * come, and opens further windows from it. CallData passes LoadPaneRows to the shared load
 * routine, which reads the rows and hands them to the grid. The column list in LayoutPaneGrid, the
 * values appended in LoadPaneRows and the key column read on a double-click must agree by
 * position. What differs between panes comes from traits_.
 */
#include "OrderPane.h"

#include "ShellScreens.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "platform/clock/AppClock.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"

#include <QDate>
#include <QPushButton>

namespace {

constexpr int kOrderPaneCols = 18;

// SQL Server's + on texts: one NULL part makes the whole NULL.
QString JoinOrEmpty(const adodb::Recordset& rs, const QString& date, const QString& hour, const QString& minute) {
  if (rs.IsNull(date) || rs.IsNull(hour) || rs.IsNull(minute)) return QString();
  // The last eight characters drop the century: date "2030-03-10", hour "10" and minute "00" give
  // "30-03-10 10:00".
  return rs.Text(date).right(8) + u' ' + rs.Text(hour) + u':' + rs.Text(minute);
}

}  // namespace

// traits_ is a reference member, so the object passed in must live at least as long as the pane.
OrderPane::OrderPane(const OrderPaneTraits& info)
    : DocPaneForm(QString::fromLatin1(info.name), QString::fromUtf8(info.title)), traits_(info) {
  connect(fpSpread, &Spread::DblClick, this, [this](int c, int r) { fpSpread_DblClick(c, r); });
  connect(BtnMore, &QPushButton::clicked, this, [this] { BtnMore_Click(); });
}

void OrderPane::LayoutPaneGrid() {
  ApplyPaneLook(kOrderPaneCols, Spread::ScrollBarsBoth);
  // The column list takes plain character pointers, so the UTF-8 bytes need a named owner that
  // lives until ApplyColumns has returned.
  const QByteArray etc1 = GetGoodEtc1().toUtf8();
  ApplyColumns({{nullptr, 0, false},
                {nullptr, 0, false},
                {nullptr, 0, false},
                {"계약번호", 12, true},
                {"구분", 8, true},
                {"상품명", 15, false},
                {"이외", 6, true},
                {"시리얼", 9, false},
                {etc1.constData(), 9, false},
                {"고객성명", 13, false},
                {"사업자명", 13, false},
                {"전화번호", 11, false},
                {"휴대번호", 11, false},
                {"상품인도", 10, false},
                {"대여예정", 18, true},
                {"대여기간", 8, true},
                {"반납예정", 18, true},
                {traits_.agentTitle, 10, true}});
  fpSpread->SetMaxCols(kOrderPaneCols);
  fpSpread->SetMaxRows(0);
  // Hidden columns still count as positions: 1 holds RentKey for the double-click, 3 the status
  // and 4 the contract number, while 2 and 9 get no value.
  for (int c : {1, 2, 3, 4, 9}) HideCol(fpSpread, c);
}

void OrderPane::CallData() { RunPaneLoad(true, [this] { LoadPaneRows(); }); }

void OrderPane::LoadPaneRows() {
  PaneBusy([this] {
    const QString dateColumn = QString::fromLatin1(traits_.dateColumn);
    const QString agentColumn = QString::fromLatin1(traits_.agentColumn);
    // Column names cannot be bound as parameters, so the traits' names are inserted as text, while
    // status, date and branch go in as bound values. The date is cut to ten characters and
    // stripped of hyphens, so "2030-03-10" compares as "20300310". Because the test is <=, orders
    // left over from earlier days are listed along with today's. The inner joins drop an order
    // whose customer or article row is absent.
    QString sql = QStringLiteral(
                      "SELECT P.RentKey, P.RStatus, P.RentCd, func_GetSysCodeName('10', P.RType) AS RTypeNm, "
                      "D.GoodNm, P.RentCnt, D.SerialNo, B.CustNm, B.CorpNm, B.TelNo, B.HPhoneNo, "
                      "func_GetSysCodeName('23', P.InShip) AS InShipNm, P.S_Dt, P.S_Time, P.S_Min, P.RentDateNm, "
                      "P.E_Dt, P.E_Time, P.E_Min, G.AgentNm "
                      "FROM RentOrder AS P INNER JOIN Customer AS B ON (P.CustCd = B.CustCd) "
                      "INNER JOIN Good_Sub AS D ON P.RGoodCd = D.GoodCd "
                      // a head-office order has no branch row and is still listed
                      "LEFT JOIN Agent AS G ON G.AgentCd = P.%1 "
                      "WHERE P.RStatus = ? AND REPLACE(SUBSTR(P.%2, 1, 10), '-', '') <= ?")
                      .arg(agentColumn, dateColumn);
    QVariantList params{QString::fromLatin1(traits_.status),
                        appclock::Today().toString(QStringLiteral("yyyyMMdd"))};
    // Branch code 0 lists the orders of all branches. For any other code the value must be
    // appended after status and date, since the placeholders are filled in order.
    if (gAgentCd != 0) {
      sql += QStringLiteral(" AND P.%1 = ?").arg(agentColumn);
      params << gAgentCd;
    }
    // Sorting comes before the limit, so the ten rows kept are those with the earliest date and
    // time.
    sql += QStringLiteral(" ORDER BY P.%1, P.%2 LIMIT 10").arg(dateColumn, QString::fromLatin1(traits_.timeColumns));

    adodb::Recordset* found = OpenPaneRecordset(sql, params);
    // Without a recordset the function ends before ShowPaneRows.
    if (!found) return;
    adodb::Recordset& rs = *found;
    adodb::ResultData rows = NumberedRows(kOrderPaneCols);
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
      const qint64 cnt = rs.Int(QStringLiteral("RentCnt"));
      // The two words are cut out of the period to leave the length alone: "3일대여" becomes "3일". A
      // NULL period is handled separately in the row below and stays an empty value.
      QString period = rs.Text(QStringLiteral("RentDateNm"));
      period.remove(QStringLiteral("예약")).remove(QStringLiteral("대여"));
      // The eighteen values follow the column order of LayoutPaneGrid; inserting one shifts
      // everything after it, including RentKey if it goes in front. The seventh turns the count
      // into words: 3 shows "3개", 1 shows "단품".
      rows.rows.append(QVariantList{
          rs.Value(QStringLiteral("RentKey")),
          QVariant(),
          rs.Value(QStringLiteral("RStatus")),
          rs.Value(QStringLiteral("RentCd")),
          rs.Value(QStringLiteral("RTypeNm")),
          rs.Value(QStringLiteral("GoodNm")),
          cnt > 1 ? QString::number(cnt) + QStringLiteral("개") : QStringLiteral("단품"),
          rs.Value(QStringLiteral("SerialNo")),
          QVariant(),
          rs.Value(QStringLiteral("CustNm")),
          rs.Value(QStringLiteral("CorpNm")),
          rs.Value(QStringLiteral("TelNo")),
          rs.Value(QStringLiteral("HPhoneNo")),
          rs.Value(QStringLiteral("InShipNm")),
          JoinOrEmpty(rs, QStringLiteral("S_Dt"), QStringLiteral("S_Time"), QStringLiteral("S_Min")),
          rs.IsNull(QStringLiteral("RentDateNm")) ? QVariant() : QVariant(period),
          JoinOrEmpty(rs, QStringLiteral("E_Dt"), QStringLiteral("E_Time"), QStringLiteral("E_Min")),
          rs.Value(QStringLiteral("AgentNm")),
      });
    }
    ShowPaneRows(rows, true);
  });
}

void OrderPane::fpSpread_DblClick(int Col, int Row) {
  Q_UNUSED(Col);
  if (gBusy) return;
  Trap([&] {
    // The right to update is checked before a key is asked for, so a user without it gets no
    // editor.
    if (!CheckRightUpdate(QStringLiteral("A0001"))) return;
    if (fpSpread->MaxRows() < 1) return;
    const QString key = ChosenKey(Row, 1, QStringLiteral("대여 수정"));
    if (key.isEmpty()) return;
    // The pane's name goes along as the opener. The key is passed as a number to Sp_GetOrder, with
    // RentKey named as the member that takes it if the form has no such loader.
    Form* editor = PrepareEditor(QStringLiteral("dlgUpdateOrderStep2"), QStringLiteral("대여 수정"),
                                 QString::fromLatin1(traits_.name));
    CallEditorLoader(editor, "Sp_GetOrder", "RentKey", key.toInt(), false);
  });
}

void OrderPane::BtnMore_Click() {
  if (gBusy) return;
  const QString screen = QString::fromLatin1(traits_.moreScreen);
  // The inner function holds its own copy of the screen name instead of the pane, so it does not
  // depend on the pane while child windows are being closed.
  Trap([&] { CloseChildWindowsThenOpen([screen] { FrontScreen(screen); }); });
}
