/*
 * Asks for a file or folder path, from the test script when one is active and otherwise from Qt's
 * dialog.
 */
#include "Choosers.h"

#include "TestHooks.h"

#include <QFileDialog>

namespace forms {
namespace {
// Returns true when a script is active, even if it had no answer; path is then empty, so the
// callers never fall through to a blocking dialog.
bool Scripted(const QString& what, QString& path) {
  if (!testhooks::Active()) return false;
  if (!testhooks::TakeFileAnswer(path)) {
    testhooks::Fail(what);
    path.clear();
  }
  return true;
}
}  // namespace

QString ChooseOpenFile(QWidget* owner, const QString& title, const QString& filter, const QString& startDir) {
  QString path;
  if (Scripted(QStringLiteral("unexpected file chooser: ") + title, path)) return path;
  return QFileDialog::getOpenFileName(owner, title, startDir, filter);
}

QString ChooseFolder(QWidget* owner, const QString& prompt, const QString& startDir) {
  QString path;
  if (Scripted(QStringLiteral("unexpected folder browser: ") + prompt, path)) return path;
  return QFileDialog::getExistingDirectory(owner, prompt, startDir);
}

}  // namespace forms
