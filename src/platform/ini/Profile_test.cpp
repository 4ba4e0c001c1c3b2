/*
 * Tests the INI functions on real files in a temporary folder, and the cp949 helpers they rest on.
 * Most cases write through WriteString and read back through GetString; where the bytes on disk
 * matter, the file is written or read directly with QFile.
 */
#include "Cp949.h"
#include "Profile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One folder per test, removed with its contents when the test ends. `path` must stay declared
// after `dir`, as its initializer uses it.
struct Ini {
  QTemporaryDir dir;
  QString path = dir.path() + QStringLiteral("/t.ini");
};

TEST(Profile, SectionsAndKeysIgnoreCase) {
  Ini ini;
  ASSERT_TRUE(profile::WriteString("Login", "LoginID", "kim", ini.path));
  EXPECT_EQ(profile::GetString("LOGIN", "loginid", "", ini.path), "kim");
  ASSERT_TRUE(profile::WriteString("login", "LOGINID", "lee", ini.path));
  EXPECT_EQ(profile::GetString("Login", "LoginID", "", ini.path), "lee");
  EXPECT_EQ(profile::Sections(ini.path), QStringList{"Login"});
  // The second write used "LOGINID", yet the key keeps the spelling it was first written with.
  EXPECT_EQ(profile::Keys("LOGIN", ini.path), QStringList{"LoginID"});
}

TEST(Profile, MissingFileSectionOrKeyGivesDefault) {
  Ini ini;
  EXPECT_EQ(profile::GetString("A", "B", "", ini.path), "");
  // Gives the next two lookups a file that exists: one then lacks the key, the other the section.
  profile::WriteString("A", "X", "1", ini.path);
  EXPECT_EQ(profile::GetString("A", "B", "dflt", ini.path), "dflt");
  EXPECT_EQ(profile::GetString("Z", "X", "", ini.path), "");
}

TEST(Profile, KoreanTextIsCp949OnDiskAndRoundTrips) {
  Ini ini;
  const QString value = QStringLiteral("노르보 렌탈 강남점");
  ASSERT_TRUE(profile::WriteString("Shop", "Name", value, ini.path));
  QFile f(ini.path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray raw = f.readAll();
  EXPECT_TRUE(raw.contains(cp949::Encode(value)));
  // Reading back alone would also pass if both directions used UTF-8, so the raw bytes are
  // checked.
  EXPECT_FALSE(raw.contains(value.toUtf8()));
  EXPECT_EQ(profile::GetString("shop", "name", "", ini.path), value);
}

TEST(Profile, KeepsOtherLinesAndAddsToTheRightSection) {
  Ini ini;
  {
    QFile f(ini.path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The blank line before [Server] is the point of this input: the new key must land above it,
    // and the comment before the first section must survive.
    f.write("; installed\r\n[Login]\r\nOWNREGNO=123-45-67890\r\n\r\n[Server]\r\nHOST=db1\r\n");
  }
  profile::WriteString("LOGIN", "SID", "1", ini.path);
  EXPECT_EQ(profile::GetString("Login", "OWNREGNO", "", ini.path), "123-45-67890");
  EXPECT_EQ(profile::GetString("Login", "SID", "", ini.path), "1");
  EXPECT_EQ(profile::GetString("Server", "HOST", "", ini.path), "db1");
  QFile f(ini.path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray text = f.readAll();
  EXPECT_TRUE(text.startsWith("; installed\r\n[Login]\r\nOWNREGNO=123-45-67890\r\nSID=1\r\n"));
}

TEST(Profile, ValuesAreCutAt1023Bytes) {
  Ini ini;
  profile::WriteString("A", "Long", QString(2000, u'x'), ini.path);
  EXPECT_EQ(profile::GetString("A", "Long", "", ini.path).size(), 1023);
  // A Hangul syllable is two bytes and is never split.
  profile::WriteString("A", "Han", QString(600, QChar(0xAC00)), ini.path);
  // 511 syllables take 1022 bytes; the 512th would need 1024, so one byte of the limit stays
  // unused.
  EXPECT_EQ(profile::GetString("A", "Han", "", ini.path).size(), 511);
}

TEST(Cp949, ByteCountsAndTruncation) {
  // `cut3` is the length in characters after a cut to 3 bytes. "가나" keeps one syllable, as the
  // second would make 4 bytes; "a가b" keeps two characters, 1 + 2 bytes.
  struct Case { QString text; int bytes; int cut3; };
  const Case cases[] = {
      {"", 0, 0}, {"abc", 3, 3}, {QStringLiteral("가나"), 4, 1}, {QStringLiteral("a가b"), 4, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp949::ByteCount(c.text), c.bytes) << c.text.toStdString();
    EXPECT_EQ(cp949::Truncate(c.text, 3).size(), c.cut3) << c.text.toStdString();
  }
  EXPECT_EQ(cp949::Decode(cp949::Encode(QStringLiteral("한글 ABC 123"))), QStringLiteral("한글 ABC 123"));
}

}  // namespace
