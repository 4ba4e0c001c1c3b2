/*
 * Puts orders and payments into the database with SQL, opens the arrears window and compares its
 * grid, panels, tabs and messages with literal values. Opening the window already loads the list,
 * so a test writes its orders first and changes filters afterwards. Orders are followed by the key
 * the helper returns, and the last grid row is the total row, which the key comparison drops. Two
 * tests drive the promised-date dialog from inside a modal callback while the list's command is
 * still running. The last one runs the list's static queries on a connection it opens itself,
 * without a window.
 */
#include "billing/frmRenterDelay.h"

#include "billing/dlgUpdatePaying.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ListQuery.h"
#include "platform/forms/MonthView.h"
#include "platform/forms/TabControl.h"
#include "rental_lists/RentalListTestFixture.h"
#include "tests/support/TypeText.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

using namespace vb;
using testsupport::TypeText;

namespace {

// Adds to the shared rental list fixture what arrears need: orders with a payment history, and the
// listed keys without their total row.
class ArrearsListTest : public RentalListTest {
 protected:
  void TearDown() override {
    // The dialog goes before the list that opened it, and both before the base fixture takes down
    // what they use. A form that was not opened in a test is not found and is skipped.
    for (const char* name : {"dlgUpdatePaying", "frmRenterDelay"})
      if (Form* f = forms::Find(QString::fromLatin1(name))) f->Unload();
    RentalListTest::TearDown();
  }
  // An order of `total` with its payments: kinds "0" paid, "1" bill, "2" refund.
  qint64 Order(qint64 total, const QList<QPair<const char*, qint64>>& payments, const QString& type = "0",
               const QString& status = "2") {
    OrderRow o;
    o.total = total;
    o.type = type;
    o.status = status;
    // The order has to exist before its payments, because each insert looks the customer up
    // through the new key.
    const qint64 key = AddOrder(o);
    // One month each: an order holds one unpaid bill a month.
    int month = 0;
    // The counter runs over the payments of one order: the first gets 202401, the sixth 202406.
    // More than twelve would run past a real month.
    for (const auto& [kind, amount] : payments)
      Exec("INSERT INTO OrderPayment (RentKey, CustCd, PayStatus, ReqMonth, PayType, PaidAmt, AdminCd) "
           "VALUES (?, (SELECT CustCd FROM RentOrder WHERE RentKey = ?), ?, ?, 2, ?, 0)",
           {key, key, QString::fromLatin1(kind), QStringLiteral("2024%1").arg(++month, 2, 10, QLatin1Char('0')),
            amount});
    return key;
  }
  // The keys listed, without the total row.
  static QList<qint64> Listed(const frmRenterDelay& w) {
    // An empty list has no total row, hence the check before the last entry is removed.
    QList<qint64> keys = Keys(w);
    if (!keys.isEmpty()) keys.removeLast();
    return keys;
  }
};

// Which rentals owe, and what: the one owed rule of every list.
TEST_F(ArrearsListTest, TheArrearsRuleAndTheTabsByOpenBills) {
  // Received 10,000 less 3,000 refunded leaves 7,000 paid, so 3,000 of the 10,000 total is owed.
  const qint64 refunded = Order(10000, {{"0", 10000}, {"2", 3000}});
  const qint64 paid = Order(10000, {{"0", 10000}});
  // Paid 2,000 beyond the total, which must not show up as a negative debt.
  const qint64 overpaid = Order(10000, {{"0", 12000}});
  // Nothing was paid here either, so status 4 alone keeps the order off the list.
  const qint64 cancelled = Order(10000, {}, "0", "4");
  const qint64 unpaid = Order(20000, {});
  // For type "1" the open bills make up the debt: six times 5,000 is 30,000, whatever the order's
  // own 300,000 says.
  const qint64 sixBills = Order(300000, {{"1", 5000}, {"1", 5000}, {"1", 5000}, {"1", 5000}, {"1", 5000}, {"1", 5000}},
                                "1");
  const qint64 oneBill = Order(300000, {{"0", 5000}, {"1", 7000}}, "1");
  Exec("UPDATE Customer SET JuminNo = '800101-1234567' WHERE CustCd = (SELECT CustCd FROM RentOrder WHERE RentKey = ?)",
       {unpaid});

  auto& w = Open<frmRenterDelay>();
  EXPECT_EQ(w.fpSpread->GetText(11, RowOf(w.fpSpread, unpaid)), "800101-1******");  // a list masks it
  const struct {
    qint64 key;
    bool listed;
    const char* paidText;
    const char* bills;
    const char* owed;
    const char* whole;  // paid and owed: the row adds up
  } cases[] = {
      {refunded, true, "7,000", "0", "3,000", "10,000"},  // the refund is owed again
      {paid, false},
      {overpaid, false},
      {cancelled, false},
      {unpaid, true, "0", "0", "20,000", "20,000"},  // no bills, payments or none: one form
      {sixBills, true, "0", "6", "30,000", "30,000"},
      {oneBill, true, "5,000", "1", "7,000", "12,000"},  // a monthly fee of 300,000 is no total
  };
  // Unlisted cases carry no texts, their pointers being null, so the loop must move on before the
  // cells are compared.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const int row = RowOf(w.fpSpread, c.key);
    ASSERT_EQ(row > 0, c.listed);
    if (!c.listed) continue;
    EXPECT_EQ(w.fpSpread->GetText(13, row), c.paidText);
    EXPECT_EQ(w.fpSpread->GetText(14, row), c.bills);
    EXPECT_EQ(w.fpSpread->GetText(15, row), c.owed);
    EXPECT_EQ(w.fpSpread->GetText(12, row), c.whole);
  }
  // Largest amount owed first; the total row sums the rows.
  EXPECT_EQ(Listed(w), (QList<qint64>{sixBills, unpaid, oneBill, refunded}));
  // The sums come from the four listed rows: 10,000 + 20,000 + 30,000 + 12,000 = 72,000 in column
  // 12, 6 + 1 = 7 bills, and 3,000 + 20,000 + 30,000 + 7,000 = 60,000 owed.
  const int total = w.fpSpread->MaxRows();
  EXPECT_EQ(w.fpSpread->GetText(1, total), QString(14, u' ') + "--  총 미수금액  --");
  EXPECT_EQ(w.fpSpread->GetText(12, total), "72,000");
  EXPECT_EQ(w.fpSpread->GetText(14, total), "7");
  EXPECT_EQ(w.fpSpread->GetText(15, total), "60,000");
  EXPECT_EQ(w.PlMain(0)->text(), "미수건수 : 4 건");
  EXPECT_EQ(w.PlMain(1)->text(), "미수금액 : 60,000 원");

  ASSERT_EQ(w.TabControl->count(), 7);
  EXPECT_EQ(w.TabControl->tabText(0), "      전  체      ");
  EXPECT_EQ(w.TabControl->tabText(6), "     6회 이상     ");
  const struct {
    int tab;
    QList<qint64> keys;
  } tabs[] = {{1, {oneBill}}, {5, {}}, {6, {sixBills}}, {0, {sixBills, unpaid, oneBill, refunded}}};
  // Orders that owe without an open bill, such as the unpaid and the refunded one, appear under
  // tab 0 alone. Going back to tab 0 at the end proves that a tab's narrowing is lifted again.
  for (const auto& t : tabs) {
    SCOPED_TRACE(t.tab);
    w.TabControl->ClickTab(t.tab);
    EXPECT_EQ(Listed(w), t.keys);
  }
  // With no match even the total row is missing, and the panels show their zero texts, which are
  // worded differently from the filled ones.
  w.TabControl->ClickTab(5);
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
  EXPECT_EQ(w.PlMain(0)->text(), "미납건수 : 0건");
  EXPECT_EQ(w.PlMain(1)->text(), "미납금액 : 0원");
}

TEST_F(ArrearsListTest, SearchTypeAndThePromisedDayFilter) {
  const qint64 a = Order(10000, {});
  const qint64 b = Order(20000, {}, "4");
  Exec("UPDATE RentOrder SET PayDting = '2024-05-20', Remark = '50%할인' WHERE RentKey = ?", {a});
  auto& w = Open<frmRenterDelay>();
  EXPECT_EQ(Listed(w), (QList<qint64>{b, a}));

  // Choosing a type lists again by itself; the dates and the search text below are followed by the
  // search button.
  w.CbType->setCurrentIndex(w.CbType->findText("기타"));
  EXPECT_EQ(Listed(w), QList<qint64>{b});
  w.CbType->setCurrentIndex(0);

  w.CbDays->setCurrentIndex(w.CbDays->findText("입금예정일"));
  // The same day at both ends still finds the order, so the range includes its limits. The other
  // order has no promised day and drops out.
  w.DtpDt(0)->setDate(QDate(2024, 5, 20));
  w.DtpDt(1)->setDate(QDate(2024, 5, 20));
  w.BtnSerch_Click();
  EXPECT_EQ(Listed(w), QList<qint64>{a});
  // The date kind is cleared so that the text searches below are narrowed by the text alone.
  w.CbDays->setCurrentIndex(0);

  // The search text is a text, not a pattern.
  w.CbSerch->setCurrentIndex(w.CbSerch->findText("비고사항"));
  // Read as a pattern, "0_" would match the "0%" inside "50%할인"; read as text it matches nothing.
  const struct {
    const char* text;
    QList<qint64> keys;
  } cases[] = {{"50%", {a}}, {"%", {a}}, {"0_", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    w.TxtSerch->setText(QString::fromUtf8(c.text));
    w.BtnSerch_Click();
    EXPECT_EQ(Listed(w), c.keys);
  }
}

TEST_F(ArrearsListTest, ThePromisedDateIsSavedAndTheListShowsIt) {
  const qint64 key = Order(10000, {});
  Exec("UPDATE Customer SET CorpNm = '길동상사' WHERE CustCd = (SELECT CustCd FROM RentOrder WHERE RentKey = ?)", {key});
  Exec("UPDATE RentOrder SET PayDtRemark = '월말 입금' WHERE RentKey = ?", {key});
  auto& w = Open<frmRenterDelay>();
  // Nothing on the total row.
  w.fpSpread->SetActiveCell(1, 2);
  // One order fills row 1, which makes row 2 the total row. The command must neither open the
  // dialog nor show a message there.
  ClearMessages();
  w.BtnFunc_Click(1);
  EXPECT_TRUE(Messages().isEmpty());

  w.fpSpread->SetActiveCell(1, 1);
  // The callback has to be registered before the command is clicked, because the click does not
  // return until the dialog closes. It captures by reference, so the key and the window must
  // outlive that click.
  OnModal("dlgUpdatePaying", [&](Form& form) {
    auto& d = static_cast<dlgUpdatePaying&>(form);
    EXPECT_EQ(d.PLGoodNm->text(), "홍길동 (길동상사)");
    EXPECT_EQ(d.txtReason->toPlainText(), "월말 입금");
    // No stored date: the box is empty and the save asks for one.
    EXPECT_EQ(d.txtUpdate(0)->text(), "");
    d.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().text, "입금예정일은(는) 필수항목입니다. 반드시 입력하여 주십시오.");
    EXPECT_TRUE(Scalar("SELECT PayDting FROM RentOrder WHERE RentKey = ?", {key}).isNull());
    // The calendar starts at today; a day chosen there fills the box.
    d.BtnDtSelect_Click();
    EXPECT_EQ(d.monthView->selectedDate(), QDate(2024, 5, 10));
    d.MonthView_DateClick(QDate(2024, 3, 5));
    EXPECT_EQ(d.txtUpdate(0)->text(), "2024-03-05");
    d.txtReason->clear();
    d.BtnFunc_Click(0);
  });
  ClearMessages();
  w.BtnFunc_Click(1);
  // The two messages are the one asking for the missing date, raised inside the callback, and the
  // one confirming the save.
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_EQ(LastMessage().title, "입금예정일 수정완료");
  EXPECT_EQ(LastMessage().text, "정상적으로 2024-03-05일에 대한 입금예정일을 수정 하였습니다.");
  // Read from the table and not from the grid, so the save itself is checked. The edit time is
  // compared to the minute, its first 16 characters.
  const auto row = Query("SELECT PayDting, PayDtRemark, UpdateAdminCd, EditDt FROM RentOrder WHERE RentKey = ?", {key});
  EXPECT_EQ(row.rows[0][0].toString(), "2024-03-05");
  EXPECT_TRUE(row.rows[0][1].isNull());  // an empty reason is no reason
  EXPECT_TRUE(row.rows[0][2].isNull());  // the master login
  EXPECT_EQ(row.rows[0][3].toString().left(16), "2024-05-10 14:30");
  // The list was refreshed and comes back to the row.
  EXPECT_EQ(w.fpSpread->GetText(19, 1), "2024-03-05");
  EXPECT_EQ(w.fpSpread->GetText(20, 1), "");
  EXPECT_EQ(w.fpSpread->ActiveRow(), 1);
}

TEST_F(ArrearsListTest, APromiseForARentalRemovedMeanwhileIsNoSave) {
  const qint64 key = Order(10000, {});
  auto& w = Open<frmRenterDelay>();
  w.fpSpread->SetActiveCell(1, 1);
  OnModal("dlgUpdatePaying", [&](Form& form) {
    auto& d = static_cast<dlgUpdatePaying&>(form);
    d.btnMonthView_Click(0);  // today
    EXPECT_EQ(d.txtUpdate(0)->text(), "2024-05-10");
    // Korean counts two bytes: the reason stops at 100 bytes.
    TypeText(d.txtReason, QString(60, u'가'));
    EXPECT_EQ(d.txtReason->toPlainText(), QString(50, u'가'));
    // The order disappears while the dialog is open, so the save finds nothing to update. That
    // must give one message other than the success one and leave the dialog loaded, still tied to
    // its list.
    Exec("DELETE FROM RentOrderSub WHERE RentKey = ?", {key});
    Exec("DELETE FROM RentOrder WHERE RentKey = ?", {key});
    ClearMessages();
    d.BtnFunc_Click(0);
    EXPECT_EQ(Messages().size(), 1);
    EXPECT_NE(LastMessage().title, "입금예정일 수정완료");
    EXPECT_TRUE(d.IsLoaded());
    EXPECT_EQ(d.pFrm, "frmRenterDelay");
    d.BtnFunc_Click(1);
  });
  w.BtnFunc_Click(1);
  // A closed dialog may be gone from the registry or still be there unloaded; either is accepted.
  Form* d = forms::Find("dlgUpdatePaying");
  EXPECT_FALSE(d && d->IsLoaded());
}

}  // namespace

TEST_F(ArrearsListTest, TheListPagesItsOrdersAndTotalsThemAll) {
  QList<qint64> keys;
  // Amounts rise with i, and prepending puts the newest first, so the keys already stand in the
  // list's order. The sum is 1,000 × 32 × 33 / 2 = 528,000.
  for (int i = 1; i <= 32; ++i) keys.prepend(Order(1000 * i, {}));
  auto& w = Open<frmRenterDelay>();
  // Largest owed first, thirty a page; the total row and the panels are of all 32.
  auto check = [&](const QList<qint64>& listed) {
    EXPECT_EQ(Listed(w), listed);
    const int total = w.fpSpread->MaxRows();
    EXPECT_EQ(w.fpSpread->GetText(12, total), "528,000");
    EXPECT_EQ(w.fpSpread->GetText(15, total), "528,000");
    EXPECT_EQ(w.PlMain(0)->text(), "미수건수 : 32 건");
    EXPECT_EQ(w.PlMain(1)->text(), "미수금액 : 528,000 원");
  };
  check(keys.mid(0, 30));
  ASSERT_EQ(w.cbPage->count(), 2);
  EXPECT_TRUE(w.cmdMovePage(1)->isEnabled());
  w.cmdMovePage_Click(1);
  // Page two holds the two smallest debts, 2,000 and 1,000, yet the total row and panels stay as
  // they were.
  check(keys.mid(30));
  EXPECT_FALSE(w.cmdMovePage(1)->isEnabled());
  w.cbViewCount->setCurrentIndex(w.cbViewCount->findText("전체"));
  w.cbViewCount_Click();
  check(keys);
}

// The list's query alone, as the window runs it: each value under its
// caption, and the search fields, date kinds, tabs and type narrowing it.
TEST_F(ArrearsListTest, TheQueryReadsTheOrdersWithoutAWindow) {
  const qint64 a = Order(10000, {});
  const qint64 b = Order(300000, {{"0", 2000}, {"1", 5000}}, "1");
  Exec("UPDATE Customer SET CorpNm = '길동상사' WHERE CustCd = (SELECT CustCd FROM RentOrder WHERE RentKey = ?)", {a});
  Exec("UPDATE RentOrder SET PayDting = '2024-05-20', PayDtRemark = '월말 입금' WHERE RentKey = ?", {b});
  const listcolumns::Columns table = frmRenterDelay::Columns();
  const listcolumns::Columns grid = listcolumns::GridColumns(table);
  auto under = [&](const QStringList& row, const QString& caption) {
    // The grid index also reads the row, so the grid's columns must lead the table, ahead of
    // entries that serve searches alone.
    for (int i = 0; i < grid.size(); ++i)
      if (grid[i].caption == caption) return row.value(i);
    ADD_FAILURE() << caption.toStdString();
    return QString();
  };
  auto keys = [&](const QList<QStringList>& rows) {
    QList<qint64> out;
    // ColumnWith counts from 1 as the grid does, the row's list from 0.
    for (const QStringList& r : rows) out << r.value(listcolumns::ColumnWith(table, listcolumns::Key) - 1).toLongLong();
    return out;
  };
  frmRenterDelay::Filter all;
  all.page.lastRow = 30;
  // No window is there to open a connection, so the test opens one and closes it at the end.
  ASSERT_TRUE(DBOpenConnection());
  const QList<QStringList> rows = listquery::Rows(frmRenterDelay::Query(all), table);
  ASSERT_EQ(keys(rows), (QList<qint64>{a, b}));
  const struct {
    const char* caption;
    QString a, b;
  } cells[] = {{"계약번호", "R1", "R1"},          {"고객성명", "홍길동", "홍길동"},
               {"사업자명", "길동상사", ""},      {"입금금액", "0", "2000"},
               {"미납횟수", "0", "1"},            {"미납금액", "10000", "5000"},
               {"입금예정일", "", "2024-05-20"}, {"미납사유", "", "월말 입금"}};
  for (const auto& c : cells) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(under(rows[0], c.caption), c.a);
    EXPECT_EQ(under(rows[1], c.caption), c.b);
  }

  const struct {
    const char* what;
    std::function<void(frmRenterDelay::Filter&)> narrow;
    QList<qint64> keys;
  } filters[] = {
      {"the business name", [](auto& f) { f.search = {0, "상사"}; }, {a}},
      {"the goods", [](auto& f) { f.search = {2, "캠코더"}; }, {a, b}},
      {"the remark", [](auto& f) { f.search = {4, "없음"}; }, {}},
      {"the promised day", [](auto& f) { f.search = {0, "", 1, QDate(2024, 5, 20), QDate(2024, 5, 20)}; }, {b}},
      {"the registration day", [](auto& f) { f.search = {0, "", 4, QDate(2024, 5, 20), QDate(2024, 5, 20)}; }, {}},
      {"one open bill", [](auto& f) { f.tab = 1; }, {b}},
      {"the monthly rentals", [](auto& f) { f.type = "1"; }, {b}},
  };
  for (const auto& c : filters) {
    SCOPED_TRACE(c.what);
    // Each case narrows a fresh copy, so no filter carries over into the next.
    frmRenterDelay::Filter f = all;
    c.narrow(f);
    EXPECT_EQ(keys(listquery::Rows(frmRenterDelay::Query(f), table)), c.keys);
  }
  // The totals are of every matching order, whatever the page.
  frmRenterDelay::Filter first = all;
  first.page.lastRow = 1;
  EXPECT_EQ(keys(listquery::Rows(frmRenterDelay::Query(first), table)), QList<qint64>{a});
  const listquery::Query totals = frmRenterDelay::TotalsQuery(first);
  QVariantList sums;
  ASSERT_TRUE(DBReadRows(totals.Text(), totals.args, [&](const adodb::Cursor& row) {
    for (int c = 0; c < 5; ++c) sums << row.Int(c);
  }));
  // Count, whole amount, paid, bills, owed: 10,000 + 7,000 = 17,000 and 10,000 + 5,000 = 15,000,
  // although the page holds one order.
  EXPECT_EQ(sums, (QVariantList{2, 17000, 2000, 1, 15000}));
  DBCloseAll();
}
