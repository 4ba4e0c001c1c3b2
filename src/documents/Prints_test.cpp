/*
 * Runs the document prints on database rows each test inserts, then reads back the workbook copies
 * they open and compares cells. The fixture logs a user in, fixes the clock and gathers the paths
 * of opened copies; its helpers put a template into Reports, add orders, goods and lines, and turn
 * addresses such as E28 into rows and columns. A test sets up its template before printing, and
 * clears the gathered paths before a further print whose copy it reads through Printed. The first
 * two tests need no fixture and check the day and hour arithmetic that the contract prices build
 * on.
 */
#include "documents/ModDocuments.h"
#include "documents/PrintTemplates.h"
#include "documents/PrintTestKit.h"
#include "documents/Prints.h"
#include "documents/TemplateDesigns.h"
#include "documents/TemplatePrint.h"

#include "core/ScreenServices.h"
#include "core/UserSetMakeEXCEL.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookWriter.h"
#include "tests/support/MarrowbyTest.h"

#include <QDir>
#include <QFileInfo>

namespace {

using documents::DocKind;

// The count goes up by half a day for every twelve hours begun: 24 hours give 1, 25 give 1.5, and
// 325 hours, one past 27 half days, give 14. Zero, negative, empty and non-numeric hours all come
// out as the smallest step, 0.5.
TEST(RentDays, HalfDayStepsWithoutAnUpperBound) {
  const QList<QPair<const char*, const char*>> cases{
      {"-3", "0.5"}, {"0", "0.5"},  {"12", "0.5"},  {"13", "1"},     {"24", "1"},  {"25", "1.5"},
      {"300", "12.5"}, {"324", "13.5"}, {"325", "14"}, {"400", "17"}, {"", "0.5"}, {"x", "0.5"}};
  for (const auto& [hours, days] : cases) EXPECT_EQ(documents::GetRentDaysText(hours), days) << hours;
}

TEST(RentDays, HoursCountTheHourBoundariesCrossed) {
  struct Case {
    QStringList parts;
    qint64 hours;
  };
  // The February case spans a leap day: 23:59 on the 28th to 00:00 on 1 March is 24 hours and one
  // minute, and crosses 25 hour marks. A missing start date or end hour gives 0 rather than an
  // error.
  const QList<Case> cases{{{"2024-05-10", "10", "30", "2024-05-10", "22", "30"}, 12},
                          {{"2024-05-10", "10", "30", "2024-05-11", "11", "00"}, 25},
                          {{"2024-05-10", "10", "30", "2024-05-11", "10", "20"}, 24},
                          {{"2024-02-28", "23", "59", "2024-03-01", "00", "00"}, 25},
                          {{"2024-05-10", "10", "30", "2024-05-11", "", "00"}, 0},
                          {{"", "10", "30", "2024-05-11", "10", "00"}, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(documents::HoursCrossed(c.parts[0], c.parts[1], c.parts[2], c.parts[3], c.parts[4], c.parts[5]),
              c.hours)
        << c.parts.join(' ').toStdString();
}

// Defaults describe a private customer with a resident number, which the contract prints masked.
// Type "1" together with corp and rePre turns the record into a firm, whose number prints whole.
struct PrintCustomer {
  QString type = "0", name = "김하늘", corp, rePre, jumin = "800101-1234567", tel = "02-555-1234",
          mobile = "010-1111-2222", address1 = "서울시 중구", address2 = "1-2";
};
struct PrintOrder {
  QStringList period{"2024-05-10", "10", "30", "2024-05-11", "11", "00"};
  qint64 total = 50000;
  QString remark = "문 앞 배송", inShip = "1", outShip = "2", rentDateNm = "1일 1시 ";
};

// Each test gets its own fixture object, so the gathered paths start empty. Orders, goods and
// templates are left to the test, because several cases depend on one of them being absent.
class PrintTest : public MarrowbyTest {
 protected:
  // The base set-up runs first, as the login and the clock build on it. The fixed time decides the
  // names of the copies: 14:30 on 10 May 2024 gives 20240510143000. The trailing space in the
  // user's name is deliberate data, since one order sheet is expected to print it unchanged.
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0, "0", 0, QStringLiteral("홍길동 "));
    gOwnRegNo = QStringLiteral("1234567890");
    FixClock(QStringLiteral("2024-05-10 14:30"));
  }
  // The registration number is a global that outlives the fixture object, so it is cleared here
  // before the base class cleans up; otherwise the next test in the process would start with it
  // set.
  void TearDown() override {
    gOwnRegNo.clear();
    MarrowbyTest::TearDown();
  }

  QString Reports() const { return Home() + "/Reports"; }
  // Takes the file name from the shipped template's own description, so tests that overwrite a
  // template hit the very file the print will look for.
  QString TemplatePath(DocKind kind, const QString& layout) const {
    return Reports() + u'/' + documents::Shipped(kind, layout).fileName;
  }
  // Our template of that layout in Reports, and the licensee's row naming it
  // (the tax invoice's default row serves every licensee).
  void UseTemplate(DocKind kind, const QString& layout) {
    // The tax invoice takes the path below, which only writes the file and adds no row. The ASSERT
    // macros need a function returning void, and a failure here leaves this helper, not the
    // calling test.
    if (kind != DocKind::TaxInvoice) {
      ASSERT_TRUE(documents::InstallTestTemplate(kind, layout));
      return;
    }
    QDir().mkpath(Reports());
    ASSERT_TRUE(documents::WriteTemplate(documents::Shipped(kind, layout), TemplatePath(kind, layout)));
  }

  // Inserts a customer, a staff member and an order, and returns the order's key. Each new key is
  // read back as the table's maximum, which holds as long as keys grow with every insert. The rent
  // code, the 3,000 rate amount, the order date and the guarantor are the same for every order, so
  // expected cells can name them directly.
  qint64 AddOrder(const PrintCustomer& c = {}, const PrintOrder& o = {}) {
    Exec("INSERT INTO Customer (CustType, CustNm, CorpNm, RePreNm, JuminNo, TelNo, HPhoneNo, Address1, Address2, "
         "MailAddr) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'sky@example.com')",
         {c.type, c.name, c.corp, c.rePre, c.jumin, c.tel, c.mobile, c.address1, c.address2});
    const qint64 cust = Scalar("SELECT MAX(CustCd) FROM Customer").toLongLong();
    Exec("INSERT INTO Admin (AdminNm) VALUES ('박접수')");
    const qint64 admin = Scalar("SELECT MAX(AdminCd) FROM Admin").toLongLong();
    Exec("INSERT INTO RentOrder (RentCd, OrderDt, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min, CustCd, RentToTalAmt, "
         "RateAmt, Remark, InShip, OutShip, RentDateNm, OrderNm, OrderTelNo, B_CustNm, B_TelNo, InDt, OutDt, "
         "AdminCd, InAdminCd, SendNo, UseRemark1, UseRemark2) VALUES ('R-0510', '2024-05-09', ?, ?, ?, ?, ?, ?, ?, "
         "?, 3000, ?, ?, ?, ?, '이주문', '010-3333-4444', '최보증', '010-5555-6666', '2024-05-10 10:40', "
         "'2024-05-11 10:55', ?, ?, 'S-77', '메모하나', '메모둘')",
         {o.period[0], o.period[1], o.period[2], o.period[3], o.period[4], o.period[5], cust, o.total, o.remark,
          o.inShip, o.outShip, o.rentDateNm, admin, admin});
    return Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong();
  }
  // The category is shared, so a repeated insert of M1 is ignored, while each good gets a unit row
  // of its own. The two prices differ so that a contract shows which one it took: 7,000 for half a
  // day, 12,000 for a day or more.
  qint64 AddGood(const QString& name, qint64 amtT12 = 7000, qint64 amtD1 = 12000) {
    Exec("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel) VALUES (?, '카메라', 1) ON CONFLICT DO NOTHING", {"M1"});
    Exec("INSERT INTO BasicCode (BasicType, Value1) VALUES ('13', '대')");
    const qint64 unit = Scalar("SELECT MAX(BasicCd) FROM BasicCode").toLongLong();
    Exec("INSERT INTO Good_Sub (GoodNm, MstCd_1, GoodUnit, AmtT12, AmtD1) VALUES (?, 'M1', ?, ?, ?)",
         {name, unit, amtT12, amtD1});
    return Scalar("SELECT MAX(GoodCd) FROM Good_Sub").toLongLong();
  }
  // Numbers the line by counting those the order already has, so calls for one order continue the
  // sequence. Barcode and serial number follow it: the second line gets B2 and SN2 unless a
  // barcode is passed.
  void AddLine(qint64 key, qint64 good, qint64 amt = 20000, qint64 vat = 2000, const QString& barcode = {}) {
    const int seq = Scalar("SELECT COUNT(*) FROM RentOrderSub WHERE RentKey = ?", {key}).toInt() + 1;
    Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, GoodAmt, GoodVat, RBarCode, RSerialNo) "
         "VALUES (?, ?, ?, ?, ?, ?, ?)",
         {key, seq, good, amt, vat, barcode.isEmpty() ? QStringLiteral("B%1").arg(seq) : barcode,
          QStringLiteral("SN%1").arg(seq)});
  }
  // `count` goods of different names, one line each.
  void AddLines(qint64 key, int count) {
    // Names are padded to three digits, such as 007. Distinct names matter because the contract
    // merges lines of the same good into one row, which would spoil tests that count rows.
    for (int i = 1; i <= count; ++i) AddLine(key, AddGood(QStringLiteral("품목%1").arg(i, 3, 10, QChar(u'0'))));
  }

  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. If opening or
  // reading fails, the test is marked failed and goes on with whatever the sheet object holds.
  workbook::SheetData Sheet(const QString& path, const QString& name) {
    workbook::WorkbookReader reader;
    workbook::SheetData sheet;
    EXPECT_TRUE(reader.Open(path)) << path.toStdString();
    EXPECT_TRUE(reader.ReadSheet(name, sheet)) << name.toStdString();
    return sheet;
  }
  // Insists on exactly one opened copy, so a test that prints repeatedly must clear opened_ in
  // between. With no copy, value(0) yields an empty path and a reported failure instead of an
  // index out of range.
  workbook::SheetData Printed(const QString& name = QStringLiteral("Vintrel")) {
    EXPECT_EQ(opened_.size(), 1);
    return Sheet(opened_.value(0), name);
  }
  // Rows and columns count from 1: A1 is row 1, column 1, and E28 is row 28, column 5.
  static QString At(const workbook::SheetData& s, const char* address) {
    int row = 0, col = 0;
    documents::CellAddress(address, &row, &col);
    return s.Text(row, col);
  }
  // A Temp folder that was never created counts as empty too, since a print that stops early may
  // not have made it.
  bool TempIsEmpty() const { return !QDir(Home() + "/Temp").exists() || QDir(Home() + "/Temp").isEmpty(); }

  // Receives the path of each copy a print opens. It must stay declared before opened_, which is a
  // reference into it and is initialised in declaration order.
  documents::OpenedCopies copies_;
  QStringList& opened_ = copies_.paths;
};

// The two lines for the same lens share one row: count 2, amount 3,000 + 4,001 = 7,001, and a unit
// price of 3,500 for the exact 3,500.5. The rent total is 20,000 + 7,001 = 27,001 and the VAT
// three times 2,000. The 50,000 comes from the order's stored total, not from adding these two.
TEST_F(PrintTest, ContractLayoutAForAPersonIsFilledIntoANewCopyEachTime) {
  UseTemplate(DocKind::Contract, "A");
  const qint64 key = AddOrder();
  AddLine(key, AddGood("캠코더"), 20000);
  const qint64 lens = AddGood("렌즈");
  AddLine(key, lens, 3000);
  AddLine(key, lens, 4001);
  ClearMessages();
  const QString copy = documents::PrintContract(QString::number(key));
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
  ASSERT_EQ(opened_, QStringList{copy});
  EXPECT_EQ(QFileInfo(copy).absoluteFilePath(), QDir(Home() + "/Temp").absoluteFilePath("20240510143000.xlsx"));
  // The busy count must be back at zero once the print returns.
  EXPECT_EQ(gBusy, 0);

  const workbook::SheetData s = Printed();
  const QList<QPair<const char*, const char*>> cells{
      {"C26", "주민등록번호"}, {"C27", "주소"},         {"C28", "성명"},   {"C29", "연락처"},
      {"E26", "800101-1******"}, {"E27", "서울시 중구 1-2"}, {"E28", "김하늘"}, {"E29", "02-555-1234,010-1111-2222"},
      {"A31", "연대보증인"},  {"A46", "계약 일자 : 2024년 05월 10일"},
      {"A16", "1"},            {"B16", "캠코더"},        {"E16", "1"},      {"F16", "2024-05-10~2024-05-11"},
      {"G16", "20,000"},        {"H16", "20,000"},        {"A17", "2"},      {"B17", "렌즈"},
      {"E17", "2"},             {"G17", "3,500"},         {"H17", "7,001"},  {"A18", ""},
      // The order's rent, its VAT and what the customer pays, over all lines.
      {"G23", "27,001"},        {"G24", "6,000"},         {"G25", "50,000"}};
  for (const auto& [cell, text] : cells) EXPECT_EQ(At(s, cell), QString::fromUtf8(text)) << cell;

  // A second print within the same second keeps the first copy.
  documents::PrintContract(QString::number(key));
  // The clock stands still, so both prints ask for the same file name and the second must move to
  // a suffix instead of overwriting the copy the user may still have open.
  ASSERT_EQ(opened_.size(), 2);
  EXPECT_EQ(QFileInfo(opened_[1]).fileName(), "20240510143000_2.xlsx");
  EXPECT_TRUE(QFileInfo::exists(opened_[0]));
  // The template itself holds only its labels.
  const workbook::SheetData tmpl = Sheet(TemplatePath(DocKind::Contract, "A"), "Vintrel");
  // Empty data cells here show that the print filled the copy and left the template in Reports
  // unchanged for the next order.
  EXPECT_EQ(At(tmpl, "E28"), "");
  EXPECT_EQ(At(tmpl, "B16"), "");
}

TEST_F(PrintTest, ContractLayoutAForAFirmGoesOnToAContinuationSheet) {
  UseTemplate(DocKind::Contract, "A");
  PrintCustomer firm;
  firm.type = "1";
  firm.corp = "(주)하늘";
  firm.rePre = "김대표";
  firm.jumin = "123-45-67890";
  firm.tel = "2";
  const qint64 key = AddOrder(firm);
  AddLines(key, 11);
  ClearMessages();
  documents::PrintContract(QString::number(key));
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
  const workbook::SheetData s = Printed();
  EXPECT_EQ(At(s, "B22"), "품목007");
  // The totals' rows are left empty on the first sheet.
  for (const char* cell : {"B23", "E23", "G23", "E25", "G25"}) EXPECT_EQ(At(s, cell), "") << cell;
  const workbook::SheetData next = Sheet(opened_.value(0), "Vintrel1");
  EXPECT_EQ(At(next, "A1"), "임대차 계약서 (계속)");
  EXPECT_EQ(At(next, "A2"), "계약번호 R-0510");
  EXPECT_EQ(At(next, "B5"), "품목008");
  EXPECT_EQ(At(next, "A8"), "11");
  EXPECT_EQ(At(next, "B8"), "품목011");
  EXPECT_EQ(At(next, "B9"), "");
  // The print's own table description says where a totals row of the first sheet lands on the
  // continuation sheet, so the checks follow if that table is moved.
  const documents::LineTable table = documents::LineTableOf(DocKind::Contract, "A");
  EXPECT_EQ(next.Text(table.ContinuationRow(23), 5), "임대료 (공급가액)");
  EXPECT_EQ(next.Text(table.ContinuationRow(23), 7), "220,000");
  EXPECT_EQ(next.Text(table.ContinuationRow(25), 7), "50,000");
  EXPECT_EQ(next.Text(2, table.pageCol), "2 / 2 쪽");
  EXPECT_EQ(At(s, "C26"), "상호");
  // Ten rows from row 16 end at row 25, so an eleventh line written straight on would land in row
  // 26, over the customer's block.
  EXPECT_EQ(At(s, "E26"), "(주)하늘");  // not the 11th line's count
  EXPECT_EQ(At(s, "B26"), "");
  EXPECT_EQ(At(s, "E28"), "123-45-67890");
  EXPECT_EQ(At(s, "E29"), "      김     대     표");
  EXPECT_EQ(At(s, "A31"), "연대보증인 (인수자)");
}

// A contract template of a program folder from before the totals and the
// continuation sheet (the installer keeps what Reports holds): its ten line
// rows take lines, none of them a total, and the eleventh goes on a copy.
TEST_F(PrintTest, AnEarlierContractTemplateKeepsItsTableOfTenLines) {
  // Registers the template first, then replaces its file with a workbook holding one bare sheet.
  // That keeps the row naming the file while removing the labels and the continuation sheet.
  UseTemplate(DocKind::Contract, "A");
  workbook::WorkbookWriter old;
  old.AddSheet("Vintrel");
  ASSERT_TRUE(old.Save(TemplatePath(DocKind::Contract, "A")));
  const qint64 key = AddOrder();
  AddLines(key, 11);
  ClearMessages();
  documents::PrintContract(QString::number(key));
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
  const workbook::SheetData s = Printed();
  EXPECT_EQ(At(s, "B23"), "품목008");
  EXPECT_EQ(At(s, "B25"), "품목010");
  // On the bare sheet the amount reads 20000, without the separator the shipped template's cells
  // show.
  EXPECT_EQ(At(s, "G23"), "20000");  // the eighth line's, not the rent
  // The overflow copy starts again at row 16 and carries the customer's block as well, so each
  // sheet can be read alone.
  EXPECT_EQ(At(Sheet(opened_.value(0), "Vintrel (2)"), "B16"), "품목011");
  EXPECT_EQ(At(Sheet(opened_.value(0), "Vintrel (2)"), "E26"), "800101-1******");
}

// Joins the hour count, the day count and the price choice. Twelve hours give 0.5 day and the
// 7,000 price; 24, 25 and 336 hours give 1, 1.5 and 14 days, all at 12,000. The rate column shows
// the price of one day, not multiplied by the days.
TEST_F(PrintTest, ContractLayoutBPricesByTheDayCountAndAddsTheVat) {
  UseTemplate(DocKind::Contract, "B");
  struct Case {
    QStringList period;
    const char* days;
    const char* rate;
  };
  const QList<Case> cases{{{"2024-05-10", "10", "30", "2024-05-10", "22", "30"}, "0.5", "7,000"},
                          {{"2024-05-10", "10", "30", "2024-05-11", "11", "00"}, "1.5", "12,000"},
                          {{"2024-05-10", "10", "30", "2024-05-11", "10", "20"}, "1", "12,000"},
                          {{"2024-05-10", "10", "30", "2024-05-24", "10", "30"}, "14", "12,000"}};
  for (const Case& c : cases) {
    PrintOrder o;
    o.period = c.period;
    const qint64 key = AddOrder({}, o);
    AddLine(key, AddGood("캠코더"), 20000, 2000);
    AddLine(key, AddGood("삼각대"), 5000, 3000);
    opened_.clear();
    documents::PrintContract(QString::number(key));
    const workbook::SheetData s = Printed();
    for (int row : {15, 16}) {
      EXPECT_EQ(s.Text(row, 7), c.days) << c.days;
      EXPECT_EQ(s.Text(row, 8), c.rate) << c.days;
    }
    EXPECT_EQ(At(s, "C15"), "캠코더");
    EXPECT_EQ(At(s, "E16"), "B2");
    // One cell gathers the VAT of both lines, so a print that overwrote it instead of adding would
    // show 3,000.
    EXPECT_EQ(At(s, "L38"), "5,000");  // 2,000 written, then 3,000 added
  }
}

// Without payments the paid cell stays empty and the whole 50,000 is owed. A line VAT of zero also
// prints as an empty cell, not as 0.
TEST_F(PrintTest, ContractLayoutBShowsWhatIsPaidAndOwedRefundsGivenBack) {
  UseTemplate(DocKind::Contract, "B");
  const qint64 key = AddOrder();
  AddLine(key, AddGood("캠코더"), 20000, 0);
  Exec("INSERT INTO Good_Supply (SpNm) VALUES ('배터리')");
  const qint64 supply = Scalar("SELECT MAX(SupplyID) FROM Good_Supply").toLongLong();
  const qint64 good = Scalar("SELECT GoodCd FROM RentOrderSub WHERE RentKey = ?", {key}).toLongLong();
  // Both rows name the same supply for the same good, so they come out as one entry with the count
  // 2 beside the line.
  for (int seq : {0, 1})
    Exec("INSERT INTO Good_Service (GoodCd, RSeq, SupplyID, RpSDt) VALUES (?, ?, ?, '2024-01-01')", {good, seq, supply});

  documents::PrintContract(QString::number(key));
  workbook::SheetData s = Printed();
  const QList<QPair<const char*, const char*>> cells{
      {"L1", "R-0510"}, {"L2", "2024-05-09"}, {"L5", "2024-05-10"}, {"O5", "10:30"},  {"O6", "11:00"},
      {"L7", "2024-05-10"}, {"O7", "10:40"}, {"L8", "2024-05-11"}, {"O8", "10:55"},   {"D10", "김하늘"},
      {"D12", "서울시 중구 1-2"}, {"J11", "이주문"}, {"M10", "sky@example.com"}, {"M12", "010-5555-6666"},
      {"L38", ""},     {"L39", "3,000"},      {"L41", ""},           {"L42", "50,000"},
      {"K15", "배터리"}, {"N15", "2"},         {"D56", "2024년               05월               10일"}};
  for (const auto& [cell, text] : cells) EXPECT_EQ(At(s, cell), QString::fromUtf8(text)) << cell;

  Exec("INSERT INTO OrderPayment (RentKey, PayStatus, PaidAmt) VALUES (?, '0', 30000)", {key});
  // Status 2 is a refund and is stored as a positive amount, so the print has to subtract it:
  // 30,000 - 5,000 = 25,000 paid, which leaves 25,000 of the 50,000 owed.
  Exec("INSERT INTO OrderPayment (RentKey, PayStatus, PaidAmt) VALUES (?, '2', 5000)", {key});
  opened_.clear();
  documents::PrintContract(QString::number(key));
  s = Printed();
  EXPECT_EQ(At(s, "L41"), "25,000");
  EXPECT_EQ(At(s, "L42"), "25,000");
}

// This layout takes its day count from the order's period text, not from the dates: the default
// dates would give 1.5 days, yet the cell shows the 3 of the text set here.
TEST_F(PrintTest, ContractLayoutC) {
  UseTemplate(DocKind::Contract, "C");
  PrintOrder o;
  o.rentDateNm = "3일 ";
  PrintCustomer c;
  c.rePre = "김대표";
  const qint64 key = AddOrder(c, o);
  AddLine(key, AddGood("캠코더"), 20000);
  documents::PrintContract(QString::number(key));
  const workbook::SheetData s = Printed();
  const QList<QPair<const char*, const char*>> cells{
      {"N2", "2024년 05월 09일"}, {"D5", "김하늘"},   {"D6", "800101-1******"}, {"D7", "서울시 중구 1-2"}, {"D8", "김대표   (인)"},
      {"D10", "2024-05-10"},     {"K10", "2024-05-11"}, {"A40", "문 앞 배송"},   {"B18", "캠코더"},
      {"F18", "1"},              {"I18", "3"},        {"J18", "20,000"}};
  for (const auto& [cell, text] : cells) EXPECT_EQ(At(s, cell), QString::fromUtf8(text)) << cell;
}

// Takes the prints through their early exits in turn. Each failure with a template gives exactly
// one message, a bad key gives none, and the checks at the end cover the whole test: no copy
// opened, none left in Temp, and the busy count at zero.
TEST_F(PrintTest, AMissingTemplateSheetOrRecordEndsThePrintCleanly) {
  const qint64 key = AddOrder();
  // No row for the licensee.
  ClearMessages();
  EXPECT_EQ(documents::PrintContract(QString::number(key)), "");
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text,
            "양식없음!!! : 출력하실 내용에 대한 양식이 없습니다. 계약서 양식을 보내 주시면 업로드 하여 드립니다..!!!");
  EXPECT_EQ(LastMessage().title, "양식 없음");
  // The default tax row names a file that is not there.
  ClearMessages();
  // No tax invoice is added in this test, yet the template message appears, so the template is
  // looked up before a missing record can end the print. The wording is the general one; the
  // contract has its own.
  documents::PrintTaxInvoice("1");
  EXPECT_EQ(LastMessage().text, "양식없음!!! : 출력하실 내용에 대한 양식이 없습니다. 확인하여 주십시오.!!!");

  // A template whose sheet was renamed.
  UseTemplate(DocKind::Contract, "A");
  workbook::WorkbookWriter renamed;
  renamed.AddSheet("Sheet1");
  ASSERT_TRUE(renamed.Save(TemplatePath(DocKind::Contract, "A")));
  ClearMessages();
  documents::PrintContract(QString::number(key));
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text,
            "출력양식 Sheet명 변경불가 : 출력하실 양식의 시트명은 'Vintrel'입니다. 시트명을 다시 변경하여 주십시오!");
  EXPECT_EQ(LastMessage().title, "출력양식 시트명 임의변경 불가!!!");

  // A template that cannot be opened.
  QFile bad(TemplatePath(DocKind::Contract, "A"));
  // Opening for writing truncates the good template, and closing it flushes the text before the
  // print reads the file. A file that cannot be read as a workbook gets the same message as one
  // that is already open.
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a workbook");
  bad.close();
  ClearMessages();
  documents::PrintContract(QString::number(key));
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text,
            "출력양식 오픈상태 : 출력하실 양식이 이미 열려져 있습니다. 해당 창을 닫기 하신후 다시 실행하여 주십시오!");
  EXPECT_EQ(LastMessage().title, "출력양식 열려져 있는 파일상태!!!");

  // A key that names no order, or is no number: nothing at all.
  UseTemplate(DocKind::Contract, "A");
  // Puts a good template back first, so that the silence below can come only from the key and not
  // from the damaged file.
  ClearMessages();
  documents::PrintContract(QString::number(key + 100));
  documents::PrintContract("1 OR 1=1");
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
  EXPECT_TRUE(opened_.isEmpty());
  EXPECT_TRUE(TempIsEmpty());
  EXPECT_EQ(gBusy, 0);
}

TEST_F(PrintTest, OrderSheetLayoutAGoesOnBelowItsTableOnASheetOfItsOwn) {
  UseTemplate(DocKind::OrderSheet, "A");
  PrintCustomer c;
  c.corp = "";
  // Telephone and mobile are joined without a separator in this layout, so "2" and 010-1111-2222
  // print as 2010-1111-2222.
  c.tel = "2";
  PrintOrder o;
  // With hour and minute empty the start prints as the date, a space and a bare colon; the parts
  // are joined as they are.
  o.period = {"2024-05-10", "", "", "2024-05-11", "11", "00"};
  const qint64 key = AddOrder(c, o);
  AddLines(key, 13);
  ClearMessages();
  documents::PrintOrderSheet(QString::number(key));
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
  const workbook::SheetData next = Sheet(opened_.value(0), "Vintrel1");
  EXPECT_EQ(At(next, "A5"), "품목011");
  EXPECT_EQ(At(next, "A7"), "품목013");
  EXPECT_EQ(At(next, "E7"), "20,000");
  const workbook::SheetData s = Printed();
  const QList<QPair<const char*, const char*>> cells{
      {"B2", "김하늘    "}, {"B3", "2010-1111-2222"}, {"G6", "2024-05-10 :"}, {"G11", "2024-05-11 11:00"},
      {"B16", "서울시 중구 1-2"}, {"A18", "문 앞 배송"}, {"B21", "메모하나"}, {"B23", "S-77"},
      {"A6", "품목001"},   {"C6", "1"},   {"D6", "대"},   {"E6", "20,000"},   {"A15", "품목010"},
      {"A16", "주소"},     {"A17", "비고"},    {"B6", ""}};
  for (const auto& [cell, text] : cells) EXPECT_EQ(At(s, cell), QString::fromUtf8(text)) << cell;
}

TEST_F(PrintTest, OrderSheetLinesGoOnToTheNextSheets) {
  struct Case {
    const char* layout;
    QString main;
    int lines;
  };
  // Each line count is large enough to leave the first sheet. Layout D has to stay last, because
  // the checks after the loop read the copy that the final round leaves in opened_.
  const QList<Case> cases{{"B", "1페이지", 21}, {"C", "Vintrel", 32}, {"D", "Vintrel", 177}};
  for (const Case& c : cases) {
    UseTemplate(DocKind::OrderSheet, c.layout);
    const qint64 key = AddOrder();
    AddLines(key, c.lines);
    opened_.clear();
    ClearMessages();
    documents::PrintOrderSheet(QString::number(key));
    EXPECT_TRUE(Messages().isEmpty()) << c.layout << MessageTexts().join('\n').toStdString();
    ASSERT_EQ(opened_.size(), 1) << c.layout;
    // Every line once: the table's rows, then each further sheet's, in order.
    const documents::LineTable t = documents::LineTableOf(DocKind::OrderSheet, c.layout);
    // Layout D has the name in the first column; the other two have a running number there and the
    // name in the third.
    const int nameCol = QString(c.layout) == "D" ? 1 : 3;
    const QString next = QString(c.layout) == "B" ? "%1페이지" : "Vintrel%1";
    for (int line = 1; line <= c.lines; ++line) {
      const int beyond = line - 1 - t.Capacity();
      // Layout B numbers its pages from the first sheet, so its first further sheet is number 2;
      // the other layouts add 1 to the main sheet's name.
      const QString sheet = beyond < 0 ? c.main : next.arg(beyond / t.perSheet + (QString(c.layout) == "B" ? 2 : 1));
      const int row = beyond < 0 ? t.first + line - 1 : documents::LineTable::kFirstRow + beyond % t.perSheet;
      const workbook::SheetData s = Sheet(opened_[0], sheet);
      EXPECT_EQ(s.Text(row, nameCol), QStringLiteral("품목%1").arg(line, 3, 10, QChar(u'0')))
          << c.layout << " " << line << " " << sheet.toStdString();
      if (QString(c.layout) != "D") EXPECT_EQ(s.Text(row, 1), QString::number(line)) << c.layout << " " << line;
      // True only for the last line, and only when it lies on a further sheet: the row below it
      // must be empty, so no line is printed twice or left over.
      if (line > c.lines - 1 && beyond >= 0) EXPECT_EQ(s.Text(row + 1, nameCol), "") << c.layout;
    }
    Exec("DELETE FROM RentOrderSub");
  }
  // Layout D's first sheet and its header.
  const workbook::SheetData d = Sheet(opened_[0], "Vintrel");
  EXPECT_EQ(At(d, "N9"), "1");
  EXPECT_EQ(At(d, "AL9"), "B1");
  EXPECT_EQ(At(d, "AZ9"), "SN1");
  EXPECT_EQ(At(d, "E3"), "R-0510");
  EXPECT_EQ(At(d, "AS35"), "박접수");
  // The stored text ends in a space that this cell does not show.
  EXPECT_EQ(At(d, "AZ6"), "1일 1시");
}

TEST_F(PrintTest, OrderSheetHeadersAndDeliveryNames) {
  UseTemplate(DocKind::OrderSheet, "D");
  // The name follows the outgoing code: with the incoming code at 2, outgoing 0 and 4 give
  // different names. If either code is empty the general name is printed, even for an outgoing 0
  // that has a name of its own.
  const QList<std::tuple<const char*, const char*, const char*>> cases{
      {"2", "0", "퀵서비스"}, {"1", "3", "자체운반"}, {"1", "", "기타"}, {"", "0", "기타"}, {"2", "4", "화물운송"}};
  for (const auto& [in, out, name] : cases) {
    PrintOrder o;
    o.inShip = in;
    o.outShip = out;
    const qint64 key = AddOrder({}, o);
    opened_.clear();
    documents::PrintOrderSheet(QString::number(key));
    EXPECT_EQ(At(Printed(), "D37"), QString::fromUtf8(name)) << in << "/" << out;
  }

  UseTemplate(DocKind::OrderSheet, "C");
  opened_.clear();
  documents::PrintOrderSheet(QString::number(AddOrder()));
  workbook::SheetData s = Printed();
  EXPECT_EQ(At(s, "C5"), "홍길동 ");  // who prints
  EXPECT_EQ(At(s, "E11"), "010-5555-6666");

  UseTemplate(DocKind::OrderSheet, "B");
  opened_.clear();
  documents::PrintOrderSheet(QString::number(AddOrder()));
  s = Printed("1페이지");
  // This layout names the staff member stored with the order, whereas layout C above names the
  // user who is logged in.
  EXPECT_EQ(At(s, "I51"), "박접수");
  EXPECT_EQ(At(s, "E8"), "서울시 중구 1-2");
  EXPECT_EQ(At(s, "B12"), "이주문");
}

// A shop's template of the layout without our continuation sheet goes on
// with copies of its first sheet, the header filled on each.
TEST_F(PrintTest, AnOrderSheetTemplateWithoutItsNextSheet) {
  // The replacement workbook has a second page, but it is not the shipped continuation sheet. The
  // print must not fill it, and it is gone from the copy even when all lines fit on the first
  // sheet.
  UseTemplate(DocKind::OrderSheet, "B");
  workbook::WorkbookWriter one;
  const int first = one.AddSheet("1페이지");
  one.SetText(first, 1, 1, "우리 인수증");
  const int old = one.AddSheet("2페이지");
  one.SetText(old, 1, 1, "No");
  ASSERT_TRUE(one.Save(TemplatePath(DocKind::OrderSheet, "B")));
  const qint64 key = AddOrder();
  AddLines(key, 20);
  documents::PrintOrderSheet(QString::number(key));  // fits on the first sheet
  ASSERT_EQ(opened_.size(), 1);
  workbook::WorkbookReader reader;
  ASSERT_TRUE(reader.Open(opened_[0]));
  EXPECT_EQ(reader.SheetNames(), QStringList{"1페이지"});
  for (int i = 21; i <= 41; ++i) AddLine(key, AddGood(QStringLiteral("품목%1").arg(i, 3, 10, QChar(u'0'))));
  ClearMessages();
  opened_.clear();
  documents::PrintOrderSheet(QString::number(key));
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
  ASSERT_EQ(opened_.size(), 1);
  ASSERT_TRUE(reader.Open(opened_[0]));
  EXPECT_EQ(reader.SheetNames(), (QStringList{"1페이지", "1페이지 (2)", "1페이지 (3)"}));
  const workbook::SheetData second = Sheet(opened_[0], "1페이지 (2)");
  EXPECT_EQ(At(second, "A1"), "우리 인수증");
  EXPECT_EQ(At(second, "E6"), "김하늘");
  EXPECT_EQ(At(second, "C23"), "품목021");
  EXPECT_EQ(At(second, "A23"), "21");
  EXPECT_EQ(At(Sheet(opened_[0], "1페이지 (3)"), "C23"), "품목041");
  EXPECT_EQ(At(Sheet(opened_[0], "1페이지 (3)"), "C24"), "");
}

// Type 0 is a purchase, where the partner is the supplier and the own firm the buyer; type 1 is a
// sale and swaps them. Both directions are printed from the same data, so everything outside the
// party cells must be equal.
TEST_F(PrintTest, TaxInvoiceSwapsThePartiesByItsDirection) {
  UseTemplate(DocKind::TaxInvoice, "TAX");
  auto add = [this](const char* makeType) {
    Exec("INSERT INTO TaxMst (TMakeType, BookNo, IndexNo, TMakeDt, TTaxType, Remark, PutAmt, PutVatAmt, PutTAmt, "
         "CashAmt1, CashAmt4, Self_OwnRegNo, Self_CorpNm, Self_RePreNm, Self_Address, Self_UpTae, Self_JongMok, "
         "Tar_OwnRegNo, Tar_CorpNm, Tar_RePreNm, Tar_Address, Tar_UpTae, Tar_JongMok) VALUES (?, '20240001', "
         "'000017', '2012-03-05', '0', '5월분', 100000, 10000, 110000, 60000, 50000, '1234567890', '우리렌탈', "
         "'나사장', '서울', '서비스', '임대', '9876543210', '거래처', '김거래', '부산', '도매', '전자')",
         {QString::fromLatin1(makeType)});
    const qint64 cd = Scalar("SELECT MAX(TaxCd) FROM TaxMst").toLongLong();
    // The line with sort index 2 is inserted before the one with index 1, so the print gets the
    // right order only by sorting on the index.
    Exec("INSERT INTO TaxSub (TaxCd, TaxSortIndex, TaxSubDt, TaxSubDtNm, TStand, TUnit, TCnt, TDAmt, TPAmt, TVAmt) "
         "VALUES (?, 2, '2012-03-20', '렌즈', '규격B', 'EA', 1, 40000, 40000, 4000)",
         {cd});
    Exec("INSERT INTO TaxSub (TaxCd, TaxSortIndex, TaxSubDt, TaxSubDtNm, TStand, TUnit, TCnt, TDAmt, TPAmt, TVAmt) "
         "VALUES (?, 1, '2012-03-05', '카메라', '규격A', '대', 2, 30000, 60000, 6000)",
         {cd});
    return cd;
  };
  const QStringList own{"1234567890", "우리렌탈", "나사장", "서울", "서비스", "임대"};
  const QStringList partner{"9876543210", "거래처", "김거래", "부산", "도매", "전자"};
  // Both cell lists follow the order of the party lists above: registration number, firm,
  // representative, address and the two business fields. The loop pairs them by index, so they
  // must be changed together.
  const char* supplierCells[] = {"CB4", "E6", "L6", "E8", "E10", "L10"};
  const char* buyerCells[] = {"CC4", "U6", "AB6", "U8", "U10", "AB10"};
  for (const char* kind : {"0", "1"}) {
    opened_.clear();
    ClearMessages();
    documents::PrintTaxInvoice(QString::number(add(kind)));
    EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
    const workbook::SheetData s = Printed();
    const bool purchase = QString(kind) == "0";
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(At(s, supplierCells[i]), (purchase ? partner : own)[i]) << kind << supplierCells[i];
      EXPECT_EQ(At(s, buyerCells[i]), (purchase ? own : partner)[i]) << kind << buyerCells[i];
    }
    // The book number 20240001 is split into 2024 and 0001, independent of the 2012 invoice date.
    // Each line shows only month and day, and the rows after the second stay empty.
    const QList<QPair<const char*, const char*>> cells{
        {"AA2", "2024"}, {"AD2", "0001"}, {"AA3", "000017"}, {"A14", "2012"}, {"C14", "03"},  {"D14", "05"},
        {"AB13", "5월분"}, {"CB14", "100,000"}, {"CB15", "10,000"}, {"A21", "110,000"}, {"F21", "60,000"},
        {"U21", "50,000"}, {"AD20", "과세"}, {"A16", "03"},  {"B16", "05"},   {"C16", "카메라"}, {"I16", "대"},
        {"L16", "2"},     {"O16", "30,000"}, {"T16", "60,000"}, {"Z16", "6,000"}, {"B17", "20"},  {"C17", "렌즈"},
        {"A18", ""},      {"C19", ""}};
    for (const auto& [cell, text] : cells) EXPECT_EQ(At(s, cell), QString::fromUtf8(text)) << kind << cell;
    // The specification of a line has no place on this form, so its text must not turn up in any
    // cell.
    s.ForEachCell([](int, int, const QString& text) { EXPECT_NE(text, "규격A"); });
    EXPECT_EQ(At(s, "AB21"), "");  // neither received nor claimed recorded
  }
  // A sales invoice to a person prints the buyer's resident number masked.
  const qint64 person = add("1");
  // Stores a resident number where a firm's registration number usually stands. Only that one is
  // masked; the supplier's number still prints in full.
  Exec("UPDATE TaxMst SET Tar_OwnRegNo = '800101-1234567' WHERE TaxCd = ?", {person});
  opened_.clear();
  documents::PrintTaxInvoice(QString::number(person));
  EXPECT_EQ(At(Printed(), "CC4"), "800101-1******");
  EXPECT_EQ(At(Printed(), "CB4"), "1234567890");
}

// Calls the print by module and function name, the way other screens reach it, so renaming either
// text without the service breaks this test.
TEST_F(PrintTest, TheDocumentsServiceReachesThePrints) {
  UseTemplate(DocKind::OrderSheet, "A");
  const qint64 key = AddOrder();
  EXPECT_TRUE(CallScreenService("ModDocuments", "PrintOrderSheet", {QString::number(key)}));
  EXPECT_EQ(At(Printed(), "B16"), "서울시 중구 1-2");
}

// Uses the default rows alone. For six document kinds, the file a default row names must be the
// shipped file of the layout in that same row; otherwise the data would be filled into the wrong
// cells. The contract and the order sheet are then printed as well.
TEST_F(PrintTest, AFreshTenantPrintsEveryKindFromTheDefaultRows) {
  // The shipped workbooks in Reports, and no licensee row at all.
  QDir().mkpath(Reports());
  for (const documents::ShippedTemplate& t : documents::ShippedTemplates())
    ASSERT_TRUE(documents::WriteTemplate(t, Reports() + u'/' + t.fileName));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PrintTemplates WHERE OwnRegNo <> ''").toInt(), 0);
  for (DocKind kind : {DocKind::Contract, DocKind::OrderSheet, DocKind::TaxInvoice, DocKind::Statement,
                       DocKind::Quotation, DocKind::RepairReceipt}) {
    const QString code = documents::DocKindCode(kind);
    const QString file =
        Scalar("SELECT FileNm FROM PrintTemplates WHERE DocKind = ? AND OwnRegNo = ''", {code}).toString();
    const QString layout =
        Scalar("SELECT FillLayout FROM PrintTemplates WHERE DocKind = ? AND OwnRegNo = ''", {code}).toString();
    EXPECT_EQ(documents::Shipped(kind, layout).fileName, file) << code.toStdString();
  }
  const qint64 key = AddOrder();
  ClearMessages();
  EXPECT_FALSE(documents::PrintContract(QString::number(key)).isEmpty());
  EXPECT_FALSE(documents::PrintOrderSheet(QString::number(key)).isEmpty());
  // The order has no lines, and other messages are accepted here; only the one about a missing
  // template counts as a failure.
  for (const ShownMessage& m : Messages()) EXPECT_FALSE(m.text.startsWith("양식없음")) << m.text.toStdString();
}

}  // namespace
