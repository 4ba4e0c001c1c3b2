/*
 * Tests the history picker against a database with a small known history and a fixed clock. The
 * fixture signs a user in, enters rentals, a sale and a repair case on request, and drives the
 * dialog by calling its handlers directly. The tests go from the periods and the search bar to the
 * grid's cells, then to what two receiving editors get from a pick, and end with the VAT modes and
 * the keys. Expected texts depend on the clock and on the order in which AddHistory inserts its
 * rows.
 */
#include "statistics/dlgSerchRentList.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ModSpread.h"
#include "documents/dlgUpdateRentPrint.h"
#include "goods_trade/dlgUpdateGoodSale.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/HandBack.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

using rentalhistory::PickedRecord;

class HistoryPickerTest : public MarrowbyTest {
 protected:
  // The clock gives the picker a default period of 2023-06-01 to 2024-06-30, which covers the May
  // 2024 records of AddHistory. A test that moves the clock must do so before the form loads.
  void SetUp() override {
    MarrowbyTest::SetUp();
    // The third argument becomes the user's branch; 0 makes the eighth search argument null, so
    // records of every branch are found.
    LoginAs(0, "0", 0, QStringLiteral("홍길동"));
    FixClock(QStringLiteral("2024-06-10 09:00"));
  }
  void TearDown() override {
    // Cleared first, because a test may end early while it still has the flag at -1, and the
    // forms' handlers do nothing in that state. Forms that were not opened come back as null and
    // are skipped.
    gBusy = 0;
    for (Form* f : {static_cast<Form*>(forms::Existing<dlgSerchRentList>()),
                    static_cast<Form*>(forms::Existing<dlgUpdateRentPrint>()),
                    static_cast<Form*>(forms::Existing<dlgUpdateGoodSale>())})
      if (f) f->Unload();
    MarrowbyTest::TearDown();
  }

  // 김하늘's three rentals in May 2024, the first of three items (one
  // without a sale price), a sale of two items and a repair case.
  void AddHistory() {
    Exec("INSERT INTO Customer (CustNm, HPhoneNo) VALUES ('김하늘', '010-1234-5678')");
    const qint64 cust = Scalar("SELECT MAX(CustCd) FROM Customer").toLongLong();
    Exec("INSERT INTO BasicCode (BasicType, Value1) VALUES ('11', '대')");
    const qint64 unit = Scalar("SELECT MAX(BasicCd) FROM BasicCode").toLongLong();
    // The tripod's null price is there for the goods sale test, where it has to arrive as 0 and
    // not drop the line.
    const struct {
      const char* number;
      const char* name;
      QVariant price;
    } goods[] = {{"G-1", "캠코더", 10000}, {"G-2", "삼각대", QVariant()}, {"G-3", "렌즈", 2500}};
    for (const auto& g : goods) {
      Exec("INSERT INTO Good_Sub (GoodMNo, GoodNm, GoodUnit, SaleAmt1) VALUES (?, ?, ?, ?)",
           {QString::fromLatin1(g.number), QString::fromUtf8(g.name), unit, g.price});
      goods_ << Scalar("SELECT MAX(GoodCd) FROM Good_Sub").toLongLong();
    }
    // Inserted newest first, so rents_[0] is the rental of 10 May and also the first row the grid
    // shows. Each ends two days after it starts.
    for (const char* day : {"2024-05-10", "2024-05-03", "2024-05-01"}) {
      Exec("INSERT INTO RentOrder (RStatus, RentCd, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min, CustCd, RGoodCd, "
           "RentCnt, RentToTalAmt) VALUES ('3', ?, ?, '10', '00', ?, '10', '00', ?, ?, 3, 33000)",
           {QStringLiteral("R-%1").arg(day), QString::fromLatin1(day),
            QDate::fromString(day, "yyyy-MM-dd").addDays(2).toString("yyyy-MM-dd"), cust, goods_[0]});
      rents_ << Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong();
    }
    // Only rents_[0] gets item lines, though each rental has a RentCnt of 3; tests that need the
    // goods have to pick that one.
    for (int i = 0; i < 3; ++i)
      Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, GoodAmt, GoodVat) VALUES (?, ?, ?, 10000, 1000)",
           {rents_[0], i + 1, goods_[i]});
    // The total of 8,000 differs on purpose of comparison from the 5,500 of the sale's line below,
    // so a test can tell which of the two an editor took.
    Exec("INSERT INTO Sale_Mst (SaleDt, SaleCustCd, SGoodCd, sCnt, sTotalAmt) VALUES ('2024-05-20', ?, ?, 2, 8000)",
         {cust, goods_[2]});
    sale_ = Scalar("SELECT MAX(SaleID) FROM Sale_Mst").toLongLong();
    Exec("INSERT INTO Sale_Sub (SaleID, SaleSeq, SaleCd, SCnt, SAmt, SVat, STAmt) VALUES (?, 1, ?, 2, 5000, 500, 5500)",
         {sale_, goods_[2]});
    // The processing day and time become the text "2024-05-07 14:00", which the statement test
    // expects as the picked date.
    Exec("INSERT INTO Good_AS (ASStatus, ASNo, CustCd, GoodCd, S_Dt, E_Dt, E_Time, ResultAmt, RegDt) "
         "VALUES ('2', 'AS-1', ?, ?, '2024-05-06', '2024-05-07', '14:00', 25000, '2024-05-06 09:00:00')",
         {cust, goods_[1]});
    repair_ = Scalar("SELECT MAX(ASKey) FROM Good_AS").toLongLong();
  }

  // Loads the form without showing it, so the search of the first activation has not run and the
  // grid is still empty when a test gets it.
  static dlgSerchRentList& Picker() {
    auto& p = forms::Get<dlgSerchRentList>();
    p.Load();
    return p;
  }
  // setCurrentIndex does not emit activated, so the handler is called by hand to lay out the new
  // columns. That empties the grid, and the search fills it again.
  static void ChooseKind(dlgSerchRentList& p, int kind) {
    p.CbOrderType->setCurrentIndex(kind);
    p.CbOrderType_Click();
    p.BtnSerch_Click();
  }
  // The key sits in the hidden column 1. Rows count from 1, so 0 is free to mean that the key was
  // not found.
  static int RowOfKey(Spread* grid, qint64 key) {
    for (int r = 1; r <= grid->MaxRows(); ++r)
      if (grid->GetText(1, r) == QString::number(key)) return r;
    return 0;
  }
  static QString Period(const dlgSerchRentList& p) {
    return p.DtpDt(0)->Date().toString("yyyy-MM-dd") + u'~' + p.DtpDt(1)->Date().toString("yyyy-MM-dd");
  }
  // Asks for the hidden flag, not the width; the rentals' column 19, with width 0, is therefore
  // not in the expected lists.
  static QList<int> Hidden(Spread* grid) {
    QList<int> cols;
    for (int c = 1; c <= grid->MaxCols(); ++c)
      if (grid->IsColHidden(c)) cols << c;
    return cols;
  }

  QList<qint64> goods_, rents_;
  qint64 sale_ = 0, repair_ = 0;
};

// The dates cover the turns that go wrong easily: a 31st stepping back into February, leap and
// common years, and January looking back into the year before.
TEST_F(HistoryPickerTest, PeriodsFromTheClock) {
  const struct {
    const char* today;
    int button;  // -1: as loaded
    const char* period;
  } cases[] = {
      {"2025-03-17", -1, "2024-03-01~2025-03-31"}, {"2025-01-15", -1, "2024-01-01~2025-01-31"},
      {"2025-03-31", 0, "2025-02-01~2025-02-28"},  {"2024-03-10", 0, "2024-02-01~2024-02-29"},
      {"2024-02-10", 1, "2024-02-01~2024-02-29"},  {"2025-03-17", 2, "2025-01-01~2025-12-31"},
      {"2025-01-15", 3, "2024-01-01~2024-12-31"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.today) + " button " + std::to_string(c.button));
    FixClock(QString::fromLatin1(c.today) + " 12:00");
    auto& p = Picker();
    if (c.button >= 0) p.BtnDtFunc_Click(c.button);
    EXPECT_EQ(Period(p), c.period);
    // The search gets the same two days without dashes, for example 20250201 and 20250228.
    const QVariantList args = p.SearchArguments();
    EXPECT_EQ(args[5].toString() + u'~' + args[6].toString(), QString::fromLatin1(c.period).remove(u'-'));
    // No history is entered in this test, so a count of 0 in the label can only come from a search
    // that ran.
    if (c.button >= 0) EXPECT_EQ(p.lblCnt->text(), "※ 검색된 데이터는 0 건 입니다. ");  // each shortcut searches
    // Unloading makes the next case run Form_Load again; a form still loaded would keep the period
    // of the previous clock.
    p.Unload();
  }
  // The reset: field, text and period as loaded, and no search.
  FixClock(QStringLiteral("2025-03-17 12:00"));
  auto& p = Picker();
  p.BtnDtFunc_Click(3);
  p.CbSerch->setCurrentIndex(3);
  p.TxtSerch->setText("SN");
  // Emptied after the shortcut's search has written to it, so that any search started by the reset
  // would show up as new text.
  p.lblCnt->clear();
  p.BtnClear_Click();
  EXPECT_EQ(Period(p), "2024-03-01~2025-03-31");
  EXPECT_EQ(p.CbSerch->currentText(), "고객성명");
  EXPECT_EQ(p.TxtSerch->text(), "");
  EXPECT_EQ(p.lblCnt->text(), "");
}

TEST_F(HistoryPickerTest, TheSearchBarTheCountAndTheThreeLayouts) {
  AddHistory();
  Exec("INSERT INTO Agent (AgentNm) VALUES ('부산점')");
  // What an opener does before it shows the dialog: nothing takes the focus.
  auto& p = forms::Get<dlgSerchRentList>();
  // Set before the form is loaded, as an opener does. The text has to survive Form_Load, lose its
  // blanks and match part of the name 김하늘.
  p.TxtSerch->setText(" 하늘 ");
  p.BtnSerch_Click();
  EXPECT_FALSE(p.isVisible());
  // The name is in the first of the five field positions, the two days follow, and branch 0 gives
  // the null at the end.
  EXPECT_EQ(p.SearchArguments(), (QVariantList{"하늘", {}, {}, {}, {}, "20230601", "20240630", {}}));
  ASSERT_EQ(p.fpSpread->MaxRows(), 3);
  EXPECT_EQ(p.lblCnt->text(), "※ 검색된 데이터는 3 건 입니다. ");
  EXPECT_EQ(p.fpSpread->GetText(13, 1), "24-05-10 10:00~24-05-12 10:00");
  EXPECT_EQ(p.fpSpread->MaxCols(), 29);
  EXPECT_EQ(Hidden(p.fpSpread), (QList<int>{1, 3, 9, 10, 11, 12}));
  EXPECT_EQ(p.fpSpread->GetText(25, 0), "미수금액");
  EXPECT_EQ(p.fpSpread->ColWidth(29), 50);
  EXPECT_EQ(p.fpSpread->ColsFrozen(), 4);

  // Serial in position 4 only; a branch user's branch in position 8.
  LoginAs(0, "0", 7);
  p.CbSerch->setCurrentIndex(3);
  p.CbSerch_Click();
  p.TxtSerch->setText("SN-1");
  EXPECT_EQ(p.SearchArguments(), (QVariantList{{}, {}, {}, "SN-1", {}, "20230601", "20240630", qint64(7)}));
  // Blanks count as no text, so branch 7 is the only thing left that narrows the search.
  // AddHistory enters its rentals without a branch, hence the 0 rows below.
  p.TxtSerch->setText("   ");
  EXPECT_EQ(p.SearchArguments(), (QVariantList{{}, {}, {}, {}, {}, "20230601", "20240630", qint64(7)}));
  p.BtnSerch_Click();
  EXPECT_EQ(p.fpSpread->MaxRows(), 0);
  EXPECT_EQ(p.lblCnt->text(), "※ 검색된 데이터는 0 건 입니다. ");
  // Back to branch 0, or the searches in the loop below would find nothing.
  LoginAs(0, "0", 0);

  // A new kind empties the grid and waits for a search.
  const struct {
    int kind;
    int cols;
    QList<int> hidden;
    int frozen;
    int rows;
  } kinds[] = {{1, 15, {1}, 4, 1}, {2, 19, {1, 2, 3, 7, 11}, 8, 1}, {0, 29, {1, 3, 9, 10, 11, 12}, 4, 3}};
  // The order 1, 2, 0 changes the kind at each step and comes back to the rentals last, which
  // shows that no hidden column of another kind stays behind.
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    // Fills the grid with the previous kind's rows first; without them the check that a new kind
    // empties it would prove nothing.
    p.BtnSerch_Click();
    ASSERT_GT(p.fpSpread->MaxRows(), 0);
    p.CbOrderType->setCurrentIndex(k.kind);
    p.CbOrderType_Click();
    EXPECT_EQ(p.fpSpread->MaxRows(), 0);
    EXPECT_EQ(p.fpSpread->MaxCols(), k.cols);
    EXPECT_EQ(Hidden(p.fpSpread), k.hidden);
    EXPECT_EQ(p.fpSpread->ColsFrozen(), k.frozen);
    EXPECT_EQ(p.fpSpread->ColWidth(k.cols), 50);
    p.BtnSerch_Click();
    EXPECT_EQ(p.fpSpread->MaxRows(), k.rows);
  }
}

// The grid shows every cell of the procedure's rows as they stand: the
// item counts, the days out from a dispatch with or without a return (or
// none, or a date that is no date), the owed rule, a missing total, the
// branches' names.
TEST_F(HistoryPickerTest, TheRentalsGridShowsTheProceduresRowsCellByCell) {
  AddHistory();
  Exec("INSERT INTO Agent (AgentNm) VALUES ('부산점')");
  const qint64 agent = Scalar("SELECT MAX(AgentCd) FROM Agent").toLongLong();
  // One rental per special case: returned, still out with no item count and no total, back the
  // same day, a dispatch text that is no date, and codes that name nothing.
  const struct {
    QVariant cnt, inDt, outDt, type, total, billed, inAgent, remark;
  } rows[] = {
      {1, "2024-05-20 10:00", "2024-05-23 09:00", "0", 50000, 0, agent, "반납"},
      {QVariant(), "2024-06-01 10:00", QVariant(), "1", QVariant(), 12000, QVariant(), QVariant()},
      {2, "2024-06-10 08:00", "2024-06-10 09:00", "2", 9000, 3000, agent, "당일"},
      {5, "날짜아님", "2024-06-01", "0", 1000, 0, QVariant(), "%_"},
      // A rental type and a branch that name nothing show empty.
      {1, QVariant(), QVariant(), "9", 0, 0, agent + 100, QVariant()},
  };
  for (const auto& r : rows)
    Exec("INSERT INTO RentOrder (RStatus, RentCd, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min, RentCnt, InDt, OutDt, "
         "RType, RentToTalAmt, BilledAmt, NetPaidAmt, InAgentCd, Remark) "
         "VALUES ('1', 'R-X', '2024-05-20', '10', '00', '2024-06-20', '10', '00', ?, ?, ?, ?, ?, ?, 500, ?, ?)",
         {r.cnt, r.inDt, r.outDt, r.type, r.total, r.billed, r.inAgent, r.remark});
  auto& p = Picker();
  p.BtnSerch_Click();
  ASSERT_TRUE(DBOpenConnection());
  // Runs the procedure itself with the same arguments and binds its raw result to a bare grid. The
  // picker builds its rows by another way, so comparing the two finds any text that the two make
  // differently.
  ASSERT_TRUE(DBOpenRecordset("EXEC sR_Serch_Rent ?, ?, ?, ?, ?, ?, ?, ?", p.SearchArguments()));
  Spread expected;
  expected.SetMaxCols(29);
  expected.SetDataSource(gAdoRs->Data());
  DBCloseAll();
  // The five rentals entered here and the three of AddHistory.
  ASSERT_EQ(p.fpSpread->MaxRows(), 8);
  ASSERT_EQ(expected.MaxRows(), 8);
  QStringList counts, days;
  for (int r = 1; r <= 8; ++r) {
    for (int c = 1; c <= 29; ++c) EXPECT_EQ(p.fpSpread->CellValue(c, r), expected.CellValue(c, r)) << r << ", " << c;
    counts << p.fpSpread->CellValue(7, r);
    days << p.fpSpread->CellValue(22, r);
  }
  // Newest first: the five above (each started 05-20, by key), then the three of AddHistory.
  EXPECT_EQ(counts, (QStringList{"단품", "5개", "2개", "단품", "단품", "3개", "3개", "3개"}));
  // Rows 1 to 5 are the inserted ones backwards. Row 5 ran from 20 to 23 May, 3 days; row 4 has no
  // return and counts from 1 June to the clock's 10 June, 9 days; row 3 came back the same day and
  // counts as 1. A missing or unreadable dispatch leaves the cell empty.
  EXPECT_EQ(days, (QStringList{"", "", "1일", "9일", "3일", "", "", ""}));
  // Status, rental type, dispatch and return branch.
  auto names = [&](int r) {
    return QStringList{p.fpSpread->CellValue(2, r), p.fpSpread->CellValue(5, r), p.fpSpread->CellValue(27, r),
                       p.fpSpread->CellValue(28, r)};
  };
  // Row 1 has the unknown type 9 and a dispatch branch that does not exist, so both are empty. No
  // return branch was entered, which shows as 본사.
  EXPECT_EQ(names(1), (QStringList{"출고중", "", "", "본사"}));
  EXPECT_EQ(names(3), (QStringList{"출고중", "장기렌탈", "부산점", "본사"}));
}

TEST_F(HistoryPickerTest, TheStatementTakesARentalASaleAndARepairCaseDatedAtTheFirstPick) {
  AddHistory();
  auto& f = forms::Get<dlgUpdateRentPrint>();
  f.pboolAdd = true;
  f.Load();
  f.txtUpdate(2)->setText("김하늘");
  // The handler is registered before the button opens the dialog, because the modal call runs it
  // in place of a user. It checks what the opener passed in, picks the row and expects the dialog
  // to be gone.
  auto pick = [&](int kind, qint64 key) {
    OnModal("dlgSerchRentList", [=](Form& form) {
      auto& p = static_cast<dlgSerchRentList&>(form);
      EXPECT_EQ(p.pFrmNm, "dlgUpdateRentPrint");
      EXPECT_EQ(p.TxtSerch->text(), "김하늘");
      // The rentals are already listed when the dialog opens, so kind 0 needs no switch and also
      // tests that opening search.
      if (kind != 0) ChooseKind(p, kind);
      const int row = RowOfKey(p.fpSpread, key);
      ASSERT_GT(row, 0);
      // PickRecord goes by the active row, so this must be set before the select button is
      // pressed.
      p.fpSpread->SetActiveCell(2, row);
      p.BtnFunc_Click(0);
      EXPECT_FALSE(IsFormLoaded("dlgSerchRentList"));
    });
    f.BtnGoodSelect_Click(0);
  };
  auto line = [&](int row) {
    QStringList cells;
    for (int col = 1; col <= 9; ++col) cells << f.fpSpread->GetText(col, row);
    return cells;
  };
  pick(0, rents_[0]);
  EXPECT_EQ(f.txtUpdate(5)->text(), "24-05-10 10:00~24-05-12 10:00");
  ASSERT_EQ(f.fpSpread->MaxRows(), 3);
  EXPECT_EQ(line(1), (QStringList{"1", "05-10", "렌즈", "EA", "1", "10,000", "10,000", "1,000", "11,000"}));
  pick(1, sale_);
  EXPECT_EQ(f.txtUpdate(5)->text(), "2024-05-20");
  ASSERT_EQ(f.fpSpread->MaxRows(), 4);
  // 2 at 2,500 make 5,000 and with 500 VAT 5,500: the amounts come from the sale's line, not from
  // the 8,000 of its master row. The line is added after the three of the rental.
  EXPECT_EQ(line(4), (QStringList{"1", "05-20", "렌즈", "EA", "2", "2,500", "5,000", "500", "5,500"}));
  pick(2, repair_);
  EXPECT_EQ(f.txtUpdate(5)->text(), "2024-05-07 14:00");
  ASSERT_EQ(f.fpSpread->MaxRows(), 5);
  // A repair case gives a single line with its cost of 25,000 and no VAT, dated by the day it was
  // processed.
  EXPECT_EQ(line(5), (QStringList{"1", "05-07", "삼각대", "EA", "1", "25,000", "25,000", "0", "25,000"}));
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
}

TEST_F(HistoryPickerTest, TheGoodsSaleTakesARentalsGoodsOnly) {
  AddHistory();
  auto& sale = forms::Get<dlgUpdateGoodSale>();
  sale.Load();
  sale.CbTaxType(1)->setChecked(true);
  Spread* lines = sale.fpSpread;
  // Two rows stand in the sale already, to show that picked goods go after them and leave them as
  // they were.
  lines->SetMaxRows(2);
  lines->SetText(3, 1, "앞줄");
  lines->SetText(3, 2, "둘째줄");
  auto& empty = Picker();
  empty.pFrmNm = "dlgUpdateGoodSale";
  empty.BtnFunc_Click(0);  // nothing listed yet: nothing happens
  EXPECT_TRUE(IsFormLoaded("dlgSerchRentList"));

  // A sale's key names no rental: refused, and the picker stays.
  auto& p = Picker();
  // This is the same form as above, still loaded, so pFrmNm names the goods sale without being set
  // again.
  ChooseKind(p, 1);
  ASSERT_EQ(p.fpSpread->MaxRows(), 1);
  ClearMessages();
  p.BtnFunc_Click(0);
  EXPECT_EQ(MessageTexts(), QStringList{"선택확인 : 상품판매에는 대여내역만 가져올 수 있습니다."});
  EXPECT_EQ(LastMessage().title, "대상 검색");
  EXPECT_TRUE(IsFormLoaded("dlgSerchRentList"));
  EXPECT_EQ(lines->MaxRows(), 2);
  EXPECT_TRUE(sale.txtUpdate(9)->text().isEmpty());

  ChooseKind(p, 0);
  p.fpSpread->SetActiveCell(2, RowOfKey(p.fpSpread, rents_[0]));
  p.BtnFunc_Click(0);
  EXPECT_FALSE(IsFormLoaded("dlgSerchRentList"));
  ASSERT_EQ(lines->MaxRows(), 5);
  EXPECT_EQ(lines->GetText(3, 1), "앞줄");
  EXPECT_EQ(lines->GetText(3, 2), "둘째줄");
  auto row = [&](int r) {
    QStringList cells;
    for (int col = 2; col <= 9; ++col) cells << lines->GetText(col, r);
    return cells << lines->GetText(12, r);
  };
  // 10,000 with VAT included splits into 9,091 and 909: 10,000 / 1.1 is 9,090.9, rounded, and the
  // VAT is the rest. In the same way 2,500 gives 2,273 and 227.
  EXPECT_EQ(row(3), (QStringList{"G-1", "캠코더", "대", "1", "10,000", "9,091", "909", "10,000",
                                 QString::number(goods_[0])}));
  EXPECT_EQ(row(4), (QStringList{"G-2", "삼각대", "대", "1", "0", "0", "0", "0", QString::number(goods_[1])}));
  EXPECT_EQ(row(5), (QStringList{"G-3", "렌즈", "대", "1", "2,500", "2,273", "227", "2,500",
                                 QString::number(goods_[2])}));
  // The editor's totals follow (CallCalu).
  EXPECT_EQ(sale.txtUpdate(6)->text(), "3");
  // 10,000 + 0 + 2,500; the two rows that were there before have no amounts and add nothing.
  EXPECT_EQ(sale.txtUpdate(9)->text(), "12,500");
  EXPECT_EQ(lines->GetText(1, 5), "5");

  // An editor nobody registered gets nothing; the picker closes.
  auto& other = Picker();
  other.pFrmNm = "dlgNoSuchEditor";
  other.BtnSerch_Click();
  // Needed for the check that follows: on an empty grid the picker would stay open and never reach
  // the hand-back.
  ASSERT_GT(other.fpSpread->MaxRows(), 0);
  other.BtnFunc_Click(0);
  EXPECT_FALSE(IsFormLoaded("dlgSerchRentList"));
  EXPECT_EQ(lines->MaxRows(), 5);
}

// Calls the writer directly on a bare grid, without the dialog or the database, so the amounts
// depend on nothing but the price and the mode.
TEST_F(HistoryPickerTest, SaleLinesInEachVatMode) {
  PickedRecord picked;
  picked.goods = {{"1", "G-1", "캠코더", "대", 10000}, {"2", "G-2", "삼각대", "", 0}};
  const struct {
    int mode;
    QStringList first, second;  // columns 7, 8, 9
  } cases[] = {
      {0, {"10,000", "0", "10,000"}, {"0", "0", "0"}},
      {1, {"9,091", "909", "10,000"}, {"0", "0", "0"}},
      {2, {"10,000", "1,000", "11,000"}, {"0", "0", "0"}},
      {-1, {"", "", ""}, {"", "", ""}},  // no mode chosen
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    Spread grid;
    // Twelve columns, because the item's key is written to column 12.
    grid.SetMaxCols(12);
    grid.SetMaxRows(0);
    rentalhistory::AppendSaleLines(&grid, picked, c.mode);
    ASSERT_EQ(grid.MaxRows(), 2);
    for (int r = 1; r <= 2; ++r) {
      EXPECT_EQ(grid.GetText(5, r), "1");
      // Without a mode the three amounts are empty texts, not "0", while the quantity and the unit
      // price are still filled in.
      EXPECT_EQ((QStringList{grid.GetText(7, r), grid.GetText(8, r), grid.GetText(9, r)}), r == 1 ? c.first : c.second);
    }
    EXPECT_EQ(grid.GetText(6, 2), "0");
  }
}

TEST_F(HistoryPickerTest, KeysOfTheDialog) {
  AddHistory();
  Exec("INSERT INTO Agent (AgentNm) VALUES ('부산점')");
  // The goods sale is loaded so that an unwanted pick would have a form to write to.
  forms::Get<dlgUpdateGoodSale>().Load();
  auto& p = Picker();
  p.pFrmNm = "dlgUpdateGoodSale";
  ClearMessages();
  // True means the key was taken by the dialog, even though there was no row to pick.
  EXPECT_TRUE(p.Form_KeyDown(Qt::Key_F2, Qt::NoModifier));  // an empty grid: nothing
  EXPECT_TRUE(IsFormLoaded("dlgSerchRentList"));
  p.BtnSerch_Click();
  ASSERT_EQ(p.fpSpread->MaxRows(), 3);
  // While busy nothing reacts.
  gBusy = -1;
  p.BtnFunc_Click(1);
  p.Form_KeyDown(Qt::Key_Escape, Qt::NoModifier);
  p.BtnDtFunc_Click(0);
  p.BtnSerch_Click();
  // Had the shortcut for the previous month reacted, the period would now be 2024-05-01 to
  // 2024-05-31.
  EXPECT_EQ(Period(p), "2023-06-01~2024-06-30");
  EXPECT_TRUE(IsFormLoaded("dlgSerchRentList"));
  gBusy = 0;
  EXPECT_TRUE(Messages().isEmpty());
  // The same key that was swallowed above now closes the dialog, so it was the flag alone that
  // held it back.
  EXPECT_TRUE(p.Form_KeyDown(Qt::Key_Escape, Qt::NoModifier));
  EXPECT_FALSE(IsFormLoaded("dlgSerchRentList"));
}

}  // namespace
