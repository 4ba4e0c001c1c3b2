// Sallowin's three pages on a real display of 1366×768: each fits, and each
// control shows what it holds.
#include "LayoutCheck.h"
#include "platform/forms/TestHooks.h"
#include "update_wizard/SallowinState.h"
#include "update_wizard/UpdateWizard.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The window system's answers to a show and what they bring, then the
// deletions left (see ScreenLayout_test.cpp).
void Settle() {
  for (int i = 0; i < 2; ++i) {
    QGuiApplication::sync();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

void Check(QWidget& wizard, const char* page) {
  SCOPED_TRACE(page);
  Settle();
  for (const auto& f : layoutcheck::CheckWindow(&wizard)) ADD_FAILURE() << f.Text().toStdString();
}

}  // namespace

TEST(UpdateWizardOnADisplay, EveryPageFitsAndShowsWhatItHolds) {
  testhooks::Install([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
  // Automatic mode without a list: the progress page stays, its texts filled.
  sallowin::State() = sallowin::SallowinState();
  sallowin::State().info.count = 3;
  sallowin::UpdateWizard wizard(true);
  wizard.show();
  Settle();
  sallowin::ProgressPage* p = wizard.Progress();
  p->status->setText(QStringLiteral("패치파일 다운로드중..."));
  p->currentFile->setText(QStringLiteral("bin/Marrowby"));
  p->fileKb->setText(QStringLiteral("20480.0 KB / 20480.0 KB"));
  p->fileCount->setText(QStringLiteral("전체 파일 (10 / 10)"));
  p->totalKb->setText(QStringLiteral("204800.0 KB / 204800.0 KB"));
  Check(wizard, "progress");
  wizard.next();
  wizard.Finish()->details->click();
  wizard.Finish()->notes->setPlainText(QStringLiteral("1.1: 도움말을 고쳤습니다."));
  Check(wizard, "finish, notes shown");
  wizard.reject();

  sallowin::UpdateWizard first(false);
  first.show();
  Check(first, "start");
  first.reject();
  sallowin::State() = sallowin::SallowinState();
  testhooks::Uninstall();
}
