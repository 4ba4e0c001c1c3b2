// The trade ledger: its filters (text, kind, period, branch), the four
// totals, and a delete that takes the trade's cash-book entry with it.
#include "partners/PartnerTest.h"
#include "partners/frmCompanyTrade.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace vb;

namespace {

// The trades of these tests are dated around December 2026, so the fixed clock decides which of
// them a freshly opened ledger lists.
class TradeLedgerTest : public PartnerTest {
 protected:
  void SetUp() override {
    PartnerTest::SetUp();
    FixClock("2026-12-20 10:00");
  }
  // Loading and activating runs the first search, so trades, stamps and the login must be in place
  // before this call.
  frmCompanyTrade& Open() {
    auto& f = forms::Get<frmCompanyTrade>();
    f.Load();
    f.Activate();
    return f;
  }
  // Column 1 holds the trade's key. The keys come in grid order, so comparing them checks the
  // sorting as well as the filter.
  QStringList Keys(frmCompanyTrade& f) {
    QStringList keys;
    for (int r = 1; r <= f.fpSpread->MaxRows(); ++r) keys << f.fpSpread->GetText(1, r);
    return keys;
  }
};

}  // namespace

TEST_F(TradeLedgerTest, TheFiltersNarrowTheListOnEveryEngine) {
  // One partner's number is stored with dashes and the other's without. The cases below type each
  // the opposite way, so both sides have to be compared without dashes.
  const qint64 hanbit = AddPartner("한빛상사", QVariant(), "123-45-67890");
  const qint64 daehan = AddPartner("대한렌탈", QVariant(), "2208162517");
  const QString a = QString::number(AddTrade(hanbit, "1", 1000, 0, "2026-12-01"));
  const QString b = QString::number(AddTrade(hanbit, "0", 2000, 500, "2026-12-15"));
  const QString c = QString::number(AddTrade(daehan, "0", 4000, 0, "2026-11-30"));
  Exec("UPDATE CompanyTrade SET TradeRemark = '100% 선납' WHERE CTradeCd = ?", {c});
  // The two stamps lie one second apart across midnight. A period ending on 10 December must keep
  // the first, although it is later than 00:00 of that day, and drop the second.
  Exec("UPDATE CompanyTrade SET RegDt = '2026-12-10 23:59:59' WHERE CTradeCd = ?", {a});
  Exec("UPDATE CompanyTrade SET RegDt = '2026-12-11 00:00:00' WHERE CTradeCd = ?", {b});
  auto& f = Open();
  EXPECT_EQ(Keys(f), (QStringList{b, a}));  // this month by trade date, newest first

  // The numbers are the indexes of the controls: days 0 applies no period and 2 goes by the RegDt
  // stamp. Tab 1 is purchases (stored type "1") and tab 2 sales (stored type "0"), so a tab's
  // index is not the stored type.
  struct Case {
    const char* what;
    int field;
    QString text;
    int days;
    QDate from, to;
    int tab;
    QStringList keys;
  };
  const QDate dec1(2026, 12, 1), dec10(2026, 12, 10), dec20(2026, 12, 20);
  const Case cases[] = {
      {"no period", 0, "", 0, dec1, dec20, 0, {b, a, c}},
      {"partner name", 0, "한빛", 0, dec1, dec20, 0, {b, a}},
      {"blanks add nothing", 0, "   ", 0, dec1, dec20, 0, {b, a, c}},
      {"number with dashes", 1, "220-81-62517", 0, dec1, dec20, 0, {c}},
      {"number without dashes", 1, "1234567890", 0, dec1, dec20, 0, {b, a}},
      {"a percent sign is a letter", 2, "100%", 0, dec1, dec20, 0, {c}},
      {"sales tab", 0, "", 0, dec1, dec20, 2, {b, c}},
      {"purchases tab", 0, "", 0, dec1, dec20, 1, {a}},
      {"the whole to-day of the stamp", 0, "", 2, dec1, dec10, 0, {a}},
      {"from after to", 0, "", 1, dec20, dec1, 0, {}},
  };
  // One form serves all cases, so each pass sets every filter again; a control left out here would
  // carry its value into the next case.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    f.CbSerch->setCurrentIndex(k.field);
    f.TxtSerch->setText(k.text);
    f.CbDays->setCurrentIndex(k.days);
    f.DtpDt(0)->SetDate(k.from);
    f.DtpDt(1)->SetDate(k.to);
    f.TabControl->SetTab(k.tab);
    f.BtnSerch_Click();
    EXPECT_EQ(Keys(f), k.keys);
  }
}

// Amounts and paid sums add up whatever the kind, but the open sum is signed: sales open 1000 -
// 400 = 600, purchases open (5000 - 1000) + 700 = 4700, and 600 - 4700 = -4100.
TEST_F(TradeLedgerTest, TheTotalsWeighSalesAgainstPurchases) {
  const qint64 corp = AddPartner("한빛상사");
  AddTrade(corp, "0", 1000, 400, "2026-12-02");
  AddTrade(corp, "1", 5000, 1000, "2026-12-03");
  AddTrade(corp, "1", 700, QVariant(), "2026-12-04");  // nothing paid: all of it open
  auto& f = Open();
  EXPECT_EQ(f.PlMain(0)->text(), "거래건수 : 3건");
  EXPECT_EQ(f.PlMain(1)->text(), "거래금액 : 6,700원");
  EXPECT_EQ(f.PlMain(2)->text(), "처리금액 : 1,400원");
  EXPECT_EQ(f.PlMain(3)->text(), "잔여금액 : -4,100원");

  // A search that finds nothing must put the totals back to zero, not leave those of the last
  // list.
  f.TxtSerch->setText("없는거래처");
  f.BtnSerch_Click();
  EXPECT_EQ(f.PlMain(0)->text(), "거래건수 : 0건");
  EXPECT_EQ(f.PlMain(3)->text(), "잔여금액 : 0원");
  // Emptied first, so that the check below sees only what the two clicks say.
  ClearMessages();
  f.BtnFunc_Click(1);  // nothing to edit on an empty grid
  f.BtnFunc_Click(2);
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(TradeLedgerTest, ABranchUserSeesTheBranchTradesOnly) {
  Exec("INSERT INTO Agent (AgentNm, AgStatus) VALUES ('부산점', '1')");
  // Reads back the key of the branch just inserted, which works because no other branch is added
  // in between.
  const int branch = Scalar("SELECT MAX(AgentCd) FROM Agent").toInt();
  const qint64 corp = AddPartner("한빛상사");
  const QString own = QString::number(AddTrade(corp, "0", 1000, 0, "2026-12-02"));
  AddTrade(corp, "0", 2000, 0, "2026-12-03");
  Exec("UPDATE CompanyTrade SET AgentCd = ? WHERE CTradeCd = ?", {branch, own});
  // The login comes before the form opens, since the first search already narrows by the user's
  // branch. The second trade was not moved to that branch and must stay out.
  LoginAs(0, "0", branch);
  auto& f = Open();
  EXPECT_EQ(Keys(f), QStringList{own});
  EXPECT_EQ(f.fpSpread->GetText(15, 1), "부산점");
}

TEST_F(TradeLedgerTest, ADeleteRemovesTheTradeAndItsCashEntry) {
  const qint64 corp = AddPartner("한빛상사");
  Exec("INSERT INTO CashPayment (CashDt, CashType, CashIAmt) VALUES ('2026-12-05', '0', 1000)");
  // Read before the second entry is inserted, so the highest key is still that of the entry the
  // trade will name. The second entry belongs to no trade and is there to survive the delete.
  const qint64 cash = Scalar("SELECT MAX(CashCd) FROM CashPayment").toLongLong();
  Exec("INSERT INTO CashPayment (CashDt, CashType, CashIAmt) VALUES ('2026-12-05', '0', 5)");
  AddTrade(corp, "0", 1000, 1000, "2026-12-05", cash);
  auto& f = Open();
  f.fpSpread->SetActiveCell(1, 1);
  // The answer is queued ahead of the click, because the delete asks its question before the click
  // returns.
  Answer(vbYes);
  f.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "삭제완료 : 정상적으로 해당 일시에 대한 거래내역이 삭제 되었습니다.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CompanyTrade").toInt(), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment WHERE CashCd = ?", {cash}).toInt(), 0);
  // Together with the check above this proves that just the linked entry went: one of the two is
  // left, and it is not the trade's.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment").toInt(), 1);
  EXPECT_EQ(f.fpSpread->MaxRows(), 0);
}

// The ledger's query read without its window: each value under its caption,
// narrowed by the trade item and the branch chosen as plain values.
TEST_F(TradeLedgerTest, TheQueryReadsTheTradesWithoutTheWindow) {
  Exec("INSERT INTO Agent (AgentNm, AgStatus) VALUES ('부산점', '1')");
  const qint64 branch = Scalar("SELECT MAX(AgentCd) FROM Agent").toLongLong();
  const qint64 rent = AddCode("02", "임대료");
  const qint64 corp = AddPartner("한빛상사");
  const QString a = QString::number(AddTrade(corp, "0", 3000, 1000, "2026-12-02"));
  const QString b = QString::number(AddTrade(corp, "1", 700, QVariant(), "2026-12-04"));
  // Trade a alone gets the item and the branch, so either filter by itself has to single it out.
  Exec("UPDATE CompanyTrade SET TradeCd = ?, AgentCd = ? WHERE CTradeCd = ?", {rent, branch, a});

  const listcolumns::Columns& table = frmCompanyTrade::Columns();
  // ColumnOf counts from 1 as the grid does, while a row of the query is a list counted from 0.
  const auto at = [&](const char* field) { return listcolumns::ColumnOf(table, field) - 1; };
  // A case names only the fields it filters by and the rest keep their defaults. The empty filter
  // therefore also proves that the defaults narrow nothing.
  const struct {
    const char* what;
    frmCompanyTrade::Filter filter;
    QStringList keys;
  } cases[] = {
      {"every trade", {}, {b, a}},
      {"the trade item", {.item = rent}, {a}},
      {"the branch", {.branch = branch}, {a}},
      {"sales", {.tab = 2}, {a}},
      {"the partner's name", {.search = {.field = 0, .text = "한빛"}, .tab = 1}, {b}},
  };
  // No form is there to open the connection, so the test opens it itself and closes it at the end.
  ASSERT_TRUE(DBOpenConnection());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QStringList keys;
    for (const QStringList& row : listquery::Rows(frmCompanyTrade::Query(c.filter), table)) keys << row[at("CTradeCd")];
    EXPECT_EQ(keys, c.keys);
  }
  const QList<QStringList> rows = listquery::Rows(frmCompanyTrade::Query({.item = rent}), table);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0][at("TradeTypeNm")], "매출");
  EXPECT_EQ(rows[0][at("CorpNm")], "한빛상사");
  EXPECT_EQ(rows[0][at("TradeNm")], "임대료");
  EXPECT_EQ(rows[0][at("AgentNm")], "부산점");
  // 3000 less the 1000 paid. The separators are taken out so that the number is checked and not
  // its format.
  EXPECT_EQ(QString(rows[0][at("OpenAmt")]).remove(u','), "2000");
  DBCloseAll();
}
