#include "core/ModMakeSMS.h"

#include "core/Globals.h"
#include "core/InstallSettings.h"
#include "core/ModIni.h"
#include "platform/ini/Cp949.h"
#include "tests/support/MarrowbyTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SmsHandOffTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(7, "1", 0, "홍길동");
    SetSmsProgramStarter([this](const QString& program, const QStringList& arguments) {
      started << program + u' ' + arguments.join(u' ');
      return true;
    });
    for (const char* program : {kPellisetProgram, kQuorrelProgram}) {
      QFile f(AppPath() + u'/' + QString::fromLatin1(program));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
  }
  void TearDown() override {
    SetSmsProgramStarter({});
    MarrowbyTest::TearDown();
  }
  static QString SmsData() { return AppPath() + QStringLiteral("/SMSData"); }
  QStringList started;
};

const QString kRunningText = QStringLiteral(
    "이미 문자메시지 프로그램이 실행중입니다.!!!\r\n\r\n문자메시지 프로그램을 종료후 다시 클릭하여 주십시오..!");

// The running sender holds its lock: the hand-off still rewrites the file but
// starts nothing; a lock left by a sender that died stops nothing.
TEST_F(SmsHandOffTest, ARunningSenderIsToldOnceAndAStaleLockIsIgnored) {
  for (bool web : {false, true}) {
    SCOPED_TRACE(web ? "Quorrel" : "Pelliset");
    SetInstallSetting("SmsWebServiceRegNos", web ? "123-45-67890" : "");
    const QString name = QString::fromLatin1(web ? kQuorrelProgram : kPellisetProgram);
    QLockFile running(SmsProgramLockFile(name));
    ASSERT_TRUE(running.tryLock(0));
    ClearMessages();
    started.clear();
    EXPECT_TRUE(SendSMSOne("1", "김영희", "010-1234-5678"));
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(LastMessage().text, kRunningText);
    EXPECT_EQ(LastMessage().title, "중복실행!!!");
    EXPECT_EQ(LastMessage().icon, vb::vbCritical);
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(QFile(SmsData()).size(), 247);
    running.unlock();
  }
  SetInstallSetting("SmsWebServiceRegNos", "");

  // A lock whose process is gone: the lock file of a live holder, given the
  // process id of a program that has ended.
  QProcess ended;
  ended.start("true");
  ASSERT_TRUE(ended.waitForStarted());
  const qint64 deadPid = ended.processId();
  ASSERT_TRUE(ended.waitForFinished());
  QByteArray contents;
  {
    QLockFile held(SmsProgramLockFile(kPellisetProgram));
    ASSERT_TRUE(held.tryLock(0));
    QFile f(SmsProgramLockFile(kPellisetProgram));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    contents = f.readAll();
  }
  contents = QByteArray::number(deadPid) + contents.mid(contents.indexOf('\n'));
  {
    QFile f(SmsProgramLockFile(kPellisetProgram));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contents);
  }
  ClearMessages();
  started.clear();
  EXPECT_TRUE(SendSMSOne("1", "김영희", "010-1234-5678"));
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
  EXPECT_EQ(started.size(), 1);
}

// A field of the argument holding the separator would shift the licensee
// number: refused before the file is touched, nothing starts.
TEST_F(SmsHandOffTest, TheSeparatorInAFieldStartsNothing) {
  const QString old = QStringLiteral("old recipients");
  {
    QFile f(SmsData());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(old.toUtf8());
  }
  struct Case {
    const char* what;
    QString* field;
    const char* value;
  } cases[] = {
      {"user name", &gAdminNm, "홍■길동"},
      {"database login", &gDBUser, "rent■al"},
      {"database name", &gDBName, "■"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString kept = *c.field;
    *c.field = QString::fromUtf8(c.value);
    ClearMessages();
    EXPECT_FALSE(SendSMSGrid(nullptr, 0, 0, 0, true, 0));
    EXPECT_FALSE(SendSMSOne("1", "김영희", "010-1234-5678"));
    ASSERT_EQ(Messages().size(), 2);
    EXPECT_EQ(LastMessage().text,
              "문자메시지 실행 실패 : 사용자명 또는 접속정보에 사용할 수 없는 문자(■)가 있습니다.");
    EXPECT_EQ(LastMessage().title, "문자메시지");
    EXPECT_EQ(LastMessage().icon, vb::vbCritical);
    EXPECT_TRUE(started.isEmpty());
    QFile f(SmsData());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old.toUtf8());
    EXPECT_EQ(gBusy, 0);
    *c.field = kept;
  }
  // In the records themselves the character is only text.
  const QByteArray record = SmsDataRecord("1", QString::fromUtf8("가■나"), "010-1234-5678");
  EXPECT_EQ(record.mid(21, 6), cp949::Encode(QString::fromUtf8("가■나")));
  EXPECT_EQ(record.size(), 247);
}

// One recipient's key, name and phone go into the file as the editor gave
// them, blanks included; only the test of the phone trims it.
TEST_F(SmsHandOffTest, OneRecipientIsWrittenUnchanged) {
  EXPECT_TRUE(SendSMSOne(" 12", " 김영희 ", " 010-1234-5678"));
  QFile f(SmsData());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), SmsDataRecord(" 12", " 김영희 ", " 010-1234-5678"));
  EXPECT_EQ(SmsDataRecord(" 12", " 김영희 ", " 010-1234-5678").mid(1, 20), QByteArray(" 12").leftJustified(20, ' '));
  EXPECT_EQ(started.size(), 1);
}

}  // namespace

namespace {

// This process's children that ended and were not reaped.
int DefunctChildren() {
  int n = 0;
  const QString self = QString::number(QCoreApplication::applicationPid());
  for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QString line = QString::fromLatin1(stat.readAll());
    const QStringList after = line.mid(line.lastIndexOf(u')') + 2).split(u' ');
    if (after.size() > 1 && after[0] == QLatin1String("Z") && after[1] == self) ++n;
  }
  return n;
}

}  // namespace

// The sender runs on its own: once it ends nothing of it stays behind as a
// child of the program.
TEST_F(SmsHandOffTest, AnEndedSenderLeavesNoChildBehind) {
  SetSmsProgramStarter({});
  const QString program = AppPath() + u'/' + QString::fromLatin1(kPellisetProgram);
  const QString ran = Home() + QStringLiteral("/ran");
  {
    QFile f(program);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\ntouch '" + ran.toUtf8() + "'\n");
  }
  QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const int before = DefunctChildren();
  ASSERT_TRUE(RunSMSProgram()) << MessageTexts().join(u'|').toStdString();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(ran); }, 10000));
  QTest::qWait(200);
  EXPECT_EQ(DefunctChildren(), before);
}
