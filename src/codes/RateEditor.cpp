/*
 * Frames a discount-rate editor around the rows and the Save of a derived class. That class calls
 * BeginLayout, adds its rows to the form it gets and passes the form to EndLayout, which creates
 * the use choice and the buttons; UseStatus needs them to exist. F2, Esc and the buttons all lead
 * to BtnFunc_Click, and FinishSave turns the result of the insert into messages.
 */
#include "codes/RateEditor.h"

#include "codes/CodesCommon.h"
#include "codes/frmDiscount.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace vb;

RateEditor::RateEditor(const QString& name) : Form(name) {
  EnterToNext = false;
  SetCaption(QStringLiteral("할인율 등록"));
}

QFormLayout* RateEditor::BeginLayout() {
  root_ = new QVBoxLayout(this);
  root_->addWidget(new QLabel(QStringLiteral("할인율 등록"), this));
  root_->addWidget(new QLabel(QStringLiteral("1. 할 인 율"), this));
  // The form belongs to no layout until EndLayout adds it to root_.
  return new QFormLayout;
}

void RateEditor::EndLayout(QFormLayout* form) {
  form->addRow(QStringLiteral("사용여부"), codes::UseTypeRow(OptUseType, this));
  root_->addLayout(form);
  root_->addWidget(new QLabel(QStringLiteral("(※) : 필수항목"), this));
  root_->addLayout(codes::SaveCloseButtons(BtnFunc, this));
  OptUseType(1)->setChecked(true);
  for (int i = 0; i < 2; ++i) connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
}

QString RateEditor::UseStatus() const {
  return OptUseType(0)->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
}

void RateEditor::BtnFunc_Click(int index) {
  // Stops keys as well as clicks while the program is busy, since Form_KeyDown comes through here.
  if (gBusy != 0) return;
  if (index == 0) Save();
  else Unload();
}

bool RateEditor::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (key == Qt::Key_F2) BtnFunc_Click(0);
  else if (key == Qt::Key_Escape) BtnFunc_Click(1);
  else return false;
  return true;
}

void RateEditor::FinishSave(codes::RateSave saved, const QString& duplicate, const QString& duplicateTitle,
                            const QString& done, const QString& doneTitle, int listIndex) {
  // After a failure or a duplicate the editor stays open with its input, so the user can change it
  // and save again.
  if (saved == codes::RateSave::Failed) return;
  if (saved == codes::RateSave::Duplicate) {
    MsgBox(duplicate, vbOKOnly + vbCritical, duplicateTitle);
    DBCloseAll();
    return;
  }
  DBCloseAll();
  MsgBox(done, vbOKOnly + vbInformation, doneTitle);
  // When frmDiscount is not found the cast gives null, and the editor closes without a reload.
  if (auto* list = qobject_cast<frmDiscount*>(forms::Find(QStringLiteral("frmDiscount")))) list->ShowDisCount(listIndex);
  Unload();
}
