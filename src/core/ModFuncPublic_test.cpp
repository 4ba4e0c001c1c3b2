/*
 * Runs the input helpers against real Qt widgets and checks what they leave behind: text, caret,
 * focus, key code, busy flag and reported messages. The mask and conversion tests are tables of
 * inputs and results on a lone box, while tests that depend on focus build a Fields window first.
 * Two tests also connect a helper to textChanged, so that it runs after each typed character and
 * again after its own write. Messages are collected by the fixture and add up within a test, so a
 * test that counts them either clears them first or expects the running total.
 */
#include "core/ModFuncPublic.h"
#include "tests/support/MarrowbyTest.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A shown window with fields, so that focus moves as on a screen.
class Fields {
 public:
  // A widget reports hasFocus only while its window is the active one, so the constructor shows
  // and activates the window and waits for that before a test moves the focus.
  Fields() {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(first = new QLineEdit);
    layout->addWidget(second = new QLineEdit);
    layout->addWidget(memo = new QPlainTextEdit);
    window.show();
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
  }
  // The layout makes the window the parent of the three fields, so they are deleted with it and
  // the plain pointers below are valid exactly as long as this object.
  QWidget window;
  QLineEdit* first;
  QLineEdit* second;
  QPlainTextEdit* memo;
};

// Typing, character by character, also where no key of the keyboard map gives it (Hangul).
void Type(QWidget* box, const QString& text) {
  for (QChar c : text) {
    // The key code is 0 and only the event's text carries the character, which is what the box
    // inserts. The event goes straight to the box, so it arrives even without the focus, and
    // textChanged fires before the next character is sent.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &press);
  }
}

using Mask = std::function<void(QLineEdit*)>;

// One row of the mask table: the text and caret before the mask runs, and what both must be
// afterwards. Carets count from 0 in front of the first character, so the end of "123-4" is 5.
struct MaskCase {
  const char* name;
  Mask mask;
  const char* typed;
  int caretBefore;  // -1: at the end
  const char* shown;
  int caretAfter;
};

class ModFuncPublicTest : public MarrowbyTest {};

}  // namespace

TEST_F(ModFuncPublicTest, MasksLayOutTextsAndSettle) {
  const Mask phone = MaskPhoneNo, reg = MaskRegNo, date = MaskDateInput, time = MaskDigitsInput,
             thousands = FormatThousands;
  // The returned mask keeps only the pointer to the mode text, which is enough because each mode
  // is a string literal and outlives the table.
  auto mode = [](const char* m) { return Mask([m](QLineEdit* b) { MaskInput(b, QString::fromLatin1(m)); }); };
  // The caret columns show two behaviours. The phone and date masks send the caret to the end even
  // when the text stays as it was: "12345" with the caret at 2 ends at 5. MaskInput moves it along
  // with the text: "123-456" with the caret at 7 becomes "123-45-6", and the one dash added before
  // the caret makes it 8. Rows named "as typed" have a digit count without a layout, or hold
  // letters, and come back unchanged.
  const MaskCase cases[] = {
      {"phone 02 ten", phone, "0212345678", -1, "02-1234-5678", 12},
      {"phone 031 ten", phone, "0311234567", -1, "031-123-4567", 12},
      {"phone area closed by )", phone, "02)123-4567", -1, "02-123-4567", 11},
      {"phone stable", phone, "010-1234-5678", -1, "010-1234-5678", 13},
      {"phone 0505", phone, "05051234567", -1, "0505-123-4567", 13},
      {"phone seven", phone, "1234567", -1, "123-4567", 8},
      {"phone eight", phone, "15881234", -1, "1588-1234", 9},
      {"phone twelve", phone, "050512345678", -1, "0505-1234-5678", 14},
      {"phone fourteen", phone, "00700212345678", -1, "007002-1234-5678", 16},
      {"phone short as typed", phone, "12345", 2, "12345", 5},
      {"phone thirteen as typed", phone, "0101234567890", -1, "0101234567890", 13},
      {"phone letters as typed", phone, "02-123-abcd", -1, "02-123-abcd", 11},
      {"reg ten", reg, "1234567890", -1, "123-45-67890", 12},
      {"reg thirteen", reg, "8501011234566", -1, "850101-1234566", 14},
      {"reg eleven", reg, "12345678901", -1, "123456-78901", 12},
      {"reg nine as typed", reg, "123456789", -1, "123456789", 9},
      {"date dotted", date, "2012.11.19", -1, "2012-11-19", 10},
      {"date seven digits", date, "2012-11-1", -1, "2012111", 7},
      {"date stable", date, "2012-11-19", 3, "2012-11-19", 10},
      {"time", time, "0930", -1, "09:30", 5},
      {"time three", time, "09:3", -1, "093", 3},
      {"mode 2 seventh digit", mode("2"), "1234567", 7, "123456-7", 8},
      {"mode 2 short", mode("2"), "123456", 6, "123456", 6},
      {"mode 3 fourth digit", mode("3"), "1234", 4, "123-4", 5},
      {"mode 3 sixth digit", mode("3"), "123-456", 7, "123-45-6", 8},
      {"mode 3 full", mode("3"), "123-45-67890", 12, "123-45-67890", 12},
      {"mode 3 typed dash dropped", mode("3"), "12-", 3, "12", 2},
      {"mode 0", mode("0"), "123", 3, "12:3", 4},
      {"mode 0 stable", mode("0"), "12:34", 5, "12:34", 5},
      {"mode 1 date", mode("1"), "12-345", 6, "12-34-5", 7},
      {"mode 1 long", mode("1"), "1234567", 7, "1234567", 7},
      {"thousands seven digits", thousands, "1234567", 0, "1,234,567", 9},
      {"thousands typed point", thousands, "12.", -1, "12", 2},
      {"thousands empty", thousands, "", -1, "", 0},
      {"thousands lone minus", thousands, "-", -1, "-", 1},
      {"thousands negative", thousands, "-1,2345", -1, "-12,345", 7},
  };
  QLineEdit box;
  for (const MaskCase& c : cases) {
    box.setText(QString::fromUtf8(c.typed));
    // The caret is placed after setText, because setText moves it to the end of the new text.
    box.setCursorPosition(c.caretBefore < 0 ? int(box.text().size()) : c.caretBefore);
    c.mask(&box);
    EXPECT_EQ(box.text(), QString::fromUtf8(c.shown)) << c.name;
    EXPECT_EQ(box.cursorPosition(), c.caretAfter) << c.name;
    c.mask(&box);  // the write of a mask runs it again: nothing more may change
    EXPECT_EQ(box.text(), QString::fromUtf8(c.shown)) << c.name << " (second run)";
  }
}

TEST_F(ModFuncPublicTest, MasksWhileTyping) {
  Fields f;
  QObject::connect(f.first, &QLineEdit::textChanged, [&] { MaskPhoneNo(f.first); });
  QObject::connect(f.second, &QLineEdit::textChanged, [&] { MaskInput(f.second, QStringLiteral("3")); });
  f.first->setFocus();
  // The groups shift as digits arrive: ten digits read 010-123-4567, and the eleventh turns them
  // into 010-1234-5678. The dashes written earlier must therefore be dropped and laid out anew on
  // each keystroke.
  QTest::keyClicks(f.first, QStringLiteral("01012345678"));
  EXPECT_EQ(f.first->text(), QStringLiteral("010-1234-5678"));
  f.second->setFocus();
  QTest::keyClicks(f.second, QStringLiteral("1234567890"));
  EXPECT_EQ(f.second->text(), QStringLiteral("123-45-67890"));
  // Backspace takes the final 0 and leaves nine digits, which are grouped 3-2-4. The mask runs on
  // this change too and must not put anything back.
  QTest::keyClick(f.second, Qt::Key_Backspace);
  EXPECT_EQ(f.second->text(), QStringLiteral("123-45-6789"));
}

TEST_F(ModFuncPublicTest, LimitBytesCountsCp949AndChangesOnlyItsField) {
  Fields f;
  QObject::connect(f.first, &QLineEdit::textChanged, [&] { LimitBytes(f.first, 10); });
  f.first->setFocus();
  // A Hangul syllable takes two bytes in cp949, so these five fill the limit of 10 exactly.
  Type(f.first, QStringLiteral("가나다라마"));
  EXPECT_EQ(f.first->text(), QStringLiteral("가나다라마"));  // 10 bytes stay
  Type(f.first, QStringLiteral("1"));
  EXPECT_EQ(f.first->text(), QStringLiteral("가나다라마"));  // the 11th byte is taken back
  f.first->setText(QStringLiteral("abcdefghij"));
  EXPECT_EQ(f.first->text(), QStringLiteral("abcdefghij"));
  // With the caret at 3 the typed X makes "abcXdefghij", which is 11 bytes. Removing the character
  // before the caret restores the old text and puts the caret back at 3, whereas a cut at the end
  // would have lost the j.
  f.first->setCursorPosition(3);
  Type(f.first, QStringLiteral("X"));
  EXPECT_EQ(f.first->text(), QStringLiteral("abcdefghij"));  // the typed character goes, not the end
  EXPECT_EQ(f.first->cursorPosition(), 3);

  // A text the program writes while another field has the focus: only this
  // field is cut, at its end.
  f.second->setFocus();
  f.second->setText(QStringLiteral("keep"));
  // The caret stands in the middle of "keep", so a removal that went to the focused box instead of
  // the limited one would show up as a missing letter.
  f.second->setCursorPosition(2);
  // Seven syllables are 14 bytes, so the last two have to go to get back to 10.
  f.first->setText(QStringLiteral("가나다라마바사"));
  EXPECT_EQ(f.first->text(), QStringLiteral("가나다라마"));
  EXPECT_EQ(f.second->text(), QStringLiteral("keep"));

  // setPlainText leaves the caret at the start, so there is nothing before it to take back and the
  // text is cut at its end. The five syllables are 10 bytes and " long" adds 5.
  f.memo->setPlainText(QStringLiteral("메모입니다 long"));
  LimitBytes(f.memo, 10);
  EXPECT_EQ(f.memo->toPlainText(), QStringLiteral("메모입니다"));
}

// A line break is 2 bytes however it is written, in the count and in the
// limit of a box where it is sent as CR LF; a CR LF pair is taken back whole.
TEST_F(ModFuncPublicTest, ALineBreakCountsTwoBytesInEveryForm) {
  const struct {
    const char* text;
    int bytes;
  } cases[] = {{"가a", 3}, {"가\n", 4}, {"가\r\n", 4}, {"가\r", 4}, {"\n\n", 4}, {"a\r\n\r\nb", 6}, {"\r\r\n", 4}};
  // In "\r\r\n" the first CR stands alone and counts 2, and the CR LF after it is one break and
  // counts 2, giving 4. Counting characters one by one would give 6.
  for (const auto& c : cases) EXPECT_EQ(CrLfByteCount(QString::fromUtf8(c.text)), c.bytes) << c.text;

  QPlainTextEdit box;
  box.setPlainText(QStringLiteral("가나\r\nab"));
  // textCursor returns a copy, so the moved cursor has to be set back on the box. At the end, the
  // limit takes back characters before the caret.
  QTextCursor end = box.textCursor();
  end.movePosition(QTextCursor::End);
  box.setTextCursor(end);
  // The text counts 4 + 2 + 2 = 8 bytes, so removing "ab" reaches 6 and the break may stay. Under
  // the next limit of 5 the break goes as a whole, leaving 4.
  LimitBytesCrLf(&box, 6);
  EXPECT_EQ(box.toPlainText().remove(u'\r'), QStringLiteral("가나\n"));
  LimitBytesCrLf(&box, 5);
  EXPECT_EQ(box.toPlainText(), QStringLiteral("가나"));
}

TEST_F(ModFuncPublicTest, KeysFocusAndSelection) {
  Fields f;
  f.first->setFocus();
  int key = 'A';
  EnterToNext(key, f.second);
  EXPECT_EQ(key, 'A');
  EXPECT_TRUE(f.first->hasFocus());
  key = kKeyEnter;
  EnterToNext(key, f.second);
  EXPECT_EQ(key, 0);
  EXPECT_TRUE(f.second->hasFocus());
  EXPECT_TRUE(Messages().isEmpty());

  // A disabled widget cannot take the focus, which makes this the failing case: the key stays
  // Enter and one critical message appears.
  f.first->setEnabled(false);
  key = kKeyEnter;
  EnterToNext(key, f.first);  // a field that cannot take the focus is reported
  EXPECT_EQ(key, kKeyEnter);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().icon, vb::vbCritical);
  f.first->setEnabled(true);
  ClearMessages();

  f.memo->setPlainText(QStringLiteral("첫 줄"));
  // The caret starts at the front to show that the break is appended at the end of the memo and
  // not inserted at the caret.
  f.memo->moveCursor(QTextCursor::Start);
  key = kKeyEnter;
  EnterNewLine(key, f.memo);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(f.memo->toPlainText(), QStringLiteral("첫 줄\n"));
  EXPECT_EQ(f.memo->textCursor().position(), int(f.memo->toPlainText().size()));

  for (int k = 0; k < 128; ++k) {
    int code = k;
    NumericKeyOnly(code);
    // The ASCII codes from "-" to "9" run without a gap through ".", "/" and the ten digits, so
    // one range covers them. The comma lies just below "-" and is dropped.
    const bool kept = (k >= '-' && k <= '9') || k == kKeyEnter || k == kKeyTab || k == kKeyBack;
    EXPECT_EQ(code, kept ? k : 0) << k;
  }

  f.first->setText(QStringLiteral("홍길동  "));
  SelectAllText(f.first);
  EXPECT_EQ(f.first->selectedText(), QStringLiteral("홍길동"));

  SetBusy(-1, &f.window);
  EXPECT_EQ(gBusy, -1);
  EXPECT_EQ(f.window.cursor().shape(), Qt::WaitCursor);
  SetBusy(0, &f.window);
  EXPECT_EQ(gBusy, 0);
  EXPECT_NE(f.window.cursor().shape(), Qt::WaitCursor);

  SetInputMode(f.second, InputMode::Latin);
  EXPECT_TRUE(f.second->inputMethodHints().testFlag(Qt::ImhPreferLatin));
  // Switching from Latin to Korean has to clear the Latin hint, since the same field can be given
  // another mode later.
  SetInputMode(f.second, InputMode::Korean);
  EXPECT_FALSE(f.second->inputMethodHints().testFlag(Qt::ImhPreferLatin));
  SetInputMode(f.second, InputMode::Off);
  EXPECT_FALSE(f.second->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(ModFuncPublicTest, RequiredAndDateChecks) {
  Fields f;
  f.first->setText(QStringLiteral("   "));
  f.second->setFocus();
  EXPECT_FALSE(CheckRequired(f.first, QStringLiteral("고객명")));
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, QStringLiteral("고객명은(는) 필수항목입니다. 반드시 입력하여 주십시오."));
  EXPECT_EQ(LastMessage().title, QStringLiteral("고객명"));
  EXPECT_EQ(LastMessage().icon, vb::vbCritical);
  EXPECT_TRUE(f.first->hasFocus());
  // A zero is text like any other, so the field counts as filled and the message count stays at
  // the one from the blank try.
  f.first->setText(QStringLiteral("0"));
  EXPECT_TRUE(CheckRequired(f.first, QStringLiteral("고객명")));
  EXPECT_EQ(Messages().size(), 1);
  ClearMessages();

  for (const char* good : {"", "  ", "2012-02-29", "2012-11-19"}) {
    f.second->setText(QString::fromLatin1(good));
    EXPECT_TRUE(CheckDateText(f.second)) << good;
  }
  EXPECT_TRUE(Messages().isEmpty());
  // The rows fail for two reasons: February 30, and February 29 in the non-leap year 2011, are no
  // dates, while the other three do not have the YYYY-MM-DD shape.
  for (const char* bad : {"2012-02-30", "2012-1-5", "20121119", "2011-02-29", "2012/11/19"}) {
    f.second->setText(QString::fromLatin1(bad));
    // The focus is moved away before each row, so finding it in the checked box proves that the
    // check put it there.
    f.first->setFocus();
    EXPECT_FALSE(CheckDateText(f.second)) << bad;
    EXPECT_TRUE(f.second->text().isEmpty()) << bad;
    EXPECT_TRUE(f.second->hasFocus()) << bad;
    EXPECT_EQ(LastMessage().text, QStringLiteral("잘못된 날짜형식 : 올바른 날짜형식이 아닙니다. 다시 확인하여 주십시오."));
    EXPECT_EQ(LastMessage().title, QStringLiteral("잘못된 날짜형식"));
  }
  EXPECT_EQ(Messages().size(), 5);
}

TEST_F(ModFuncPublicTest, TimeCheck) {
  Fields f;
  const struct {
    const char* text;
    bool ok;
  } cases[] = {
      {"", true},       {"   ", true},    {"00:00", true},  {"23:59", true},  {" 09:30 ", true},
      {"24:00", false}, {"12:60", false}, {"9:30", false},  {"0930", false},  {"12:3", false},
      {"ab:cd", false}, {"12:30:00", false}, {"-1:00", false},
  };
  int failures = 0;
  for (const auto& c : cases) {
    ClearMessages();
    f.second->setText(QString::fromLatin1(c.text));
    f.first->setFocus();
    EXPECT_EQ(CheckTimeText(f.second), c.ok) << c.text;
    if (c.ok) {
      EXPECT_TRUE(Messages().isEmpty()) << c.text;
      // A passing text is left exactly as it was, so " 09:30 " keeps its outer blanks although
      // they are ignored for the check.
      EXPECT_EQ(f.second->text(), QString::fromLatin1(c.text)) << c.text;
      continue;
    }
    ++failures;
    EXPECT_TRUE(f.second->text().isEmpty()) << c.text;
    EXPECT_TRUE(f.second->hasFocus()) << c.text;
    ASSERT_EQ(Messages().size(), 1) << c.text;
    EXPECT_EQ(LastMessage().text, QStringLiteral("잘못된 시간형식 : 올바른 시간형식이 아닙니다. 다시 확인하여 주십시오."));
    EXPECT_EQ(LastMessage().title, QStringLiteral("잘못된 시간형식"));
    EXPECT_EQ(LastMessage().icon, vb::vbCritical);
  }
  EXPECT_EQ(failures, 8);
}

TEST_F(ModFuncPublicTest, Conversions) {
  QLineEdit box;
  const struct {
    const char* text;
    // The grouping comma is accepted, and 1234.56789 rounds at the fourth decimal to 1234.5679.
    double value;
  } currency[] = {{"", 0}, {"abc", 0}, {" 1234 ", 1234}, {"1,234.56789", 1234.5679}, {"-5", -5}};
  for (const auto& c : currency) {
    box.setText(QString::fromLatin1(c.text));
    EXPECT_DOUBLE_EQ(TextToCurrency(&box), c.value) << c.text;
  }
  EXPECT_EQ(DigitsOnly(QStringLiteral(" 12-3 4가5(6) ")), QStringLiteral("123456"));
  EXPECT_EQ(DigitsOnly(QStringLiteral("１２3")), QStringLiteral("3"));  // full-width digits are no ASCII digits
  EXPECT_EQ(LenAnsiBytes(QStringLiteral("가a나")), 5);
  // In bytes, 가 is 1 and 2, a is 3, and 나 is 4 and 5, so three bytes from the third give "a나".
  EXPECT_EQ(MidAnsiByte(QStringLiteral("가a나"), 3, 3), QStringLiteral("a나"));
  EXPECT_EQ(MidAnsiByte(QStringLiteral("가a나"), 1, 2), QStringLiteral("가"));
}

// The scoped busy flag: every way out puts back what was there, an outer
// scope keeps its flag and hourglass, and an error report inside is renewed.
TEST_F(ModFuncPublicTest, TheBusyGuardPutsTheFlagBackOnEveryWayOut) {
  QWidget form;
  gBusy = 0;
  {
    BusyGuard outer(&form);
    EXPECT_EQ(gBusy, -1);
    EXPECT_EQ(form.cursor().shape(), Qt::WaitCursor);
    {
      // The inner guard finds the flag at -1 and the hourglass already shown, so its end restores
      // that state and not the idle one.
      BusyGuard inner(&form);
      EXPECT_EQ(gBusy, -1);
    }
    EXPECT_EQ(gBusy, -1);  // the outer scope still holds it
    EXPECT_EQ(form.cursor().shape(), Qt::WaitCursor);
    gBusy = 0;  // as an error report does
    outer.Renew();
    EXPECT_EQ(gBusy, -1);
  }
  EXPECT_EQ(gBusy, 0);
  EXPECT_NE(form.cursor().shape(), Qt::WaitCursor);
  try {
    BusyGuard busy;
    // Unwinding destroys the guard before the handler is entered, which is what lowers the flag
    // here.
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(gBusy, 0);
  // An inner scope's hourglass on a form the outer scope left alone goes
  // with the inner scope; the outer flag stays.
  {
    BusyGuard outer;
    {
      BusyGuard inner(&form);
      EXPECT_EQ(form.cursor().shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(gBusy, -1);
    EXPECT_NE(form.cursor().shape(), Qt::WaitCursor);
  }
  // Released early, the flag is down at once, an outer scope's too, and the
  // scope's end leaves it so; renewed, the scope's end puts back the outer flag.
  {
    BusyGuard outer;
    BusyGuard busy(&form);
    // The flag drops to 0 although the outer guard raised it first. At the closing brace this
    // guard does nothing and the outer one restores the 0 it found.
    busy.Release();
    EXPECT_EQ(gBusy, 0);
    EXPECT_NE(form.cursor().shape(), Qt::WaitCursor);
  }
  EXPECT_EQ(gBusy, 0);
  {
    BusyGuard outer;
    BusyGuard busy;
    busy.Release();
    // Renew makes the guard's end count again: it puts back -1 for the outer scope, which then
    // puts back 0.
    busy.Renew();
    EXPECT_EQ(gBusy, -1);
  }
  EXPECT_EQ(gBusy, 0);
}
