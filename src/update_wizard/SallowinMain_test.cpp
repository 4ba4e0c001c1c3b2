/*
 * Drives the updater end to end and checks the messages shown, the files left in the installation,
 * the exit code and whether the main program was started. The first fixture calls SallowinMain()
 * inside the test process: it publishes a release, points the settings at a local server, and lets
 * a timer press the wizard's buttons while SallowinMain() is still running. Settings, the program
 * starter, the update folder and sallowin::State() are shared by the process, so they must be put
 * back after use. The second fixture runs the built programs as separate processes, kills the
 * updater at chosen steps of its file swap, and checks that the folder ends as one whole release.
 */
#include "SallowinMain.h"
#include "SallowinState.h"
#include "UpdateWizard.h"
#include "core/InstallSettings.h"
#include "platform/ini/ProgramFolder.h"
#include "platform/update/testing/UpdateTesting.h"
#include "tests/support/HostileInput.h"
#include "tests/support/MarrowbyTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTimer>

namespace {

using updatetest::ReadFile;
using updatetest::Snapshot;

// Paths are relative to the installation. Against kNewFiles, a.txt and lib/c.so change, b.txt is
// only here and ReadMe.txt only there, so a run from one set to the other covers both changed and
// added files.
const QMap<QString, QByteArray> kInstalledFiles = {{QStringLiteral("a.txt"), "old a"},
                                                   {QStringLiteral("b.txt"), "old b"},
                                                   {QStringLiteral("lib/c.so"), "old c"}};
// The 70,000 bytes of lib/c.so are also the listed length that the failed transfer cases vary by
// one byte, so change both together.
const QMap<QString, QByteArray> kNewFiles = {{QStringLiteral("a.txt"), QByteArray(3000, 'a')},
                                             {QStringLiteral("ReadMe.txt"), "새 버전의 내용"},
                                             {QStringLiteral("lib/c.so"), QByteArray(70000, 'c')}};

// Must carry the same number that SetUp() stores in SupportTelNo. The two line breaks in front
// make the blank line that separates it from the message.
const QString kSupport = QStringLiteral("\n\n자세한 사항은 Vintrel 고객지원센터(TEL: 02-000-0000)로 문의하시기 바랍니다.");

// Runs Sallowin inside the test process against temporary folders. A test first publishes a
// release and names a server, then sets up WhileWizardOpen() if a wizard is expected, and calls
// SallowinMain() last, because that call returns only when the run is over.
class SallowinTest : public MarrowbyTest {
 protected:
  // Leaves release 1.0 installed, with no login and a known support number. UpdateServer is not
  // set here, so each test that needs a server names its own.
  void SetUp() override {
    MarrowbyTest::SetUp();
    update::SetUpdateFolder(folders_.Install());
    folders_.Installed(kInstalledFiles, QStringLiteral("1.0"));
    SetInstallSetting("UpdateLogin", "");
    SetInstallSetting("UpdatePassword", "");
    SetInstallSetting("SupportTelNo", "02-000-0000");
    // Records the path instead of starting a program. The returned flag is what Sallowin takes as
    // the outcome, so setting marrowbyPresent_ to false plays a main program that cannot start.
    sallowin::SetProgramStarter([this](const QString& program) {
      started_.append(program);
      return marrowbyPresent_;
    });
  }
  // The starter captured `this`, so it must be taken out before the fixture is destroyed. The
  // update folder likewise names a temporary folder that goes with folders_.
  void TearDown() override {
    sallowin::SetProgramStarter({});
    update::DisconnectUpdateServer();
    update::SetUpdateFolder(QString());
    MarrowbyTest::TearDown();
  }

  // Serves the folder itself, so a release published after this call is served too. The server
  // runs until the fixture is destroyed.
  void ServeOverHttp() {
    http_ = std::make_unique<updatetest::PythonHttpServer>(folders_.ServerRoot());
    ASSERT_TRUE(http_->Running());
    SetInstallSetting("UpdateServer", http_->Url());
  }
  // Beside the running program (here the test), whatever MARROWBY_HOME says.
  static QString Marrowby() { return QCoreApplication::applicationDirPath() + QStringLiteral("/Marrowby"); }

  // Runs `act` on the wizard each time the event loop turns while it is open.
  void WhileWizardOpen(std::function<void(sallowin::UpdateWizard&)> act) {
    // SallowinMain() does not return while its wizard is open, so the test can act only from a
    // timer that its event loop serves. The timer keeps firing until timers_ lets go of it, so
    // `act` runs many times and must bear repetition.
    auto* timer = new QTimer;
    timer->setInterval(5);
    // Shared with the handler, which outlives this function. The time counts from this call, not
    // from the moment the wizard opens.
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    // The timer is also the context object, so destroying it ends the connection and frees the
    // copies of `act` and `since`.
    QObject::connect(timer, &QTimer::timeout, timer, [act, since] {
      // The wizard is created inside SallowinMain(), out of the test's reach, so it is looked up
      // among the top level widgets. Ticks before it is visible or after it has closed do nothing.
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* wizard = qobject_cast<sallowin::UpdateWizard*>(w); wizard && wizard->isVisible()) {
          // After 30 seconds the wizard is rejected, so that SallowinMain() can return and the
          // test fails instead of hanging.
          if (since->elapsed() > 30000) {
            ADD_FAILURE() << "the wizard stayed open";
            wizard->reject();
            return;
          }
          act(*wizard);
        }
    });
    timer->start();
    // Owned here so that a test that loops over cases can drop the timer between rounds with
    // timers_.clear().
    timers_.emplace_back(timer);
  }
  // Does nothing when the button is hidden or disabled. Handlers can therefore call it on every
  // tick and the click happens once the page allows it.
  static void Press(sallowin::UpdateWizard& w, QWizard::WizardButton b) {
    if (w.button(b)->isEnabled() && w.button(b)->isVisible()) w.button(b)->click();
  }

  // Members are destroyed in reverse order, so the timers go first, then the HTTP server, and the
  // folders it serves last.
  updatetest::UpdateFolders folders_;
  std::unique_ptr<updatetest::PythonHttpServer> http_;
  std::vector<std::unique_ptr<QTimer>> timers_;
  // Full paths handed to the program starter, in order. An empty list means that nothing was
  // started.
  QStringList started_;
  bool marrowbyPresent_ = true;
};

// The server offers the very files and version that are installed, so there is nothing to install.
// No timer is set up to press buttons, as no wizard is expected.
TEST_F(SallowinTest, ASilentCheckWithEverythingCurrentShowsNothingAndStartsMarrowby) {
  folders_.Publish(kInstalledFiles, QStringLiteral("1.0"));
  ServeOverHttp();
  // Only "noauto" opens the wizard: any other argument, hostile ones too, is the silent check.
  QList<QStringList> arguments{QStringList(), QStringList{"NOAUTO"}, QStringList{"other"}};
  // Each hostile text is tried alone and in front of "noauto". The second form shows that "noauto"
  // counts only as the first argument, not anywhere in the list.
  for (const auto& h : testsupport::HostileTexts()) arguments << QStringList{h.text} << QStringList{h.text, "noauto"};
  for (const QStringList& args : arguments) {
    // Cut to 40 characters to keep the trace short when a hostile text is long.
    SCOPED_TRACE(args.join(u' ').left(40).toStdString());
    started_.clear();
    EXPECT_EQ(sallowin::SallowinMain(args), 0);
    EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('|').toStdString();
    EXPECT_EQ(started_, QStringList{Marrowby()});
  }
}

TEST_F(SallowinTest, AnUnreachableServerIsReportedAndMarrowbyStartsAllTheSame) {
  // Port 0 lets the system choose a free port. Closing the listener again leaves an address where
  // nothing answers, so the connection fails without depending on a fixed port number.
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  SetInstallSetting("UpdateServer", QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort()));
  probe.close();
  // The exit code is 0 although the check failed, because Marrowby was started; compare
  // NoMainProgramGivesItsMessage, where the code is 1.
  EXPECT_EQ(sallowin::SallowinMain({}), 0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, QStringLiteral("업데이트 서버 접속에 실패했습니다.") + kSupport);
  EXPECT_EQ(LastMessage().title, QStringLiteral("Vintrel(R) 자동 업데이트 마법사"));
  EXPECT_EQ(LastMessage().icon, vb::vbCritical);
  EXPECT_EQ(started_, QStringList{Marrowby()});
}

TEST_F(SallowinTest, NoautoWhenCurrentSaysSoAndEndsOnTheFinishPage) {
  folders_.Publish(kInstalledFiles, QStringLiteral("1.0"));
  ServeOverHttp();
  QList<int> pages;
  WhileWizardOpen([&](sallowin::UpdateWizard& w) {
    // The wizard is already on its first page when the first tick comes, so that page is added by
    // hand and only later ones arrive by the signal. The non-empty list then keeps the signal from
    // being connected twice.
    if (pages.isEmpty()) {
      pages.append(w.currentId());
      QObject::connect(&w, &QWizard::currentIdChanged, &w, [&pages](int id) { pages.append(id); });
    }
    if (w.currentId() == sallowin::UpdateWizard::kStartPage) {
      EXPECT_FALSE(w.button(QWizard::CancelButton)->isHidden());
      Press(w, QWizard::CommitButton);
    }
    // Asks for the page again instead of using `else`, since the press above may already have
    // moved the wizard on.
    if (w.currentId() == sallowin::UpdateWizard::kFinishPage) {
      EXPECT_FALSE(w.button(QWizard::CancelButton)->isEnabled());
      Press(w, QWizard::FinishButton);
    }
  });
  EXPECT_EQ(sallowin::SallowinMain({"noauto"}), 0);
  // Start, progress and finish page, each entered once and in that order.
  EXPECT_EQ(pages, (QList<int>{1, 2, 3}));
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("시스템에 설치된 모든 구성요소는 최신 버전입니다.")});
  EXPECT_EQ(LastMessage().icon, vb::vbInformation);
  EXPECT_EQ(started_, QStringList{Marrowby()});
}

// Runs without an argument, so the wizard opens because there is something to install. The third
// argument of Publish() names the file whose text the finish page must show as notes.
TEST_F(SallowinTest, ThreeFilesAreInstalledAndTheFinishPageShowsTheNotes) {
  folders_.Publish(kNewFiles, QStringLiteral("1.1"), QStringLiteral("ReadMe.txt"));
  ServeOverHttp();
  QString countAtEnd, notesText;
  bool toggled = false;
  WhileWizardOpen([&](sallowin::UpdateWizard& w) {
    // The transfer needs no presses here, so ticks on the other pages are left alone.
    if (w.currentId() != sallowin::UpdateWizard::kFinishPage) return;
    // The label belongs to the progress page but keeps its last text after the wizard has moved
    // on, so it can still be read here.
    countAtEnd = w.Progress()->fileCount->text();
    sallowin::FinishPage* f = w.Finish();
    EXPECT_FALSE(f->notes->isVisible());
    // Two clicks open and close the notes again. The page is then as it was, so the checks would
    // also hold if another tick came before the wizard closed.
    f->details->click();
    toggled = f->notes->isVisible() && f->details->text() == QStringLiteral("자세히 <<");
    notesText = f->notes->toPlainText();
    f->details->click();
    EXPECT_EQ(f->details->text(), QStringLiteral("자세히 >>"));
    EXPECT_FALSE(f->notes->isVisible());
    Press(w, QWizard::FinishButton);
  });
  EXPECT_EQ(sallowin::SallowinMain({}), 0);
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('|').toStdString();
  // kNewFiles holds three files, and the count must end at the total rather than stop one short.
  EXPECT_EQ(countAtEnd, QStringLiteral("전체 파일 (3 / 3)"));
  EXPECT_TRUE(toggled);
  EXPECT_EQ(notesText, QStringLiteral("새 버전의 내용"));
  for (auto it = kNewFiles.begin(); it != kNewFiles.end(); ++it)
    EXPECT_EQ(ReadFile(folders_.Install() + u'/' + it.key()), it.value());
  EXPECT_EQ(started_, QStringList{Marrowby()});
}

// Feeds events straight to UpdateCallback() with no server or transfer, so every figure can be
// worked out by hand. The callback finds its page and totals through State(), which has to be
// filled in first.
TEST_F(SallowinTest, TheFileCountAndBothBarsFollowTheBytes) {
  sallowin::UpdateWizard wizard(true);
  sallowin::ProgressPage* page = wizard.Progress();
  sallowin::SallowinState& s = sallowin::State();
  // Starts from an empty state, so that counts left by an earlier run in this process cannot add
  // to the sums.
  s = sallowin::SallowinState();
  s.page = page;
  s.info.count = 3;
  // Three files of 2500, 1024 and 1024 bytes, 4548 in all. The total bar is measured against this
  // sum.
  s.info.totalSize = 2500 + 2 * 1024;
  using update::UpdateEvent;
  auto next = [](const char* name, qint64 size) {
    UpdateEvent e;
    e.name = QString::fromLatin1(name);
    e.size = size;
    sallowin::UpdateCallback(update::kEventNextFile, e);
  };
  auto bytes = [](qint64 n) {
    UpdateEvent e;
    e.count = n;
    sallowin::UpdateCallback(update::kEventBytes, e);
  };
  // The count goes up when a file begins, not when it ends: it reads 1 / 3 before any byte has
  // arrived.
  next("a.bin", 2500);
  EXPECT_EQ(page->fileCount->text(), QStringLiteral("전체 파일 (1 / 3)"));
  EXPECT_EQ(page->currentFile->text(), QStringLiteral("a.bin"));
  // The pieces add up to exactly 2500, the size announced for a.bin, so the file bar must be full.
  // 2500 / 1024 is 2.44, shown as 2.4 KB.
  for (qint64 piece : {1024, 1024, 452}) bytes(piece);
  EXPECT_EQ(page->fileBar->value(), page->fileBar->maximum());
  EXPECT_EQ(page->fileKb->text(), QStringLiteral("2.4 KB / 2.4 KB"));
  // The total bar works in thousandths: 2500 * 1000 / 4548 is 549 in whole numbers.
  EXPECT_EQ(page->totalBar->value(), 2500 * 1000 / 4548);
  next("b.bin", 1024);
  EXPECT_EQ(page->fileCount->text(), QStringLiteral("전체 파일 (2 / 3)"));
  // The file bar starts again with each file while the total bar carries on from where it was.
  EXPECT_EQ(page->fileBar->value(), 0);
  bytes(1024);
  next("c.bin", 1024);
  // 1000 and 24 make up the 1024 bytes of c.bin, so both bars may reach their maximum only with
  // the second piece. 4548 / 1024 is 4.44, shown as 4.4 KB.
  bytes(1000);
  bytes(24);
  EXPECT_EQ(page->fileCount->text(), QStringLiteral("전체 파일 (3 / 3)"));
  EXPECT_EQ(page->fileBar->value(), page->fileBar->maximum());
  EXPECT_EQ(page->totalBar->value(), page->totalBar->maximum());
  EXPECT_EQ(page->totalKb->text(), QStringLiteral("4.4 KB / 4.4 KB"));
  UpdateEvent applying;
  applying.text = QStringLiteral("c.bin");
  sallowin::UpdateCallback(update::kEventApplying, applying);
  EXPECT_EQ(page->status->text(), QStringLiteral("패치파일 업데이트 중..."));
  // State() still points at a page of the local wizard, which is destroyed when this function
  // ends, so the pointer must not be left behind.
  s = sallowin::SallowinState();
}

// A swap that could be neither finished nor undone: said so, and the main
// program is not started over the mixed files.
TEST_F(SallowinTest, ABrokenSwapIsReportedAndStopsTheStartOfMarrowby) {
  // The callback is called directly with a failed event whose `broken` is set, because a real swap
  // that can neither finish nor be undone is hard to bring about here.
  sallowin::State() = sallowin::SallowinState();
  update::UpdateEvent broken;
  broken.broken = true;
  sallowin::UpdateCallback(update::kEventFailed, broken);
  // The flag in the shared state carries the outcome beyond the callback, so it is checked apart
  // from the message.
  EXPECT_TRUE(sallowin::State().broken);
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("업데이트 중 알수없는 오류에 의해 취소 되었습니다.\n설치된 파일을 원래대로 "
                                                       "되돌리지 못했습니다. 자동 업데이트를 다시 실행해 주십시오.") +
                                        kSupport});
  // Clears the flag again so that no later test in this process begins with a broken swap on
  // record.
  sallowin::State() = sallowin::SallowinState();
}

TEST_F(SallowinTest, ACancelDuringAStalledTransferChangesNothingAndStartsMarrowby) {
  // The stand-in stalls in the first file, a.txt of 3,000 bytes.
  folders_.Publish({{QStringLiteral("a.txt"), QByteArray(3000, 'a')}, {QStringLiteral("b.txt"), "new b"}},
                   QStringLiteral("1.1"));
  updatetest::StallingUpdateServer server(folders_.Remote());
  SetInstallSetting("UpdateServer", server.Url());
  // Taken after the release is published and before the run, so any difference later comes from
  // the run itself.
  const auto before = Snapshot(folders_.Install());
  WhileWizardOpen([&](sallowin::UpdateWizard& w) {
    // The size label stays empty until progress is shown for a file. Waiting for it makes the
    // cancel fall inside the stalled transfer and not before it.
    if (!w.Progress()->fileKb->text().isEmpty()) w.button(QWizard::CancelButton)->click();
  });
  EXPECT_EQ(sallowin::SallowinMain({}), 0);
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("사용자에 의해 취소 되었습니다.")});
  // A cancel is the user's own choice: it gets an exclamation and no support line, unlike the
  // critical messages for failures.
  EXPECT_EQ(LastMessage().icon, vb::vbExclamation);
  EXPECT_EQ(Snapshot(folders_.Install()), before);
  EXPECT_EQ(started_, QStringList{Marrowby()});
}

// The server serves a file other than the signed list names: nothing is
// installed, the old program stays byte for byte, and it is started.
TEST_F(SallowinTest, AFailedTransferKeepsTheFilesReportsAndStartsMarrowby) {
  // The first case has the right length and wrong bytes, so a check of the size alone would let it
  // pass. The other two are one byte off on either side of the listed 70,000.
  const struct {
    const char* what;
    QByteArray served;  // as lib/c.so, listed at 70,000 bytes of 'c'
  } cases[] = {
      {"bytes that differ from the list", QByteArray(70000, 'x')},
      {"shorter than listed", QByteArray(69999, 'c')},
      {"longer than listed", QByteArray(70001, 'c')},
  };
  ServeOverHttp();
  // started_ is not cleared between rounds, so its size must grow by exactly one per round.
  int runs = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearMessages();
    folders_.Publish(kNewFiles, QStringLiteral("1.1"));
    // Must come after Publish(): the signed list then still describes the original file while the
    // server hands out another.
    updatetest::WriteFile(folders_.Remote() + "/lib/c.so", c.served);
    const auto before = Snapshot(folders_.Install());
    bool cancelOnly = false;
    WhileWizardOpen([&](sallowin::UpdateWizard& w) {
      // Waits until the error has been reported. The wizard must then still be on the progress
      // page with Cancel as the way out, and that is noted before the click closes it.
      if (!Messages().isEmpty()) {
        cancelOnly = w.currentId() == sallowin::UpdateWizard::kProgressPage &&
                     w.button(QWizard::CancelButton)->isEnabled() && !w.button(QWizard::CommitButton)->isEnabled();
        w.button(QWizard::CancelButton)->click();
      }
    });
    EXPECT_EQ(sallowin::SallowinMain({}), 0);
    // The handler refers to locals of this round, such as `before` and `cancelOnly`. Its timer has
    // to go before the next round runs an event loop again.
    timers_.clear();
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("업데이트 중 알수없는 오류에 의해 취소 되었습니다.") + kSupport});
    EXPECT_TRUE(cancelOnly);
    EXPECT_EQ(Snapshot(folders_.Install()), before);
    EXPECT_EQ(started_.size(), ++runs);
    EXPECT_EQ(started_.last(), Marrowby());
  }
}

// The second start is made from the timer while the first call is still inside its wizard, so both
// run in one process.
TEST_F(SallowinTest, ASecondStartRaisesTheFirstAndStartsNothing) {
  folders_.Publish(kInstalledFiles, QStringLiteral("1.0"));
  ServeOverHttp();
  int second = -1;
  QStringList startedBySecond;
  WhileWizardOpen([&](sallowin::UpdateWizard& w) {
    // -1 means not tried yet, so later ticks only press Cancel. started_ is copied at once because
    // the first instance adds its own start after it is cancelled.
    if (second == -1) {
      second = sallowin::SallowinMain({"noauto"});
      startedBySecond = started_;
    }
    Press(w, QWizard::CancelButton);
  });
  EXPECT_EQ(sallowin::SallowinMain({"noauto"}), 0);
  EXPECT_EQ(second, 0);
  EXPECT_TRUE(startedBySecond.isEmpty());
  EXPECT_EQ(started_, QStringList{Marrowby()});
}

// The message names the program as this platform names it; the support
// line is left out when the settings hold no number.
TEST_F(SallowinTest, NoMainProgramGivesItsMessage) {
  folders_.Publish(kInstalledFiles, QStringLiteral("1.0"));
  ServeOverHttp();
  marrowbyPresent_ = false;
  // Once with a support number and once with an empty one, for which the expected message ends
  // without the support line.
  for (const char* tel : {"02-000-0000", ""}) {
    SCOPED_TRACE(tel);
    ClearMessages();
    SetInstallSetting("SupportTelNo", tel);
    // The files are current and the check succeeds; the exit code is 1 only because the main
    // program could not be started.
    EXPECT_EQ(sallowin::SallowinMain({}), 1);
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("주 실행파일(Marrowby)이 없습니다.\n자동 업데이트를 실행해 주십시오.") +
                                          (*tel ? kSupport : QString())});
    EXPECT_EQ(LastMessage().icon, vb::vbCritical);
  }
}

// An installation at 2.0 served the old 1.0 release, validly signed: it is
// refused with a message, nothing changes, and the installed program starts.
// A fresh installation, which has never been updated, knows its release from
// the program's own version.
TEST_F(SallowinTest, AReplayedOlderReleaseIsRefusedAndMarrowbyStarts) {
  const struct {
    const char* what;
    bool installedManifest;
  } cases[] = {{"updated to 2.0 before", true}, {"a fresh installation of 2.0", false}};
  // The server offers the old file contents while the folder holds the new ones. If anything were
  // installed, the snapshots would differ.
  folders_.Publish(kInstalledFiles, QStringLiteral("1.0"), QString(), QByteArray(), 3);
  ServeOverHttp();
  // Stands for the whole process and is what the second case relies on, since it has no installed
  // list to read a version from. It is put back to empty at the end.
  update::SetRunningVersion(QStringLiteral("2.0"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearMessages();
    started_.clear();
    folders_.Installed(kNewFiles, QStringLiteral("2.0"), 5);
    // Installed() writes the list afresh in each round, and the second case takes it away to look
    // like an installation that was never updated.
    if (!c.installedManifest) QFile::remove(folders_.Install() + "/update-manifest.txt");
    const auto before = Snapshot(folders_.Install());
    EXPECT_EQ(sallowin::SallowinMain({}), 0);
    EXPECT_EQ(MessageTexts(),
              QStringList{QStringLiteral("서버의 업데이트(버전 1.0)가 설치된 버전(2.0)보다 이전 버전이므로 설치하지 않습니다.") +
                          kSupport});
    EXPECT_EQ(LastMessage().icon, vb::vbCritical);
    EXPECT_EQ(Snapshot(folders_.Install()), before);
    EXPECT_EQ(started_, QStringList{Marrowby()});
  }
  update::SetRunningVersion(QString());
}

// A check from the wizard that installs nothing ends on a finish page that
// says so and why, never that the update was installed; the wizard's own
// buttons are Korean on every page.
TEST_F(SallowinTest, AFailedCheckEndsOnAFinishPageThatSaysNothingWasInstalled) {
  QTcpServer closed;
  closed.listen(QHostAddress::LocalHost, 0);
  const QString deadServer = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
  closed.close();
  const struct {
    const char* what;
    // `arrange` runs inside the loop, not when the table is built. The cases can therefore use
    // http_, though the server is started only after the table.
    std::function<void()> arrange;
    // `message` is the text of the message box and `finish` the first line of the finish page.
    // They give the same cause in different words, and the support line belongs to the message
    // only.
    QString message, finish;
  } cases[] = {
      {"no server", [&] { SetInstallSetting("UpdateServer", deadServer); },
       QStringLiteral("업데이트 서버 접속에 실패했습니다.") + kSupport,
       QStringLiteral("업데이트 파일을 설치하지 않았습니다. 업데이트 서버에 접속하지 못했습니다.")},
      {"a signature of another key",
       [&] {
         // A fresh key pair signs the list, so the signature is well formed but does not match the
         // key the installation knows.
         QByteArray otherPublic, otherSecret;
         update::NewSigningKeys(&otherPublic, &otherSecret);
         folders_.Publish(kNewFiles, QStringLiteral("1.1"), QString(), otherSecret);
         SetInstallSetting("UpdateServer", http_->Url());
       },
       QStringLiteral("서버에서 버전정보를 읽어들일 수가 없습니다.") + kSupport,
       QStringLiteral("업데이트 파일을 설치하지 않았습니다. 서버의 버전정보를 읽을 수 없거나 그 서명이 올바르지 않습니다.")},
      {"an older release",
       [&] {
         folders_.Publish(kNewFiles, QStringLiteral("0.9"));
         SetInstallSetting("UpdateServer", http_->Url());
       },
       QStringLiteral("서버의 업데이트(버전 0.9)가 설치된 버전(1.0)보다 이전 버전이므로 설치하지 않습니다.") + kSupport,
       QStringLiteral("업데이트 파일을 설치하지 않았습니다. 서버의 업데이트(버전 0.9)가 설치된 버전(1.0)보다 이전 버전입니다.")},
  };
  ServeOverHttp();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearMessages();
    c.arrange();
    const auto before = Snapshot(folders_.Install());
    QString finishText;
    QMap<int, QStringList> buttons;
    WhileWizardOpen([&](sallowin::UpdateWizard& w) {
      // The texts are taken on the first tick that sees a page with visible buttons and then kept.
      // Their order is that of the loop below, which the expected lists must follow.
      QStringList& shown = buttons[w.currentId()];
      if (shown.isEmpty())
        for (QWizard::WizardButton b : {QWizard::BackButton, QWizard::CommitButton, QWizard::FinishButton,
                                         QWizard::CancelButton})
          if (w.button(b)->isVisible()) shown << w.button(b)->text();
      if (w.currentId() == sallowin::UpdateWizard::kStartPage) Press(w, QWizard::CommitButton);
      if (w.currentId() == sallowin::UpdateWizard::kFinishPage) {
        finishText = w.Finish()->text->text();
        Press(w, QWizard::FinishButton);
      }
    });
    EXPECT_EQ(sallowin::SallowinMain({"noauto"}), 0);
    // The handler holds references to `finishText` and `buttons` of this round, so it is dropped
    // before they go out of scope.
    timers_.clear();
    EXPECT_EQ(MessageTexts(), QStringList{c.message});
    EXPECT_EQ(finishText, c.finish + QStringLiteral("\n사용자의 컴퓨터에 설치된 파일은 바뀌지 않았습니다."));
    EXPECT_EQ(buttons.value(sallowin::UpdateWizard::kStartPage), (QStringList{"다음 >", "취소"}));
    EXPECT_EQ(buttons.value(sallowin::UpdateWizard::kFinishPage), (QStringList{"< 뒤로", "마침", "취소"}));
    EXPECT_EQ(Snapshot(folders_.Install()), before);
  }
}

// A password for a server that sends it in the clear is still used (the
// shop may have no other), and the log tells the administrator once.
TEST_F(SallowinTest, APasswordOverPlainHttpOrFtpIsWarnedOfInTheLog) {
  // Covers two schemes that send the password in the clear, one that encrypts it, and a plain one
  // with no password to protect. The result of the run does not matter here, only the log.
  const struct {
    const char* server;
    const char* password;
    bool warned;
  } cases[] = {{"http://127.0.0.1:9/", "secret-12345", true},
               {"ftp://127.0.0.1:9/", "secret-12345", true},
               {"https://127.0.0.1:9/", "secret-12345", false},
               {"http://127.0.0.1:9/", "", false}};
  const QString log = QDir(profile::ProgramFolder()).filePath("Sallowin.log");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.server + std::string(" ") + c.password);
    // The log is appended to, so without this the count below would include warnings from earlier
    // rounds.
    QFile::remove(log);
    SetInstallSetting("UpdateServer", c.server);
    SetInstallSetting("UpdatePassword", c.password);
    sallowin::SallowinMain({});
    const QString text = QString::fromUtf8(ReadFile(log));
    const QString scheme = QString::fromLatin1(c.server).section(u':', 0, 0);
    const QString warning = QStringLiteral("경고: 업데이트 서버 주소가 ") + scheme +
                            QStringLiteral(":// 이므로 로그인 암호가 암호화되지 않은 채 전송됩니다. https:// 주소의 "
                                           "서버를 쓰십시오.\n");
    // Counts the warning prefix instead of comparing the whole log, as other lines, such as a
    // failed connection, may stand beside it.
    EXPECT_EQ(text.count(QStringLiteral("경고:")), c.warned ? 1 : 0) << text.toStdString();
    if (c.warned) EXPECT_TRUE(text.contains(warning)) << text.toStdString();
    // Checked in every case: the log may speak of the password but must not contain it.
    EXPECT_FALSE(text.contains(QStringLiteral("secret-12345")));
  }
}

// The built programs as real processes, in an installation of their own: a
// copy of the built Sallowin beside a Marrowby that is a script recording
// which release started, and the releases 1.0 and 2.0 signed with the built
// update-manifest and served over loopback.
class SallowinProcessTest : public ::testing::Test {
 protected:
  // One release as published: `files` maps relative paths to contents and is what
  // ReleaseInFolder() compares with the installed folder.
  struct Release {
    QString version;
    QMap<QString, QByteArray> files;
    QString root;  // the server's folder, holding MARROWBY/
    std::unique_ptr<updatetest::PythonHttpServer> server;
  };

  // The key pair comes first because Make() signs with it. Both releases are then served at once,
  // and the settings decide which of them an installation sees.
  void SetUp() override {
    env_ = QProcessEnvironment::systemEnvironment();
    env_.remove(QStringLiteral("MARROWBY_HOME"));  // the programs use their own folder
    // Lets Qt programs run on a machine without a display.
    env_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    secret_ = dir_.filePath("update-key.secret");
    ASSERT_EQ(Run(UPDATE_MANIFEST_PROGRAM, {"keys", dir_.filePath("update-key.pub"), secret_}), 0);
    // The secret key must not be readable by the group or by others.
    EXPECT_EQ(QFileInfo(secret_).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    Make(old_, "1.0", 1, {{"data.txt", "data of 1.0"}});
    // lib/extra.txt exists only in 2.0, so the swap has to make a folder, and a return to 1.0 has
    // to leave the file out.
    Make(new_, "2.0", 2, {{"data.txt", "data of 2.0"}, {"lib/extra.txt", "new in 2.0"}});
  }

  void Make(Release& r, const char* version, int sequence, QMap<QString, QByteArray> files) {
    r.version = QString::fromLatin1(version);
    // The release's own program and the library it loads, whose symbols
    // differ from the other release's.
    const QString built = QStringLiteral(SWAP_FIXTURES) + QStringLiteral("/release-") + r.version;
    files.insert("Marrowby", ReadFile(built + "/Marrowby"));
    files.insert("libplatform.so", ReadFile(built + "/libplatform.so"));
    r.files = files;
    r.root = dir_.filePath(QStringLiteral("server-") + r.version);
    const QString remote = r.root + "/MARROWBY";
    for (auto it = files.begin(); it != files.end(); ++it) updatetest::WriteFile(remote + u'/' + it.key(), it.value());
    // Marrowby is run as a program, and Install() copies this file together with its mode.
    QFile::setPermissions(remote + "/Marrowby", QFile::permissions(remote + "/Marrowby") | QFileDevice::ExeOwner);
    // Signed last, since the list describes the files as they now stand in the folder. This step
    // also leaves the manifest.txt that Install() copies.
    ASSERT_EQ(Run(UPDATE_MANIFEST_PROGRAM, {"sign", secret_, remote, r.version, QString::number(sequence)}), 0);
    r.server = std::make_unique<updatetest::PythonHttpServer>(r.root);
    ASSERT_TRUE(r.server->Running());
  }

  // Runs a program to its end and gives its exit code, or -1 when it was killed, crashed or did
  // not end within 30 seconds. `killed` tells a violent end from a timeout, and `output_` keeps
  // both output streams for failure texts.
  int Run(const QString& program, const QStringList& args, bool* killed = nullptr) {
    QProcess p;
    p.setProcessEnvironment(env_);
    p.start(program, args);
    if (!p.waitForFinished(30000)) {
      p.kill();
      p.waitForFinished();
      ADD_FAILURE() << program.toStdString() << " did not end";
      return -1;
    }
    if (killed) *killed = p.exitStatus() == QProcess::CrashExit;
    output_ = p.readAllStandardOutput() + p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }

  // A fresh installation of 1.0 whose update server is `server`.
  void Install(const Release& server) {
    // QFile::copy() does not overwrite, so the folder of the previous case has to be gone first.
    QDir(Folder()).removeRecursively();
    const QString remote = old_.root + "/MARROWBY";
    ASSERT_TRUE(QDir().mkpath(Folder()));
    // Copied with their modes: Marrowby is a program.
    for (auto it = old_.files.begin(); it != old_.files.end(); ++it)
      ASSERT_TRUE(QFile::copy(remote + u'/' + it.key(), Folder() + u'/' + it.key()));
    // The signed list is manifest.txt on the server and update-manifest.txt in an installation;
    // ReleaseInFolder() compares the two byte for byte.
    ASSERT_TRUE(QFile::copy(remote + "/manifest.txt", Folder() + "/update-manifest.txt"));
    ASSERT_TRUE(QFile::copy(dir_.filePath("update-key.pub"), Folder() + "/update-key.pub"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SALLOWIN_PROGRAM), Folder() + "/Sallowin"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MARROWBY_START), Folder() + "/marrowby-start"));
    Point(server);
  }
  // Replaces the whole settings file, so it can be called again later to send the same
  // installation to the other server.
  void Point(const Release& server) {
    updatetest::WriteFile(Folder() + "/Marrowby.settings",
                          ("[Installation]\nUpdateServer=" + server.server->Url() + "\nSupportTelNo=02-000-0000\n").toUtf8());
  }
  QString Folder() const { return dir_.filePath("install"); }

  // "1.0" or "2.0" when the folder holds that whole release and nothing of
  // the other, with Marrowby runnable and no staging left; else "mixed".
  QString ReleaseInFolder() const {
    // Leftover staging is reported before any file is compared: with it there, the swap is not
    // over even if every file already matches.
    if (QFileInfo::exists(Folder() + "/.update-staging")) return QStringLiteral("mixed (staging left)");
    if (!(QFile::permissions(Folder() + "/Marrowby") & QFileDevice::ExeOwner)) return QStringLiteral("mixed (mode)");
    for (const Release* r : {&old_, &new_}) {
      const Release* other = r == &old_ ? &new_ : &old_;
      bool whole = ReadFile(Folder() + "/update-manifest.txt") == ReadFile(r->root + "/MARROWBY/manifest.txt");
      for (auto it = r->files.begin(); it != r->files.end(); ++it)
        whole = whole && ReadFile(Folder() + u'/' + it.key()) == it.value();
      // A file of the other release may be present only if this release has one of the same name.
      // For 1.0, lib/extra.txt must be absent, while data.txt belongs to both and is told apart by
      // its content.
      for (auto it = other->files.begin(); it != other->files.end(); ++it)
        whole = whole && (r->files.contains(it.key()) || !QFileInfo::exists(Folder() + u'/' + it.key()));
      if (whole) return r->version;
    }
    return QStringLiteral("mixed");
  }

  // One line for each start, so comparing with exactly "2.0\n" also shows that the program was
  // started once.
  QByteArray StartedReleases() const { return ReadFile(Folder() + "/started.txt"); }
  // Sallowin does not wait for the program it starts, so the record may appear after Sallowin has
  // ended. Gives up after 10 seconds and then returns what is there, possibly nothing.
  QByteArray WaitForStart() const {
    QElapsedTimer t;
    t.start();
    while (StartedReleases().isEmpty() && t.elapsed() < 10000) QThread::msleep(20);
    return StartedReleases();
  }

  // Declared first and so destroyed last, after the releases whose servers read from it.
  QTemporaryDir dir_;
  QProcessEnvironment env_;
  QString secret_;
  Release old_, new_;
  QByteArray output_;
};

// The updater killed before each step of its swap in turn, with a release
// that changes the program, the library it loads and a data file; then
// Marrowby started as the desktop entry starts it (or Sallowin run): the
// folder is the whole old or the whole new release every time, and the
// release's program runs. Once the journal is on disk the swap is finished;
// a staged file damaged meanwhile turns it back to 1.0.
TEST_F(SallowinProcessTest, TheUpdaterKilledAtEachStepOfTheSwapLeavesOneWholeRelease) {
  // `step` goes to the swap worker, which dies just before that step. Only step 0, before the
  // journal exists, leads back to 1.0 by itself; from step 1 on the swap is completed. Steps 3 and
  // 8 keep an old file aside before the new one is in, yet both programs' files are expected in
  // place at every step, so keeping aside must not leave a gap.
  const struct {
    int step;  // -1: not killed
    const char* when;
    bool damageStaged;
    const char* release;
    bool viaSallowin = false;
  } cases[] = {
      {0, "files staged, before the journal", false, "1.0"},
      {1, "journal written, before lib/ is made", false, "2.0"},
      {2, "before the old Marrowby is kept aside", false, "2.0"},
      {3, "old Marrowby kept aside, the new one not yet in", false, "2.0"},
      {4, "the new Marrowby in beside the old library", false, "2.0"},
      {5, "old data.txt kept aside, the new one not yet in", false, "2.0"},
      {6, "before lib/extra.txt goes in", false, "2.0"},
      {7, "before the old library is kept aside", false, "2.0"},
      {8, "old library kept aside, the new one not yet in", false, "2.0"},
      {9, "before the old manifest is kept aside", false, "2.0"},
      {10, "old manifest kept aside, the new one not yet in", false, "2.0"},
      {11, "every file in, before the journal says done", false, "2.0"},
      {12, "journal done, before the staging folder goes", false, "2.0"},
      {-1, "not killed", false, "2.0"},
      {5, "the new Marrowby beside the old library, a staged copy damaged", true, "1.0"},
      {4, "the new Marrowby beside the old library, then Sallowin", false, "2.0", true},
      {8, "a staged copy damaged, then Sallowin", true, "1.0", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.step) + ": " + c.when);
    // Every case starts from a clean 1.0 that is offered 2.0.
    Install(new_);
    bool killed = false;
    const int rc = Run(UPDATE_SWAP_WORKER, {Folder(), new_.server->Url(), QString::number(c.step)}, &killed);
    if (c.step < 0) {
      EXPECT_EQ(rc, 0) << output_.toStdString();
    } else {
      // If the worker was not killed, the step was never reached and the rest of the case would
      // prove nothing.
      ASSERT_TRUE(killed) << output_.toStdString();
    }
    // Every file the programs load is there at every step.
    for (const QString& name : {QStringLiteral("Marrowby"), QStringLiteral("libplatform.so")})
      EXPECT_TRUE(QFileInfo::exists(Folder() + u'/' + name)) << name.toStdString();
    if (c.damageStaged) {
      // The library goes in at steps 7 and 8, so at steps 4, 5 and 8 its new copy is still in
      // staging. Once damaged it cannot be installed, and the swap has to be undone.
      const QString staged = Folder() + "/.update-staging/files/libplatform.so";
      ASSERT_TRUE(QFileInfo::exists(staged));
      updatetest::WriteFile(staged, "damaged in staging");
    }
    if (c.viaSallowin) {
      // Served what it should now hold, so that its silent check finds nothing to do.
      Point(QLatin1String(c.release) == QLatin1String("1.0") ? old_ : new_);
      EXPECT_EQ(Run(Folder() + "/Sallowin", {}), 0) << output_.toStdString();
      // Waits for the record, unlike the other branch, which reads it at once because
      // marrowby-start is expected to have run Marrowby by the time it ends.
      EXPECT_EQ(WaitForStart(), QByteArray(c.release) + '\n');
    } else {
      // The desktop entry's Exec line.
      EXPECT_EQ(Run(Folder() + "/marrowby-start", {"Marrowby"}), 0) << output_.toStdString();
      EXPECT_EQ(StartedReleases(), QByteArray(c.release) + '\n');
    }
    EXPECT_EQ(ReleaseInFolder(), QString::fromLatin1(c.release));
  }
}

// A start while the folder cannot be put right shows the message and runs
// nothing of the folder.
TEST_F(SallowinProcessTest, ADesktopStartOverAFolderThatCannotBePutRightSaysSo) {
  Install(new_);
  bool killed = false;
  // Killed at step 5, with the new Marrowby in and the old library still in place. The two changes
  // below then block both ways out: the damaged copy stops the swap from finishing, and the lost
  // old program stops it from being undone.
  Run(UPDATE_SWAP_WORKER, {Folder(), new_.server->Url(), "5"}, &killed);
  ASSERT_TRUE(killed) << output_.toStdString();
  // The new Marrowby is in, its staged library damaged, and the old Marrowby kept aside lost.
  updatetest::WriteFile(Folder() + "/.update-staging/files/libplatform.so", "damaged in staging");
  ASSERT_TRUE(QFile::remove(Folder() + "/.update-staging/old/Marrowby"));
  QProcess start;
  QProcessEnvironment env = env_;
  start.setProcessEnvironment(env);
  // Not started through Run(), which would wait for the end: the program may stay open with its
  // message and is killed once the text has been read.
  start.start(Folder() + "/marrowby-start", {"Marrowby"});
  ASSERT_TRUE(start.waitForStarted(10000));
  QElapsedTimer t;
  t.start();
  QByteArray said;
  // Reads in short waits until a whole line has come or 10 seconds have passed, as the text may
  // arrive in pieces.
  while (!said.contains("\n") && t.elapsed() < 10000) {
    start.waitForReadyRead(100);
    said += start.readAllStandardError();
  }
  // Takes the first line only. If no line break came, indexOf() gives -1, left(0) is empty and the
  // comparison fails.
  EXPECT_EQ(QString::fromUtf8(said.left(said.indexOf('\n') + 1)),
            QStringLiteral("marrowby-start: 중단된 업데이트를 마치지 못해 프로그램 파일이 온전하지 않습니다. 자동 "
                           "업데이트를 다시 실행해 주십시오.\n"));
  start.kill();
  start.waitForFinished(10000);
  // An empty record shows that neither release's Marrowby was run over the mixed files.
  EXPECT_TRUE(StartedReleases().isEmpty());
}

// A packaged installation: Sallowin changes none of the package's files,
// says where updates come from, and keeps its log in the user's data folder.
TEST_F(SallowinProcessTest, APackagedSallowinLeavesTheUpdatesToThePackage) {
  Install(new_);
  // This file marks the folder as belonging to a package. It is written before the snapshot, so
  // that it counts as part of the unchanged state.
  updatetest::WriteFile(Folder() + "/installed-by-package", "marrowby\n");
  const auto before = Snapshot(Folder());
  QProcess sallowin;
  QProcessEnvironment env = env_;
  // With HOME moved into the test's folder and XDG_DATA_HOME unset, the data folder becomes
  // .local/share below it, so the log lands where the test looks and not in the real user's
  // folder.
  env.insert(QStringLiteral("HOME"), dir_.filePath("home"));
  env.remove(QStringLiteral("XDG_DATA_HOME"));
  sallowin.setProcessEnvironment(env);
  sallowin.start(Folder() + "/Sallowin", {"noauto"});
  ASSERT_TRUE(sallowin.waitForStarted(10000));
  const QString log = dir_.filePath("home/.local/share/marrowby/Sallowin.log");
  QElapsedTimer t;
  t.start();
  while (ReadFile(log).isEmpty() && t.elapsed() < 10000) QThread::msleep(20);
  // The log is written while the program may still be showing its message with nobody to close it,
  // so the process is ended here.
  sallowin.kill();
  sallowin.waitForFinished(10000);
  // Compares only the end of the log, since the line begins with the time.
  EXPECT_TRUE(QString::fromUtf8(ReadFile(log)).endsWith(
      QStringLiteral(" 이 프로그램은 패키지(marrowby)로 설치되어 업데이트는 패키지와 함께 설치됩니다. 패키지 관리자(apt)로 "
                     "업데이트해 주십시오.  패키지의 프로그램 폴더: ") +
      Folder() + u'\n'))
      << ReadFile(log).toStdString();
  EXPECT_EQ(Snapshot(Folder()), before);
}

// Marrowby started by hand after the updater was killed between two renames
// (its new program in beside the old library) puts the folder right before
// it opens anything of it.
TEST_F(SallowinProcessTest, MarrowbyFinishesAKilledSwapWhenItStarts) {
  Install(new_);
  bool killed = false;
  Run(UPDATE_SWAP_WORKER, {Folder(), new_.server->Url(), "4"}, &killed);
  ASSERT_TRUE(killed) << output_.toStdString();
  // Makes sure the kill really left a half done swap; otherwise the test would pass without
  // Marrowby having repaired anything.
  ASSERT_EQ(ReleaseInFolder(), QStringLiteral("mixed (staging left)"));
  QProcess marrowby;
  QProcessEnvironment env = env_;
  // The built Marrowby runs from its own build folder, so it has to be told which installation to
  // put right.
  env.insert(QStringLiteral("MARROWBY_HOME"), Folder());
  marrowby.setProcessEnvironment(env);
  marrowby.start(QStringLiteral(MARROWBY_PROGRAM), {});
  ASSERT_TRUE(marrowby.waitForStarted(10000));
  QElapsedTimer t;
  t.start();
  // Ends when the release is whole, when Marrowby exits early, or after 20 seconds. A look in the
  // middle of the repair just reads as mixed and is tried again.
  while (ReleaseInFolder() != QLatin1String("2.0") && marrowby.state() == QProcess::Running && t.elapsed() < 20000)
    QThread::msleep(20);
  EXPECT_EQ(ReleaseInFolder(), QStringLiteral("2.0"));
  // Marrowby would go on running after the repair, so it is ended once the folder has been
  // checked.
  marrowby.kill();
  marrowby.waitForFinished(10000);
}

}  // namespace
