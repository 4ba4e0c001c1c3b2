/*
 * Runs the FTP helpers against the fixture's test server and checks both what they return and what
 * the server saw. Each test drives one client through connect, folder change, transfer or delete,
 * then disconnect. Outcomes are read from the client's state, the recorded messages, the files
 * under the server's root and the count of protocol commands, which shows whether a refusal came
 * before anything was sent.
 */
#include "settings/KXceedFtp.h"

#include "bulletin/testing/FtpStoreTest.h"
#include "core/InstallSettings.h"


namespace {

using KXceedFtpTest = FtpStoreTest;

TEST_F(KXceedFtpTest, ConnectTakesAHangulAccountOnAHighPortAndRefusesTheRest) {
  // Above 32767 a port no longer fits a signed 16-bit integer, so the login below also proves that
  // such ports are accepted.
  ASSERT_GT(server_.Port(), 32767) << "the system's free ports lie above 32767";
  ftp::FtpClient c;
  EXPECT_TRUE(FtpConnect(c));
  EXPECT_EQ(c.State(), ftp::kStateConnected);
  EXPECT_TRUE(Messages().isEmpty());
  FtpDisconnect(c);
  EXPECT_EQ(c.State(), ftp::kStateNotConnected);
  EXPECT_TRUE(c.Password.isEmpty());

  struct Case {
    QString port, password, message;
  } cases[] = {
      {QString::number(server_.Port()), QStringLiteral("틀린비밀번호"),
       QStringLiteral("☞ : FTP 서버가 사용자ID 또는 비밀번호를 거부하였습니다.")},
      {QStringLiteral("0"), kStorePassword, QStringLiteral("☞ : FTP 포트가 올바르지 않습니다.")},
      {QStringLiteral("70000"), kStorePassword, QStringLiteral("☞ : FTP 포트가 올바르지 않습니다.")},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.port.toStdString());
    UseServer(k.port, kStoreUser, k.password);
    // The server's count includes earlier logins, so each case compares against its own starting
    // value: the wrong password adds one PASS, the bad ports add none.
    const int logins = server_.CountCommands(QStringLiteral("PASS"));
    ClearMessages();
    // A value that differs from the expected 0, so the check below shows that the failed connect
    // itself reset the flag.
    gBusy = -1;
    EXPECT_FALSE(FtpConnect(c));
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(LastMessage().title, kProgramTitle + QStringLiteral(" - 오류!!!"));
    EXPECT_TRUE(LastMessage().text.startsWith(k.message)) << LastMessage().text.toStdString();
    // The message may explain the refusal but must not show the password that was tried.
    EXPECT_FALSE(LastMessage().text.contains(k.password));
    EXPECT_EQ(gBusy, 0);
    EXPECT_EQ(c.State(), ftp::kStateNotConnected);
    FtpDisconnect(c);
    // A port out of range never dials.
    EXPECT_EQ(server_.CountCommands(QStringLiteral("PASS")), logins + (k.port == QLatin1String("0") || k.port == QLatin1String("70000") ? 0 : 1));
  }
}

TEST_F(KXceedFtpTest, ChangeFolderMakesAMissingFolderOnceAndEntersTheWebRootOnlyFirst) {
  ftp::FtpClient c;
  FtpChangeFolder(c, QStringLiteral("Good"));  // not connected: nothing
  // The first run makes Good and 20240105_a, two MKD commands; the second finds both and must
  // leave the count at 2.
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(FtpConnect(c));
    FtpChangeFolder(c, QStringLiteral("Good"));
    FtpChangeFolder(c, QStringLiteral("20240105_a"));
    EXPECT_EQ(c.CurrentFolder(), QStringLiteral("/Good/20240105_a"));
    FtpDisconnect(c);
  }
  EXPECT_TRUE(QFileInfo(server_.Path(QStringLiteral("Good/20240105_a"))).isDir());
  EXPECT_EQ(server_.CountCommands(QStringLiteral("MKD")), 2);  // the second run made nothing

  QDir().mkpath(server_.Path(QStringLiteral("public_html")));
  // The setting is written with backslashes around the name; the resulting path must hold plain
  // public_html between single slashes.
  SetInstallSetting(QStringLiteral("FtpWebRoot"), QStringLiteral("\\public_html\\"));
  ASSERT_TRUE(FtpConnect(c));
  FtpChangeFolder(c, QStringLiteral("Good"));
  // The web root belongs to the first change after connecting only. Entering it again here would
  // look for public_html below Good.
  FtpChangeFolder(c, QStringLiteral("20240105_a"));
  EXPECT_EQ(c.CurrentFolder(), QStringLiteral("/public_html/Good/20240105_a"));
  FtpDisconnect(c);
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join(u'|').toStdString();
}

TEST_F(KXceedFtpTest, ReceiveSkipsEmptyPartsAndAMissingFileIsAFailureWithTheLocalPathEmpty) {
  // The length is given because the data is raw bytes: 0x89 is one byte, followed by the 11
  // characters of "PNG picture".
  const QByteArray picture("\x89PNG picture", 12);
  PutOnServer(QStringLiteral("Good/20240105_a/a.jpg"), picture);
  ftp::FtpClient c;
  QString local = Home() + QStringLiteral("/a.jpg");
  EXPECT_FALSE(FtpReceiveFile(c, QStringLiteral("Good/20240105_a/a.jpg"), local));  // not connected
  // Without a connection the local path stays as it was, unlike the missing file below, which
  // empties it.
  EXPECT_EQ(local, Home() + QStringLiteral("/a.jpg"));

  ASSERT_TRUE(FtpConnect(c));
  EXPECT_TRUE(FtpReceiveFile(c, QStringLiteral("Good//20240105_a/a.jpg"), local));
  EXPECT_EQ(local, Home() + QStringLiteral("/a.jpg"));
  QFile f(local);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), picture);
  // Receiving leaves the client at the root although the file lay two folders down, so the next
  // path resolves from there too.
  EXPECT_EQ(c.CurrentFolder(), QStringLiteral("/"));
  // The stored form of a picture's place, with its leading "/".
  QString again = Home() + QStringLiteral("/again.jpg");
  EXPECT_TRUE(FtpReceiveFile(c, QStringLiteral("/Good/20240105_a/a.jpg"), again));
  EXPECT_TRUE(Messages().isEmpty());

  QString missing = Home() + QStringLiteral("/none.jpg");
  // A missing file fails in four visible ways: the local path is emptied, no local file is left
  // behind, the connection is dropped and exactly one message appears.
  EXPECT_FALSE(FtpReceiveFile(c, QStringLiteral("Good/20240105_a/none.jpg"), missing));
  EXPECT_TRUE(missing.isEmpty());
  EXPECT_FALSE(QFile::exists(Home() + QStringLiteral("/none.jpg")));
  EXPECT_EQ(c.State(), ftp::kStateNotConnected);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(LastMessage().text.startsWith(QStringLiteral("☞ : FTP 서버에 해당 파일이 없습니다.")))
      << LastMessage().text.toStdString();
  FtpDisconnect(c);
}

TEST_F(KXceedFtpTest, DeleteRemovesOnlyAFileOfExactlyThatName) {
  PutOnServer(QStringLiteral("Good/20240105_a/a.jpg"), "a");
  ftp::FtpClient c;
  EXPECT_FALSE(FtpDeleteFile(c, QStringLiteral("/Good/20240105_a"), QStringLiteral("a.jpg")));  // not connected
  ASSERT_TRUE(FtpConnect(c));
  EXPECT_FALSE(FtpDeleteFile(c, QStringLiteral("/Good"), QStringLiteral("20240105_a")));  // a folder
  EXPECT_FALSE(FtpDeleteFile(c, QStringLiteral("/Good/20240105_a"), QStringLiteral("A.JPG")));
  EXPECT_TRUE(QFile::exists(server_.Path(QStringLiteral("Good/20240105_a/a.jpg"))));
  // Neither the folder nor the name in other case got as far as a DELE, so the refusal does not
  // depend on how the server would treat such a name.
  EXPECT_EQ(server_.CountCommands(QStringLiteral("DELE")), 0);
  EXPECT_TRUE(FtpDeleteFile(c, QStringLiteral("/Good/20240105_a"), QStringLiteral("a.jpg")));
  EXPECT_FALSE(QFile::exists(server_.Path(QStringLiteral("Good/20240105_a/a.jpg"))));
  // Taking the last file leaves its folder standing; this call does not tidy up after itself.
  EXPECT_TRUE(QFileInfo(server_.Path(QStringLiteral("Good/20240105_a"))).isDir());
  FtpDisconnect(c);
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join(u'|').toStdString();
}

}  // namespace
