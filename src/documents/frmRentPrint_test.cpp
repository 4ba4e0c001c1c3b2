/*
 * Tests the statement list through its form and the statement print through its workbook. The
 * fixture logs in, fixes the clock and writes rows straight into the tables; a test then opens the
 * form, works its controls and compares the grid, the counters and the messages shown. The rows
 * and the login have to be in place before Open, because the list is read as the form comes up.
 * The print test needs no form: it calls the print and reads the copy back.
 */
#include "documents/frmRentPrint.h"
#include "documents/PrintTestKit.h"
#include "documents/Prints.h"

#include "core/ScreenServices.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "platform/workbook/WorkbookReader.h"
#include "tests/support/MarrowbyTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// An unset cust or agent is stored as NULL, and a NULL agent means the head office. The total
// includes the VAT: 11000 with 1000 VAT is stored with a supply amount of 10000.
struct StatementRow {
  QString day, number, taxNo, remark;
  QVariant cust, agent;
  qint64 total = 1000, vat = 0;
};

class StatementListTest : public MarrowbyTest {
 protected:
  // The fixed clock makes May 2024 the current month, which the counters' "05월" texts depend on.
  // The third login argument is the branch, 0 here for the head office.
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0, "0", 0, QStringLiteral("홍길동"));
    FixClock(QStringLiteral("2024-05-10 14:30"));
  }
  qint64 AddCustomer(const QString& name, const QString& corp, const QString& jumin, const QString& type = "0") {
    Exec("INSERT INTO Customer (CustNm, CorpNm, JuminNo, CustType) VALUES (?, ?, ?, ?)", {name, corp, jumin, type});
    return Scalar("SELECT MAX(CustCd) FROM Customer").toLongLong();
  }
  // An empty tax number goes in as NULL, so the tab without tax invoices is tested against NULL.
  // The new key is read back as the highest one, which holds as long as keys rise and nothing else
  // inserts.
  qint64 Add(const StatementRow& s) {
    Exec("INSERT INTO EstimateMst (EstDt, EstNo, EstTaxNo, Remark, CustCd, EstCnt, EstAmt, EstVat, EstToTalAmt, "
         "AgentCd, AdminCd, RegDt) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, 0, ?)",
         {s.day, s.number, s.taxNo.isEmpty() ? QVariant() : QVariant(s.taxNo), s.remark, s.cust, s.total - s.vat,
          s.vat, s.total, s.agent, s.day + " 09:00:00"});
    return Scalar("SELECT MAX(EstCd) FROM EstimateMst").toLongLong();
  }
  // The form belongs to the registry, so a test that opens it also unloads it at the end.
  frmRentPrint& Open() {
    auto& f = forms::Get<frmRentPrint>();
    f.Load();
    f.Activate();
    return f;
  }
  // Grid rows count from 1 and GetText takes the column first. Column 3 is the number because the
  // hidden key still counts as column 1. The numbers come in grid order, so comparing them checks
  // the sorting too.
  static QStringList Numbers(const frmRentPrint& f) {
    QStringList n;
    for (int r = 1; r <= f.fpSpread->MaxRows(); ++r) n << f.fpSpread->GetText(3, r);
    return n;
  }
  static QStringList Panels(const frmRentPrint& f) {
    QStringList p;
    for (int i = 0; i < 4; ++i) p << f.PlMain(i)->text();
    return p;
  }
};

TEST_F(StatementListTest, TabsSearchAndPeriod) {
  const qint64 person = AddCustomer("김하늘", "", "800101-1234567");
  const qint64 firm = AddCustomer("박대표", "(주)하-늘", "1234567890", "1");
  Add({"2024-05-10", "제202405-0002호", "T-1", "첫 건", person, {}, 11000, 1000});
  Add({"2024-05-03", "제202405-0001호", "", "둘째 건", firm, {}, 5000, 0});
  Add({"2024-04-30", "제202404-0009호", "", "", 999, {}, 3000, 0});  // its customer is gone
  auto& f = Open();
  EXPECT_EQ(Numbers(f), (QStringList{"제202405-0002호", "제202405-0001호", "제202404-0009호"}));
  EXPECT_EQ(f.fpSpread->GetText(5, 3), "");
  EXPECT_EQ(f.fpSpread->GetText(12, 1), "본사");
  EXPECT_EQ(f.fpSpread->GetText(11, 1), "11,000");
  // A resident number shows masked in the list, a business number whole.
  EXPECT_EQ(f.fpSpread->GetText(7, 1), "800101-1******");
  EXPECT_EQ(f.fpSpread->GetText(7, 2), "1234567890");
  // The counters cover May while the list shows April as well: 11,000 + 5,000 = 16,000 in total,
  // 10,000 + 5,000 = 15,000 before VAT, and the 3,000 of 30 April is left out.
  EXPECT_EQ(Panels(f), (QStringList{"05월 발행건수 : 2건", "05월 발행금액 : 16,000원", "05월 공급가액 : 15,000원",
                                    "05월 부가세액 : 1,000원"}));
  EXPECT_EQ(f.TabControl->tabText(1), "       계산서 발행       ");

  // The field is the index in the search box and days the index in the date box: 0 sets no period,
  // 1 limits by the issue date.
  const struct {
    int tab, field;
    const char* text;
    int days;
    QStringList numbers;
  } cases[] = {
      {1, 0, "", 0, {"제202405-0002호"}},  // with a tax invoice
      {2, 0, "", 0, {"제202405-0001호", "제202404-0009호"}},
      {0, 0, "   ", 0, {"제202405-0002호", "제202405-0001호", "제202404-0009호"}},
      {0, 0, "하-늘", 0, {"제202405-0002호", "제202405-0001호"}},  // dashes ignored on both sides
      {0, 1, "800101-1234", 0, {"제202405-0002호"}},
      {0, 1, "8001011234567", 0, {"제202405-0002호"}},
      {0, 2, "0009", 0, {"제202404-0009호"}},
      {0, 3, "T-", 0, {"제202405-0002호"}},
      {0, 4, "둘째", 0, {"제202405-0001호"}},
      {0, 0, "", 1, {"제202405-0002호", "제202405-0001호"}},  // both end days included
      {2, 0, "", 1, {"제202405-0001호"}},
  };
  // Set once for all cases; the dates have no effect while days is 0, which is why the April
  // statement still turns up there.
  f.DtpDt(0)->SetDate(QDate(2024, 5, 3));
  f.DtpDt(1)->SetDate(QDate(2024, 5, 10));
  for (const auto& c : cases) {
    f.CbSerch->setCurrentIndex(c.field);
    f.TxtSerch->setText(QString::fromUtf8(c.text));
    f.CbDays->setCurrentIndex(c.days);
    // Search text and period are set first, since a tab change runs the query at once. When the
    // tab stays the same, the search button has to start it.
    if (f.TabControl->Tab() != c.tab) f.TabControl->ClickTab(c.tab);
    else f.BtnSerch_Click();
    EXPECT_EQ(Numbers(f), c.numbers) << c.tab << " " << c.field << " " << c.text;
  }
  f.Unload();
}

// The branch's one statement is from April and the May one belongs to the head office. The list
// therefore has a row while the May counters are all zero, which shows that the counters are
// limited to the branch too.
TEST_F(StatementListTest, ABranchSeesItsOwnStatementsAndCounters) {
  Exec("INSERT INTO Agent (AgentNm) VALUES ('부산점')");
  const int branch = Scalar("SELECT MAX(AgentCd) FROM Agent").toInt();
  Add({"2024-05-02", "제202405-0001호", "", "", {}, {}, 1000});
  Add({"2024-04-02", "제202404-0001호", "", "", {}, branch, 2000});
  LoginAs(0, "0", branch, QStringLiteral("김부산"));
  auto& f = Open();
  EXPECT_EQ(Numbers(f), QStringList{"제202404-0001호"});
  EXPECT_EQ(f.fpSpread->GetText(12, 1), "부산점");
  EXPECT_EQ(Panels(f), (QStringList{"05월 발행건수 : 0건", "05월 발행금액 : 0원", "05월 공급가액 : 0원",
                                    "05월 부가세액 : 0원"}));
  f.Unload();
}

TEST_F(StatementListTest, DeleteAsksWithTheNumberAndAnEmptyListPrintsNothing) {
  const qint64 key = Add({"2024-05-02", "제202405-0001호", "", "", {}, {}, 1000});
  // A detail line, to show that deleting the statement takes its lines along.
  Exec("INSERT INTO EstimateSub (EstCd, EstSeq, GoodNm) VALUES (?, 1, '캠코더')", {key});
  auto& f = Open();
  f.fpSpread->SetActiveCell(2, 1);
  // The answer is set before the click because the question is asked and answered within it. After
  // a no, the row must still be there.
  Answer(vb::vbNo);
  ClearMessages();
  f.BtnFunc_Click(2);
  EXPECT_EQ(MessageTexts(), QStringList{"삭제확인 : 발행번호 제202405-0001호을(를) 삭제하시겠습니까.?"});
  EXPECT_EQ(f.fpSpread->MaxRows(), 1);
  Answer(vb::vbYes);
  ClearMessages();
  f.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "삭제완료 : 정상적으로 거래명세서가 삭제 되었습니다.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM EstimateSub").toInt(), 0);
  EXPECT_EQ(f.fpSpread->MaxRows(), 0);
  // Deleted meanwhile on another workstation: refused, and no success.
  Add({"2024-05-03", "제202405-0002호", "", "", {}, {}, 1000});
  f.BtnSerch_Click();
  Exec("DELETE FROM EstimateMst");
  f.fpSpread->SetActiveCell(2, 1);
  Answer(vb::vbYes);
  ClearMessages();
  f.BtnFunc_Click(2);
  // The question comes first, then the refusal. The list is read again even so, and the vanished
  // row is gone from it.
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_TRUE(LastMessage().text.contains("해당 거래명세서가 없습니다")) << LastMessage().text.toStdString();
  EXPECT_EQ(f.fpSpread->MaxRows(), 0);
  // An empty list: change and delete do nothing, the print asks for a row.
  ClearMessages();
  f.BtnFunc_Click(1);
  f.BtnFunc_Click(2);
  EXPECT_TRUE(Messages().isEmpty());
  f.BtnFunc_Click(4);
  EXPECT_EQ(MessageTexts(), QStringList{"거래명세서 출력 : 출력하실 대상을 선택하여 주십시오. 저장후 출력가능!!!"});
  f.Unload();
}

TEST_F(StatementListTest, ThePrintFillsTheStatementTemplate) {
  gOwnRegNo = QStringLiteral("1234567890");
  documents::OpenedCopies copies;
  const qint64 firm = AddCustomer("박대표", "(주)하늘", "1234567890", "1");
  // The remark holds a rental period of exactly one day, which the print turns into the "1" in
  // column 7 of each line.
  const qint64 key = Add({"2024-05-03", "제202405-0001호", "", "24-05-10 09:00~24-05-11 09:00", firm, {}, 22000, 2000});
  for (int seq : {2, 1})
    Exec("INSERT INTO EstimateSub (EstCd, EstSeq, EstDt, GoodNm, OCnt, OUnit, OAmt) VALUES (?, ?, '05-10', ?, 2, 5000, "
         "10000)",
         {key, seq, QStringLiteral("품목%1").arg(seq)});
  // No row for the licensee yet.
  ClearMessages();
  documents::PrintStatement(QString::number(key));
  EXPECT_EQ(MessageTexts(), QStringList{"양식없음!!! : 출력하실 내용에 대한 양식이 없습니다. 확인하여 주십시오.!!!"});
  ASSERT_TRUE(documents::InstallTestTemplate(documents::DocKind::Statement, "STATEMENT"));
  ClearMessages();
  ASSERT_TRUE(CallScreenService("ModDocuments", "PrintStatement", {QString::number(key)}));
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
  ASSERT_EQ(copies.paths.size(), 1);
  workbook::WorkbookReader reader;
  workbook::SheetData s;
  ASSERT_TRUE(reader.Open(copies.paths[0]));
  ASSERT_TRUE(reader.ReadSheet("Vintrel", s));
  // Here the row comes first, unlike in the grid. A firm is addressed by its company name, and the
  // empty cell in row 18 shows that nothing follows the two lines.
  const QList<std::tuple<int, int, const char*>> cells{
      {3, 4, "제202405-0001호"}, {3, 9, "2024년 05월 03일"}, {5, 2, "(주)하늘님 귀하"}, {12, 9, "홍길동"},
      {43, 10, "20,000"},       {44, 10, "2,000"},           {46, 10, "22,000"},      {16, 3, "05-10"},
      {16, 4, "품목1"},          {16, 6, "2"},                {16, 7, "1"},            {16, 8, "5,000"},
      {16, 9, "10,000"},        {17, 4, "품목2"},             {17, 7, "1"},            {18, 4, ""}};
  for (const auto& [row, col, text] : cells) EXPECT_EQ(s.Text(row, col), QString::fromUtf8(text)) << row << "," << col;

  // The day count of the remark's period; any other remark has none.
  const QList<QPair<const char*, const char*>> days{{"24-05-10 09:00~24-05-10 21:59", "0.5"},
                                                    {"24-05-10 09:00~24-05-10 22:00", "1"},
                                                    {"24-05-10 09:00~24-05-11 09:00", "1"},
                                                    {"24-02-28 09:30~24-03-01 09:10", "2"},
                                                    {"24-05-10 09:00~24-05-10 22:0", ""},
                                                    {"24-05-10 09:00~24-05-10 22:000", ""},
                                                    {"두 날 사이의 기간이 아닌 비고사항 스물아홉글자임니다", ""},
                                                    {"aa-bb-cc dd:ee~ff-gg-hh ii:jj", ""}};
  // Whole days count as they are: 24 hours give 1. A rest of 12:59 hours gives 0.5 and one of
  // 13:00 a full day, so 47:40 hours across the leap day give 2. The remark must be exactly 29
  // characters long, as "22:0" and "22:000" show, and the last two cases have that length but no
  // dates in it.
  for (const auto& [remark, text] : days) EXPECT_EQ(documents::StatementDaysText(remark), text) << remark;
  gOwnRegNo.clear();
}

}  // namespace
