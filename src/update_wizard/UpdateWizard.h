// The wizard's three pages: start, progress and finish.
#pragma once
#include <QFont>
#include <QPointer>
#include <QWizard>
#include <QWizardPage>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace sallowin {

// The values the pages share.
struct PageData {
  QFont titleFont;
  bool automatic = false;  // the silent check has already run
};

class StartPage : public QWizardPage {
  Q_OBJECT
 public:
  explicit StartPage(const PageData& data);
  void initializePage() override;
};

class ProgressPage : public QWizardPage {
  Q_OBJECT
 public:
  explicit ProgressPage(const PageData& data);
  void initializePage() override;
  // Keeps the Next button disabled for as long as the page is shown; only code that calls next()
  // moves on.
  bool isComplete() const override { return false; }
  // wizard() is protected in QWizardPage; this opens it to code outside the page.
  QWizard* Wizard() const { return wizard(); }

  QLabel* status = nullptr;       // 1000
  QLabel* currentFile = nullptr;  // 1007
  QLabel* fileKb = nullptr;       // 1008
  QLabel* fileCount = nullptr;    // 1010
  QLabel* totalKb = nullptr;      // 1009
  QProgressBar* fileBar = nullptr;   // 1001
  QProgressBar* totalBar = nullptr;  // 1003

 private:
  void Begin();
  // A copy, because the constructor's argument is a local of the wizard's constructor and Begin
  // reads it later.
  PageData data_;
};

class FinishPage : public QWizardPage {
  Q_OBJECT
 public:
  explicit FinishPage(const PageData& data);
  void initializePage() override;

  QLabel* text = nullptr;          // 1015
  QPushButton* details = nullptr;  // 1012
  QPlainTextEdit* notes = nullptr;  // 1013

 private:
  void ToggleNotes();
};

class UpdateWizard : public QWizard {
  Q_OBJECT
 public:
  // QWizard goes to the next higher id by default, so these numbers set the page order.
  enum { kStartPage = 1, kProgressPage = 2, kFinishPage = 3 };
  explicit UpdateWizard(bool automatic);
  ProgressPage* Progress() const { return progress_; }
  FinishPage* Finish() const { return finish_; }
  void reject() override;

 private:
  // Null until the constructor has made the pages; the wizard owns both.
  ProgressPage* progress_ = nullptr;
  FinishPage* finish_ = nullptr;
};

}  // namespace sallowin
