/*
 * Tests the sender's start-up in two ways: by calling PellisetMain inside the test process, and by
 * running the built program as a child process. The in-process tests read the outcome from the
 * recorded messages, the form registry and the lock, which together show how far a start got. The
 * process tests add what a single process cannot show: a lock held by another program, and a lock
 * file left behind by one that was killed.
 */
#include "sms_sender/PellisetMain.h"

#include "core/InstallSettings.h"
#include "core/ModIni.h"
#include "platform/clock/AppClock.h"
#include "sms_sender/SenderTestKit.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString kRefusedText = QStringLiteral(
    "올바른 실행이 아닙니다. 메인 프로그램에서 실행하시길 바랍니다.!!!\r\n\r\n이 프로그램은 단독으로 사용하실수가 없습니다.!!!");
const QString kRunningText = QStringLiteral(
    "이미 문자메시지 프로그램이 실행중입니다.!!!\r\n\r\n문자메시지 프로그램을 종료후 다시 클릭하여 주십시오..!");

using PellisetStartTest = SenderTest;

TEST_F(PellisetStartTest, AStartThatIsNotTheMainClientsIsRefusedWithoutAWindow) {
  const QChar sep(kSmsFieldSeparator);
  QStringList fields = SmsCommandFields(false);
  auto joined = [&](QStringList f) { return f.join(sep); };
  // Seven fields lack the owner at index 7, and nine push it to index 8, so both must fail on the
  // count alone.
  QStringList seven = fields.mid(0, 7), nine = fields;
  nine.insert(6, QStringLiteral("홍"));  // a "■" inside the user name
  QStringList noNumber = fields, noOwner = fields;
  // The whole text must convert: toInt refuses "7a" rather than reading the 7.
  noNumber[5] = QStringLiteral("7a");
  noOwner[7] = QStringLiteral("  ");
  const struct {
    const char* what;
    QStringList arguments;
  } cases[] = {
      {"no argument", {}},
      {"blanks", {QStringLiteral("   ")}},
      {"seven fields (the web-service sender's)", {joined(seven)}},
      {"nine fields", {joined(nine)}},
      {"field 5 no number", {joined(noNumber)}},
      {"empty field 7", {joined(noOwner)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so the count of one below belongs to this start alone.
    ClearMessages();
    EXPECT_FALSE(PellisetMain(c.arguments));
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages()[0].text, kRefusedText);
    EXPECT_EQ(Messages()[0].title, QStringLiteral("문자메시지 실행 실패!!!"));
    EXPECT_EQ(Messages()[0].icon, vb::vbCritical);
    EXPECT_EQ(forms::Existing<frmSMSMain>(), nullptr);
    EXPECT_FALSE(PellisetHoldsLock());
  }
}

TEST_F(PellisetStartTest, ItLoadsTheAccountHoldsTheLockAndRefusesASecondCopy) {
  PutAccount();
  frmSMSMain* w = StartSender();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->Caption(), QStringLiteral("Pelliset"));
  EXPECT_EQ(GetSMSCustNm(), QStringLiteral("한빛렌탈"));
  EXPECT_EQ(GetSMSTelNo(), QStringLiteral("02-555-0100"));
  EXPECT_EQ(GetSMSFaxNo(), QStringLiteral("02-555-0199"));
  EXPECT_EQ(GetSMSUnit(), 20);
  EXPECT_EQ(w->Panel3(1)->text(), QStringLiteral("한빛렌탈으로 자동변환"));
  EXPECT_EQ(w->Panel3(3)->text(), QStringLiteral("02-555-0199으로 자동변환"));
  EXPECT_EQ(w->txtSendNo->text(), QStringLiteral("02-555-0100"));
  EXPECT_TRUE(PellisetHoldsLock());
  EXPECT_EQ(ProgramTitle(), QStringLiteral("문자메시지"));

  // The second start fails at the lock, before it touches the session or the account, and that
  // path does not call PellisetEnd. This is why the first start's window and lock must both
  // survive it.
  EXPECT_FALSE(PellisetMain({Argument()}));
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text, kRunningText);
  EXPECT_EQ(Messages()[0].title, QStringLiteral("중복실행!!!"));
  EXPECT_EQ(forms::Existing<frmSMSMain>(), w);
  EXPECT_TRUE(PellisetHoldsLock()) << "the running copy keeps its lock";
}

// A load that finds no row still succeeds and leaves the record untouched, so the empty values
// hold only if no earlier load in this process has filled it.
TEST_F(PellisetStartTest, WithoutAnAccountRowTheValuesAreEmpty) {
  ASSERT_NE(StartSender(), nullptr);
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(GetSMSCustNm(), QString());
  EXPECT_EQ(GetSMSTelNo(), QString());
  EXPECT_EQ(GetSMSFaxNo(), QString());
  EXPECT_EQ(GetSMSUnit(), 0);
}

TEST_F(PellisetStartTest, AnUnreachableSmsDatabaseShowsOneBoxAndNoWindow) {
  SetInstallSetting("SmsDbHost", "");
  SetInstallSetting("SmsDbName", "missing/none.db");
  EXPECT_FALSE(PellisetMain({Argument()}));
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].title, QStringLiteral("문자메시지 - 오류!!!"));
  EXPECT_EQ(forms::Existing<frmSMSMain>(), nullptr);
  // The lock is taken before the account is loaded, so finding it free here shows that the failed
  // load went through PellisetEnd.
  EXPECT_FALSE(PellisetHoldsLock());
}

TEST_F(PellisetStartTest, AnAccountWhoseUnitIsNoNumberIsReported) {
  // The row exists and its query succeeds; only the conversion of the unit "x" fails, which must
  // end the start just as an unreachable database does.
  PutAccount(QStringLiteral("x"));
  EXPECT_FALSE(PellisetMain({Argument()}));
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].title, QStringLiteral("문자메시지 - 오류!!!"));
  EXPECT_EQ(forms::Existing<frmSMSMain>(), nullptr);
}

// The built program as a process of its own, as the main client starts it.
class PellisetProcessTest : public SenderTest {
 protected:
  // The children are ended before the base class's teardown because they run on this test's home
  // folder. The starter is replaced because the test's own one holds a reference to a local list
  // that is gone by now.
  void TearDown() override {
    for (QProcess* p : {&first, &again})
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
      }
    SetSmsProgramStarter({});
    SenderTest::TearDown();
  }
  // The child gets the test's home folder, so both processes look at the same settings and lock,
  // and the offscreen platform, so it needs no display. A failed ASSERT leaves only this helper,
  // not the calling test.
  void Start(QProcess& p) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MARROWBY_HOME", Home());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(PELLISET_PROGRAM), {Argument()});
    ASSERT_TRUE(p.waitForStarted(10000));
  }
  // True once `p` has written its pid into the lock file. Only read: a probe
  // that took the lock could make the starting copy find it held.
  static bool HoldsLock(const QProcess& p) {
    // Polls every 50 ms for up to 15 seconds, and gives up early when the process has ended.
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired() && p.state() == QProcess::Running) {
      QLockFile probe(SmsProgramLockFile(QString::fromLatin1(kPellisetProgram)));
      qint64 pid = 0;
      QString host, app;
      // The pid is compared because a killed copy's lock file can still be there: for the second
      // process, the first one's pid must not count as success.
      if (probe.getLockInfo(&pid, &host, &app) && pid == p.processId()) return true;
      QThread::msleep(50);
    }
    return false;
  }
  QProcess first, again;
};

TEST_F(PellisetProcessTest, WhileItRunsNoOtherStartsAndAfterItEndsOneDoes) {
  QStringList started;
  // Stands in for launching, so RunSMSProgram can be tested without a further real process
  // competing for the lock.
  SetSmsProgramStarter([&](const QString&, const QStringList&) {
    started << QStringLiteral("started");
    return true;
  });
  ASSERT_TRUE(QFile::link(QStringLiteral(PELLISET_PROGRAM), AppPath() + QStringLiteral("/Pelliset")));
  Start(first);
  ASSERT_TRUE(HoldsLock(first));

  EXPECT_FALSE(RunSMSProgram());
  EXPECT_FALSE(PellisetMain({Argument()}));  // a second Pelliset
  ASSERT_EQ(Messages().size(), 2);
  for (const auto& m : Messages()) {
    EXPECT_EQ(m.text, kRunningText);
    EXPECT_EQ(m.title, QStringLiteral("중복실행!!!"));
  }
  EXPECT_TRUE(started.isEmpty());
  EXPECT_EQ(forms::Existing<frmSMSMain>(), nullptr);
  EXPECT_EQ(first.state(), QProcess::Running) << "the running copy goes on";

  // A killed process gets no chance to release its lock, so the file stays. QLockFile finds that
  // the pid in it no longer runs and lets the next copy take over.
  first.kill();
  ASSERT_TRUE(first.waitForFinished(10000));
  ClearMessages();
  EXPECT_TRUE(RunSMSProgram());
  EXPECT_EQ(started.size(), 1);
  Start(again);
  EXPECT_TRUE(HoldsLock(again)) << "the lock the ended copy left is stale";
  EXPECT_TRUE(Messages().isEmpty());
}

}  // namespace
