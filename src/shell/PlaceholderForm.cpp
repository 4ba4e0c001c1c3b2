/*
 * Builds a simple window with a title, a notice and a close button, and can list the values set on
 * it. Members that an opener sets become dynamic properties, because the class declares none of
 * them, and MembersText reads them back from there.
 */
#include "PlaceholderForm.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PlaceholderForm::PlaceholderForm(const QString& screenName, const QString& caption) : Form(screenName) {
  SetCaption(caption);
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(caption, this);
  QFont f = title->font();
  f.setPointSize(f.pointSize() + 4);
  f.setBold(true);
  title->setFont(f);
  // A user sees the caption and the notice alone, never the program's names.
  LblScreen = new QLabel(QStringLiteral("이 화면은 아직 설치되지 않았습니다."), this);
  BtnClose = new QPushButton(QStringLiteral("닫 기"), this);
  layout->addWidget(title);
  layout->addWidget(LblScreen);
  layout->addStretch(1);
  layout->addWidget(BtnClose, 0, Qt::AlignRight);
  resize(480, 300);
  connect(BtnClose, &QPushButton::clicked, this, [this] { Unload(); });
}

QString PlaceholderForm::MembersText() const {
  QStringList parts;
  for (const QByteArray& name : dynamicPropertyNames()) {
    // Qt keeps properties of its own under the prefix "_q_"; they are not values of the opener.
    if (name.startsWith("_q_")) continue;
    parts << QString::fromLatin1(name) + QStringLiteral(" = ") + property(name.constData()).toString();
  }
  return parts.join(QStringLiteral(", "));
}
