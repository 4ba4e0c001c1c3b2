// The file-open and folder choosers of the classic common dialog.
//
//   const QString path = forms::ChooseOpenFile(this, "도장이미지 선택", "이미지파일 (*.bmp *.jpg)");
//   const QString dir = forms::ChooseFolder(this, "저장할 폴더를 선택하세요");
//   if (path.isEmpty()) return;  // cancelled
//
// Under a test script no dialog opens: the chooser takes the next path the
// test queued with testhooks::QueueFileAnswer (MarrowbyTest: QueueFile), and
// an unexpected chooser fails the test and returns "" (cancelled).
#pragma once
#include <QString>

class QWidget;

namespace forms {

QString ChooseOpenFile(QWidget* owner, const QString& title, const QString& filter,
                       const QString& startDir = QString());
QString ChooseFolder(QWidget* owner, const QString& prompt, const QString& startDir = QString());

}  // namespace forms
