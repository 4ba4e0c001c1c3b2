/*
 * Adds a discount period, with its description, first and last day and rate, to
 * RentCharge_Discount. Form_Load proposes today and the same day of the next month. Save checks
 * the required texts, the order of the days and the rate before it opens a connection, then leaves
 * the counting and the insert to InsertRateUnlessInForce and the outcome to FinishSave. A period
 * counts as a duplicate when both its days equal those of a row in force; an overlap alone does
 * not stop the insert.
 */
#include "codes/dlgUpdateDiscount2.h"

#include "codes/CodesCommon.h"
#include "codes/DiscountRates.h"
#include "core/DBConnect.h"
#include "core/DecimalText.h"
#include "core/EditorFields.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"

#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

FORM_FACTORY(dlgUpdateDiscount2);

using namespace vb;

namespace {
const QString kUpdateDiscount2Title = QStringLiteral("기간별 할인율");
const QString kUpdateDiscount2DateFormat = QStringLiteral("yyyy-MM-dd");
}  // namespace

dlgUpdateDiscount2::dlgUpdateDiscount2() : RateEditor(QStringLiteral("dlgUpdateDiscount2")) {
  QFormLayout* form = BeginLayout();
  txtUpdate.Set(0, new QLineEdit(this));
  txtUpdate.Set(1, new QLineEdit(this));
  form->addRow(QStringLiteral("※ 기간설명"), txtUpdate(0));
  auto* days = new QHBoxLayout;
  for (int i = 0; i < 2; ++i) {
    DTPicker1.Set(i, new DTPicker(this));
  }
  form->addRow(QStringLiteral("시작일시"), DTPicker1(0));
  // The last day shares its row with a hint label and so goes into a layout of its own; the first
  // day is added to the form directly.
  days->addWidget(DTPicker1(1));
  days->addWidget(new QLabel(QStringLiteral("(기간을 선택하여 주십시오.)"), this));
  form->addRow(QStringLiteral("종료일시"), days);
  auto* rate = new QHBoxLayout;
  rate->addWidget(txtUpdate(1), 1);
  rate->addWidget(new QLabel(QStringLiteral("(차감시 마이너스(-)를 붙여서 기재요망)"), this));
  form->addRow(QStringLiteral("※ 할 인 율"), rate);
  EndLayout(form);

  InstallByteLimit(txtUpdate(0), 100);
  InstallByteLimit(txtUpdate(1), 4);
  InstallNumericKeys(txtUpdate(1));
  // These fields have no frame around them, so null is passed where a frame could be named.
  for (int i = 0; i < 2; ++i) InstallFocusTint(txtUpdate(i), nullptr);
  // The focus runs from the description to the first day, the last day and the rate, where Enter
  // saves. The pickers pass it on when their calendar closes.
  connect(txtUpdate(0), &QLineEdit::returnPressed, this, [this] { DTPicker1(0)->setFocus(); });
  connect(txtUpdate(1), &QLineEdit::returnPressed, this, [this] { BtnFunc_Click(0); });
  connect(DTPicker1(0), &DTPicker::CloseUp, this, [this] { DTPicker1(1)->setFocus(); });
  connect(DTPicker1(1), &DTPicker::CloseUp, this, [this] { txtUpdate(1)->setFocus(); });
}

void dlgUpdateDiscount2::Form_Load() {
  BusyGuard busy(this);
  const QDate today = appclock::Today();
  DTPicker1(0)->SetDate(today);
  // From 31 January this gives 29 February in a leap year and 28 February in others.
  DTPicker1(1)->SetDate(today.addMonths(1));  // clipped to the month's end
}

void dlgUpdateDiscount2::Save() {
  if (!CheckRequired(txtUpdate(0), QStringLiteral("기간설명"))) return;
  if (!CheckRequired(txtUpdate(1), QStringLiteral("할 인 율"))) return;
  // These two texts serve the comparison, the duplicate query and the insert, so all three work
  // with the same days.
  const QString first = DTPicker1(0)->Date().toString(kUpdateDiscount2DateFormat);
  const QString last = DTPicker1(1)->Date().toString(kUpdateDiscount2DateFormat);
  // Without dashes both texts are eight digits with the year first, so text order equals date
  // order: 20240301 is greater than 20240229. Equal days pass, which allows a period of a single
  // day.
  if (QString(first).remove(u'-') > QString(last).remove(u'-')) {
    MsgBox(kUpdateDiscount2Title + QStringLiteral(" : 종료일시가 시작일시보다 과거일수 없습니다. 일시를 다시 선택하여 주십시오."),
           vbOKOnly + vbCritical, kUpdateDiscount2Title);
    DTPicker1(0)->setFocus();
    return;
  }
  Trap([&] {
    decimal::Decimal d;
    const QString rateText = txtUpdate(1)->text().trimmed();
    // Text that is not a number, or that holds a comma, throws here, before the connection is
    // opened and any transaction begun.
    if (!decimal::Decimal::Parse(rateText, d) || rateText.contains(u',')) decimal::ThrowTypeMismatch();
    if (!DBOpenConnectionWithRetry()) return;
    // The check and the insert are one transaction; the use choice decides
    // the status, as for the customer-level rates.
    const codes::RateSave saved = codes::InsertRateUnlessInForce(
        QStringLiteral("SELECT COUNT(*) AS Cnt FROM RentCharge_Discount WHERE RDStatus = '1' AND DisSDt = ? AND DisEDt = ?"),
        {first, last},
        QStringLiteral("INSERT INTO RentCharge_Discount (RDStatus, DisSDt, DisEDt, DiscountRate, Remark, AdminCd, RegDt) "
                       "VALUES (?, ?, ?, ?, ?, ?, getdate())"),
        {UseStatus(), first, last, d.ToDouble(),
         txtUpdate(0)->text().trimmed(), gAdminCd == 0 ? QVariant() : QVariant(gAdminCd)},
        this);
    FinishSave(saved, kUpdateDiscount2Title + QStringLiteral(" : 이미 동일한 기간에 대한 할인율이 설정되어 있습니다. 확인하여 주십시오.!!!"),
               kUpdateDiscount2Title, QStringLiteral("정상적으로 기간별 할인율을 등록 하였습니다."),
               QStringLiteral("기간별 할인율 등록완료"), 1);
  });
}
