/*
 * Installs a key twice against the test tenant and a fresh folder, comparing the settings file
 * with the SetupKeyCheck row after each run, then checks the hash function on its own.
 */
#include "database/SetupKey.h"

#include "core/DBConnect.h"
#include "tests/support/MarrowbyTest.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using SetupKeyTest = MarrowbyTest;

TEST_F(SetupKeyTest, InitWritesOneKeyPerTenantAndKeepsAKeyAlreadyThere) {
  QTemporaryDir folder;
  const QString settings = folder.filePath(QStringLiteral("Marrowby.settings"));
  adodb::Connection conn;
  conn.Engine = gDBEngine;
  conn.ConnectionString = TenantConnectionString();
  QString error;
  ASSERT_TRUE(database::InstallSetupKey(conn, settings, &error)) << error.toStdString();
  const QByteArray key = database::SetupKeyOf(settings);
  ASSERT_EQ(key.size(), 32);
  // The right side is the empty set: neither group nor others may read the file.
  EXPECT_EQ(QFile::permissions(settings) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
  EXPECT_EQ(Scalar("SELECT KeyCheck FROM SetupKeyCheck").toString(), database::SetupKeyCheck(key));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SetupKeyCheck").toInt(), 1);

  // Run again for the same folder: the key stays, so values sealed with it stay readable.
  ASSERT_TRUE(database::InstallSetupKey(conn, settings, &error));
  EXPECT_EQ(database::SetupKeyOf(settings), key);
  // Still one row, since the second run replaces the check instead of adding another.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SetupKeyCheck").toInt(), 1);

  // The check tells keys apart and never is the key.
  EXPECT_NE(database::SetupKeyCheck(QByteArray(32, 'k')), database::SetupKeyCheck(key));
  EXPECT_NE(database::SetupKeyCheck(key), QString::fromLatin1(key.toBase64()));
  // Five bytes are not a key's length, so no check is made.
  EXPECT_TRUE(database::SetupKeyCheck(QByteArray(5, 'k')).isEmpty());
}

}  // namespace
