/*
 * Runs the transfer dialog against a loopback FTP server and checks the three ends of each
 * transfer: what the user saw, what the server holds and what the opener got back. Most tests go
 * through Transfer, which fills the dialog by member and control name, shows it modally and
 * records its state once the work has ended. Success closes the dialog by itself, while a failed
 * or declined transfer leaves it open, so Seen::open tells the two apart. The clock is fixed
 * because the server folder is named after the day.
 */
#include "bulletin/dlgFTPFileTrans.h"

#include "bulletin/BoardWindow.h"
#include "bulletin/testing/FtpStoreTest.h"
#include "core/PictureUpload.h"
#include "customers/dlgUpdateCustomer.h"
#include "goods/dlgUpdateGood_Sub.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/ftp/testing/LoopbackFtpServer.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTimer>

namespace {

// The dialog's own question, asked before sending. The FTP component has a question with the same
// title but other words, so comparing the text shows which of them asked.
const QString kTransferReplaceText =
    QStringLiteral("서버에 이미 동일한 파일이 있습니다. 'a.jpg' 기존 파일을 이 파일로 바꾸시겠습니까?");

class FtpTransferTest : public FtpStoreTest {
 protected:
  void SetUp() override {
    FtpStoreTest::SetUp();
    // DatedFolder takes its day from the application clock, so uploads here land in folders
    // beginning "20240105_".
    FixClock(QStringLiteral("2024-01-05 10:00"));
  }
  // What the dialog showed when its work had ended, and whether it stayed open.
  struct Seen {
    QString status, progress, title;
    int percent = -1;
    bool open = false;
  };
  // Opens the dialog as an opener does and records how it ended; a dialog
  // left open is closed with its close button.
  Seen Transfer(int action, const QString& pFrm, const QString& fileNm, const QString& fileSize,
               const QString& ownFile = QString()) {
    Seen seen;
    // Registered before ShowModal, which does not return until the dialog is gone.
    OnModal(QStringLiteral("dlgFTPFileTrans"), [&](Form& f) {
      auto& d = static_cast<dlgFTPFileTrans&>(f);
      // Read before the close button is used, so open is false only when the dialog closed itself.
      seen = {d.lblStatusNm->text(), d.LblStatus->text(), d.LblTitle(1)->text(), d.PB->value(), d.IsLoaded()};
      // The button is ignored while gBusy is set, so this closes the dialog only if the transfer
      // has given up its busy flag.
      if (d.IsLoaded()) d.BtnTopFunc_Click(1);
    });
    Form* d = forms::GetByName(QStringLiteral("dlgFTPFileTrans"));
    forms::SetMember(d, "pAction", action);
    // Comes back as the outcome's control after a delete; the delete test relies on it by filling
    // txtUpdate(5).
    forms::SetMember(d, "pControl", 5);
    forms::SetMember(d, "pFrm", pFrm);
    forms::SetMember(d, "pOwnFile", ownFile);
    forms::SetControlText(d, QStringLiteral("LblFileNm"), fileNm);
    // What this text means depends on the action: a local path to save to for 3, the file's name
    // for 4. An upload does not read it.
    forms::SetControlText(d, QStringLiteral("LblFileSize"), fileSize);
    d->ShowModal();
    // The dialog holds the busy flag from connecting until the transfer ends; a count left over
    // would block the close button and later hidden deletes.
    EXPECT_EQ(gBusy, 0);
    return seen;
  }
};

TEST_F(FtpTransferTest, APictureOfTheGoodsEditorLandsInItsDatedFolderAndTheReplaceQuestionGuardsIt) {
  // The editor is the opener here: the Tag of its picture frame receives the stored name after an
  // upload.
  auto& editor = forms::Get<dlgUpdateGood_Sub>();
  QObject* frame = editor.PlImgSource(0);
  const QString picture = LocalFile(QStringLiteral("a.jpg"), QByteArray(2048, 'a'));
  Seen seen;
  // SendPicture opens the dialog itself, so this handler stands in for the one in Transfer. It
  // closes nothing, as a successful upload is expected to close on its own.
  OnModal(QStringLiteral("dlgFTPFileTrans"), [&](Form& f) {
    auto& d = static_cast<dlgFTPFileTrans&>(f);
    seen = {d.lblStatusNm->text(), d.LblStatus->text(), d.LblTitle(1)->text(), d.PB->value(), d.IsLoaded()};
    EXPECT_EQ(d.LblFileSize->text(), QStringLiteral("2KB"));
  });
  EXPECT_EQ(pictureupload::SendPicture(QStringLiteral("dlgUpdateGood_Sub"), picture, picture, frame),
            QStringLiteral("/Good/20240105_a/a.jpg"));
  EXPECT_EQ(frame->property("Tag").toString(), QStringLiteral("/Good/20240105_a/a.jpg"));
  EXPECT_EQ(OnServer(QStringLiteral("Good/20240105_a/a.jpg")), QByteArray(2048, 'a'));
  EXPECT_EQ(seen.status, QStringLiteral("파일 전송완료!!!"));
  EXPECT_EQ(seen.progress, QStringLiteral("2KB / 2KB"));
  EXPECT_EQ(seen.percent, 100);
  EXPECT_FALSE(seen.open);
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join(u'|').toStdString();
  EXPECT_EQ(gBusy, 0);

  // Another record's picture of the name and day: a folder of its own, no question.
  LocalFile(QStringLiteral("a.jpg"), QByteArray(3000, 'b'));
  frame->setProperty("Tag", QStringLiteral("before"));
  // "before" matches none of the day's candidate folders, so the upload must make its own.
  // "20240105_a" is taken, which makes the second candidate "20240105_a_2" the first free one.
  seen = Transfer(0, QStringLiteral("dlgUpdateGood_Sub"), picture, QStringLiteral("3KB"), QStringLiteral("before"));
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join(u'|').toStdString();
  EXPECT_FALSE(seen.open);
  EXPECT_EQ(frame->property("Tag").toString(), QStringLiteral("/Good/20240105_a_2/a.jpg"));
  EXPECT_EQ(OnServer(QStringLiteral("Good/20240105_a/a.jpg")), QByteArray(2048, 'a'));
  EXPECT_EQ(OnServer(QStringLiteral("Good/20240105_a_2/a.jpg")), QByteArray(3000, 'b'));

  // The record's own file again: No leaves the server and the frame alone.
  const QString own = QStringLiteral("/Good/20240105_a/a.jpg");
  frame->setProperty("Tag", own);
  Answer(vb::vbNo);
  // The own file now equals the first candidate's path and exists on the server, which is the one
  // case where the dialog asks.
  seen = Transfer(0, QStringLiteral("dlgUpdateGood_Sub"), picture, QStringLiteral("3KB"), own);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().title, QStringLiteral("파일 바꾸기 확인"));
  EXPECT_EQ(LastMessage().text, kTransferReplaceText);
  EXPECT_EQ(LastMessage().buttons, vb::vbYesNo);
  // Declining ends the work without the closing wait, and the status keeps its first text.
  EXPECT_TRUE(seen.open);
  EXPECT_EQ(seen.status, QStringLiteral("파일 전송중..."));
  EXPECT_EQ(OnServer(QStringLiteral("Good/20240105_a/a.jpg")), QByteArray(2048, 'a'));
  EXPECT_EQ(frame->property("Tag").toString(), own);
  // The two sends are those of the earlier uploads; the declined one stopped before sending.
  EXPECT_EQ(server_.CountCommands(QStringLiteral("STOR")), 2);

  // Yes replaces it and hands the place back.
  ClearMessages();
  Answer(vb::vbYes);
  seen = Transfer(0, QStringLiteral("dlgUpdateGood_Sub"), picture, QStringLiteral("3KB"), own);
  // Only one question appears: after Yes the dialog deletes the old file before sending, so the
  // component finds nothing to ask about.
  EXPECT_EQ(MessageTexts(), QStringList{kTransferReplaceText});
  EXPECT_FALSE(seen.open);
  EXPECT_EQ(OnServer(QStringLiteral("Good/20240105_a/a.jpg")), QByteArray(3000, 'b'));
  EXPECT_EQ(frame->property("Tag").toString(), QStringLiteral("/Good/20240105_a/a.jpg"));

  // Another day makes another folder and asks nothing.
  ClearMessages();
  FixClock(QStringLiteral("2024-01-06 09:00"));
  // The own file lies in a folder of the 5th, and the candidates now begin with "20240106_". None
  // matches, so a new folder is made and the old file is not touched.
  seen = Transfer(0, QStringLiteral("dlgUpdateGood_Sub"), picture, QStringLiteral("3KB"), own);
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join(u'|').toStdString();
  EXPECT_EQ(frame->property("Tag").toString(), QStringLiteral("/Good/20240106_a/a.jpg"));
}

// Each opener has its store folder and its place for what comes back.
TEST_F(FtpTransferTest, EachOpenerGetsItsStoreFolderAndTheFileKeepsItsName) {
  auto& customer = forms::Get<dlgUpdateCustomer>();
  auto& notice = static_cast<BoardWindow&>(*forms::GetByName(QStringLiteral("frmBoardNotice")));
  auto& board = static_cast<BoardWindow&>(*forms::GetByName(QStringLiteral("frmBoardFree")));
  struct Case {
    QString pFrm, file, stored;
    // A function rather than a value, because the place must be read after the transfer has filled
    // it.
    std::function<QString()> handedBack;
  } cases[] = {
      {QStringLiteral("dlgUpdateCustomer"), QStringLiteral("고객 사진.jpg"),
       QStringLiteral("/Customer/20240105_고객 사진/고객 사진.jpg"),
       [&] { return customer.PlImgSource(0)->property("Tag").toString(); }},
      {QString(), QStringLiteral("공지.v2.pdf"), QStringLiteral("/notice/20240105_공지.v2/공지.v2.pdf"),
       [&] { return notice.gServerFileNm; }},
      {QStringLiteral("frmBoardFree"), QStringLiteral("README"), QStringLiteral("/board/20240105_README/README"),
       [&] { return board.gServerFileNm; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file.toStdString());
    // The content is the file's own name, so a file stored under another case's path would be
    // noticed.
    const QString local = LocalFile(k.file, k.file.toUtf8());
    const Seen seen = Transfer(0, k.pFrm, local, QStringLiteral("KB"));
    EXPECT_FALSE(seen.open);
    EXPECT_EQ(k.handedBack(), k.stored);
    // Drops the leading "/", since the server's paths are given relative to its root.
    EXPECT_EQ(OnServer(k.stored.mid(1)), k.file.toUtf8());
  }
  // An opener that registered no store folder gets nothing sent.
  const Seen seen = Transfer(0, QStringLiteral("frmUnknown"), LocalFile(QStringLiteral("x.txt"), "x"), QStringLiteral("KB"));
  EXPECT_TRUE(seen.open);
  // Still the three sends of the cases above: an empty store folder ends the upload before any
  // folder is entered or made.
  EXPECT_EQ(server_.CountCommands(QStringLiteral("STOR")), 3);
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join(u'|').toStdString();
}

TEST_F(FtpTransferTest, AnUnreachableServerGivesBothMessagesAndWritesNothingBack) {
  // Listening on port 0 gets a free port from the system; closing the probe leaves a port number
  // where nobody answers.
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const QString closed = QString::number(probe.serverPort());
  probe.close();
  UseServer(closed, kStoreUser, kStorePassword);
  auto& editor = forms::Get<dlgUpdateCustomer>();
  // An earlier value, so that a wrong hand-back would show as a change and not just as an empty
  // Tag.
  editor.PlImgSource(0)->setProperty("Tag", QStringLiteral("/Customer/old/old.jpg"));
  const QString picture = LocalFile(QStringLiteral("a.jpg"), "picture");
  const Seen seen = Transfer(0, QStringLiteral("dlgUpdateCustomer"), picture, QStringLiteral("KB"));
  // The first message is raised inside FtpConnect with the reason; the second is the dialog's own
  // hint, shown by Connect when FtpConnect returns false.
  ASSERT_EQ(Messages().size(), 2) << MessageTexts().join(u'|').toStdString();
  EXPECT_EQ(Messages()[0].title, kProgramTitle + QStringLiteral(" - 오류!!!"));
  EXPECT_TRUE(Messages()[0].text.startsWith(QStringLiteral("☞ : FTP 서버에 연결할 수 없습니다.")))
      << Messages()[0].text.toStdString();
  EXPECT_EQ(Messages()[1].title, QStringLiteral("FTP 서비스 연결"));
  EXPECT_EQ(Messages()[1].text, QStringLiteral("FTP서비스에 연결되지 않습니다.!!\r\n\r\n"
                                               "환경설정을 확인하시거나 보안프로그램이 있다면 실행하여 주십시오.!!!"));
  EXPECT_EQ(Messages()[1].icon, vb::vbCritical);
  EXPECT_TRUE(seen.open);
  EXPECT_EQ(seen.status, QStringLiteral("파일 전송중..."));
  EXPECT_EQ(editor.PlImgSource(0)->property("Tag").toString(), QStringLiteral("/Customer/old/old.jpg"));
  EXPECT_FALSE(IsFormLoaded(QStringLiteral("dlgFTPFileTrans")));  // the close button closed it
}

TEST_F(FtpTransferTest, DownloadDeleteAndTheHiddenDeleteOfTheBoards) {
  PutOnServer(QStringLiteral("board/20240105_a/a.txt"), "attachment");
  auto& board = static_cast<BoardWindow&>(*forms::GetByName(QStringLiteral("frmBoardFree")));
  board.txtUpdate(5)->setText(QStringLiteral("a.txt"));
  // The control starts with a name and a Tag so that the delete further down has something to
  // clear.
  board.txtUpdate(5)->setProperty("Tag", QStringLiteral("/board/20240105_a/a.txt"));

  const QString local = Home() + QStringLiteral("/받은 a.txt");
  // For a download the third argument is the remote path and the fourth the local file to write.
  Seen seen = Transfer(3, QStringLiteral("frmBoardFree"), QStringLiteral("/board/20240105_a/a.txt"), local);
  EXPECT_EQ(seen.title, QStringLiteral("파일 다운로드"));
  EXPECT_EQ(seen.status, QStringLiteral("파일 다운로드 완료!!!"));
  EXPECT_FALSE(seen.open);
  QFile f(local);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("attachment"));

  // pAction 2 keeps the design captions and does nothing.
  const int logins = server_.CountCommands(QStringLiteral("USER"));
  seen = Transfer(2, QStringLiteral("frmBoardFree"), QStringLiteral("x"), QStringLiteral("y"));
  EXPECT_TRUE(seen.open);
  EXPECT_EQ(seen.title, QStringLiteral("파일전송"));
  EXPECT_EQ(server_.CountCommands(QStringLiteral("USER")), logins);

  // The delete finds the folder by the path's last separator: the file "a"
  // of a folder with "a" in its name is no trouble.
  seen = Transfer(4, QStringLiteral("frmBoardFree"), QStringLiteral("/board/20240105_a/a.txt"), QStringLiteral("a.txt"));
  EXPECT_EQ(seen.title, QStringLiteral("파일 삭제"));
  EXPECT_EQ(seen.status, QStringLiteral("파일 삭제완료!!!"));
  EXPECT_FALSE(QFile::exists(server_.Path(QStringLiteral("board/20240105_a/a.txt"))));
  // The Deleted outcome carries control 5 from Transfer, and the board empties the text and Tag of
  // that control.
  EXPECT_TRUE(board.txtUpdate(5)->text().isEmpty());
  EXPECT_TRUE(board.txtUpdate(5)->property("Tag").toString().isEmpty());

  PutOnServer(QStringLiteral("board/20240105_b/b"), "b");
  auto& hidden = forms::Get<dlgFTPFileTrans>();
  // A blank name still connects but sends no delete, so the one DELE counted next is that of the
  // visible delete above.
  EXPECT_FALSE(hidden.RemoteDelFile(QStringLiteral("board/20240105_b"), QStringLiteral("  ")));
  EXPECT_EQ(server_.CountCommands(QStringLiteral("DELE")), 1);
  // The folder is passed without its leading "/", which RemoteDelFile adds. It looks like a folder
  // of the day (eight digits and "_"), so it is removed as well once it is empty.
  EXPECT_TRUE(hidden.RemoteDelFile(QStringLiteral("board/20240105_b"), QStringLiteral("b")));
  EXPECT_FALSE(QFile::exists(server_.Path(QStringLiteral("board/20240105_b/b"))));
  EXPECT_FALSE(hidden.isVisible());
  EXPECT_EQ(gBusy, 0);
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join(u'|').toStdString();
  // The hidden delete neither shows nor closes the dialog, so the test unloads it itself.
  hidden.Unload();
}

// A store that refuses the file (full, or not taking the name): the user is
// told which, the opener keeps what it had and the server keeps nothing of
// the upload, so the next one of the name takes the day's first folder.
TEST_F(FtpTransferTest, ARefusedSendSaysWhyAndLeavesNothingBehind) {
  auto& goods = forms::Get<dlgUpdateGood_Sub>();
  auto& board = static_cast<BoardWindow&>(*forms::GetByName(QStringLiteral("frmBoardFree")));
  // Both openers start with an old value, so every case can check that a refused send changed
  // neither of them.
  goods.PlImgSource(0)->setProperty("Tag", QStringLiteral("/Good/old/old.jpg"));
  board.gServerFileNm = QStringLiteral("/board/old/old.txt");
  const struct {
    const char* pFrm;
    const char* store;
    const char* reply;
    const char* text;
  } cases[] = {
      {"dlgUpdateGood_Sub", "Good", "552 Insufficient storage space.",
       "☞ : FTP 서버의 저장 공간이 부족하여 파일을 저장하지 못했습니다."},
      {"frmBoardFree", "board", "552 Insufficient storage space.",
       "☞ : FTP 서버의 저장 공간이 부족하여 파일을 저장하지 못했습니다."},
      {"frmBoardFree", "board", "553 File name not allowed.", "☞ : FTP 서버가 이 파일 이름으로 저장하는 것을 거부하였습니다."},
      {"dlgUpdateGood_Sub", "Good", "550 Permission denied.", "☞ : FTP 서버가 파일 저장을 거부하였습니다."},
  };
  const QString local = LocalFile(QStringLiteral("a.jpg"), QByteArray(4096, 'a'));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    ClearMessages();
    // Only the sending of the file is refused; connecting and making the folder still work, so
    // there is a folder to clean up each time.
    server_.RefuseStores(c.reply);
    const Seen seen = Transfer(0, QString::fromLatin1(c.pFrm), local, QStringLiteral("4KB"));
    // One message, from the upload's error handler; the connection hint of the unreachable server
    // does not appear, as connecting succeeded.
    ASSERT_EQ(Messages().size(), 1) << MessageTexts().join(u'|').toStdString();
    EXPECT_EQ(Messages()[0].title, kProgramTitle + QStringLiteral(" - 오류!!!"));
    EXPECT_TRUE(Messages()[0].text.startsWith(QString::fromUtf8(c.text))) << Messages()[0].text.toStdString();
    EXPECT_TRUE(seen.open);
    EXPECT_EQ(seen.status, QStringLiteral("파일 전송중..."));
    EXPECT_EQ(goods.PlImgSource(0)->property("Tag").toString(), QStringLiteral("/Good/old/old.jpg"));
    EXPECT_EQ(board.gServerFileNm, QStringLiteral("/board/old/old.txt"));
    // The whole store folder must be empty, not just free of the file: the folder that the upload
    // made has to go too, or the next try would move on to "_2".
    EXPECT_TRUE(QDir(server_.Path(QString::fromLatin1(c.store))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(gBusy, 0);
  }
  // The disk fills up while the file arrives: the server's own answer.
  server_.RefuseStores({});
  server_.FillStoreAfter(10000);
  {
    ClearMessages();
    // 300000 bytes are far more than the 10000 let through, so the failure falls in the middle of
    // the file and a part may already be stored.
    const QString large = LocalFile(QStringLiteral("b.jpg"), QByteArray(300000, 'b'));
    const Seen seen = Transfer(0, QStringLiteral("frmBoardFree"), large, QStringLiteral("293KB"));
    ASSERT_EQ(Messages().size(), 1) << MessageTexts().join(u'|').toStdString();
    EXPECT_TRUE(Messages()[0].text.startsWith(QStringLiteral("☞ : FTP 서버와의 연결이 전송 중에 끊어졌습니다.")))
        << Messages()[0].text.toStdString();
    EXPECT_TRUE(seen.open);
    EXPECT_EQ(board.gServerFileNm, QStringLiteral("/board/old/old.txt"));
    // Here the cleanup has to delete any partial file before it can remove the folder, and to
    // connect again if the failure ended the first connection.
    EXPECT_TRUE(QDir(server_.Path(QStringLiteral("board"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
  }
  server_.FillStoreAfter(-1);
  ClearMessages();
  Transfer(0, QStringLiteral("dlgUpdateGood_Sub"), local, QStringLiteral("4KB"));
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join(u'|').toStdString();
  // The first folder and not "20240105_a_2" shows that the refused uploads of the same name left
  // nothing in the way.
  EXPECT_EQ(goods.PlImgSource(0)->property("Tag").toString(), QStringLiteral("/Good/20240105_a/a.jpg"));
  EXPECT_EQ(OnServer(QStringLiteral("Good/20240105_a/a.jpg")), QByteArray(4096, 'a'));
}

TEST(FtpTransferText, ProgressIsShownInWholeKilobytes) {
  EXPECT_EQ(dlgFTPFileTrans::ProgressText(1048576, 2097152), QStringLiteral("1024KB / 2048KB"));
  // The division drops the remainder: 1023 / 1024 is 0, while 1048576 / 1024 above is exactly
  // 1024.
  EXPECT_EQ(dlgFTPFileTrans::ProgressText(1023, 1023), QStringLiteral("0KB / 0KB"));
  // Only the part after the last dot is cut, so "a.b.jpg" gives "a.b".
  EXPECT_EQ(dlgFTPFileTrans::DatedFolder(QDate(2024, 1, 5), QStringLiteral("a.b.jpg")), QStringLiteral("20240105_a.b"));
}

// The stand-in: a download that stalls. Closing the window meanwhile stops
// the transfer and the dialog closes once it has.
TEST_F(FtpTransferTest, ClosingTheDialogDuringAStalledTransferAbortsIt) {
  LoopbackFtpServer stall("shop", "s3cret");
  ASSERT_TRUE(stall.Listening());
  // The name and password must be those the server was built with, or the transfer would fail at
  // login and never stall.
  UseServer(QString::number(stall.Port()), QStringLiteral("shop"), QStringLiteral("s3cret"));
  // The window is closed once the transfer runs (the timer fires while the
  // transfer lets the message loop run).
  QTimer closer;
  closer.setInterval(20);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    // Waits until the server has received the download command; an earlier close would test an
    // aborted connection instead of a stalled transfer.
    if (!stall.Commands().contains(QStringLiteral("RETR stall.bin"))) return;
    closer.stop();
    // While the dialog works, the close is refused but remembered and the connection is dropped.
    // The transfer then unwinds and Form_Activate unloads the dialog.
    if (Form* d = forms::Find(QStringLiteral("dlgFTPFileTrans"))) d->close();
  });
  closer.start();
  const QString local = Home() + QStringLiteral("/stall.bin");
  const Seen seen = Transfer(3, QString(), QStringLiteral("stall.bin"), local);
  EXPECT_FALSE(seen.open);
  EXPECT_FALSE(IsFormLoaded(QStringLiteral("dlgFTPFileTrans")));
  // The aborted download must not leave a partial file under the local name.
  EXPECT_FALSE(QFile::exists(local));
  // The server may notice the dropped connection later than the dialog does, so the count is
  // polled for up to 1000 times 10 ms, about ten seconds.
  for (int i = 0; i < 1000 && stall.StalledTransfers() == 0; ++i) QThread::msleep(10);
  EXPECT_EQ(stall.StalledTransfers(), 1);
  // A close that the user asked for is not reported as an error.
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join(u'|').toStdString();
}

}  // namespace
