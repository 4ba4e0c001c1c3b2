#include "MDIForm1.h"

#include "core/Globals.h"
#include "platform/forms/FormRegistry.h"

#include <QMdiArea>
#include <QVBoxLayout>

MDIForm1::MDIForm1() : Form(QStringLiteral("MDIForm1")) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  mdiArea_ = new QMdiArea(this);
  mdiArea_->setViewMode(QMdiArea::SubWindowView);
  layout->addWidget(mdiArea_);
  SetCaption(kProgramTitle);
  EnterToNext = false;
}

void MDIForm1::Form_Load() {
  forms::SetMdiArea(mdiArea_);
  resize(1280, 860);
}

void MDIForm1::Form_Unload(bool& cancel) {
  Q_UNUSED(cancel);
  forms::UnloadAll(this);
  forms::SetMdiArea(nullptr);
}
