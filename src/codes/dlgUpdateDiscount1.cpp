#include "codes/dlgUpdateDiscount1.h"

#include "codes/CodesCommon.h"
#include "codes/DiscountRates.h"
#include "codes/frmDiscount.h"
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
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

FORM_FACTORY(dlgUpdateDiscount1);

using namespace vb;

namespace {
const QString kLevelTitle = QStringLiteral("                    --   고객등급    --");

// "" and "0" read as 0; anything else must be a number.
QVariant RateValue(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty() || t == QLatin1String("0")) return 0;
  decimal::Decimal d;
  if (!decimal::Decimal::Parse(t, d) || t.contains(u',')) decimal::ThrowTypeMismatch();
  return d.ToDouble();
}
}  // namespace

dlgUpdateDiscount1::dlgUpdateDiscount1() : Form(QStringLiteral("dlgUpdateDiscount1")) {
  EnterToNext = false;
  SetCaption(QStringLiteral("할인율 등록"));
  auto* root = new QVBoxLayout(this);
  root->addWidget(new QLabel(QStringLiteral("할인율 등록"), this));
  root->addWidget(new QLabel(QStringLiteral("1. 할 인 율"), this));
  auto* form = new QFormLayout;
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
  auto* use = new QHBoxLayout;
  OptUseType.Set(1, new QRadioButton(QStringLiteral(" 사  용"), this));
  OptUseType.Set(0, new QRadioButton(QStringLiteral(" 안  함"), this));
  use->addWidget(OptUseType(1));
  use->addWidget(OptUseType(0));
  form->addRow(QStringLiteral("사용여부"), use);
  root->addLayout(form);
  root->addWidget(new QLabel(QStringLiteral("(※) : 필수항목"), this));
  auto* buttons = new QHBoxLayout;
  BtnFunc.Set(0, new QPushButton(QStringLiteral("저장(F2)"), this));
  BtnFunc.Set(1, new QPushButton(QStringLiteral("닫기(&E)"), this));
  buttons->addStretch();
  buttons->addWidget(BtnFunc(0));
  buttons->addWidget(BtnFunc(1));
  root->addLayout(buttons);
  OptUseType(1)->setChecked(true);

  InstallNumericKeys(txtUpdate(0));
  InstallByteLimit(txtUpdate(0), 4);
  for (int i = 0; i < 2; ++i) connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  connect(CbGoods, &QComboBox::activated, this, [this] { txtUpdate(0)->setFocus(); });
  connect(txtUpdate(0), &QLineEdit::returnPressed, this, [this] { CbCnt->setFocus(); });
  auto* levelEnter = new QShortcut(QKeySequence(Qt::Key_Return), CbGoods, nullptr, nullptr, Qt::WidgetShortcut);
  connect(levelEnter, &QShortcut::activated, this, [this] { txtUpdate(0)->setFocus(); });
  auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), CbCnt, nullptr, nullptr, Qt::WidgetShortcut);
  connect(enter, &QShortcut::activated, this, [this] { BtnFunc_Click(0); });
}

void dlgUpdateDiscount1::Form_Load() {
  SetMousePointer(vbHourglass);
  gBusy = -1;
  int n = 0;
  CbGoods->clear();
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
  for (int i = 0; i <= n; ++i) CbCnt->addItem(QString::number(i));
  CbCnt->setCurrentIndex(0);
  gBusy = 0;
  SetMousePointer(vbDefault);
}

void dlgUpdateDiscount1::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index == 0) Save();
  else Unload();
}

bool dlgUpdateDiscount1::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (key == Qt::Key_F2) BtnFunc_Click(0);
  else if (key == Qt::Key_Escape) BtnFunc_Click(1);
  else return false;
  return true;
}

void dlgUpdateDiscount1::Save() {
  if (CbGoods->currentIndex() <= 0) {
    MsgBox(QStringLiteral("필수항목 : 고객등급은 필수항목입니다. 선택하여 주십시오!!!"), vbOKOnly + vbCritical,
           QStringLiteral("고객등급"));
    CbGoods->setCurrentIndex(0);
    return;
  }
  if (!CheckRequired(txtUpdate(0), QStringLiteral("할 인 율"))) return;
  Trap([&] {
    const QVariant rate = RateValue(txtUpdate(0)->text());
    const qint64 level = CbGoods->currentData().toLongLong();
    if (!DBOpenConnectionWithRetry()) return;
    // The check and the insert are one transaction: a level never gets two rows in force.
    const codes::RateSave saved = codes::InsertRateUnlessInForce(
        QStringLiteral("SELECT COUNT(*) AS Cnt FROM RentCharge_CustLevel WHERE RStatus = '1' AND CustLevel = ?"),
        {level},
        QStringLiteral("INSERT INTO RentCharge_CustLevel (RStatus, CustLevel, LevelRate, OrderKey, AdminCd, RegDt) "
                       "VALUES (?, ?, ?, ?, ?, getdate())"),
        {OptUseType(0)->isChecked() ? QStringLiteral("0") : QStringLiteral("1"), level, rate,
         CbCnt->currentText().toInt(), gAdminCd == 0 ? QVariant() : QVariant(gAdminCd)},
        this);
    if (saved == codes::RateSave::Failed) return;
    if (saved == codes::RateSave::Duplicate) {
      MsgBox(QStringLiteral("중복할인 : 이미 등록된 동일한 고객등급에 대한 할인율이 있습니다. "), vbOKOnly + vbCritical,
             QStringLiteral("중복등급 할인!!!"));
      DBCloseAll();
      return;
    }
    DBCloseAll();
    MsgBox(QStringLiteral("정상적으로 고객등급에 대한 할인율을 등록 하였습니다."), vbOKOnly + vbInformation,
           QStringLiteral("할인율 등록완료"));
    if (auto* list = qobject_cast<frmDiscount*>(forms::Find(QStringLiteral("frmDiscount")))) list->ShowDisCount(0);
    Unload();
  });
}
