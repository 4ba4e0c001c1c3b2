/*
 * Drives the sender window through its buttons, combos and keys and compares the cards, the
 * editor, the message boxes and the template table with what is expected. Each test starts from
 * the fixture's 20 templates in category 7 and an empty category 8. Within a test the steps build
 * on each other: the buffer, the chosen page and the edited template carry over, so moving a step
 * changes what the later ones see.
 */
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "platform/grid/Spread.h"
#include "sms_sender/SenderTestKit.h"
#include "sms_sender/SmsTemplates.h"
#include "tests/support/TypeText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

// Holds the seeded templates and the helpers that read a page of cards as one list, which can be
// compared with a computed list in a single check.
class TemplateCardTest : public SenderTest {
 protected:
  void SetUp() override {
    SenderTest::SetUp();
    FixClock("2026-05-14 14:05:30");
    PutAccount();
    Exec("INSERT INTO SMSTempLMst (TempLCd, TempLNm) VALUES (7, '시험'), (8, '빈분류')");
    // The numbers in the texts follow the insertion order, so template n is expected in row n of a
    // list ordered by key. Twenty rows give pages of 8, 8 and 4 in the larger views and five full
    // pages of 4 in the group view.
    for (int i = 1; i <= 20; ++i)
      Exec("INSERT INTO SMSTempLSub (TempLCd, TempLSubNm, TempLContent) VALUES (7, ?, ?)",
           {QStringLiteral("제목%1").arg(i), QStringLiteral("내용%1").arg(i)});
    w = StartSender();
    ASSERT_NE(w, nullptr);
    // Boxes shown while the window started are dropped, so the message counts in the tests begin
    // at zero.
    ClearMessages();
  }
  // Picks by the category code kept as item data, not by position. Qt signals only a changed
  // index, so choosing the current category again does not count as a change.
  static void Choose(QComboBox* combo, int code) { combo->setCurrentIndex(combo->findData(code)); }
  // Gives "content/subject" for each card; a card without content is an empty string, whatever its
  // subject label says.
  QStringList Cards(int view) const {
    QStringList out;
    for (int k = 1; k <= SmsCardsPerPage(view); ++k) {
      QLabel* content = view == 0 ? w->LblTmpContent(k) : view == 1 ? w->LblTmpContentEdit(k) : w->LblGroupContent(k);
      QLabel* subject = view == 0 ? w->LblTmpSubject(k) : view == 1 ? w->LblTmpSubjectEdit(k) : w->LblGroupSubject(k);
      out << (content->text().isEmpty() ? QString() : content->text() + u'/' + subject->text());
    }
    return out;
  }
  // Expected(17, 4, 8) gives "내용17/제목17" to "내용20/제목20" and then four empty strings.
  static QStringList Expected(int first, int count, int cards) {
    QStringList out;
    for (int k = 0; k < cards; ++k)
      out << (k < count ? QStringLiteral("내용%1/제목%1").arg(first + k) : QString());
    return out;
  }
  void Click(QLabel* label) { QTest::mouseClick(label, Qt::LeftButton); }
};

TEST_F(TemplateCardTest, CardsPageThroughACategoryInBothComposeViews) {
  struct Case {
    int view, page, first, count;
  };
  // `first` is page * cards + 1: group page 4 starts at 4 * 4 + 1 = 17, and per-person page 2 at 2
  // * 8 + 1 = 17. Pages past the list expect a count of 0.
  const Case cases[] = {{0, 0, 1, 8}, {0, 1, 9, 8}, {0, 2, 17, 4}, {0, 3, 0, 0}, {0, 9, 0, 0},
                        {2, 0, 1, 4}, {2, 1, 5, 4}, {2, 4, 17, 4}, {2, 5, 0, 0}, {2, 9, 0, 0}};
  Choose(w->CbTempCd, 7);
  for (const Case& c : cases) {
    // Page buttons are numbered view * 10 + page, so 24 is page 4 of the group view.
    w->BtnPageCount(c.view * 10 + c.page)->click();
    EXPECT_EQ(Cards(c.view), Expected(c.first, c.count, SmsCardsPerPage(c.view))) << c.view << " " << c.page;
    EXPECT_EQ(w->PLPageCount(c.view)->property("Tag").toString(), QString::number(c.page));
    EXPECT_TRUE(w->BtnPageCount(c.view * 10 + c.page)->font().bold());
    if (c.page != 0) EXPECT_FALSE(w->BtnPageCount(c.view * 10)->font().bold());
    if (c.view == 0 && c.page == 9) {
      // The views share one buffer: entering the group view loads its category.
      w->BtnToolbarDis_Click(kSmsGroupSendView);
      Choose(w->CbGroupCd, 7);
    }
  }
  // A category change keeps the page; a category without templates shows none.
  w->BtnToolbarDis_Click(kSmsPerSendView);
  Choose(w->CbTempCd, 7);
  w->BtnPageCount(1)->click();
  Choose(w->CbTempCd, 8);
  EXPECT_EQ(Cards(0), QStringList(8, QString()));
  // Page 0 is chosen while the list is empty; seeing templates 1 to 8 after the switch back shows
  // that this page was kept, as page 1 would give 9 to 16.
  w->BtnPageCount(0)->click();
  EXPECT_EQ(Cards(0), QStringList(8, QString()));
  Choose(w->CbTempCd, 7);
  EXPECT_EQ(Cards(0), Expected(1, 8, 8));

  // A card into the send boxes; an empty card changes nothing; 80 bytes kept.
  w->TxtPerSendMsg->setPlainText(QStringLiteral("그대로"));
  // Page 3 would start at row 25 of 20, so the clicked card is empty.
  w->BtnPageCount(3)->click();
  Click(w->LblTmpContent(1));
  EXPECT_EQ(w->TxtPerSendMsg->toPlainText(), QStringLiteral("그대로"));
  // Fifty Hangul syllables take 100 bytes at 2 bytes each, and the limit of 80 leaves 40 of them.
  Exec("UPDATE SMSTempLSub SET TempLContent = ? WHERE TempLSubNm = '제목1'", {QString(50, QChar(0xAC00))});
  // The buffer still holds the old text; going to another category and back makes it load the
  // changed row.
  Choose(w->CbTempCd, 8);
  Choose(w->CbTempCd, 7);
  w->BtnPageCount(0)->click();
  Click(w->LblTmpContent(1));
  EXPECT_EQ(w->TxtPerSendMsg->toPlainText(), QString(40, QChar(0xAC00)));
  w->BtnToolbarDis_Click(kSmsGroupSendView);
  Choose(w->CbGroupCd, 7);
  w->BtnPageCount(20)->click();
  Click(w->LblGroupContent(2));
  EXPECT_EQ(w->TxtGroupSendMsg->toPlainText(), QStringLiteral("내용2"));
  EXPECT_EQ(w->lblGroupInfor(0)->text(), QStringLiteral("제목2"));
}

// The per-person category combo is only chosen from: a typed character,
// which picks a category in the group view's combo, does nothing there,
// while the arrows and Tab work in both alike.
TEST_F(TemplateCardTest, ThePerPersonCategoryComboTakesTheKeysOfACombo) {
  // Key focus needs an active window, so the test stops here if the window does not become active.
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  // The group combo comes first as the reference: the same keys go to both, and only the typed
  // character may give a different result.
  for (QComboBox* combo : {w->CbGroupCd, w->CbTempCd}) {
    const bool perPerson = combo == w->CbTempCd;
    SCOPED_TRACE(perPerson ? "CbTempCd" : "CbGroupCd");
    w->BtnToolbarDis_Click(perPerson ? kSmsPerSendView : kSmsGroupSendView);
    ASSERT_GE(combo->count(), 3);
    combo->setCurrentIndex(0);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), 1);
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(combo->currentIndex(), 0);
    // The position is looked up by text, so the check does not depend on the order of the entries.
    const int other = combo->findText(QStringLiteral("시험"));
    testsupport::TypeText(combo, QStringLiteral("시"));
    EXPECT_EQ(combo->currentIndex(), perPerson ? 0 : other);
    QTest::keyClick(combo, Qt::Key_Tab);
    EXPECT_FALSE(combo->hasFocus());
  }
}

TEST_F(TemplateCardTest, TheEditorSavesChangesAndDeletesTemplates) {
  w->BtnToolbarDis_Click(kSmsTemplateView);
  // Combo 0 chooses the category being browsed, combo 1 the one the template is saved under; the
  // move further down relies on the two being independent.
  Choose(w->CbSMSGroup(0), 8);
  Choose(w->CbSMSGroup(1), 8);
  // Refusals.
  w->txtEditBox->setPlainText(QStringLiteral("   "));
  w->BtnFuncDoc(1)->click();
  w->txtEditBox->setPlainText(QStringLiteral("본문"));
  w->BtnFuncDoc(1)->click();
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_EQ(Messages()[0].text, QStringLiteral("문자서식 :'문자메시지 내용'을 입력해 주십시오."));
  EXPECT_EQ(Messages()[1].text, QStringLiteral("문자서식 :'문자메시지 제목'을 입력해 주십시오."));
  EXPECT_EQ(Messages()[1].title, QStringLiteral("문자서식"));
  EXPECT_EQ(Messages()[1].icon, vb::vbExclamation);
  ClearMessages();

  // New: trimmed, the apostrophe kept.
  w->txtEditBox->setPlainText(QStringLiteral("  it's [받는사람]님  "));
  w->txtEditSubject->setText(QStringLiteral(" 고객's "));
  // The reply has to be set before the click, because the question is asked while the click is
  // handled. The two messages are then the question and the result.
  Answer(vb::vbYes);
  w->BtnFuncDoc(1)->click();
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_EQ(Messages()[0].text, QStringLiteral("신규 문자서식 등록확인 : 입력한 문자서식을 등록하시겠습니까?"));
  EXPECT_EQ(Messages()[1].text, QStringLiteral("등록성공알림 : 신규 문자서식 등록이 정상적으로 완료 되었습니다."));
  EXPECT_EQ(Messages()[1].title, QStringLiteral("문자서식 등록"));
  const auto rows = Query("SELECT TempLSeq, TempLSubNm, TempLContent FROM SMSTempLSub WHERE TempLCd = 8");
  ASSERT_EQ(rows.rows.size(), 1u);
  EXPECT_EQ(rows.rows[0][1].toString(), QStringLiteral("고객's"));
  EXPECT_EQ(rows.rows[0][2].toString(), QStringLiteral("it's [받는사람]님"));
  // The card already shows the new row, so saving has reloaded the browsed list; the editor is
  // emptied for the next template.
  EXPECT_EQ(w->LblTmpContentEdit(1)->text(), QStringLiteral("it's [받는사람]님"));
  EXPECT_EQ(w->txtEditBox->toPlainText(), QString());
  EXPECT_EQ(w->LblEditLength->text(), QStringLiteral("0 /"));
  ClearMessages();

  // An edit moved to another category leaves the browsed list.
  Click(w->LblTmpContentEdit(1));
  // The key in the editor's tag marks an existing template: the same save button now updates that
  // row instead of adding one.
  EXPECT_EQ(w->txtEditBox->property("Tag").toString(), rows.rows[0][0].toString());
  EXPECT_EQ(w->txtEditSubject->text(), QStringLiteral("고객's"));
  Choose(w->CbSMSGroup(1), 7);
  Answer(vb::vbYes);
  w->BtnFuncDoc(1)->click();
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_EQ(Messages()[1].text, QStringLiteral("수정성공알림 : 문자서식을 정상적으로 수정완료 되었습니다."));
  EXPECT_EQ(Scalar("SELECT TempLCd FROM SMSTempLSub WHERE TempLSeq = ?", {rows.rows[0][0]}).toInt(), 7);
  // Category 8 is still the one browsed, and it lost its only template.
  EXPECT_EQ(w->LblTmpContentEdit(1)->text(), QString());
  ClearMessages();

  // Delete: asked with the subject; a row gone meanwhile is a failure.
  Choose(w->CbSMSGroup(0), 7);
  // Button 12 is page 2 of the template view, rows 17 to 24. The moved template has the highest
  // key of the now 21 rows, so it sits in row 21, which is card 5.
  w->BtnPageCount(12)->click();
  Click(w->LblTmpContentEdit(5));
  EXPECT_EQ(w->txtEditSubject->text(), QStringLiteral("고객's"));
  Answer(vb::vbYes);
  w->BtnFuncDoc(2)->click();
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_EQ(Messages()[0].text, QStringLiteral("삭제확인 :[고객's]의 문자서식을 삭제하시겠습니까?"));
  EXPECT_EQ(Messages()[1].text, QStringLiteral("삭제성공알림 : 문자서식 정상적으로 삭제완료 되었습니다."));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SMSTempLSub WHERE TempLCd = 7").toInt(), 20);
  ClearMessages();
  w->BtnPageCount(10)->click();
  Click(w->LblTmpContentEdit(1));
  // The row is removed behind the window's back, so the delete matches nothing. The error box
  // follows, and the editor keeps its subject.
  Exec("DELETE FROM SMSTempLSub WHERE TempLSubNm = '제목1'");
  Answer(vb::vbYes);
  w->BtnFuncDoc(2)->click();
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_EQ(Messages()[1].title, QStringLiteral("문자메시지 - 오류!!!"));
  EXPECT_EQ(w->txtEditSubject->text(), QStringLiteral("제목1"));
  // An update with key 0 writes nothing.
  EXPECT_FALSE(SaveTemplate(0, 7, QStringLiteral("x"), QStringLiteral("y"), 0));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SMSTempLSub WHERE TempLSubNm = 'x'").toInt(), 0);
}

TEST_F(TemplateCardTest, PaletteAndMergeTagsGoIntoTheEditorAtTheCaret) {
  w->BtnToolbarDis_Click(kSmsTemplateView);
  Spread* pal = w->fpSpreadScDoc;
  ASSERT_EQ(pal->MaxCols(), 8);
  ASSERT_EQ(pal->MaxRows(), 6);
  QSet<QString> seen;
  const QStringList chars = LoadSpecialChars();
  ASSERT_EQ(chars.size(), 49);
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 8; ++c) {
      // Cell (2, 1) is entry 1, "☎", and cell (8, 6) is entry 47, "÷"; both are picked further
      // down.
      EXPECT_EQ(pal->GetText(c, r), chars[(r - 1) * 8 + c - 1]);
      seen.insert(pal->GetText(c, r));
    }
  // A set of 48 out of 48 cells means that no character appears twice.
  EXPECT_EQ(seen.size(), 48);
  EXPECT_FALSE(seen.contains(QStringLiteral("≠")));

  w->BtnFuncDocEdit(1)->click();
  EXPECT_TRUE(w->PlDocEdit(1)->isVisible());
  w->txtEditBox->setPlainText(QStringLiteral("안녕"));
  QTextCursor cursor = w->txtEditBox->textCursor();
  cursor.setPosition(1);
  // textCursor() returns a copy, so the moved caret takes effect only once it is set back.
  w->txtEditBox->setTextCursor(cursor);
  w->BtnAutoChangeChr(0)->click();
  EXPECT_EQ(w->txtEditBox->toPlainText(), QStringLiteral("안[받는사람]녕"));
  // The caret ends up behind the whole text, not behind the inserted tag, which is why the
  // characters picked later are appended.
  EXPECT_EQ(w->txtEditBox->textCursor().position(), w->txtEditBox->toPlainText().size());
  // The byte count is 2 for "안", 10 for the tag (two brackets and four syllables) and 2 for "녕".
  EXPECT_EQ(w->LblEditLength->text(), QStringLiteral("14 /"));
  w->BtnAutoChangeChr(7)->click();
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text,
            QStringLiteral("자동문구변환 : 현재 해당 문구는 자동변환을 지원하지 않습니다. 차후 업데이트 예정입니다."));
  EXPECT_EQ(Messages()[0].icon, vb::vbCritical);
  EXPECT_EQ(w->txtEditBox->toPlainText(), QStringLiteral("안[받는사람]녕"));

  w->BtnFuncDocEdit(0)->click();
  EXPECT_TRUE(w->PlDocEdit(0)->isVisible());
  EXPECT_FALSE(w->PlDocEdit(1)->isVisible());
  w->fpSpreadScDoc_Click(2, 1);
  EXPECT_EQ(w->txtEditBox->toPlainText(), QStringLiteral("안[받는사람]녕☎"));
  pal->SetActiveCell(8, 6);
  // The handler takes the key by reference and sets it to 0 once it has used it; Enter picks the
  // active cell and also hides the palette.
  int enter = 13;
  w->fpSpreadScDoc_KeyDown(enter);
  EXPECT_EQ(enter, 0);
  EXPECT_EQ(w->txtEditBox->toPlainText(), QStringLiteral("안[받는사람]녕☎÷"));
  EXPECT_FALSE(w->PlDocEdit(0)->isVisible());
  w->BtnFuncDocEdit(2)->click();
  EXPECT_EQ(w->txtEditBox->toPlainText(), QString());
}

}  // namespace

namespace {

// The editor holds 160 characters whatever their bytes: typing at the limit
// changes nothing, a longer paste keeps what fits, and a character of two
// halves is kept whole or not at all.
TEST_F(TemplateCardTest, TheEditorHoldsOneHundredSixtyCharacters) {
  w->BtnToolbarDis_Click(kSmsTemplateView);
  QPlainTextEdit* box = w->txtEditBox;
  box->setPlainText(QString(160, u'가'));
  QTextCursor c = box->textCursor();
  c.setPosition(80);
  box->setTextCursor(c);
  // The box is already full, so both letters are dropped and the caret stays at 80.
  QTest::keyClicks(box, QStringLiteral("ab"));
  EXPECT_EQ(box->toPlainText(), QString(160, u'가'));
  EXPECT_EQ(box->textCursor().position(), 80);

  box->setPlainText(QString(150, u'가'));
  c = box->textCursor();
  c.setPosition(10);
  box->setTextCursor(c);
  // 150 characters leave room for 10 of the 20 pasted ones; the pasted text is cut, not the text
  // behind the caret.
  box->insertPlainText(QString(20, u'나'));
  EXPECT_EQ(box->toPlainText(), QString(10, u'가') + QString(10, u'나') + QString(140, u'가'));

  // Each emoji is two QChars but counts as one character: the kept text is 160 characters in 161
  // QChars, and the second emoji goes as a whole.
  box->setPlainText(QString(159, u'가') + QStringLiteral("😀😀"));
  EXPECT_EQ(box->toPlainText(), QString(159, u'가') + QStringLiteral("😀"));
  EXPECT_EQ(w->LblEditLength->text(), QString::number(CrLfByteCount(box->toPlainText())) + QStringLiteral(" /"));
}

}  // namespace
