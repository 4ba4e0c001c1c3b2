// The fixture of the file-store tests: a real FTP server (pyftpdlib) on
// loopback with a Hangul account, named in the settings as the licensee's
// file server.
#pragma once
#include "platform/ftp/FtpClient.h"
#include "platform/ftp/testing/FtpTestServer.h"
#include "settings/ModGetSetupData.h"
#include "settings/SetupSecrets.h"
#include "tests/support/MarrowbyTest.h"

#include <QDir>
#include <QFile>

class FtpStoreTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    ASSERT_TRUE(server_.Running()) << server_.Error().toStdString();
    UseServer(QString::number(server_.Port()), kStoreUser, kStorePassword);
  }

  // The settings of the file server, as the settings dialog stores them.
  void UseServer(const QString& port, const QString& user, const QString& password) {
    Exec("DELETE FROM Setup");
    Exec("INSERT INTO Setup (SetupNo, RFTP_HOST, RFTP_PORT, RFTP_USER, RFTP_PASS, RFTP_PASSIVE) VALUES (1, ?, ?, ?, ?, '1')",
         {server_.Host(), port, user, ProtectSetupSecret(password)});
    GetSetupData();
  }

  // A local file of the test's home.
  QString LocalFile(const QString& name, const QByteArray& content) {
    const QString path = Home() + u'/' + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return path;
  }
  // A file put straight into the server's folder.
  void PutOnServer(const QString& remote, const QByteArray& content) {
    const QString path = server_.Path(remote);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  }
  QByteArray OnServer(const QString& remote) const {
    QFile f(server_.Path(remote));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  const QString kStoreUser = QStringLiteral("렌탈샵");
  const QString kStorePassword = QStringLiteral("비밀번호#1");
  FtpTestServer server_{kStoreUser, kStorePassword};
};
