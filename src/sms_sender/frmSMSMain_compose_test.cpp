/*
 * Drives the compose side of the sender window with clicks and typed keys, then reads back labels,
 * grid cells, the focus and the recorded message boxes. The fixture opens the window on an account
 * before each test, and GroupRows stands in for a recipient file by writing the group grid
 * directly. Recorded messages pile up until ClearMessages, so an expected count of one also proves
 * that nothing earlier in the test raised a box. Grid rows and columns are counted from 1, while
 * the Qt model under a grid counts its rows from 0.
 */
#include "core/ModSpread.h"
#include "platform/grid/Spread.h"
#include "sms_sender/MakeSMSTransport.h"
#include "sms_sender/SenderTestKit.h"
#include "tests/support/FakeForm.h"
#include "tests/support/TypeText.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

class ComposeTest : public SenderTest {
 protected:
  void SetUp() override {
    SenderTest::SetUp();
    StartOnAccount();
  }
  // Group rows as the recipient file gives them: selected, name and phone.
  void GroupRows(const QStringList& phones) {
    // Column 1 holds the selection as text and column 2 shows it as a picture. Both are written
    // here so that they agree, as a click on the tick would leave them.
    Spread* g = w->fpSpreadGroupSend;
    g->SetMaxRows(int(phones.size()));
    for (int r = 1; r <= phones.size(); ++r) {
      g->SetText(1, r, QStringLiteral("1"));
      SetCellPicture2(g, 2, r, SmsCheckPicture(1));
      g->SetText(4, r, QStringLiteral("고객%1").arg(r));
      g->SetText(5, r, phones[r - 1]);
    }
    // In Qt setChecked emits no clicked signal, and does nothing on a box already ticked, so the
    // handler is called by hand to bring the selection and its count in line with the new rows.
    w->Check1->setChecked(true);
    w->Check1_Click();
  }
  // The row is shifted for the model but the column is not: grid column 4, row 2 is model row 1,
  // column 4. The point is in viewport coordinates and allows for hidden rows.
  static QPoint CellCentre(Spread* grid, int col, int row) {
    return grid->View()->visualRect(grid->View()->model()->index(row - 1, col)).center();
  }
  // Item views take their mouse events on the viewport, which is also what visualRect measures
  // against, so the click goes there and not to the grid itself.
  void ClickCell(Spread* grid, int col, int row) {
    QTest::mouseClick(grid->View()->viewport(), Qt::LeftButton, {}, CellCentre(grid, col, row));
  }
  QStringList Selection() const {
    QStringList out;
    for (int r = 1; r <= w->fpSpreadGroupSend->MaxRows(); ++r) out << GetCellText(w->fpSpreadGroupSend, 1, r);
    return out;
  }
};

TEST_F(ComposeTest, TheMessageBoxesHoldEightyBytesWithALineBreakCountingTwo) {
  QPlainTextEdit* box = w->TxtPerSendMsg;
  // A Hangul syllable counts two bytes: 41 of them make 82, over the limit of 80, and 40 make
  // exactly 80.
  testsupport::TypeText(box, QString(41, u'가'));
  EXPECT_EQ(box->toPlainText(), QString(40, u'가')) << "the 41st syllable is taken back";
  EXPECT_EQ(w->LblPerSendMsg->text(), QStringLiteral("80 /"));

  box->clear();
  testsupport::TypeText(box, QString(81, u'a'));
  EXPECT_EQ(box->toPlainText(), QString(80, u'a'));

  box->clear();
  // Two syllables (4), the line break (2) and three letters (3) make 9, although the text holds
  // the break as a single character.
  testsupport::TypeText(box, QStringLiteral("가나"));
  QTest::keyClick(box, Qt::Key_Return);
  testsupport::TypeText(box, QStringLiteral("abc"));
  EXPECT_EQ(box->toPlainText(), QStringLiteral("가나\nabc"));
  EXPECT_EQ(w->LblPerSendMsg->text(), QStringLiteral("9 /"));
  // The count is kept as a number in the label's Tag as well as in its text, and the two must
  // agree.
  EXPECT_EQ(w->LblPerSendMsg->property("Tag").toInt(), 9);

  // 79 bytes: a line break (2) does not fit, a letter does.
  box->clear();
  // 39 syllables and one letter are 78 + 1 = 79. The break would make 81 and is refused; the
  // letter b brings the count to exactly 80.
  testsupport::TypeText(box, QString(39, u'가') + u'a');
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(box->toPlainText(), QString(39, u'가') + u'a');
  testsupport::TypeText(box, QStringLiteral("b"));
  EXPECT_EQ(w->LblPerSendMsg->text(), QStringLiteral("80 /"));

  // A text the program puts in is cut at its end.
  w->TxtGroupSendMsg->setPlainText(QString(45, u'나'));
  // 45 syllables are 90 bytes; the last five go, which leaves 40 syllables and 80 bytes.
  EXPECT_EQ(w->TxtGroupSendMsg->toPlainText(), QString(40, u'나'));
  EXPECT_EQ(w->LblGroupSendMsg->text(), QStringLiteral("80 /"));

  // Blanks only count nothing and are no message.
  box->clear();
  testsupport::TypeText(box, QStringLiteral("   "));
  EXPECT_EQ(w->LblPerSendMsg->text(), QStringLiteral("0 /"));
  // With a phone in the list, the blank message is what stops the send.
  w->fpSpread->SetText(3, 1, QStringLiteral("010-1234-5678"));
  w->BtnSend(0)->click();
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text, QStringLiteral("발송문구 : 문자메시지 내용을 입력하여 주십시오."));
}

TEST_F(ComposeTest, TheSendButtonsCheckTheirInputFirst) {
  const QString kPhone = QStringLiteral("010-1234-5678");
  // Each case leaves one input wanting and gives the message and the focus that should follow. The
  // callback is not used by the group cases.
  const struct {
    const char* name;
    bool group;
    const char* message;
    const char* callback;
    QStringList phones;  // per-person rows (an "x" row is removed) or group rows
    const char* expected;
    const char* focus;
  } cases[] = {
      {"no message", false, "", "02-555-0100", {kPhone}, "발송문구 : 문자메시지 내용을 입력하여 주십시오.",
       "TxtPerSendMsg"},
      {"no callback", false, "안녕", "", {kPhone}, "회신번호 : 문자메시지를 보내는 사람번호를 입력하여 주십시오.",
       "txtSendNo"},
      {"short callback", false, "안녕", "123456", {kPhone}, "회신번호 : 올바른 보내는 사람번호를 입력하여 주십시오.",
       "txtSendNo"},
      {"callback over 15", false, "안녕", "01234567890123", {kPhone},
       "회신번호 : 올바른 보내는 사람번호를 입력하여 주십시오.", "txtSendNo"},
      {"no phone", false, "안녕", "02-555-0100", {}, "수신번호 : 문자메시지를 받는사람 번호를 입력하여 주십시오.",
       "fpSpread"},
      {"only a removed row", false, "안녕", "02-555-0100", {"x"},
       "수신번호 : 문자메시지를 받는사람 번호를 입력하여 주십시오.", "fpSpread"},
      {"group: no message", true, " ", "", {kPhone}, "발송문구 : 문자메시지 내용을 입력하여 주십시오.",
       "TxtGroupSendMsg"},
      {"group: none selected", true, "안녕", "", {}, "수신번호 : 문자메시지를 받는사람 대상이 없습니다. 확인하여 주십시오.",
       "fpSpreadGroupSend"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One window serves the whole table, so what the previous case left must go first: its message
    // would spoil the count of one, and its phones or hidden rows would still be in the list.
    ClearMessages();
    InitPerSendGrid(w->fpSpread);
    if (c.group) {
      w->BtnToolbarDis(kSmsGroupSendView)->click();
      w->TxtGroupSendMsg->setPlainText(QString::fromUtf8(c.message));
      // Both group cases get one row. An empty phones list means here that the row is unticked,
      // not that the grid is empty.
      GroupRows({kPhone});
      if (c.phones.isEmpty()) w->Check1->click();  // unticked: nothing selected
      w->BtnGroupSend(0)->click();
    } else {
      w->BtnToolbarDis(kSmsPerSendView)->click();  // refills the callback: typed over below
      w->txtSendNo->setText(QString::fromUtf8(c.callback));
      w->TxtPerSendMsg->setPlainText(QString::fromUtf8(c.message));
      // Row 1 has a name without a phone and must not count as a recipient. The phones of the case
      // therefore start in row 2, hence r + 2.
      w->fpSpread->SetText(2, 1, QStringLiteral("이름만"));
      for (int r = 0; r < c.phones.size(); ++r) {
        w->fpSpread->SetText(3, r + 2, c.phones[r] == "x" ? kPhone : c.phones[r]);
        // The row gets a real phone before its button in column 4 removes it, so the case shows
        // that a hidden row is passed over although its data is still there.
        if (c.phones[r] == "x") w->fpSpread_ButtonClicked(4, r + 2);
      }
      w->BtnSend(0)->click();
    }
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages()[0].text, QString::fromUtf8(c.expected));
    EXPECT_EQ(Messages()[0].title, QStringLiteral("문자메시지"));
    EXPECT_EQ(Messages()[0].icon, vb::vbCritical);
    const std::map<std::string, QWidget*> byName = {
        {"TxtPerSendMsg", w->TxtPerSendMsg}, {"txtSendNo", w->txtSendNo}, {"fpSpread", w->fpSpread},
        {"TxtGroupSendMsg", w->TxtGroupSendMsg}, {"fpSpreadGroupSend", w->fpSpreadGroupSend}};
    // at() throws on a name missing from the map, so a new focus name in the table needs an entry
    // here too.
    QWidget* target = byName.at(c.focus);
    // The window's own focusWidget is asked, which does not depend on the window being active. A
    // grid may hand the focus to a widget inside it, so a descendant of the target is accepted as
    // well.
    QWidget* focus = w->focusWidget();
    EXPECT_TRUE(focus == target || target->isAncestorOf(focus)) << (focus ? focus->metaObject()->className() : "none");
  }

  // Checks passed: the dialog is handed the kind and the number of targets.
  int sendType = -1;
  QString targets, status;
  // The hook runs while the dialog is up and copies its values into the locals, which are checked
  // after the click that opened it has returned.
  OnModal("MakeSMSTransport", [&](Form& f) {
    auto& d = static_cast<MakeSMSTransport&>(f);
    sendType = d.p_SendType;
    targets = d.LblSendSMS(0)->property("Tag").toString();
    status = d.lblStatus->text();
  });
  ClearMessages();
  w->BtnToolbarDis(kSmsGroupSendView)->click();
  GroupRows({kPhone, kPhone, QStringLiteral("019-000-0000")});
  // All three rows start ticked; unticking row 2 leaves two targets, and none is sent yet when the
  // dialog opens.
  ClickCell(w->fpSpreadGroupSend, 2, 2);
  w->BtnGroupSend(0)->click();
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(sendType, 1);
  EXPECT_EQ(targets, QStringLiteral("2"));
  EXPECT_EQ(status, QStringLiteral("총 발송건수 : 2건 / 현 발송 건수 : 0건"));

  // "다시쓰기" clears the group message.
  w->BtnGroupSend(1)->click();
  EXPECT_TRUE(w->TxtGroupSendMsg->toPlainText().isEmpty());
}

TEST_F(ComposeTest, RemovedRowsRenumberTheListAndEnterWalksNameAndPhone) {
  for (int r = 1; r <= 6; ++r) w->fpSpread->SetText(3, r, QStringLiteral("010-1111-000%1").arg(r));
  // Column 4 is the remove button. Removing hides the row and shifts no others, so row 5 is still
  // row 5 after row 2 has gone.
  ClickCell(w->fpSpread, 4, 2);
  ClickCell(w->fpSpread, 4, 5);
  EXPECT_TRUE(w->fpSpread->IsRowHidden(2));
  EXPECT_TRUE(w->fpSpread->IsRowHidden(5));
  EXPECT_EQ(GetCellText(w->fpSpread, 3, 5), QStringLiteral("010-1111-0005")) << "a removed row keeps its data";
  QStringList numbers;
  // Rows 1 to 7 without 2 and 5 are five visible rows, numbered without gaps: row 3 becomes 02 and
  // row 7 becomes 05.
  for (int r = 1; r <= 7; ++r)
    if (!w->fpSpread->IsRowHidden(r)) numbers << GetCellText(w->fpSpread, 1, r);
  EXPECT_EQ(numbers, (QStringList{"01", "02", "03", "04", "05"}));
  // Two removed rows above it bring row 20 down from 20 to 18.
  EXPECT_EQ(GetCellText(w->fpSpread, 1, 20), QStringLiteral("18"));

  // Enter goes from the name (column 2) to the phone (column 3) of row 3, then to the name of row
  // 4.
  w->fpSpread->SetActiveCell(2, 3);
  QTest::keyClick(w->fpSpread->View(), Qt::Key_Return);
  EXPECT_EQ(w->fpSpread->ActiveCol(), 3);
  QTest::keyClick(w->fpSpread->View(), Qt::Key_Return);
  EXPECT_EQ(w->fpSpread->ActiveCol(), 2);
  EXPECT_EQ(w->fpSpread->ActiveRow(), 4);

  // The list buttons: address book and import, the third empties it.
  QStringList opened;
  OnModal("dlgSMSGroupSelect", [&](Form&) { opened << "book"; });
  OnModal("MakeSMSExcel", [&](Form&) { opened << "excel"; });
  w->BtnFuncMain(0)->click();
  w->BtnFuncMain(1)->click();
  EXPECT_EQ(opened, (QStringList{"book", "excel"}));
  // Emptying the list also brings the removed rows back and restores the numbering, so row 20
  // reads 20 again.
  w->BtnFuncMain(2)->click();
  EXPECT_FALSE(w->fpSpread->IsRowHidden(2));
  EXPECT_EQ(GetCellText(w->fpSpread, 3, 1), QString());
  EXPECT_EQ(GetCellText(w->fpSpread, 1, 20), QStringLiteral("20"));

  // The callback box selects its text when it gets the focus.
  QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(w->txtSendNo, &focusIn);
  // Whatever the focus handler has queued is run before the selection is read.
  QApplication::processEvents();
  EXPECT_EQ(w->txtSendNo->selectedText(), QStringLiteral("02-555-0100"));

  // Enter in an empty callback box.
  w->txtSendNo->clear();
  QTest::keyClick(w->txtSendNo, Qt::Key_Return);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text, QStringLiteral("회신 전화번호를 입력하여 주십시오."));
  EXPECT_EQ(Messages()[0].title, QStringLiteral("문자메시지 전송"));
}

TEST_F(ComposeTest, TheGroupSelectionFollowsTicksAndDuplicateNumbers) {
  w->BtnToolbarDis(kSmsGroupSendView)->click();
  const QString a = QStringLiteral("010-1111-1111"), b = QStringLiteral("010-2222-2222");
  // Number a stands in rows 1, 3 and 4. Dropping duplicates keeps the first of them, row 1, and
  // unticks rows 3 and 4, so the count falls from 4 to 2.
  GroupRows({a, b, a, a});
  EXPECT_EQ(w->lblGroupInfor(2)->text(), QStringLiteral("4건"));
  w->Check2->click();
  EXPECT_EQ(Selection(), (QStringList{"1", "1", "0", "0"}));
  EXPECT_EQ(w->GroupSelectedCount(), 2);
  EXPECT_EQ(w->lblGroupInfor(2)->text(), QStringLiteral("2건"));
  // Cache keys match for copies sharing the same picture data, so this relies on SmsCheckPicture
  // giving out shared copies.
  EXPECT_EQ(w->fpSpreadGroupSend->PictureAt(2, 3).cacheKey(), SmsCheckPicture(0).cacheKey());
  // Unticking the duplicate box gives back the rows it had unticked.
  w->Check2->click();
  EXPECT_EQ(Selection(), (QStringList{"1", "1", "1", "1"}));
  EXPECT_EQ(w->GroupSelectedCount(), 4);

  // A row unticked by hand stays so, and the count with it.
  GroupRows({a, a});
  ClickCell(w->fpSpreadGroupSend, 2, 2);
  EXPECT_EQ(w->GroupSelectedCount(), 1);
  ClickCell(w->fpSpreadGroupSend, 3, 1);  // other columns do nothing
  EXPECT_EQ(w->GroupSelectedCount(), 1);
  // Row 2 is a duplicate of row 1 and was already unticked by hand, so the selection and the count
  // of 1 stay as they were.
  w->Check2->click();
  EXPECT_EQ(Selection(), (QStringList{"1", "0"}));
  EXPECT_EQ(w->GroupSelectedCount(), 1);

  // GroupRows left the box ticked, so this click unticks it and every row with it. With nothing
  // selected the label shows its unit without a number.
  w->Check1->click();  // unticked
  EXPECT_EQ(Selection(), (QStringList{"0", "0"}));
  EXPECT_EQ(w->lblGroupInfor(2)->text(), QStringLiteral("건"));
  // A message is filled in so that the send gets as far as the check for recipients.
  w->TxtGroupSendMsg->setPlainText(QStringLiteral("안녕"));
  w->BtnGroupSend(0)->click();
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text, QStringLiteral("수신번호 : 문자메시지를 받는사람 대상이 없습니다. 확인하여 주십시오."));
}

}  // namespace
