/*
 * Deletes the trade chosen in a grid together with the cash-book entry linked to it. The grid
 * supplies only the key and the day shown in the question; after the user's Yes, the work goes by
 * the database inside a trapped lambda. Success leaves the lambda through one flag set after the
 * commit, so an early return skips both, and the closing message is shown only when the flag is
 * set.
 */
#include "partners/PartnerRows.h"

#include "cashbook/CashBook.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/ListWindow.h"
#include "core/ModSpread.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

namespace partners {

bool DeleteChosenTrade(Spread* grid, int keyCol, int dayCol) {
  using namespace vb;
  const int row = grid->ActiveRow();
  const QString key = listwindow::ChosenKey(grid, QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오."),
                                QStringLiteral("거래내역 삭제"), vbCritical, keyCol);
  if (key.isEmpty()) return false;
  if (MsgBox(QStringLiteral("삭제확인 : ") + GetCellText(grid, dayCol, row) +
                 QStringLiteral("일에 대한 거래내역을 삭제하시겠습니까.? \n\n※ 주의 : 삭제시 현금출납장에 등록된 "
                                "내역까지 삭제가 됩니다."),
             vbYesNo + vbQuestion, QStringLiteral("거래내역 삭제")) != vbYes)
    return false;
  // The returns inside the lambda leave only the lambda, so those paths still reach DBCloseAll
  // below.
  bool done = false;
  Trap([&] {
    if (!DBOpenConnectionWithRetry()) return;
    DBTransaction trans;
    // The entry that the stored trade names, not what the grid showed.
    adodb::Recordset rs;
    // Must run before the DELETE, which removes the row holding CashCode.
    if (!DBOpenRecordsetInto(rs, QStringLiteral("SELECT CashCode FROM CompanyTrade WHERE CTradeCd = ?"),
                             {key.toLongLong()}))
      return;
    const QVariant cash = rs.Eof() ? QVariant() : rs.Value(QStringLiteral("CashCode"));
    rs.Close();
    if (!DBExecuteChanged(QStringLiteral("DELETE FROM CompanyTrade WHERE CTradeCd = ?"), {key.toLongLong()},
                          QStringLiteral("삭제 : 삭제할 거래내역이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오.")))
      return;
    // With no CashCode, or one whose CashPayment row is already gone, the trade alone is deleted
    // and the commit still follows.
    if (!cash.isNull()) {
      adodb::Recordset held;
      if (!DBOpenRecordsetInto(held, QStringLiteral("SELECT COUNT(*) AS Cnt FROM CashPayment WHERE CashCd = ?"),
                               {cash.toLongLong()}))
        return;
      // An entry that another owner holds as well stays with it.
      if (held.Int(QStringLiteral("Cnt")) > 0 && !cashbook::DeleteOwnEntry(cash.toLongLong())) return;
    }
    trans.Commit();
    done = true;
  });
  TrapSilently([] { DBCloseAll(); });
  if (!done) return false;
  MsgBox(QStringLiteral("삭제완료 : 정상적으로 해당 일시에 대한 거래내역이 삭제 되었습니다."), vbOKOnly + vbInformation,
         QStringLiteral("삭제완료"));
  return true;
}

}  // namespace partners
