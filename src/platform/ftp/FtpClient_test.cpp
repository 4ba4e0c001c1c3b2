/*
 * Exercises the FTP client and its listing parser. Parser tests feed fixed text, while connection
 * tests talk to servers on loopback: a LoopbackFtpServer whose recorded commands and stalled
 * transfers are inspected, and an FtpTestServer whose files are checked directly on disk. The
 * fixture connects a client before each of its tests, and those tests then compare the client's
 * view with the server's folder. Error cases check the number carried by FtpError as well as the
 * state the client is left in.
 */
#include "FtpClient.h"
#include "testing/FtpTestServer.h"
#include "testing/LoopbackFtpServer.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void Point(ftp::FtpClient& c, quint16 port, const QString& user, const QString& password) {
  c.ServerAddress = QStringLiteral("127.0.0.1");
  c.ServerPort = port;
  c.UserName = user;
  c.Password = password;
  c.PassiveMode = true;
  // Keeps a server that does not answer from holding up the tests for the default 15 seconds.
  c.ConnectTimeoutSeconds = 5;
}

TEST(FtpClient, ConnectsInPassiveModeAndQuitsOnDisconnect) {
  LoopbackFtpServer server("shop", "s3cret");
  ASSERT_TRUE(server.Listening());
  ftp::FtpClient c;
  Point(c, server.Port(), QStringLiteral("shop"), QStringLiteral("s3cret"));
  EXPECT_EQ(c.State(), ftp::kStateNotConnected);
  ASSERT_NO_THROW(c.Connect());
  EXPECT_EQ(c.State(), ftp::kStateConnected);
  c.Disconnect();
  EXPECT_EQ(c.State(), ftp::kStateNotConnected);
  const QStringList cmds = server.Commands();
  EXPECT_TRUE(cmds.contains(QStringLiteral("USER shop")));
  EXPECT_TRUE(cmds.contains(QStringLiteral("PASV")));
  EXPECT_TRUE(cmds.contains(QStringLiteral("LIST")));
  // Connect logs in and lists within one request, so a single login is expected.
  EXPECT_EQ(server.Logins(), 1);
  // QUIT arrives from the handle's cleanup; give the server a moment to log it.
  for (int i = 0; i < 1000 && !server.Commands().contains(QStringLiteral("QUIT")); ++i) QThread::msleep(10);
  EXPECT_TRUE(server.Commands().contains(QStringLiteral("QUIT")));
}

TEST(FtpClient, RefusedLoginAndUnreachableServerThrowWithTheirNumbers) {
  LoopbackFtpServer server("shop", "s3cret");
  ASSERT_TRUE(server.Listening());
  ftp::FtpClient c;
  Point(c, server.Port(), QStringLiteral("shop"), QStringLiteral("wrong"));
  try {
    c.Connect();
    FAIL() << "a wrong password connected";
  } catch (const ftp::FtpError& e) {
    // 67 is CURLE_LOGIN_DENIED. The text is compared by its beginning only, as libcurl's detail
    // may follow in brackets.
    EXPECT_EQ(e.Number(), ftp::kErrorBase + 67);  // login denied
    EXPECT_TRUE(e.Text().startsWith(QStringLiteral("FTP 서버가 사용자ID 또는 비밀번호를 거부하였습니다.")))
        << e.Text().toStdString();
    // The message may be shown to users, so the password that was tried must not appear in it.
    EXPECT_FALSE(e.Text().contains(QStringLiteral("wrong")));
  }
  EXPECT_EQ(c.State(), ftp::kStateNotConnected);

  // A port where nothing listens.
  QTcpServer probe;
  // Port 0 lets the system pick a free port; closing the probe leaves a number on which nothing
  // listens.
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 closed = probe.serverPort();
  probe.close();
  Point(c, closed, QStringLiteral("shop"), QStringLiteral("s3cret"));
  try {
    c.Connect();
    FAIL() << "connected to a closed port";
  } catch (const ftp::FtpError& e) {
    EXPECT_EQ(e.Number(), ftp::kErrorBase + 7);  // could not connect
  }
}

TEST(FtpClient, RefusesAnEmptyHostOrABadPortWithoutDialling) {
  ftp::FtpClient c;
  // Blanks only: Connect trims the address before testing it, so this counts as empty.
  c.ServerAddress = QStringLiteral("  ");
  EXPECT_THROW(c.Connect(), ftp::FtpError);
  // A valid address, so that the port is the only thing left to refuse.
  c.ServerAddress = QStringLiteral("127.0.0.1");
  c.ServerPort = 0;
  EXPECT_THROW(c.Connect(), ftp::FtpError);
  EXPECT_EQ(c.State(), ftp::kStateNotConnected);
}

TEST(FtpListing, ReadsUnixAndDosLinesWithNamesAndKinds) {
  // Eight lines go in and five entries come out: the total, the "." folder and the garbage line
  // are dropped. The samples cover a time and a year in the date column, a name with blanks, a
  // link and both DOS kinds.
  const QByteArray listing =
      "total 12\r\n"
      "drwxr-xr-x   2 shop     shop         4096 Jan 05 10:00 Good\r\n"
      "-rw-r--r--   1 shop     shop       123456 Dec 31  2023 사진 한 장.jpg\r\n"
      "lrwxrwxrwx   1 shop     shop           11 Mar  1 09:15 www -> public_html\r\n"
      "drwxr-xr-x   3 shop     shop         4096 Jan 05 10:00 .\r\n"
      "01-05-24  10:00AM       <DIR>          Customer\r\n"
      "01-05-24  10:01PM                 2048 a.b.txt\r\n"
      "garbage line\n";
  const QList<ftp::FtpEntry> e = ftp::ParseListing(listing);
  ASSERT_EQ(e.size(), 5);
  const std::pair<const char*, int> expected[] = {{"Good", ftp::kKindFolder}, {"사진 한 장.jpg", ftp::kKindFile},
                                                  {"www", ftp::kKindFile},    {"Customer", ftp::kKindFolder},
                                                  {"a.b.txt", ftp::kKindFile}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(e[i].Name, QString::fromUtf8(expected[i].first));
    EXPECT_EQ(e[i].Kind, expected[i].second) << expected[i].first;
  }
}

TEST(FtpListing, ALoneCarriageReturnEndsALineSoNoNameHoldsALineBreak) {
  const QList<ftp::FtpEntry> e =
      ftp::ParseListing("01-05-24  10:00AM  7 a.txt\r01-05-24  10:00AM  8 b.txt\n-rw-r--r-- 1 u g 1 Jan 05 10:00 c\r\r\n");
  // The lone CR after a.txt separates two entries. After "c" a CR and a CR LF follow; they become
  // two line ends, so the name keeps no CR and the empty lines add no entry.
  ASSERT_EQ(e.size(), 3);
  EXPECT_EQ(e[0].Name, "a.txt");
  EXPECT_EQ(e[1].Name, "b.txt");
  EXPECT_EQ(e[2].Name, "c");
}

// The real server: pyftpdlib on loopback.
class FtpClientOnServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion here makes GoogleTest skip the test body, so no test runs against a
    // server that did not start.
    ASSERT_TRUE(server_.Running()) << server_.Error().toStdString();
    Point(client_, server_.Port(), QStringLiteral("shop"), QStringLiteral("s3cret"));
    ASSERT_NO_THROW(client_.Connect());
  }
  // Without content the argument is a null array and nothing is written: the call merely gives the
  // path, and a file written there earlier keeps its content.
  QString Local(const QString& name, const QByteArray& content = {}) {
    const QString path = local_.filePath(name);
    if (!content.isNull()) {
      QFile f(path);
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(content);
    }
    return path;
  }
  static QByteArray Read(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, so comparing it with expected non-empty content
    // fails.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Members are destroyed in reverse order, so the client closes its connection while the server
  // object still exists.
  FtpTestServer server_;
  ftp::FtpClient client_;
  QTemporaryDir local_;
};

TEST_F(FtpClientOnServer, FoldersAreEnteredMadeAndListedAsPathsFromTheStartFolder) {
  EXPECT_EQ(client_.CurrentFolder(), QStringLiteral("/"));
  client_.CreateFolder(QStringLiteral("Good"));
  client_.ChangeFolder(QStringLiteral("Good"));
  client_.CreateFolder(QStringLiteral("20240105_a"));
  client_.ChangeFolder(QStringLiteral("20240105_a"));
  EXPECT_EQ(client_.CurrentFolder(), QStringLiteral("/Good/20240105_a"));
  // Looks at the server's disk, since CurrentFolder() only reports what the client remembers.
  EXPECT_TRUE(QFileInfo(server_.Path(QStringLiteral("Good/20240105_a"))).isDir());
  // "..", "\" and a path from the start folder; ".." never leaves it.
  client_.ChangeFolder(QStringLiteral(".."));
  EXPECT_EQ(client_.CurrentFolder(), QStringLiteral("/Good"));
  client_.ChangeFolder(QStringLiteral("\\Good\\20240105_a\\"));
  EXPECT_EQ(client_.CurrentFolder(), QStringLiteral("/Good/20240105_a"));
  // Four steps up from a depth of two: the two surplus ones are dropped and the result is the
  // start folder.
  client_.ChangeFolder(QStringLiteral("../../../.."));
  EXPECT_EQ(client_.CurrentFolder(), QStringLiteral("/"));
  const QList<ftp::FtpEntry> root = client_.ListFolder();
  ASSERT_EQ(root.size(), 1);
  EXPECT_EQ(root[0].Name, QStringLiteral("Good"));
  EXPECT_EQ(root[0].Kind, ftp::kKindFolder);

  // A missing folder is refused and the current folder stays.
  try {
    client_.ChangeFolder(QStringLiteral("/Nope"));
    FAIL() << "entered a missing folder";
  } catch (const ftp::FtpError& e) {
    // 9 is CURLE_REMOTE_ACCESS_DENIED, which libcurl gives when a folder cannot be entered. It
    // does not cost the connection, as the state check below confirms.
    EXPECT_EQ(e.Number(), ftp::kErrorBase + 9);
  }
  EXPECT_EQ(client_.CurrentFolder(), QStringLiteral("/"));
  EXPECT_EQ(client_.State(), ftp::kStateConnected);
  // A name with a line break would be a second command: refused before sending.
  EXPECT_THROW(client_.CreateFolder(QStringLiteral("x\r\nDELE y")), ftp::FtpError);
  EXPECT_EQ(server_.CountCommands(QStringLiteral("DELE")), 0);
}

TEST_F(FtpClientOnServer, AHangulFileIsSentListedReceivedByteForByteAndDeleted) {
  const QString name = QStringLiteral("고객 사진.jpg");
  QByteArray content;
  // Because 7 and 256 share no factor, the values run through all 256 bytes, line-break bytes and
  // zero included, so a transfer that converted text would be noticed.
  for (int i = 0; i < 70000; ++i) content.append(char(i * 7));
  client_.CreateFolder(QStringLiteral("Customer"));
  client_.ChangeFolder(QStringLiteral("Customer"));
  ASSERT_TRUE(client_.SendFile(Local(QStringLiteral("in.jpg"), content), name));
  EXPECT_EQ(Read(server_.Path(QStringLiteral("Customer/") + name)), content);
  const QList<ftp::FtpEntry> listed = client_.ListFolder(QStringLiteral("/Customer"));
  ASSERT_EQ(listed.size(), 1);
  EXPECT_EQ(listed[0].Name, name);
  EXPECT_EQ(listed[0].Kind, ftp::kKindFile);

  client_.ChangeFolder(QStringLiteral("/"));
  // Only a path so far; the file must come from ReceiveFile.
  const QString back = Local(QStringLiteral("받은 파일.jpg"));
  client_.ReceiveFile(QStringLiteral("Customer/") + name, back);
  EXPECT_EQ(Read(back), content);

  client_.DeleteFile(QStringLiteral("/Customer/") + name);
  EXPECT_FALSE(QFile::exists(server_.Path(QStringLiteral("Customer/") + name)));
  EXPECT_TRUE(client_.ListFolder(QStringLiteral("Customer")).isEmpty());
  // A folder is no file to delete, and a missing file is one error number.
  EXPECT_THROW(client_.DeleteFile(QStringLiteral("Customer")), ftp::FtpError);
  EXPECT_TRUE(QFileInfo(server_.Path(QStringLiteral("Customer"))).isDir());
  const QString none = Local(QStringLiteral("none.jpg"));
  try {
    client_.ReceiveFile(QStringLiteral("Customer/") + name, none);
    FAIL() << "received a missing file";
  } catch (const ftp::FtpError& e) {
    EXPECT_EQ(e.Number(), ftp::kErrRemoteFileMissing);
    // 19 is 0x13, so the constant is also pinned as the plain number a caller may compare with.
    EXPECT_EQ(e.Number(), 0x80042013L);
  }
  // The local file was opened before the transfer failed, yet nothing may remain under its name.
  EXPECT_FALSE(QFile::exists(none));
  EXPECT_EQ(client_.State(), ftp::kStateConnected);
}

TEST_F(FtpClientOnServer, ALargeFileReportsItsProgressUpToTheWholeSize) {
  const qint64 size = 20 * 1024 * 1024;
  QByteArray content(size, '\0');
  // Marks the start of each 4096-byte block with its number modulo 256, so that neighbouring
  // blocks differ.
  for (qint64 i = 0; i < size; i += 4096) content[i] = char(i / 4096);
  QList<qint64> done;
  // Below the lowest possible value, so a first report of 0 percent counts as rising.
  int lastPercent = -1;
  bool sizeKnown = true, monotonic = true;
  client_.OnProgress = [&](qint64 total, qint64 now, int percent) {
    // Every report of an upload has to carry the full size, including those made before libcurl
    // knows a total.
    if (total != size) sizeKnown = false;
    if (!done.isEmpty() && now < done.last()) monotonic = false;
    if (percent < lastPercent) monotonic = false;
    done << now;
    lastPercent = percent;
  };
  ASSERT_TRUE(client_.SendFile(Local(QStringLiteral("big.bin"), content), QStringLiteral("big.bin")));
  EXPECT_TRUE(sizeKnown);
  EXPECT_TRUE(monotonic);
  ASSERT_FALSE(done.isEmpty());
  EXPECT_EQ(done.last(), size);
  EXPECT_EQ(lastPercent, 100);
  EXPECT_GT(done.size(), 2);
  EXPECT_EQ(QFileInfo(server_.Path(QStringLiteral("big.bin"))).size(), size);
  const QString back = Local(QStringLiteral("back.bin"));
  // The recorded values belong to the upload, and the handler must not add the download's reports
  // to them.
  client_.OnProgress = nullptr;
  client_.ReceiveFile(QStringLiteral("big.bin"), back);
  // Comparing digests means that a mismatch prints two short values instead of 20 MiB.
  EXPECT_EQ(QCryptographicHash::hash(Read(back), QCryptographicHash::Sha256),
            QCryptographicHash::hash(content, QCryptographicHash::Sha256));
}

TEST_F(FtpClientOnServer, AFileOfTheSameNameIsReplacedOnlyWhenTheReplaceQuestionSaysSo) {
  // Sent before a handler is set, so this first upload asks nothing and does not count in asked.
  ASSERT_TRUE(client_.SendFile(Local(QStringLiteral("a.txt"), "old"), QStringLiteral("a.txt")));
  QStringList asked;
  int answer = 0;
  client_.OnReplace = [&](const QString& name) {
    asked << name;
    return answer;
  };
  EXPECT_FALSE(client_.SendFile(Local(QStringLiteral("b.txt"), "new"), QStringLiteral("a.txt")));
  EXPECT_EQ(Read(server_.Path(QStringLiteral("a.txt"))), QByteArray("old"));
  answer = 1;
  // No content is passed, so b.txt still holds the "new" written for the refused attempt.
  EXPECT_TRUE(client_.SendFile(Local(QStringLiteral("b.txt")), QStringLiteral("a.txt")));
  EXPECT_EQ(Read(server_.Path(QStringLiteral("a.txt"))), QByteArray("new"));
  // One question for the kept file and one for the replaced file.
  EXPECT_EQ(asked, QStringList({QStringLiteral("a.txt"), QStringLiteral("a.txt")}));
  // A new name asks nothing.
  EXPECT_TRUE(client_.SendFile(Local(QStringLiteral("b.txt")), QStringLiteral("c.txt")));
  EXPECT_EQ(asked.size(), 2);
}

// The stand-in: a transfer that stalls after a little. Disconnecting from the
// progress handler (as a window closing meanwhile does) stops it at the next
// report and closes the connection after it.
TEST(FtpClient, DisconnectDuringAStalledTransferAbortsItAndClosesTheConnection) {
  LoopbackFtpServer server("shop", "s3cret");
  ASSERT_TRUE(server.Listening());
  ftp::FtpClient c;
  Point(c, server.Port(), QStringLiteral("shop"), QStringLiteral("s3cret"));
  // A stall timeout would end the transfer with a different error number and hide whether the
  // abort works.
  c.StallSeconds = 600;  // only the abort may end it
  ASSERT_NO_THROW(c.Connect());
  QTemporaryDir dir;
  const QString local = dir.filePath(QStringLiteral("stall.bin"));
  int reports = 0;
  c.OnProgress = [&](qint64, qint64 done, int) {
    ++reports;
    // Waits until bytes have arrived, so that the disconnect falls into the running transfer and
    // not into its opening.
    if (done > 0) {
      c.Disconnect();
      EXPECT_EQ(c.State(), ftp::kStateBusy);  // closes once the transfer has stopped
    }
  };
  try {
    c.ReceiveFile(QStringLiteral("stall.bin"), local);
    FAIL() << "the stalled transfer succeeded";
  } catch (const ftp::FtpError& e) {
    // The abort surfaces as an error of ReceiveFile; Disconnect itself returns normally inside the
    // handler.
    EXPECT_EQ(e.Number(), ftp::kErrAborted);
  }
  // Run has closed the connection by the time the error reaches the caller.
  EXPECT_EQ(c.State(), ftp::kStateNotConnected);
  EXPECT_FALSE(QFile::exists(local));
  EXPECT_GT(reports, 0);
  // The server may notice the closed transfer a little later, so this polls for up to 1000 times
  // 10 ms, about ten seconds.
  for (int i = 0; i < 1000 && server.StalledTransfers() == 0; ++i) QThread::msleep(10);
  EXPECT_EQ(server.StalledTransfers(), 1);
}

}  // namespace
