/*
 * Drives the statement editor from blank form to stored and printed statement, checking numbers,
 * amounts, messages and rows. Open prepares the editor, Pick gives it a customer and AddLine types
 * a line, after which a test presses buttons by index: 0 saves, 2 prints. A save needs both a
 * customer code and at least one line, so tests that expect rows call Pick and AddLine first.
 * Further tests prefill lines from orders, sales and repairs, make a save fail halfway, and open
 * the editor by name as another screen does.
 */
#include "documents/dlgUpdateRentPrint.h"
#include "documents/PrintTestKit.h"
#include "documents/frmRentPrint.h"

#include "customers/dlgSerchCustom.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"
#include "tests/support/TypeText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Sets user and clock but unloads nothing afterwards: a test whose editor stays open calls Unload
// itself, and one that sets gOwnRegNo clears it.
class StatementEditorTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0, "0", 0, QStringLiteral("홍길동"));
    FixClock(QStringLiteral("2024-05-10 14:30"));
  }

  // pboolAdd is set before loading, because it tells a new statement from a stored one. The key
  // counts only when add is false.
  dlgUpdateRentPrint& Open(bool add = true, qint64 key = 0) {
    auto& f = forms::Get<dlgUpdateRentPrint>();
    f.pboolAdd = add;
    if (add) f.Load();
    else f.Sp_GetRentPrint(int(key));
    return f;
  }
  // The customer as the search hands it over.
  void Pick(dlgUpdateRentPrint& f) {
    // The customer is inserted on the first call and reused after that, so several statements in
    // one test belong to the same one.
    if (cust_.isEmpty()) {
      Exec("INSERT INTO Customer (CustNm, CorpNm, JuminNo) VALUES ('김하늘', '하늘상사', '123-45-67890')");
      cust_ = Scalar("SELECT MAX(CustCd) FROM Customer").toString();
    }
    f.txtUpdate(2)->setText("김하늘");
    // The save goes by the code in the Tag; a name without it is refused.
    f.txtUpdate(2)->setProperty("Tag", cust_);
  }
  // Empty until Pick has run; the tests compare the stored CustCd with it.
  QString cust_;
  // Columns 5, 6 and 8 take quantity, price and VAT, each with its own Change. VAT is an input
  // here and is not worked out from the price, so a line added without it has none.
  static void AddLine(dlgUpdateRentPrint& f, const QString& name, const QString& cnt, const QString& unit,
                      const QString& vat = QString()) {
    f.BtnGoodSelect_Click(1);
    const int row = f.fpSpread->MaxRows();
    f.fpSpread->SetText(3, row, name);
    const QList<QPair<int, QString>> cells{{5, cnt}, {6, unit}, {8, vat}};
    for (const auto& [col, text] : cells) {
      f.fpSpread->SetText(col, row, text);
      emit f.fpSpread->Change(col, row);
    }
  }
  // A header with date and number only, enough for the numbering and for opening it later.
  // Customer, amounts and lines stay empty.
  qint64 AddStatement(const QString& day, const QString& number) {
    Exec("INSERT INTO EstimateMst (EstDt, EstNo, AdminCd, RegDt) VALUES (?, ?, 0, '2024-05-01 09:00:00')",
         {day, number});
    return Scalar("SELECT MAX(EstCd) FROM EstimateMst").toLongLong();
  }
  // Fields 6 to 9 hold quantity, supply, VAT and grand total.
  static QStringList Totals(const dlgUpdateRentPrint& f) {
    QStringList t;
    for (int i = 6; i <= 9; ++i) t << f.txtUpdate(i)->text();
    return t;
  }
  // Columns 1 to 10 of a row as shown, so a test can compare the whole line and notice a value in
  // the wrong column.
  static QStringList Row(const dlgUpdateRentPrint& f, int row) {
    QStringList r;
    for (int col = 1; col <= 10; ++col) r << f.fpSpread->GetText(col, row);
    return r;
  }
};

// The counter belongs to the year and month written in the number, not to the date of the row.
// April's highest is therefore 0050, although that statement is now dated in May, and the next is
// 0051, not 0008. May goes from 0003 to 0004 past the number typed by hand, and June begins at
// 0001.
TEST_F(StatementEditorTest, NewStatementsAreNumberedPerPrefixOfTheirMonthFromMatchingNumbersOnly) {
  AddStatement("2024-05-02", "제202405-0003호");
  AddStatement("2024-05-03", "특별-9999호");     // typed by hand
  AddStatement("2024-05-04", "제202404-0050호");  // re-dated from April: April's number still
  AddStatement("2024-04-20", "제202404-0007호");
  const struct {
    QDate date;
    const char* number;
  } cases[] = {{QDate(2024, 5, 10), "제202405-0004호"},
               {QDate(2024, 4, 15), "제202404-0051호"},
               {QDate(2024, 6, 1), "제202406-0001호"}};
  for (const auto& c : cases) {
    auto& f = Open();
    // Until the save the number field shows this text; the real number is drawn while saving.
    EXPECT_EQ(f.txtUpdate(0)->text(), "자동생성");
    f.DTPicker->SetDate(c.date);
    Pick(f);
    AddLine(f, "캠코더", "2", "10,000");
    ClearMessages();
    f.BtnFunc_Click(0);
    const QString day = c.date.toString("yyyy-MM-dd");
    EXPECT_EQ(MessageTexts(), QStringList{"정상적으로 " + day + "일자의 거래명세서를 발행 하였습니다."});
    EXPECT_EQ(LastMessage().title, "거래명세서 등록완료");
    EXPECT_FALSE(IsFormLoaded("dlgUpdateRentPrint"));
    // No seeded statement has the date of a case, so the date finds exactly the new one.
    const auto r = Query("SELECT EstNo, EstTaxNo, Remark, CustCd, EstCnt, EstAmt, EstVat, EstToTalAmt, AgentCd, "
                         "RegDt FROM EstimateMst WHERE EstDt = ?",
                         {day});
    ASSERT_EQ(r.rows.size(), 1) << day.toStdString();
    EXPECT_EQ(r.rows[0][0].toString(), c.number);
    for (int i : {1, 2, 6, 8}) EXPECT_TRUE(r.rows[0][i].isNull()) << i;  // empty fields, no VAT, head office
    EXPECT_EQ(r.rows[0][3].toString(), cust_);
    EXPECT_EQ(r.rows[0][4].toLongLong(), 2);
    // 2 x 10,000 = 20,000. No VAT was typed, so the total equals the supply and EstVat stays NULL.
    EXPECT_EQ(r.rows[0][5].toLongLong(), 20000);
    EXPECT_EQ(r.rows[0][7].toLongLong(), 20000);
    EXPECT_EQ(r.rows[0][9].toString().left(16), "2024-05-10 14:30");
  }
  // The 9999th number of a month is the last: nothing is written, the editor stays.
  AddStatement("2024-07-01", "제202407-9999호");
  auto& f = Open();
  f.DTPicker->SetDate(QDate(2024, 7, 2));
  Pick(f);
  AddLine(f, "캠코더", "1", "1");
  ClearMessages();
  f.BtnFunc_Click(0);
  // The running number has four digits. After 9999 the save stops with this message instead of
  // going on to a fifth digit or starting over.
  EXPECT_EQ(MessageTexts(), QStringList{"거래명세서 발행 : 발행번호가 9999호까지 모두 사용되어 더 발행할 수 없습니다."});
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM EstimateMst WHERE EstDt = '2024-07-02'").toInt(), 0);
  EXPECT_TRUE(IsFormLoaded("dlgUpdateRentPrint"));
  f.Unload();
}

// Takes the refusals one after the other: no customer name, a name without a customer code, then a
// customer without lines. Each step mends only what the previous message complained of, so one
// message is expected each time.
TEST_F(StatementEditorTest, RequiredCustomerAndLinesComeFirst) {
  auto& f = Open();
  ClearMessages();
  f.BtnFunc_Click(0);
  EXPECT_EQ(MessageTexts(), QStringList{"발행대상은(는) 필수항목입니다. 반드시 입력하여 주십시오."});
  f.txtUpdate(2)->setText("김하늘");
  AddLine(f, "캠코더", "1", "1");
  ClearMessages();
  f.BtnFunc_Click(0);  // a typed name is no customer
  EXPECT_EQ(MessageTexts(),
            QStringList{"발행대상 : 찾기로 발행대상 고객을 선택하여 주십시오. 입력하신 고객성명만으로는 저장되지 않습니다.!!!"});
  Pick(f);
  f.BtnGoodSelect_Click(2);
  ClearMessages();
  // Pressed as a print this time: printing runs the same checks, before asking whether to keep the
  // statement.
  f.BtnFunc_Click(2);
  EXPECT_EQ(MessageTexts(), QStringList{"거래명세서 발행내역이 없습니다. 발행하실 내역을 추가 하신후 저장하여 주십시오.!!!"});
  EXPECT_EQ(LastMessage().title, "발행내역");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM EstimateMst").toInt(), 0);
  f.Unload();
}

// Opens a statement of the head office as a user of another branch, changes number, customer and
// lines, and reads back what the save has replaced.
TEST_F(StatementEditorTest, AnEditReplacesTheLinesAndMovesTheStatementToTheSaversBranch) {
  Exec("INSERT INTO Agent (AgentNm) VALUES ('부산점')");
  const int branch = Scalar("SELECT MAX(AgentCd) FROM Agent").toInt();
  const qint64 key = AddStatement("2024-05-02", "제202405-0001호");
  for (int seq : {1, 2, 3})
    Exec("INSERT INTO EstimateSub (EstCd, EstSeq, GoodNm, OCnt) VALUES (?, ?, ?, 1)",
         {key, seq, QStringLiteral("옛품목%1").arg(seq)});
  // The login decides which branch the save writes. The statement was stored with no branch and
  // ends up with this one.
  LoginAs(0, "0", branch, QStringLiteral("김부산"));
  Exec("UPDATE EstimateMst SET CustCd = (SELECT MAX(CustCd) FROM Customer)");
  auto& f = Open(false, key);
  EXPECT_EQ(f.txtUpdate(0)->text(), "제202405-0001호");
  EXPECT_EQ(f.fpSpread->MaxRows(), 3);
  EXPECT_EQ(f.LblRegDt(0)->text(), "(등록자 : ), 등록일시 : 2024-05-01 09:00:00");
  f.txtUpdate(0)->setText("제202405-0001-A호");  // a number changed by hand is kept
  f.txtUpdate(1)->setText("2024-77");
  Pick(f);
  // Drops the three loaded lines, so the save has to delete their rows as well as add the new one.
  f.BtnGoodSelect_Click(2);
  AddLine(f, "렌즈", "1", "5,000", "500");
  ClearMessages();
  f.BtnFunc_Click(0);
  // The message names the date the statement was stored with, not the clock's 2024-05-10, so
  // opening must have put it into the date field.
  EXPECT_EQ(MessageTexts(), QStringList{"정상적으로 2024-05-02일자의 거래명세서를 수정 하였습니다."});
  EXPECT_EQ(LastMessage().title, "거래명세서 수정완료");
  const auto r = Query("SELECT EstNo, EstTaxNo, AgentCd, EditDt, EstToTalAmt FROM EstimateMst WHERE EstCd = ?", {key});
  EXPECT_EQ(r.rows[0][0].toString(), "제202405-0001-A호");
  EXPECT_EQ(r.rows[0][1].toString(), "2024-77");
  EXPECT_EQ(r.rows[0][2].toInt(), branch);
  EXPECT_EQ(r.rows[0][3].toString().left(16), "2024-05-10 14:30");
  // 1 x 5,000 plus the typed VAT of 500. The line's own total OTAmt must come to the same 5,500.
  EXPECT_EQ(r.rows[0][4].toLongLong(), 5500);
  const auto lines = Query("SELECT EstSeq, GoodNm, OCnt, OUnit, OAmt, OVat, OTAmt FROM EstimateSub WHERE EstCd = ?", {key});
  ASSERT_EQ(lines.rows.size(), 1);
  EXPECT_EQ(lines.rows[0][1].toString(), "렌즈");
  EXPECT_EQ(lines.rows[0][6].toLongLong(), 5500);
}

// A save is all or nothing: when one line is refused, the header and the lines before it must go
// too, and the editor must remain usable for a second try.
TEST_F(StatementEditorTest, AFailedLineWritesNothingAndKeepsTheEditorOpen) {
  // A line table that refuses one item name.
  Exec("DROP TABLE EstimateSub");
  // The table is built anew with a CHECK on the item name, so the failure comes from the database
  // while saving, after the editor's own checks have passed.
  Exec("CREATE TABLE EstimateSub (EstCd INTEGER NOT NULL, EstSeq INTEGER NOT NULL, EstDt VARCHAR(5), "
       "GoodNm VARCHAR(100) CHECK (GoodNm <> '거절'), GoodUnit VARCHAR(50), OCnt INTEGER, OUnit BIGINT, OAmt BIGINT, "
       "OVat BIGINT, OTAmt BIGINT, Remark VARCHAR(50), RegDt VARCHAR(19), CarNo VARCHAR(20), CarNm VARCHAR(50), "
       "EstSDT VARCHAR(19), EstEDT VARCHAR(19), PRIMARY KEY (EstCd, EstSeq))");
  auto& f = Open();
  Pick(f);
  AddLine(f, "캠코더", "1", "1,000");
  // The refused name is in the second line, so there is a good line ahead of it that must not be
  // left behind.
  AddLine(f, "거절", "1", "1,000");
  ClearMessages();
  f.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  // The wording of the database error is left open; what matters is one message that does not
  // report success.
  EXPECT_NE(LastMessage().title, "거래명세서 등록완료");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM EstimateMst").toInt(), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM EstimateSub").toInt(), 0);
  ASSERT_TRUE(IsFormLoaded("dlgUpdateRentPrint"));
  // Back at the text for a number not yet drawn, so the next try counts as a new statement.
  EXPECT_EQ(f.txtUpdate(0)->text(), "자동생성");
  EXPECT_EQ(f.fpSpread->MaxRows(), 2);
  // The busy count has to be released on the failing path too.
  EXPECT_EQ(gBusy, 0);
  // Mended, the same editor saves as a new statement.
  f.fpSpread->SetText(3, 2, "렌즈");
  ClearMessages();
  f.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().title, "거래명세서 등록완료");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM EstimateSub").toInt(), 2);
}

// Follows the amounts through a typed price, a typed VAT, an empty line and the removal of the
// lines, then checks how Enter moves through the grid.
TEST_F(StatementEditorTest, LineAmountsAndTotalsFollowEveryChangeOfTheGrid) {
  auto& f = Open();
  AddLine(f, "캠코더", "3", "1,000");
  // 3 x 1,000 = 3,000. VAT stays blank, and the line total in column 9 equals the supply in column
  // 7.
  EXPECT_EQ(Row(f, 1), (QStringList{"", "", "캠코더", "", "3", "1,000", "3,000", "", "3,000", ""}));
  f.fpSpread->SetText(8, 1, "300");
  emit f.fpSpread->Change(8, 1);
  EXPECT_EQ(f.fpSpread->GetText(9, 1), "3,300");
  EXPECT_EQ(Totals(f), (QStringList{"3", "3,000", "300", "3,300"}));
  f.BtnGoodSelect_Click(1);  // an empty line counts nothing
  EXPECT_EQ(f.fpSpread->MaxRows(), 2);
  EXPECT_EQ(Totals(f), (QStringList{"3", "3,000", "300", "3,300"}));
  f.BtnGoodSelect_Click(2);
  EXPECT_EQ(f.fpSpread->MaxRows(), 0);
  EXPECT_EQ(Totals(f), (QStringList{"", "", "", ""}));
  // Enter walks the row and wraps to the date of the next one.
  AddLine(f, "a", "1", "1");
  AddLine(f, "b", "1", "1");
  f.fpSpread->SetActiveCell(10, 1);
  // KeyPress takes the key by reference and the editor sets it to 0 once it has used it, so a
  // variable is needed to see that.
  int enter = 13;
  emit f.fpSpread->KeyPress(enter);
  EXPECT_EQ(enter, 0);
  EXPECT_EQ(f.fpSpread->ActiveCol(), 11);
  // The first press has zeroed the variable. The assignment sets it to 13 again and, being an
  // lvalue, can be passed by reference.
  emit f.fpSpread->KeyPress(enter = 13);
  EXPECT_EQ(f.fpSpread->ActiveCol(), 2);
  EXPECT_EQ(f.fpSpread->ActiveRow(), 2);
  f.Unload();
}

// SetTarget turns a record into lines: kind 0 is an order, 1 a sale, 2 a repair. Rows of the same
// item are merged into one line, and each call appends below the lines already there, so the rows
// checked run from 1 to 4.
TEST_F(StatementEditorTest, PrefillFromAnOrderASaleAndARepairCase) {
  Exec("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel) VALUES ('M1', '카메라', 1)");
  Exec("INSERT INTO Good_Sub (GoodNm, MstCd_1) VALUES ('캠코더', 'M1')");
  const qint64 good = Scalar("SELECT MAX(GoodCd) FROM Good_Sub").toLongLong();
  Exec("INSERT INTO RentOrder (RentCd, CustCd) VALUES ('R-1', 0)");
  const qint64 rent = Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong();
  // The odd 1 shows how a merged line is priced. The supply is the true sum 30,001, while the unit
  // price is 30,001 / 3 rounded to 10,000; multiplying back would lose the 1.
  const qint64 amounts[] = {10000, 10000, 10001};
  for (int i = 0; i < 3; ++i)
    Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, GoodAmt, GoodVat) VALUES (?, ?, ?, ?, 1000)",
         {rent, i + 1, good, amounts[i]});
  // Two rows of one item in each sale: 2 and 1 sold, 2 sold and 2 taken back.
  for (const auto& [id, second] : {std::pair{7, 1}, std::pair{8, -2}}) {
    // Sale 7 adds up to 2 + 1 = 3 pieces for 6,000, so 2,000 each. Sale 8 comes to 2 - 2 = 0
    // pieces, where a unit price cannot be divided out and 0 is shown, while the amounts are still
    // summed.
    Exec("INSERT INTO Sale_Sub (SaleID, SaleSeq, SaleCd, SCnt, SAmt, SVat, STAmt) VALUES (?, 1, ?, 2, 4000, 400, 4400)",
         {id, good});
    Exec("INSERT INTO Sale_Sub (SaleID, SaleSeq, SaleCd, SCnt, SAmt, SVat, STAmt) VALUES (?, 2, ?, ?, 2000, 200, 2200)",
         {id, good, second});
  }
  Exec("INSERT INTO Good_AS (ASNo, GoodCd, ResultAmt, RegDt) VALUES ('AS-1', ?, 25000, '2024-03-05 14:00:00')", {good});
  const qint64 repair = Scalar("SELECT MAX(ASKey) FROM Good_AS").toLongLong();

  auto& f = Open();
  // The line's date is read from the remark, so the remark is filled before SetTarget. Both year
  // forms work: 24-05-10 gives 05-10 and 2024-03-05 gives 03-05, while a blank remark gives a
  // blank date.
  f.txtUpdate(5)->setText("24-05-10 10:00~24-05-12 10:00");
  f.SetTarget(0, int(rent));
  EXPECT_EQ(Row(f, 1), (QStringList{"1", "05-10", "캠코더", "EA", "3", "10,000", "30,001", "3,000", "33,001", ""}));
  EXPECT_EQ(Totals(f), (QStringList{"3", "30,001", "3,000", "33,001"}));
  f.txtUpdate(5)->setText("2024-03-05 14:00");
  f.SetTarget(2, int(repair));
  EXPECT_EQ(Row(f, 2), (QStringList{"1", "03-05", "캠코더", "EA", "1", "25,000", "25,000", "0", "25,000", ""}));
  f.txtUpdate(5)->clear();
  f.SetTarget(1, 8);  // quantities that add up to 0: no unit price
  EXPECT_EQ(Row(f, 3), (QStringList{"1", "", "캠코더", "EA", "0", "0", "6,000", "600", "6,600", ""}));
  f.SetTarget(1, 7);
  EXPECT_EQ(Row(f, 4), (QStringList{"1", "", "캠코더", "EA", "3", "2,000", "6,000", "600", "6,600", ""}));
  // A kind that SetTarget does not know adds no line and shows no message.
  f.SetTarget(5, 1);
  EXPECT_EQ(f.fpSpread->MaxRows(), 4);
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
  f.Unload();
}

// A customer code must not outlive the name it was picked for, or a statement would be stored for
// someone other than the name on it.
TEST_F(StatementEditorTest, ThePickedCustomerIsForgottenWhenTheNameIsTypedOver) {
  Exec("INSERT INTO Customer (CustNm, CorpNm, JuminNo) VALUES ('김하늘', '하늘상사', '123-45-67890')");
  const QString cust = Scalar("SELECT MAX(CustCd) FROM Customer").toString();
  auto& f = Open();
  f.txtUpdate(2)->setText("김하");
  OnModal("dlgSerchCustom", [](Form& form) {
    auto& picker = static_cast<dlgSerchCustom&>(form);
    // No search is pressed here: the test relies on the dialog having listed the matches for the
    // typed 김하 when it opens.
    picker.fpSpread->SetActiveCell(2, 1);
    picker.BtnFunc_Click(0);
  });
  f.BtnSelect_Click();
  EXPECT_EQ(f.txtUpdate(2)->text(), "김하늘");
  EXPECT_EQ(f.txtUpdate(2)->property("Tag").toString(), cust);
  EXPECT_EQ(f.txtUpdate(3)->text(), "하늘상사");
  EXPECT_EQ(f.txtUpdate(4)->text(), "123-45-67890");
  f.txtUpdate(2)->setFocus();
  // Puts the cursor behind the name without selecting it, so the typed character is appended and
  // does not replace the text.
  f.txtUpdate(2)->end(false);
  // Typed rather than set, because Qt tells a user's edit from a setText: textEdited is emitted
  // only for the former.
  testsupport::TypeText(f.txtUpdate(2), "별");
  EXPECT_EQ(f.txtUpdate(2)->text(), "김하늘별");
  // One added character is enough to drop the code, and the company name filled in from the
  // customer goes with it.
  EXPECT_EQ(f.txtUpdate(2)->property("Tag").toString(), "");
  EXPECT_EQ(f.txtUpdate(3)->text(), "");
  f.Unload();
}

// Covers four prints: one that fails for want of a template, one printed only, one kept on Yes,
// and one of a stored statement.
TEST_F(StatementEditorTest, PrintingANewStatementKeepsItOnYesAndOnAFailedPrint) {
  gOwnRegNo = QStringLiteral("1234567890");
  documents::OpenedCopies copies;
  auto fill = [this] {
    auto& f = Open();
    Pick(f);
    AddLine(f, "캠코더", "1", "1,000");
    return &f;
  };
  const QString question = "거래명세서 출력 : 거래명세서를 출력하신후 저장 하시겠습니까?\r\n\r\n"
                           "[예] : 선택시 명세서 출력후 발행내역을 저장합니다.\r\n\r\n"
                           "[아니오] : 선택시 명세서 출력만 지원합니다. (발행내역은 저장되지 않습니다.)";
  // No template yet: the print fails, so the statement printed only is kept.
  Answer(vb::vbNo);
  // The answer No would discard the statement after printing, but no copy came out, so the row
  // stays and nothing typed is lost.
  fill()->BtnFunc_Click(2);
  EXPECT_EQ(MessageTexts().value(0), question);
  EXPECT_EQ(LastMessage().title, "양식 없음");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM EstimateMst").toInt(), 1);
  EXPECT_FALSE(IsFormLoaded("dlgUpdateRentPrint"));

  ASSERT_TRUE(documents::InstallTestTemplate(documents::DocKind::Statement, "STATEMENT"));
  // Printed only: gone again, and the next one takes the same number.
  Answer(vb::vbNo);
  fill()->BtnFunc_Click(2);
  EXPECT_EQ(copies.paths.size(), 1);
  // Still the one statement from the failed print; the one printed only has left neither header
  // nor line.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM EstimateMst").toInt(), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM EstimateSub").toInt(), 1);
  Answer(vb::vbYes);
  fill()->BtnFunc_Click(2);
  EXPECT_EQ(copies.paths.size(), 2);
  // The statement kept first has 0001. This one gets 0002, the number the printed-only statement
  // held for a moment.
  EXPECT_EQ(Scalar("SELECT MAX(EstNo) FROM EstimateMst").toString(), "제202405-0002호");
  EXPECT_FALSE(IsFormLoaded("dlgUpdateRentPrint"));

  // A stored statement is saved, printed, and stays open.
  const qint64 key = Scalar("SELECT MAX(EstCd) FROM EstimateMst").toLongLong();
  auto& f = Open(false, key);
  f.txtUpdate(5)->setText("고침");
  ClearMessages();
  f.BtnFunc_Click(2);
  // A stored statement is printed without the question whether to keep it, since it is already
  // kept. The changed remark is saved along the way.
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
  EXPECT_EQ(copies.paths.size(), 3);
  EXPECT_EQ(Scalar("SELECT Remark FROM EstimateMst WHERE EstCd = ?", {key}).toString(), "고침");
  EXPECT_TRUE(IsFormLoaded("dlgUpdateRentPrint"));
  f.Unload();
  gOwnRegNo.clear();
}

// The right is checked before anything is written: a refused print leaves no header, and the
// editor stays open with its content.
TEST_F(StatementEditorTest, PrintingAsksForThePrintRightOfTheStatements) {
  Exec("INSERT INTO Admin (AdminNm, LoginID) VALUES ('이직원', 'lee')");
  const int staff = Scalar("SELECT MAX(AdminCd) FROM Admin").toInt();
  LoginAs(staff, "1", 0, QStringLiteral("이직원"));
  LoadRights();  // no rights rows: every right refused
  auto& f = Open();
  Pick(f);
  AddLine(f, "캠코더", "1", "1,000");
  ClearMessages();
  f.BtnFunc_Click(2);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM EstimateMst").toInt(), 0);
  EXPECT_TRUE(IsFormLoaded("dlgUpdateRentPrint"));
  f.Unload();
}

// The editor serves two openers. From the payment history it must leave the statement list alone;
// opened from the list it must refresh it. The list is loaded first, so that a wrong refresh would
// show.
TEST_F(StatementEditorTest, OpenedByNameFromThePaymentHistoryItRefreshesNoList) {
  Exec("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel) VALUES ('M1', '카메라', 1)");
  Exec("INSERT INTO Good_Sub (GoodNm, MstCd_1) VALUES ('캠코더', 'M1')");
  Exec("INSERT INTO RentOrder (RentCd, CustCd) VALUES ('R-1', 0)");
  const qint64 rent = Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong();
  Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, GoodAmt, GoodVat) VALUES (?, 1, (SELECT MAX(GoodCd) FROM "
       "Good_Sub), 10000, 1000)",
       {rent});
  auto& list = forms::Get<frmRentPrint>();
  list.Load();
  list.Activate();
  ASSERT_EQ(list.fpSpread->MaxRows(), 0);

  // What the history sets before it shows the editor.
  Form* editor = forms::GetByName("dlgUpdateRentPrint");
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(forms::SetMember(editor, "pboolAdd", true));
  // Names the opener. The list leaves it empty, as checked further down, and that is how the
  // editor's two uses differ.
  ASSERT_TRUE(forms::SetMember(editor, "pFrm", QStringLiteral("dlgRentPaymentView")));
  ASSERT_TRUE(forms::SetControlText(editor, "txtUpdate(4)", "김하늘"));
  ASSERT_TRUE(forms::SetControlText(editor, "PLtxtBack(4)", "R-1"));
  ASSERT_TRUE(forms::Call(editor, "SetTarget", {0, rent}));
  OnModal("dlgUpdateRentPrint", [this](Form& form) {
    auto& f = static_cast<dlgUpdateRentPrint&>(form);
    // Text and line were set before the form was shown, and showing it must not wipe them.
    EXPECT_EQ(f.txtUpdate(4)->text(), "김하늘");
    EXPECT_EQ(f.fpSpread->GetText(3, 1), "캠코더");
    Pick(f);
    f.BtnFunc_Click(0);
  });
  editor->ShowModal();
  EXPECT_EQ(LastMessage().title, "거래명세서 등록완료");
  // The order handed to SetTarget is stored with the statement, not just used to fill the lines.
  EXPECT_EQ(Scalar("SELECT RentKey FROM EstimateMst").toLongLong(), rent);
  // A statement now exists, yet the list still shows none: it was not refreshed.
  EXPECT_EQ(list.fpSpread->MaxRows(), 0);

  // From the list itself the save refreshes it.
  OnModal("dlgUpdateRentPrint", [this](Form& form) {
    auto& f = static_cast<dlgUpdateRentPrint&>(form);
    // The opener's name from the earlier use must not stick to the next editor, or the list would
    // miss its refresh.
    EXPECT_EQ(f.pFrm, "");
    Pick(f);
    AddLine(f, "렌즈", "1", "1,000");
    f.BtnFunc_Click(0);
  });
  list.BtnFunc_Click(0);
  // Both statements appear now, the one made from the payment history and the one just saved,
  // because the list reads its rows again.
  EXPECT_EQ(list.fpSpread->MaxRows(), 2);
  list.Unload();
}

}  // namespace
