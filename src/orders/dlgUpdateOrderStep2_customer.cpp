// The customer chosen in the customer search, written into the order form:
// its fields, the rental type for flat-rate and coupon customers, the coupon
// count with its refusal, the level's discount, and the sub-persons offered
// as guarantors.
#include "orders/dlgUpdateOrderStep2.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/InstallSettings.h"
#include "core/ModCompareCombo.h"
#include "customers/dlgSerchCustom.h"
#include "customers/dlgUpdateCustomer.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

using namespace vb;

namespace {

// Licensees whose order form keeps its guarantor fields on a customer pick.
bool AltCustomerFill() {
  QString own = gOwnRegNo.trimmed();
  own.remove(u'-');
  return !own.isEmpty() && IsListedLicensee(QStringLiteral("AltCustomerFillRegNos"), own);
}

// "#,###,###" (zero empty) or "#,###,##0"; a cell that is no number stays as it is.
QString Grouped(const QString& cell, bool zeroShown) {
  bool ok = false;
  const qint64 n = QString(cell).remove(u',').trimmed().toLongLong(&ok);
  if (!ok) return cell;
  if (n == 0 && !zeroShown) return QString();
  return QLocale(QLocale::English).toString(n);
}

// A combo's position from a cell; a cell that names no position leaves it.
void SetIndex(QComboBox* combo, const QString& cell, int whenEmpty = -1) {
  if (cell.isEmpty() && whenEmpty >= 0) {
    combo->setCurrentIndex(whenEmpty);
    return;
  }
  bool ok = false;
  const int i = cell.toInt(&ok);
  if (ok && i >= 0 && i < combo->count()) combo->setCurrentIndex(i);
}

void SetTag(QObject* o, const QString& t) { o->setProperty("Tag", t); }

void WriteCustomer(dlgUpdateOrderStep2& f, const customerpicker::PickedRow& row) {
  const auto c = [&row](int n) { return row.Cell(n); };
  const bool alt = AltCustomerFill();
  SetTag(f.txtUpdate(2), c(1));
  f.txtUpdate(2)->setText(c(2));
  SetIndex(f.CbCustType, c(13));
  SetTag(f.LblOrder(6), c(13));
  f.txtUpdate(4)->setText(c(3));
  SetTag(f.txtUpdate(5), c(14));
  f.txtUpdate(5)->setText(c(7));
  f.txtUpdate(6)->setText(c(33));
  f.txtUpdate(7)->setText(c(5));
  if (!alt) {
    f.BCustNm->setEditText(c(19));
    f.txtUpdate(9)->setText(c(20).isEmpty() ? c(21) : c(20));
  }
  f.txtUpdate(10)->setText(c(15));
  f.txtUpdate(11)->setText(c(16));
  f.txtUpdate(12)->setText(c(17));
  f.txtUpdate(13)->setText(c(18));
  f.txtUpdate(22)->setText(c(31));
  f.txtUpdate(23)->setText(c(28));
  f.txtUpdate(24)->setText(c(32));
  SetIndex(f.CbTax, c(22), 0);

  // Each pick sets the save button from its own outcome: only a spent coupon
  // keeps the order from being saved.
  bool saveable = true;
  const QString level = c(14);
  if (level == QLatin1String("53")) {
    if (f.CbType->currentIndex() != 1 &&
        MsgBox(QStringLiteral("월렌탈 : 월 정액제 고객입니다. 대여구분을 월렌탈로 변경 하시겠습니까?"),
               vbYesNo + vbQuestion, QStringLiteral("렌탈접수")) == vbYes)
      f.CbType->setCurrentIndex(1);
  } else if (level == QLatin1String("54")) {
    if (f.CbType->currentIndex() != 3 &&
        MsgBox(QStringLiteral("쿠폰렌탈 : 쿠폰제 고객입니다. 대여구분을 쿠폰렌탈로 변경 하시겠습니까?"),
               vbYesNo + vbQuestion, QStringLiteral("렌탈접수")) == vbYes) {
      f.txtUpdate(14)->clear();
      if (c(25).isEmpty()) f.txtUpdate(17)->setText(Grouped(c(26), false));
      f.CbType->setCurrentIndex(3);
    }
    f.PLCoupon(0)->setText(Grouped(c(24), true));
    bool ok = false;
    const qint64 used = c(25).isEmpty() ? 0 : c(25).toLongLong(&ok);
    const qint64 total = c(24).toLongLong(&ok);
    const qint64 now = used + 1;
    if (used == 0) {
      f.txtUpdate(14)->setText(Grouped(c(26), false));
      f.txtUpdate(17)->setText(Grouped(c(26), false));
    }
    f.PLCoupon(1)->setText(QLocale(QLocale::English).toString(now));
    if (now == total) {
      MsgBox(QStringLiteral("쿠폰제 : 이용 쿠폰의 마지막 회차입니다. 확인 하여 주십시오.!!!"), vbOKOnly + vbInformation,
             QStringLiteral("마지막 회차"));
    } else if (now > total) {
      MsgBox(QStringLiteral("쿠폰제 : 이용 쿠폰의 사용 횟수를 초과 합니다. 대여를 하실수가 없습니다. 쿠폰 갱신 또는 "
                            "고객등급을 변경하여 주십시오.!!!"),
             vbOKOnly + vbInformation, QStringLiteral("이용횟수 초과"));
      saveable = false;
      f.BtnFunc(0)->setEnabled(false);
      auto& editor = forms::Get<dlgUpdateCustomer>();
      editor.SetCaption(QStringLiteral("고객 수정"));
      editor.PLTitle->setText(QStringLiteral("고객 수정"));
      editor.Label6->setText(QStringLiteral("고객 수정"));
      editor.pFrm = QStringLiteral("dlgSerchCustom");
      editor.pboolAdd = false;
      editor.Sp_GetCustomer(c(1).toInt());
    }
  } else {
    f.BtnRateApply_Click();
  }
  f.BtnFunc(0)->setEnabled(saveable);

  if (!c(19).isEmpty()) {
    if (!DBOpenConnection()) DBOpenConnection();
    SetComboCustomerSub(f.BCustNm, c(1).toInt(), alt ? QString() : c(19));
    DBCloseAll();
  }
}

const bool kCustomerPick = [] {
  customerpicker::RegisterTarget(QStringLiteral("dlgUpdateOrderStep2"), [](const customerpicker::PickedRow& row) {
    if (auto* f = forms::Existing<dlgUpdateOrderStep2>()) WriteCustomer(*f, row);
  });
  return true;
}();

}  // namespace
