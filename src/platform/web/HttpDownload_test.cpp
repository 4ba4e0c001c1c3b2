/*
 * Runs downloads against a loopback server and a fresh temporary folder for each test, checking
 * the bytes saved, what the folder holds afterwards and whether requests reached the server. The
 * fixture serves one picture and two redirects, and a test can add routes of its own. The server
 * answers on its own thread, because the download blocks the test's.
 */
#include "HttpDownload.h"
#include "TestHttpServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class HttpDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    server_.Route("/pic.jpg", QByteArray("\xff\xd8picture", 9), "image/jpeg");
    ASSERT_TRUE(server_.Start());
    // The port is chosen when the server starts, so the redirect's address can be built only after
    // Start(); routes may still be added then.
    web::TestHttpServer::Reply moved;
    moved.status = 302;
    moved.location = server_.Url("/pic.jpg").toLatin1();
    server_.Route("/moved", moved);
    web::TestHttpServer::Reply toFile;
    toFile.status = 302;
    toFile.location = "file:///etc/hostname";
    server_.Route("/to-file", toFile);
  }

  QTemporaryDir dir_;
  web::TestHttpServer server_;
};

}  // namespace

TEST_F(HttpDownloadTest, FetchesIntoTheFolderAndFollowsWebRedirects) {
  ASSERT_TRUE(web::DownloadToFolder(server_.Url("/pic.jpg"), dir_.path(), "a.jpg"));
  EXPECT_EQ(ReadAll(dir_.filePath("a.jpg")), QByteArray("\xff\xd8picture", 9));

  ASSERT_TRUE(web::DownloadToFolder(server_.Url("/moved"), dir_.path(), "a.jpg"));  // replaces the file
  EXPECT_EQ(ReadAll(dir_.filePath("a.jpg")), QByteArray("\xff\xd8picture", 9));

  // The server matches the path as sent, so the route is the percent-encoded form: 상 is EC 83 81,
  // 품 is ED 92 88 and the blank is 20. The file on disk keeps the plain name.
  server_.Route("/%EC%83%81%ED%92%88%201.jpg", "named");
  ASSERT_TRUE(web::DownloadToFolder(server_.Url("/상품 1.jpg"), dir_.path(), "상품 1.jpg"));
  EXPECT_EQ(ReadAll(dir_.filePath("상품 1.jpg")), "named");
}

TEST_F(HttpDownloadTest, FailuresLeaveNoFileBehind) {
  QString error;
  EXPECT_FALSE(web::DownloadToFolder(server_.Url("/missing.jpg"), dir_.path(), "b.jpg", &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(web::DownloadToFolder(server_.Url("/to-file"), dir_.path(), "c.jpg"));
  EXPECT_FALSE(web::DownloadToFolder("http://127.0.0.1:1/x.jpg", dir_.path(), "d.jpg"));
  // Hidden files count too, as the temporary file's name starts with a dot.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

TEST_F(HttpDownloadTest, RefusesOtherSchemesAndNamesOutsideTheFolder) {
  const QString url = server_.Url("/pic.jpg");
  struct Case {
    QString url, name;
  } cases[] = {
      {"file:///etc/hostname", "x"}, {"ftp://127.0.0.1/x", "x"}, {"127.0.0.1/pic.jpg", "x"},
      {url, "../x.jpg"},             {url, ".."},               {url, "sub/x.jpg"},
      {url, "sub\\x.jpg"},           {url, ""},
  };
  // The first three cases fail on the address, the other five on the name.
  for (const Case& c : cases) {
    EXPECT_FALSE(web::DownloadToFolder(c.url, dir_.path(), c.name)) << c.url.toStdString() << " " << c.name.toStdString();
  }
  EXPECT_FALSE(web::DownloadToFolder(url, dir_.filePath("no-such-folder"), "x.jpg"));
  // The refusals have to come before a request is sent.
  EXPECT_EQ(server_.Requests().size(), 0);
}

TEST_F(HttpDownloadTest, ReplacesALinkInsteadOfWritingThroughIt) {
  QTemporaryDir outside;
  const QString victim = outside.filePath("victim.txt");
  QFile f(victim);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("keep");
  f.close();
  ASSERT_TRUE(QFile::link(victim, dir_.filePath("pic.jpg")));

  // The rename replaces the link's own directory entry, so the file it pointed to keeps its text.
  ASSERT_TRUE(web::DownloadToFolder(server_.Url("/pic.jpg"), dir_.path(), "pic.jpg"));
  EXPECT_EQ(ReadAll(victim), "keep");
  EXPECT_FALSE(QFileInfo(dir_.filePath("pic.jpg")).isSymLink());
}
