/*
 * Adds or changes one BasicCode row, with pboolAdd choosing between the two. Form_Load counts the
 * codes of the group to fill the order list, so the group has to be known by then. For an edit,
 * Sp_GetBasicCode loads the dialog, copies the row into the fields and keeps its key in record.
 * Save checks the name, asks about duplicates and leaves the writing to SaveBasicCode; on success
 * it informs the opener and unloads the dialog.
 */
#include "codes/dlgUpdateBasicCd.h"

#include "codes/CodePickerTargets.h"
#include "codes/CodesCommon.h"
#include "codes/frmbasicCode.h"
#include "core/DBConnect.h"
#include "core/DialogKeys.h"
#include "core/EditorFields.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

FORM_FACTORY(dlgUpdateBasicCd);

using namespace vb;

dlgUpdateBasicCd::dlgUpdateBasicCd() : Form(QStringLiteral("dlgUpdateBasicCd")) {
  EnterToNext = false;
  SetCaption(QStringLiteral("기초코드 등록"));
  auto* root = new QVBoxLayout(this);
  Label6 = new QLabel(QStringLiteral("기초코드 등록"), this);
  Label5 = new QLabel(QStringLiteral("(기초코드명을 기재하여 주십시오.)"), this);
  root->addWidget(Label6);
  root->addWidget(Label5);

  auto* grid = new QGridLayout;
  // The label indexes do not follow the rows: 3 stands on the second row, 1 on the third and 2 on
  // the fourth. Save uses label 0 as the field name for its required check.
  LblTitle.Set(0, new QLabel(QStringLiteral("기초코드"), this));
  LblTitle.Set(3, new QLabel(QStringLiteral("비고사항"), this));
  LblTitle.Set(1, new QLabel(QStringLiteral("사용여부"), this));
  LblTitle.Set(2, new QLabel(QStringLiteral("우선순위"), this));
  grid->addWidget(new QLabel(QStringLiteral("※"), this), 0, 0);
  grid->addWidget(LblTitle(0), 0, 1);
  grid->addWidget(LblTitle(3), 1, 1);
  // NewPanelBox returns the edit field and hands its frame back through the second argument. The
  // frame is what goes into the grid, and it is also passed on for the focus tint.
  for (int i = 0; i < 2; ++i) {
    QFrame* back = nullptr;
    txtUpdate.Set(i, NewPanelBox(this, back));
    PLtxtBack.Set(i, back);
    grid->addWidget(back, i, 2);
    InstallFocusTint(txtUpdate(i), back);
  }
  grid->addWidget(LblTitle(1), 2, 1);
  grid->addLayout(codes::UseTypeRow(OptUseType, this), 2, 2);
  grid->addWidget(LblTitle(2), 3, 1);
  CbCnt = new QComboBox(this);
  grid->addWidget(CbCnt, 3, 2);
  root->addLayout(grid);
  Label4.Set(4, new QLabel(QStringLiteral("(※) : 필수항목"), this));
  root->addWidget(Label4(4));
  root->addLayout(codes::SaveCloseButtons(BtnFunc, this));
  // A new code starts as in use; for an edit Sp_GetBasicCode replaces this choice from IsUse.
  OptUseType(1)->setChecked(true);

  InstallByteLimit(txtUpdate(0), 40);
  InstallByteLimit(txtUpdate(1), 60);
  for (int i = 0; i < 2; ++i) connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  // Enter walks from the name to the remark and on to the order list, where it saves.
  connect(txtUpdate(0), &QLineEdit::returnPressed, this, [this] {
    txtUpdate(1)->setFocus();
    SelectAllText(txtUpdate(1));
  });
  connect(txtUpdate(1), &QLineEdit::returnPressed, this, [this] { CbCnt->setFocus(); });
  // WidgetShortcut limits this Enter to the moments when CbCnt itself has the focus, so it does
  // not save from the text fields.
  auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), CbCnt, nullptr, nullptr, Qt::WidgetShortcut);
  connect(enter, &QShortcut::activated, this, [this] { BtnFunc_Click(0); });
}

void dlgUpdateBasicCd::SetGroup(const QString& basicType) { codepicker::SetTag(Label5, basicType); }
QString dlgUpdateBasicCd::Group() const { return codepicker::Tag(Label5); }

void dlgUpdateBasicCd::SetTitle(const QString& caption) {
  SetCaption(caption);
  Label6->setText(caption);
}

// The order list runs from 0 to the number of codes in the group: three codes offer 0, 1, 2 and 3.
// If the count cannot be read it stays 0, and 0 is the single choice.
void dlgUpdateBasicCd::Form_Load() {
  BusyGuard busy(this);
  int count = 0;
  Trap([&] {
    DBOpenConnectionWithRetry();
    if (DBOpenRecordset(QStringLiteral("SELECT COUNT(*) AS Cnt FROM BasicCode WHERE BasicType = ?"), {Group()}))
      count = int(gAdoRs->Int("Cnt"));
    DBCloseAll();
  });
  CbCnt->clear();
  for (int i = 0; i <= count; ++i) CbCnt->addItem(QString::number(i));
  CbCnt->setCurrentIndex(0);
}

// The opener name and the record key belong to one opening and must not reach the next. pboolAdd
// is not reset here, so the opener has to set it.
void dlgUpdateBasicCd::Form_Unload(bool&) {
  pFrm.clear();
  record = {};
}

// link_ receives the signal together with pFrm; the signal itself is emitted in Save, through
// link_.Tell.
void dlgUpdateBasicCd::ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved) {
  link_.Connect(this, &dlgUpdateBasicCd::saved, pFrm, opener, name, std::move(onSaved));
}

void dlgUpdateBasicCd::Sp_GetBasicCode(const QString& nBasicCd) {
  if (gBusy != 0 || nBasicCd.trimmed().isEmpty()) return;
  // Loading comes before the fields are filled, because Form_Load rebuilds the order list and
  // selects 0, which would wipe out the stored position set below.
  Load();
  BusyGuard busy(this);
  Trap([&] {
    DBOpenConnectionWithRetry();
    if (DBOpenRecordset(QStringLiteral("SELECT BasicCd, BasicType, Value1, Value2, IsUse, OrderKey FROM BasicCode "
                                       "WHERE BasicCd = ?"),
                        {nBasicCd.trimmed().toLongLong()}) &&
        !gAdoRs->Eof()) {
      record.key = gAdoRs->Text("BasicCd");
      txtUpdate(0)->setText(gAdoRs->Text("Value1"));
      txtUpdate(1)->setText(gAdoRs->Text("Value2"));
      // A stored position beyond the offered range is kept: it joins the list.
      const QString order = QString::number(gAdoRs->Int("OrderKey"));
      // With three codes the list holds 0 to 3. A stored 7 is not found, joins at index 4 and is
      // selected there.
      int at = CbCnt->findText(order);
      if (at < 0) {
        CbCnt->addItem(order);
        at = CbCnt->count() - 1;
      }
      CbCnt->setCurrentIndex(at);
      // A value other than 1 or 0 leaves the use choice as it stands.
      const QString use = gAdoRs->Text("IsUse");
      if (use == QLatin1String("1")) OptUseType(1)->setChecked(true);
      else if (use == QLatin1String("0")) OptUseType(0)->setChecked(true);
    }
    DBCloseAll();
  });
}

void dlgUpdateBasicCd::BtnFunc_Click(int index) {
  RunOrClose(this, index, [this] { Save(); });
}

bool dlgUpdateBasicCd::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  return HandleDialogKey(key, {Qt::Key_F2}, [this](int i) { BtnFunc_Click(i); });
}

void dlgUpdateBasicCd::Save() {
  if (!CheckRequired(txtUpdate(0), LblTitle(0)->text())) return;
  Trap([&] {
    DBOpenConnectionWithRetry();
    const QString name = txtUpdate(0)->text().trimmed();
    QString sql = QStringLiteral("SELECT COUNT(*) AS Cnt FROM BasicCode WHERE BasicType = ? AND Value1 = ?");
    QVariantList args{Group(), name};
    // An edit leaves its own row out of the count. Otherwise saving a code under its unchanged
    // name would always ask about a duplicate.
    if (!pboolAdd) {
      sql += QStringLiteral(" AND BasicCd <> ?");
      args << record.key.toLongLong();
    }
    // A failed check has been reported and the connection closed: nothing is saved.
    if (!DBOpenRecordset(sql, args)) return;
    // A duplicate name is a question, not a refusal: No closes the connection and keeps the dialog
    // open with its entries, Yes goes on to the write.
    if (gAdoRs->Int("Cnt") > 0 &&
        MsgBox(QStringLiteral("이미 등록된 동일한 기초코드가 있습니다. 그래도 등록을 계속하시겠습니까?"),
               vbYesNo + vbInformation, QStringLiteral("중복명칭 확인!!!")) == vbNo) {
      DBCloseAll();
      return;
    }
    if (SaveBasicCode()) {
      const QString word = pboolAdd ? QStringLiteral("등록") : QStringLiteral("수정");
      MsgBox(QStringLiteral("정상적으로 기초코드를 ") + word + QStringLiteral(" 하였습니다."), vbOKOnly + vbInformation,
             QStringLiteral("기초코드 ") + word + QStringLiteral("완료"));
      DBCloseAll();
      // The key must be passed on before Unload, because Form_Unload empties record. The
      // connection is already closed at this point, so the opener's handler does not run on it.
      link_.Tell(pFrm, [this] { emit saved(record.key); });
      pFrm.clear();
      Unload();
    }
    DBCloseAll();
  });
}

bool dlgUpdateBasicCd::SaveBasicCode() {
  const QString name = txtUpdate(0)->text().trimmed();
  const QString remark = txtUpdate(1)->text().trimmed();
  // A blank remark is bound as a null value rather than as empty text.
  const QVariant remarkValue = remark.isEmpty() ? QVariant() : QVariant(remark);
  const QString use = OptUseType(1)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  // The number is read from the text, not from the index: an appended 7 may stand at index 4.
  const int order = CbCnt->currentText().toInt();
  if (pboolAdd)
    return DBExecute(QStringLiteral("INSERT INTO BasicCode (BasicType, Value1, Value2, IsUse, OrderKey, RegDt) "
                                    "VALUES (?, ?, ?, ?, ?, getdate())"),
                     {Group(), name, remarkValue, use, order});
  // BasicType is not among the columns set, so an edit never moves a code to another group.
  return DBExecute(QStringLiteral("UPDATE BasicCode SET Value1 = ?, Value2 = ?, IsUse = ?, OrderKey = ? WHERE BasicCd = ?"),
                   {name, remarkValue, use, order, record.key.toLongLong()});
}
