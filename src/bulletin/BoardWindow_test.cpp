/*
 * Drives the notice board and the free board through the window's own click handlers, then checks
 * the widgets, the message boxes, the database and, for attachments, the file store. BoardTest
 * prepares two staff members and no file server; BoardAttachmentTest prepares one staff member on
 * top of a file store. Answers to message boxes and file dialogs are queued before the click that
 * raises them, because the click runs the dialog to its end. The clock is fixed in both fixtures,
 * so periods, stamps and the dated folders of stored files can be compared exactly.
 */
#include "bulletin/BoardWindow.h"

#include "bulletin/testing/FtpStoreTest.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TestHooks.h"
#include "platform/grid/Spread.h"
#include "shell/DocPane1.h"
#include "core/BoardPictures.h"
#include "tests/support/BrowserCatcher.h"
#include "tests/support/TypeText.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <functional>
#include <thread>

namespace {

// Opens a board as the menu does and runs its first activation.
BoardWindow& OpenBoard(const char* name) {
  // The cast is unchecked, so the name must be that of one of the two boards. Tests read the grid
  // straight after this function, without a search of their own, so loading and activating have to
  // fill the list.
  auto* f = static_cast<BoardWindow*>(forms::GetByName(QString::fromLatin1(name)));
  f->Load();
  f->Activate();
  return *f;
}

// Compares the key column as text, row by row from 1. A post that is not listed gives 0, which is
// no data row, so callers look up posts they know to be on the list.
int RowOfPost(BoardWindow& b, int key) {
  for (int r = 1; r <= b.fpSpread->MaxRows(); ++r)
    if (b.fpSpread->GetText(b.ColKey(), r) == QString::number(key)) return r;
  return 0;
}

// Returns the keys in grid order, top to bottom, so a comparison with an expected list checks the
// filter and the sorting together.
QList<int> ListedPosts(BoardWindow& b) {
  QList<int> keys;
  for (int r = 1; r <= b.fpSpread->MaxRows(); ++r) keys << b.fpSpread->GetText(b.ColKey(), r).toInt();
  return keys;
}

// Sets only subject and body, without key events. The post panel has to be open on a new post
// first; writer, e-mail and attachment stay as the window filled them.
void Write(BoardWindow& b, const QString& subject, const QString& body) {
  b.txtUpdate(3)->setText(subject);
  b.txtBody->setPlainText(body);
}

using BoardExec = std::function<int(const QString&, const QVariantList&)>;

// A staff member with every right of the two boards.
void AddBoardStaff(const BoardExec& exec, int adminCd, const QString& name, int agentCd) {
  // The login name is built from the number, for example u7, so that two staff members never share
  // one.
  exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, UseType, AgentCd) VALUES (?, ?, ?, '0', ?)",
       {adminCd, name, QStringLiteral("u%1").arg(adminCd), agentCd});
  for (const char* module : {"D0008", "D0009"})
    exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsReadSum, IsInsert, IsUpdate, IsDelete, IsPrint) "
         "VALUES (?, ?, '1', '1', '1', '1', '1', '1')",
         {adminCd, QString::fromLatin1(module)});
}

// Changes the user under an open window: only globals are set, and a list already on screen stays
// as it is until the next search. LoadRights runs last because the rights belong to the staff
// member set just before it.
void Login(int adminCd, int agentCd, const QString& name) {
  gAdminCd = adminCd;
  gAgentCd = agentCd;
  gAdminNm = name;
  gLoginCnt = 1;
  gLoggedIn = -1;
  LoadRights();
}

// Fixture for tests without attachments. Staff member 7 belongs to the head office (branch 0) and
// is logged in; staff member 8 belongs to branch 5 and is there for the tests that change the
// user.
class BoardTest : public MarrowbyTest {
 protected:
  // Hands the fixture's Exec to the free function AddBoardStaff, which both fixtures use. The
  // lambda holds this, so it must not outlive the fixture.
  BoardExec Execer() {
    return [this](const QString& sql, const QVariantList& params) { return Exec(sql, params); };
  }
  void SetUp() override {
    MarrowbyTest::SetUp();
    // This database's settings, without a file server, whatever a test before used.
    if (Scalar("SELECT COUNT(*) FROM Setup").toInt() == 0) Exec("INSERT INTO Setup (SetupNo) VALUES (1)");
    // Reads the settings only after the Setup row is sure to exist; done the other way round,
    // settings of an earlier test could stay in memory.
    GetSetupData();
    FixClock(QStringLiteral("2024-03-10 12:00:00"));
    Exec("INSERT INTO Agent (AgentCd, AgentNm, AgStatus) VALUES (5, '부산지점', '0')");
    AddBoardStaff(Execer(), 7, QStringLiteral("김직원"), 0);
    AddBoardStaff(Execer(), 8, QStringLiteral("박지점"), 5);
    // Comes after the staff rows are stored, because Login also loads the rights.
    Login(7, 0, QStringLiteral("김직원"));
  }
  // An agent or admin left out is an invalid QVariant and is bound as NULL, which makes a
  // head-office notice without a staff member; the list shows its writer as Master. The date has
  // no default because the period tests depend on it.
  void Notice(int id, const QString& regDt, const QVariant& agent = {}, const QVariant& admin = {},
              const QString& subject = QStringLiteral("공지")) {
    Exec("INSERT INTO Board_Notice (G_Id, AgentCd, AdminCd, Subject, Contents, RegDt) VALUES (?, ?, ?, ?, '본문', ?)",
         {id, agent, admin, subject, regDt});
  }
  // Stores a post directly, past the window's numbering. The first post of a thread has thread
  // equal to key, step 1 and depth 0. The date is the day before the fixed clock, so the post
  // falls within the period the board opens with.
  void Post(int key, int thread, int step, int depth, const QString& subject = QStringLiteral("글")) {
    Exec("INSERT INTO Board_Board1 (G_Key, G_Id, G_Step, G_Depth, Subject, Contents, RegDt) "
         "VALUES (?, ?, ?, ?, ?, '본문', '2024-03-09 09:00:00')",
         {key, thread, step, depth, subject});
  }
  // Gives thread, step, depth and subject as strings, so that one comparison covers the whole
  // position. A deleted post gives an empty list, and the comparison then fails without reading a
  // row that is not there.
  QStringList ThreadRow(int key) {
    const auto rows = Query("SELECT G_Id, G_Step, G_Depth, Subject FROM Board_Board1 WHERE G_Key = ?", {key});
    if (rows.rows.isEmpty()) return {};
    QStringList out;
    for (const QVariant& v : rows.rows[0]) out << v.toString();
    return out;
  }
};

TEST_F(BoardTest, ANoticeIsWrittenReadChangedByAnotherAndDeleted) {
  auto& b = OpenBoard("frmBoardNotice");
  EXPECT_EQ(b.Caption(), QStringLiteral("공지사항"));
  EXPECT_EQ(b.Label6->text(), QStringLiteral("공지사항"));

  // Saving asks for the subject, then the body.
  b.BtnSendListFun_Click(0);
  EXPECT_TRUE(b.PlBoard(1)->isVisibleTo(&b));
  EXPECT_EQ(b.txtUpdate(0)->text(), QStringLiteral("김직원"));
  EXPECT_EQ(b.txtUpdate(1)->text(), QStringLiteral("자동 등록"));
  // Button 3 deletes, and a new post has nothing stored to delete yet.
  EXPECT_FALSE(b.BtnFunc(3)->isVisibleTo(&b));
  b.BtnFunc_Click(0);
  // Subject and body are both empty, yet only one message comes: the first empty field ends the
  // save.
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(LastMessage().text.contains(QStringLiteral("제목"))) << LastMessage().text.toStdString();
  b.txtUpdate(3)->setText(QStringLiteral("공지 제목"));
  b.BtnFunc_Click(0);
  EXPECT_TRUE(LastMessage().text.contains(QStringLiteral("내용")));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Board_Notice").toInt(), 0);
  // Drops the two refusals, so that the count of 1 below is the message of the successful save
  // alone.
  ClearMessages();

  b.txtUpdate(2)->setText(QStringLiteral("kim@example.com"));
  // The body is given with CR LF. The edit control holds plain LF, so the CR LF found in the
  // database further down is put back by the save.
  b.txtBody->setPlainText(QStringLiteral("첫 줄\r\n둘째 줄"));
  b.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1) << MessageTexts().join(u'|').toStdString();
  EXPECT_EQ(LastMessage().title, QStringLiteral("공지사항 등록완료"));
  EXPECT_EQ(LastMessage().text, QStringLiteral("정상적으로 공지 제목에 대한 공지사항을 등록 하였습니다."));
  EXPECT_EQ(LastMessage().icon, vb::vbInformation);
  const auto stored =
      Query("SELECT G_Id, AgentCd, AdminCd, Email, Subject, ReadCnt, DownCnt, RegDt, EditDt, EditAdminCd FROM Board_Notice");
  ASSERT_EQ(stored.rows.size(), 1);
  EXPECT_EQ(stored.rows[0][0].toInt(), 1);
  // The head office is branch 0 in gAgentCd but is stored as NULL, not as 0.
  EXPECT_TRUE(stored.rows[0][1].isNull());
  EXPECT_EQ(stored.rows[0][2].toInt(), 7);
  EXPECT_EQ(stored.rows[0][3].toString(), QStringLiteral("kim@example.com"));
  EXPECT_EQ(stored.rows[0][5].toInt(), 0);
  EXPECT_EQ(stored.rows[0][6].toInt(), 0);
  EXPECT_EQ(stored.rows[0][7].toString(), QStringLiteral("2024-03-10 12:00:00"));
  // The edit stamps stay NULL on a first save; that is how a post never changed is told from a
  // changed one.
  EXPECT_TRUE(stored.rows[0][8].isNull());
  EXPECT_TRUE(stored.rows[0][9].isNull());

  // Back in the list: its own number, the writer, the new mark.
  EXPECT_TRUE(b.PlBoard(0)->isVisibleTo(&b));
  ASSERT_EQ(ListedPosts(b), QList<int>{1});
  EXPECT_EQ(b.fpSpread->GetText(3, 1), QStringLiteral("공지 제목"));
  EXPECT_EQ(b.fpSpread->GetText(4, 1), QStringLiteral("본사"));
  EXPECT_EQ(b.fpSpread->GetText(5, 1), QStringLiteral("김직원"));

  // The first read shows no counts; the second shows the first read.
  b.fpSpread_DblClick(3, 1);
  EXPECT_EQ(b.txtUpdate(3)->text(), QStringLiteral("공지 제목"));
  EXPECT_EQ(b.txtBody->toPlainText(), QStringLiteral("첫 줄\n둘째 줄"));
  EXPECT_EQ(Scalar("SELECT Contents FROM Board_Notice").toString(), QStringLiteral("첫 줄\r\n둘째 줄"));
  EXPECT_TRUE(b.lblReadCnt->text().isEmpty());
  EXPECT_TRUE(b.BtnFunc(3)->isVisibleTo(&b));
  // Button 1 goes back to the list without saving. The second double-click then loads the post
  // afresh, with the count that the first read left behind.
  b.BtnFunc_Click(1);
  b.fpSpread_DblClick(3, 1);
  EXPECT_EQ(b.lblReadCnt->text(), QStringLiteral("조회수 : 1"));
  EXPECT_TRUE(b.LblEditDt->text().isEmpty());

  // Another staff member changes it: the writer and branch stay, the editor is stamped.
  Login(8, 5, QStringLiteral("박지점"));
  // Moves the clock by 90 minutes, so that EditDt cannot be mistaken for the 12:00:00 in RegDt.
  FixClock(QStringLiteral("2024-03-10 13:30:00"));
  b.txtUpdate(3)->setText(QStringLiteral("바뀐 제목"));
  // The post is still on screen from before the change of user, so this save updates row 1 and
  // adds no second one.
  b.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().title, QStringLiteral("공지사항 수정완료"));
  EXPECT_EQ(LastMessage().text, QStringLiteral("정상적으로 바뀐 제목에 대한 공지사항을 수정 하였습니다."));
  const auto changed = Query("SELECT AgentCd, AdminCd, EditAdminCd, ReadCnt, EditDt, Subject FROM Board_Notice WHERE G_Id = 1");
  EXPECT_TRUE(changed.rows[0][0].isNull());
  EXPECT_EQ(changed.rows[0][1].toInt(), 7);
  EXPECT_EQ(changed.rows[0][2].toInt(), 8);
  EXPECT_EQ(changed.rows[0][3].toInt(), 3);  // two reads and the change
  EXPECT_EQ(changed.rows[0][4].toString(), QStringLiteral("2024-03-10 13:30:00"));
  EXPECT_EQ(changed.rows[0][5].toString(), QStringLiteral("바뀐 제목"));

  // The branch user does not list head-office notices; the head office reads it again and deletes it.
  EXPECT_TRUE(ListedPosts(b).isEmpty());
  Login(7, 0, QStringLiteral("김직원"));
  // The list was last filled for the branch user and is empty. Without a new search there would be
  // no row 1 to open.
  b.BtnSerchList_Click();
  b.fpSpread_DblClick(3, 1);
  EXPECT_EQ(b.txtUpdate(0)->text(), QStringLiteral("김직원"));  // still the writer
  EXPECT_EQ(b.LblEditDt->text(), QStringLiteral("수정일 2024-03-10 13:30:00"));
  ClearMessages();
  Answer(vb::vbYes);
  b.BtnFunc_Click(3);
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_EQ(Messages()[0].title, QStringLiteral("공지 삭제"));
  EXPECT_EQ(Messages()[0].text, QStringLiteral("삭제확인 : 바뀐 제목에 대한 공지사항을 삭제하시겠습니까.?"));
  EXPECT_EQ(Messages()[1].title, QStringLiteral("삭제완료"));
  EXPECT_EQ(Messages()[1].text, QStringLiteral("삭제완료 : 정상적으로 해당 공지사항이 삭제 되었습니다."));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Board_Notice").toInt(), 0);
  EXPECT_TRUE(b.PlBoard(0)->isVisibleTo(&b));
  // gBusy must be back at 0 at the end; another value would mean that a busy state was entered and
  // not left.
  EXPECT_EQ(gBusy, 0);
}

TEST_F(BoardTest, EachPeriodListsItsDaysAndTheMarksFollowTheAge) {
  // Today is 10 March 2024, noon.
  struct Case {
    int id;
    const char* regDt;
  };
  // Most of the dates sit in pairs on both sides of a limit, one second apart. Posts 6 and 7
  // enclose the start of 3 March, posts 4 and 5 that of 10 February, posts 2 and 3 that of 10
  // March 2023, and posts 10 and 11 the end of today. Posts 1 and 12 are far out on either side.
  const Case posts[] = {{1, "1900-01-01 00:00:00"}, {2, "2023-03-09 23:59:59"}, {3, "2023-03-10 00:00:00"},
                        {4, "2024-02-09 23:59:59"}, {5, "2024-02-10 00:00:00"}, {6, "2024-03-02 23:59:59"},
                        {7, "2024-03-03 00:00:00"}, {8, "2024-03-08 13:00:00"}, {9, "2024-03-08 12:00:00"},
                        {10, "2024-03-10 23:59:59"}, {11, "2024-03-11 00:00:00"}, {12, "2099-12-31 23:59:59"}};
  for (const Case& c : posts) Notice(c.id, QString::fromLatin1(c.regDt));
  // The only post with a branch and a staff member. It has the highest number but not the latest
  // date, so its place at the top shows that the list is sorted by number.
  Notice(13, QStringLiteral("2024-03-09 10:00:00"), 5, 8);
  auto& b = OpenBoard("frmBoardNotice");
  struct Period {
    int index;
    QList<int> listed;
  };
  // The first three periods start at midnight 7 days, one month and one year back and end with
  // today. Post 11, at midnight of 11 March, is therefore left out of them. The last entry has no
  // limits and lists even the dates of 1900 and 2099.
  const Period periods[] = {{0, {13, 10, 9, 8, 7}},
                            {1, {13, 10, 9, 8, 7, 6, 5}},
                            {2, {13, 10, 9, 8, 7, 6, 5, 4, 3}},
                            {3, {13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}}};
  // The board opens with the third entry, one year, and has already searched with it.
  EXPECT_EQ(b.CbSerchDt->currentText(), QStringLiteral(" 최근 1년"));
  EXPECT_EQ(ListedPosts(b), periods[2].listed);
  for (const Period& p : periods) {
    b.CbSerchDt->setCurrentIndex(p.index);
    b.BtnSerchList_Click();
    EXPECT_EQ(ListedPosts(b), p.listed) << b.CbSerchDt->currentText().toStdString();
  }
  // 47 hours old: the new mark; 48 hours: the bullet. The branch's own name and writer.
  const auto pictures = BoardPictures();
  // The loop ended on the period without limits, so all three posts are listed. The row numbers
  // hold only until the next search.
  const int young = RowOfPost(b, 8), old = RowOfPost(b, 9), branch = RowOfPost(b, 13);
  EXPECT_EQ(b.fpSpread->PictureAt(2, young).toImage(), pictures[0][0].toImage());
  EXPECT_EQ(b.fpSpread->PictureAt(2, old).toImage(), pictures[1][0].toImage());
  EXPECT_EQ(b.fpSpread->GetText(4, branch), QStringLiteral("부산지점"));
  EXPECT_EQ(b.fpSpread->GetText(5, branch), QStringLiteral("박지점"));
  EXPECT_EQ(b.fpSpread->GetText(5, old), QStringLiteral("Master"));

  // The search text, by kind; a typed wildcard is a plain character.
  Exec("UPDATE Board_Notice SET Subject = '100% 할인', Contents = '안내' WHERE G_Id = 10");
  Exec("UPDATE Board_Notice SET Contents = '할인 안내' WHERE G_Id = 9");
  b.CbSerchDt->setCurrentIndex(3);
  b.TxtSerch->setText(QStringLiteral("할인"));
  // Kind 0 looks in subject and body, 1 in the subject only, 2 in the body only. Post 10 has the
  // word in its subject and post 9 in its body, so kind 0 finds both and each of the others finds
  // one.
  for (const auto& [kind, listed] : QList<QPair<int, QList<int>>>{{0, {10, 9}}, {1, {10}}, {2, {9}}}) {
    b.CbSerch->setCurrentIndex(kind);
    b.BtnSerchList_Click();
    EXPECT_EQ(ListedPosts(b), listed) << kind;
  }
  b.CbSerch->setCurrentIndex(0);
  b.TxtSerch->setText(QStringLiteral("0%"));
  b.BtnSerchList_Click();
  EXPECT_EQ(ListedPosts(b), QList<int>{10});

  // A branch user lists only the branch's posts.
  Login(8, 5, QStringLiteral("박지점"));
  // Empties the search text but leaves the period without limits in place, so the branch is the
  // only thing that narrows the list.
  b.TxtSerch->clear();
  b.BtnSerchList_Click();
  EXPECT_EQ(ListedPosts(b), QList<int>{13});
}

// Logs in with staff number 0, which has no Admin row. Such a post is stored without a writer,
// shown as Master in the list and as the head office in the reading view.
TEST_F(BoardTest, TheMasterLoginWritesAsMasterAndTheSubjectKeepsItsByteLimit) {
  Login(0, 0, QStringLiteral("관리자"));
  auto& b = OpenBoard("frmBoardFree");
  b.BtnSendListFun_Click(0);
  b.txtUpdate(3)->setFocus();
  // The limit is 128 bytes, not characters. After 127 letters one byte is left: the two-byte
  // syllable is refused whole, and the single letter b still fits.
  testsupport::TypeText(b.txtUpdate(3), QString(127, u'a'));
  testsupport::TypeText(b.txtUpdate(3), QStringLiteral("가"));  // two bytes: 129
  EXPECT_EQ(b.txtUpdate(3)->text(), QString(127, u'a'));
  testsupport::TypeText(b.txtUpdate(3), QStringLiteral("b"));
  EXPECT_EQ(b.txtUpdate(3)->text().size(), 128);
  b.txtBody->setPlainText(QStringLiteral("본문"));
  // setPlainText leaves the cursor at the start of the text, so a break at the cursor would come
  // before the first line. The window has to bring it to the end.
  QTest::keyClick(b.txtBody, Qt::Key_Return);  // Enter in the body: a line break at its end
  EXPECT_EQ(b.txtBody->toPlainText(), QStringLiteral("본문\n"));
  // Inserts at the cursor. The stored text has this word after the break, so Enter must also have
  // left the cursor at the end.
  b.txtBody->insertPlainText(QStringLiteral("끝"));
  QTest::keyClick(b.txtUpdate(5), Qt::Key_Return);  // Enter in the attachment field saves
  EXPECT_EQ(LastMessage().title, QStringLiteral("게시물 등록완료"));
  EXPECT_TRUE(Scalar("SELECT AdminCd FROM Board_Board1 WHERE G_Key = 1").isNull());
  EXPECT_EQ(Scalar("SELECT Contents FROM Board_Board1 WHERE G_Key = 1").toString(), QStringLiteral("본문\r\n끝"));
  EXPECT_EQ(b.fpSpread->GetText(6, 1), QStringLiteral("Master"));
  b.fpSpread_DblClick(4, 1);
  EXPECT_EQ(b.txtUpdate(0)->text(), QStringLiteral("본사"));
}

TEST_F(BoardTest, RepliesJoinTheThreadOfThePostOnScreen) {
  Post(7, 7, 1, 0, QStringLiteral("글7"));
  Post(12, 12, 1, 0, QStringLiteral("글12"));
  auto& b = OpenBoard("frmBoardFree");
  // Threads are listed with the highest number first.
  EXPECT_EQ(ListedPosts(b), (QList<int>{12, 7}));
  b.fpSpread_DblClick(4, RowOfPost(b, 7));
  EXPECT_TRUE(b.BtnFunc(4)->isVisibleTo(&b));
  b.BtnFunc_Click(4);
  EXPECT_FALSE(b.BtnFunc(4)->isVisibleTo(&b));
  EXPECT_EQ(b.txtUpdate(3)->text(), QStringLiteral("RE: 글7"));
  EXPECT_EQ(b.txtBody->toPlainText(), QStringLiteral("------- 원본 내용 ---------\n\n본문\n\n------- 답글 내용 ---------\n"));
  b.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, QStringLiteral("정상적으로 RE: 글7에 대한 게시물을 등록 하였습니다."));
  // The new key is the highest key plus one, 12 + 1 = 13. The reply takes thread 7 from the post
  // on screen, the step after that post's step 1, and depth 1.
  EXPECT_EQ(ThreadRow(13), (QStringList{"7", "2", "1", "RE: 글7"}));

  b.fpSpread_DblClick(4, RowOfPost(b, 13));
  b.BtnFunc_Click(4);
  b.BtnFunc_Click(0);
  // An answer to a reply takes the next step, 2 + 1 = 3, but stays at depth 1: replies are not
  // indented further by level.
  EXPECT_EQ(ThreadRow(14), (QStringList{"7", "3", "1", "RE: RE: 글7"}));
  b.fpSpread_DblClick(4, RowOfPost(b, 7));
  b.BtnFunc_Click(4);
  b.BtnFunc_Click(0);
  // A second answer to post 7 again gets step 2, the same as post 13. The steps already stored are
  // not moved up, so a step is not unique within its thread.
  EXPECT_EQ(ThreadRow(15), (QStringList{"7", "2", "1", "RE: 글7"}));

  // Read, then a new post: a thread of its own, listed above the older one.
  b.fpSpread_DblClick(4, RowOfPost(b, 7));
  // Button 2 starts a new post straight from the reading view. The thread of post 7 has to be
  // dropped here, or the new post would be stored as another reply in it.
  b.BtnFunc_Click(2);
  Write(b, QStringLiteral("새 글"), QStringLiteral("새 본문"));
  b.BtnFunc_Click(0);
  // A new post is the first of its own thread: thread number equal to key, step 1, depth 0.
  EXPECT_EQ(ThreadRow(16), (QStringList{"16", "1", "0", "새 글"}));
  // Threads run downwards by number; within a thread the posts run upwards by step, and by key
  // where the steps are equal. So 13 and 15, both step 2, come before 14 with step 3.
  EXPECT_EQ(ListedPosts(b), (QList<int>{16, 12, 7, 13, 15, 14}));
  const auto pictures = BoardPictures();
  // Depth decides the picture in column 3: post 13 has depth 1 and gets the reply mark, post 7 has
  // depth 0 and gets none.
  EXPECT_EQ(b.fpSpread->PictureAt(3, RowOfPost(b, 13)).toImage(), pictures[2][0].toImage());
  EXPECT_TRUE(b.fpSpread->PictureAt(3, RowOfPost(b, 7)).isNull());

  // A long subject is cut to its limit by the prefix.
  Exec("UPDATE Board_Board1 SET Subject = ? WHERE G_Key = 12", {QString(128, u'x')});
  // The prefix takes 4 bytes, so 128 - 4 = 124 of the 128 letters remain.
  b.fpSpread_DblClick(4, RowOfPost(b, 12));
  b.BtnFunc_Click(4);
  EXPECT_EQ(b.txtUpdate(3)->text(), QStringLiteral("RE: ") + QString(124, u'x'));
  b.BtnFunc_Click(1);

  // Deleting a reply removes that row only; the first post takes its thread.
  ClearMessages();
  Answer(vb::vbYes);
  // A delete from the list takes the post of the active row, so the cell has to be set first.
  b.fpSpread->SetActiveCell(1, RowOfPost(b, 13));
  b.BtnSendListFun_Click(1);
  EXPECT_EQ(Messages()[0].title, QStringLiteral("게시물 삭제"));
  EXPECT_EQ(Messages()[0].text, QStringLiteral("삭제확인 : RE: 글7에 대한 게시물을 삭제하시겠습니까.?\r\n\r\n"
                                               "답글이 존재하는 게시물 삭제시 답글까지 전부 삭제가 됩니다.!!!"));
  EXPECT_EQ(Messages()[1].text, QStringLiteral("삭제완료 : 정상적으로 해당 게시물이 삭제 되었습니다."));
  // Post 14 answered the deleted post 13 and still keeps its thread and its step 3; the gap at
  // step 2 is not closed up.
  EXPECT_EQ(ThreadRow(14), (QStringList{"7", "3", "1", "RE: RE: 글7"}));
  Answer(vb::vbNo);
  b.fpSpread->SetActiveCell(1, RowOfPost(b, 7));
  b.BtnSendListFun_Click(1);
  // Posts 7, 14 and 15 are left: 13 went with the delete before, and No removed nothing.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Board_Board1 WHERE G_Id = 7").toInt(), 3);
  Answer(vb::vbYes);
  b.fpSpread->SetActiveCell(1, RowOfPost(b, 7));
  b.BtnSendListFun_Click(1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Board_Board1 WHERE G_Id = 7").toInt(), 0);
  EXPECT_EQ(ListedPosts(b), (QList<int>{16, 12}));
}

// The reading view deletes by the post it has loaded, the list by the active row. The two are set
// apart here, with post 2 open and row 3 highlighted, so that a mix-up would show in the
// question's text.
TEST_F(BoardTest, DeleteInTheReadingViewTakesThePostOnScreenNotTheHighlightedRow) {
  Notice(1, QStringLiteral("2024-03-09 09:00:00"), {}, {}, QStringLiteral("첫째"));
  Notice(2, QStringLiteral("2024-03-09 10:00:00"), {}, {}, QStringLiteral("둘째"));
  Notice(3, QStringLiteral("2024-03-09 11:00:00"), {}, {}, QStringLiteral("셋째"));
  auto& b = OpenBoard("frmBoardNotice");
  b.fpSpread_DblClick(3, RowOfPost(b, 2));
  b.fpSpread->SetActiveCell(1, RowOfPost(b, 3));
  Answer(vb::vbYes);
  b.BtnFunc_Click(3);
  EXPECT_EQ(Messages()[0].text, QStringLiteral("삭제확인 : 둘째에 대한 공지사항을 삭제하시겠습니까.?"));
  EXPECT_EQ(ListedPosts(b), (QList<int>{3, 1}));

  // The main screen's pane opens a post in the board itself; its delete takes that post.
  ClearMessages();
  b.fpSpread->SetActiveCell(1, RowOfPost(b, 3));
  auto& pane = forms::Get<DocPane1>();
  // The pane fills its list when it is loaded and activated, so both calls come before the
  // double-click on its second row.
  pane.Load();
  pane.FormActivate();
  pane.fpSpread_DblClick(5, 2);  // the pane lists newest first: 3, 1
  // The pane uses the registered board window and opens no second one, so the reference b shows
  // the post.
  EXPECT_EQ(b.txtUpdate(3)->text(), QStringLiteral("첫째"));
  EXPECT_TRUE(b.PlBoard(1)->isVisibleTo(&b));
  Answer(vb::vbYes);
  b.BtnFunc_Click(3);
  EXPECT_EQ(Messages()[0].text, QStringLiteral("삭제확인 : 첫째에 대한 공지사항을 삭제하시겠습니까.?"));
  EXPECT_EQ(ListedPosts(b), QList<int>{3});
}

// The other workstation runs in a thread of its own on a plain connection of
// its own (the program's connections belong to the program's thread), and
// posts as the board does: the lock row, the next number, the insert.
void PostFromOtherWorkstation(const QString& engine, const QString& connectionString, int posts, QString& error) {
  // A connection name of its own keeps this connection apart from the default one and from the
  // program's. Qt allows a connection to be used only in the thread that made it, so it is added,
  // used and closed here.
  const QString name = QStringLiteral("other_workstation");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(engine, name);
    QMap<QString, QString> props;
    // Takes the connection string apart at its semicolons. Keys are trimmed and put in lower case,
    // so the look-ups below do not depend on its spelling.
    for (const QString& part : connectionString.split(u';', Qt::SkipEmptyParts)) {
      // Splits at the first equals sign, so a value may contain further ones. A part without a key
      // is skipped.
      const int eq = int(part.indexOf(u'='));
      if (eq > 0) props.insert(part.left(eq).trimmed().toLower(), part.mid(eq + 1).trimmed().remove(u'"'));
    }
    const bool server = engine != QLatin1String("QSQLITE");
    db.setDatabaseName(props.value(QStringLiteral("initial catalog")));
    if (server) {
      const QString source = props.value(QStringLiteral("data source"));
      // A server may be given as host,port. The last comma divides the two; without one, the whole
      // text is the host and the driver's own port is used.
      const int comma = int(source.lastIndexOf(u','));
      db.setHostName(comma < 0 ? source : source.left(comma));
      if (comma >= 0) db.setPort(source.mid(comma + 1).toInt());
      db.setUserName(props.value(QStringLiteral("user id")));
      db.setPassword(props.value(QStringLiteral("password")));
    } else {
      // Makes SQLite wait up to 10 seconds for the other writer's lock; without a wait, a BEGIN
      // that meets the lock could fail at once.
      db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    }
    if (!db.open()) error = db.lastError().text();
    for (int i = 0; i < posts && error.isEmpty(); ++i) {
      QSqlQuery q(db);
      // After the first error each further call does nothing, so the error reported is the one
      // that came first. The calls share one query object, and each new statement discards the
      // result of the one before.
      auto run = [&](const QString& sql, const QVariantList& values = {}) {
        if (!error.isEmpty()) return;
        bool ok;
        if (values.isEmpty()) {
          ok = q.exec(sql);
        } else {
          q.prepare(sql);
          for (const QVariant& v : values) q.addBindValue(v);
          ok = q.exec();
        }
        if (!ok) error = q.lastError().text();
      };
      // IMMEDIATE takes SQLite's write lock before the highest number is read. With a plain BEGIN
      // both sides could read the same maximum and insert the same number.
      run(server ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
      // On a server the row lock does that work: the other side waits here until COMMIT, and only
      // then reads the maximum.
      if (server) run(QStringLiteral("SELECT LockId FROM BoardNoLock WHERE LockId = 1 FOR UPDATE"));
      run(QStringLiteral("SELECT COALESCE(MAX(G_Id), 0) + 1 FROM Board_Notice"));
      // The number has to be fetched before the INSERT runs, because that reuses q and drops this
      // result.
      const QVariant next = error.isEmpty() && q.next() ? q.value(0) : QVariant();
      run(QStringLiteral("INSERT INTO Board_Notice (G_Id, Subject, Contents, RegDt) VALUES (?, '저쪽', '본문', '2024-03-10 12:00:00')"),
          {next});
      run(QStringLiteral("COMMIT"));
    }
    db.close();
  }
  // The inner block has ended by now, so the QSqlDatabase and its queries are gone. Qt wants no
  // object to hold the connection when it is removed.
  QSqlDatabase::removeDatabase(name);
}

TEST_F(BoardTest, TwoWorkstationsPostingAtOnceGetDifferentNumbers) {
  auto& b = OpenBoard("frmBoardNotice");
  constexpr int kEach = 5;
  adodb::Connection other;
  // Connects only to learn the engine and the connection string; the thread is given these two
  // texts, not the connection.
  ConnectTenant(other);
  QString error;
  // std::thread copies its arguments, so std::ref is needed to get the error text back. Nothing
  // may leave the test between here and the join, since destroying a running std::thread ends the
  // program; an ASSERT in the loop could do that.
  std::thread workstation(PostFromOtherWorkstation, other.Engine, other.ConnectionString, kEach, std::ref(error));
  for (int i = 0; i < kEach; ++i) {
    b.BtnSendListFun_Click(0);
    Write(b, QStringLiteral("이쪽"), QStringLiteral("본문"));
    b.BtnFunc_Click(0);
  }
  // The error text and the rows may be read only after the join, when the other thread has stopped
  // writing.
  workstation.join();
  EXPECT_TRUE(error.isEmpty()) << error.toStdString();
  for (const ShownMessage& m : Messages()) EXPECT_EQ(m.title, QStringLiteral("공지사항 등록완료")) << m.text.toStdString();
  EXPECT_EQ(Messages().size(), kEach);
  EXPECT_EQ(Scalar("SELECT COUNT(DISTINCT G_Id) FROM Board_Notice").toInt(), 2 * kEach);
  // The table was empty, so ten different numbers with a maximum of 10 are exactly 1 to 10, with
  // no gap.
  EXPECT_EQ(Scalar("SELECT MAX(G_Id) FROM Board_Notice").toInt(), 2 * kEach);
}

TEST_F(BoardTest, WithoutAFileServerNoFileCanBeChosen) {
  auto& b = OpenBoard("frmBoardFree");
  b.BtnSendListFun_Click(0);
  // No file answer is queued: the window has to refuse before it asks for a file.
  b.BtnFileSerch_Click();
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().title, QStringLiteral("첨부파일"));
  EXPECT_TRUE(LastMessage().text.startsWith(
      QStringLiteral("파일서버 : 첨부파일을 사용하실 경우 FTP서버를 [환경설정]-[파일서버 설정]에 관련 계정을 입력하신후 사용하시길 바랍니다.")));
  EXPECT_EQ(LastMessage().icon, vb::vbCritical);
  EXPECT_TRUE(b.txtUpdate(5)->text().isEmpty());
}

// Fixture for tests with attachments. It builds on the file store's fixture and not on BoardTest,
// so it fixes the clock and adds staff member 7 itself; there is no branch and no second staff
// member here.
class BoardAttachmentTest : public FtpStoreTest {
 protected:
  BoardExec Execer() {
    return [this](const QString& sql, const QVariantList& params) { return Exec(sql, params); };
  }
  void SetUp() override {
    FtpStoreTest::SetUp();
    FixClock(QStringLiteral("2024-03-10 12:00:00"));
    AddBoardStaff(Execer(), 7, QStringLiteral("김직원"), 0);
    Login(7, 0, QStringLiteral("김직원"));
  }
  // Chooses the local file for the post on screen and saves it, the
  // transfer dialog running as it does for the user.
  void AttachAndSave(BoardWindow& b, const QString& local) {
    // The file answer must be waiting before the button is clicked, and the handler for the
    // transfer dialog must be set before the save, which runs that dialog.
    testhooks::QueueFileAnswer(local);
    b.BtnFileSerch_Click();
    OnModal(QStringLiteral("dlgFTPFileTrans"), [](Form&) {});
    b.BtnFunc_Click(0);
  }
  void NewPost(BoardWindow& b, const QString& subject, const QString& local) {
    b.BtnSendListFun_Click(0);
    Write(b, subject, QStringLiteral("본문"));
    AttachAndSave(b, local);
  }
  // Separate folders allow two local files with the same name but different content. The folder is
  // made first, so that the file can be written into it.
  QString LocalIn(const QString& folder, const QString& name, const QByteArray& content) {
    QDir().mkpath(Home() + u'/' + folder);
    return LocalFile(folder + u'/' + name, content);
  }
  QString StoredOf(int key) { return Scalar("SELECT ServerFileNm FROM Board_Board1 WHERE G_Key = ?", {key}).toString(); }
  // Stored names begin with a slash, while the store's path is relative: /board/x becomes board/x.
  bool InStore(const QString& stored) { return QFile::exists(server_.Path(stored.mid(1))); }
  // Deletes through the list with Yes. The post has to be listed, so a row inserted past the
  // window needs a search first.
  void DeleteFromList(BoardWindow& b, int key) {
    Answer(vb::vbYes);
    b.fpSpread->SetActiveCell(1, RowOfPost(b, key));
    b.BtnSendListFun_Click(1);
  }
};

// Two posts of one day with attachments of one name each keep a file of
// their own: no question about the other's file, and either delete leaves
// the other's. A file that rows of old still share stays while one names it.
TEST_F(BoardAttachmentTest, SameNamedAttachmentsOfOneDayKeepTheirOwnFiles) {
  auto& b = OpenBoard("frmBoardFree");
  NewPost(b, QStringLiteral("첫째"), LocalIn(QStringLiteral("one"), QStringLiteral("report.txt"), "first"));
  NewPost(b, QStringLiteral("둘째"), LocalIn(QStringLiteral("two"), QStringLiteral("report.txt"), "second"));
  // The two success messages are the complete list, so no question about replacing a file was
  // asked for the second post.
  EXPECT_EQ(MessageTexts(), (QStringList{QStringLiteral("정상적으로 첫째에 대한 게시물을 등록 하였습니다."),
                                         QStringLiteral("정상적으로 둘째에 대한 게시물을 등록 하였습니다.")}));
  EXPECT_EQ(StoredOf(1), QStringLiteral("/board/20240310_report/report.txt"));
  // The stored path is made of the board's folder, the day with the file's base name, and the file
  // name. On a clash the folder gets the suffix _2 and the file keeps its name.
  EXPECT_EQ(StoredOf(2), QStringLiteral("/board/20240310_report_2/report.txt"));
  BrowserCatcher browser;
  for (const auto& [key, content] : QList<QPair<int, QByteArray>>{{1, "first"}, {2, "second"}}) {
    b.fpSpread_DblClick(4, RowOfPost(b, key));
    QTest::mouseClick(b.txtUpdate(5), Qt::LeftButton);
    ASSERT_FALSE(browser.opened.isEmpty());
    const QString prefix = QStringLiteral("http://") + server_.Host();
    ASSERT_TRUE(browser.opened.last().startsWith(prefix));
    // Cutting off the prefix and the slash after it turns the web address into a path within the
    // store, so the content shows whether each link leads to its own post's file.
    EXPECT_EQ(OnServer(browser.opened.last().mid(prefix.size() + 1)), content) << key;
    b.BtnFunc_Click(1);
  }

  // A row of old that names the second post's file keeps it in the store.
  Exec("INSERT INTO Board_Board1 (G_Key, G_Id, G_Step, G_Depth, Subject, Contents, RegDt, FileNm, ServerFileNm) "
       "VALUES (3, 3, 1, 0, '예전 글', '본문', '2024-03-09 09:00:00', 'report.txt', ?)",
       {StoredOf(2)});
  // The row was inserted past the window and has to be searched for before it can be deleted from
  // the list.
  b.BtnSerchList_Click();
  DeleteFromList(b, 1);
  EXPECT_FALSE(InStore(QStringLiteral("/board/20240310_report/report.txt")));
  EXPECT_FALSE(QDir(server_.Path(QStringLiteral("board/20240310_report"))).exists());  // its folder of the day too
  EXPECT_EQ(OnServer(QStringLiteral("board/20240310_report_2/report.txt")), QByteArray("second"));
  DeleteFromList(b, 2);
  // Post 2 is gone, but row 3 still names the file, so it has to stay; the delete of row 3 then
  // removes it.
  EXPECT_EQ(OnServer(QStringLiteral("board/20240310_report_2/report.txt")), QByteArray("second"));
  DeleteFromList(b, 3);
  EXPECT_FALSE(InStore(QStringLiteral("/board/20240310_report_2/report.txt")));
  EXPECT_EQ(gBusy, 0);
}

// A change of the attachment takes the old file from the store once the
// change is in; a change whose post is gone meanwhile leaves nothing behind;
// the post's own file of the same name may be replaced in its place.
TEST_F(BoardAttachmentTest, AChangedAttachmentLeavesItsOldFileOnlyAfterTheChange) {
  auto& b = OpenBoard("frmBoardNotice");
  NewPost(b, QStringLiteral("공지"), LocalIn(QStringLiteral("one"), QStringLiteral("a.txt"), "a"));
  const QString first = Scalar("SELECT ServerFileNm FROM Board_Notice WHERE G_Id = 1").toString();
  EXPECT_EQ(first, QStringLiteral("/notice/20240310_a/a.txt"));

  b.fpSpread_DblClick(3, 1);
  AttachAndSave(b, LocalIn(QStringLiteral("one"), QStringLiteral("b.txt"), "b"));
  EXPECT_EQ(LastMessage().title, QStringLiteral("공지사항 수정완료"));
  const QString second = Scalar("SELECT ServerFileNm FROM Board_Notice WHERE G_Id = 1").toString();
  EXPECT_EQ(second, QStringLiteral("/notice/20240310_b/b.txt"));
  // The old file goes because the row now names the new one and no other post names the old.
  EXPECT_FALSE(InStore(first));
  EXPECT_EQ(OnServer(second.mid(1)), QByteArray("b"));

  // Its own b.txt again: the question, and Yes puts the new one in its place.
  ClearMessages();
  b.fpSpread_DblClick(3, 1);
  // The question comes only because the path is this post's own: same day, same file name. Another
  // post's file of that name would have led to a second folder instead.
  Answer(vb::vbYes);
  AttachAndSave(b, LocalIn(QStringLiteral("two"), QStringLiteral("b.txt"), "b2"));
  ASSERT_EQ(Messages().size(), 2) << MessageTexts().join(u'|').toStdString();
  EXPECT_EQ(Messages()[0].text, QStringLiteral("서버에 이미 동일한 파일이 있습니다. 'b.txt' 기존 파일을 이 파일로 바꾸시겠습니까?"));
  EXPECT_EQ(Scalar("SELECT ServerFileNm FROM Board_Notice WHERE G_Id = 1").toString(), second);
  EXPECT_EQ(OnServer(second.mid(1)), QByteArray("b2"));

  // The post is deleted on another desk before the change is saved.
  ClearMessages();
  b.fpSpread_DblClick(3, 1);
  // Removes the row while the window still shows the post, so the save finds nothing to update.
  Exec("DELETE FROM Board_Notice");
  AttachAndSave(b, LocalIn(QStringLiteral("one"), QStringLiteral("c.txt"), "c"));
  // The change must not turn into an insert that would bring the deleted post back.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Board_Notice").toInt(), 0);
  for (const QString& t : MessageTexts()) EXPECT_FALSE(t.startsWith(QStringLiteral("정상적으로"))) << t.toStdString();
  EXPECT_FALSE(InStore(QStringLiteral("/notice/20240310_c/c.txt")));
  EXPECT_TRUE(b.PlBoard(1)->isVisibleTo(&b));
  // The window goes back to the stored name from before the upload. If it kept the name of c.txt,
  // it would point to a file just removed from the store.
  EXPECT_EQ(b.gServerFileNm, second);
  EXPECT_EQ(gBusy, 0);
}

// A file whose name begins with the web root's letters opens at its own place.
TEST_F(BoardAttachmentTest, AnAttachmentNamedLikeTheWebRootOpensAtItsAddress) {
  auto& b = OpenBoard("frmBoardFree");
  NewPost(b, QStringLiteral("안내"), LocalFile(QStringLiteral("www_guide.txt"), "guide"));
  b.fpSpread_DblClick(4, 1);
  BrowserCatcher browser;
  QTest::mouseClick(b.txtUpdate(5), Qt::LeftButton);
  // The stored path holds the letters www twice, in the folder and in the file name, and the
  // address must keep both.
  EXPECT_EQ(browser.opened, QStringList{QStringLiteral("http://") + server_.Host() +
                                        QStringLiteral("/board/20240310_www_guide/www_guide.txt")});
}

// A reply whose thread went meanwhile is refused with its own message; its
// attachment leaves the store at once and the reply stays on screen.
TEST_F(BoardAttachmentTest, AReplyIntoAThreadDeletedMeanwhileIsRefused) {
  Exec("INSERT INTO Board_Board1 (G_Key, G_Id, G_Step, G_Depth, Subject, Contents, RegDt) "
       "VALUES (7, 7, 1, 0, '글7', '본문', '2024-03-09 09:00:00'), (8, 7, 2, 1, 'RE: 글7', '본문', '2024-03-09 10:00:00')");
  auto& b = OpenBoard("frmBoardFree");
  b.fpSpread_DblClick(4, RowOfPost(b, 8));
  b.BtnFunc_Click(4);
  // Only the answered reply is gone: the thread still takes the reply.
  Exec("DELETE FROM Board_Board1 WHERE G_Key = 8");
  // Post 8 was the one answered, but post 7 still holds the thread, and that is enough for the
  // reply to be stored.
  b.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().title, QStringLiteral("게시물 등록완료"));
  // With post 8 deleted the highest key is 7, so the reply gets key 8 again. Thread number 7 shows
  // that this is the new row's place in the old thread.
  EXPECT_EQ(Scalar("SELECT G_Id FROM Board_Board1 WHERE G_Key = 8").toInt(), 7);

  b.fpSpread_DblClick(4, RowOfPost(b, 7));
  b.BtnFunc_Click(4);
  // This time the whole thread goes, both post 7 and the reply just stored, so nothing is left to
  // attach to.
  Exec("DELETE FROM Board_Board1 WHERE G_Id = 7");
  ClearMessages();
  AttachAndSave(b, LocalFile(QStringLiteral("reply.txt"), "reply"));
  ASSERT_EQ(Messages().size(), 1) << MessageTexts().join(u'|').toStdString();
  EXPECT_EQ(LastMessage().title, QStringLiteral("답글 등록"));
  EXPECT_EQ(LastMessage().text, QStringLiteral("답글등록 : 답글을 달 원본 게시물이 삭제되어 답글을 등록할 수 없습니다. 목록을 "
                                               "다시 확인하여 주십시오."));
  EXPECT_EQ(LastMessage().icon, vb::vbCritical);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Board_Board1").toInt(), 0);
  // The upload comes before the insert, so a refused insert has to take the uploaded file out
  // again, or it would stay in the store with no post naming it.
  EXPECT_FALSE(InStore(QStringLiteral("/board/20240310_reply/reply.txt")));
  EXPECT_TRUE(b.PlBoard(1)->isVisibleTo(&b));
  EXPECT_EQ(b.txtUpdate(3)->text(), QStringLiteral("RE: 글7"));
  EXPECT_EQ(gBusy, 0);
}

TEST_F(BoardAttachmentTest, AnAttachmentGoesToTheStoreOpensOverTheWebAndLeavesWithItsPost) {
  auto& b = OpenBoard("frmBoardFree");
  const QString local = LocalFile(QStringLiteral("a.txt"), QByteArray(3000, 'a'));
  b.BtnSendListFun_Click(0);
  testhooks::QueueFileAnswer(local);
  b.BtnFileSerch_Click();
  EXPECT_EQ(b.txtUpdate(5)->text(), local);
  // The size in bytes is kept as text in the field's Tag property from the moment the file is
  // chosen.
  EXPECT_EQ(b.txtUpdate(5)->property("Tag").toString(), QStringLiteral("3000"));
  Write(b, QStringLiteral("첨부 글"), QStringLiteral("본문"));
  QString sizeShown;
  // The handler runs inside the save, while the dialog is open, and copies the label into a
  // variable that outlives the dialog.
  OnModal(QStringLiteral("dlgFTPFileTrans"), [&](Form& f) { sizeShown = f.findChild<QLabel*>(QStringLiteral("LblFileSize"))->text(); });
  b.BtnFunc_Click(0);
  // Whole kilobytes, rounded down: 3000 / 1024 is about 2.9 and shows as 2.
  EXPECT_EQ(sizeShown, QStringLiteral("2KB"));
  EXPECT_EQ(LastMessage().title, QStringLiteral("게시물 등록완료")) << MessageTexts().join(u'|').toStdString();
  const auto row = Query("SELECT FileNm, FileSize, ServerFileNm FROM Board_Board1 WHERE G_Key = 1");
  // Only the file name is stored, although the field on screen held the full local path.
  EXPECT_EQ(row.rows[0][0].toString(), QStringLiteral("a.txt"));
  EXPECT_EQ(row.rows[0][1].toLongLong(), 3000);
  EXPECT_EQ(row.rows[0][2].toString(), QStringLiteral("/board/20240310_a/a.txt"));
  EXPECT_EQ(OnServer(QStringLiteral("board/20240310_a/a.txt")), QByteArray(3000, 'a'));
  EXPECT_FALSE(b.fpSpread->PictureAt(9, 1).isNull());

  // Read: the field is a link; a click opens the store's web address and counts it.
  b.fpSpread_DblClick(4, 1);
  EXPECT_TRUE(b.txtUpdate(5)->font().underline());
  BrowserCatcher browser;
  QTest::mouseClick(b.txtUpdate(5), Qt::LeftButton);
  EXPECT_EQ(browser.opened, QStringList{QStringLiteral("http://") + server_.Host() + QStringLiteral("/board/20240310_a/a.txt")});
  EXPECT_EQ(Scalar("SELECT DownCnt FROM Board_Board1 WHERE G_Key = 1").toInt(), 1);

  // A declined replace of the post's own file keeps the post on screen and stores nothing.
  QDir().mkpath(Home() + QStringLiteral("/new"));
  // The same name on the same day leads to the same stored path, which is what brings up the
  // question.
  const QString again = LocalFile(QStringLiteral("new/a.txt"), QByteArray("new"));
  testhooks::QueueFileAnswer(again);
  b.BtnFileSerch_Click();
  ClearMessages();
  Answer(vb::vbNo);
  OnModal(QStringLiteral("dlgFTPFileTrans"), [](Form&) {});
  b.BtnFunc_Click(0);
  // The question is the only message: No ends the save before the row is touched, so no completion
  // message follows.
  EXPECT_EQ(Messages().size(), 1) << MessageTexts().join(u'|').toStdString();
  EXPECT_EQ(LastMessage().title, QStringLiteral("파일 바꾸기 확인"));
  EXPECT_EQ(OnServer(QStringLiteral("board/20240310_a/a.txt")), QByteArray(3000, 'a'));
  EXPECT_TRUE(b.PlBoard(1)->isVisibleTo(&b));
  b.BtnFunc_Click(1);

  // A change whose newly chosen file is gone before the save keeps the post
  // as it was and says so.
  const QString gone = LocalFile(QStringLiteral("gone.txt"), QByteArray("x"));
  b.fpSpread_DblClick(1, 1);
  testhooks::QueueFileAnswer(gone);
  b.BtnFileSerch_Click();
  // The file is there when it is chosen and gone when it is saved, so the check has to be made at
  // the save.
  QFile::remove(gone);
  ClearMessages();
  b.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, QStringLiteral("첨부파일 : 선택하신 파일을 찾을 수 없습니다. 파일을 다시 선택하여 주십시오."));
  // The row still names a.txt: a failed upload stops the save before any field of the post is
  // written.
  EXPECT_EQ(Scalar("SELECT FileNm FROM Board_Board1 WHERE G_Key = 1").toString(), QStringLiteral("a.txt"));
  b.BtnFunc_Click(1);

  // Deleting the post removes its file from the store.
  ClearMessages();
  Answer(vb::vbYes);
  b.fpSpread->SetActiveCell(1, 1);
  b.BtnSendListFun_Click(1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Board_Board1").toInt(), 0);
  // The file goes because no other post names it.
  EXPECT_FALSE(QFile::exists(server_.Path(QStringLiteral("board/20240310_a/a.txt"))));
  EXPECT_EQ(gBusy, 0);
}

}  // namespace
