/*
 * Builds the part both pickers share and sends button clicks, row activation and keys through one
 * handler, BtnFunc_Click. A choice has to pass the busy check, CanChoose and the lookup of the
 * target line before it reaches the subclass's TakeRow. The grid and buttons exist only after
 * AddGridAndButtons, so a subclass constructor calls it before anything else uses them.
 */
#include "tax/TaxLinePicker.h"

#include "core/Globals.h"
#include "core/GridDialog.h"
#include "platform/grid/Spread.h"
#include "tax/dlgUpdateTax.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TaxLinePicker::TaxLinePicker(const QString& name) : Form(name) {}

void TaxLinePicker::AddGridAndButtons(QVBoxLayout* root, const QString& note) {
  fpSpread = new Spread(this);
  fpSpread->setObjectName(QStringLiteral("fpSpread"));
  root->addWidget(fpSpread, 1);
  BtnFunc.Set(0, new QPushButton(QStringLiteral("선택(F2)"), this));
  BtnFunc.Set(1, new QPushButton(QStringLiteral("닫기(E)"), this));
  root->addLayout(griddialog::ButtonRow(new QLabel(note, this), {BtnFunc(0), BtnFunc(1)}));
  for (int i = 0; i < 2; ++i) connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  griddialog::ChooseRows(fpSpread, 1, 0, [this] { BtnFunc_Click(0); });
}

void TaxLinePicker::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index == 1) {
    Unload();
    return;
  }
  // A refused choice returns without Unload, so the picker stays open and the user can search
  // again.
  if (index != 0 || !CanChoose()) return;
  int line = 0;
  if (dlgUpdateTax* editor = dlgUpdateTax::LineTarget(Tag, line)) TakeRow(*editor, line);
  Unload();
}

bool TaxLinePicker::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (gBusy != 0) return true;
  switch (key) {
    case Qt::Key_F2: BtnFunc_Click(0); return true;
    case Qt::Key_Escape: BtnFunc_Click(1); return true;
    default: return false;
  }
}
