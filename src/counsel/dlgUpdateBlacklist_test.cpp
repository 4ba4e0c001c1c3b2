/*
 * Runs the bad-customer editor against the Blacklist table of the central database. Each test
 * opens the form, fills it by typing, pasting or setText, and saves with BtnFunc_Click(0). It then
 * compares the fields, the last message and the stored row. The form comes from the form registry,
 * so a test whose form stays open after the save unloads it at the end. Messages are collected by
 * the fixture and cleared where a test must know which step produced them.
 */
#include "counsel/dlgUpdateBlacklist.h"

#include "core/ModVendorDb.h"
#include "counsel/CounselTest.h"
#include "counsel/frmBlacklist.h"
#include "orders/OrderFormTestKit.h"
#include "platform/forms/FormRegistry.h"
#include "settings/ModGetSetupData.h"
#include "tests/support/TypeText.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace vb;

namespace {

class BlacklistEditorTest : public CounselTest {
 protected:
  // pboolAdd is set before Load, so the form already knows it is adding when its load code runs.
  // The reference is the registry's own form, not a copy.
  dlgUpdateBlacklist& OpenNew() {
    auto& d = forms::Get<dlgUpdateBlacklist>();
    d.pboolAdd = true;
    d.Load();
    return d;
  }
  // Counts the whole table without a filter, so a test that expects 0 relies on starting with an
  // empty table.
  int Rows() { return Scalar("SELECT COUNT(*) FROM Blacklist", {}, "central").toInt(); }
};

}  // namespace

// However the number arrives, the field and the table keep the first seven
// digits and the mask; fewer than seven digits stay as digits.
TEST_F(BlacklistEditorTest, TheResidentNumberIsMaskedAtEveryChangeAndAtTheSave) {
  // The masked form is six digits, a dash, the seventh digit and six asterisks: 9001011234567
  // becomes 900101-1******. With only six digits there is no seventh to keep, so neither dash nor
  // mask appears.
  const struct {
    const char* what;
    const char* input;
    bool paste;
    const char* shown;
  } cases[] = {
      {"typed digit by digit", "9001011234567", false, "900101-1******"},
      {"typed with its dash", "900101-1234567", false, "900101-1******"},
      {"pasted without a dash", "9001011234567", true, "900101-1******"},
      {"pasted with its dash", "900101-1234567", true, "900101-1******"},
      {"pasted with a point", "900101.1234567", true, "900101-1******"},
      {"pasted with a slash", "900101/1234567", true, "900101-1******"},
      {"pasted with a blank", "900101 1234567", true, "900101-1******"},
      {"six digits", "900101", false, "900101"},
      {"letters among the digits", "9a0b0101", false, "900101"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The SELECT below has no WHERE, so the table must hold only the row of the current case.
    Exec("DELETE FROM Blacklist", {}, "central");
    auto& d = OpenNew();
    d.txtUpdate(0)->setText("고객A");
    if (c.paste) {
      // A paste brings the whole text in one change, while typing builds it up key by key; both
      // routes must end in the same text.
      QApplication::clipboard()->setText(QString::fromUtf8(c.input));
      d.txtUpdate(1)->paste();
    } else {
      testsupport::TypeText(d.txtUpdate(1), QString::fromUtf8(c.input));
    }
    // Read before the save, which proves that the mask is already in the field and not only added
    // on the way to the table.
    EXPECT_EQ(d.txtUpdate(1)->text(), QString::fromUtf8(c.shown));
    d.BtnFunc_Click(0);
    EXPECT_EQ(Scalar("SELECT BJuminNo FROM Blacklist", {}, "central").toString(), QString::fromUtf8(c.shown));
  }
  // The order form's check finds the saved row from the whole number.
  Exec("DELETE FROM Blacklist", {}, "central");
  auto& d = OpenNew();
  d.txtUpdate(0)->setText("고객A");
  testsupport::TypeText(d.txtUpdate(1), "9001011234567");
  d.BtnFunc_Click(0);
  ASSERT_TRUE(DBOpenCentral());
  // The lookup gets the whole number with its dash, while the table holds only 900101-1******, so
  // one row back shows that the masked row is enough for a match.
  ASSERT_TRUE(DBOpenRecordset("EXEC sGet_CheckBlacklist ?, ?", {QString("900101-1234567"), QVariant()}));
  ASSERT_EQ(gAdoRs->RecordCount(), 1);
  EXPECT_EQ(gAdoRs->Text("Bname"), "고객A");
  DBCloseAll();
}

TEST_F(BlacklistEditorTest, TakingAwayTheMaskTakesTheLastKeptDigitWithIt) {
  auto& d = OpenNew();
  testsupport::TypeText(d.txtUpdate(1), "9001011");
  // The seventh digit brings the dash with it but no asterisks yet: eight characters, with the
  // cursor after the last one.
  EXPECT_EQ(d.txtUpdate(1)->text(), "900101-1");
  EXPECT_EQ(d.txtUpdate(1)->cursorPosition(), 8);
  testsupport::TypeText(d.txtUpdate(1), "234567");
  // The six further digits show only as asterisks, which makes 6 + 1 + 1 + 6 = 14 characters, and
  // the cursor stays at the end.
  EXPECT_EQ(d.txtUpdate(1)->text(), "900101-1******");
  EXPECT_EQ(d.txtUpdate(1)->cursorPosition(), 14);
  testsupport::TypeText(d.txtUpdate(1), "8");  // nothing gets past the mask
  EXPECT_EQ(d.txtUpdate(1)->text(), "900101-1******");
  // One Backspace removes the six asterisks, the seventh digit and the dash together, so the user
  // can type another seventh digit straight away.
  QTest::keyClick(d.txtUpdate(1), Qt::Key_Backspace);
  EXPECT_EQ(d.txtUpdate(1)->text(), "900101");
  testsupport::TypeText(d.txtUpdate(1), "2");
  EXPECT_EQ(d.txtUpdate(1)->text(), "900101-2");

  d.txtUpdate(1)->clear();
  // Dashes typed after the third and fifth digits keep the business number's own grouping: six
  // digits stay and the last four become asterisks. Backspace then goes back to 123-45.
  testsupport::TypeText(d.txtUpdate(1), "123-45-67891");
  EXPECT_EQ(d.txtUpdate(1)->text(), "123-45-6****");
  QTest::keyClick(d.txtUpdate(1), Qt::Key_Backspace);
  EXPECT_EQ(d.txtUpdate(1)->text(), "123-45");
  d.Unload();
}

// A number stored through the editor, and the order form's bad-customer
// check with a resident or a business number, with or without dashes.
TEST_F(BlacklistEditorTest, TheOrderFormsCheckFindsWhatTheEditorStored) {
  // The first two are one resident number with and without its dash, the next two one business
  // number. The last shares 123-45 with it but differs in the sixth digit, which the mask keeps,
  // so it must never be found.
  const char* const checked[] = {"800101-1234560", "8001011234560", "123-45-67891", "1234567891", "123-45-70004"};
  const struct {
    const char* what;
    // Field and table may differ. Ten digits typed without dashes show as 123456-7891, and only
    // the saved value has the business grouping and the mask, 123-45-6****.
    const char* typed;
    const char* shown;
    const char* stored;
    const char* found;  // per number checked: 1 found, 0 not
  } cases[] = {
      {"a resident number", "8001011234560", "800101-1******", "800101-1******", "11000"},
      {"a business number with dashes", "123-45-67891", "123-45-6****", "123-45-6****", "00110"},
      {"a business number without dashes", "1234567891", "123456-7891", "123-45-6****", "00110"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Exec("DELETE FROM Blacklist", {}, "central");
    auto& d = OpenNew();
    d.txtUpdate(0)->setText("고객A");
    testsupport::TypeText(d.txtUpdate(1), QString::fromUtf8(c.typed));
    EXPECT_EQ(d.txtUpdate(1)->text(), QString::fromUtf8(c.shown));
    d.BtnFunc_Click(0);
    ASSERT_EQ(Scalar("SELECT BJuminNo FROM Blacklist", {}, "central").toString(), QString::fromUtf8(c.stored));

    auto& order = forms::Get<dlgUpdateOrderStep2>();
    order.pboolAdd = true;
    order.Load();
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(checked[i]);
      // gBusy is raised only around setText, so that the number reaches the check as written here,
      // and is back at 0 before the button is pressed.
      gBusy = -1;
      order.txtUpdate(4)->setText(QString::fromLatin1(checked[i]));
      gBusy = 0;
      // Cleared for each number, so that the count of one below belongs to this press alone.
      ClearMessages();
      order.BtnBlacklist_Click();
      ASSERT_EQ(Messages().size(), 1);
      EXPECT_EQ(LastMessage().title, "불량고객");
      const QString text = LastMessage().text;
      // A hit must show the number as stored, with its mask, and not the whole number that was
      // checked; a miss must give the exact all-clear text.
      if (c.found[i] == '1')
        EXPECT_TRUE(text.contains(QStringLiteral(" 주민번호 : ") + QString::fromUtf8(c.stored))) << text.toStdString();
      else
        EXPECT_EQ(LastMessage().text, "정상인증 : 불량고객 명단에 해당 고객이 없습니다.");
    }
    orderformtest::UnloadQuietly();
  }
}

TEST_F(BlacklistEditorTest, ANewEntryStoresTrimmedTextsTheTradeTheDayAndTheLicensee) {
  // The clock is fixed because the stored registration day is compared with 2026-12-18 below.
  FixClock("2026-12-18 10:30");
  // The Setup row has to be written and read in before the form opens, since a new entry starts
  // with this company name in the registered-by field.
  Exec("DELETE FROM Setup");
  Exec("INSERT INTO Setup (SetupNo, CompanyNm) VALUES (1, '마로비렌탈')");
  GetSetupData();
  auto& d = OpenNew();
  EXPECT_EQ(d.txtUpdate(3)->text(), "마로비렌탈");
  d.txtUpdate(0)->setText(" 고객A ");
  testsupport::TypeText(d.txtUpdate(2), "01012345678");
  EXPECT_EQ(d.txtUpdate(2)->text(), "010-1234-5678");
  // Blanks over the offered company name must be stored as null; the save must not put the company
  // name back.
  d.txtUpdate(3)->setText("  ");
  d.txtUpdate4->setPlainText("  장기 연체  ");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "정상적으로 고객A님에 대한 정보를 등록 하였습니다.");
  EXPECT_EQ(LastMessage().title, "불량고객");
  EXPECT_FALSE(IsFormLoaded("dlgUpdateBlacklist"));
  const auto rows = Query("SELECT RegType, RegDt, Bname, BJuminNo, BTelNo, RegNm, Remark, OwnRegNo FROM Blacklist", {},
                          "central");
  ASSERT_EQ(rows.rows.size(), 1);
  const QVariantList& r = rows.rows[0];
  EXPECT_EQ(r[0].toString(), "11");
  EXPECT_EQ(r[1].toString(), "2026-12-18");
  EXPECT_EQ(r[2].toString(), "고객A");
  // The number was never filled in, and an empty field is stored as null too, not as an empty
  // string.
  EXPECT_TRUE(r[3].isNull());
  EXPECT_EQ(r[4].toString(), "010-1234-5678");
  EXPECT_TRUE(r[5].isNull());
  EXPECT_EQ(r[6].toString(), "장기 연체");
  // The owner number is in no field of the form. It is the number that the refusal test below
  // gives to a row of this licensee in another trade.
  EXPECT_EQ(r[7].toString(), "1234567890");
}

TEST_F(BlacklistEditorTest, ABlankNameIsRefusedAndNothingIsWritten) {
  auto& d = OpenNew();
  // Three blanks count as no name. The form stays open with the reason still in it, so the user
  // loses no typing.
  d.txtUpdate(0)->setText("   ");
  d.txtUpdate4->setPlainText("사유");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "고객성명은(는) 필수항목입니다. 반드시 입력하여 주십시오.");
  EXPECT_EQ(LastMessage().title, "고객성명");
  EXPECT_EQ(Rows(), 0);
  EXPECT_TRUE(IsFormLoaded("dlgUpdateBlacklist"));
  EXPECT_EQ(d.txtUpdate4->toPlainText(), "사유");
  d.Unload();
}

// A change keeps the trade and the day; an old entry holding a whole number
// is shown, and saved, masked; an entry removed meanwhile is a failure.
TEST_F(BlacklistEditorTest, AChangeRewritesTheFiveFieldsOfItsOwnRowOnly) {
  // The row is put straight into the table and so skips the editor's mask, which is how a whole
  // number gets there.
  const qint64 key = AddBlacklist("고객A", "900101-1234567", "02-123-4567");
  auto& d = forms::Get<dlgUpdateBlacklist>();
  d.pboolAdd = false;
  d.Sp_GetCustomerSub(qint32(key));
  EXPECT_EQ(d.record.key, QString::number(key));
  EXPECT_EQ(d.txtUpdate(1)->text(), "900101-1******");
  EXPECT_EQ(d.txtUpdate(3)->text(), "갑상회");
  EXPECT_EQ(d.txtUpdate4->toPlainText(), "연체");
  // Only the name is touched, yet the number is also saved masked, because the save writes what
  // the fields show.
  d.txtUpdate(0)->setText("고객B");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "정상적으로 고객B님에 대한 정보를 수정 하였습니다.");
  const auto r = Query("SELECT RegType, RegDt, Bname, BJuminNo FROM Blacklist", {}, "central").rows.value(0);
  EXPECT_EQ(r.value(0).toString(), "11");
  EXPECT_EQ(r.value(1).toString(), "2026-11-02");
  EXPECT_EQ(r.value(2).toString(), "고객B");
  EXPECT_EQ(r.value(3).toString(), "900101-1******");

  ClearMessages();
  auto& again = forms::Get<dlgUpdateBlacklist>();
  again.pboolAdd = false;
  again.Sp_GetCustomerSub(qint32(key));
  again.Load();
  // Removed between load and save, as if another user had deleted it, so the key is still set but
  // the update finds no row.
  Exec("DELETE FROM Blacklist", {}, "central");
  again.txtUpdate(0)->setText("고객C");
  again.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "☞ : 불량고객 정보를 찾을 수 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다.");
  EXPECT_TRUE(IsFormLoaded("dlgUpdateBlacklist"));
  EXPECT_EQ(again.txtUpdate(0)->text(), "고객C");
  again.Unload();
}

TEST_F(BlacklistEditorTest, RowsThisLicenseeDidNotRegisterAreNotLoadedForAChange) {
  // The first case names this licensee as owner, so only the trade can cause the refusal; the
  // second has the right trade and a foreign owner. A row without an owner is treated like one of
  // another licensee.
  const struct {
    const char* what;
    const char* regType;
    QVariant owner;
    const char* text;
  } cases[] = {
      {"another trade", "21", QStringLiteral("1234567890"),
       "수정불가 : 다른 업종에서 등록된 불량고객 정보는 수정하실 수 없습니다."},
      {"another licensee", "11", QStringLiteral("2223334444"),
       "수정불가 : 다른 업체에서 등록된 불량고객 정보는 수정하실 수 없습니다."},
      {"an older row naming none", "11", QVariant(),
       "수정불가 : 다른 업체에서 등록된 불량고객 정보는 수정하실 수 없습니다."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearMessages();
    const qint64 key = AddBlacklist("고객A", QVariant(), QVariant(), c.regType, c.owner);
    auto& d = forms::Get<dlgUpdateBlacklist>();
    d.pboolAdd = false;
    d.Sp_GetCustomerSub(qint32(key));
    EXPECT_EQ(LastMessage().text, QString::fromUtf8(c.text));
    EXPECT_EQ(LastMessage().title, "불량고객 수정");
    EXPECT_TRUE(d.record.key.isEmpty());
    EXPECT_TRUE(d.txtUpdate(0)->text().isEmpty());
    // Saving from such an opening writes nothing.
    d.txtUpdate(0)->setText("고객B");
    d.BtnFunc_Click(0);
    // Read by key, because the rows of the earlier cases are still in the table.
    EXPECT_EQ(Scalar("SELECT Bname FROM Blacklist WHERE BlackKey = ?", {key}, "central").toString(), "고객A");
    d.Unload();
  }
}
