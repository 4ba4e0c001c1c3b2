// The customer list: paging, the filter arguments and the rules of the list
// procedures, rights, delete and the consent of the hand-offs.
#include "customers/frmCustomer.h"
#include "customers/frmRenterPoint.h"
#include "customers/dlgUpdateCustomerSub.h"
#include "customers/dlgUpdateCustomerLevel.h"
#include "customers/dlgSerchCustom.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ModIni.h"
#include "core/ModMakeSMS.h"
#include "core/UserAdminView.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "messaging/MailTestKit.h"
#include "tests/support/MarrowbyTest.h"

#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vb;

namespace {

// Drives the real forms against a test database. A test inserts its rows by SQL, opens a form,
// sets its controls by hand, calls the same handlers the buttons use and then reads the grid, the
// counters and the recorded messages. Dates in the tests are chosen around the clock fixed in
// SetUp.
class CustomerListTest : public MarrowbyTest {
 protected:
  // The clock stands at 16 December 2026 for the whole test, so "today", the current month and the
  // counter of the day's registrations have known answers.
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    FixClock("2026-12-16 10:00");
  }
  // The form goes before the base class tears down. This reaches frmCustomer alone, so the tests
  // that open frmCustomerType or frmRenterPoint unload those themselves.
  void TearDown() override {
    if (Form* f = forms::Find("frmCustomer")) f->Unload();
    MarrowbyTest::TearDown();
  }
  // Inserts the whole batch in one statement: the recursive part counts 1 to count, and the number
  // is appended to the name, so 고객1 to 고객61 are all different. The count has to be at least 1,
  // since the first row of the recursion is there whatever the count.
  void AddCustomers(int count, const QString& name = "고객") {
    Exec("INSERT INTO Customer (CustNm, CustStatus, RegDt) "
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
         "SELECT ? || i, '0', '2026-12-01 09:00:00' FROM n",
         {count, name});
  }
  // Adds one customer, with one further column if named. A column name cannot be bound as a
  // parameter, so it is spliced into the statement and must be a literal of the test; the name and
  // the value are bound.
  int AddCustomer(const QString& name, const QString& column = QString(), const QVariant& value = {}) {
    if (column.isEmpty())
      Exec("INSERT INTO Customer (CustNm, CustStatus) VALUES (?, '0')", {name});
    else
      Exec(QString("INSERT INTO Customer (CustNm, CustStatus, %1) VALUES (?, '0', ?)").arg(column), {name, value});
    // The highest key is the new row's as long as keys grow with each insert, so this does not
    // suit a test that has also inserted a high key of its own.
    return Scalar("SELECT MAX(CustCd) FROM Customer").toInt();
  }
  // The first list is already in the grid when this returns, so rows and rights that the list
  // should see have to be in the database before the call.
  frmCustomer& Open() {
    auto& w = forms::Get<frmCustomer>();
    w.Load();
    w.Activate();
    return w;
  }
  // Column 5 holds the customer's name. Data rows count from 1, as row 0 carries the captions, and
  // only the page shown is read.
  static QStringList Names(frmCustomer& w) {
    QStringList names;
    for (int r = 1; r <= w.fpSpread->MaxRows(); ++r) names << w.fpSpread->GetText(5, r);
    return names;
  }
};

// With 30 rows a page, 61 customers make the pages 1 to 30, 31 to 60 and 61 to 90, the last
// holding a single row. One customer fewer would leave two full pages, so this total exercises the
// rounding up.
TEST_F(CustomerListTest, PagesSixtyOneCustomers) {
  AddCustomers(61);
  auto& w = Open();
  EXPECT_EQ(w.PlMain(0)->text(), "전체고객 : 61 명");
  // The page size is kept as the entry's data, so paging does not have to parse a number out of
  // the caption.
  EXPECT_EQ(w.cbViewCount->itemData(w.cbViewCount->findText("70건")).toInt(), 70);
  EXPECT_EQ(w.fpSpread->MaxRows(), 30);
  EXPECT_EQ(w.cbPage->count(), 3);
  EXPECT_FALSE(w.cmdMovePage(0)->isEnabled());
  EXPECT_TRUE(w.cmdMovePage(1)->isEnabled());

  QStringList seen = Names(w);
  w.cmdMovePage_Click(1);
  seen += Names(w);
  w.cmdMovePage_Click(1);
  // The range asked for is always a full page and is not cut to the total: page 3 asks for rows 61
  // to 90 though the data ends at 61.
  EXPECT_EQ(w.AskedFirstRow(), 61);
  EXPECT_EQ(w.AskedLastRow(), 90);
  EXPECT_EQ(w.fpSpread->MaxRows(), 1);
  EXPECT_EQ(w.cbPage->currentText(), "   현재 페이지 : 3/3 Page");
  EXPECT_TRUE(w.cmdMovePage(0)->isEnabled());
  EXPECT_FALSE(w.cmdMovePage(1)->isEnabled());
  seen += Names(w);
  // Pages are disjoint and together hold every customer.
  seen.removeDuplicates();
  EXPECT_EQ(seen.size(), 61);

  // "전체": one page with every row.
  w.cbViewCount->setCurrentIndex(w.cbViewCount->findText("전체"));
  w.cbViewCount_Click();
  EXPECT_EQ(w.cbPage->count(), 1);
  EXPECT_EQ(w.fpSpread->MaxRows(), 61);
  EXPECT_FALSE(w.cmdMovePage(0)->isEnabled());
  EXPECT_FALSE(w.cmdMovePage(1)->isEnabled());

  // A total of 0: one page, rows 1 to 0, an empty grid.
  w.TxtSerch->setText("없는이름");
  // The box still stands at "전체" here, so the empty result is tried in the one-page mode, where
  // the last row asked for follows the total down to 0.
  w.BtnSerch_Click();
  EXPECT_EQ(w.PlMain(0)->text(), "전체고객 : 0 명");
  EXPECT_EQ(w.AskedFirstRow(), 1);
  EXPECT_EQ(w.AskedLastRow(), 0);
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
  EXPECT_EQ(w.cbPage->count(), 1);
}

// Checks the positional arguments without looking at rows. The cases show the layout: search field
// n fills argument n + 1, date kind d fills the pair 11 + 2d and 12 + 2d (kind 5 gives 21 and 22),
// and arguments 25 to 28 take the status, the customer kind, the level of the tab and the branch.
TEST_F(CustomerListTest, FilterArgumentsFromTheSearchBar) {
  // The code and the branch are inserted before the form opens, because the tabs and the branch
  // box are filled from them.
  Exec("INSERT INTO BasicCode (BasicCd, BasicType, Value1, IsUse, OrderKey) VALUES (70, '15', 'VIP', '1', 1)");
  Exec("INSERT INTO Agent (AgentCd, AgentNm, AgStatus) VALUES (3, '강남점', '0')");
  auto& w = Open();
  // The dates stay set through all the cases, yet those with date kind 0 expect NULL in every date
  // argument: a period counts only once its kind is chosen.
  w.DtpDt(0)->SetDate(QDate(2026, 12, 1));
  w.DtpDt(1)->SetDate(QDate(2026, 12, 31));
  const struct {
    int field;
    const char* text;
    int days;
    int status;
    int kind;
    int tab;
    bool branch;
    QMap<int, QVariant> expected;  // 1-based argument -> value; every other is NULL
  } cases[] = {
      {0, "  김  ", 0, 1, 0, 0, false, {{1, "김"}, {25, "0"}}},
      {3, "010-1234", 0, 0, 0, 0, false, {{4, "010-1234"}}},
      {11, "   ", 0, 0, 0, 0, false, {}},
      {0, "", 1, 0, 2, 0, false, {{13, "20261201"}, {14, "20261231"}, {26, "1"}}},
      {0, "", 5, 2, 1, 1, true, {{21, "20261201"}, {22, "20261231"}, {25, "1"}, {26, "0"}, {27, 70}, {28, 3}}},
      {9, "박", 6, 0, 0, 0, false, {{10, "박"}, {23, "20261201"}, {24, "20261231"}}},
  };
  // One form serves all the cases, so each sets every control again, including those it leaves at
  // 0; otherwise a choice of the case before would carry over.
  for (const auto& c : cases) {
    w.CbSerch->setCurrentIndex(c.field);
    w.TxtSerch->setText(QString::fromUtf8(c.text));
    w.CbDays->setCurrentIndex(c.days);
    // Entry 0 of the status and kind boxes means no condition, so the code sent is the entry less
    // one: status entry 1 gives "0" and entry 2 gives "1".
    w.CbStatus->setCurrentIndex(c.status);
    w.CbCorpType->setCurrentIndex(c.kind);
    // Tab 0 holds all customers and the levels follow it, hence the position in tabLevels plus 1.
    // The level's key 70 is what reaches argument 27, not the tab's number.
    w.TabControl->SetTab(c.tab ? int(w.tabLevels.indexOf(70)) + 1 : 0);
    w.CbAgent->setCurrentIndex(c.branch ? w.CbAgent->findText("강남점") : 0);
    const QVariantList args = w.FilterArguments();
    // Stops the test on a wrong size, since the loop below indexes all 28 values.
    ASSERT_EQ(args.size(), 28);
    for (int i = 1; i <= 28; ++i) {
      SCOPED_TRACE(QString("field %1 text '%2' argument %3").arg(c.field).arg(c.text).arg(i).toStdString());
      // Values are compared as text, so 70 may arrive as a number or a string. An argument without
      // a choice must be a real NULL and not an empty string, which is what the case with three
      // blanks as its text checks.
      if (c.expected.contains(i))
        EXPECT_EQ(args[i - 1].toString(), c.expected[i].toString());
      else
        EXPECT_TRUE(args[i - 1].isNull());
    }
  }
}

// Runs each rule through the window and the database, so the trimming of the input and the
// matching in the query are tested together.
TEST_F(CustomerListTest, MatchRulesOfTheListProcedures) {
  AddCustomer("백%할인");
  AddCustomer("백퍼센트");
  AddCustomer("전화고객", "TelNo", "02-555-1234");
  AddCustomer("휴대고객", "HPhoneNo", "01055551234");
  AddCustomer("연말생일", "BirthDt", "1980-12-30");
  AddCustomer("연초생일", "BirthDt", "1990-01-02");
  AddCustomer("봄생일", "BirthDt", "1985-04-01");
  AddCustomer("오늘등록", "RegDt", "2026-12-16 23:59:59");
  AddCustomer("어제등록", "RegDt", "2026-12-15 08:00:00");
  auto& w = Open();
  // Names reads just the page shown, so all matches are put on one page.
  w.cbViewCount->setCurrentIndex(w.cbViewCount->findText("전체"));
  // Sets the text, field and date kind anew for each search; the dates are touched only when a
  // kind is given. The names are sorted, so the expectations do not depend on the order of the
  // list.
  auto search = [&](int field, const QString& text, int days = 0, QDate from = {}, QDate to = {}) {
    w.CbSerch->setCurrentIndex(field);
    w.TxtSerch->setText(text);
    w.CbDays->setCurrentIndex(days);
    if (days) {
      w.DtpDt(0)->SetDate(from);
      w.DtpDt(1)->SetDate(to);
    }
    w.BtnSerch_Click();
    QStringList names = Names(w);
    names.sort();
    return names;
  };
  EXPECT_EQ(search(0, "%"), QStringList{"백%할인"});  // "%" is a plain character
  // As wildcards "%" and "_" would each match all nine names. Taken literally, "_" occurs in none
  // of them.
  EXPECT_EQ(search(0, "_"), QStringList{});
  EXPECT_EQ(search(3, "5551234"), (QStringList{"전화고객", "휴대고객"}));  // both phones, dashes ignored
  // The typed text loses its dashes as well: 555-1234 becomes 5551234, which is part of both
  // 025551234 and 01055551234.
  EXPECT_EQ(search(3, "555-1234"), (QStringList{"전화고객", "휴대고객"}));
  // Birthdays recur, across the new year too.
  EXPECT_EQ(search(0, "", 5, QDate(2026, 12, 25), QDate(2027, 1, 5)), (QStringList{"연말생일", "연초생일"}));
  // The year of birth plays no part: 1 April 1985 falls between 1 March and 30 April 2027 by its
  // month and day.
  EXPECT_EQ(search(0, "", 5, QDate(2027, 3, 1), QDate(2027, 4, 30)), QStringList{"봄생일"});
  // A registration range covers whole days of the stored date and time.
  EXPECT_EQ(search(0, "", 1, QDate(2026, 12, 16), QDate(2026, 12, 16)), QStringList{"오늘등록"});
  // Judged by the fixed clock: the entry stored at 23:59:59 on 16 December counts and the one from
  // the 15th does not.
  EXPECT_EQ(w.PlMain(1)->text(), "당일등록 : 1 명");
}

// Three rights are tried apart from one another: reading the list, seeing the counters and
// deleting. Admin 7 starts with the first alone.
TEST_F(CustomerListTest, RightsRefusalsAndHiddenCounters) {
  AddCustomers(3);
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, UseType) VALUES (7, '김담당', 'kim', '0')");
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsReadSum, IsDelete) VALUES (7, 'C0000', '1', '0', '0')");
  LoginAs(7, "1");
  // The rights belong to the admin logged in, so they are loaded after LoginAs, and again further
  // down once the table has changed.
  LoadRights();
  auto* w = &Open();
  EXPECT_TRUE(w->PlMain(0)->isHidden());
  EXPECT_EQ(w->fpSpread->MaxRows(), 3);
  // A missing right to the counters just hides them; unlike a refused command or search it raises
  // no message.
  EXPECT_TRUE(Messages().isEmpty());

  w->fpSpread->SetActiveCell(1, 1);
  w->BtnFunc_Click(2);
  // Exactly one message means the refusal came before the question whether to delete, so the right
  // is checked first and no answer is needed.
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].text.contains("고객관리 】에 대한 [삭제권한]이 없습니다")) << Messages()[0].text.toStdString();
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Customer").toInt(), 3);

  ClearMessages();
  Exec("UPDATE AdminView SET IsRead = '0' WHERE AdminCd = 7");
  LoadRights();
  w->BtnSerch_Click();
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].text.contains("고객관리 】에 대한 [조회권한]이 없습니다")) << Messages()[0].text.toStdString();
  // A refused search empties the grid. The three rows listed before must not stay on view once the
  // read right is gone.
  EXPECT_EQ(w->fpSpread->MaxRows(), 0);
}

// A customer with a rental order cannot be deleted, while one without can. Both go through the
// same question first.
TEST_F(CustomerListTest, DeleteFollowsTheOneRule) {
  const int kept = AddCustomer("주문고객");
  const int gone = AddCustomer("삭제고객");
  Exec("INSERT INTO RentOrder (RentKey, CustCd, RStatus) VALUES (1, ?, '4')", {kept});
  auto& w = Open();
  // Finds the row by the key in column 1, so the test does not rely on the order of the list; 0
  // means the customer is not listed.
  auto rowOf = [&](int key) {
    for (int r = 1; r <= w.fpSpread->MaxRows(); ++r)
      if (w.fpSpread->GetText(1, r).toInt() == key) return r;
    return 0;
  };
  w.fpSpread->SetActiveCell(1, rowOf(kept));
  // The answer has to be waiting before the click, because the question is asked and answered
  // inside the handler.
  Answer(vbYes);
  w.BtnFunc_Click(2);
  // The question comes first and the refusal second, so the orders are looked up only after the
  // user has said yes.
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_EQ(Messages()[0].text, "삭제확인 : 주문고객님을 삭제하시겠습니까.?");
  EXPECT_TRUE(Messages()[1].text.contains("대여주문이(가) 1건 있습니다")) << Messages()[1].text.toStdString();
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Customer WHERE CustCd = ?", {kept}).toInt(), 1);

  ClearMessages();
  w.fpSpread->SetActiveCell(1, rowOf(gone));
  Answer(vbYes);
  w.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "삭제완료 : 정상적으로 해당고객이 삭제 되었습니다.");
  // No search is run by the test here, so the deletion itself has to take the row out of the list.
  EXPECT_EQ(Names(w), QStringList{"주문고객"});
}

TEST_F(CustomerListTest, SmsHandOffSkipsCustomersWithoutConsent) {
  Exec("INSERT INTO Customer (CustNm, CustStatus, HPhoneNo, OK_SMS) VALUES "
       "('동의', '0', '010-1111-2222', '1'), ('거부', '0', '010-3333-4444', '0'), ('동의2', '0', '011-555-6666', '1')");
  QStringList started;
  // Stands in for starting the text message program, so the test launches nothing; returning true
  // reports a successful start.
  SetSmsProgramStarter([&](const QString& program, const QStringList&) {
    started << program;
    return true;
  });
  auto& w = Open();
  w.BtnFunc_Click(6);
  // The starter holds a reference to the local list, so it is withdrawn before an ASSERT can leave
  // the test and end that list's life.
  SetSmsProgramStarter({});
  QFile file(AppPath() + "/SMSData");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray data = file.readAll();
  // The file holds one 247-byte record per customer: two with consent make 494 bytes, where all
  // three would make 741.
  EXPECT_EQ(data.size(), 2 * 247);
  EXPECT_FALSE(data.contains("3333"));
}

TEST_F(CustomerListTest, MailHandOffSkipsCustomersWithoutConsent) {
  Exec("INSERT INTO Customer (CustNm, CustStatus, MailAddr, OK_Mail) VALUES "
       "('동의', '0', 'yes@example.com', '1'), ('거부', '0', 'no@example.com', '0')");
  QList<QStringList> shown;
  mailtest::RecordCompose(&shown);
  auto& w = Open();
  // Both customers are listed, so the one missing from the mail below was dropped for want of
  // consent and not by the list.
  ASSERT_EQ(w.fpSpread->MaxRows(), 2);
  w.BtnFunc_Click(7);
  // One composing window with one entry: the customer without consent is left out altogether and
  // not passed on with an empty address.
  EXPECT_EQ(shown, QList<QStringList>{{"1|동의|yes@example.com"}});
}

}  // namespace

#include "customers/frmCustomerType.h"

namespace {

// The third customer is of level 54 and must appear neither in the rows nor in the sum, which is
// 30,000 + 20,000. The two pay days give two tabs beside the first.
TEST_F(CustomerListTest, FlatRateListShowsTheTaxModeAndDeletesByTheOneRule) {
  Exec("INSERT INTO Customer (CustNm, CustStatus, CustLevel, TaxType, PayAmt, PayDt) VALUES "
       "('정액갑', '0', 53, '2', 30000, 5), ('정액을', '0', 53, NULL, 20000, 10), ('쿠폰병', '0', 54, NULL, NULL, NULL)");
  const int kept = Scalar("SELECT CustCd FROM Customer WHERE CustNm = '정액갑'").toInt();
  Exec("INSERT INTO RentOrder (RentKey, CustCd, RStatus) VALUES (1, ?, '4')", {kept});
  auto& w = forms::Get<frmCustomerType>();
  // The kind is set before Load, since the title, tabs and columns built there depend on it.
  w.nType = 0;
  w.Load();
  w.Activate();
  EXPECT_EQ(w.windowTitle(), "월정액제");
  EXPECT_EQ(w.PlMain(1)->text(), "총출금액 : 50,000 원");
  ASSERT_EQ(w.fpSpread->MaxRows(), 2);
  EXPECT_EQ(w.fpSpread->GetText(13, 1), "포함");
  EXPECT_EQ(w.TabControl->Tabs(), 3);  // 전 체, 5일, 10일

  w.fpSpread->SetActiveCell(1, 1);
  Answer(vbYes);
  w.BtnFunc_Click(2);
  // The question is worded differently from the one in the customer list, but the refusal after it
  // is the same sentence, counting the same orders.
  EXPECT_EQ(Messages()[0].text, "삭제확인 : 정액갑을(를) 삭제하시겠습니까.?");
  EXPECT_TRUE(LastMessage().text.contains("대여주문이(가) 1건 있습니다")) << LastMessage().text.toStdString();
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Customer WHERE CustLevel = 53").toInt(), 2);
  w.Unload();
}

// The monthly-plan and the coupon list lay out other columns between the
// customer's and the rentals'; each shows its fields under its captions, the
// e-mail and the two consents after the last, where the hand-offs read them.
TEST_F(CustomerListTest, EachPlanListShowsItsFieldsUnderItsCaptions) {
  // The customer row stores only the coupon's key 7; the list needs this row to show the name
  // "열회권".
  Exec("INSERT INTO BasicCoupon (CpCd, CpNm, CpCnt, IsUse) VALUES (7, '열회권', 10, '1')");
  // Two captions show values that are not stored as such: the rounds left are 12 - 4 = 8, and the
  // expiry joins the year and month to "202705".
  Exec("INSERT INTO Customer (CustNm, CustStatus, CustLevel, PayDt, PayHarCnt, CurHarCnt, C_Card_Year, C_Card_Month, "
       "Remark, MailAddr, OK_SMS, OK_Mail) VALUES ('정액갑', '0', 53, 5, 12, 4, '2027', '05', '메모갑', 'a@b.kr', '1', '0')");
  // Here the uses left are 10 - 3 = 7, again worked out by the list.
  Exec("INSERT INTO Customer (CustNm, CustStatus, CustLevel, Coupon, TCpCnt, CurCpCnt, Remark, MailAddr, OK_SMS, "
       "OK_Mail) VALUES ('쿠폰을', '0', 54, 7, 10, 3, '메모을', 'c@d.kr', '0', '1')");
  const struct {
    int nType;
    QList<QPair<QString, QString>> cells;  // caption, the row's text
    int mailCol;
    QStringList tail;  // the e-mail, then the SMS and the e-mail consent
  } cases[] = {
      {0,
       {{"고객성명", "정액갑"}, {"결제일", "5"}, {"총회차", "12"}, {"현회차", "4"}, {"잔여회차", "8"},
        {"유효년월", "202705"}, {"메모사항", "메모갑"}},
       37,
       {"a@b.kr", "1", "0"}},
      {1,
       {{"고객성명", "쿠폰을"}, {"이용쿠폰", "열회권"}, {"쿠폰횟수", "10"}, {"이용횟수", "3"}, {"잔여횟수", "7"},
        {"메모사항", "메모을"}},
       29,
       {"c@d.kr", "0", "1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nType);
    auto& w = forms::Get<frmCustomerType>();
    w.nType = c.nType;
    w.Load();
    w.Activate();
    Spread* s = w.fpSpread;
    ASSERT_EQ(s->MaxRows(), 1);
    for (const auto& [caption, text] : c.cells) {
      int col = 0;
      // Searches the caption row and stops at the first match. Going by caption lets columns move
      // without breaking the test.
      for (int k = 1; k <= s->MaxCols() && !col; ++k)
        if (s->GetText(k, 0) == caption) col = k;
      // Without a match the column stays 0, so the test stops here before reading a cell that
      // proves nothing.
      ASSERT_GT(col, 0) << caption.toStdString();
      EXPECT_EQ(s->GetText(col, 1), text) << caption.toStdString();
    }
    // The e-mail and the two consents have to be the last three columns, so 37 gives 39 columns in
    // all and 29 gives 31.
    EXPECT_EQ(s->MaxCols(), c.mailCol + 2);
    EXPECT_EQ((QStringList{s->GetText(c.mailCol, 1), s->GetText(c.mailCol + 1, 1), s->GetText(c.mailCol + 2, 1)}),
              c.tail);
    // The next round needs the other layout, so the form is unloaded and its Load builds the
    // columns afresh for the new kind.
    w.Unload();
  }
}

// Every list of customers shows a resident number as "900101-1******" (a
// business number as it is), its exports taking the grid's text; the
// customer search hands the whole number to the editor that opened it.
TEST_F(CustomerListTest, EveryListShowsResidentNumbersMasked) {
  // The payer's number is stored without a dash and still has to show as "800101-1******", so
  // masking must cope with both ways of storing it. The second customer has a business number and
  // no payer number, which shows as an empty cell.
  Exec("INSERT INTO Customer (CustCd, CustNm, CustStatus, CustLevel, JuminNo, PayJuminNo, PayDt) VALUES "
       "(1, '홍길동', '0', 53, '900101-1234568', '8001011234560', 5), (2, '한빛상사', '0', 53, '123-45-67891', NULL, 5)");
  Exec("INSERT INTO CustomerSub (CustCd, SubNm, SubJuminNo, RegDt) VALUES (1, '이보증', '850505-2345678', "
       "'2026-01-01 00:00:00')");
  auto column = [](Spread* s, int col) {
    QStringList out;
    for (int r = 1; r <= s->MaxRows(); ++r) out << s->GetText(col, r);
    out.sort();
    return out;
  };
  const QStringList both{"123-45-67891", "900101-1******"};
  auto& list = Open();
  auto& flat = forms::Get<frmCustomerType>();
  flat.nType = 0;
  flat.Load();
  flat.Activate();
  auto& levels = forms::Get<dlgUpdateCustomerLevel>();
  levels.Load();
  levels.CbCnt->setCurrentIndex(1);  // the customers without a rental
  levels.CbCnt_Click();
  auto& subs = forms::Get<dlgUpdateCustomerSub>();
  // This form is not loaded: its customer key is set and its query run directly, so the key has to
  // come first.
  subs.pCustCd = 1;
  subs.Sp_GetCustomerSub();
  auto& search = forms::Get<dlgSerchCustom>();
  // Names the target that will receive the picked row. It may be registered later, as below, so
  // long as that happens before the pick.
  search.nType = "TestResidentTarget";
  search.Load();
  search.TxtSerch->setText("홍길동");
  search.BtnSerch_Click();
  const struct {
    const char* what;
    Spread* grid;
    int col;
    QStringList shown;
  } cases[] = {
      {"customer list", list.fpSpread, 6, both},
      {"customer list, payer", list.fpSpread, 36, {"", "800101-1******"}},
      {"flat-rate list", flat.fpSpread, 6, both},
      {"flat-rate list, payer", flat.fpSpread, 24, {"", "800101-1******"}},
      {"level change", levels.fpSpread, 6, both},
      {"sub-persons", subs.fpSpread, 4, {"850505-2******"}},
      {"customer search", search.fpSpread, 3, {"900101-1******"}},
  };
  for (const auto& c : cases) EXPECT_EQ(column(c.grid, c.col), c.shown) << c.what;
  // The target stays registered when the test body ends, so its string is static and the lambda
  // needs no capture of a local.
  static QString handed;
  customerpicker::RegisterTarget("TestResidentTarget", [](const customerpicker::PickedRow& row) { handed = row.Cell(3); });
  search.fpSpread->SetActiveCell(2, 1);
  search.BtnFunc_Click(0);
  // Column 3 is the one shown masked in the same grid, so the mask belongs to the display and the
  // row behind it keeps the whole number.
  EXPECT_EQ(handed, "900101-1234568");
  for (Form* f : std::initializer_list<Form*>{&flat, &levels, &subs}) f->Unload();
}

// The side grid of the customer list and of the lists by level is one layout.
TEST_F(CustomerListTest, BothListsLayTheirSideGridOutAlike) {
  // An ASSERT in here leaves the lambda and not the test, so the second list is checked even when
  // the first has the wrong number of columns.
  auto check = [](Spread* s) {
    ASSERT_EQ(s->MaxCols(), 6);
    // One empty row is added because cell types and colours can only be asked of an existing row;
    // it is taken away again at the end.
    s->SetMaxRows(1);
    EXPECT_EQ(s->RowHeight(0), 16);
    EXPECT_EQ(s->RowHeight(1), 16);
    EXPECT_EQ(s->ColWidth(0), 3);
    const double widths[] = {8, 17, 14, 9, 8};  // "총정산금액" shows whole
    // Column 1 is hidden and has no width here, so the widths start at column 2 and the index is c
    // - 2.
    for (int c = 2; c <= 6; ++c) EXPECT_EQ(s->ColWidth(c), widths[c - 2]) << c;
    EXPECT_EQ(s->GetText(3, 0), "대여기간");
    EXPECT_EQ(s->CellTypeAt(5, 1), Spread::CellTypeNumber);
    EXPECT_EQ(s->CellTypeAt(6, 1), Spread::CellTypeNumber);
    EXPECT_EQ(s->BackColorAt(2, 1), QColor(255, 255, 214));
    EXPECT_EQ(s->BackColorAt(3, 1), QColor(241, 243, 250));
    EXPECT_TRUE(s->IsColHidden(1));
    s->SetMaxRows(0);
  };
  auto& list = Open();
  check(list.PLViewMac);
  list.Unload();
  auto& level = forms::Get<frmCustomerType>();
  level.nType = 1;
  // Load alone is enough, since the layout is tested and no rows are needed.
  level.Load();
  check(level.PLViewMac);
  level.Unload();
}

// The point history's query without a window: each entry under its
// captions, newest first; a phone sought with or without its dashes in
// either number, the kind, and the period on the chosen date kind.
TEST_F(CustomerListTest, ThePointQueryReadsUnderTheCaptionsAndNarrowsByEachChoice) {
  const int kim = AddCustomer("김적립", "HPhoneNo", "010-1234-5678");
  const int lee = AddCustomer("이사용", "TelNo", "02-555-0101");
  // The second entry has a date without a time and was registered five days after its point date,
  // so the two date kinds give different results for one period.
  Exec("INSERT INTO RentPoint (CustCd, PType, PointDt, PContent, PPoint, PRegDt) VALUES "
       "(?, '0', '2026-12-01 10:00:00', '대여적립', 1500, '2026-12-01 10:00:00'), "
       "(?, '1', '2026-12-10', '대여사용', 700, '2026-12-15 09:00:00')",
       {kim, lee});
  // No window is open that would connect, so the test opens the connection itself and closes it
  // before the window is loaded.
  ASSERT_TRUE(DBOpenConnection());
  const listcolumns::Columns grid = listcolumns::GridColumns(frmRenterPoint::Table());
  // Runs the query and picks the name out of each row. ColumnOf counts from 1 and the row's cells
  // from 0, hence the 1 taken off.
  const auto names = [&](const frmRenterPoint::Filter& f) {
    QStringList out;
    for (const QStringList& row : listquery::Rows(frmRenterPoint::Query(f), frmRenterPoint::Table()))
      out << row.value(listcolumns::ColumnOf(frmRenterPoint::Table(), "CustNm") - 1);
    return out;
  };
  const QDate first(2026, 12, 1), tenth(2026, 12, 10);
  // Each filter sets one choice and leaves the rest at their defaults. A text of dashes alone has
  // nothing left once they are stripped and so narrows nothing; kind 2 looks for the stored "1".
  const struct {
    const char* what;
    frmRenterPoint::Filter filter;
    QStringList names;
  } cases[] = {
      {"all, newest first", {}, {"이사용", "김적립"}},
      {"mobile without dashes", {.search = {.field = 1, .text = "01012345678"}}, {"김적립"}},
      {"phone with dashes", {.search = {.field = 1, .text = "555-0101"}}, {"이사용"}},
      {"dashes alone", {.search = {.field = 1, .text = "--"}}, {"이사용", "김적립"}},
      {"name", {.search = {.field = 0, .text = "적립"}}, {"김적립"}},
      {"used", {.kind = 2}, {"이사용"}},
      {"issued in the period", {.search = {.dayKind = 1, .from = first, .to = tenth}}, {"이사용", "김적립"}},
      {"registered in the period", {.search = {.dayKind = 2, .from = first, .to = tenth}}, {"김적립"}},
  };
  for (const auto& c : cases) EXPECT_EQ(names(c.filter), c.names) << c.what;
  const QList<QStringList> rows = listquery::Rows(frmRenterPoint::Query({.kind = 1}), frmRenterPoint::Table());
  ASSERT_EQ(rows.size(), 1);
  QHash<QString, QString> shown;
  // Pairs each caption with the cell at the same position. Hidden columns have no caption and are
  // passed over, as they would all share the empty key.
  for (int c = 0; c < grid.size(); ++c)
    if (!grid[c].caption.isEmpty()) shown[grid[c].caption] = rows[0].value(c);
  EXPECT_EQ(shown.value("발행일시"), "2026-12-01 10:00:00");
  EXPECT_EQ(shown.value("적립/사용내용"), "대여적립");
  EXPECT_EQ(shown.value("고객성명"), "김적립");
  EXPECT_EQ(shown.value("포인트"), "1500");
  EXPECT_EQ(shown.value("휴대번호"), "010-1234-5678");
  DBCloseAll();
  // The window sums the listed points by their kind.
  auto& w = forms::Get<frmRenterPoint>();
  w.Load();
  w.Activate();
  // The window starts on the current month; tab 0 lifts the period, so the totals cover all the
  // entries.
  w.TabControl->SetTab(0);
  w.TabControl_Click();
  EXPECT_EQ(w.fpSpread->MaxRows(), 2);
  EXPECT_EQ(w.PlMain(0)->text(), "적립포인트 : 1,500");
  EXPECT_EQ(w.PlMain(1)->text(), "사용포인트 : 700");
  w.Unload();
}

// The lists by level seek a customer's number as text: part of it finds it.
TEST_F(CustomerListTest, ALevelListFindsACustomerByPartOfItsNumber) {
  Exec("INSERT INTO Customer (CustCd, CustNm, CustStatus, CustLevel) VALUES (4321, '정액갑', '0', 53), "
       "(1234, '정액을', '0', 53), (4322, '쿠폰병', '0', 54)");
  ASSERT_TRUE(DBOpenConnection());
  const auto keys = [](const QString& text) {
    QStringList out;
    const frmCustomerType::Filter f{.nType = 0, .search = {.field = 1, .text = text}};
    for (const QStringList& row : listquery::Rows(frmCustomerType::Query(f), frmCustomerType::Table(0)))
      out << row.value(0);
    return out;
  };
  // 4322 holds "432" too but is a coupon customer of level 54, so the flat-rate list leaves it
  // out.
  EXPECT_EQ(keys("432"), QStringList{"4321"});
  // A single digit from the middle is enough. 4321 stands before 1234, so the rows do not come in
  // ascending order of the number.
  EXPECT_EQ(keys("2"), (QStringList{"4321", "1234"}));
  DBCloseAll();
}

}  // namespace
