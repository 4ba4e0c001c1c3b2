/*
 * Drives the account window against a test database, from loading through validation and saving to
 * the main window's panels. The fixture chooses the account mode before a test opens the form, and
 * the tests then use either direct calls or real key events. Messages are read back through
 * LastMessage, so a test clears them before the step it wants to judge.
 */
#include "core/DBConnect.h"
#include "sms_sender/SenderTestKit.h"
#include "sms_sender/dlgSMSSetup.h"
#include "tests/support/TypeText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SmsSetupTest : public SenderTest {
 protected:
  void SetUp() override {
    SenderTest::SetUp();
    StartOnAccount(true);  // on a server the account is written through the database's function
  }
  // Load and Activate run without showing the window, which is enough for the first activation to
  // fill the boxes. Tests that depend on focus show the window instead.
  dlgSMSSetup& Open() {
    auto& d = forms::Get<dlgSMSSetup>();
    d.Load();
    d.Activate();
    return d;
  }
};

TEST_F(SmsSetupTest, TheAccountIsSavedWithAnEmptyFaxAsNullAndTheMainWindowFollows) {
  dlgSMSSetup& d = Open();
  EXPECT_EQ(d.txtUpdate(1)->text(), "한빛렌탈");
  EXPECT_EQ(d.txtUpdate(2)->text(), "02-555-0100");
  EXPECT_EQ(d.txtUpdate(3)->text(), "02-555-0199");

  // Two spaces trim to nothing, so the required name is refused even though the box is not empty.
  d.txtUpdate(1)->setText("  ");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "회신명칭은(는) 필수항목입니다. 반드시 입력하여 주십시오.");
  d.Activate();  // a later activation keeps what was typed
  EXPECT_EQ(d.txtUpdate(1)->text(), "  ");
  d.txtUpdate(1)->setText("새빛렌탈");
  d.txtUpdate(2)->clear();
  // The digits are typed rather than set, so the phone box can place its hyphens: 0315551234
  // becomes 031-555-1234.
  testsupport::TypeText(d.txtUpdate(2), "0315551234");
  EXPECT_EQ(d.txtUpdate(2)->text(), "031-555-1234");
  d.txtUpdate(3)->setText(" ");
  ClearMessages();
  d.Form_KeyDown(Qt::Key_F12, {});
  EXPECT_EQ(LastMessage().text, "환경설정 : 정상적으로 문자메시지 환경설정을 완료하였습니다.");
  EXPECT_EQ(LastMessage().title, "문자메시지");
  EXPECT_FALSE(d.IsLoaded());
  const auto r = Query("SELECT CustNm, TelNo, FaxNo FROM SMSSetup WHERE OrgCode = '1234567890'", {}, "sms").rows;
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r[0][0].toString(), "새빛렌탈");
  EXPECT_EQ(r[0][1].toString(), "031-555-1234");
  EXPECT_TRUE(r[0][2].isNull());
  EXPECT_EQ(w->Panel3(1)->text(), "새빛렌탈으로 자동변환");
  EXPECT_EQ(w->Panel3(2)->text(), "031-555-1234으로 자동변환");
  EXPECT_EQ(w->Panel3(3)->text(), "으로 자동변환");
}

TEST_F(SmsSetupTest, ALicenseeWithoutAnAccountRowIsToldNothingWasSaved) {
  dlgSMSSetup& d = Open();
  // The row goes after the boxes were filled, so the required fields pass and the save fails for
  // want of a row to change.
  Exec("DELETE FROM SMSSetup", {}, "sms");
  ClearMessages();
  d.BtnFunc_Click(0);
  EXPECT_TRUE(LastMessage().text.contains(kNoRowChangedMessage)) << LastMessage().text.toStdString();
  EXPECT_TRUE(d.IsLoaded());
  EXPECT_EQ(d.txtUpdate(1)->text(), "한빛렌탈");
  // The failed save left the form loaded, so the test unloads it itself.
  d.Unload();
}

TEST_F(SmsSetupTest, TheArrowsWalkBetweenTheFieldsAtTheCaretsEndsAndEnterSavesInTheLast) {
  auto& d = forms::Get<dlgSMSSetup>();
  d.ShowModeless();
  d.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  QLineEdit* name = d.txtUpdate(1);
  QLineEdit* tel = d.txtUpdate(2);
  QLineEdit* fax = d.txtUpdate(3);
  name->setFocus();
  name->setCursorPosition(0);
  QTest::keyClick(name, Qt::Key_Left);  // nothing before the first field
  EXPECT_TRUE(name->hasFocus());
  name->setCursorPosition(name->text().size());
  QTest::keyClick(name, Qt::Key_Right);
  ASSERT_TRUE(tel->hasFocus());
  tel->setCursorPosition(3);
  QTest::keyClick(tel, Qt::Key_Down);  // inside the text the caret moves
  EXPECT_TRUE(tel->hasFocus());
  EXPECT_EQ(tel->cursorPosition(), 3);
  QTest::keyClick(tel, Qt::Key_Right);
  EXPECT_TRUE(tel->hasFocus());
  EXPECT_EQ(tel->cursorPosition(), 4);
  // The selection ends at position 2, well inside the number, so it is the selection and not the
  // caret's place that lets Right leave the box.
  tel->setSelection(0, 2);  // a selection hands on, wherever the caret is
  QTest::keyClick(tel, Qt::Key_Right);
  ASSERT_TRUE(fax->hasFocus());
  fax->setCursorPosition(0);
  QTest::keyClick(fax, Qt::Key_Up);
  EXPECT_TRUE(tel->hasFocus());
  tel->setCursorPosition(0);
  QTest::keyClick(tel, Qt::Key_Left);
  EXPECT_TRUE(name->hasFocus());
  fax->setFocus();
  fax->setCursorPosition(fax->text().size());
  QTest::keyClick(fax, Qt::Key_Down);
  EXPECT_TRUE(d.BtnFunc(0)->hasFocus());

  name->setFocus();
  QTest::keyClick(name, Qt::Key_Return);
  ASSERT_TRUE(tel->hasFocus());
  // Enter selects the whole text of the box it moves to.
  EXPECT_EQ(tel->selectedText(), "02-555-0100");
  QTest::keyClick(tel, Qt::Key_Enter);
  ASSERT_TRUE(fax->hasFocus());
  ClearMessages();
  QTest::keyClick(fax, Qt::Key_Return);
  EXPECT_EQ(LastMessage().text, "환경설정 : 정상적으로 문자메시지 환경설정을 완료하였습니다.");
  EXPECT_FALSE(d.IsLoaded());
}

}  // namespace
