/*
 * Edits one consumable of Good_Supply, and pboolAdd decides whether it is added or corrected. When
 * adding, Form_Load fills the category and branch boxes; for a correction Sp_GetSupply fills them
 * around the codes stored in the row and keeps the row's key. CheckRecord tests the required
 * fields, and WriteRecord turns the boxes into an INSERT or an UPDATE by the same flag. So
 * pboolAdd must be set before the form loads, and Sp_GetSupply must have run before a correction
 * is written.
 */
#include "consumables/dlgUpdateSupply.h"

#include "codes/dlgBasicCode.h"
#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/EditorForm.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ScreenValues.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FORM_FACTORY(dlgUpdateSupply);

using namespace vb;

namespace consumables {

// NULL or blank gives an empty box, while a stored 0 is shown as 0, so "not set" and "zero" stay
// apart on the screen. SupplyNumberOrNull keeps the same distinction on the way back.
QString StoredNumberText(const QVariant& v) {
  return v.isNull() || v.toString().trimmed().isEmpty() ? QString() : Won(v.toLongLong(), WonZero::Shown);
}

}  // namespace consumables

namespace {

const QString kSupplyTypeTitle = QStringLiteral("     --  소모품분류 --");
const QString kSupplyAgentTitle = QStringLiteral("       --  영업소 --");

// Text that yields no whole number is stored as NULL, never as 0.
QVariant SupplyNumberOrNull(const QString& text) {
  const std::optional<qint64> n = WholeWonValue(text);
  return n ? QVariant(*n) : QVariant();
}

}  // namespace

dlgUpdateSupply::dlgUpdateSupply() : EditorForm(QStringLiteral("dlgUpdateSupply"), false) {
  SetCaption(QStringLiteral("소모품 등록"));
  auto* root = new QVBoxLayout(this);
  PLTitle = BoldLabel(QStringLiteral("소모품 등록"), QStringLiteral("PLTitle"));
  root->addWidget(PLTitle);
  root->addWidget(new QLabel(QStringLiteral("(소모품 또는 정기적 검사 정보를 입력하여 주십시오.!)"), this));
  LblKey = NamedLabel(QStringLiteral("1. 소 모 품"), QStringLiteral("LblKey"));
  root->addWidget(LblKey);

  CbStatus = new QComboBox(this);
  CbStatus->setObjectName(QStringLiteral("CbStatus"));
  CbType = new QComboBox(this);
  CbType->setObjectName(QStringLiteral("CbType"));
  CbAgent = new QComboBox(this);
  CbAgent->setObjectName(QStringLiteral("CbAgent"));
  BtnCustomer = new QPushButton(QStringLiteral("소모품 분류"), this);
  // The index is shared by the layout, Sp_GetSupply, WriteRecord and the Enter order: 0 name, 1
  // cycle in days, 2 amount, 3 remark. Changing it in one place puts values into the wrong column.
  for (int i = 0; i <= 3; ++i) {
    txtUpdate.Set(i, new QLineEdit(this));
    txtUpdate(i)->setObjectName(forms::ControlName("txtUpdate", i));
    PLtxtBack.Set(i, FieldPanel(txtUpdate(i), this));
    PLtxtBack(i)->setObjectName(forms::ControlName("PLtxtBack", i));
    InstallFocusTint(txtUpdate(i), PLtxtBack(i));
  }
  // PLType and PLAgent are hidden and carry no content: they hold the stored category and branch
  // codes as tags while a record is loaded.
  PLType = new QFrame(this);
  PLType->setObjectName(QStringLiteral("PLType"));
  PLType->hide();
  PLAgent = new QFrame(this);
  PLAgent->setObjectName(QStringLiteral("PLAgent"));
  PLAgent->hide();

  auto* grid = new QGridLayout;
  int r = 0;
  // Each call fills the next grid row and moves r on, so the order of the calls is the order on
  // the screen.
  auto row = [&](const QString& label, QWidget* field, const QString& note) {
    grid->addWidget(new QLabel(label, this), r, 0);
    grid->addWidget(field, r, 1);
    if (!note.isEmpty()) grid->addWidget(new QLabel(note, this), r, 2);
    ++r;
  };
  row(QStringLiteral("※ 상   태"), CbStatus, QStringLiteral("(사용, 비사용 구분)"));
  auto* type = new QWidget(this);
  auto* typeLay = new QHBoxLayout(type);
  typeLay->setContentsMargins(0, 0, 0, 0);
  typeLay->addWidget(CbType, 1);
  typeLay->addWidget(BtnCustomer);
  row(QStringLiteral("※ 분    류"), type, QString());
  row(QStringLiteral("※ 소모품명"), PLtxtBack(0), QStringLiteral("(소모품명 또는 정기적 검사명)"));
  row(QStringLiteral("교체주기"), PLtxtBack(1), QStringLiteral("(일 단위 , 교환주기, 검사주기)"));
  row(QStringLiteral("금    액"), PLtxtBack(2), QString());
  row(QStringLiteral("영 업 소"), CbAgent, QStringLiteral("(보유 및 검사 영업소)"));
  row(QStringLiteral("비고사항"), PLtxtBack(3), QString());
  root->addLayout(grid);
  root->addWidget(new QLabel(QStringLiteral("(※) : 필수항목"), this));

  AddSaveCloseRow(root);

  // The limits count bytes, not characters: a Korean character takes more than one, so a Korean
  // name ends well before 50 characters.
  InstallByteLimit(txtUpdate(0), 50);
  InstallByteLimit(txtUpdate(3), 255);
  // Cycle and amount are whole numbers: a decimal point never gets in.
  for (int i : {1, 2}) InstallWholeWonField(txtUpdate(i));
  SetInputMode(txtUpdate(0), InputMode::Korean);
  SetInputMode(txtUpdate(3), InputMode::Korean);
  // eventFilter sees Enter only from widgets watched here. A field added to its order must be
  // watched as well, or Enter stops there.
  for (QWidget* w : {static_cast<QWidget*>(CbStatus), static_cast<QWidget*>(CbType), static_cast<QWidget*>(CbAgent)})
    w->installEventFilter(this);
  for (int i = 0; i <= 3; ++i) txtUpdate(i)->installEventFilter(this);
  connect(BtnCustomer, &QPushButton::clicked, this, [this] { BtnCustomer_Click(); });
}

void dlgUpdateSupply::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    CbStatus->clear();
    // The position is the stored status: 0 is written as "0" and 1 as "1", so these entries cannot
    // be reordered alone.
    CbStatus->addItems({QStringLiteral("비사용"), QStringLiteral("사용")});
    // This reset also runs for a correction, so the form must load before Sp_GetSupply; loading
    // afterwards would show a retired item as in use.
    CbStatus->setCurrentIndex(1);
    // A correction needs the record's own codes to fill the boxes, so that is left to
    // Sp_GetSupply.
    if (!pboolAdd) return;
    DBOpenConnectionWithRetry();
    SetComboAgent(CbAgent, gAgentCd != 0 ? QString::number(gAgentCd) : QString(), kSupplyAgentTitle);
    SetComboBasicCode(CbType, QStringLiteral("20"), QString(), kSupplyTypeTitle, QStringLiteral("1"));
    DBCloseAll();
  });
}

void dlgUpdateSupply::Sp_GetSupply(int nSupplyCd) {
  LoadRecord(QStringLiteral("SELECT SupplyID, SpStatus, SpCategory, SpNm, SpChange, SpAmt, Remark, AgentCd "
                            "FROM Good_Supply WHERE SupplyID = ?"),
             {nSupplyCd},
             QStringLiteral("소모품 수정 : 해당 소모품이 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다."),
             [&](adodb::Recordset& rs) {
               // WriteRecord names the row to update by this key.
               record.key = rs.Text(QStringLiteral("SupplyID")).trimmed();
               txtUpdate(0)->setText(rs.Text(QStringLiteral("SpNm")).trimmed());
               txtUpdate(1)->setText(consumables::StoredNumberText(rs.Value(QStringLiteral("SpChange"))));
               txtUpdate(2)->setText(consumables::StoredNumberText(rs.Value(QStringLiteral("SpAmt"))));
               txtUpdate(3)->setText(rs.Text(QStringLiteral("Remark")).trimmed());
               // Only "0" counts as not in use; any other stored text, an empty one included,
               // shows as in use and is saved as "1".
               CbStatus->setCurrentIndex(rs.Text(QStringLiteral("SpStatus")).trimmed() == QLatin1String("0") ? 0 : 1);
               // Both tags must be set before the two fills below, which read the stored codes
               // back from them.
               SetTagOf(PLType, rs.Text(QStringLiteral("SpCategory")).trimmed());
               SetTagOf(PLAgent, rs.Text(QStringLiteral("AgentCd")).trimmed());
               SetComboAgent(CbAgent, TagOf(PLAgent), kSupplyAgentTitle);
               // In-use categories, and the item's own even when it is retired, so the
               // item can be saved as it is.
               SetComboBasicCode(CbType, QStringLiteral("20"), TagOf(PLType), kSupplyTypeTitle, QStringLiteral("1"),
                                 StoredCode::Hold);
             });
}

// Does nothing while a load runs. CbType is not refilled after the picker closes, so the category
// chosen so far stays, and the focus goes on to the name.
void dlgUpdateSupply::BtnCustomer_Click() {
  if (gBusy != 0) return;
  // The category list is kept there; a category added shows at the next opening.
  Trap([] {
    auto& picker = forms::Get<dlgBasicCode>();
    picker.SetBasicType(QStringLiteral("20"));
    picker.nFrmNm = QStringLiteral("dlgUpdateSupply");
    picker.ShowModal();
  });
  txtUpdate(0)->setFocus();
}

// The first missing field ends the check, the name before the category. Cycle, amount, branch and
// remark may stay empty.
bool dlgUpdateSupply::CheckRecord() {
  if (!CheckRequired(txtUpdate(0), QStringLiteral("소모품명"))) return false;
  // Index -1 (nothing selected), the first row and a row carrying the title's data all count as no
  // category.
  if (CbType->currentIndex() <= 0 || CbType->currentData().toInt() == kComboTitleData) {
    MsgBox(QStringLiteral("필수항목 : 소모품 분류는 필수항목입니다. 반드시 선택하여 주십시오.!!!"), vbOKOnly + vbCritical,
           QStringLiteral("소모품 분류"));
    CbType->setFocus();
    return false;
  }
  return true;
}

void dlgUpdateSupply::SaySaved() { SayDone(QStringLiteral("소모품을 "), QStringLiteral("소모품")); }

bool dlgUpdateSupply::WriteRecord() {
  const QVariant staff = gAdminCd != 0 ? QVariant(qint64(gAdminCd)) : QVariant();
  // With the title row chosen the item belongs to no branch, which is stored as NULL rather than
  // as the title's data.
  const QVariant agent = CbAgent->currentIndex() > 0 && CbAgent->currentData().toInt() != kComboTitleData
                             ? CbAgent->currentData()
                             : QVariant();
  // One list serves both statements, so its order must match the placeholders of each. The eighth
  // value, the staff number, goes to AdminCd on an insert and to UpdateAdminCd on an update, where
  // the key follows as the ninth.
  const QVariantList values = {CbStatus->currentIndex() == 0 ? QStringLiteral("0") : QStringLiteral("1"),
                               CbType->currentData().toLongLong(),
                               TextOrNull(txtUpdate(0)->text()),
                               SupplyNumberOrNull(txtUpdate(1)->text()),
                               SupplyNumberOrNull(txtUpdate(2)->text()),
                               TextOrNull(txtUpdate(3)->text()),
                               agent,
                               staff};
  if (pboolAdd)
    return DBExecute(QStringLiteral("INSERT INTO Good_Supply (SpStatus, SpCategory, SpNm, SpChange, SpAmt, Remark, "
                                    "AgentCd, AdminCd, RegDt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, getdate())"),
                     values);
  // An item that another workstation deleted meanwhile is a failure, not a save.
  return DBExecuteChanged(QStringLiteral("UPDATE Good_Supply SET SpStatus = ?, SpCategory = ?, SpNm = ?, SpChange = ?, "
                                         "SpAmt = ?, Remark = ?, AgentCd = ?, UpdateAdminCd = ?, UpdateDt = getdate() "
                                         "WHERE SupplyID = ?"),
                          values + QVariantList{record.key.toLongLong()});
}

// Enter moves on: status, category, name, cycle, amount, branch, remark, the
// save button (focus only).
bool dlgUpdateSupply::eventFilter(QObject* watched, QEvent* e) {
  if (IsEnterPress(e)) {
    QWidget* const order[] = {CbStatus, CbType, txtUpdate(0), txtUpdate(1), txtUpdate(2), CbAgent, txtUpdate(3),
                              BtnFunc(0)};
    // The loop stops one short of the end: the save button is only a target and has no successor.
    for (int i = 0; i + 1 < int(std::size(order)); ++i)
      if (watched == order[i]) {
        order[i + 1]->setFocus();
        // The cast gives null for a combo box or the button. In cycle and amount the whole text is
        // selected, so that typing replaces the old number.
        if (auto* box = qobject_cast<QLineEdit*>(order[i + 1]); box == txtUpdate(1) || box == txtUpdate(2))
          SelectAllText(box);
        // Enter is used up here, so it does not also reach the field or the dialog's own handling.
        return true;
      }
  }
  return Form::eventFilter(watched, e);
}
