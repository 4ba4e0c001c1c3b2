#include "FtpClient.h"
#include "testing/LoopbackFtpServer.h"

#include <gtest/gtest.h>

namespace {

void Point(ftp::FtpClient& c, quint16 port, const QString& user, const QString& password) {
  c.ServerAddress = QStringLiteral("127.0.0.1");
  c.ServerPort = port;
  c.UserName = user;
  c.Password = password;
  c.PassiveMode = true;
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
  EXPECT_EQ(server.Logins(), 1);
  // QUIT arrives from the handle's cleanup; give the server a moment to log it.
  for (int i = 0; i < 100 && !server.Commands().contains(QStringLiteral("QUIT")); ++i) QThread::msleep(10);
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
    EXPECT_EQ(e.Number(), ftp::kErrorBase + 67);  // login denied
    EXPECT_TRUE(e.Text().startsWith(QStringLiteral("FTP 서버가 사용자ID 또는 비밀번호를 거부하였습니다.")))
        << e.Text().toStdString();
    EXPECT_FALSE(e.Text().contains(QStringLiteral("wrong")));
  }
  EXPECT_EQ(c.State(), ftp::kStateNotConnected);

  // A port where nothing listens.
  QTcpServer probe;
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
  c.ServerAddress = QStringLiteral("  ");
  EXPECT_THROW(c.Connect(), ftp::FtpError);
  c.ServerAddress = QStringLiteral("127.0.0.1");
  c.ServerPort = 0;
  EXPECT_THROW(c.Connect(), ftp::FtpError);
  EXPECT_EQ(c.State(), ftp::kStateNotConnected);
}

}  // namespace
