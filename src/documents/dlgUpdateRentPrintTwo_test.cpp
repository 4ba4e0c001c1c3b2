/*
 * Drives the quotation editor, its printed copy and the quotation list against the test database,
 * then reads back the rows, messages and workbook cells. Lines enter the grid through AddLine,
 * which emits the grid's Change signal by hand, and the editor's buttons are called by index.
 * Dialogs run modally, so an OnModal handler or an Answer has to be set before the click that
 * opens them. Clock and login come from the fixture, and the expected numbers, stamps and branch
 * values rest on them. The last test runs the list's query with no form open and so manages the
 * connection itself.
 */
#include "documents/dlgUpdateRentPrintTwo.h"
#include "documents/PrintTestKit.h"
#include "documents/Prints.h"
#include "documents/frmRentPrintTwo.h"

#include "core/DBConnect.h"
#include "core/ListQuery.h"
#include "core/ScreenServices.h"
#include "customers/dlgSerchCustom.h"
#include "goods/dlgGoodSelect.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "platform/workbook/WorkbookReader.h"
#include "tests/support/MarrowbyTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Gives each test the same user, branch and time, and takes down whatever forms the test left
// loaded, so a test body may end or fail with its editor open.
class QuotationTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    // The third argument is the branch. Branch 0 is the head office, which a save stores as a NULL
    // AgentCd.
    LoginAs(0, "0", 0, QStringLiteral("홍길동"));
    // New quotations get their RegDt from this clock. The print test sets no date, so its printed
    // 2024년 05월 10일 and its number for 2024 come from here too.
    FixClock(QStringLiteral("2024-05-10 14:30"));
  }
  void TearDown() override {
    // Find gives null for a form that is not loaded, so names a test did not use are skipped. The
    // forms are shared through the registry, and one left loaded would carry its lines into the
    // next test.
    for (const char* name : {"dlgGoodSelect", "dlgSerchCustom", "dlgUpdateRentPrintTwo", "frmRentPrintTwo"})
      if (Form* f = forms::Find(name)) f->Unload();
    // A global that the print test sets; it would outlive the fixture.
    gOwnRegNo.clear();
    MarrowbyTest::TearDown();
  }
  // Hands out the editor ready to fill. pboolAdd has to be set before loading, because a new
  // quotation goes through Load and a stored one through Sp_GetRentPrintTwo; key is read only when
  // add is false.
  dlgUpdateRentPrintTwo& Open(bool add = true, qint64 key = 0) {
    auto& f = forms::Get<dlgUpdateRentPrintTwo>();
    f.pboolAdd = add;
    if (add) f.Load();
    else f.Sp_GetRentPrintTwo(int(key));
    return f;
  }
  // A typed line; quantity and price are priced as the user types them.
  static void AddLine(dlgUpdateRentPrintTwo& f, const QString& name, const QString& cnt, const QString& unit) {
    // Button 1 appends a blank line, so the new line is the last row. Button 0 opens the goods
    // picker and button 2 removes the lines.
    f.BtnGoodSelect_Click(1);
    const int row = f.fpSpread->MaxRows();
    f.fpSpread->SetText(4, row, name);
    // Quantity goes into column 7 and price into column 8, each followed by its own Change. The
    // second Change finds both values in place, so the amounts checked later are those of the
    // complete line.
    for (const auto& [col, text] : QList<QPair<int, QString>>{{7, cnt}, {8, unit}}) {
      f.fpSpread->SetText(col, row, text);
      emit f.fpSpread->Change(col, row);
    }
  }
  // Inserts a header directly, past the editor and without lines. The total is fixed at 1100, from
  // which the list test gets 3,300 for three quotations. An empty phone is stored as NULL, and the
  // key returned is the highest one, that of the row just added.
  qint64 AddQuotation(const QString& day, const QString& number, const QString& status = "0",
                      const QString& name = "김하늘", const QString& tel = QString()) {
    Exec("INSERT INTO QuotationMst (QuoDt, QuoNo, QuoStatus, QCustNm, QTelNo, QuoToTalAmt, AdminCd, RegDt) "
         "VALUES (?, ?, ?, ?, ?, 1100, 0, '2024-05-01 09:00:00')",
         {day, number, status, name, tel.isEmpty() ? QVariant() : QVariant(tel)});
    return Scalar("SELECT MAX(QuoCd) FROM QuotationMst").toLongLong();
  }
  // The four header labels as shown: quantity, supply, VAT, grand total. They are compared as
  // text, so a blank label and a 0 are different results.
  static QStringList Totals(const dlgUpdateRentPrintTwo& f) {
    QStringList t;
    for (int i = 0; i < 4; ++i) t << f.PlCnt(i)->text();
    return t;
  }
};

// The next number is one above the highest 제YYYY-NNNN호 for the year of the quotation's own date,
// not the clock's year. With 0003 stored for 2024 and 0041 for 2023 the cases give 0004 and 0042,
// and 2025, which has none, starts at 0001. The number typed by hand does not fit the pattern and
// must not disturb the count.
TEST_F(QuotationTest, ASaveWritesTheQuotationNumberedPerYearOfItsDate) {
  AddQuotation("2024-03-02", "제2024-0003호");
  AddQuotation("2024-03-03", "견적-특별호");     // typed by hand
  AddQuotation("2023-12-20", "제2023-0041호");
  const struct {
    QDate date;
    const char* number;
  } cases[] = {{QDate(2024, 5, 10), "제2024-0004호"}, {QDate(2023, 11, 1), "제2023-0042호"},
               {QDate(2025, 1, 2), "제2025-0001호"}};
  // The cases lie in three different years, so a quotation saved by one does not move the number
  // expected by the next.
  for (const auto& c : cases) {
    auto& f = Open();
    EXPECT_EQ(f.CbStatus->currentText(), "진행");
    f.DTPicker->SetDate(c.date);
    // The blanks around the name must be gone in the stored row, which is compared with the bare
    // name below.
    f.txtUpdate(1)->setText("  김하늘 ");
    f.txtUpdate(2)->setText("하늘상사");
    // The box index is the stored status: index 2 is read back as "2", and a new quotation starts
    // on 진행.
    f.CbStatus->setCurrentIndex(2);
    AddLine(f, "캠코더", "3", "1,000");
    ClearMessages();
    f.BtnFunc_Click(0);
    EXPECT_EQ(MessageTexts(), QStringList{"정상적으로 견적서를 발행 하였습니다."});
    EXPECT_EQ(LastMessage().title, "견적서 등록완료");
    EXPECT_FALSE(IsFormLoaded("dlgUpdateRentPrintTwo"));
    const QString day = c.date.toString("yyyy-MM-dd");
    // The date alone finds the saved row, because no seeded quotation shares a date with a case.
    const auto r = Query("SELECT QuoNo, QuoStatus, QCustNm, QOfficeNm, QTelNo, Remark, CustCd, QuoCnt, QuoAmt, "
                         "QuoVat, QuoToTalAmt, MakeDt, MakeArea, YuKoDt, PayNm, AgentCd, RegDt, QuoCd "
                         "FROM QuotationMst WHERE QuoDt = ?",
                         {day});
    ASSERT_EQ(r.rows.size(), 1) << day.toStdString();
    const auto& row = r.rows[0];
    // No VAT choice was made, so the default adds it on top: 3 x 1,000 = 3000 supply, 300 VAT,
    // 3300 in total. Delivery place, validity and payment were not typed either; these texts are
    // the editor's defaults.
    const QList<QPair<int, const char*>> texts{{0, c.number},       {1, "2"},          {2, "김하늘"},
                                               {3, "하늘상사"},     {7, "3"},          {8, "3000"},
                                               {9, "300"},          {10, "3300"},      {12, "지정장소"},
                                               {13, "견적일로부터 2주"}, {14, "현금결제"}};
    for (const auto& [i, text] : texts) EXPECT_EQ(row[i].toString(), QString::fromUtf8(text)) << i;
    for (int i : {4, 5, 6, 11, 15}) EXPECT_TRUE(row[i].isNull()) << i;  // blank, no customer, head office
    // Compared to the minute only, as the fixed clock was given without seconds.
    EXPECT_EQ(row[16].toString().left(16), "2024-05-10 14:30");
    const auto lines = Query("SELECT QuoSeq, GoodCd, GoodNm, OCnt, OUnit, OAmt, OVat, Remark FROM QuotationSub "
                             "WHERE QuoCd = ?",
                             {row[17]});
    ASSERT_EQ(lines.rows.size(), 1);
    EXPECT_EQ(lines.rows[0][0].toInt(), 1);
    // A typed line has no goods code, and that is stored as NULL rather than 0.
    EXPECT_TRUE(lines.rows[0][1].isNull());
    EXPECT_EQ(lines.rows[0][2].toString(), "캠코더");
    EXPECT_EQ(lines.rows[0][5].toLongLong(), 3000);
    EXPECT_EQ(lines.rows[0][6].toLongLong(), 300);
    EXPECT_TRUE(lines.rows[0][7].isNull());
  }
}

// Choice 2 adds a tenth to the supply. Choice 1 takes it out of the price: 10,000 / 1.1 is
// 9,090.9, rounded to 9,091, and VAT is the remaining 909, so both add up to 10,000 again. Choice
// 0 leaves VAT at 0. A zero total shows as a blank label while the line's cells hold 0, and a
// negative quantity carries its sign through to the grand total.
TEST_F(QuotationTest, LinesArePricedByTheVatChoiceAndTotalled) {
  const struct {
    int vat;
    const char *cnt, *unit, *supply, *tax;
    QStringList totals;
  } cases[] = {{2, "3", "1,000", "3000", "300", {"3", "3,000", "300", "3,300"}},
               {1, "1", "10,000", "9091", "909", {"1", "9,091", "909", "10,000"}},
               {0, "2", "500", "1000", "0", {"2", "1,000", "", "1,000"}},
               {2, "", "700", "0", "0", {"", "", "", ""}},
               {2, "-2", "1,000", "-2000", "-200", {"-2", "-2,000", "-200", "-2,200"}}};
  for (const auto& c : cases) {
    auto& f = Open();
    // Set before the line is added, since the choice takes effect when a line is priced.
    f.Option1(c.vat)->setChecked(true);
    AddLine(f, "캠코더", c.cnt, c.unit);
    EXPECT_EQ(f.fpSpread->GetText(9, 1).remove(','), c.supply) << c.vat << c.cnt;
    EXPECT_EQ(f.fpSpread->GetText(10, 1).remove(','), c.tax) << c.vat << c.cnt;
    EXPECT_EQ(Totals(f), c.totals) << c.vat << c.cnt;
    // Each case looks at row 1 and at totals over all rows, so it needs an editor without the
    // previous case's line.
    f.Unload();
  }
  // A new choice reprices nothing; removing all lines clears the totals too.
  auto& f = Open();
  AddLine(f, "캠코더", "3", "1,000");
  f.Option1(0)->setChecked(true);
  // The line was priced under the default choice and keeps its 300 after the switch to no VAT.
  EXPECT_EQ(f.fpSpread->GetText(10, 1).remove(','), "300");
  f.BtnGoodSelect_Click(2);
  EXPECT_EQ(f.fpSpread->MaxRows(), 0);
  EXPECT_EQ(Totals(f), QStringList({"", "", "", ""}));
}

// A supply or VAT typed into a line moves the header totals with it, and
// the save stores the totals of the lines.
TEST_F(QuotationTest, TypedLineAmountsMoveTheTotals) {
  auto& f = Open();
  f.txtUpdate(1)->setText("김하늘");
  f.Option1(2)->setChecked(true);
  AddLine(f, "캠코더", "2", "10,000");
  EXPECT_EQ(Totals(f), QStringList({"2", "20,000", "2,000", "22,000"}));
  // 15,000 is not what 2 x 10,000 gives, so the header has to add up the amount cells instead of
  // multiplying again: 15,000 + 1,500 = 16,500. The quantity stays 2.
  for (const auto& [col, text] : QList<QPair<int, QString>>{{9, "15,000"}, {10, "1,500"}}) {
    f.fpSpread->SetText(col, 1, text);
    emit f.fpSpread->Change(col, 1);
  }
  EXPECT_EQ(Totals(f), QStringList({"2", "15,000", "1,500", "16,500"}));
  f.BtnFunc_Click(0);
  // Header and line amounts come back as one string, so a header that disagrees with its line
  // shows in a single comparison. The join gives one row because one quotation with one line is
  // stored.
  EXPECT_EQ(Scalar("SELECT CAST(M.QuoAmt AS VARCHAR(20)) || '/' || CAST(M.QuoVat AS VARCHAR(20)) || '/' || "
                   "CAST(M.QuoToTalAmt AS VARCHAR(20)) || '/' || CAST(S.OAmt AS VARCHAR(20)) || '/' || "
                   "CAST(S.OVat AS VARCHAR(20)) FROM QuotationMst M JOIN QuotationSub S ON S.QuoCd = M.QuoCd")
                .toString(),
            "15000/1500/16500/15000/1500");
}

// Runs through three stages on one form and database: refused saves, a customer taken from the
// search, then a stored quotation whose lines are replaced. The tables are emptied before the last
// stage so that it knows its rows.
TEST_F(QuotationTest, ChecksComeFirstAndAStoredQuotationKeepsOnlyItsNewLines) {
  auto& f = Open();
  AddLine(f, "캠코더", "1", "1,000");
  ClearMessages();
  f.BtnFunc_Click(0);
  EXPECT_EQ(MessageTexts(), QStringList{"발행대상은(는) 필수항목입니다. 반드시 입력하여 주십시오."});
  f.txtUpdate(1)->setText("김하늘");
  f.BtnGoodSelect_Click(2);
  ClearMessages();
  // Button 2 prints, and it passes the same checks as a save. They come before the question
  // whether to keep the quotation, so the missing lines are the only message.
  f.BtnFunc_Click(2);
  EXPECT_EQ(MessageTexts(), QStringList{"견적서 : 발행내역이 없습니다. 발행하실 내역을 추가 하신후 저장하여 주십시오.!!!"});
  EXPECT_EQ(LastMessage().title, "견적서");
  // Neither the refused save nor the refused print may leave a header behind.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM QuotationMst").toInt(), 0);
  f.txtUpdate(1)->clear();
  ClearMessages();
  // Searching with a blank name is answered with a message instead of opening the dialog.
  f.BtnSelect_Click();
  EXPECT_EQ(LastMessage().text, "견적서 : 견적서를 발급하실 고객성명을 입력하신후 검색하여 주십시오.!!!");
  // The customer search fills the addressee; a name typed over it is no longer that customer.
  Exec("INSERT INTO Customer (CustNm, CustType, CorpNm, HPhoneNo, CustStatus) "
       "VALUES ('홍길동', '1', '한빛상사', '010-1234-5678', '0')");
  const QString cust = Scalar("SELECT MAX(CustCd) FROM Customer").toString();
  f.txtUpdate(1)->setText("홍길동");
  // Registered before BtnSelect_Click, which does not return until the dialog is closed. The
  // dialog is expected to open with the typed name already in its search box.
  OnModal("dlgSerchCustom", [](Form& form) {
    auto& d = static_cast<dlgSerchCustom&>(form);
    EXPECT_EQ(d.TxtSerch->text(), "홍길동");
    d.BtnSerch_Click();
    ASSERT_EQ(d.fpSpread->MaxRows(), 1);
    d.BtnFunc_Click(0);
  });
  f.BtnSelect_Click();
  EXPECT_EQ(f.txtUpdate(2)->text(), "한빛상사");
  EXPECT_EQ(f.txtUpdate(3)->text(), "010-1234-5678");
  // The customer's code travels in the Tag of the name field, and the save below writes it to
  // CustCd.
  EXPECT_EQ(f.txtUpdate(1)->property("Tag").toString(), cust);
  AddLine(f, "캠코더", "1", "1,000");
  f.BtnFunc_Click(0);
  EXPECT_EQ(Scalar("SELECT CustCd FROM QuotationMst").toString(), cust);
  Exec("DELETE FROM QuotationSub");
  Exec("DELETE FROM QuotationMst");

  Exec("INSERT INTO Agent (AgentCd, AgentNm) VALUES (3, '강남점')");
  const qint64 key = AddQuotation("2024-05-02", "제2024-0001호", "1");
  // A NULL total must load as a blank label. Branch 3 is shown on loading but is not kept: the
  // save writes the saver's own branch, here the head office's NULL.
  Exec("UPDATE QuotationMst SET AgentCd = 3, QuoToTalAmt = NULL WHERE QuoCd = ?", {key});
  // The old lines all carry goods code 7, so a line found with a NULL code after the save cannot
  // be one of them.
  for (int seq : {1, 2, 3})
    Exec("INSERT INTO QuotationSub (QuoCd, QuoSeq, GoodCd, GoodNm, OCnt) VALUES (?, ?, 7, ?, 1)",
         {key, seq, QStringLiteral("품목%1").arg(seq)});
  auto& e = Open(false, key);
  EXPECT_EQ(e.CbStatus->currentText(), "완료");
  EXPECT_EQ(e.txtUpdate(7)->text(), "강남점");
  EXPECT_EQ(e.PlCnt(3)->text(), "");
  EXPECT_EQ(e.fpSpread->MaxRows(), 3);
  EXPECT_EQ(e.fpSpread->GetText(2, 2), "7");
  EXPECT_EQ(e.LblRegDt(0)->text(), "(등록자 : ), 등록일시 : 2024-05-01 09:00:00");
  // A number changed by hand on a stored quotation is saved as typed; no new one is drawn.
  e.txtUpdate(0)->setText("제2024-0099호");
  e.BtnGoodSelect_Click(2);
  AddLine(e, "렌즈", "2", "500");
  ClearMessages();
  e.BtnFunc_Click(0);
  EXPECT_EQ(MessageTexts(), QStringList{"정상적으로 견적서를 수정 하였습니다."});
  EXPECT_EQ(LastMessage().title, "견적서 수정완료");
  // One row is left of three old lines and one new: the save replaces the stored lines with those
  // in the grid and does not append to them.
  const auto r = Query("SELECT QuoSeq, GoodNm, GoodCd FROM QuotationSub WHERE QuoCd = ? ORDER BY QuoSeq", {key});
  ASSERT_EQ(r.rows.size(), 1);
  EXPECT_EQ(r.rows[0][1].toString(), "렌즈");
  EXPECT_TRUE(r.rows[0][2].isNull());
  EXPECT_EQ(Scalar("SELECT QuoNo FROM QuotationMst WHERE QuoCd = ?", {key}).toString(), "제2024-0099호");
  EXPECT_TRUE(Scalar("SELECT AgentCd FROM QuotationMst WHERE QuoCd = ?", {key}).isNull());
  // Opened again because the change stamp is read from the database; the save has filled it from
  // the fixed clock.
  auto& again = Open(false, key);
  EXPECT_TRUE(again.LblRegDt(1)->text().startsWith("(수정자 : ), 수정일시 : 2024-05-10 14:30"))
      << again.LblRegDt(1)->text().toStdString();
}

// Follows one item from the goods tables through the picker into the grid and the stored line,
// with no quantity or price typed on the way.
TEST_F(QuotationTest, GoodsArePickedThroughTheGoodsPickerAndSaved) {
  Exec("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel, IsUse, OrderKey, ParentCd) VALUES "
       "('G000000012', '카메라', 1, '1', 1, NULL)");
  // The item's unit, and a colour in the first extra field that the picker shows.
  Exec("INSERT INTO BasicCode (BasicType, Value1) VALUES ('13', '대')");
  // Goods refer to unit and colour by key, so each key is read back straight after its insert,
  // while it is still the highest.
  const qint64 unit = Scalar("SELECT MAX(BasicCd) FROM BasicCode").toLongLong();
  Exec("INSERT INTO BasicCode (BasicType, Value1) VALUES ('14', '블랙')");
  const qint64 colour = Scalar("SELECT MAX(BasicCd) FROM BasicCode").toLongLong();
  Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, SerialNo, GoodStatus, MstCd_1, GoodUnit, GoodEtc1) VALUES "
       "(5, 'C000000005', '캐논 R5', 'SN-1', '0', 'G000000012', ?, ?)",
       {unit, colour});
  auto& f = Open();
  f.txtUpdate(1)->setText("김하늘");
  OnModal("dlgGoodSelect", [](Form& form) {
    auto& p = static_cast<dlgGoodSelect&>(form);
    // The picker is told by form name which editor it serves.
    EXPECT_EQ(p.nFrm, "dlgUpdateRentPrintTwo");
    EXPECT_TRUE(p.BtnFunc(2)->isHidden());
    p.BtnSerch_Click();
    ASSERT_EQ(p.fpSpread->MaxRows(), 1);
    // The pick takes the active row, so a row is made active before button 0 is pressed.
    p.fpSpread->SetActiveCell(1, 1);
    p.BtnFunc_Click(0);
  });
  f.BtnGoodSelect_Click(0);
  ASSERT_EQ(f.fpSpread->MaxRows(), 1);
  // The goods code lands in column 2, the name in column 4 and the unit in column 6, the unit as
  // its text 대 and not as the key stored with the item.
  EXPECT_EQ(f.fpSpread->GetText(2, 1), "5");
  EXPECT_EQ(f.fpSpread->GetText(4, 1), "캐논 R5");
  EXPECT_EQ(f.fpSpread->GetText(6, 1), "대");
  ClearMessages();
  f.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().title, "견적서 등록완료");
  const auto r = Query("SELECT GoodCd, GoodNm, OCnt, OUnit, OAmt, OVat, GoodUnit FROM QuotationSub");
  ASSERT_EQ(r.rows.size(), 1);
  EXPECT_EQ(r.rows[0][0].toInt(), 5);
  EXPECT_EQ(r.rows[0][1].toString(), "캐논 R5");
  // Quantity, price, supply and VAT left blank are stored as NULL, not 0, and the save accepts the
  // line. The header's quantity below follows the same rule.
  for (int i : {2, 3, 4, 5}) EXPECT_TRUE(r.rows[0][i].isNull()) << i;
  EXPECT_EQ(r.rows[0][6].toString(), "대");
  EXPECT_TRUE(Scalar("SELECT QuoCnt FROM QuotationMst").isNull());
}

// Prints one quotation without keeping it, prints another and keeps it, then prints the kept one
// again from its rows in a different layout.
TEST_F(QuotationTest, PrintedOnlyItLeavesNoRowsAndItsCopyReadsBack) {
  gOwnRegNo = QStringLiteral("1234567890");
  // Collects the path of each copy as it is opened, which lets the test count the prints and read
  // the workbooks back.
  documents::OpenedCopies copies;
  Exec("DELETE FROM Setup");
  // The supplier block is printed from this row. Address1 ends in a blank, so the two address
  // parts simply joined read 서울시 강남구 1.
  Exec("INSERT INTO Setup (SetupNo, CompanyNm, RepreNm, Address1, Address2, TelNo, FaxNo) VALUES "
       "(1, '바람렌탈', '최사장', '서울시 ', '강남구 1', '02-111-2222', '02-111-3333')");
  ASSERT_TRUE(documents::InstallTestTemplate(documents::DocKind::Quotation, "A"));
  // Opens and fills a new editor on each call, because printing a new quotation closes the one
  // used.
  auto fill = [&] {
    auto& f = Open();
    f.txtUpdate(1)->setText("김하늘");
    AddLine(f, "캠코더", "1", "1,000");
    return &f;
  };
  // The answer waits for the question that button 2 asks. With No the copy is still made, but no
  // row may remain in either table.
  Answer(vb::vbNo);
  ClearMessages();
  fill()->BtnFunc_Click(2);
  EXPECT_EQ(MessageTexts().value(0),
            "견적서 출력 : 견적서를 출력하신후 저장 하시겠습니까?\r\n\r\n"
            "[예] : 선택시 견적서 출력후 발행내역을 저장합니다.\r\n\r\n"
            "[아니오] : 선택시 견적서 출력만 지원합니다. (발행내역은 저장되지 않습니다.)");
  EXPECT_EQ(copies.paths.size(), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM QuotationMst").toInt(), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM QuotationSub").toInt(), 0);
  EXPECT_FALSE(IsFormLoaded("dlgUpdateRentPrintTwo"));

  // Kept: the copy holds the header and the lines, a size run onto the name.
  Answer(vb::vbYes);
  auto* f = fill();
  // Column 5 is the size. Layout A runs it onto the name as 캠코더(4K), while layout B gives it a
  // cell of its own.
  f->fpSpread->SetText(5, 1, "4K");
  AddLine(*f, "렌즈", "2", "500");
  f->BtnFunc_Click(2);
  ASSERT_EQ(copies.paths.size(), 2);
  // Still number 0001: the quotation that was only printed has not used one up.
  EXPECT_EQ(Scalar("SELECT QuoNo FROM QuotationMst").toString(), "제2024-0001호");
  workbook::WorkbookReader reader;
  workbook::SheetData s;
  ASSERT_TRUE(reader.Open(copies.paths[1]));
  ASSERT_TRUE(reader.ReadSheet("Vintrel", s));
  // Row, column and expected text. Column 4 holds the terms and column 8 the supplier, and the
  // lines start at row 14. The blank name in row 16 shows that nothing follows the second line.
  const QList<std::tuple<int, int, const char*>> cells{
      {3, 2, "김하늘"},          {5, 4, "2024년 05월 10일"}, {6, 4, "지정장소"},       {7, 4, "현금결제"},
      {8, 4, "견적일로부터 2주"}, {4, 8, "바람렌탈"},         {5, 8, "서울시 강남구 1"}, {6, 8, "최사장"},
      {7, 8, "02-111-2222"},     {8, 8, "02-111-3333"},      {14, 2, "1"},             {14, 3, "캠코더(4K)"},
      {14, 7, "1"},              {14, 8, "1,000"},           {14, 9, "1,000"},          {14, 10, "100"},
      {15, 2, "2"},              {15, 3, "렌즈"},            {16, 3, ""}};
  for (const auto& [row, col, text] : cells) EXPECT_EQ(s.Text(row, col), QString::fromUtf8(text)) << row << "," << col;

  // The licensee's own layout B, through the documents service; one row higher.
  ASSERT_TRUE(documents::InstallTestTemplate(documents::DocKind::Quotation, "B"));
  const QString key = Scalar("SELECT QuoCd FROM QuotationMst").toString();
  ClearMessages();
  // Prints by key with no editor open, so the whole content has to come from the stored rows.
  ASSERT_TRUE(CallScreenService("ModDocuments", "PrintQuotation", {key}));
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
  ASSERT_EQ(copies.paths.size(), 3);
  ASSERT_TRUE(reader.Open(copies.paths[2]));
  ASSERT_TRUE(reader.ReadSheet("Vintrel", s));
  EXPECT_EQ(s.Text(2, 1), "Date 2024.05.10");
  EXPECT_EQ(s.Text(3, 1), "김하늘");
  EXPECT_EQ(s.Text(13, 1), "캠코더");
  EXPECT_EQ(s.Text(13, 2), "4K");
  EXPECT_EQ(s.Text(14, 3), "2");
  EXPECT_EQ(s.Text(14, 5), "500");
}

// Walks the list through its filters, a deletion, a print with nothing chosen and a new quotation,
// each step starting from what the one before left listed.
TEST_F(QuotationTest, TheListFiltersByStatusAndDashlessPhoneAndDeletesByName) {
  AddQuotation("2024-05-02", "제2024-0001호", "0", "김하늘", "010-1234-5678");
  AddQuotation("2024-05-03", "제2024-0002호", "2", "박보류");
  // Status 7 has no caption; such a row is still listed, with the status cell blank.
  AddQuotation("2024-05-04", "제2024-0003호", "7", "이기타");
  auto& f = forms::Get<frmRentPrintTwo>();
  f.Load();
  f.Activate();
  EXPECT_EQ(f.windowTitle(), "견적서 관리");
  // Number and status caption of each listed row, top to bottom; grid rows count from 1. The
  // newest quotation is expected first.
  auto listed = [&] {
    QStringList n;
    for (int r = 1; r <= f.fpSpread->MaxRows(); ++r) n << f.fpSpread->GetText(3, r) + "/" + f.fpSpread->GetText(4, r);
    return n;
  };
  EXPECT_EQ(listed(), QStringList({"제2024-0003호/", "제2024-0002호/보류", "제2024-0001호/진행"}));
  // Count and sum cover the month of the fixed clock: three quotations of 1,100 make 3,300.
  EXPECT_EQ(f.PlMain(0)->text(), "05월 발행건수 : 3건");
  EXPECT_EQ(f.PlMain(1)->text(), "05월 발행금액 : 3,300원");
  // Tab 3 narrows the list to status 2, 보류; tab 0 takes that filter off again.
  f.TabControl->SetTab(3);
  f.BtnSerch_Click();
  EXPECT_EQ(listed(), QStringList{"제2024-0002호/보류"});
  f.TabControl->SetTab(0);
  f.CbSerch->setCurrentIndex(1);
  f.TxtSerch->setText("01012345678");
  f.BtnSerch_Click();
  EXPECT_EQ(listed(), QStringList{"제2024-0001호/진행"});

  // The phone search has left one row, so row 1 is the quotation to be deleted.
  f.fpSpread->SetActiveCell(2, 1);
  Answer(vb::vbYes);
  ClearMessages();
  f.BtnFunc_Click(2);
  EXPECT_EQ(MessageTexts(), QStringList({"삭제확인 : 발행번호 제2024-0001호, 김하늘님에 대한 견적서 내용을 삭제하시겠습니까.?",
                                         "견적서 삭제 : 정상적으로 견적서 삭제 되었습니다."}));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM QuotationMst").toInt(), 2);
  // The list reads itself again with the phone number still in the search box, so it is empty
  // although two quotations remain.
  EXPECT_EQ(f.fpSpread->MaxRows(), 0);
  ClearMessages();
  f.BtnFunc_Click(4);
  EXPECT_EQ(MessageTexts(), QStringList{"견적서 출력 : 출력하실 대상을 선택하여 주십시오. "});
  EXPECT_EQ(LastMessage().title, "견적서 출력");

  // A new quotation from the list refreshes it after the save.
  f.TxtSerch->clear();
  f.BtnSerch_Click();
  OnModal("dlgUpdateRentPrintTwo", [this](Form& form) {
    auto& e = static_cast<dlgUpdateRentPrintTwo&>(form);
    e.txtUpdate(1)->setText("최신규");
    AddLine(e, "렌즈", "1", "1,000");
    e.BtnFunc_Click(0);
  });
  f.BtnFunc_Click(0);
  // Two quotations were left and one was added. The new one is dated 2024-05-10, later than both,
  // and so comes out on top.
  EXPECT_EQ(f.fpSpread->MaxRows(), 3);
  EXPECT_EQ(f.fpSpread->GetText(5, 1), "최신규");
}

// The quotation list's query run without a window: each value under its
// caption, and each entry of the search and date-kind boxes on its own
// columns (names and company one field, phone numbers without dashes, the
// stamps' days after the issue day).
TEST_F(QuotationTest, TheListQueryReadsEachSearchFieldAndDateKindOnItsColumns) {
  // The rows differ in issue, registration and change dates, so each date kind picks a different
  // set. The first is issued on 05-10 but registered on 05-01; the third is issued on 04-30 and
  // changed on 05-10. Dashes sit inside the names as well as the phone numbers.
  Exec("INSERT INTO QuotationMst (QuoDt, QuoNo, QuoStatus, QCustNm, QOfficeNm, QTelNo, MakeArea, QuoToTalAmt, AdminCd, "
       "RegDt, EditDt) VALUES "
       "('2024-05-10', '제2024-0003호', '0', '김하늘', '(주)하-늘', '010-1234-5678', '부산', 1100, 0, "
       "'2024-05-01 09:00:00', '2024-05-09 10:00:00'), "
       "('2024-05-03', '제2024-0002호', '2', '박대표', NULL, '02-555-0000', '서울', 2200, 0, '2024-05-03 09:00:00', NULL), "
       "('2024-04-30', '제2024-0001호', '1', '이-하늘', NULL, NULL, NULL, 3300, 0, '2024-04-30 09:00:00', "
       "'2024-05-10 11:00:00')");
  const listcolumns::Columns& table = frmRentPrintTwo::Columns();
  // Column numbers count from 1 and list positions from 0. value() gives a blank instead of
  // failing when the position is out of range.
  auto cell = [&](const QStringList& cells, const char* field) {
    return cells.value(listcolumns::ColumnOf(table, field) - 1);
  };
  // With no form loaded the test opens the connection itself, and it closes it at the end.
  ASSERT_TRUE(DBOpenConnection());
  const QList<QStringList> all = listquery::Rows(frmRentPrintTwo::Query({}), table);
  ASSERT_EQ(all.size(), 3);
  QStringList first;
  for (const char* field : {"QuoNo", "StatusNm", "QCustNm", "QOfficeNm", "QTelNo", "MakeArea", "QuoToTalAmt", "AgentNm"})
    first << cell(all[0], field);
  // Values as the query gives them: status 0 already turned into 진행, a NULL branch into 본사, and
  // the amount without a thousands separator.
  EXPECT_EQ(first, (QStringList{"제2024-0003호", "진행", "김하늘", "(주)하-늘", "010-1234-5678", "부산", "1100", "본사"}));

  const struct {
    int tab, field;
    const char* text;
    int days;
    QDate from, to;
    QStringList numbers;
  } cases[] = {
      {0, 0, "하-늘", 0, {}, {}, {"제2024-0003호", "제2024-0001호"}},  // the name or the company, dashes ignored
      {0, 0, "(주)", 0, {}, {}, {"제2024-0003호"}},
      {0, 1, "1234-5678", 0, {}, {}, {"제2024-0003호"}},
      {0, 1, "5550000", 0, {}, {}, {"제2024-0002호"}},
      {0, 2, "0002", 0, {}, {}, {"제2024-0002호"}},
      {0, 4, "부산", 0, {}, {}, {"제2024-0003호"}},
      {3, 0, "", 0, {}, {}, {"제2024-0002호"}},  // 보류
      {0, 0, "", 1, QDate(2024, 5, 1), QDate(2024, 5, 10), {"제2024-0003호", "제2024-0002호"}},  // issued
      {0, 0, "", 2, QDate(2024, 5, 1), QDate(2024, 5, 3), {"제2024-0003호", "제2024-0002호"}},   // registered
      {0, 0, "", 3, QDate(2024, 5, 10), QDate(2024, 5, 10), {"제2024-0001호"}},                  // last changed
  };
  // The last day of a range counts in full: with registration days 05-01 to 05-03, the stamp 05-03
  // 09:00 is still inside. For changes on 05-10 only the stamp 05-10 11:00 fits; 05-09 and the row
  // never changed stay out.
  for (const auto& c : cases) {
    const listquery::Search search{c.field, QString::fromUtf8(c.text), c.days, c.from, c.to};
    QStringList numbers;
    for (const QStringList& cells : listquery::Rows(frmRentPrintTwo::Query({search, c.tab}), table))
      numbers << cell(cells, "QuoNo");
    EXPECT_EQ(numbers, c.numbers) << c.tab << " " << c.field << " " << c.text << " " << c.days;
  }
  DBCloseAll();
}

}  // namespace
