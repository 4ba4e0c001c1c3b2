#include "SallowinMain.h"
#include "SallowinState.h"
#include "UpdateWizard.h"
#include "core/InstallSettings.h"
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

const QMap<QString, QByteArray> kInstalledFiles = {{QStringLiteral("a.txt"), "old a"},
                                                   {QStringLiteral("b.txt"), "old b"},
                                                   {QStringLiteral("lib/c.so"), "old c"}};
const QMap<QString, QByteArray> kNewFiles = {{QStringLiteral("a.txt"), QByteArray(3000, 'a')},
                                             {QStringLiteral("ReadMe.txt"), "새 버전의 내용"},
                                             {QStringLiteral("lib/c.so"), QByteArray(70000, 'c')}};

const QString kSupport = QStringLiteral("\n\n자세한 사항은 Vintrel 고객지원센터(TEL: 02-000-0000)로 문의하시기 바랍니다.");

class SallowinTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    update::SetUpdateFolder(folders_.Install());
    folders_.Installed(kInstalledFiles, QStringLiteral("1.0"));
    SetInstallSetting("UpdateLogin", "");
    SetInstallSetting("UpdatePassword", "");
    SetInstallSetting("SupportTelNo", "02-000-0000");
    sallowin::SetProgramStarter([this](const QString& program) {
      started_.append(program);
      return marrowbyPresent_;
    });
  }
  void TearDown() override {
    sallowin::SetProgramStarter({});
    update::DisconnectUpdateServer();
    update::SetUpdateFolder(QString());
    MarrowbyTest::TearDown();
  }

  void ServeOverHttp() {
    http_ = std::make_unique<updatetest::PythonHttpServer>(folders_.ServerRoot());
    ASSERT_TRUE(http_->Running());
    SetInstallSetting("UpdateServer", http_->Url());
  }
  // Beside the running program (here the test), whatever MARROWBY_HOME says.
  static QString Marrowby() { return QCoreApplication::applicationDirPath() + QStringLiteral("/Marrowby"); }

  // Runs `act` on the wizard each time the event loop turns while it is open.
  void WhileWizardOpen(std::function<void(sallowin::UpdateWizard&)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    QObject::connect(timer, &QTimer::timeout, timer, [act, since] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* wizard = qobject_cast<sallowin::UpdateWizard*>(w); wizard && wizard->isVisible()) {
          if (since->elapsed() > 30000) {
            ADD_FAILURE() << "the wizard stayed open";
            wizard->reject();
            return;
          }
          act(*wizard);
        }
    });
    timer->start();
    timers_.emplace_back(timer);
  }
  static void Press(sallowin::UpdateWizard& w, QWizard::WizardButton b) {
    if (w.button(b)->isEnabled() && w.button(b)->isVisible()) w.button(b)->click();
  }

  updatetest::UpdateFolders folders_;
  std::unique_ptr<updatetest::PythonHttpServer> http_;
  std::vector<std::unique_ptr<QTimer>> timers_;
  QStringList started_;
  bool marrowbyPresent_ = true;
};

TEST_F(SallowinTest, ASilentCheckWithEverythingCurrentShowsNothingAndStartsMarrowby) {
  folders_.Publish(kInstalledFiles, QStringLiteral("1.0"));
  ServeOverHttp();
  // Only "noauto" opens the wizard: any other argument, hostile ones too, is the silent check.
  QList<QStringList> arguments{QStringList(), QStringList{"NOAUTO"}, QStringList{"other"}};
  for (const auto& h : testsupport::HostileTexts()) arguments << QStringList{h.text} << QStringList{h.text, "noauto"};
  for (const QStringList& args : arguments) {
    SCOPED_TRACE(args.join(u' ').left(40).toStdString());
    started_.clear();
    EXPECT_EQ(sallowin::SallowinMain(args), 0);
    EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('|').toStdString();
    EXPECT_EQ(started_, QStringList{Marrowby()});
  }
}

TEST_F(SallowinTest, AnUnreachableServerIsReportedAndMarrowbyStartsAllTheSame) {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  SetInstallSetting("UpdateServer", QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort()));
  probe.close();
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
    if (pages.isEmpty()) {
      pages.append(w.currentId());
      QObject::connect(&w, &QWizard::currentIdChanged, &w, [&pages](int id) { pages.append(id); });
    }
    if (w.currentId() == sallowin::UpdateWizard::kStartPage) {
      EXPECT_FALSE(w.button(QWizard::CancelButton)->isHidden());
      Press(w, QWizard::CommitButton);
    }
    if (w.currentId() == sallowin::UpdateWizard::kFinishPage) {
      EXPECT_FALSE(w.button(QWizard::CancelButton)->isEnabled());
      Press(w, QWizard::FinishButton);
    }
  });
  EXPECT_EQ(sallowin::SallowinMain({"noauto"}), 0);
  EXPECT_EQ(pages, (QList<int>{1, 2, 3}));
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("시스템에 설치된 모든 구성요소는 최신 버전입니다.")});
  EXPECT_EQ(LastMessage().icon, vb::vbInformation);
  EXPECT_EQ(started_, QStringList{Marrowby()});
}

TEST_F(SallowinTest, ThreeFilesAreInstalledAndTheFinishPageShowsTheNotes) {
  folders_.Publish(kNewFiles, QStringLiteral("1.1"), QStringLiteral("ReadMe.txt"));
  ServeOverHttp();
  QString countAtEnd, notesText;
  bool toggled = false;
  WhileWizardOpen([&](sallowin::UpdateWizard& w) {
    if (w.currentId() != sallowin::UpdateWizard::kFinishPage) return;
    countAtEnd = w.Progress()->fileCount->text();
    sallowin::FinishPage* f = w.Finish();
    EXPECT_FALSE(f->notes->isVisible());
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
  EXPECT_EQ(countAtEnd, QStringLiteral("전체 파일 (3 / 3)"));
  EXPECT_TRUE(toggled);
  EXPECT_EQ(notesText, QStringLiteral("새 버전의 내용"));
  for (auto it = kNewFiles.begin(); it != kNewFiles.end(); ++it)
    EXPECT_EQ(ReadFile(folders_.Install() + u'/' + it.key()), it.value());
  EXPECT_EQ(started_, QStringList{Marrowby()});
}

TEST_F(SallowinTest, TheFileCountAndBothBarsFollowTheBytes) {
  sallowin::UpdateWizard wizard(true);
  sallowin::ProgressPage* page = wizard.Progress();
  sallowin::SallowinState& s = sallowin::State();
  s = sallowin::SallowinState();
  s.page = page;
  s.info.count = 3;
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
  next("a.bin", 2500);
  EXPECT_EQ(page->fileCount->text(), QStringLiteral("전체 파일 (1 / 3)"));
  EXPECT_EQ(page->currentFile->text(), QStringLiteral("a.bin"));
  for (qint64 piece : {1024, 1024, 452}) bytes(piece);
  EXPECT_EQ(page->fileBar->value(), page->fileBar->maximum());
  EXPECT_EQ(page->fileKb->text(), QStringLiteral("2.4 KB / 2.4 KB"));
  EXPECT_EQ(page->totalBar->value(), 2500 * 1000 / 4548);
  next("b.bin", 1024);
  EXPECT_EQ(page->fileCount->text(), QStringLiteral("전체 파일 (2 / 3)"));
  EXPECT_EQ(page->fileBar->value(), 0);
  bytes(1024);
  next("c.bin", 1024);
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
  s = sallowin::SallowinState();
}

// A swap that could be neither finished nor undone: said so, and the main
// program is not started over the mixed files.
TEST_F(SallowinTest, ABrokenSwapIsReportedAndStopsTheStartOfMarrowby) {
  sallowin::State() = sallowin::SallowinState();
  update::UpdateEvent broken;
  broken.broken = true;
  sallowin::UpdateCallback(update::kEventFailed, broken);
  EXPECT_TRUE(sallowin::State().broken);
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("업데이트 중 알수없는 오류에 의해 취소 되었습니다.\n설치된 파일을 원래대로 "
                                                       "되돌리지 못했습니다. 자동 업데이트를 다시 실행해 주십시오.") +
                                        kSupport});
  sallowin::State() = sallowin::SallowinState();
}

TEST_F(SallowinTest, ACancelDuringAStalledTransferChangesNothingAndStartsMarrowby) {
  // The stand-in stalls in the first file, a.txt of 3,000 bytes.
  folders_.Publish({{QStringLiteral("a.txt"), QByteArray(3000, 'a')}, {QStringLiteral("b.txt"), "new b"}},
                   QStringLiteral("1.1"));
  updatetest::StallingUpdateServer server(folders_.Remote());
  SetInstallSetting("UpdateServer", server.Url());
  const auto before = Snapshot(folders_.Install());
  WhileWizardOpen([&](sallowin::UpdateWizard& w) {
    if (!w.Progress()->fileKb->text().isEmpty()) w.button(QWizard::CancelButton)->click();
  });
  EXPECT_EQ(sallowin::SallowinMain({}), 0);
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("사용자에 의해 취소 되었습니다.")});
  EXPECT_EQ(LastMessage().icon, vb::vbExclamation);
  EXPECT_EQ(Snapshot(folders_.Install()), before);
  EXPECT_EQ(started_, QStringList{Marrowby()});
}

// The server serves a file other than the signed list names: nothing is
// installed, the old program stays byte for byte, and it is started.
TEST_F(SallowinTest, AFailedTransferKeepsTheFilesReportsAndStartsMarrowby) {
  const struct {
    const char* what;
    QByteArray served;  // as lib/c.so, listed at 70,000 bytes of 'c'
  } cases[] = {
      {"bytes that differ from the list", QByteArray(70000, 'x')},
      {"shorter than listed", QByteArray(69999, 'c')},
      {"longer than listed", QByteArray(70001, 'c')},
  };
  ServeOverHttp();
  int runs = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearMessages();
    folders_.Publish(kNewFiles, QStringLiteral("1.1"));
    updatetest::WriteFile(folders_.Remote() + "/lib/c.so", c.served);
    const auto before = Snapshot(folders_.Install());
    bool cancelOnly = false;
    WhileWizardOpen([&](sallowin::UpdateWizard& w) {
      if (!Messages().isEmpty()) {
        cancelOnly = w.currentId() == sallowin::UpdateWizard::kProgressPage &&
                     w.button(QWizard::CancelButton)->isEnabled() && !w.button(QWizard::CommitButton)->isEnabled();
        w.button(QWizard::CancelButton)->click();
      }
    });
    EXPECT_EQ(sallowin::SallowinMain({}), 0);
    timers_.clear();
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("업데이트 중 알수없는 오류에 의해 취소 되었습니다.") + kSupport});
    EXPECT_TRUE(cancelOnly);
    EXPECT_EQ(Snapshot(folders_.Install()), before);
    EXPECT_EQ(started_.size(), ++runs);
    EXPECT_EQ(started_.last(), Marrowby());
  }
}

TEST_F(SallowinTest, ASecondStartRaisesTheFirstAndStartsNothing) {
  folders_.Publish(kInstalledFiles, QStringLiteral("1.0"));
  ServeOverHttp();
  int second = -1;
  QStringList startedBySecond;
  WhileWizardOpen([&](sallowin::UpdateWizard& w) {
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
  for (const char* tel : {"02-000-0000", ""}) {
    SCOPED_TRACE(tel);
    ClearMessages();
    SetInstallSetting("SupportTelNo", tel);
    EXPECT_EQ(sallowin::SallowinMain({}), 1);
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("주 실행파일(Marrowby)이 없습니다.\n자동 업데이트를 실행해 주십시오.") +
                                          (*tel ? kSupport : QString())});
    EXPECT_EQ(LastMessage().icon, vb::vbCritical);
  }
}

// An installation at 2.0 served the old 1.0 release, validly signed: it is
// refused with a message, nothing changes, and the installed program starts.
TEST_F(SallowinTest, AReplayedOlderReleaseIsRefusedAndMarrowbyStarts) {
  folders_.Installed(kNewFiles, QStringLiteral("2.0"), 5);
  folders_.Publish(kInstalledFiles, QStringLiteral("1.0"), QString(), QByteArray(), 3);
  ServeOverHttp();
  const auto before = Snapshot(folders_.Install());
  EXPECT_EQ(sallowin::SallowinMain({}), 0);
  EXPECT_EQ(MessageTexts(),
            QStringList{QStringLiteral("서버의 업데이트(버전 1.0)가 설치된 버전(2.0)보다 이전 버전이므로 설치하지 않습니다.") +
                        kSupport});
  EXPECT_EQ(LastMessage().icon, vb::vbCritical);
  EXPECT_EQ(Snapshot(folders_.Install()), before);
  EXPECT_EQ(started_, QStringList{Marrowby()});
}

// The built programs as real processes, in an installation of their own: a
// copy of the built Sallowin beside a Marrowby that is a script recording
// which release started, and the releases 1.0 and 2.0 signed with the built
// update-manifest and served over loopback.
class SallowinProcessTest : public ::testing::Test {
 protected:
  struct Release {
    QString version;
    QMap<QString, QByteArray> files;
    QString root;  // the server's folder, holding MARROWBY/
    std::unique_ptr<updatetest::PythonHttpServer> server;
  };

  void SetUp() override {
    env_ = QProcessEnvironment::systemEnvironment();
    env_.remove(QStringLiteral("MARROWBY_HOME"));  // the programs use their own folder
    env_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    secret_ = dir_.filePath("update-key.secret");
    ASSERT_EQ(Run(UPDATE_MANIFEST_PROGRAM, {"keys", dir_.filePath("update-key.pub"), secret_}), 0);
    EXPECT_EQ(QFileInfo(secret_).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    Make(old_, "1.0", 1, {{"data.txt", "data of 1.0"}});
    Make(new_, "2.0", 2, {{"data.txt", "data of 2.0"}, {"lib/extra.txt", "new in 2.0"}});
  }

  void Make(Release& r, const char* version, int sequence, QMap<QString, QByteArray> files) {
    r.version = QString::fromLatin1(version);
    files.insert("Marrowby", QByteArray("#!/bin/sh\necho ") + version + " >> \"$(dirname \"$0\")/started.txt\"\n");
    r.files = files;
    r.root = dir_.filePath(QStringLiteral("server-") + r.version);
    const QString remote = r.root + "/MARROWBY";
    for (auto it = files.begin(); it != files.end(); ++it) updatetest::WriteFile(remote + u'/' + it.key(), it.value());
    QFile::setPermissions(remote + "/Marrowby", QFile::permissions(remote + "/Marrowby") | QFileDevice::ExeOwner);
    ASSERT_EQ(Run(UPDATE_MANIFEST_PROGRAM, {"sign", secret_, remote, r.version, QString::number(sequence)}), 0);
    r.server = std::make_unique<updatetest::PythonHttpServer>(r.root);
    ASSERT_TRUE(r.server->Running());
  }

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
    QDir(Folder()).removeRecursively();
    const QString remote = old_.root + "/MARROWBY";
    ASSERT_TRUE(QDir().mkpath(Folder()));
    // Copied with their modes: Marrowby is a program.
    for (auto it = old_.files.begin(); it != old_.files.end(); ++it)
      ASSERT_TRUE(QFile::copy(remote + u'/' + it.key(), Folder() + u'/' + it.key()));
    ASSERT_TRUE(QFile::copy(remote + "/manifest.txt", Folder() + "/update-manifest.txt"));
    ASSERT_TRUE(QFile::copy(dir_.filePath("update-key.pub"), Folder() + "/update-key.pub"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SALLOWIN_PROGRAM), Folder() + "/Sallowin"));
    Point(server);
  }
  void Point(const Release& server) {
    updatetest::WriteFile(Folder() + "/Marrowby.settings",
                          ("[Installation]\nUpdateServer=" + server.server->Url() + "\nSupportTelNo=02-000-0000\n").toUtf8());
  }
  QString Folder() const { return dir_.filePath("install"); }

  // "1.0" or "2.0" when the folder holds that whole release and nothing of
  // the other, with Marrowby runnable and no staging left; else "mixed".
  QString ReleaseInFolder() const {
    if (QFileInfo::exists(Folder() + "/.update-staging")) return QStringLiteral("mixed (staging left)");
    if (!(QFile::permissions(Folder() + "/Marrowby") & QFileDevice::ExeOwner)) return QStringLiteral("mixed (mode)");
    for (const Release* r : {&old_, &new_}) {
      const Release* other = r == &old_ ? &new_ : &old_;
      bool whole = ReadFile(Folder() + "/update-manifest.txt") == ReadFile(r->root + "/MARROWBY/manifest.txt");
      for (auto it = r->files.begin(); it != r->files.end(); ++it)
        whole = whole && ReadFile(Folder() + u'/' + it.key()) == it.value();
      for (auto it = other->files.begin(); it != other->files.end(); ++it)
        whole = whole && (r->files.contains(it.key()) || !QFileInfo::exists(Folder() + u'/' + it.key()));
      if (whole) return r->version;
    }
    return QStringLiteral("mixed");
  }

  QByteArray StartedReleases() const { return ReadFile(Folder() + "/started.txt"); }
  QByteArray WaitForStart() const {
    QElapsedTimer t;
    t.start();
    while (StartedReleases().isEmpty() && t.elapsed() < 10000) QThread::msleep(20);
    return StartedReleases();
  }

  QTemporaryDir dir_;
  QProcessEnvironment env_;
  QString secret_;
  Release old_, new_;
  QByteArray output_;
};

// The updater killed before each step of its swap in turn, then Sallowin run
// again: the folder is the whole old or the whole new release every time,
// and Sallowin starts its Marrowby. Once the journal is on disk the swap is
// finished; a staged file damaged meanwhile turns it back to 1.0.
TEST_F(SallowinProcessTest, TheUpdaterKilledAtEachStepOfTheSwapLeavesOneWholeRelease) {
  const struct {
    int step;  // -1: not killed
    const char* when;
    bool damageStaged;
    const char* release;
  } cases[] = {
      {0, "files staged, before the journal", false, "1.0"},
      {1, "journal written, before lib/ is made", false, "2.0"},
      {2, "before the old Marrowby moves aside", false, "2.0"},
      {3, "old Marrowby aside, the new one not yet in", false, "2.0"},
      {4, "before the old data.txt moves aside", false, "2.0"},
      {5, "old data.txt aside, the new one not yet in", false, "2.0"},
      {6, "before lib/extra.txt goes in", false, "2.0"},
      {7, "before the old manifest moves aside", false, "2.0"},
      {8, "old manifest aside, the new one not yet in", false, "2.0"},
      {9, "every file in, before the journal says done", false, "2.0"},
      {10, "journal done, before the staging folder goes", false, "2.0"},
      {-1, "not killed", false, "2.0"},
      {5, "old data.txt aside, and its staged copy damaged", true, "1.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.step) + ": " + c.when);
    Install(new_);
    bool killed = false;
    const int rc = Run(UPDATE_SWAP_WORKER, {Folder(), new_.server->Url(), QString::number(c.step)}, &killed);
    if (c.step < 0) {
      EXPECT_EQ(rc, 0) << output_.toStdString();
    } else {
      ASSERT_TRUE(killed) << output_.toStdString();
    }
    if (c.damageStaged) updatetest::WriteFile(Folder() + "/.update-staging/files/data.txt", "damaged in staging");
    // Served what it should now hold, so that its silent check finds nothing to do.
    Point(QLatin1String(c.release) == QLatin1String("1.0") ? old_ : new_);
    EXPECT_EQ(Run(Folder() + "/Sallowin", {}), 0) << output_.toStdString();
    EXPECT_EQ(ReleaseInFolder(), QString::fromLatin1(c.release));
    EXPECT_EQ(WaitForStart(), QByteArray(c.release) + '\n');
  }
}

// Marrowby started by hand after the updater was killed between two renames
// (its old program aside, the new one not yet in) puts the folder right
// before it opens anything of it.
TEST_F(SallowinProcessTest, MarrowbyFinishesAKilledSwapWhenItStarts) {
  Install(new_);
  bool killed = false;
  Run(UPDATE_SWAP_WORKER, {Folder(), new_.server->Url(), "3"}, &killed);
  ASSERT_TRUE(killed) << output_.toStdString();
  ASSERT_FALSE(QFileInfo::exists(Folder() + "/Marrowby"));
  QProcess marrowby;
  QProcessEnvironment env = env_;
  env.insert(QStringLiteral("MARROWBY_HOME"), Folder());
  marrowby.setProcessEnvironment(env);
  marrowby.start(QStringLiteral(MARROWBY_PROGRAM), {});
  ASSERT_TRUE(marrowby.waitForStarted(10000));
  QElapsedTimer t;
  t.start();
  while (ReleaseInFolder() != QLatin1String("2.0") && marrowby.state() == QProcess::Running && t.elapsed() < 20000)
    QThread::msleep(20);
  EXPECT_EQ(ReleaseInFolder(), QStringLiteral("2.0"));
  marrowby.kill();
  marrowby.waitForFinished(10000);
}

}  // namespace
