/*
 * Drives the template manager and its two editors against a database and checks grids, message
 * texts and stored rows. The fixture logs in, adds rows, opens the manager and unloads the forms
 * at the end. Modal editors are reached through OnModal: a test first registers what is to happen
 * inside the editor, then calls the manager's handler that shows it. Replies to confirmations are
 * likewise set beforehand with Answer. The expected lists count on a category 기타분류 with key 1
 * being there from the start.
 */
#include "messaging/E_Mail_Group.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ScreenValues.h"
#include "platform/db/Ado.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"
#include "tests/support/TypeText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace vb;
using testsupport::TypeText;

class MailTemplateTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
  }
  // Most tests leave the manager open, so it is unloaded here, after the editors it may have
  // opened and before the base class cleans up.
  void TearDown() override {
    for (const char* name : {"E_Mail_GroupSub", "E_Mail_GroupMst", "E_Mail_GroupSelect"})
      if (Form* f = forms::Find(QString::fromLatin1(name))) f->Unload();
    MarrowbyTest::TearDown();
  }
  qint64 AddCategory(const QString& name) {
    Exec("INSERT INTO MailGroupMst (GroupNm) VALUES (?)", {name});
    // The highest key is that of the row just added, as long as keys ascend and nothing else
    // inserts in between.
    return Scalar("SELECT MAX(GroupCd) FROM MailGroupMst").toLongLong();
  }
  qint64 AddTemplate(qint64 category, const QString& subject, const QString& body = QStringLiteral("본문")) {
    Exec("INSERT INTO MailGroupSub (GroupCd, GSubNm, GBody) VALUES (?, ?, ?)", {category, subject, body});
    return Scalar("SELECT MAX(GSubCd) FROM MailGroupSub").toLongLong();
  }
  // Load lays out the grids and Activate fills them, so a test has to add its rows before this
  // call to see them listed.
  E_Mail_GroupSelect& OpenManager() {
    auto& w = forms::Get<E_Mail_GroupSelect>();
    w.Load();
    w.Activate();
    return w;
  }
  static QStringList Column(Spread* grid, int col) {
    QStringList out;
    for (int r = 1; r <= grid->MaxRows(); ++r) out << grid->GetText(col, r);
    return out;
  }
  static int RowOf(Spread* grid, int col, const QString& text) {
    for (int r = 1; r <= grid->MaxRows(); ++r)
      if (grid->GetText(col, r) == text) return r;
    return 0;
  }
  // Gives one line per template in key order, as category, subject and body, for example 1|안내|본문,
  // so that one comparison covers all three columns.
  QStringList Templates() {
    QStringList out;
    for (const auto& row : Query("SELECT GroupCd, GSubNm, GBody FROM MailGroupSub ORDER BY GSubCd").rows)
      out << row[0].toString() + u'|' + row[1].toString() + u'|' + row[2].toString();
    return out;
  }
};

TEST_F(MailTemplateTest, TheManagerOpensOnTheCatchAllCategoryAndRefusesToChangeIt) {
  const qint64 quote = AddCategory("견적");
  AddTemplate(1, "안내");
  AddTemplate(quote, "견적서 송부");
  auto& w = OpenManager();
  EXPECT_EQ(w.windowTitle(), "이메일 양식");
  EXPECT_EQ(Column(w.fpSpreadMst, 2), (QStringList{"기타분류", "견적"}));
  EXPECT_EQ(Column(w.fpSpread, 3), QStringList{"안내"});
  EXPECT_EQ(Column(w.fpSpread, 2), QStringList{"기타분류"});

  // The Click handler reads the active row instead of its argument, so the active cell is moved
  // before the call.
  w.fpSpreadMst->SetActiveCell(2, 2);
  w.fpSpreadMst_Click(2, 2);
  EXPECT_EQ(Column(w.fpSpread, 3), QStringList{"견적서 송부"});

  // Row 1 is the catch-all category. The refusals come before an editor or a confirmation, so
  // neither a modal handler nor an Answer is set up.
  w.fpSpreadMst_ButtonClicked(3, 1);
  EXPECT_EQ(LastMessage().text, "수정확인 : 기타분류는 수정을 하실수가 없습니다.");
  EXPECT_EQ(LastMessage().title, "양식분류 수정");
  w.fpSpreadMst_ButtonClicked(4, 1);
  EXPECT_EQ(LastMessage().text, "삭제확인 : 기타분류는 삭제를 하실수가 없습니다.");
  EXPECT_EQ(LastMessage().title, "양식분류 삭제");
  EXPECT_FALSE(forms::Find("E_Mail_GroupMst"));
}

TEST_F(MailTemplateTest, ACategoryDeleteMovesItsTemplatesInOneTransaction) {
  const qint64 quote = AddCategory("견적");
  AddTemplate(quote, "견적서 송부");
  auto& w = OpenManager();
  const int row = RowOf(w.fpSpreadMst, 2, "견적");
  ASSERT_GT(row, 0);

  // No: nothing changes.
  Answer(vbNo);
  w.fpSpreadMst_ButtonClicked(4, row);
  EXPECT_EQ(LastMessage().text, "삭제확인 : 견적을(를) 삭제하시겠습니까.?");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM MailGroupMst").toInt(), 2);

  // The move fails: the category stays, with its template.
  Exec("ALTER TABLE MailGroupSub RENAME COLUMN GroupCd TO GroupCdGone");
  // With the column renamed, the DELETE goes through and the UPDATE after it fails, which shows
  // whether the DELETE is rolled back.
  Answer(vbYes);
  ClearMessages();
  w.fpSpreadMst_ButtonClicked(4, row);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM MailGroupMst WHERE GroupCd = ?", {quote}).toInt(), 1);
  EXPECT_FALSE(MessageTexts().contains("삭제완료 : 정상적으로 삭제 되었습니다."));
  Exec("ALTER TABLE MailGroupSub RENAME COLUMN GroupCdGone TO GroupCd");

  Answer(vbYes);
  ClearMessages();
  w.fpSpreadMst_ButtonClicked(4, row);
  EXPECT_EQ(LastMessage().text, "삭제완료 : 정상적으로 삭제 되었습니다.");
  EXPECT_EQ(Column(w.fpSpreadMst, 2), QStringList{"기타분류"});
  EXPECT_EQ(Templates(), QStringList{"1|견적서 송부|본문"});
  // The row deleted was the last: the catch-all category is shown.
  EXPECT_EQ(Column(w.fpSpread, 3), QStringList{"견적서 송부"});
}

TEST_F(MailTemplateTest, ATemplateDeleteAsksAndRemovesOnlyIt) {
  AddTemplate(1, "안내");
  AddTemplate(1, "휴무");
  auto& w = OpenManager();
  Answer(vbYes);
  w.fpSpread_ButtonClicked(5, RowOf(w.fpSpread, 3, "안내"));
  EXPECT_EQ(MessageTexts(), (QStringList{"삭제확인 : 안내을(를) 삭제하시겠습니까.?", "삭제완료 : 정상적으로 삭제 되었습니다."}));
  EXPECT_EQ(Column(w.fpSpread, 3), QStringList{"휴무"});
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM MailGroupSub").toInt(), 1);
}

TEST_F(MailTemplateTest, EachChangeAsksItsRightOfD0007) {
  const qint64 quote = AddCategory("견적");
  AddTemplate(quote, "견적서");
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, UseType) VALUES (7, '이직원', 'lee', '0')");
  // A refused case takes away just the right its press needs, as 011 does for an add; an accepted
  // one grants only that right, as in 100. A handler asking for the wrong right would fail one or
  // the other.
  struct Case {
    const char* rights;  // IsInsert, IsUpdate, IsDelete
    std::function<void(E_Mail_GroupSelect&)> press;
    bool refused;
  };
  const Case cases[] = {
      {"011", [](E_Mail_GroupSelect& w) { w.BtnAdd_Click(0); }, true},
      {"011", [](E_Mail_GroupSelect& w) { w.BtnAdd_Click(1); }, true},
      {"101", [](E_Mail_GroupSelect& w) { w.fpSpreadMst_ButtonClicked(3, 2); }, true},
      {"110", [](E_Mail_GroupSelect& w) { w.fpSpreadMst_ButtonClicked(4, 2); }, true},
      {"110", [](E_Mail_GroupSelect& w) {
         // The template list opens on category 1, which is empty here. The click brings up the
         // template of the category in row 2, so that there is a row to delete.
         w.fpSpreadMst_Click(2, 2);
         w.fpSpread_ButtonClicked(5, 1);
       }, true},
      {"100", [](E_Mail_GroupSelect& w) { w.BtnAdd_Click(0); }, false},
      {"010", [](E_Mail_GroupSelect& w) { w.fpSpreadMst_ButtonClicked(3, 2); }, false},
  };
  for (const Case& c : cases) {
    // The rights row is replaced for each case, and LoadRights follows the login so that the new
    // row takes effect before the manager opens.
    Exec("DELETE FROM AdminView WHERE AdminCd = 7");
    Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsReadSum, IsInsert, IsUpdate, IsDelete, IsPrint) "
         "VALUES (7, 'D0007', '1', '1', ?, ?, ?, '1')",
         {QString(QChar(c.rights[0])), QString(QChar(c.rights[1])), QString(QChar(c.rights[2]))});
    LoginAs(7, "0", 0, "이직원");
    LoadRights();
    auto& w = OpenManager();
    w.fpSpreadMst->SetActiveCell(2, 2);
    ClearMessages();
    bool opened = false;
    if (!c.refused) OnModal("E_Mail_GroupMst", [&](Form& f) { opened = true; f.Unload(); });
    c.press(w);
    if (c.refused) {
      ASSERT_EQ(Messages().size(), 1) << c.rights;
      EXPECT_TRUE(Messages()[0].text.contains("사용권한이 없습니다")) << Messages()[0].text.toStdString();
      EXPECT_FALSE(opened);
    } else {
      EXPECT_TRUE(opened) << c.rights;
    }
    w.Unload();
  }
  // The editors that opened were unloaded without a save, so the seven presses together must leave
  // both tables as they were.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM MailGroupMst").toInt(), 2);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM MailGroupSub").toInt(), 1);
}

TEST_F(MailTemplateTest, TheCategoryEditorAddsAndRenamesUniqueNames) {
  AddCategory("견적");
  auto& w = OpenManager();
  // This runs while BtnAdd_Click below is showing the editor. A refused save leaves the editor
  // open, so several attempts fit in one handler; the accepted one at the end closes it.
  OnModal("E_Mail_GroupMst", [&](Form& f) {
    auto& e = static_cast<E_Mail_GroupMst&>(f);
    e.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().text, "이메일 양식분류명을 입력하여 주십시오.");
    e.txtGroupNm->setText(" 견적 ");
    e.Form_KeyDown(Qt::Key_F12, Qt::NoModifier);
    EXPECT_EQ(LastMessage().text, "이미 등록된 양식분류입니다. 확인하여 주십시오.!");
    EXPECT_EQ(LastMessage().title, "기 등록된 양식분류");
    e.txtGroupNm->setText(" 안내 ");
    e.Form_KeyDown(Qt::Key_F2, Qt::NoModifier);  // F2 does not save
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM MailGroupMst").toInt(), 2);
    e.Form_KeyDown(Qt::Key_F12, Qt::NoModifier);
  });
  w.BtnAdd_Click(0);
  EXPECT_EQ(LastMessage().text, "정상적으로 양식분류를 등록 하였습니다.");
  EXPECT_EQ(LastMessage().title, "이메일 양식분류 등록");
  EXPECT_EQ(Column(w.fpSpreadMst, 2), (QStringList{"기타분류", "견적", "안내"}));

  // A rename to a taken name is refused; its own name is not "taken".
  OnModal("E_Mail_GroupMst", [&](Form& f) {
    auto& e = static_cast<E_Mail_GroupMst&>(f);
    EXPECT_EQ(e.windowTitle(), "양식분류 수정");
    EXPECT_EQ(e.txtGroupNm->text(), "안내");
    e.txtGroupNm->setText("견적");
    e.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().text, "이미 등록된 양식분류입니다. 확인하여 주십시오.!");
    e.txtGroupNm->setText(" 안내 ");
    e.BtnFunc_Click(0);
  });
  w.fpSpreadMst_ButtonClicked(3, 3);
  EXPECT_EQ(LastMessage().text, "정상적으로 양식분류를 수정 하였습니다.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM MailGroupMst WHERE GroupNm = '안내'").toInt(), 1);

  // A 41st byte typed is taken back.
  OnModal("E_Mail_GroupMst", [&](Form& f) {
    auto& e = static_cast<E_Mail_GroupMst&>(f);
    // The 39 letters take 39 bytes. The syllable needs more than one byte, so it passes the limit
    // of 40 and is taken back whole.
    TypeText(e.txtGroupNm, QString(39, u'a'));
    TypeText(e.txtGroupNm, QStringLiteral("가"));
    EXPECT_EQ(e.txtGroupNm->text(), QString(39, u'a'));
    e.Unload();
  });
  w.BtnAdd_Click(0);

  // A category deleted meanwhile: the rename is told and the editor closes.
  const int row = RowOf(w.fpSpreadMst, 2, "견적");
  OnModal("E_Mail_GroupMst", [&](Form& f) {
    auto& e = static_cast<E_Mail_GroupMst&>(f);
    // The row goes while the editor is open, so the UPDATE changes 0 rows. The new name 견적2 is
    // free, which gets the save past the duplicate test.
    Exec("DELETE FROM MailGroupMst WHERE GroupNm = '견적'");
    e.txtGroupNm->setText("견적2");
    e.BtnFunc_Click(0);
  });
  w.fpSpreadMst_ButtonClicked(3, row);
  EXPECT_EQ(LastMessage().text, kNoRowChangedMessage);
  EXPECT_FALSE(forms::Find("E_Mail_GroupMst"));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM MailGroupMst WHERE GroupNm = '견적2'").toInt(), 0);
}

// A save refreshes the manager that opened the editor; an editor opened by
// no window saves all the same and leaves a manager on screen alone.
TEST_F(MailTemplateTest, ASaveTellsTheManagerThatOpenedTheEditorAndNoOther) {
  auto& w = OpenManager();
  // Taken straight from the registry with no ConnectOpener call, so the save has nobody to tell
  // and the open manager keeps its old list.
  auto& e = forms::Get<E_Mail_GroupMst>();
  e.Load();
  e.pboolAdd = true;
  e.txtGroupNm->setText("안내");
  e.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "정상적으로 양식분류를 등록 하였습니다.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM MailGroupMst WHERE GroupNm = '안내'").toInt(), 1);
  EXPECT_EQ(Column(w.fpSpreadMst, 2), QStringList{"기타분류"});

  OnModal("E_Mail_GroupMst", [&](Form& f) {
    static_cast<E_Mail_GroupMst&>(f).txtGroupNm->setText("견적");
    static_cast<E_Mail_GroupMst&>(f).BtnFunc_Click(0);
  });
  w.BtnAdd_Click(0);
  EXPECT_EQ(Column(w.fpSpreadMst, 2), (QStringList{"기타분류", "안내", "견적"}));
}

TEST_F(MailTemplateTest, TheTemplateEditorSavesUniqueSubjectsUnderACategory) {
  const qint64 quote = AddCategory("견적");
  AddTemplate(1, "안내");
  auto& w = OpenManager();
  OnModal("E_Mail_GroupSub", [&](Form& f) {
    auto& e = static_cast<E_Mail_GroupSub&>(f);
    EXPECT_EQ(e.CbGroup->currentText(), "견적");  // the first by name
    e.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().title, "제목:");
    e.Subject->setText("  안내 ");
    // The subject is filled now, so the same press gets as far as the empty body. The duplicate is
    // looked for only after both fields pass.
    e.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().title, "본문내용:");
    // The blanks at the front and after the last break are to go, while both breaks are kept and
    // stored as CRLF.
    e.Body->setPlainText("  첫 줄\n둘째 줄\n ");
    e.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().text, "이미 등록된 양식명입니다. 확인하여 주십시오.!");
    EXPECT_EQ(LastMessage().title, "기 등록된 양식");
    e.Subject->setText(" 견적 안내 ");
    e.Form_KeyDown(Qt::Key_F12, Qt::NoModifier);
  });
  w.BtnAdd_Click(1);
  EXPECT_EQ(LastMessage().text, "정상적으로 이메일 양식을 등록 하였습니다.");
  // Blanks are trimmed, the body's line breaks stay.
  EXPECT_EQ(Templates(), (QStringList{"1|안내|본문", QString::number(quote) + "|견적 안내|첫 줄\r\n둘째 줄\r\n"}));
  // The manager lists the saved template's category.
  EXPECT_EQ(Column(w.fpSpread, 3), QStringList{"견적 안내"});

  // An edit loads the template with its own category first, and may move it.
  OnModal("E_Mail_GroupSub", [&](Form& f) {
    auto& e = static_cast<E_Mail_GroupSub&>(f);
    EXPECT_EQ(e.windowTitle(), "메일양식 수정");
    EXPECT_EQ(e.CbGroup->currentText(), "견적");
    EXPECT_EQ(e.Body->toPlainText(), "첫 줄\n둘째 줄\n");
    e.Subject->setText("안내");
    e.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().text, "이미 등록된 양식명입니다. 확인하여 주십시오.!");
    e.Subject->setText("견적 안내");
    // Moves the template to category 1. The save reports that category, so the manager switches to
    // it and shows both templates there, sorted by subject.
    e.CbGroup->setCurrentIndex(e.CbGroup->findText("기타분류"));
    e.BtnFunc_Click(0);
  });
  w.fpSpread_ButtonClicked(4, 1);
  EXPECT_EQ(LastMessage().text, "정상적으로 이메일 양식을 수정 하였습니다.");
  EXPECT_EQ(Column(w.fpSpread, 3), (QStringList{"견적 안내", "안내"}));

  // A template deleted meanwhile: told, and the editor closes.
  const qint64 gone = Scalar("SELECT GSubCd FROM MailGroupSub WHERE GSubNm = '안내'").toLongLong();
  // The grid still shows the deleted row, so its edit button asks for a template that no longer
  // exists. GetGroupSubData closes the editor before it is shown, which is why no modal handler is
  // set up.
  Exec("DELETE FROM MailGroupSub WHERE GSubCd = ?", {gone});
  ClearMessages();
  w.fpSpread_ButtonClicked(4, RowOf(w.fpSpread, 3, "안내"));
  EXPECT_EQ(MessageTexts(), QStringList{kNoRowChangedMessage});
  EXPECT_FALSE(forms::Find("E_Mail_GroupSub"));
}

// The arrows leave a box only at the end of its text they point past; Enter
// in the body adds a line break at its end; while busy the arrows do nothing.
TEST_F(MailTemplateTest, TheTemplateEditorsArrowsAndEnter) {
  auto& w = OpenManager();
  OnModal("E_Mail_GroupSub", [&](Form& f) {
    auto& e = static_cast<E_Mail_GroupSub&>(f);
    e.Subject->setFocus();
    e.Subject->setText("제목");
    // The text has length 2. From caret 1, Left only moves the caret to 0; from 0, Up leaves the
    // box and the focus goes back to the combo box.
    e.Subject->setCursorPosition(1);
    QTest::keyClick(e.Subject, Qt::Key_Left);
    EXPECT_EQ(e.focusWidget(), e.Subject);
    EXPECT_EQ(e.Subject->cursorPosition(), 0);
    QTest::keyClick(e.Subject, Qt::Key_Up);
    EXPECT_EQ(e.focusWidget(), e.CbGroup);

    e.Subject->setFocus();
    e.Subject->setCursorPosition(1);
    QTest::keyClick(e.Subject, Qt::Key_Right);
    EXPECT_EQ(e.focusWidget(), e.Subject);
    QTest::keyClick(e.Subject, Qt::Key_Right);  // at the end
    EXPECT_EQ(e.focusWidget(), e.Body);

    e.Subject->setFocus();
    e.Subject->setSelection(0, 1);  // selected text leaves to the right at once
    QTest::keyClick(e.Subject, Qt::Key_Down);
    EXPECT_EQ(e.focusWidget(), e.Body);

    e.Body->setPlainText("가나\n다");
    QTextCursor caret = e.Body->textCursor();
    caret.setPosition(1);
    e.Body->setTextCursor(caret);
    // The caret is at 1 in a text of length 4. The added break makes the length 5 with the caret
    // behind it, so the following Down leaves the body.
    QTest::keyClick(e.Body, Qt::Key_Return);  // in the middle: the break goes to the end
    EXPECT_EQ(e.Body->toPlainText(), "가나\n다\n");
    EXPECT_EQ(e.Body->textCursor().position(), 5);
    QTest::keyClick(e.Body, Qt::Key_Down);
    EXPECT_EQ(e.focusWidget(), e.BtnFunc(0));

    e.Body->setFocus();
    caret.setPosition(0);
    e.Body->setTextCursor(caret);
    // The busy flag is set by hand, as no work is running. Up at caret 0 would otherwise leave the
    // body, as it does once the flag is 0 again.
    gBusy = -1;
    QTest::keyClick(e.Body, Qt::Key_Up);
    EXPECT_EQ(e.focusWidget(), e.Body);
    gBusy = 0;
    QTest::keyClick(e.Body, Qt::Key_Up);
    EXPECT_EQ(e.focusWidget(), e.Subject);
    e.Unload();
  });
  w.BtnAdd_Click(1);
}

// Two workstations adding one name at once: the other one's row is written
// but not yet committed when this one saves. One row is stored and this one
// is told that the name is taken (on the server by the unique index, as its
// duplicate test cannot see the other's row yet).
TEST_F(MailTemplateTest, TwoWorkstationsAddingOneNameAtOnceStoreItOnce) {
  auto& w = OpenManager();
  // Tells the main thread that the other connection has written its row without committing it. It
  // is atomic because both threads use it.
  std::atomic<bool> written{false};
  std::thread other([&] {
    try {
      adodb::Connection c;
      ConnectTenant(c);
      c.Pooled = false;
      c.Open();
      c.BeginTrans();
      c.Execute(QStringLiteral("INSERT INTO MailGroupMst (GroupNm) VALUES ('견적')"));
      written = true;
      // Keeps the transaction open long enough for the save below to run into the uncommitted row.
      std::this_thread::sleep_for(std::chrono::milliseconds(700));
      c.CommitTrans();
      c.Close();
    } catch (...) {
      // Set on failure too, or the wait below would never end. The catch also keeps an exception
      // from leaving the thread function, which would terminate the program.
      written = true;
    }
  });
  while (!written) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  OnModal("E_Mail_GroupMst", [&](Form& f) {
    auto& e = static_cast<E_Mail_GroupMst&>(f);
    e.txtGroupNm->setText("견적");
    e.BtnFunc_Click(0);
    e.Unload();
  });
  w.BtnAdd_Click(0);
  // Joining before the count makes sure that the other commit is over and that the thread no
  // longer uses this function's variables.
  other.join();
  EXPECT_EQ(MessageTexts(), QStringList{"이미 등록된 양식분류입니다. 확인하여 주십시오.!"});
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM MailGroupMst WHERE GroupNm = '견적'").toInt(), 1);
  // A refused save has to release the busy flag as well, or the forms would go on ignoring keys
  // and clicks.
  EXPECT_EQ(gBusy, 0);
}

TEST_F(MailTemplateTest, NoCategoryRefusesTheTemplateSave) {
  // Removes the catch-all category too, so the combo box gets only its placeholder, whose value 0
  // Save refuses. Subject and body are filled in below so that the checks before that one pass.
  Exec("DELETE FROM MailGroupMst");
  auto& e = forms::Get<E_Mail_GroupSub>();
  e.Load();
  EXPECT_EQ(e.CbGroup->currentText(), " - 메일분류 -");
  e.Subject->setText("안내");
  e.Body->setPlainText("본문");
  e.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "이메일 양식 : 등록된 양식분류가 없습니다. 양식분류를 먼저 등록하여 주십시오.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM MailGroupSub").toInt(), 0);
}

}  // namespace
