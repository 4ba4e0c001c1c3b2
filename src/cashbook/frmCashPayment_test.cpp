/*
 * Tests the cash book list in two ways: through its window, with grid, combos, balance panel and
 * message boxes, and through its static queries with no window at all. A window test inserts
 * entries, opens the window, which lists the current day, and then works the controls as a user
 * would. Replies to message boxes and handlers for dialogs are set before the click that needs
 * them, because the click runs until they are closed. The grid ends in a totals row whenever it
 * has entries, so its row count is one more than the entries listed.
 */
#include "cashbook/frmCashPayment.h"

#include "cashbook/CashBook.h"
#include "cashbook/dlgUpdateCash.h"
#include "core/DBConnect.h"
#include "core/ListWindow.h"
#include "platform/db/Ado.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace vb;

namespace {

class CashListTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    FixClock(QStringLiteral("2024-03-05 10:20"));
    Exec("INSERT INTO Agent (AgentCd, AgentNm, AgStatus) VALUES (3, '부산지점', '0'), (4, '대구지점', '0')");
    // The hook collects each reported title and count as "title:count". It captures this fixture,
    // so the earlier hook is kept and put back in TearDown; left in place it would point to a
    // destroyed object.
    previousHook_ = SetRecordCountHook([this](const QString& title, qint32 count, qint32) {
      counts_ << title + u':' + QString::number(count);
    });
  }
  void TearDown() override {
    // The window goes first, while the hook it may report to is still valid.
    if (auto* f = forms::Find("frmCashPayment")) f->Unload();
    SetRecordCountHook(previousHook_);
    MarrowbyTest::TearDown();
  }
  // One entry; income when `in` is given, expense otherwise.
  qint64 Add(const QString& day, int item, const QVariant& in, const QVariant& out, const QVariant& payType = 63,
             const QVariant& agent = {}, const QString& remark = "메모", const QVariant& rentKey = {}) {
    // Amounts and keys left empty are stored as NULL, and so are the tax and the staff member. The
    // registration time is 09:00 on the entry's own day, so both date kinds agree until a test
    // changes one.
    Exec("INSERT INTO CashPayment (CashDt, CashType, CashTypeCd, CashIAmt, CashOAmt, TaxAmt, CashPayType, CashTargetNm, "
         "Remark, RentKey, AgentCd, AdminCd, RegDt) VALUES (?, ?, ?, ?, ?, NULL, ?, '대상', ?, ?, ?, NULL, ?)",
         {day, in.isValid() ? "0" : "1", item, in, out, payType, remark, rentKey, agent, day + " 09:00:00"});
    // The highest key is the new entry's, as nothing else inserts between the two statements.
    return Scalar("SELECT MAX(CashCd) FROM CashPayment").toLongLong();
  }
  frmCashPayment& Open() {
    auto& w = forms::Get<frmCashPayment>();
    w.Load();
    w.Activate();
    return w;
  }
  // Sets both ends before the one search, so the list that is checked belongs to the whole new
  // period.
  static void Period(frmCashPayment& w, const QDate& from, const QDate& to) {
    w.DtpDt(0)->SetDate(from);
    w.DtpDt(1)->SetDate(to);
    w.BtnSerch_Click();
  }
  // Stores a user of branch 3 with every cash right. It takes effect only after LoginAs and
  // LoadRights, which the test calls itself.
  void GrantCashRights(int adminCd) {
    Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, UseType, AgentCd) VALUES (?, '김지점', 'kim', '0', 3)",
         {adminCd});
    Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsReadSum, IsInsert, IsUpdate, IsDelete, IsPrint) "
         "VALUES (?, 'D0000', '1', '1', '1', '1', '1', '1')",
         {adminCd});
  }
  QStringList counts_;
  RecordCountHook previousHook_;
};

TEST_F(CashListTest, ThePeriodTakesTheWholeToDateAndTheTotalsRowGivesTheBalance) {
  // Two entries inside the period and one just outside each end: 150,000 - 200,000 gives the
  // balance of -50,000, and either 999 would show in it.
  Add("2024-03-01", 2, 150000, {});
  Add("2024-03-05", 12, {}, 200000);  // on the to-date
  Add("2024-03-06", 2, 999, {});      // the day after
  Add("2024-02-29", 2, 999, {});      // the day before
  auto& w = Open();
  // The window opens on the fixed day, 2024-03-05, alone.
  EXPECT_EQ(w.fpSpread->MaxRows(), 2);  // today's entry and its totals row
  Period(w, QDate(2024, 3, 1), QDate(2024, 3, 5));

  Spread* s = w.fpSpread;
  ASSERT_EQ(s->MaxRows(), 3);
  EXPECT_EQ(s->GetText(3, 1), "2024-03-01");
  EXPECT_EQ(s->GetText(3, 2), "2024-03-05");
  EXPECT_EQ(s->GetText(2, 1), "수입");
  EXPECT_EQ(s->GetText(4, 2), "운영비용");
  EXPECT_EQ(s->GetText(5, 2), "급여");
  EXPECT_EQ(s->GetText(10, 2), "계좌입금");
  EXPECT_EQ(s->GetText(12, 2), "본사");
  // Income is written in blue and expense in red.
  EXPECT_EQ(s->ForeColorAt(2, 1), Spread::ToQColor(Spread::Rgb(0, 0, 255)));
  EXPECT_EQ(s->ForeColorAt(2, 2), Spread::ToQColor(Spread::Rgb(255, 0, 0)));
  EXPECT_EQ(s->BackColorAt(2, 2), Spread::ToQColor(Spread::Rgb(0xFF, 0xFF, 0xD6)));  // the column's own
  EXPECT_EQ(s->GetText(1, 3), "  ▶  합   계  :  (현 잔액 : -50,000)");
  EXPECT_EQ(s->SpanAt(4, 3).numCols, 6);
  // Column 8 is column H of the formula, which spans the entry rows 1 to 2 and leaves out the
  // totals row 3 that holds it.
  s->SetCol(8);
  s->SetRow(3);
  EXPECT_EQ(s->Formula(), "SUM(H1:H2)");
  EXPECT_EQ(s->BackColorAt(9, 3), Spread::ToQColor(Spread::Rgb(0xCC, 0xFF, 0xCC)));
  // Both entries use the same payment means, so one balance is shown.
  EXPECT_EQ(w.PlMain(1)->text(), "계좌입금:-50,000원 / ");
  // The count is of entries; the totals row is not in it.
  EXPECT_EQ(counts_.last(), "현금출납관리:2");

  // An empty period: no rows, no totals row, a count of 0.
  Period(w, QDate(2024, 1, 1), QDate(2024, 1, 2));
  EXPECT_EQ(s->MaxRows(), 0);
  EXPECT_EQ(counts_.last(), "현금출납관리:0");
  EXPECT_EQ(w.PlMain(1)->text(), "");
}

TEST_F(CashListTest, FiltersNarrowTheListButNotTheBalances) {
  // The three entries differ in payment means (63, 64, none) and in item, so each filter below
  // leaves a different set.
  Add("2024-03-05", 2, 10000, {}, 63, {}, "3월 대여료");
  Add("2024-03-05", 12, {}, 4000, 64, {}, "50%_할인");
  Add("2024-03-05", 13, {}, 1000, {}, {}, "임대");
  auto& w = Open();
  ASSERT_EQ(w.fpSpread->MaxRows(), 4);
  // The text is taken literally, "%" and "_" included.
  w.TxtSerch->setText(" 50%_ ");
  // The blanks around the text are dropped before the search, or nothing would match.
  w.BtnSerch_Click();
  ASSERT_EQ(w.fpSpread->MaxRows(), 2);
  EXPECT_EQ(w.fpSpread->GetText(6, 1), "50%_할인");
  // As a pattern this would match "50%_할인", since "%" would cover the characters between "0" and
  // "할". Taken literally it does not occur there, as "_" stands in between.
  w.TxtSerch->setText("0%할");
  w.BtnSerch_Click();
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
  w.TxtSerch->clear();
  // The expense tab.
  w.TabControl->ClickTab(2);
  // The two expenses and the totals row.
  EXPECT_EQ(w.fpSpread->MaxRows(), 3);
  EXPECT_EQ(w.CbCashType(0)->count(), 2);  // its title and "운영비용"
  w.CbCashType(0)->setCurrentIndex(1);
  // The handler is called directly; choosing a category fills the second combo with its items.
  w.CbCashType_Click(0);
  EXPECT_EQ(w.CbCashType(1)->count(), 11);  // the title and the ten expense items
  EXPECT_EQ(w.fpSpread->MaxRows(), 3);      // a category alone narrows nothing
  w.CbCashType(1)->setCurrentIndex(w.CbCashType(1)->findText("임대료"));
  w.CbCashType_Click(1);
  ASSERT_EQ(w.fpSpread->MaxRows(), 2);
  EXPECT_EQ(w.fpSpread->GetText(6, 1), "임대");
  w.CbCashType(1)->setCurrentIndex(0);
  w.CbCashPayType->setCurrentIndex(w.CbCashPayType->findData(64));
  w.BtnSerch_Click();
  // Of the two expenses only the one paid by means 64 is left.
  ASSERT_EQ(w.fpSpread->MaxRows(), 2);
  EXPECT_EQ(w.fpSpread->GetText(5, 1), "급여");
  // Entries without a payment means take no part in the balances.
  EXPECT_EQ(w.PlMain(1)->text(), "계좌입금:10,000원 / 신용카드:-4,000원 / ");
}

// The means, branch and staff of each entry are named by their keys; a key
// that names nothing shows empty.
TEST_F(CashListTest, EachEntryShowsTheNamesOfItsKeys) {
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, UseType, AgentCd) "
       "VALUES (5, '이등록', 'lee', '0', 3), (6, '박수정', 'park', '0', 3)");
  const qint64 named = Add("2024-03-05", 2, 1000, {}, 63, 4);
  // Means 9999 and branch 99 match no stored name, nor does the staff key 99 set below.
  const qint64 unnamed = Add("2024-03-05", 2, 2000, {}, 9999, 99);
  Exec("UPDATE CashPayment SET AdminCd = 5, UpdateAdminCd = 6 WHERE CashCd = ?", {named});
  Exec("UPDATE CashPayment SET AdminCd = 99 WHERE CashCd = ?", {unnamed});
  auto& w = Open();
  Spread* s = w.fpSpread;
  // The entry with unknown keys is still listed: a name that is not found must not drop the row.
  ASSERT_EQ(s->MaxRows(), 3);
  auto names = [&](int r) {
    return QStringList{s->GetText(4, r), s->GetText(10, r), s->GetText(12, r), s->GetText(13, r), s->GetText(15, r)};
  };
  EXPECT_EQ(names(1), (QStringList{"렌탈수입", "계좌입금", "대구지점", "이등록", "박수정"}));
  // The category stays, because item 2 is valid for both entries.
  EXPECT_EQ(names(2), (QStringList{"렌탈수입", "", "", "", ""}));
}

// The list's query and its balances run without the window: the date kinds
// in the box's order (1 the entry's day, 2 its registration), the search
// fields (0 the content, 1 the party), and balances that take the period
// alone.
TEST_F(CashListTest, TheQueryAndTheBalancesRunWithoutTheWindow) {
  // The dates are spread so that each date kind picks a different set: one entry in March, one
  // dated February but registered in March, and one in April.
  const qint64 march = Add("2024-03-01", 2, 150000, {});
  const qint64 late = Add("2024-02-20", 12, {}, 4000, 64, {}, "50%_할인");
  const qint64 april = Add("2024-04-02", 13, {}, 1000);
  // Add registers an entry on its own day, so the late registration and the party's name are
  // written afterwards.
  Exec("UPDATE CashPayment SET RegDt = '2024-03-02 08:00:00', CashTargetNm = '한빛상사' WHERE CashCd = ?", {late});
  const listcolumns::Columns& table = frmCashPayment::Columns();
  // ColumnOf counts from 1 as the grid does, while a row read from the query is a list from 0.
  const auto at = [&](const char* field) { return listcolumns::ColumnOf(table, field) - 1; };
  // The keys of the entries found, in the order of the query, so a comparison checks the sorting
  // as well.
  const auto keys = [&](const listquery::Search& search, int tab) {
    QStringList out;
    for (const QStringList& row : listquery::Rows(frmCashPayment::Query({search, tab}), table)) out << row[at("CashCd")];
    return out;
  };
  // Each balance as "means=amount". The name is trimmed, so blanks around it do not matter.
  const auto balances = [](const listquery::Search& search) {
    const listquery::Query q = frmCashPayment::BalanceQuery(search);
    QStringList out;
    DBReadRows(q.Text(), q.args, [&out](const adodb::Cursor& row) {
      out << row.Text(QStringLiteral("PayNm")).trimmed() + u'=' + QString::number(row.Int(row.Column(QStringLiteral("ReAmt"))));
    });
    return out;
  };
  const QDate from(2024, 3, 1), to(2024, 3, 31);
  const QString a = QString::number(march), b = QString::number(late), c = QString::number(april);
  // The keys are expected by the entry's day: February (b), March (a), April (c). By registration
  // in March b still comes before a, because the date kind selects but does not sort.
  const struct {
    const char* what;
    listquery::Search search;
    int tab;
    QStringList keys;
  } cases[] = {
      {"no period", {}, 0, {b, a, c}},
      {"by the entry's day", {0, {}, 1, from, to}, 0, {a}},
      {"by its registration", {0, {}, 2, from, to}, 0, {b, a}},
      {"by its edit, none edited", {0, {}, 3, from, to}, 0, {}},
      {"the content, taken literally", {0, "0%_", 0, {}, {}}, 0, {b}},
      {"the party", {1, "한빛", 0, {}, {}}, 0, {b}},
      {"expenses", {}, 2, {b, c}},
  };
  // No window opens the connection here, so the test does, and closes it at the end.
  ASSERT_TRUE(DBOpenConnection());
  for (const auto& k : cases) EXPECT_EQ(keys(k.search, k.tab), k.keys) << k.what;
  const QList<QStringList> rows = listquery::Rows(frmCashPayment::Query({{1, "한빛"}}), table);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0][at("CashTypeNm")], "지출");
  EXPECT_EQ(rows[0][at("CashTypeCdNm")], "급여");
  EXPECT_EQ(rows[0][at("Remark")], "50%_할인");
  // The balances of a period ignore the search text.
  EXPECT_EQ(balances({0, {}, 2, from, to}), (QStringList{"계좌입금=150000", "신용카드=-4000"}));
  // A party that does not exist would empty the list but leaves the balances as they are.
  EXPECT_EQ(balances({1, "없는대상", 2, from, to}), balances({0, {}, 2, from, to}));
  // By the entry's day the February expense falls out, and its payment means disappears with it.
  EXPECT_EQ(balances({0, {}, 1, from, to}), QStringList{"계좌입금=150000"});
  DBCloseAll();
}

TEST_F(CashListTest, ABranchUserSeesTheBalancesAndEntriesOfTheOwnBranch) {
  // One entry for the user's branch 3, one for branch 4 and one for the head office; only the
  // first may show.
  Add("2024-03-05", 2, 10000, {}, 63, 3);
  Add("2024-03-05", 2, 70000, {}, 63, 4);
  Add("2024-03-05", 2, 20000, {}, 64, {});
  GrantCashRights(7);
  LoginAs(7, "1", 3);
  LoadRights();
  auto& w = Open();
  EXPECT_EQ(w.CbAgent->currentText(), "부산지점");
  ASSERT_EQ(w.fpSpread->MaxRows(), 2);
  EXPECT_EQ(w.fpSpread->GetText(12, 1), "부산지점");
  EXPECT_EQ(w.PlMain(1)->text(), "계좌입금:10,000원 / ");
  // The account codes change only with the update right.
  Exec("UPDATE AdminView SET IsUpdate = '0' WHERE AdminCd = 7");
  LoadRights();
  ClearMessages();
  w.BtnFunc_Click(7);  // no dialog: one without a handler would fail the test
  EXPECT_EQ(Messages().size(), 1);
  // Another branch chosen does not widen the view.
  w.CbAgent->setCurrentIndex(w.CbAgent->findData(4));
  w.BtnSerch_Click();
  // The chosen branch 4 is applied on top of the user's own branch 3, so no entry meets both. The
  // balances keep to branch 3 and stay at 10,000.
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
  EXPECT_EQ(w.PlMain(1)->text(), "계좌입금:10,000원 / ");
}

// An entry may be deleted here only when no other record owns it. It can be held in four ways: by
// its own rental key, or by a row in OrderPayment, CompanyTrade or Good_HarSub that carries its
// key.
TEST_F(CashListTest, DeleteTakesOnlyEntriesThatNobodyHolds) {
  Exec("INSERT INTO Company (CorpCd, CorpNm) VALUES (5, '한빛상사')");
  const qint64 rental = Add("2024-03-05", 2, 30000, {}, 63, {}, "대여", 77);
  const qint64 trade = Add("2024-03-05", 11, {}, 8000, 63, {}, "구매");
  Exec("INSERT INTO CompanyTrade (CorpCd, TradeType, CashCode) VALUES (5, '1', ?)", {trade});
  const qint64 linked = Add("2024-03-05", 2, 5000, {}, 63, {}, "수납");
  Exec("INSERT INTO OrderPayment (RentKey, PayStatus, PaidAmt, CashCd) VALUES (78, '0', 5000, ?)", {linked});
  const qint64 own = Add("2024-03-05", 13, {}, 1000, 63, {}, "임대");
  const qint64 gone = Add("2024-03-05", 14, {}, 2000, 63, {}, "운반");
  const qint64 instalment = Add("2024-03-05", 11, {}, 100000, 63, {}, "카메라 1회차");
  Exec("INSERT INTO Good_HarSub (HarMstCd, PaidAmt, CashCd) VALUES (51, 100000, ?)", {instalment});
  auto& w = Open();
  ASSERT_EQ(w.fpSpread->MaxRows(), 7);
  // Looks the row up by key for each case, since a refresh after a delete moves the rows. The loop
  // stops before the last row, the totals; 0 means the key is not listed.
  auto rowOf = [&](qint64 key) {
    for (int r = 1; r < w.fpSpread->MaxRows(); ++r)
      if (w.fpSpread->GetText(1, r) == QString::number(key)) return r;
    return 0;
  };
  const QString question = "삭제확인 : 2024-03-05에 대한 현금출납내역을 삭제하시겠습니까.?";
  const QString rentalText = "대여소득은 대여관리창에서 삭제를 하여 주십시오.!!!\n\n"
                             "대여관리창에서 삭제시 현금출납장에서 자동 삭제처리 됩니다.!!!";
  const struct {
    const char* what;
    qint64 key;
    QString title, text;
    bool kept;
  } cases[] = {{"rental key", rental, "대여소득", rentalText, true},
               {"payment link", linked, "대여소득", rentalText, true},
               {"trade", trade, "거래처 거래", "거래처 거래의 현금출납은 거래현황창에서 삭제를 하여 주십시오.!!!", true},
               {"instalment", instalment, "할부 납입내역",
                "할부금 납입의 현금출납은 할부금 납입내역에서 삭제를 하여 주십시오.!!!", true},
               {"own", own, "삭제완료", "삭제완료 : 정상적으로 삭제 되었습니다.", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearMessages();
    w.fpSpread->SetActiveCell(1, rowOf(c.key));
    // The reply has to wait before the click, because the question is asked inside it.
    Answer(vbYes);
    w.BtnFunc_Click(2);
    const auto shown = Messages();
    // The question comes even for an entry that is held; the second message gives the refusal or
    // the success.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].text, question);
    EXPECT_EQ(shown[0].title, "현금출납 삭제");
    EXPECT_EQ(shown[1].title, c.title);
    EXPECT_EQ(shown[1].text, c.text);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment WHERE CashCd = ?", {c.key}).toInt(), c.kept ? 1 : 0);
  }
  // Six entries and the totals row made seven; only the entry without a holder is gone.
  EXPECT_EQ(w.fpSpread->MaxRows(), 6);

  // Deleted at another workstation meanwhile: a failure, not a success.
  Exec("DELETE FROM CashPayment WHERE CashCd = ?", {gone});
  ClearMessages();
  w.fpSpread->SetActiveCell(1, rowOf(gone));
  Answer(vbYes);
  w.BtnFunc_Click(2);
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_EQ(Messages()[1].text, "☞ : " + cashbook::kCashDeleteGoneMessage);
  EXPECT_EQ(w.fpSpread->MaxRows(), 5);  // refreshed all the same

  // No on the question deletes nothing; the totals row is no entry.
  ClearMessages();
  w.fpSpread->SetActiveCell(1, 1);
  Answer(vbNo);
  w.BtnFunc_Click(2);
  // Left are the four entries held by other records.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment").toInt(), 4);
  w.fpSpread->SetActiveCell(1, w.fpSpread->MaxRows());
  w.BtnFunc_Click(2);
  // Still the one question from the click before: on the totals row the delete asks nothing.
  EXPECT_EQ(Messages().size(), 1);
}

TEST_F(CashListTest, AnEditedRowIsSelectedAgainAfterTheEditorsSave) {
  // Six entries on one day, with different amounts, and the totals row.
  for (int i = 1; i <= 6; ++i) Add("2024-03-05", 13, {}, 1000 * i, 63);
  auto& w = Open();
  ASSERT_EQ(w.fpSpread->MaxRows(), 7);
  QString caption;
  // The handler must be in place first: the dialog is modal and the click does not return until it
  // is unloaded.
  OnModal("dlgUpdateCash", [&](Form& f) {
    caption = f.Caption();
    // A save as the editor tells it: the list connected when it opened it.
    auto& editor = static_cast<dlgUpdateCash&>(f);
    // Nothing is written; the signal with the entry's key is what makes the list refresh and find
    // the row.
    emit editor.saved(editor.record.key);
    f.Unload();
  });
  w.fpSpread->SetActiveCell(1, 5);
  w.BtnFunc_Click(1);
  EXPECT_EQ(caption, "현금출납 수정");
  bool codes = false;
  OnModal("dlgCashCode", [&](Form& f) {
    codes = true;
    f.Unload();
  });
  w.BtnFunc_Click(7);
  EXPECT_TRUE(codes);
  // The row survives both the refresh after the edit and the visit to the code dialog.
  EXPECT_EQ(w.fpSpread->ActiveRow(), 5);
  // Every later refresh comes back to the row last opened.
  w.fpSpread->SetActiveCell(1, 2);
  w.BtnSerch_Click();
  // The key last opened wins over the row 2 selected by hand.
  EXPECT_EQ(w.fpSpread->ActiveRow(), 5);
}

}  // namespace
