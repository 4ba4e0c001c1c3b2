/*
 * Checks how a stored file name becomes a web address and when a file still counts as named by the
 * database. The address cases sit in a table of host, stored name and expected address, where an
 * empty result means that no address is given. The other tests use the MarrowbyTest fixture,
 * writing rows with Exec or an installation setting before asking storedfiles again.
 */
#include "bulletin/StoredFiles.h"

#include "core/InstallSettings.h"
#include "tests/support/MarrowbyTest.h"

namespace {

TEST(StoredFileAddress, OnlyALeadingWebRootFolderIsLeftOut) {
  // A first folder "www" goes only when a path follows it, so "/www" alone stays. The match is on
  // the whole folder in lower case: "wwwroot" and "WWW" are kept. A "\www" at the end of the host
  // goes too. An empty host, a blank name or a ".." step gives an empty address.
  struct Case {
    const char *host, *stored, *address;
  } cases[] = {
      {"files.example.kr", "/board/20240310_www_guide/www_guide.txt",
       "http://files.example.kr/board/20240310_www_guide/www_guide.txt"},
      {"files.example.kr", "/www/board/20240310_a/a.txt", "http://files.example.kr/board/20240310_a/a.txt"},
      {"files.example.kr", "\\www\\Customer\\a b.jpg", "http://files.example.kr/Customer/a b.jpg"},
      {"files.example.kr\\www", "\\Good\\2012\\a.jpg", "http://files.example.kr/Good/2012/a.jpg"},
      {"files.example.kr", "/wwwroot/www/a.jpg", "http://files.example.kr/wwwroot/www/a.jpg"},
      {"files.example.kr", "/Good/www/a.jpg", "http://files.example.kr/Good/www/a.jpg"},
      {"files.example.kr", "\\WWW\\a.jpg", "http://files.example.kr/WWW/a.jpg"},
      {"files.example.kr", "/www", "http://files.example.kr/www"},
      {"", "/board/a.txt", ""},
      {"files.example.kr", "  ", ""},
      {"files.example.kr", "/board/../../etc/passwd", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(storedfiles::WebAddress(QString::fromUtf8(c.host), QString::fromUtf8(c.stored)), QString::fromUtf8(c.address))
        << c.stored;
}

class StoredFileRowsTest : public MarrowbyTest {};

// A file is named while any post, item or customer names it.
TEST_F(StoredFileRowsTest, AFileIsNamedByAnyRowOfTheFourTables) {
  const QString file = QStringLiteral("/board/20240310_a/a.txt");
  EXPECT_FALSE(storedfiles::Named(file));
  EXPECT_FALSE(storedfiles::Named(QString()));
  // Each statement takes the file as its one bound value, in the column that its table uses:
  // ServerFileNm, ImgPath or Img_Path.
  const char* const namers[] = {
      "INSERT INTO Board_Notice (G_Id, Subject, Contents, RegDt, ServerFileNm) VALUES (1, 's', 'c', '2024-03-10 12:00:00', ?)",
      "INSERT INTO Board_Board1 (G_Key, G_Id, G_Step, G_Depth, Subject, Contents, RegDt, ServerFileNm) "
      "VALUES (1, 1, 1, 0, 's', 'c', '2024-03-10 12:00:00', ?)",
      "INSERT INTO Good_Sub (GoodNm, ImgPath) VALUES ('카메라', ?)",
      "INSERT INTO Customer (CustNm, Img_Path) VALUES ('홍길동', ?)",
  };
  // Kept in the order of namers, since one index picks from both; a further table needs an entry
  // in each and a higher loop bound.
  const char* const clear[] = {"DELETE FROM Board_Notice", "DELETE FROM Board_Board1", "DELETE FROM Good_Sub",
                               "DELETE FROM Customer"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(namers[i]);
    Exec(namers[i], {file});
    EXPECT_TRUE(storedfiles::Named(file));
    // The folder differs only by its "_2", so a loose match on the beginning would show here.
    EXPECT_FALSE(storedfiles::Named(QStringLiteral("/board/20240310_a_2/a.txt")));
    // Emptied before the next round, so that each round rests on one table alone.
    Exec(clear[i]);
    EXPECT_FALSE(storedfiles::Named(file));
  }
}

// A licensee hosted on a web server keeps the store below its web root.
TEST_F(StoredFileRowsTest, TheInstallationsWebRootIsLeftOutOfTheAddressToo) {
  SetInstallSetting(QStringLiteral("FtpWebRoot"), QStringLiteral("\\public_html\\"));
  EXPECT_EQ(storedfiles::WebAddress(QStringLiteral("shop.example.kr"), QStringLiteral("/public_html/board/20240310_a/a.txt")),
            QStringLiteral("http://shop.example.kr/board/20240310_a/a.txt"));
  // "public_html" begins this folder's name but is not the whole of it, so nothing is cut.
  EXPECT_EQ(storedfiles::WebAddress(QStringLiteral("shop.example.kr"), QStringLiteral("/public_html_old/a.txt")),
            QStringLiteral("http://shop.example.kr/public_html_old/a.txt"));
}

}  // namespace
