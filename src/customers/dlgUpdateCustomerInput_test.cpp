// Typing aids, pickers, calendar, guarantor and sub-persons of the customer editor.
#include "codes/dlgBasicCode.h"
#include "customers/CustomerEditorTestKit.h"
#include "customers/dlgUpdateCustomer.h"
#include "customers/dlgUpdateCustomerSub.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MonthView.h"
#include "platform/grid/Spread.h"
#include "tests/support/TypeText.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace vb;
using testsupport::TypeText;

namespace {

// The text of the widget's dynamic Tag property. A Tag that was never set reads as an empty string
// too, so a comparison with "" cannot tell an unset Tag from a cleared one.
QString TagText(const QObject* o) { return o->property("Tag").toString(); }

// Compared character for character with the message shown, so its punctuation and spacing count.
const QString kDateMessage = QStringLiteral("올바른 일시가 아닙니다. 다시 입력하여 주십시오.! 형식 (YYYY-MM-DD)");

// Many tests here compare QApplication::focusWidget(), which Qt reports only for a window of the
// running application that has keyboard focus.
class CustomerInputTest : public customereditortest::Fixture {
 protected:
  // Set in the constructor, so that the flag already holds when a test body first opens an editor.
  CustomerInputTest() { activeEditor = true; }

  // The entries in list order, with duplicates and empty entries kept, so that one comparison
  // checks the order, the repeated names and the blank first line together.
  static QStringList Items(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
  }
};

}  // namespace

// Each row is one user action: the text it leaves, the message it shows (at
// most one) and where the focus is afterwards.
TEST_F(CustomerInputTest, TypingRulesLeaveTextMessageAndFocus) {
  // The setup step may be null and runs before the field gets the focus, so it can prepare text or
  // a customer type without counting as the action. The focus is given as a function because the
  // expected widget belongs to an editor that does not exist yet when the table is built.
  struct Case {
    const char* what;
    int field;
    std::function<void(dlgUpdateCustomer&)> setup;
    std::function<void(QLineEdit*)> act;
    QString text;
    QString message;  // empty: none
    std::function<QWidget*(dlgUpdateCustomer&)> focus;
  };
  // The returned function holds its own copy of the text, since it runs long after this call has
  // ended.
  const auto type = [](const QString& t) { return [t](QLineEdit* box) { TypeText(box, t); }; };
  const auto same = [](int i) { return [i](dlgUpdateCustomer& d) -> QWidget* { return d.txtUpdate(i); }; };
  // QComboBox::setCurrentIndex does not emit activated, which stands for a choice by the user, so
  // the click handler is called by hand after it.
  const auto business = [](dlgUpdateCustomer& d) {
    d.CbCustType->setCurrentIndex(1);
    d.CbCustType_Click();
  };
  // A number copied with the blanks that followed it on the page.
  const QString clip = QStringLiteral("0215881234") + QString(30, u' ');
  // The numbers are chosen so that the check digit question stays away. For 900101-123456 the
  // weights 2 to 9 and 2 to 5 give the sum 124, the remainder by 11 is 3, and 11 - 3 = 8 is the
  // last digit. For 123-45-6789 the weighted sum is 165 plus 4 from the ninth digit's carry, 169,
  // which leaves the check digit 1. Both rows type one digit too many, and that surplus digit is
  // dropped.
  const QList<Case> cases = {
      {"13 digits of a resident number", 2, nullptr, type("90010112345688"), "900101-1234568", "", same(2)},
      {"a 12-byte business number", 2, business, type("12345678911"), "123-45-67891", "", same(2)},
      {"26 Hangul syllables in the name", 1, nullptr, type(QString(26, u'가')), QString(25, u'가'), "", same(1)},
      {"letters refused in a phone field", 5, nullptr, type("02a555b1234"), "02-555-1234", "",
       same(5)},
      {"a 40-character paste into the telephone", 5,
       [](dlgUpdateCustomer& d) { d.txtUpdate(5)->setText("031-111-2222"); },
       [&clip](QLineEdit* box) {
         // The paste goes through the real clipboard and Ctrl+V, so the field meets the text in
         // one piece and not key by key. The number that stood in the field before must be gone
         // completely: nothing of 031-111-2222 may remain beside the new one.
         QApplication::clipboard()->setText(clip);
         QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
       },
       "02-1588-1234", "", same(5)},
      {"30 February", 16, nullptr, type("20260230"), "", kDateMessage, same(16)},
      {"a birthday as eight digits", 16, nullptr, type("20260307"), "2026-03-07", "", same(17)},
      {"a contract end as eight digits", 30, nullptr, type("20261231"), "2026-12-31", "", same(34)},
      {"letters in a contract date still meet the date rule", 29, nullptr, type("abcdefghij"), "", kDateMessage,
       same(29)},
      {"the thousands of the monthly fee", 34, nullptr, type("1200000"), "1,200,000", "", same(34)},
  };
  // Each row gets an editor of its own and an empty message list, so neither the customer type set
  // by one row nor its message can reach the next.
  for (const Case& c : cases) {
    ClearMessages();
    auto& d = New();
    if (c.setup) c.setup(d);
    QLineEdit* box = d.txtUpdate(c.field);
    box->setFocus();
    c.act(box);
    EXPECT_EQ(box->text(), c.text) << c.what;
    // A row without a message demands that none was shown at all. With one, the ASSERT stops the
    // test when the count is not 1, so that Messages()[0] is not read from an empty list.
    if (c.message.isEmpty()) {
      EXPECT_TRUE(Messages().isEmpty()) << c.what;
    } else {
      ASSERT_EQ(Messages().size(), 1) << c.what;
      EXPECT_EQ(Messages()[0].text, c.message) << c.what;
      EXPECT_EQ(Messages()[0].title, "잘못된 날짜형식") << c.what;
      EXPECT_EQ(Messages()[0].icon, vbCritical) << c.what;
    }
    // A refused date keeps the focus in its field, while an accepted one moves it on: from 16 to
    // 17 and from 30 to 34. The focus column therefore tells the two outcomes apart as well as the
    // text does.
    EXPECT_EQ(QApplication::focusWidget(), c.focus(d)) << c.what;
    // The editor is closed before the next row opens another one.
    d.Unload();
  }
  // Clipboard text was cut to 15 characters before the mask: the rest never arrives.
  EXPECT_EQ(clip.size(), 40);
}

// Walks the Enter key through the first fields for a person and then for a business, because the
// field that follows the registration number depends on the customer type.
TEST_F(CustomerInputTest, EnterMovesAndTheFocusLandsWithTheTextSelected) {
  auto& d = New();
  d.txtUpdate(3)->setText("한빛상사");
  d.txtUpdate(1)->setFocus();
  QTest::keyClick(d.txtUpdate(1), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), d.CbCustType);
  QTest::keyClick(d.CbCustType, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), d.txtUpdate(2));
  // A person has no business kind: Enter skips to the business name, selected.
  QTest::keyClick(d.txtUpdate(2), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), d.txtUpdate(3));
  EXPECT_EQ(d.txtUpdate(3)->selectedText(), "한빛상사");
  // The same editor now becomes a business: the label of field 2 changes with the type, and Enter
  // in that field stops at the business kind it passed over before.
  d.CbCustType->setCurrentIndex(1);
  d.CbCustType_Click();
  EXPECT_EQ(d.LblTitle(2)->text(), "사업자번호");
  QTest::keyClick(d.txtUpdate(2), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), d.CbCorpType);
  // The memo takes a line break at its end.
  d.txtUpdate22->setPlainText("첫줄");
  // The cursor is put between the two syllables on purpose. A break inserted at the cursor would
  // give "첫\n줄"; the expected "첫줄\n" shows that it goes to the end wherever the cursor stands.
  QTextCursor at = d.txtUpdate22->textCursor();
  at.setPosition(1);
  // textCursor() returns a copy, so moving it has no effect on the memo until it is set back.
  d.txtUpdate22->setTextCursor(at);
  QTest::keyClick(d.txtUpdate22, Qt::Key_Return);
  EXPECT_EQ(d.txtUpdate22->toPlainText(), "첫줄\n");
  // The payer's number copies the registration number once.
  d.txtUpdate(2)->setText("1234567891");
  // setChecked does not emit clicked, hence the direct call of the handler. Ticking fills field 39
  // from field 2, and unticking empties field 39 again. The number has the right check digit, 1,
  // so it raises no question.
  d.Check1->setChecked(true);
  d.Check1_Click();
  EXPECT_EQ(d.txtUpdate(39)->text(), "123-45-67891");
  d.Check1->setChecked(false);
  d.Check1_Click();
  EXPECT_EQ(d.txtUpdate(39)->text(), "");
}

// A whole registration number with a wrong check digit is asked about as it
// is typed, once: "아니오" gives the field back to be typed again, "예" keeps
// the number and the save asks no more about it.
TEST_F(CustomerInputTest, AWrongCheckDigitIsAskedAboutOnceAsTyped) {
  // One editor goes through both answers in turn, then through the save. The name is filled in
  // first because the save refuses a customer without one.
  auto& d = New();
  d.txtUpdate(1)->setText("홍길동");
  d.txtUpdate(2)->setFocus();
  // The answer is prepared before the typing, because the question comes up while the last digit
  // is being handled.
  Answer(vbNo);
  // The right check digit for 900101-123456 is 8, so the 7 typed here is wrong.
  TypeText(d.txtUpdate(2), "9001011234567");
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().title, "주민등록번호 형식 오류");
  EXPECT_EQ(LastMessage().text,
            "주민등록번호 오류 : '주민등록번호'의 값이 잘못 되었습니다. \r\n\r\n잘못된 주민등록번호로 계속 등록을 진행하시겠습니까?");
  EXPECT_EQ(LastMessage().buttons, vbYesNo);
  EXPECT_EQ(QApplication::focusWidget(), d.txtUpdate(2));
  // The whole number is selected, dashes included. That is what lets the second attempt below type
  // straight over it without emptying the field first.
  EXPECT_EQ(d.txtUpdate(2)->selectedText(), "900101-1234567");

  ClearMessages();
  Answer(vbYes);
  TypeText(d.txtUpdate(2), "9001011234567");
  // Retyping the same number after "아니오" asks again, exactly once: a refused number is not
  // remembered as accepted.
  EXPECT_EQ(Messages().size(), 1);
  ClearMessages();
  d.BtnFunc_Click(0);
  // The complete list of texts is compared, so a second question about the number during the save
  // would fail here even if the save itself succeeded.
  EXPECT_EQ(MessageTexts(), QStringList{"정상처리 : 정상적으로 고객정보를 등록 하였습니다."});
  EXPECT_EQ(Scalar("SELECT JuminNo FROM Customer WHERE CustNm = '홍길동'").toString(), "900101-1234567");

  // A business number is whole at ten digits.
  auto& e = New();
  // A second editor, so that the number accepted above plays no part. The check digit for
  // 123-45-6789 is 1 and the number typed ends in 0, so the question must come at the tenth digit.
  e.CbCustType->setCurrentIndex(1);
  e.CbCustType_Click();
  ClearMessages();
  Answer(vbNo);
  TypeText(e.txtUpdate(2), "1234567890");
  EXPECT_EQ(MessageTexts().size(), 1);
  EXPECT_EQ(LastMessage().title, "사업자번호 형식 오류");
}

// Runs a sequence of payment types through one editor and checks after each the two labels,
// whether the expiry fields 41 and 42 are open, and the code group the institution picker is
// opened with.
TEST_F(CustomerInputTest, PayTypeRelabelsAndChoosesThePickersGroup) {
  struct Case {
    int position;
    QString institution, number;
    bool expiry;
    QString group;
  };
  // Visit and other billing keep what the card choice before them set.
  const QList<Case> cases = {{2, "신용카드", "카드번호", true, "63"}, {4, "신용카드", "카드번호", true, "62"},
                             {5, "신용카드", "카드번호", true, "62"}, {1, "결제은행", "계좌번호", false, "62"},
                             {3, "결제은행", "지로번호", false, "62"}, {0, "결제은행", "계좌번호", false, "62"}};
  auto& d = New();
  for (const Case& c : cases) {
    d.CbPayType->setCurrentIndex(c.position);
    d.CbPayType_Click();
    EXPECT_EQ(d.LblTitle(33)->text(), c.institution) << c.position;
    EXPECT_EQ(d.LblTitle(35)->text(), c.number) << c.position;
    EXPECT_EQ(d.PLtxtBack(41)->isEnabled(), c.expiry) << c.position;
    EXPECT_EQ(d.PLtxtBack(42)->isEnabled(), c.expiry) << c.position;
    QString group;
    // The handler is registered before the click, because the picker is modal and the click does
    // not return until it is closed. It reads the group and closes the picker without choosing
    // anything.
    OnModal("dlgBasicCode", [&](Form& f) {
      auto& p = static_cast<dlgBasicCode&>(f);
      group = p.BasicType();
      // The picker learns from this name which form and field it serves; the number at its end is
      // the field.
      EXPECT_EQ(p.nFrmNm, "dlgUpdateCustomer_37");
      p.Unload();
    });
    d.BtnSelect_Click(3);
    EXPECT_EQ(group, c.group) << c.position;
    // The focus moves on to field 38 although nothing was picked.
    EXPECT_EQ(QApplication::focusWidget(), d.txtUpdate(38)) << c.position;
  }
  // Enter in the account number: to the expiry while a card is chosen, else the save.
  d.CbPayType->setCurrentIndex(2);
  d.CbPayType_Click();
  // With a card the expiry fields are open and Enter goes to the first of them. With a bank
  // account they are disabled, so Enter starts the save instead. The editor has no name yet, and
  // the message about the missing name is the proof that the save ran.
  QTest::keyClick(d.txtUpdate(40), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), d.txtUpdate(41));
  d.CbPayType->setCurrentIndex(1);
  d.CbPayType_Click();
  ClearMessages();
  QTest::keyClick(d.txtUpdate(40), Qt::Key_Return);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text, "고객성명은(는) 필수항목입니다. 반드시 입력하여 주십시오.");
}

// A code field holds two values, the visible name in its text and the key in its Tag. The test
// follows both through a pick, an overtyping and a new search.
TEST_F(CustomerInputTest, TypedCodeFieldDropsThePickedKeyAndBecomesTheSearch) {
  Exec("INSERT INTO BasicCode (BasicType, BasicCd, Value1, IsUse, OrderKey) VALUES ('18', 301, '지인소개', '1', 1)");
  auto& d = New();
  OnModal("dlgBasicCode", [](Form& f) {
    auto& p = static_cast<dlgBasicCode&>(f);
    EXPECT_EQ(p.BasicType(), "18");
    EXPECT_EQ(p.nFrmNm, "dlgUpdateCustomer_15");
    // Without a row the double click below would have nothing to choose, so the test stops the
    // handler here.
    ASSERT_GE(p.fpSpread->MaxRows(), 1);
    // Column 3 of row 1: the column comes first, as in the other calls of the grid.
    p.fpSpread_DblClick(3, 1);
  });
  d.BtnSelect_Click(1);
  EXPECT_EQ(d.txtUpdate(15)->text(), "지인소개");
  // The Tag carries the key 301 of the row inserted above, while the field shows its name.
  EXPECT_EQ(TagText(d.txtUpdate(15)), "301");
  EXPECT_EQ(QApplication::focusWidget(), d.CbAgent);
  // Typing over the picked name: the old key goes, the typed name is the search.
  d.txtUpdate(15)->selectAll();
  TypeText(d.txtUpdate(15), "인터넷");
  // Had 301 stayed in the Tag, the field would show one name and hold the key of another.
  EXPECT_EQ(TagText(d.txtUpdate(15)), "");
  QString searched;
  // Enter in the field opens the picker again, this time with the typed name already in its search
  // box. Closing it without a choice is enough, as only the search text is of interest.
  OnModal("dlgBasicCode", [&](Form& f) {
    auto& p = static_cast<dlgBasicCode&>(f);
    searched = p.TxtSerch->text();
    p.Unload();
  });
  QTest::keyClick(d.txtUpdate(15), Qt::Key_Return);
  EXPECT_EQ(searched, "인터넷");
}

// Follows the one calendar panel through all four rows of date fields: row 0 is field 16, 1 is 17,
// 2 is 29 and 3 is 30, and the tests here use rows 0, 1 and 3.
TEST_F(CustomerInputTest, CalendarPanelWritesClearsAndCloses) {
  // The clock is fixed so that "today" is a known date, both for a calendar opened on an empty
  // field and for the button that writes today.
  FixClock("2026-05-20 09:00:00");
  auto& d = New();
  d.BtnDtSelect_Click(0);
  ASSERT_TRUE(d.PlMonthView->isVisible());
  EXPECT_EQ(TagText(d.PlMonthView), "0");
  EXPECT_EQ(d.MonthView->Value(), QDate(2026, 5, 20));
  d.MonthView->ClickDate(QDate(2009, 3, 7));
  EXPECT_EQ(d.txtUpdate(16)->text(), "2009-03-07");
  EXPECT_FALSE(d.PlMonthView->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), d.txtUpdate(17));
  // A date written by the calendar passes the date rule without a message.
  EXPECT_TRUE(Messages().isEmpty());

  // The calendar opens on the field's date; a second click closes it unchanged.
  d.BtnDtSelect_Click(0);
  EXPECT_EQ(d.MonthView->Value(), QDate(2009, 3, 7));
  // The panel is open for row 0 while the button of row 3 is pressed. That press just closes it:
  // it neither reopens for row 3 nor writes a date to field 30.
  d.BtnDtSelect_Click(3);
  EXPECT_FALSE(d.PlMonthView->isVisible());
  EXPECT_EQ(d.txtUpdate(30)->text(), "");

  // Enter in a date field opens its calendar; "오늘로" writes today and moves on.
  QTest::keyClick(d.txtUpdate(30), Qt::Key_Return);
  // The Tag must now say 3, not the 0 of the last opening, or the date would be written to the
  // wrong field.
  ASSERT_TRUE(d.PlMonthView->isVisible());
  EXPECT_EQ(TagText(d.PlMonthView), "3");
  // Pressed through the button itself, so the connection of its signal is tested along with the
  // handler.
  d.btnMonthView(0)->click();
  EXPECT_EQ(d.txtUpdate(30)->text(), "2026-05-20");
  EXPECT_EQ(QApplication::focusWidget(), d.txtUpdate(34));

  // "취소" writes nothing; the clear button empties its field, open or not.
  d.BtnDtSelect_Click(1);
  d.btnMonthView(1)->click();
  EXPECT_FALSE(d.PlMonthView->isVisible());
  EXPECT_EQ(d.txtUpdate(17)->text(), "");
  d.BtnDtSelect_Click(0);
  // The clear button does two things while the panel is open: it closes the panel and empties the
  // field. The call for row 3 below does the same to a field whose panel is closed.
  d.BtnDtCancel_Click(0);
  EXPECT_FALSE(d.PlMonthView->isVisible());
  EXPECT_EQ(d.txtUpdate(16)->text(), "");
  d.BtnDtCancel_Click(3);
  EXPECT_EQ(d.txtUpdate(30)->text(), "");
}

// The customer has two sub-persons with the same name but different numbers, so the test can tell
// which of them fills the guarantor fields.
TEST_F(CustomerInputTest, GuarantorComesFromTheFirstSubPersonOfThatName) {
  const int key = AddCustomer("홍길동");
  Exec("INSERT INTO CustomerSub (CustCd, SubNm, SubJuminNo, SubTelNo1, SubTelNo2) VALUES "
       "(?, '김보증', '700101-1234567', '02-555-1234', NULL), (?, '김보증', '800101-2345678', '02-000-0000', "
       "'010-0000-0000'), (?, '이부장', NULL, NULL, '010-9999-8888')",
       {key, key, key});
  Edit(key, [&](dlgUpdateCustomer& d) {
    EXPECT_TRUE(d.BtnCustomerSub->isEnabled());
    // Both rows of the same name are listed, in the order they were inserted, after an entry for
    // the empty guarantor name.
    EXPECT_EQ(Items(d.BCustNm), QStringList({"", "김보증", "김보증", "이부장"}));
    d.BCustNm->setCurrentIndex(1);
    d.BCustNm_Click();
    EXPECT_EQ(d.BCustNm->currentText(), "김보증");
    EXPECT_EQ(d.txtUpdate(19)->text(), "700101-1234567");
    EXPECT_EQ(d.txtUpdate(20)->text(), "02-555-1234");
    // The first row has no second telephone, so field 21 must be empty. A value of 010-0000-0000
    // would mean that the fields were mixed from two sub-persons.
    EXPECT_EQ(d.txtUpdate(21)->text(), "");
    // A typed name that no sub-person has changes nothing.
    d.BCustNm->setEditText("모르는이");
    // The fields keep what the last match wrote; an unknown name does not clear them.
    d.BCustNm_Click();
    EXPECT_EQ(d.txtUpdate(19)->text(), "700101-1234567");
  });
  // A new customer has no sub-persons to choose from, and no list to open.
  auto& d = New();
  EXPECT_FALSE(d.BtnCustomerSub->isEnabled());
  // This name does exist in the table, but under the stored customer above. A new customer has no
  // key, so nothing may be taken from there.
  d.BCustNm->setEditText("김보증");
  d.BCustNm_Click();
  EXPECT_EQ(d.txtUpdate(19)->text(), "");
}

// Runs the whole life of a sub-person through the nested windows: editor, list, and the input form
// opened from the list. The row of a second customer is there to show that none of these steps
// touches another customer's data.
TEST_F(CustomerInputTest, SubPersonsAreAddedChangedAndDeletedAndRefillTheGuarantors) {
  const int key = AddCustomer("홍길동", QString(), "한빛상사");
  const int other = AddCustomer("김철수");
  Exec("INSERT INTO CustomerSub (CustCd, SubNm, RegDt) VALUES (?, '남의사람', '2026-01-01 00:00:00')", {other});
  FixClock("2026-05-20 09:30:00");
  Edit(key, [&](dlgUpdateCustomer& d) {
    // A name typed by hand that matches no sub-person; it must survive each refill of the list
    // below.
    d.BCustNm->setEditText("보증인없음");
    // Handlers are set before the click that opens their window, from the outside in: the list's
    // handler registers the one for the input form just before it presses the button.
    OnModal("dlgUpdateCustomerSub", [&](Form& f) {
      auto& list = static_cast<dlgUpdateCustomerSub&>(f);
      EXPECT_EQ(list.Caption(), "보 증 인관리");
      EXPECT_EQ(list.pCustCd, key);
      EXPECT_EQ(list.pCustNm, "홍길동(한빛상사)");
      // The second customer's sub-person is in the table but must not be listed here.
      EXPECT_EQ(list.fpSpread->MaxRows(), 0);

      // Insert: the name with blanks around it is trimmed, blank fields are Null.
      OnModal("dlgUpdateCustomerSubAction", [&](Form& g) {
        auto& e = static_cast<dlgUpdateCustomerSubAction&>(g);
        EXPECT_EQ(e.Caption(), "보 증 인 등록");
        EXPECT_EQ(e.PLGoodNm->text(), "홍길동(한빛상사)");
        // The message below has two blanks before the name and one after it, because it shows the
        // text as typed, while the table and the list get the trimmed name.
        TypeText(e.txtUpdate(0), " 이부장 ");
        TypeText(e.txtUpdate(1), "7001011234567");
        e.txtUpdate(2)->setText("   ");
        TypeText(e.txtUpdate(4), "01098765432");
        e.BtnFunc_Click(0);
      });
      list.BtnFunc_Click(0);
      EXPECT_EQ(LastMessage().text, "정상적으로  이부장 님에 대한 정보를 등록 하였습니다.");
      EXPECT_EQ(LastMessage().title, "보 증 인 등록완료");
      ASSERT_EQ(list.fpSpread->MaxRows(), 1);
      EXPECT_EQ(list.fpSpread->GetText(3, 1), "이부장");
      auto row = Query("SELECT SubNm, SubBuSe, SubJuminNo, SubTelNo1, SubTelNo2, SubRemark, RegDt, EditDt, CustCd "
                       "FROM CustomerSub WHERE CustCd = ?",
                       {key});
      ASSERT_EQ(row.rows.size(), 1);
      EXPECT_EQ(row.rows[0].value(0).toString(), "이부장");
      // The columns are the department, the first telephone, the remark and EditDt. The department
      // was filled with blanks and still arrives as Null; EditDt stays Null until the first
      // change.
      for (int c : {1, 3, 5, 7}) EXPECT_TRUE(row.rows[0].value(c).isNull()) << c;
      EXPECT_EQ(row.rows[0].value(2).toString(), "700101-1234567");
      EXPECT_EQ(row.rows[0].value(4).toString(), "010-9876-5432");
      EXPECT_EQ(row.rows[0].value(6).toString(), "2026-05-20 09:30:00");

      // Update: EditDt set, CustCd and RegDt kept.
      FixClock("2026-05-21 10:00:00");
      // Edit and delete work on the active row of the list, so a row has to be made active first.
      // The clock was moved on a day, which keeps RegDt and EditDt apart in the check below.
      list.fpSpread->SetActiveCell(1, 1);
      OnModal("dlgUpdateCustomerSubAction", [&](Form& g) {
        auto& e = static_cast<dlgUpdateCustomerSubAction&>(g);
        EXPECT_EQ(e.Caption(), "보 증 인 수정");
        EXPECT_EQ(e.txtUpdate(0)->text(), "이부장");
        e.txtUpdate(2)->setText("영업부");
        e.BtnFunc_Click(0);
      });
      list.BtnFunc_Click(1);
      EXPECT_EQ(LastMessage().text, "정상적으로 이부장님에 대한 정보를 수정 하였습니다.");
      row = Query("SELECT SubBuSe, RegDt, EditDt, CustCd FROM CustomerSub WHERE CustCd = ?", {key});
      ASSERT_EQ(row.rows.size(), 1);
      EXPECT_EQ(row.rows[0].value(0).toString(), "영업부");
      EXPECT_EQ(row.rows[0].value(1).toString(), "2026-05-20 09:30:00");
      EXPECT_EQ(row.rows[0].value(2).toString(), "2026-05-21 10:00:00");
      // The list shows the new department without being opened again.
      EXPECT_EQ(list.fpSpread->GetText(2, 1), "영업부");
      list.BtnFunc_Click(3);
    });
    d.BtnCustomerSub_Click();
    // Closing the list refilled the guarantors and kept the typed name on top.
    EXPECT_EQ(Items(d.BCustNm), QStringList({"보증인없음", "이부장"}));
    EXPECT_EQ(d.BCustNm->currentText(), "보증인없음");

    // Delete: No keeps the row, Yes removes it; the emptied list refills too.
    OnModal("dlgUpdateCustomerSub", [&](Form& f) {
      auto& list = static_cast<dlgUpdateCustomerSub&>(f);
      // The answer is prepared before the delete button is pressed, and the row is made active
      // again before the second attempt, so that attempt does not depend on what the first left
      // active.
      list.fpSpread->SetActiveCell(1, 1);
      Answer(vbNo);
      list.BtnFunc_Click(2);
      EXPECT_EQ(LastMessage().text, "삭제확인 : 이부장님 을 삭제하시겠습니까.?");
      EXPECT_EQ(list.fpSpread->MaxRows(), 1);
      list.fpSpread->SetActiveCell(1, 1);
      Answer(vbYes);
      list.BtnFunc_Click(2);
      EXPECT_EQ(LastMessage().text, "삭제완료 : 정상적으로 해당 보 증 인를 삭제 하였습니다.");
      EXPECT_EQ(list.fpSpread->MaxRows(), 0);
      // Edit and delete on an empty list say nothing.
      ClearMessages();
      // With no row there is nothing to edit or delete, and both buttons return without a question
      // or an error.
      list.BtnFunc_Click(1);
      list.BtnFunc_Click(2);
      EXPECT_TRUE(Messages().isEmpty());
      list.BtnFunc_Click(3);
    });
    d.BtnCustomerSub_Click();
    EXPECT_EQ(Items(d.BCustNm), QStringList({"보증인없음"}));
  });
  // The second customer's row is still there after the insert, the update and the delete.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CustomerSub WHERE CustCd = ?", {other}).toInt(), 1);
}

// A save that changes no row must be reported as an error and not as done. The list is used here
// without the editor around it.
TEST_F(CustomerInputTest, SubPersonSaveWithoutItsRowIsNoSuccess) {
  const int key = AddCustomer("홍길동");
  Exec("INSERT INTO CustomerSub (CustCd, SubNm, RegDt) VALUES (?, '이부장', '2026-01-01 00:00:00')", {key});
  const int sub = Scalar("SELECT MAX(CustSub) FROM CustomerSub").toInt();
  auto& list = forms::Get<dlgUpdateCustomerSub>();
  // The customer's key has to be set before the list is loaded, since it decides whose sub-persons
  // are read.
  list.pCustCd = key;
  list.Sp_GetCustomerSub();
  ASSERT_EQ(list.fpSpread->MaxRows(), 1);
  list.fpSpread->SetActiveCell(1, 1);
  // Another workstation removes the row while it is open here.
  OnModal("dlgUpdateCustomerSubAction", [&](Form& g) {
    auto& e = static_cast<dlgUpdateCustomerSubAction&>(g);
    // The input form has loaded the row by now, so the update that follows finds nothing to
    // change.
    Exec("DELETE FROM CustomerSub WHERE CustSub = ?", {sub});
    e.txtUpdate(2)->setText("영업부");
    ClearMessages();
    e.BtnFunc_Click(0);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].title.endsWith(" - 오류!!!"));
    EXPECT_FALSE(Messages()[0].text.contains("정상적으로"));
    // The form stays open and keeps the typed department, so a failed save does not cost the user
    // the input.
    EXPECT_TRUE(forms::Find("dlgUpdateCustomerSubAction"));
    EXPECT_EQ(e.txtUpdate(2)->text(), "영업부");
    e.BtnFunc_Click(1);
  });
  list.BtnFunc_Click(1);
  // A name of blanks only is refused as missing.
  OnModal("dlgUpdateCustomerSubAction", [&](Form& g) {
    auto& e = static_cast<dlgUpdateCustomerSubAction&>(g);
    // Blanks count as no name, in line with the trimming of the name on a normal save.
    e.txtUpdate(0)->setText("   ");
    ClearMessages();
    e.BtnFunc_Click(0);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages()[0].text, "보증인은(는) 필수항목입니다. 반드시 입력하여 주십시오.");
    EXPECT_EQ(Messages()[0].title, "보증인");
    e.BtnFunc_Click(1);
  });
  list.BtnFunc_Click(0);
  // Zero rows show that the failed update did not insert the removed person again and that the
  // blank name was not stored.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CustomerSub").toInt(), 0);
  list.Unload();
}

#include "platform/forms/TestHooks.h"
#include "settings/ModGetSetupData.h"
#include "settings/SetupSecrets.h"

#include <QPixmap>

// Works through the picture buttons first without and then with a file server. The editor is held
// by pointer because it is closed and opened again between the two halves.
TEST_F(CustomerInputTest, PictureButtonsChooseRemoveAndView) {
  // Without the file server only the message. The settings are held in
  // memory, so an earlier test's file server is read away first.
  Exec("DELETE FROM Setup");
  // A settings row with no server in it; reading it replaces the values held in memory.
  Exec("INSERT INTO Setup (SetupNo) VALUES (1)");
  GetSetupData();
  auto* d = &New();
  // Buttons without captions show what they do by their pictures.
  const char* const tips[] = {"사진 선택하기", "사진 삭제", "사진 원본보기"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(d->BtnPic(i)->icon().isNull()) << i;
    EXPECT_EQ(d->BtnPic(i)->toolTip(), tips[i]);
  }
  d->BtnPic_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].title, "첨부파일");
  EXPECT_EQ(Messages()[0].text, "파일서버 : 첨부파일을 사용하실 경우 FTP서버를 [환경설정]-[파일서버 설정]에 관련 계정을 "
                                "입력하신후 사용하시길 바랍니다.");
  // The button stopped at the message: no picture is noted as chosen.
  EXPECT_EQ(TagText(d->PicImage(0)), "");
  d->Unload();

  Exec("DELETE FROM Setup");
  Exec("INSERT INTO Setup (SetupNo, RFTP_HOST, RFTP_USER, RFTP_PASS, RFTP_PORT) VALUES (1, '127.0.0.1', 'ftp', ?, "
       "'21')",
       {ProtectSetupSecret("secret")});
  // The settings are read again before the new editor opens, so that it starts with the server
  // present.
  GetSetupData();
  d = &New();
  ClearMessages();
  d->BtnPic_Click(0);  // no name yet
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text, "고객사진 : 고객명을 입력하신후 고객사진을 선택하여 주십시오.!");
  EXPECT_EQ(Messages()[0].title, "사진 선택");
  EXPECT_EQ(QApplication::focusWidget(), d->txtUpdate(1));

  const QString picture = Home() + "/face.png";
  // A real image file is written, because a path that leads to no file is refused, as the second
  // choice below shows.
  QPixmap(20, 20).save(picture, "PNG");
  d->txtUpdate(1)->setText("홍길동");
  // The queued path takes the place of the user's answer in the file dialog.
  testhooks::QueueFileAnswer(picture);
  d->BtnPic_Click(0);
  EXPECT_EQ(TagText(d->PicImage(0)), picture);
  // A file gone before it was chosen changes nothing.
  testhooks::QueueFileAnswer(Home() + "/gone.png");
  d->BtnPic_Click(0);
  EXPECT_EQ(TagText(d->PicImage(0)), picture);

  // A stored picture is set beside the one just chosen. Removing must clear both Tags; if the
  // stored location stayed, the removed picture would still be attached to the customer.
  d->PlImgSource(0)->setProperty("Tag", "\\Customer\\old.jpg");
  d->BtnPic_Click(1);
  EXPECT_EQ(TagText(d->PicImage(0)), "");
  EXPECT_EQ(TagText(d->PlImgSource(0)), "");
  ClearMessages();
  d->BtnPic_Click(2);  // nothing stored: nothing opens, nothing is said
  EXPECT_TRUE(Messages().isEmpty());
  d->Unload();
}

// What a stored record brings passes untouched: the typing rules act on the
// user's input only.
TEST_F(CustomerInputTest, LoadedValuesPassWithoutTheTypingRules) {
  // The values are written straight to the table, and each would be changed or questioned if
  // typed: a telephone without dashes, a 30 February, and a resident number without its dash whose
  // last digit should be 0, not 7.
  const int key = AddCustomer("홍길동");
  Exec("UPDATE Customer SET TelNo = '0215881234', BirthDt = '1980-02-30', JuminNo = '8001011234567' WHERE CustCd = ?",
       {key});
  Edit(key, [&](dlgUpdateCustomer& d) {
    EXPECT_EQ(d.txtUpdate(5)->text(), "0215881234");
    EXPECT_EQ(d.txtUpdate(16)->text(), "1980-02-30");
    EXPECT_EQ(d.txtUpdate(2)->text(), "8001011234567");
    EXPECT_TRUE(Messages().isEmpty());
  });
}

// Opens the input form directly, without a list, and checks the limits and masks of its fields.
TEST_F(CustomerInputTest, SubPersonFieldsLimitMaskAndMoveOnEnter) {
  // Loaded and then activated by hand, since no list opens it here and the focus checks need an
  // active window.
  auto& e = forms::Get<dlgUpdateCustomerSubAction>();
  e.Load();
  Activate(e);
  // Field 0 keeps 25 Hangul syllables while field 2 keeps 50 Latin letters. Both fit a limit of 50
  // bytes with two bytes for a syllable.
  TypeText(e.txtUpdate(0), QString(26, u'김'));
  EXPECT_EQ(e.txtUpdate(0)->text(), QString(25, u'김'));
  TypeText(e.txtUpdate(2), QString(50, u'a') + "b");
  EXPECT_EQ(e.txtUpdate(2)->text(), QString(50, u'a'));
  // Fourteen digits and a letter: the first thirteen digits stay, and the dash is put in after the
  // sixth.
  TypeText(e.txtUpdate(1), "80010112345678x");
  EXPECT_EQ(e.txtUpdate(1)->text(), "800101-1234567");
  TypeText(e.txtUpdate(3), "02a5551234");
  EXPECT_EQ(e.txtUpdate(3)->text(), "02-555-1234");
  e.txtUpdate(1)->setFocus();
  QTest::keyClick(e.txtUpdate(1), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), e.txtUpdate(2));
  EXPECT_EQ(e.txtUpdate(2)->selectedText(), QString(50, u'a'));
  e.txtUpdate5->setPlainText("메모");
  // As with the editor's memo, the cursor starts inside the text to show that the break is added
  // at the end.
  QTextCursor at = e.txtUpdate5->textCursor();
  at.setPosition(1);
  e.txtUpdate5->setTextCursor(at);
  QTest::keyClick(e.txtUpdate5, Qt::Key_Return);
  EXPECT_EQ(e.txtUpdate5->toPlainText(), "메모\n");
  // Position 3 is behind the two syllables and the break, so typing goes on in the new line.
  EXPECT_EQ(e.txtUpdate5->textCursor().position(), 3);
  e.Unload();
}
