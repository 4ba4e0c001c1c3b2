#include "sms_sender/SmsDialogFrame.h"

#include "core/Globals.h"
#include "platform/forms/WindowDrag.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QVBoxLayout* BuildSmsDialogFrame(Form* f, const QString& title, QFrame*& picture, ControlArray<QLabel>& titleLabel,
                                 ControlArray<QPushButton>& topFunc) {
  f->SetCaption(title);
  f->setWindowFlag(Qt::FramelessWindowHint, true);
  f->EnterToNext = false;
  auto* root = new QVBoxLayout(f);
  root->setContentsMargins(6, 4, 6, 8);
  picture = new QFrame(f);
  auto* bar = new QHBoxLayout(picture);
  bar->setContentsMargins(4, 2, 2, 2);
  titleLabel.Set(1, new QLabel(title, picture));
  QFont bold = titleLabel(1)->font();
  bold.setBold(true);
  titleLabel(1)->setFont(bold);
  bar->addWidget(titleLabel(1), 1);
  topFunc.Set(1, new QPushButton(QStringLiteral("×"), picture));
  topFunc(1)->setFlat(true);
  topFunc(1)->setFocusPolicy(Qt::NoFocus);
  bar->addWidget(topFunc(1));
  QObject::connect(topFunc(1), &QPushButton::clicked, f, [f] {
    if (!gBusy) f->Unload();
  });
  root->addWidget(picture);
  forms::DragWindowBy(f, {picture});
  return root;
}
