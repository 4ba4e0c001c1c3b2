/*
 * Adds a discount rate for one customer level to RentCharge_CustLevel. Form_Load fills the level
 * list and the priorities. Save checks the fields, converts the rate and hands a counting query
 * and an insert to InsertRateUnlessInForce; FinishSave then receives the outcome with the texts
 * for a duplicate and for success. The surrounding layout comes from RateEditor, so the rows built
 * here have to stand between BeginLayout and EndLayout.
 */
#include "codes/dlgUpdateDiscount1.h"

#include "codes/CodesCommon.h"
#include "codes/DiscountRates.h"
#include "core/DBConnect.h"
#include "core/DecimalText.h"
#include "core/EditorFields.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

FORM_FACTORY(dlgUpdateDiscount1);

using namespace vb;

namespace {
const QString kLevelTitle = QStringLiteral("                    --   고객등급    --");

// "" and "0" read as 0; anything else must be a number.
QVariant RateValue(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty() || t == QLatin1String("0")) return 0;
  decimal::Decimal d;
  // The comma is tested apart from Parse, so text such as 1,5 ends in the type mismatch whatever
  // Parse makes of it.
  if (!decimal::Decimal::Parse(t, d) || t.contains(u',')) decimal::ThrowTypeMismatch();
  return d.ToDouble();
}
}  // namespace

dlgUpdateDiscount1::dlgUpdateDiscount1() : RateEditor(QStringLiteral("dlgUpdateDiscount1")) {
  QFormLayout* form = BeginLayout();
  CbGoods = new QComboBox(this);
  txtUpdate.Set(0, new QLineEdit(this));
  CbCnt = new QComboBox(this);
  auto* level = new QHBoxLayout;
  level->addWidget(CbGoods, 1);
  level->addWidget(new QLabel(QStringLiteral("(고객등급을 선택하여 주십시오.!)"), this));
  form->addRow(QStringLiteral("※ 고객등급"), level);
  auto* rate = new QHBoxLayout;
  rate->addWidget(txtUpdate(0), 1);
  rate->addWidget(new QLabel(QStringLiteral("(차감시 마이너스(-)를 붙여서 기재요망)"), this));
  form->addRow(QStringLiteral("※ 할 인 율"), rate);
  form->addRow(QStringLiteral("우선순위"), CbCnt);
  EndLayout(form);

  InstallNumericKeys(txtUpdate(0));
  // Four bytes have to hold the sign as well: -100 and -5.5 just fit.
  InstallByteLimit(txtUpdate(0), 4);
  // QComboBox::activated fires on a choice by the user and not on setCurrentIndex, so filling the
  // list in Form_Load does not move the focus.
  connect(CbGoods, &QComboBox::activated, this, [this] { txtUpdate(0)->setFocus(); });
  connect(txtUpdate(0), &QLineEdit::returnPressed, this, [this] { CbCnt->setFocus(); });
  auto* levelEnter = new QShortcut(QKeySequence(Qt::Key_Return), CbGoods, nullptr, nullptr, Qt::WidgetShortcut);
  connect(levelEnter, &QShortcut::activated, this, [this] { txtUpdate(0)->setFocus(); });
  auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), CbCnt, nullptr, nullptr, Qt::WidgetShortcut);
  connect(enter, &QShortcut::activated, this, [this] { BtnFunc_Click(0); });
}

void dlgUpdateDiscount1::Form_Load() {
  SetMousePointer(vbHourglass);
  BusyGuard busy;
  int n = 0;
  CbGoods->clear();
  // The title entry goes in before the database is asked, so the list has its index 0 even when
  // the connection fails. Save takes that index as no choice.
  CbGoods->addItem(kLevelTitle, kComboTitleData);
  Trap([&] {
    DBOpenConnectionWithRetry();
    // The priorities offered run to the largest key of the released rows (a key, not a count).
    if (DBOpenRecordset(
            QStringLiteral("SELECT COALESCE(MAX(CustLevelKey), 0) AS MaxKey FROM RentCharge_CustLevel WHERE RStatus = '0'")))
      n = int(gAdoRs->Int("MaxKey"));
    SetComboBasicCode(CbGoods, QStringLiteral("15"), QString(), kLevelTitle, QStringLiteral("1"));
    CbGoods->setCurrentIndex(0);
    DBCloseAll();
  });
  CbCnt->clear();
  // A largest key of 4 offers 0 to 4. Without released rows, or when the query fails, n is 0 and
  // just 0 is offered.
  for (int i = 0; i <= n; ++i) CbCnt->addItem(QString::number(i));
  CbCnt->setCurrentIndex(0);
  SetMousePointer(vbDefault);
}

void dlgUpdateDiscount1::Save() {
  // This catches the title at index 0 and also -1, the index of a combo box with no selection.
  if (CbGoods->currentIndex() <= 0) {
    MsgBox(QStringLiteral("필수항목 : 고객등급은 필수항목입니다. 선택하여 주십시오!!!"), vbOKOnly + vbCritical,
           QStringLiteral("고객등급"));
    CbGoods->setCurrentIndex(0);
    return;
  }
  if (!CheckRequired(txtUpdate(0), QStringLiteral("할 인 율"))) return;
  Trap([&] {
    // The conversion comes before the connection is opened, so a rate that is not a number throws
    // with no connection or transaction begun.
    const QVariant rate = RateValue(txtUpdate(0)->text());
    // The same level is bound to the count and to the insert, so the check speaks of exactly the
    // row to be added.
    const qint64 level = CbGoods->currentData().toLongLong();
    // Without a connection neither the check nor the insert runs, and FinishSave is not reached.
    if (!DBOpenConnectionWithRetry()) return;
    // The check and the insert are one transaction: a level never gets two rows in force.
    const codes::RateSave saved = codes::InsertRateUnlessInForce(
        QStringLiteral("SELECT COUNT(*) AS Cnt FROM RentCharge_CustLevel WHERE RStatus = '1' AND CustLevel = ?"),
        {level},
        QStringLiteral("INSERT INTO RentCharge_CustLevel (RStatus, CustLevel, LevelRate, OrderKey, AdminCd, RegDt) "
                       "VALUES (?, ?, ?, ?, ?, getdate())"),
        {UseStatus(), level, rate,
         CbCnt->currentText().toInt(), gAdminCd == 0 ? QVariant() : QVariant(gAdminCd)},
        this);
    FinishSave(saved, QStringLiteral("중복할인 : 이미 등록된 동일한 고객등급에 대한 할인율이 있습니다. "),
               QStringLiteral("중복등급 할인!!!"), QStringLiteral("정상적으로 고객등급에 대한 할인율을 등록 하였습니다."),
               QStringLiteral("할인율 등록완료"), 0);
  });
}
