// The payments panel of the order form: the list of the order's payments
// and bills, the paid and unpaid amounts, and the three payment commands.
#include "orders/dlgUpdateOrderStep2.h"

#include "core/DBConnect.h"
#include "core/EditorForm.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ModfuncModule.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QLabel>
#include <QLineEdit>
#include <cmath>

using namespace vb;

namespace {

// Reads an amount as the screen shows it: "25,000원" gives 25000. Text that is not a number counts
// as 0 and so drops out of the sums.
double Number(const QString& text) {
  bool ok = false;
  const double v = QString(text).remove(u',').remove(QStringLiteral("원")).trimmed().toDouble(&ok);
  return ok ? v : 0;
}

}  // namespace

// Called after a payment was written or deleted: the list that opened the
// order shows the new sums at once, not at its next search.
void dlgUpdateOrderStep2::Sp_GetOrderPayment(int nRentKey) {
  // While gBusy is set the call does nothing: neither the panel nor the opener is refreshed.
  if (gBusy) return;
  LoadPayments(nRentKey);
  TellOpener();
}

// Fills the grid and adds up the amounts in one pass, then writes each result twice: as text for
// the user and as a plain whole number in the Tag, which the save's unpaid check reads first.
void dlgUpdateOrderStep2::LoadPayments(int nRentKey) {
  Trap([&] {
    BusyGuard busy(this);
    // A connection the caller already has open is used and left open; only one opened here is
    // closed at the end.
    const bool ownConnection = !gAdoConn || gAdoConn->State() != adodb::adStateOpen;
    if (ownConnection && !DBOpenConnection()) DBOpenConnection();
    double paid = 0;
    if (DBOpenRecordset(QStringLiteral("EXEC sGet_OrderPayment ?"), {nRentKey})) {
      adodb::Recordset& copy = *gAdoRs;
      fpSpread->SetMaxRows(copy.RecordCount());
      int row = 0;
      for (; !copy.Eof(); copy.MoveNext()) {
        ++row;
        // Fields count from 0 and columns from 1, so field 0 lands in column 1, where
        // BtnPayFunc_Click finds the payment's id. The row is filled before its kind is tested, so
        // bills are listed too.
        for (int c = 0; c < 12 && c < copy.FieldCount(); ++c) fpSpread->SetText(c + 1, row, copy.Text(c));
        const QString kind = copy.Text(2).trimmed();
        // Bills are owed, not paid; a refund gives money back.
        if (kind == QStringLiteral("미수")) continue;
        const double amount = Number(copy.Text(6));
        // Rounding after each row keeps the total whole. A payment of 30000 and a refund of 5000
        // give 25000.
        paid = std::nearbyint(kind == QStringLiteral("환불") ? paid - amount : paid + amount);
      }
    }
    PlPayAmt(0)->setText(Won(std::llround(paid), WonZero::Shown) + QStringLiteral("원"));
    PlPayAmt(0)->setProperty("Tag", QString::number(qint64(paid)));
    // The order's total comes from the box on the form, so a total not yet saved counts here.
    // Overpayment gives a negative result: 50000 less 60000 is -10000.
    const double unpaid = Number(txtUpdate(17)->text()) - paid;
    PlPayAmt(1)->setText(Won(std::llround(unpaid), WonZero::Shown) + QStringLiteral("원"));
    PlDelayAmt->setText(Won(std::llround(unpaid), WonZero::Shown));
    PlPayAmt(1)->setProperty("Tag", QString::number(qint64(unpaid)));
    PlDelayAmt->setProperty("Tag", QString::number(qint64(unpaid)));
    if (ownConnection) DBCloseAll();
  });
}

// Index 0 adds a payment, 1 deletes the selected one and 2 changes it. All three first need a
// customer and a stored order, whose key the payment refers to.
void dlgUpdateOrderStep2::BtnPayFunc_Click(int index) {
  if (gBusy) return;
  Trap([&] {
    if (txtUpdate(2)->text().trimmed().isEmpty()) {
      MsgBox(QStringLiteral("고객선택 : 고객을 먼저 등록하신후 수금처리를 하시길 바랍니다."), vbCritical,
             QStringLiteral("고객선택"));
      txtUpdate(2)->setFocus();
      return;
    }
    if (RentKeyTag().trimmed().isEmpty()) {
      if (MsgBox(QStringLiteral("대여저장 : 입력하신 내용을 저장하신후 수금처리를 하실수가 있습니다. 계속 진행 하시겠습니까?"),
                 vbYesNo + vbQuestion, QStringLiteral("수금처리")) != vbYes)
        return;
      // With this flag set, RunSave writes the order without its success message and returns
      // false, so SaveOrder neither hides the form nor refreshes the opener and the payment can go
      // on.
      SavingForPayment = true;
      BtnFunc_Click(0);
      SavingForPayment = false;
      if (RentKeyTag().trimmed().isEmpty()) return;
    }
    const QString key = RentKeyTag().trimmed();
    if (index == 1) {
      if (fpSpread->MaxRows() == 0) return;
      if (!CheckRightDelete(QStringLiteral("A0001"))) return;
      const int row = fpSpread->ActiveRow();
      const QString id = row > 0 ? GetCellText(fpSpread, 1, row) : QString();
      if (id.isEmpty()) {
        MsgBox(QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오."), vbCritical, QStringLiteral("입금내역 삭제"));
        return;
      }
      if (MsgBox(QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, 2, row) +
                     QStringLiteral("에 처리된 수납관리 내역을 삭제하시겠습니까.?") + QStringLiteral("\r\n\r\n") +
                     QStringLiteral("※삭제시 현금출납장에 등록된 내역까지 동시 삭제처리가 됩니다.!!!"),
                 vbYesNo + vbQuestion, QStringLiteral("수납내역 삭제")) != vbYes)
        return;
      if (!DBOpenConnection() && !DBOpenConnection()) return;
      if (DBExecute(QStringLiteral("EXEC sD_OrderPayment ?"), {id.toLongLong()}))
        MsgBox(QStringLiteral("삭제완료 : 정상적으로 삭제 되었습니다."), vbInformation, QStringLiteral("삭제완료"));
      // Closed before the reload, which then opens its own connection. The reload also follows a
      // failed delete, so the grid is read anew either way.
      DBCloseAll();
      Sp_GetOrderPayment(key.toInt());
      return;
    }
    if (index == 0 && !CheckRightInsert(QStringLiteral("A0001"))) return;
    QString payId;
    if (index == 2) {
      if (!CheckRightUpdate(QStringLiteral("A0001"))) return;
      if (fpSpread->MaxRows() == 0) return;
      const int row = fpSpread->ActiveRow();
      payId = row > 0 ? GetCellText(fpSpread, 1, row) : QString();
      if (payId.isEmpty()) {
        MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vbExclamation, QStringLiteral("수납 수정"));
        return;
      }
    }
    // Without a form of this name, or if it is no EditorForm, the command ends silently. For a new
    // payment the editor gets id 0 and the unpaid amount; for a change, the row's id and no
    // amount.
    auto* editor = qobject_cast<EditorForm*>(forms::GetByName(QStringLiteral("dlgUpdatePayment")));
    if (!editor) return;
    // The payments of this order come back after the editor's save.
    editor->ConnectOpener(this, QStringLiteral("dlgUpdateOrderStep2"),
                          [this, order = key.toInt()](const QString&) { Sp_GetOrderPayment(order); });
    // A new payment starts at what the order still owes.
    forms::Call(editor, "OpenForRow",
                {QStringLiteral("dlgUpdateOrderStep2"), key, TagOf(txtUpdate(2)).trimmed(), txtUpdate(2)->text().trimmed(),
                 index == 0 ? 0 : payId.toInt(), index == 0 ? PlDelayAmt->text() : QString()});
  });
}
