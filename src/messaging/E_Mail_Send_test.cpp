/*
 * Tests the compose window through its real opener, SendEMailGrid, which blocks while the window
 * is shown. A test therefore registers a callback first; the callback marks rows, sends and checks
 * the live window, and the checks on drafts, messages and saved files follow once the opener
 * returns. Two fixtures share this machinery: one on the plain program environment, the other with
 * a file server that holds the attachments. Drafts pile up in one recorder for the length of a
 * test, so a second showing is read at the next index.
 */
#include "messaging/E_Mail_Send.h"

#include "bulletin/testing/FtpStoreTest.h"
#include "core/Globals.h"
#include "messaging/MailTestKit.h"
#include "messaging/ModMakeEMail.h"
#include "platform/forms/FormRegistry.h"
#include "platform/ftp/FtpClient.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"
#include "tests/support/TypeText.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace vb;
using messaging::SendEMailGrid;

// The trailing space belongs to the message; the comparisons are exact, so trimming it here would
// fail them.
const QString kDownloadFailText = QStringLiteral("파일을 다운로드 실패!!! : FTP서버에 파일이 없거나 잘못된 경로입니다. ");

// The compose window opened as the lists and order forms open it, driven by
// the test while it is shown; the drafts it hands over are recorded.
template <class Base>
class ComposeFixture : public Base {
 protected:
  // The base must be set up before the login, which works on the environment it prepares.
  void SetUp() override {
    Base::SetUp();
    this->LoginAs(0);
  }
  // Several tests leave the compose window loaded on purpose, and a failed assertion can do so
  // too. The forms are unloaded while the base environment still stands; forms that are not loaded
  // are skipped.
  void TearDown() override {
    for (const char* name : {"E_Mail_GroupSelect", "E_Mail_Send"})
      if (Form* f = forms::Find(QString::fromLatin1(name))) f->Unload();
    Base::TearDown();
  }
  // The new key is read back as the highest GroupCd, which holds as long as keys ascend and
  // nothing else inserts in between.
  qint64 AddCategory(const QString& name) {
    this->Exec("INSERT INTO MailGroupMst (GroupNm) VALUES (?)", {name});
    return this->Scalar("SELECT MAX(GroupCd) FROM MailGroupMst").toLongLong();
  }
  void AddTemplate(qint64 category, const QString& subject, const QString& body) {
    this->Exec("INSERT INTO MailGroupSub (GroupCd, GSubNm, GBody) VALUES (?, ?, ?)", {category, subject, body});
  }
  // Must run before the window is opened, because the callback is what acts during the modal
  // showing. The function is captured by copy, since it is called after this method has returned.
  // Resetting shown_ lets a second showing in the same test prove itself instead of passing on the
  // first one's flag.
  void Drive(const std::function<void(E_Mail_Send&)>& drive) {
    shown_ = false;
    this->OnModal("E_Mail_Send", [this, drive](Form& f) {
      shown_ = true;
      drive(static_cast<E_Mail_Send&>(f));
    });
  }
  // List mode over the addresses given, one grid row each.
  void ListMode(const QStringList& addresses, const std::function<void(E_Mail_Send&)>& drive) {
    // The source grid stands in for the caller's list: names in column 1, addresses in column 2,
    // which are the two column numbers passed to SendEMailGrid. Grid rows count from 1 and the
    // list from 0, so addresses[0] lands in row 1 beside "이름1".
    Spread source(nullptr);
    source.SetMaxCols(2);
    source.SetMaxRows(int(addresses.size()));
    for (int r = 0; r < addresses.size(); ++r) {
      source.SetText(1, r + 1, QStringLiteral("이름%1").arg(r + 1));
      source.SetText(2, r + 1, addresses[r]);
    }
    Drive(drive);
    SendEMailGrid(&source, 1, 2, QString(), QString());
    EXPECT_TRUE(shown_);
  }
  // Single mode with the attachments given as (remote path, file name).
  void SingleMode(const QList<QPair<QString, QString>>& files, const std::function<void(E_Mail_Send&)>& drive) {
    // Ten pairs of remote path and file name, flattened: file i takes slots 2i and 2i+1, so the
    // third file sits in 4 and 5. Unused slots stay empty. A test may pass at most ten files,
    // since an eleventh would index past the end.
    QStringList pairs(20);
    for (int i = 0; i < files.size(); ++i) {
      pairs[2 * i] = files[i].first;
      pairs[2 * i + 1] = files[i].second;
    }
    Drive(drive);
    SendEMailGrid(nullptr, 0, 0, QStringLiteral("홍길동"), QStringLiteral("hong@x.kr"), pairs);
    EXPECT_TRUE(shown_);
  }
  // Asks the form registry by name and not the window reference, so it can be called after a send
  // that may have unloaded the window.
  static bool Open() { return forms::IsLoaded(QStringLiteral("E_Mail_Send")); }
  QString Folder() const { return this->Home() + QStringLiteral("/TempMailAtteFile"); }
  // A file that cannot be opened reads as empty, just like an empty file, so tests that care about
  // absence use QFile::exists instead.
  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Being a fixture member, it is in place before SetUp runs and keeps its drafts across showings.
  mailtest::DraftRecorder recorder_;
  // Guards against a test that passes because its callback, and the checks inside it, did not run.
  bool shown_ = false;
};

using ComposeTest = ComposeFixture<MarrowbyTest>;
using ComposeFtpTest = ComposeFixture<FtpStoreTest>;

// --- recipients and templates --------------------------------------------------------

// A list's customers go in Bcc, so that none reads another's address; the
// shop's own address is the To.
TEST_F(ComposeTest, RemovedRowsAreLeftOutOfTheRecipientsInGridOrder) {
  // The To address comes from the shop's settings; ReadSetup has to follow the insert so that the
  // program picks up the new row.
  Exec("INSERT INTO Setup (SetupNo, T_Email) VALUES (1, 'shop@x.kr')");
  ReadSetup();
  AddTemplate(1, "안내", "본문");
  ListMode({"a@x.kr", "b@x.kr", "c@x.kr"}, [&](E_Mail_Send& w) {
    EXPECT_TRUE(w.PLSingle->isHidden());
    w.fpSpread_ButtonClicked(4, 2);
    w.Form_KeyDown(Qt::Key_F2, {});  // F2 sends
    EXPECT_FALSE(Open());
  });
  ASSERT_EQ(recorder_.drafts().size(), 1);
  EXPECT_EQ(recorder_.drafts()[0].to, "shop@x.kr");
  EXPECT_EQ(recorder_.drafts()[0].bcc, "a@x.kr,c@x.kr");
  EXPECT_EQ(recorder_.drafts()[0].subject, "안내");

  // Every row removed: no Bcc, and still a draft.
  ListMode({"a@x.kr", "b@x.kr"}, [&](E_Mail_Send& w) {
    EXPECT_EQ(w.fpSpread->MaxRows(), 2);  // a fresh window
    w.fpSpread_ButtonClicked(4, 1);
    w.fpSpread_ButtonClicked(4, 2);
    w.BtnFunc(0)->click();
  });
  ASSERT_EQ(recorder_.drafts().size(), 2);
  EXPECT_EQ(recorder_.drafts()[1].to, "shop@x.kr");
  EXPECT_EQ(recorder_.drafts()[1].bcc, "");
  EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(u'|').toStdString();
}

// The window waits for the mail program: when it refuses the draft, the user
// is told and the window stays with its recipients, so that nothing is lost.
TEST_F(ComposeTest, AMailProgramThatFailsKeepsTheWindowOpen) {
  AddTemplate(1, "안내", "본문");
  // Makes the registered mail program report failure after it has received the link, which is why
  // one draft is recorded although the send counts as failed.
  recorder_.desktop().SetHandlerStatus(1);
  ListMode({"a@x.kr"}, [&](E_Mail_Send& w) {
    w.BtnFunc_Click(0);
    EXPECT_TRUE(Open());
    EXPECT_EQ(w.fpSpread->MaxRows(), 1);
    // The busy count must be back at zero on the failure path too, or the program would stay in
    // its waiting state behind the message.
    EXPECT_EQ(gBusy, 0);
    w.Unload();
  });
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("메일 프로그램이 메일을 열지 못했습니다.!!!\r\n\r\n"
                                                       "메일 프로그램의 설정을 확인하신후 다시 발송하여 주십시오.")});
  EXPECT_EQ(LastMessage().title, "Email 발송");
  EXPECT_EQ(recorder_.drafts().size(), 1);  // it reached the program, which failed
}

// Category 1, 기타분류, exists without being added here. The template inserted second is listed first,
// so the list does not follow insertion order. The body loses its outer blanks and shows "\n" line
// ends in the label, while the draft gets "\r\n" back.
TEST_F(ComposeTest, TheFirstCategoryAndItsFirstTemplateAreChosenAndAnEmptyCategoryGivesNoSubject) {
  AddTemplate(1, "하반기 안내", "둘째 본문");
  AddTemplate(1, "견적 안내", "  안녕하세요.\r\n견적을 보내드립니다.  ");
  const qint64 empty = AddCategory("빈분류");
  ListMode({"a@x.kr"}, [&](E_Mail_Send& w) {
    EXPECT_EQ(w.CbGroup->currentText(), "기타분류");
    ASSERT_EQ(w.CbSubJect->count(), 2);
    EXPECT_EQ(w.CbSubJect->currentText(), "견적 안내");
    EXPECT_EQ(w.lblBody->text(), "안녕하세요.\n견적을 보내드립니다.");
    w.CbSubJect->setCurrentIndex(1);
    EXPECT_EQ(w.lblBody->text(), "둘째 본문");
    w.CbSubJect->setCurrentIndex(0);
    // What the template manager changed shows once it closes; the chosen template stays chosen.
    OnModal("E_Mail_GroupSelect", [&](Form&) { AddTemplate(1, "가을 안내", "새 본문"); });
    // The button opens the template manager modally; the callback registered above plays the user
    // who adds a template there. The count going from 2 to 3 shows the reload, and the unchanged
    // subject shows that the choice outlives it.
    w.BtnAdd->click();
    EXPECT_EQ(w.CbSubJect->count(), 3);
    EXPECT_EQ(w.CbSubJect->currentText(), "견적 안내");
    EXPECT_EQ(w.lblBody->text(), "안녕하세요.\n견적을 보내드립니다.");
    w.BtnFunc_Click(0);
  });
  ASSERT_EQ(recorder_.drafts().size(), 1);
  EXPECT_EQ(recorder_.drafts()[0].subject, "견적 안내");
  EXPECT_EQ(recorder_.drafts()[0].body, "안녕하세요.\r\n견적을 보내드립니다.");

  ListMode({"a@x.kr"}, [&](E_Mail_Send& w) {
    w.CbGroup->setCurrentIndex(w.CbGroup->findData(empty));
    // An empty category still yields one entry, a placeholder. Its text must not leak into the
    // mail: the draft below goes out with an empty subject and body.
    EXPECT_EQ(w.CbSubJect->count(), 1);
    EXPECT_EQ(w.CbSubJect->currentText(), "등록된 양식없음");
    EXPECT_EQ(w.lblBody->text(), "");
    w.BtnFunc_Click(0);
  });
  ASSERT_EQ(recorder_.drafts().size(), 2);
  EXPECT_EQ(recorder_.drafts()[1].subject, "");
  EXPECT_EQ(recorder_.drafts()[1].body, "");
}

// Differs from an empty category: with no category there is not even the placeholder entry, so
// nothing is selected and the send is refused before a draft is made.
TEST_F(ComposeTest, WithoutAnyCategoryTheSendAsksForASubject) {
  Exec("DELETE FROM MailGroupMst");
  ListMode({"a@x.kr"}, [&](E_Mail_Send& w) {
    EXPECT_EQ(w.CbGroup->count(), 0);
    EXPECT_EQ(w.CbSubJect->count(), 0);
    w.BtnFunc_Click(0);
    EXPECT_TRUE(Open());
    w.Form_KeyDown(Qt::Key_Escape, {});
    EXPECT_FALSE(Open());
  });
  EXPECT_TRUE(recorder_.drafts().isEmpty());
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text, "메일발송 : 전송하실 메일 제목을 선택하여 주십시오.!!!");
  EXPECT_EQ(Messages()[0].title, "메일발송");
  EXPECT_EQ(Messages()[0].icon, vbCritical);
}

TEST_F(ComposeTest, SingleModeTakesTheAddressAsTypedWithinItsByteLimits) {
  SingleMode({}, [&](E_Mail_Send& w) {
    EXPECT_TRUE(w.PlMuti->isHidden());
    w.txtUpdate(0)->clear();
    w.txtUpdate(0)->setFocus();
    // Twenty-five syllables fill the name field, so not even a single Latin letter fits after
    // them.
    testsupport::TypeText(w.txtUpdate(0), QString(25, u'가'));
    testsupport::TypeText(w.txtUpdate(0), QStringLiteral("a"));
    EXPECT_EQ(w.txtUpdate(0)->text(), QString(25, u'가'));
    w.txtUpdate(1)->clear();
    w.txtUpdate(1)->setFocus();
    // The 8 characters of the address plus 142 fillers make 150, which fills the field; the
    // syllable typed next is dropped.
    testsupport::TypeText(w.txtUpdate(1), QStringLiteral("kim@x.kr") + QString(142, u'k'));
    testsupport::TypeText(w.txtUpdate(1), QStringLiteral("가"));
    EXPECT_EQ(w.txtUpdate(1)->text().size(), 150);
    // Replaces the address the opener passed, so the draft's To proves that the field is read at
    // the time of sending.
    w.txtUpdate(1)->setText(QStringLiteral("kim@x.kr"));
    // No attachment rows: the draft, and the window stays.
    w.BtnFunc_Click(0);
    EXPECT_TRUE(Open());
  });
  ASSERT_EQ(recorder_.drafts().size(), 1);
  EXPECT_EQ(recorder_.drafts()[0].to, "kim@x.kr");
  EXPECT_TRUE(recorder_.drafts()[0].attachments.isEmpty());
}

// --- attachments from the file store ---------------------------------------------------

TEST_F(ComposeFtpTest, MarkedRowsArriveOverOneConnectionAndAreAttachedInRowOrder) {
  // The explicit length is needed because the text contains a zero byte, at which a plain C string
  // would end. The 19 covers 18 written bytes and the literal's closing zero, so the content also
  // ends in a zero byte.
  const QByteArray quote("%PDF-1.4 \x00\x01\xff quote", 19);
  const QByteArray photo(70000, '\x7f');
  PutOnServer(QStringLiteral("Customer/20300101_견적/견적서.pdf"), quote);
  PutOnServer(QStringLiteral("Good/a/b/사진.jpg"), photo);
  PutOnServer(QStringLiteral("Good/a/b/unmarked.txt"), "x");
  QDir().mkpath(Folder());
  QFile stale(Folder() + QStringLiteral("/지난번.pdf"));
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.close();
  // The first remote path has a leading slash and the others have none; both forms must find the
  // file. Rows 2 and 4 point to the same remote file under different names, so a wrongly fetched
  // row shows up under its own name.
  SingleMode({{"/Customer/20300101_견적/견적서.pdf", "견적서.pdf"},
              {"Good/a/b/unmarked.txt", "unmarked.txt"},
              {"Good/a/b/사진.jpg", "사진.jpg"},
              {"Good/a/b/unmarked.txt", "removed.txt"}},
             [&](E_Mail_Send& w) {
               // The clicks on rows 1, 3 and 4 use columns 1, 3 and 2, since a click in any of
               // these marks the row.
               w.fpSpreadFile_Click(1, 1);
               w.fpSpreadFile_Click(3, 3);
               w.fpSpreadFile_Click(2, 4);
               // Removal outweighs the mark: row 4 stays marked underneath but must not be
               // fetched.
               w.fpSpreadFile_ButtonClicked(4, 4);  // marked, then removed
               w.fpSpreadFile_Click(2, 2);
               w.fpSpreadFile_Click(2, 2);  // marked and unmarked again
               EXPECT_TRUE(w.IsMarked(1));
               EXPECT_FALSE(w.IsMarked(2));
               w.BtnFunc_Click(0);
               EXPECT_FALSE(Open());
             });
  ASSERT_EQ(recorder_.drafts().size(), 1);
  EXPECT_EQ(recorder_.drafts()[0].to, "hong@x.kr");
  EXPECT_EQ(recorder_.drafts()[0].attachments,
            (QStringList{Folder() + QStringLiteral("/견적서.pdf"), Folder() + QStringLiteral("/사진.jpg")}));
  EXPECT_EQ(Read(Folder() + QStringLiteral("/견적서.pdf")), quote);
  EXPECT_EQ(Read(Folder() + QStringLiteral("/사진.jpg")), photo);
  EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("/unmarked.txt")));
  EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("/removed.txt")));
  EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("/지난번.pdf")));  // the folder was emptied
  // PASS is sent once per login, so counting it counts connections: one for the two files.
  EXPECT_EQ(server_.CountCommands(QStringLiteral("PASS")), 1);
  EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(u'|').toStdString();
  EXPECT_EQ(gBusy, 0);
}

// Rows 1 and 2 fail for different reasons, a missing file and a missing folder, yet give the same
// message. Row 3 comes last to show that a failure does not end the loop.
TEST_F(ComposeFtpTest, AMissingFileOrFolderIsToldOnceEachAndTheOtherRowStillArrives) {
  PutOnServer(QStringLiteral("Customer/ok.pdf"), "ok");
  SingleMode({{"Customer/none.pdf", "none.pdf"}, {"NoFolder/deeper/a.pdf", "a.pdf"}, {"Customer/ok.pdf", "ok.pdf"}},
             [&](E_Mail_Send& w) {
               for (int row = 1; row <= 3; ++row) w.fpSpreadFile_Click(2, row);
               w.BtnFunc_Click(0);
             });
  ASSERT_EQ(Messages().size(), 2) << MessageTexts().join(u'|').toStdString();
  for (const ShownMessage& m : Messages()) {
    EXPECT_EQ(m.text, kDownloadFailText);
    EXPECT_EQ(m.title, "파일 다운로드 실패!!!");
    EXPECT_EQ(m.icon, vbCritical);
  }
  ASSERT_EQ(recorder_.drafts().size(), 1);
  EXPECT_EQ(recorder_.drafts()[0].attachments, QStringList{Folder() + QStringLiteral("/ok.pdf")});
  // Each failed file dropped the connection, which the next row made again.
  EXPECT_EQ(server_.CountCommands(QStringLiteral("PASS")), 3);
}

// Without a connection the remaining rows are not tried: the two messages both come from the first
// row, where three attempts would give six. The window stays open, with the progress panel hidden
// again.
TEST_F(ComposeFtpTest, AServerThatIsDownIsToldOnceAndTheDraftGoesWithoutAttachments) {
  server_.Stop();
  SingleMode({{"Customer/a.pdf", "a.pdf"}, {"Customer/b.pdf", "b.pdf"}, {"Customer/c.pdf", "c.pdf"}},
             [&](E_Mail_Send& w) {
               for (int row = 1; row <= 3; ++row) w.fpSpreadFile_Click(2, row);
               w.BtnFunc_Click(0);
               EXPECT_TRUE(Open());
               EXPECT_TRUE(w.PlFileDownLoad->isHidden());
             });
  ASSERT_EQ(Messages().size(), 2) << MessageTexts().join(u'|').toStdString();
  EXPECT_EQ(Messages()[0].title, kProgramTitle + QStringLiteral(" - 오류!!!"));
  EXPECT_EQ(Messages()[1].text, "FTP서비스에 연결되지 않습니다.!!\r\n\r\n"
                                "환경설정을 확인하시거나 보안프로그램이 있다면 실행하여 주십시오.!!!");
  EXPECT_EQ(Messages()[1].title, "FTP 서비스 연결");
  ASSERT_EQ(recorder_.drafts().size(), 1);
  EXPECT_TRUE(recorder_.drafts()[0].attachments.isEmpty());
  EXPECT_EQ(gBusy, 0);
}

TEST_F(ComposeFtpTest, ProgressReachesTheWholeFileAndTheWindowIgnoresItsKeysMeanwhile) {
  PutOnServer(QStringLiteral("Good/big.bin"), QByteArray(300 * 1024, 'b'));
  QStringList texts;
  QList<int> values;
  bool heldOpen = true;
  SingleMode({{"Good/big.bin", "big.bin"}}, [&](E_Mail_Send& w) {
    w.fpSpreadFile_Click(2, 1);
    // The window's own handler is kept and called first, so the label and the bar already show the
    // current step when they are read.
    const auto shown = w.XceedFtp->OnProgress;
    w.XceedFtp->OnProgress = [&, shown](qint64 size, qint64 done, int percent) {
      shown(size, done, percent);
      texts << w.LblStatus->text();
      values << w.PB->value();
      EXPECT_FALSE(w.PlFileDownLoad->isHidden());
      // Tries Escape and two buttons in the middle of the transfer; closing now would destroy the
      // window whose send is still running. heldOpen gathers the result over repeated calls, and
      // the check that values is not empty proves that there was at least one.
      w.Form_KeyDown(Qt::Key_Escape, {});
      w.BtnFunc(1)->click();
      w.BtnTopFunc(1)->click();
      heldOpen = heldOpen && Open();
    };
    w.BtnFunc_Click(0);
  });
  EXPECT_TRUE(heldOpen);
  ASSERT_FALSE(values.isEmpty());
  EXPECT_EQ(values.last(), 100);
  // 300 * 1024 bytes divided by 1024 gives the 300KB on both sides.
  EXPECT_EQ(texts.last(), "300KB / 300KB");
  ASSERT_EQ(recorder_.drafts().size(), 1);
  EXPECT_EQ(Read(Folder() + QStringLiteral("/big.bin")).size(), 300 * 1024);
}

TEST_F(ComposeFtpTest, LocalNamesStayInTheFolderAndRepeatedNamesGetANumber) {
  struct Row {
    const char* name;
    const char* remote;
    const char* content;
    const char* saved;  // empty: a failed row
  } rows[] = {
      {"../x.txt", "Customer/x.txt", "x", "x.txt"},
      {"a/b.txt", "Customer/b.txt", "b", "b.txt"},
      {"..", "Customer/dots", "dots", ""},
      {"a.txt", "Customer/a1.txt", "first", "a.txt"},
      {"a.txt", "Good/a2.txt", "second", "a (2).txt"},
  };
  QList<QPair<QString, QString>> files;
  for (const Row& r : rows) {
    PutOnServer(QString::fromUtf8(r.remote), r.content);
    files << qMakePair(QString::fromUtf8(r.remote), QString::fromUtf8(r.name));
  }
  SingleMode(files, [&](E_Mail_Send& w) {
    for (int row = 1; row <= int(std::size(rows)); ++row) w.fpSpreadFile_Click(2, row);
    w.BtnFunc_Click(0);
  });
  QStringList expected;
  for (const Row& r : rows) {
    if (!*r.saved) continue;
    const QString path = Folder() + u'/' + QString::fromUtf8(r.saved);
    expected << path;
    EXPECT_EQ(Read(path), QByteArray(r.content)) << r.name;
  }
  ASSERT_EQ(recorder_.drafts().size(), 1);
  EXPECT_EQ(recorder_.drafts()[0].attachments, expected);
  // This is where "../x.txt" would have landed had the name been joined to the folder unchanged.
  EXPECT_FALSE(QFile::exists(Home() + QStringLiteral("/x.txt")));
  EXPECT_EQ(MessageTexts(), QStringList{kDownloadFailText});  // no replace question
}

TEST_F(ComposeFtpTest, AFileThatCouldNotBeDeletedIsKeptOnNoAndReplacedOnYes) {
  PutOnServer(QStringLiteral("Customer/keep.txt"), "new");
  PutOnServer(QStringLiteral("Customer/swap.txt"), "new");
  QDir().mkpath(Folder());
  // Each QFile closes at the end of its pass, which flushes "old" to disk before the window looks
  // at the folder.
  for (const char* name : {"keep.txt", "swap.txt", "gone.txt"}) {
    QFile f(Folder() + u'/' + QString::fromLatin1(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  // Answers are queued and used in the order of the questions: No for keep.txt in row 1, Yes for
  // swap.txt in row 2.
  Answer(vbNo);
  Answer(vbYes);
  SingleMode({{"Customer/keep.txt", "keep.txt"}, {"Customer/swap.txt", "swap.txt"}}, [&](E_Mail_Send& w) {
    // Set before the send, which is when the folder is emptied. It reports failure for keep.txt
    // and swap.txt without touching them, and really deletes gone.txt.
    w.RemoveFile = [](const QString& path) { return path.endsWith(QLatin1String("/gone.txt")) && QFile::remove(path); };
    w.fpSpreadFile_Click(2, 1);
    w.fpSpreadFile_Click(2, 2);
    w.BtnFunc_Click(0);
  });
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_EQ(Messages()[0].text, "이 폴더에 이미 파일이 있습니다. 'keep.txt' 기존 파일을 이 파일로 바꾸시겠습니까?");
  EXPECT_EQ(Messages()[0].title, "파일 바꾸기 확인");
  // No skips the fetch but not the attachment: the old file stays and is still listed in the draft
  // below.
  EXPECT_EQ(Read(Folder() + QStringLiteral("/keep.txt")), "old");
  EXPECT_EQ(Read(Folder() + QStringLiteral("/swap.txt")), "new");
  EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("/gone.txt")));
  ASSERT_EQ(recorder_.drafts().size(), 1);
  EXPECT_EQ(recorder_.drafts()[0].attachments,
            (QStringList{Folder() + QStringLiteral("/keep.txt"), Folder() + QStringLiteral("/swap.txt")}));
}

TEST_F(ComposeFtpTest, AFolderThatCannotBeMadeIsToldAndNothingIsFetched) {
  PutOnServer(QStringLiteral("Customer/a.pdf"), "a");
  // A plain file under the folder's name makes creating the directory fail. No login follows, as
  // the zero PASS count shows, and the draft still goes out without attachments.
  QFile blocker(Folder());  // a file where the folder should be
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  SingleMode({{"Customer/a.pdf", "a.pdf"}}, [&](E_Mail_Send& w) {
    w.fpSpreadFile_Click(2, 1);
    w.BtnFunc_Click(0);
    EXPECT_TRUE(Open());
  });
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text, "첨부파일 폴더를 만들 수 없습니다. (" + Folder() + ")");
  EXPECT_EQ(server_.CountCommands(QStringLiteral("PASS")), 0);
  ASSERT_EQ(recorder_.drafts().size(), 1);
  EXPECT_TRUE(recorder_.drafts()[0].attachments.isEmpty());
}

}  // namespace
