/*
 * Checks how Quorrel starts, refuses to start and ends. Most tests call QuorrelMain in the test's
 * own process and look at what it leaves behind: the boxes shown, the lock, the window, the
 * session and account globals, and the database and web service limits. These are shared by the
 * whole process, so the tests set or clear what they depend on first. The last test runs the built
 * program as a child process and watches its lock file from outside.
 */
#include "quorrel/QuorrelMain.h"

#include "core/ModIni.h"
#include "core/SetupSecrets.h"
#include "platform/soap/SoapClient.h"
#include "quorrel/QuorrelTestKit.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using QuorrelStartTest = QuorrelTest;

// Each case fails one of the checks QuorrelMain makes before it takes the lock or changes any
// policy, which is why neither a lock nor a window may be left.
TEST_F(QuorrelStartTest, AStartThatIsNotTheMainClientsIsRefusedWithoutAWindow) {
  const QChar sep(kSmsFieldSeparator);
  const QStringList fields = SmsCommandFields(true);
  // The six-field case cuts this list by one and the letters case replaces index 5, so both rest
  // on there being exactly seven.
  ASSERT_EQ(fields.size(), 7);
  QStringList letters = fields;
  letters[5] = QStringLiteral("abc");
  // An empty list and a list with one empty string both join to an empty line. The letters case
  // has all seven fields and fails only because "abc" is no staff number.
  const struct {
    const char* what;
    QStringList arguments;
  } cases[] = {
      {"no argument", {}},
      {"empty", {QString()}},
      {"blanks", {QStringLiteral("   ")}},
      {"six fields", {fields.mid(0, 6).join(sep)}},
      {"field 5 no number", {letters.join(sep)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearMessages();
    EXPECT_FALSE(QuorrelMain(c.arguments));
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages()[0].text, QStringLiteral("올바른 실행이 아닙니다. 메인 프로그램에서 실행하시길 바랍니다.!!!\r\n\r\n"
                                                 "이 프로그램은 단독으로 사용하실수가 없습니다.!!!"));
    EXPECT_EQ(Messages()[0].title, QStringLiteral("문자메시지 실행 실패!!!"));
    EXPECT_EQ(Messages()[0].icon, vb::vbCritical);
    EXPECT_EQ(forms::Existing<frmSMSMain>(), nullptr);
    EXPECT_FALSE(QuorrelHoldsLock());
  }
}

TEST_F(QuorrelStartTest, ItStartsWithSevenOrEightFieldsAndReadsTheAccountInClear) {
  // The blanks around the values must be trimmed, the sealed password opened, and the NULL number
  // read as empty text.
  Exec("UPDATE SMSSetup SET SMSID = ' shop ', SMSPWD = ?, SMSDNS = ' shop.example ', SMSTelNo = NULL, "
       "SMSOrgNm = ' 한빛렌탈 '",
       {ProtectSetupSecret(QStringLiteral("s3cret"))});
  // The eighth field (Pelliset's licensee number) is not used.
  const QString eight = Argument() + QChar(kSmsFieldSeparator) + QStringLiteral("999");
  // Kept for the comparison after the start, which has to fill the cleared global again. The
  // argument's own field 4 is checked to be empty, so the password cannot have come from there.
  const QString password = gDBPassword;
  gDBPassword.clear();  // it comes from the installation, not the argument
  ASSERT_TRUE(QuorrelMain({eight}));
  EXPECT_TRUE(Messages().isEmpty());
  frmSMSMain* w = forms::Existing<frmSMSMain>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Quorrel"));
  EXPECT_TRUE(QuorrelHoldsLock());
  EXPECT_EQ(gDBPassword, password);
  EXPECT_TRUE(Argument().split(QChar(kSmsFieldSeparator)).value(4).isEmpty());
  EXPECT_EQ(gAdminCd, 7);
  EXPECT_EQ(gAdminNm, QStringLiteral("홍길동"));
  EXPECT_EQ(gAccountID, QStringLiteral("shop"));
  EXPECT_EQ(gAccountPwd, QStringLiteral("s3cret"));
  EXPECT_EQ(gAccountDNS, QStringLiteral("shop.example"));
  EXPECT_EQ(gAccountOrgNm, QStringLiteral("한빛렌탈"));
  EXPECT_EQ(gAccountTelNo, QString());
  // LoadSMSSetup closed its connection when it was done. A new one is opened to see the timeouts
  // that the policy gives.
  ASSERT_TRUE(DBOpenTenant());
  EXPECT_EQ(gAdoConn->ConnectionTimeout, 30);
  EXPECT_EQ(gAdoConn->CommandTimeout, 120);
  DBCloseAll();
  // The web service: ten seconds to reach it, thirty for a call.
  EXPECT_EQ(soap::Client::DefaultLimits().connectSeconds, 10);
  EXPECT_EQ(soap::Client::DefaultLimits().totalSeconds, 30);
}

TEST_F(QuorrelStartTest, WithoutAnAccountRowTheWindowOpensWithEmptyValues) {
  Exec("DELETE FROM SMSSetup");
  // LoadSMSSetup leaves the globals alone when the table has no row, so it is ResetSMSSetup that
  // must clear this value.
  gAccountID = QStringLiteral("left over");
  ResetSMSSetup();
  frmSMSMain* w = StartQuorrel();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(Messages().isEmpty());
  for (const QString* v : {&gAccountID, &gAccountPwd, &gAccountDNS, &gAccountTelNo, &gAccountOrgNm})
    EXPECT_TRUE(v->isEmpty());
}

TEST_F(QuorrelStartTest, AnAccountRowThatCannotBeReadEndsTheStartAfterOneReport) {
  // SELECT * still succeeds without the column, so the error comes only when the row's fields are
  // read. That is the case where LoadSMSSetup reports and returns false, and QuorrelMain then lets
  // go of the lock it had already taken.
  Exec("ALTER TABLE SMSSetup DROP COLUMN SMSOrgNm");
  EXPECT_FALSE(QuorrelMain({Argument()}));
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].title, QStringLiteral(" - 오류!!!"));
  EXPECT_EQ(forms::Existing<frmSMSMain>(), nullptr);
  EXPECT_FALSE(QuorrelHoldsLock());
}

TEST_F(QuorrelStartTest, TheReporterHasQuorrelsTitleReopensOn91AndShows10005) {
  ASSERT_NE(StartQuorrel(), nullptr);
  const QString crlf = QStringLiteral("\r\n");
  // The reporter's answer by error number: 0 and 91 show no box, 50000 an information box, and the
  // others here a critical one.
  const struct {
    long number;
    const char* description;
    QString text;  // empty: no box
    int icon;
  } cases[] = {
      {0, "", QString(), 0},
      {91, "not set", QString(), 0},
      {10005, "rejected", QStringLiteral("☞ : rejected"), vb::vbCritical},
      {50000, "refused by the procedure", QStringLiteral("☞ : refused by the procedure"), vb::vbInformation},
      {adodb::kErrUnreachable, "gone",
       QStringLiteral("★ 데이터베이스서버 상태를 확인하여 주십시오.!") + crlf + crlf +
           QStringLiteral("★ 서버가 종료이거나 인터넷 연결이 안된 상태입니다."),
       vb::vbCritical},
      {-5, "negative", QStringLiteral("☞ : negative"), vb::vbCritical},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    ClearMessages();
    // Opened for each case, as the check at the end of the loop needs to see whether the report
    // closed it.
    ASSERT_TRUE(DBOpenTenant());
    // A value other than 0, so that the 0 expected below must come from the reporter.
    gBusy = -1;
    DBErrorMessage(c.number, QString::fromUtf8(c.description));
    EXPECT_EQ(gBusy, 0);
    if (c.text.isEmpty()) {
      EXPECT_TRUE(Messages().isEmpty());
    } else {
      ASSERT_EQ(Messages().size(), 1);
      EXPECT_EQ(Messages()[0].text, c.text);
      EXPECT_EQ(Messages()[0].title, QStringLiteral(" - 오류!!!"));
      EXPECT_EQ(Messages()[0].icon, c.icon);
    }
    // 91 leaves a freshly opened connection; a report closes it.
    EXPECT_EQ(gAdoConn != nullptr && gAdoConn->State() == adodb::adStateOpen, c.number == 91 || c.number == 0);
    DBCloseAll();
  }
  // The main program's policy is back once Quorrel ends.
  QuorrelEnd();
  // 10005 showed a box above; under the default policy the same number stays silent.
  ClearMessages();
  DBErrorMessage(10005, QStringLiteral("rejected"));
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(soap::Client::DefaultLimits().totalSeconds, soap::Limits().totalSeconds);
}

// The built program, started as the main client starts it.
class QuorrelProcessTest : public QuorrelTest {
 protected:
  // Runs after a failed assertion too, so no child process is left behind. It is ended before the
  // base class clears up.
  void TearDown() override {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(10000);
    }
    // The starter captures locals of the test body by reference, and these are gone by now, so it
    // must not stay installed.
    SetSmsProgramStarter({});
    QuorrelTest::TearDown();
  }
  // A member and not a local, so that TearDown can still reach it when an assertion leaves the
  // body early.
  QProcess process_;
};

TEST_F(QuorrelProcessTest, TheBuiltProgramShowsItsWindowAndHoldsTheLock) {
  // With the licensee's own number on this list UsesWebServiceSender is true, and RunSMSProgram
  // picks Quorrel.
  SetInstallSetting(QStringLiteral("SmsWebServiceRegNos"), gOwnRegNo);
  ASSERT_TRUE(UsesWebServiceSender());
  // Puts the built program at the path where RunSMSProgram looks for it.
  ASSERT_TRUE(QFile::link(QStringLiteral(QUORREL_PROGRAM), AppPath() + QStringLiteral("/Quorrel")));
  QString program;
  QStringList arguments;
  // Stands in for the real start to give the child its surroundings: the test's own home directory
  // and a Qt platform that needs no display. It also records the program and arguments for the
  // checks below.
  SetSmsProgramStarter([&](const QString& p, const QStringList& a) {
    program = p;
    arguments = a;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MARROWBY_HOME", Home());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(p, a);
    return process_.waitForStarted(10000);
  });
  ASSERT_TRUE(RunSMSProgram());
  EXPECT_EQ(program, AppPath() + QStringLiteral("/Quorrel"));
  ASSERT_EQ(arguments.size(), 1);
  EXPECT_EQ(arguments[0].split(QChar(kSmsFieldSeparator)).size(), 7);

  // The lock is taken before the window and let go when it closes: held
  // while the process runs on, its window is up.
  bool held = false;
  // Asks every 50 ms for up to 15 seconds and gives up early if the process ends. The probe only
  // reads the lock's owner and never takes the lock; the owner must be the child's process number,
  // so another process's lock does not count.
  for (const QDeadlineTimer deadline(15000); !held && !deadline.hasExpired() && process_.state() == QProcess::Running;) {
    QLockFile probe(SmsProgramLockFile(QString::fromLatin1(kQuorrelProgram)));
    qint64 pid = 0;
    QString host, app;
    held = probe.getLockInfo(&pid, &host, &app) && pid == process_.processId();
    if (!held) QThread::msleep(50);
  }
  ASSERT_TRUE(held);
  // False means that the process was still running after one more second.
  EXPECT_FALSE(process_.waitForFinished(1000)) << "the program runs on with its window";

  ClearMessages();
  // The first process still holds the lock, so the second start is refused here, with the box in
  // this process.
  EXPECT_FALSE(RunSMSProgram());
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].title, QStringLiteral("중복실행!!!"));
}

}  // namespace
