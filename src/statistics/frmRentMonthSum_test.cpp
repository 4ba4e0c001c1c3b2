/*
 * Checks the month-by-month sales window against a small set of orders, payments and revenue whose
 * figures are known in advance. A test opens the window, changes the basis, category, tab or year,
 * and reads the grid, where rows 1 to 12 are the months and 13 the totals. Double-clicks then show
 * whether a row's detail lists the same orders as its count. Totals are also compared with those
 * of the year window, so the two have to agree under each basis. Windows are unloaded between
 * openings so that stored column settings and a changed login take effect on the next load.
 */
#include "statistics/frmRentMonthSum.h"

#include "core/DBConnect.h"
#include "core/ModIni.h"
#include "core/UserAdminView.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "statistics/PeriodStatistics.h"
#include "statistics/SalesFixture_test.h"
#include "statistics/dlgRentSumList.h"
#include "statistics/frmRentSum.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

class RentMonthSumTest : public SalesFixtureTest {
 protected:
  RentMonthSumTest() : SalesFixtureTest({"dlgRentSumList", "frmRentSum", "frmRentMonthSum"}) {}
  // Load lays out the rows and fills the lists; the figures come with Activate, so both are needed
  // before cells are read.
  frmRentMonthSum& Open() {
    auto& w = forms::Get<frmRentMonthSum>();
    w.Load();
    w.Activate();
    return w;
  }
  static void Basis(frmRentMonthSum& w, int entry) {
    w.CbType->setCurrentIndex(entry);
    w.BtnSerch_Click();
  }
  // Captions are padded with spaces, hence the trim. Searching by name spares the tests from
  // relying on the order of the branch tabs; -1 means no such tab.
  static int TabOf(frmRentMonthSum& w, const QString& name) {
    for (int i = 0; i < w.TabControl->count(); ++i)
      if (w.TabControl->tabText(i).trimmed() == name) return i;
    return -1;
  }
  static QString Cell(frmRentMonthSum& w, int col, int month) { return w.fpSpread->GetText(col, month); }
  static QString Total(frmRentMonthSum& w, int col) { return w.fpSpread->GetText(col, 13); }
  static QStringList Panels(frmRentMonthSum& w) {
    QStringList p;
    for (int i = 0; i < 5; ++i) p << w.PlMain(i)->text();
    return p;
  }
  static dlgRentSumList* Detail() { return qobject_cast<dlgRentSumList*>(forms::Find("dlgRentSumList")); }
  // The orders the detail lists (its last row is the totals).
  static int Listed() { return Detail()->fpSpreadRent->MaxRows() - 1; }
};

TEST_F(RentMonthSumTest, OpensOnTheYearWithTheBranchTabsAndTheMonthsFigures) {
  auto& w = Open();
  EXPECT_EQ(w.Caption(), "월별 매출현황");
  EXPECT_EQ(w.PlMonth->text(), "2024년");
  EXPECT_EQ(w.PlMonth->property("Tag").toString(), "2024");
  EXPECT_EQ(w.CbType->currentText(), "반납일 기준");
  EXPECT_EQ(w.CbGood->itemText(0), "      -  대분류  -");
  EXPECT_EQ(w.ChkRate->text(), " 출고율 보기");
  ASSERT_EQ(w.TabControl->count(), 4);
  EXPECT_EQ(w.TabControl->tabText(0), "    전 체    ");
  EXPECT_EQ(w.TabControl->tabText(1), "    본 사    ");
  EXPECT_EQ(w.TabControl->tabText(2), "  대구지점  ");
  EXPECT_EQ(w.TabControl->tabText(3), "  부산지점  ");
  EXPECT_EQ(w.TabControl->currentIndex(), 0);

  Spread* s = w.fpSpread;
  ASSERT_EQ(s->MaxCols(), 36);
  ASSERT_EQ(s->MaxRows(), 13);
  EXPECT_EQ(s->GetText(1, 1), "1월");
  EXPECT_EQ(s->GetText(1, 12), "12월");
  EXPECT_EQ(s->GetText(1, 13), " -  합계  -");
  EXPECT_EQ(s->HAlignAt(1, 1), Spread::TypeHAlignCenter);
  EXPECT_EQ(s->HAlignAt(1, 13), Spread::TypeHAlignCenter);
  EXPECT_EQ(s->HeadingText(0, 19), "판매매출");
  EXPECT_EQ(s->HeadingText(0, 36), "출고율");
  EXPECT_TRUE(s->IsColHidden(2));
  EXPECT_TRUE(s->IsColHidden(3));
  // March: A and B returned, and the head office's goods sale.
  EXPECT_EQ(Cell(w, 4, 3), "2");
  // A's 33,000 and B's 150,000; two of three goods out in the month give the 66.7% below.
  EXPECT_EQ(Cell(w, 5, 3), "183,000");
  EXPECT_EQ(Cell(w, 23, 3), "183,000");
  EXPECT_EQ(Cell(w, 20, 3), "5,000");
  EXPECT_EQ(Cell(w, 36, 3), "66.70%");
  // April: E, and branch 2's repair but not the cancelled one.
  EXPECT_EQ(Cell(w, 4, 4), "1");
  // The tax of E's 12,345, which with A's 3,000 makes the 4,235 in the last panel.
  EXPECT_EQ(Cell(w, 8, 4), "1,235");
  EXPECT_EQ(Cell(w, 22, 4), "8,000");
  // June: a goods sale alone.
  EXPECT_EQ(Cell(w, 4, 6), "");
  EXPECT_EQ(Cell(w, 36, 6), "");
  EXPECT_EQ(Cell(w, 20, 6), "7,000");
  s->SetCol(35);
  s->SetRow(13);
  // The totals are formulas in the grid; AI is column 35, and the sum covers the twelve month rows
  // without the totals row itself.
  EXPECT_EQ(s->Formula(), "SUM(AI1:AI12)");
  EXPECT_EQ(Total(w, 20), "12,000");
  EXPECT_EQ(Total(w, 36), "");
  // The amount is 183,000 for March plus 12,345 for April. The goods sales and the repair have
  // their own columns and are not in it.
  EXPECT_EQ(Panels(w), (QStringList{"매출건수 : 3건", "매출금액 : 195,345원", "입금금액 : 130,000원",
                                    "미수금액 : 68,345원", "부 가 세 : 4,235원"}));
}

// The year's totals are the year window's for the same basis and branch.
TEST_F(RentMonthSumTest, TheYearsTotalsAreTheYearWindowsForEveryBasis) {
  for (int basis = 0; basis < 4; ++basis) {
    auto& y = forms::Get<frmRentSum>();
    // The year window also takes its kind from a property, set before Load.
    y.setProperty("gType", QVariant::fromValue(qint16(0)));
    y.Load();
    y.Activate();
    y.CbType->setCurrentIndex(basis);
    y.TabControl->setCurrentIndex(0);
    y.BtnSerch_Click();
    QStringList year;
    // Its totals row is found through MaxRows, while the month window's is always 13. Column 36 is
    // left out because the rate has no total.
    for (int c = 4; c <= 35; ++c) year << y.fpSpread->GetText(c, y.fpSpread->MaxRows());
    y.Unload();

    auto& w = Open();
    Basis(w, basis);
    QStringList months;
    for (int c = 4; c <= 35; ++c) months << Total(w, c);
    EXPECT_EQ(months, year) << basis;
    w.Unload();
  }
}

TEST_F(RentMonthSumTest, UnderTheSettlementBasisAnOrderCountsInItsFirstMonthAndEachPaymentInItsOwn) {
  auto& w = Open();
  Basis(w, 2);
  EXPECT_EQ(Cell(w, 4, 1), "1");  // B's first bill
  EXPECT_EQ(Cell(w, 5, 1), "150,000");
  EXPECT_EQ(Cell(w, 6, 2), "50,000");
  EXPECT_EQ(Cell(w, 4, 3), "1");  // A
  // A's full amount stands in the month of its first payment, beside the 20,000 paid then; April
  // gets the later 10,000 but neither the order nor its amount again.
  EXPECT_EQ(Cell(w, 5, 3), "33,000");
  EXPECT_EQ(Cell(w, 6, 3), "20,000");
  EXPECT_EQ(Cell(w, 4, 4), "0");  // A's April payment, not A again
  EXPECT_EQ(Cell(w, 6, 4), "10,000");
  EXPECT_EQ(Cell(w, 27, 4), "3,000");
  EXPECT_EQ(Total(w, 4), "2");
  // The same sum as under the return basis, now spread over the months of the payments.
  EXPECT_EQ(Total(w, 6), "130,000");
  EXPECT_EQ(Cell(w, 22, 4), "8,000");  // revenue by its own date
}

TEST_F(RentMonthSumTest, BranchTabsAndABranchUser) {
  auto& w = Open();
  w.TabControl->ClickTab(1);  // the head office: A and B, its sale
  EXPECT_EQ(Total(w, 4), "2");
  EXPECT_EQ(Cell(w, 4, 4), "");
  EXPECT_EQ(Total(w, 20), "5,000");
  EXPECT_EQ(Total(w, 22), "0");
  w.TabControl->ClickTab(TabOf(w, "부산지점"));
  EXPECT_EQ(Cell(w, 4, 4), "1");
  EXPECT_EQ(Total(w, 4), "1");
  EXPECT_EQ(Total(w, 20), "7,000");
  EXPECT_EQ(Total(w, 22), "8,000");
  w.TabControl->ClickTab(TabOf(w, "대구지점"));
  EXPECT_EQ(Total(w, 4), "0");
  w.Unload();

  LoginAs(0, "0", 2);
  auto& b = Open();
  // A branch user sees the tabs of the other branches, but the user's branch still limits the
  // query, so those tabs total 0 and open no detail.
  EXPECT_EQ(b.TabControl->count(), 4);  // every branch keeps its tab
  EXPECT_EQ(Total(b, 4), "1");
  EXPECT_EQ(Total(b, 20), "7,000");
  for (const QString& other : {QStringLiteral("본 사"), QStringLiteral("대구지점")}) {
    b.TabControl->ClickTab(TabOf(b, other));
    for (int c : {4, 5, 6, 20, 22}) EXPECT_EQ(Total(b, c), "0") << other.toStdString() << c;
    b.fpSpread_DblClick(4, 4);
    EXPECT_EQ(Detail(), nullptr);
  }
  // Back on the user's own tab the same double-click works, which shows that the tab, not the row,
  // stopped it before.
  b.TabControl->ClickTab(TabOf(b, "부산지점"));
  EXPECT_EQ(Cell(b, 22, 4), "8,000");
  b.fpSpread_DblClick(4, 4);
  ASSERT_NE(Detail(), nullptr);
  EXPECT_EQ(Listed(), 1);
}

TEST_F(RentMonthSumTest, AnEmptyYearAndTheYearSteps) {
  auto& w = Open();
  w.BtnMoveMonth_Click(0);
  EXPECT_EQ(w.PlMonth->text(), "2023년");
  EXPECT_EQ(w.PlMonth->property("Tag").toString(), "2023");
  EXPECT_EQ(w.TabControl->tabText(0), "    2023년도    ");
  // Figures of an empty year read 0 in the panels, while the month cells below stay blank.
  EXPECT_EQ(Panels(w), (QStringList{"매출건수 : 0건", "매출금액 : 0원", "입금금액 : 0원", "미수금액 : 0원",
                                    "부 가 세 : 0원"}));
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(Cell(w, 4, m), "") << m;
  Basis(w, 3);  // B was ordered in December 2023
  EXPECT_EQ(Cell(w, 4, 12), "1");
  EXPECT_EQ(Total(w, 4), "1");
  // The step keeps the chosen basis: B's December belongs to 2023 and is gone, and February shows
  // the reservations of 2024.
  w.BtnMoveMonth_Click(1);
  EXPECT_EQ(w.PlMonth->text(), "2024년");
  EXPECT_EQ(Cell(w, 4, 12), "");
  EXPECT_EQ(Cell(w, 4, 2), "2");  // A and the reservation R
}

TEST_F(RentMonthSumTest, MonthKeysOutsideTheYearsTwelveMonthsHaveNoRow) {
  EXPECT_EQ(statistics::MonthRowOf("2024-03", 2024), 3);
  EXPECT_EQ(statistics::MonthRowOf("2024-12", 2024), 12);
  // A key must be the four-digit year, a hyphen and two digits from 01 to 12, in the year asked
  // for; anything else gives 0, meaning no row.
  for (const char* key : {"2024-00", "2024-13", "2023-03", "", "2024-3", "2024-ab", "202403"})
    EXPECT_EQ(statistics::MonthRowOf(key, 2024), 0) << key;
  // An order returned on a malformed date is counted in no month.
  Exec("INSERT INTO RentOrder (RentKey, RStatus, RType, RTaxType, RentToTalAmt, S_Dt, E_Dt, OrderDt, CustCd) "
       "VALUES (9, '3', '0', '0', 777, '2024-01-01', '2024-1X-02', '2024-01-01', 1)");
  auto& w = Open();
  EXPECT_EQ(Total(w, 4), "3");
}

TEST_F(RentMonthSumTest, TheDetailOfAMonthKeepsTheTabTheCategoryAndTheBasis) {
  auto& w = Open();
  w.fpSpread_DblClick(1, 3);  // March returns: A and B
  ASSERT_NE(Detail(), nullptr);
  EXPECT_TRUE(Detail()->isVisible());
  EXPECT_EQ(Listed(), 2);
  w.CbGood->setCurrentIndex(w.CbGood->findData(1));  // 가전: A alone
  w.BtnSerch_Click();
  EXPECT_EQ(Cell(w, 4, 3), "1");
  // Button 0 opens the detail of the active row, as a double-click does. A's key, 1, confirms that
  // the category reached the detail.
  w.fpSpread->SetActiveCell(4, 3);
  w.BtnFunc_Click(0);
  EXPECT_EQ(Listed(), 1);
  EXPECT_EQ(Detail()->fpSpreadRent->GetText(1, 1), "1");

  w.CbGood->setCurrentIndex(0);
  Basis(w, 3);  // February's reservations: A and R
  w.fpSpread_DblClick(1, 2);
  EXPECT_EQ(Listed(), 2);

  // A month without orders and the totals row open nothing.
  Detail()->Unload();
  w.fpSpread_DblClick(1, 7);
  w.fpSpread_DblClick(1, 13);
  w.fpSpread_DblClick(1, 0);
  EXPECT_EQ(Detail(), nullptr);
  EXPECT_TRUE(Messages().empty());

  Basis(w, 2);
  w.fpSpread_DblClick(1, 3);
  // One message in all: the empty rows above were passed over silently, and the settlement basis
  // alone is refused with a text.
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(LastMessage().title, "매출현황");
  EXPECT_EQ(LastMessage().text,
            "상세보기 : 입금일 기준 또는 정산월 기준의 상세보기는 수납내역에서 확인 하시길 바랍니다.");
  EXPECT_EQ(Detail(), nullptr);
}

TEST_F(RentMonthSumTest, ColumnGroupsAreRememberedAndTheRateViewKeepsThem) {
  // V1 is absent, so its box starts ticked and the click below clears it, hiding columns 11 and
  // 12.
  WriteRurEzez("[VIEW]\r\nV0=1\r\n");
  auto& w = Open();
  Spread* s = w.fpSpread;
  w.CheckView(1)->click();
  EXPECT_TRUE(s->IsColHidden(11));
  EXPECT_TRUE(s->IsColHidden(12));
  EXPECT_EQ(s->GetText(4, 3), "2");  // no search: the figures stay
  w.Unload();
  // The state of the boxes is written on unload, so it is read back only after that.
  EXPECT_EQ(ReadIni("VIEW", "V1", RurEzezIni()), "0");
  EXPECT_EQ(ReadIni("VIEW", "V0", RurEzezIni()), "1");

  auto& again = Open();
  s = again.fpSpread;
  EXPECT_FALSE(again.CheckView(1)->isChecked());
  EXPECT_TRUE(s->IsColHidden(11));
  EXPECT_TRUE(s->IsColHidden(12));
  again.ChkRate->click();
  for (int c = 2; c <= 35; ++c) EXPECT_TRUE(s->IsColHidden(c)) << c;
  EXPECT_FALSE(s->IsColHidden(1));
  EXPECT_FALSE(s->IsColHidden(36));
  again.ChkRate->click();
  EXPECT_FALSE(s->IsColHidden(5));
  EXPECT_FALSE(s->IsColHidden(9));
  EXPECT_TRUE(s->IsColHidden(11));  // as its box says
  EXPECT_TRUE(s->IsColHidden(2));
  EXPECT_EQ(s->GetText(4, 3), "2");
  again.Unload();

  // With no file to begin with, changing a box and closing must not create one.
  QFile::remove(RurEzezIni());
  auto& none = Open();
  EXPECT_TRUE(none.CheckView(1)->isChecked());
  none.CheckView(1)->click();
  none.Unload();
  EXPECT_FALSE(QFile::exists(RurEzezIni()));
}

TEST_F(RentMonthSumTest, WithoutTheReadRightTheTabsAreBuiltAndNoFigureShows) {
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, UseType) VALUES (7, '박담당', 'park', '0')");
  // Both rights are 0, so that searching and printing can each be seen to be refused.
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsPrint) VALUES (7, 'F0000', '0', '0')");
  LoginAs(7, "1");
  // The rights are loaded over an open connection after the login and before the window opens,
  // since the first search already asks for them.
  DBOpenConnection();
  LoadUserRights();
  DBCloseAll();
  auto& w = Open();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_TRUE(LastMessage().text.contains("[조회권한]")) << LastMessage().text.toStdString();
  EXPECT_EQ(w.TabControl->count(), 4);
  // The search was refused, so even the totals are blank instead of 0 and the panel shows its bare
  // caption.
  EXPECT_EQ(Total(w, 4), "");
  EXPECT_EQ(w.PlMain(0)->text(), "매출건수");
  w.fpSpread_DblClick(1, 3);
  EXPECT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Detail(), nullptr);
  // F6 counts as handled even though printing is refused; the refusal is told by the message.
  EXPECT_TRUE(w.Form_KeyDown(Qt::Key_F6, {}));
  EXPECT_TRUE(LastMessage().text.contains("[출력권한]")) << LastMessage().text.toStdString();
}

TEST_F(RentMonthSumTest, KeysAndTheClosingButton) {
  auto& w = Open();
  // A false figure is planted so that the 2 can only come back through a new search.
  w.fpSpread->SetText(4, 3, "999");
  EXPECT_TRUE(w.Form_KeyDown(Qt::Key_F5, {}));
  EXPECT_EQ(Cell(w, 4, 3), "2");
  EXPECT_TRUE(w.Form_KeyDown(Qt::Key_Escape, {}));
  EXPECT_EQ(forms::Find("frmRentMonthSum"), nullptr);
}

}  // namespace
