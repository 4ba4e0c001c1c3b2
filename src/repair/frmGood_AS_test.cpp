// The repair case list and the repair statistics on a small fixture at a
// fixed clock.
#include "repair/frmGood_AS.h"
#include "repair/frmGood_AS_Sum.h"
#include "repair/RepairLists.h"
#include "repair/dlgUpdateAS.h"

#include "core/DBConnect.h"
#include "core/ModMakeSMS.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "messaging/MailTestKit.h"
#include "tests/support/FakeForm.h"
#include "tests/support/MarrowbyTest.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace vb;

namespace {

// One case to insert, with defaults a test overrides by name. Untouched, it is a received case of
// customer 1, dated the day before the fixed clock, with no branch, no processing date, no charge
// and no payment.
struct RepairRow {
  QString status = QStringLiteral("0");
  QString sDt = QStringLiteral("2026-12-15");
  int cust = 1;
  QVariant sAgent, eAgent;
  QVariant eDt;
  qint64 charge = 0;
  QVariant paid;
  QString regDt = QStringLiteral("2026-12-15 09:00:00");
  QVariant receiptCd;
};

// Sets up two branches, a staff member of branch 3, two receipt items, two customers and one
// product. The tests add their own cases with Add, so each expected count can be worked out from
// the test body.
class RepairListTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    // The counters and badges depend on today's date, so the clock stands still at 2026-12-16.
    FixClock("2026-12-16 10:05");
    Exec("INSERT INTO Agent (AgentCd, AgentNm, AgStatus) VALUES (3, '부산점', '0'), (4, '대구점', '0')");
    Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, UseType, AgentCd) VALUES (7, '김접수', 'kim', '0', 3)");
    Exec("INSERT INTO BasicCode (BasicCd, BasicType, Value1, IsUse) VALUES (5801, '58', '소음', '1'), "
         "(5802, '58', '파손', '1')");
    // The two customers differ on purpose: one has hyphens in the number and a business name, the
    // other plain digits, no business name and an underscore in the name, which SQL's LIKE would
    // take as a wildcard.
    Exec("INSERT INTO Customer (CustCd, CustNm, HPhoneNo, TelNo, CorpNm, MailAddr) VALUES "
         "(1, '고객A', '010-1234-5678', '02-555-1234', '상사', 'a@example.kr'), "
         "(2, '고객_B', '01022223333', '', NULL, 'b@example.kr')");
    Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, SerialNo, GoodStatus) VALUES (5, 'C5', '캐논 R5', 'S5', '0')");
  }
  void TearDown() override {
    // The starter and the open windows outlive a test unless they are cleared here; the windows
    // are unloaded before the base class tears down its part.
    SetSmsProgramStarter({});
    for (const char* name : {"dlgUpdateAS", "frmGood_AS", "frmGood_AS_Sum"})
      if (Form* f = forms::Find(name)) f->Unload();
    MarrowbyTest::TearDown();
  }
  // Inserts the case and returns its key, read back as the highest one. The receipt number ends in
  // the next key padded to five digits, so the first case becomes 2026121600001.
  qint64 Add(const RepairRow& r) {
    const int n = Scalar("SELECT COALESCE(MAX(ASKey), 0) + 1 FROM Good_AS").toInt();
    Exec("INSERT INTO Good_AS (ASStatus, ASNo, CustCd, GoodCd, S_Dt, S_Time, S_AgentCd, E_Dt, E_AgentCd, S_ReceiptCd, "
         "ResultAmt, PaidAmt, AdminCd, RegDt) VALUES (?, ?, ?, 5, ?, '09:00', ?, ?, ?, ?, ?, ?, 0, ?)",
         {r.status, QStringLiteral("20261216%1").arg(n, 5, 10, QChar(u'0')), r.cust, r.sDt, r.sAgent, r.eDt, r.eAgent,
          r.receiptCd, r.charge, r.paid, r.regDt});
    return Scalar("SELECT MAX(ASKey) FROM Good_AS").toLongLong();
  }
  frmGood_AS& OpenList() {
    auto& w = forms::Get<frmGood_AS>();
    w.Load();
    w.Activate();
    return w;
  }
  // Lists the case keys in grid order from column 1, so a comparison checks the sorting as well as
  // the selection.
  static QList<qint64> Keys(const frmGood_AS& w) {
    QList<qint64> out;
    for (int r = 1; r <= w.fpSpread->MaxRows(); ++r) out << w.fpSpread->CellValue(1, r).toLongLong();
    return out;
  }
  static QStringList Panels(const QList<QLabel*>& labels) {
    QStringList out;
    for (QLabel* l : labels) out << l->text();
    return out;
  }
  // Goes by panel number, not by place on the screen, where panels 11 and 12 are swapped.
  static QStringList Counters(const frmGood_AS& w) {
    QList<QLabel*> l;
    for (int i = 0; i < 14; ++i) l << w.PlMain(i);
    return Panels(l);
  }
  // Sets the field and the text, then presses the search button, since the grid is read again by
  // that step.
  void Search(frmGood_AS& w, int field, const QString& text) {
    w.CbSerch->setCurrentIndex(field);
    w.TxtSerch->setText(text);
    w.BtnSerch_Click();
  }
};

}  // namespace

// With no cases the ten plain counters read "0", while the paid and unpaid panels leave the number
// out. F2 must then open the editor as a new record dated by the fixed clock.
TEST_F(RepairListTest, AnEmptyTableShowsZeroCountersAndNoRows) {
  auto& w = OpenList();
  EXPECT_EQ(w.TabControl->Tab(), 1);
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
  EXPECT_EQ(w.fpSpread->MaxCols(), 32);
  EXPECT_EQ(Counters(w),
            (QStringList{"전체 접수 : 0 건", "당월 접수 : 0 건", "당일 접수 : 0 건", "당일 예정 : 0 건", "접  수 : 0 건",
                         "진행중 : 0 건", "완  료 : 0 건", "보  류 : 0 건", "취  소 : 0 건", "미  결 : 0 건",
                         "입금현황 :  건", "미수현황 :  건", " 원", " 원"}));
  EXPECT_TRUE(Messages().isEmpty());
  // F2 receives a new case.
  bool shown = false;
  OnModal("dlgUpdateAS", [&](Form& f) {
    // The expectations in this callback run only if the editor opens, so the flag is checked
    // afterwards to catch an editor that never appeared.
    shown = true;
    auto& d = static_cast<dlgUpdateAS&>(f);
    EXPECT_TRUE(d.pboolAdd);
    EXPECT_EQ(d.pFrm, "frmGood_AS");
    EXPECT_EQ(d.txtUpdate(0)->text(), "2026-12-16");
    EXPECT_TRUE(d.OptStatus(0)->isChecked());
  });
  w.Form_KeyDown(Qt::Key_F2, Qt::NoModifier);
  EXPECT_TRUE(shown);
}

// Each name of a case comes from its own key; without a key a code and a
// staff member show nothing and a branch the head office.
TEST_F(RepairListTest, EachNameComesFromItsOwnKey) {
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, UseType) VALUES (8, '이처리', 'lee', '0'), "
       "(9, '박등록', 'park', '0'), (10, '최수정', 'choi', '0')");
  // Two different branches, and below two different items and four different staff members, so
  // that a name joined through the wrong key shows up as a wrong text.
  const qint64 named = Add({.sAgent = 3, .eAgent = 4, .eDt = "2026-12-16", .receiptCd = 5801});
  Exec("UPDATE Good_AS SET E_ResultCd = 5802, S_SawonCd = 7, E_SawonCd = 8, AdminCd = 9, UpdateAdminCd = 10 "
       "WHERE ASKey = ?",
       {named});
  const qint64 bare = Add({.sDt = "2026-12-14"});  // its writer is the one key every case has
  auto& w = OpenList();
  ASSERT_EQ(Keys(w), (QList<qint64>{named, bare}));
  // A null pointer in the last field means that the column is not checked for the bare case.
  const struct {
    int col;
    const char* named;
    const char* bare;
  } cols[] = {{13, "소음", ""},    {15, "김접수", ""}, {16, "부산점", "본사"}, {19, "파손", ""},
              {21, "이처리", ""},  {22, "대구점", "본사"}, {28, "박등록", nullptr}, {30, "최수정", ""}};
  for (const auto& c : cols) {
    EXPECT_EQ(w.fpSpread->CellValue(c.col, 1), c.named) << c.col;
    if (c.bare) EXPECT_EQ(w.fpSpread->CellValue(c.col, 2), c.bare) << c.col;
  }
}

// Received cases of today, of an earlier day and of a later one; the list
// opens on tab " 접 수", newest receipt first.
TEST_F(RepairListTest, BadgesAndCountersFollowTheClock) {
  // Worked out for the counters: five cases in all, four registered in December and one on the
  // 16th; two are due on the 16th, one of them done. The received case of the 10th is the one
  // overdue.
  const qint64 today = Add({.sDt = "2026-12-16", .regDt = "2026-12-16 09:01:00"});
  // Paid 20,000 here and 30,000 on the done case gives two paid cases and 50,000. Still open is
  // 50,000 - 20,000 = 30,000, on this case alone.
  const qint64 earlier = Add({.sDt = "2026-12-10", .charge = 50000, .paid = 20000});
  const qint64 later = Add({.sDt = "2026-12-20"});
  const qint64 done = Add({.status = "2", .sDt = "2026-12-16", .charge = 30000, .paid = 30000,
                           .regDt = "2026-11-30 18:00:00"});
  const qint64 held = Add({.status = "3", .sDt = "2026-12-01"});
  auto& w = OpenList();
  ASSERT_EQ(Keys(w), (QList<qint64>{later, today, earlier}));
  Spread* s = w.fpSpread;
  // Copies of a pixmap share its cache key, so equal keys prove that the cell holds this very
  // badge and not one that merely looks alike.
  EXPECT_EQ(s->PictureAt(5, 1).cacheKey(), w.imgAsStatus[0].cacheKey());
  EXPECT_EQ(s->PictureAt(5, 2).cacheKey(), w.imgCheck.cacheKey());
  EXPECT_EQ(s->PictureAt(5, 3).cacheKey(), w.imgAsStatus[5].cacheKey());
  EXPECT_EQ(s->CellValue(3, 1), "1");  // the customer, the SMS key
  EXPECT_EQ(s->CellValue(32, 1), "a@example.kr");
  EXPECT_EQ(s->CellValue(16, 1), "본사");
  EXPECT_EQ(Counters(w),
            (QStringList{"전체 접수 : 5 건", "당월 접수 : 4 건", "당일 접수 : 1 건", "당일 예정 : 2 건", "접  수 : 3 건",
                         "진행중 : 0 건", "완  료 : 1 건", "보  류 : 1 건", "취  소 : 0 건", "미  결 : 1 건",
                         "입금현황 : 2 건", "미수현황 : 1 건", "50,000 원", "30,000 원"}));
  // Each amount stands right after its own count: paid, then still open.
  QStringList line;
  // Finds the layout that holds panel 10 and reads row 1, columns 3 to 6, which tests the places
  // on the screen and not the panel numbers.
  for (QGridLayout* g : w.findChildren<QGridLayout*>())
    if (g->indexOf(w.PlMain(10)) >= 0)
      for (int c = 3; c < 7; ++c) line << qobject_cast<QLabel*>(g->itemAtPosition(1, c)->widget())->text();
  EXPECT_EQ(line, (QStringList{"입금현황 : 2 건", "50,000 원", "미수현황 : 1 건", "30,000 원"}));
  w.TabControl->ClickTab(0);
  // Tab 0 adds the done and the held case. Two cases share the 16th, and the one added later comes
  // first.
  ASSERT_EQ(Keys(w), (QList<qint64>{later, done, today, earlier, held}));
  EXPECT_EQ(s->PictureAt(5, 2).cacheKey(), w.imgAsStatus[2].cacheKey());
  EXPECT_EQ(s->PictureAt(5, 5).cacheKey(), w.imgAsStatus[3].cacheKey());
  // A period on the receipt date, both days in.
  w.CbDays->setCurrentIndex(1);
  // The case of the 10th and the two of the 16th lie on the limits and are found; those of the 1st
  // and the 20th fall outside.
  w.DtpDt(0)->setDate(QDate(2026, 12, 10));
  w.DtpDt(1)->setDate(QDate(2026, 12, 16));
  w.BtnSerch_Click();
  EXPECT_EQ(Keys(w), (QList<qint64>{done, today, earlier}));
}

// Typed wildcards must match as ordinary characters, and hyphens must not matter on either side of
// a phone number comparison.
TEST_F(RepairListTest, TextSearchesTakeWildcardsAndHyphensLiterally) {
  const qint64 a = Add({.cust = 1});
  const qint64 b = Add({.cust = 2});
  // Hyphens alone find the cases of customers with a number on file.
  Exec("INSERT INTO Customer (CustCd, CustNm, HPhoneNo, TelNo) VALUES (3, '무번호', NULL, NULL)");
  // This case has no number to match, so it must be missing even from the search for a lone
  // hyphen, and its name keeps it out of the name searches.
  Add({.cust = 3});
  auto& w = OpenList();
  // Field 3 searches both numbers: "555-12" hits the first customer's landline, and "0102222-3333"
  // the plain digits of the second. A space is not dropped, so "1234 5678" finds nothing. In the
  // names, "%" occurs nowhere and "_" in one.
  const struct {
    int field;
    const char* text;
    QList<qint64> keys;
  } cases[] = {
      {3, "01012345678", {a}},     {3, "010-1234-5678", {a}}, {3, "555-12", {a}}, {3, "0102222-3333", {b}},
      {3, "1234 5678", {}},        {3, "-", {b, a}},          {0, "%", {}},       {0, "_", {b}},
      {0, "고객", {b, a}},
      {1, "상사", {a}},            {5, "00002", {b}},
  };
  for (const auto& c : cases) {
    Search(w, c.field, QString::fromUtf8(c.text));
    EXPECT_EQ(Keys(w), c.keys) << c.field << " " << c.text;
  }
}

// The list's query runs without its window: each value under its caption,
// each filter a plain value.
TEST_F(RepairListTest, TheCaseQueryRunsWithoutAWindowUnderTheCaptions) {
  Add({.sAgent = 3, .charge = 30000, .paid = 10000, .receiptCd = 5801});
  // Differs from the first case in status, day, customer, branch and processing date, so that a
  // filter on one of these can tell the two apart.
  Add({.status = "2", .sDt = "2026-12-01", .cust = 2, .sAgent = 4, .eDt = "2026-12-02"});
  // No window is there to open the connection, so the test opens it here and closes it at the end.
  ASSERT_TRUE(DBOpenConnection());
  const listcolumns::Columns grid = listcolumns::GridColumns(repair::CaseListColumns());
  // Returns the values found under one caption, a row each. For an unknown caption the position
  // stays -1 and value(-1) gives empty texts, so the comparison fails instead of reading a wrong
  // column.
  auto under = [&](const repair::CaseFilter& f, const QString& caption) {
    int at = -1;
    for (int i = 0; i < grid.size() && at < 0; ++i)
      if (grid[i].caption == caption) at = i;
    QStringList out;
    for (const QStringList& row : listquery::Rows(repair::CaseListQuery(f), repair::CaseListColumns()))
      out << row.value(at);
    return out;
  };
  // The filters run one at a time. An empty filter returns both cases, the one of the 15th before
  // the one of the 1st.
  const struct {
    const char* name;
    repair::CaseFilter filter;
    const char* caption;
    QStringList want;
  } cases[] = {
      {"newest receipt first", {}, "고객성명", {"고객A", "고객_B"}},
      {"the receipt item's name", {}, "접수항목", {"소음", ""}},
      {"a status tab", {.tab = 1}, "고객성명", {"고객A"}},
      {"the receiving branch", {.branch = 4}, "영업소", {"대구점"}},
      {"a receipt item", {.itemKind = 1, .item = 5801}, "고객성명", {"고객A"}},
      {"the processing date", {.search = {0, {}, 2, {2026, 12, 1}, {2026, 12, 31}}}, "처리일시", {"2026-12-02"}},
      {"hyphens alone: a number on file", {.search = {3, "-"}}, "고객성명", {"고객A", "고객_B"}},
      {"the user's own branch", {.ownBranch = 3}, "고객성명", {"고객A"}},
  };
  for (const auto& c : cases) EXPECT_EQ(under(c.filter, c.caption), c.want) << c.name;
  DBCloseAll();
}

// Of three cases, one belongs to the user's branch, one to another and one to none; the list and
// the total counter must both show a single case.
TEST_F(RepairListTest, ABranchUserSeesItsOwnCasesAndCounters) {
  const qint64 own = Add({.sAgent = 3});
  Add({.sAgent = 4});
  Add({});
  // The sum right matters as well as the read right: without it the search would skip the counters
  // and panel 0 would have no figure.
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsReadSum, IsInsert, IsUpdate, IsDelete, IsPrint, IsEtcService) "
       "VALUES (7, 'B0006', '1', '1', '1', '1', '1', '1', '1')");
  LoginAs(7, "0", 3, "김접수");
  // Rights are loaded after the login, for the user who is then current, and before the list opens
  // and runs its first search.
  LoadRights();
  auto& w = OpenList();
  EXPECT_EQ(w.CbAgent->currentText(), "부산점");
  EXPECT_EQ(Keys(w), QList<qint64>{own});
  EXPECT_EQ(w.PlMain(0)->text(), "전체 접수 : 1 건");
  // The chosen branch and the user's own branch both apply, and no case meets both.
  w.CbAgent->setCurrentIndex(w.CbAgent->findText("대구점"));
  w.BtnSerch_Click();
  EXPECT_TRUE(Keys(w).isEmpty());
}

TEST_F(RepairListTest, TheItemFilterNeedsAnItem) {
  const qint64 noisy = Add({.receiptCd = 5801});
  Add({.receiptCd = 5802});
  auto& w = OpenList();
  w.CbType->setCurrentIndex(1);
  // Called by hand, because setCurrentIndex does not emit the activated signal that the handler is
  // connected to.
  w.CbType_Click();
  EXPECT_EQ(w.CbSerchType->itemText(0), "   --  접수항목  --");
  w.BtnSerch_Click();
  // A kind without an item narrows nothing, so both cases remain.
  EXPECT_EQ(Keys(w).size(), 2);
  w.CbSerchType->setCurrentIndex(w.CbSerchType->findText("소음"));
  w.BtnSerch_Click();
  EXPECT_EQ(Keys(w), QList<qint64>{noisy});
}

// The stored status decides a delete: a case done after the list loaded stays.
TEST_F(RepairListTest, DeletesGoByTheStoredStatus) {
  const qint64 a = Add({});
  const qint64 b = Add({.sDt = "2026-12-14"});
  auto& w = OpenList();
  ASSERT_EQ(Keys(w), (QList<qint64>{a, b}));
  w.fpSpread->SetActiveCell(1, 1);
  Answer(vbNo);
  // Answering no leaves both cases in place, though the list is searched again.
  w.BtnFunc_Click(2);
  EXPECT_EQ(Keys(w), (QList<qint64>{a, b}));
  ClearMessages();

  Answer(vbYes);
  w.Form_KeyDown(Qt::Key_F4, Qt::NoModifier);
  // Two messages are expected: the question, with the receipt number and customer of the active
  // row, and then the outcome.
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_EQ(Messages()[0].text, "접수번호 : [2026121600001]  고객A님의 접수내역을 삭제하시겠습니까.?");
  EXPECT_EQ(Messages()[0].title, "AS접수 삭제");
  EXPECT_EQ(Messages()[1].text, "삭제완료 : 정상적으로 접수내역이 삭제 되었습니다.");
  EXPECT_EQ(Messages()[1].title, "삭제완료");
  EXPECT_EQ(Keys(w), QList<qint64>{b});
  ClearMessages();

  // Changed behind the list's back: the grid still shows status 0, so the refusal has to come from
  // the procedure.
  Exec("UPDATE Good_AS SET ASStatus = '2' WHERE ASKey = ?", {b});
  w.fpSpread->SetActiveCell(1, 1);
  Answer(vbYes);
  w.BtnFunc_Click(2);
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_EQ(Messages()[1].text, "삭제불가 : 완료건은 삭제를 하실수가 없습니다. 확인하여 주십시오.!!!");
  EXPECT_EQ(Messages()[1].title, "완료 삭제불가!!!");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_AS WHERE ASKey = ?", {b}).toInt(), 1);
  // Listed as done now: refused without asking the database.
  w.TabControl->ClickTab(0);
  // The done case is not on the received tab, so the test first goes to the tab of all cases,
  // where it stands in row 1.
  w.fpSpread->SetActiveCell(1, 1);
  ClearMessages();
  Answer(vbYes);
  w.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().title, "완료 삭제불가!!!");

  // Gone meanwhile.
  const qint64 c = Add({.sDt = "2026-12-20"});
  w.BtnSerch_Click();
  ASSERT_EQ(Keys(w).first(), c);
  // The row is still listed but its record is gone, so the procedure can neither delete nor refuse
  // it, and the general "no row changed" message appears.
  Exec("DELETE FROM Good_AS WHERE ASKey = ?", {c});
  w.fpSpread->SetActiveCell(1, 1);
  ClearMessages();
  Answer(vbYes);
  w.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "☞ : " + kNoRowChangedMessage);
}

TEST_F(RepairListTest, RowCommandsNeedACase) {
  auto& w = OpenList();
  // Edit, delete and receipt return in silence when the grid has no rows.
  for (int i : {1, 2, 6}) w.BtnFunc_Click(i);
  EXPECT_TRUE(Messages().isEmpty());  // an empty grid asks nothing
  Add({});
  w.BtnSerch_Click();
  // Emptying the key cell makes a row that is listed but names no case; each command must then ask
  // for a choice in its own words.
  w.fpSpread->SetText(1, 1, "");
  w.fpSpread->SetActiveCell(1, 1);
  w.BtnFunc_Click(6);
  EXPECT_EQ(LastMessage().text, "수리접수정 : 수리 접수증을 출력하실 대상을 선택하여 주십시오.");
  EXPECT_EQ(LastMessage().title, "수리 접수증");
  EXPECT_EQ(LastMessage().icon, vbCritical);
  w.BtnFunc_Click(1);
  EXPECT_EQ(LastMessage().text, "수정확인 : 수정할 대상을 선택하여 주십시오.");
  w.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "삭제 : 삭제하실 대상을 선택하여 주십시오.");
  EXPECT_EQ(LastMessage().title, "수리내역 삭제");
}

// The case opened last is active again after the refresh, wherever it moved.
TEST_F(RepairListTest, TheEditedCaseIsFoundAgainByItsKey) {
  Add({.sDt = "2026-12-14"});
  const qint64 b = Add({.sDt = "2026-12-13"});
  auto& w = OpenList();
  // The case of the 13th stands in row 2, below the one of the 14th.
  w.fpSpread->SetActiveCell(1, 2);
  bool shown = false;
  OnModal("dlgUpdateAS", [&](Form& f) {
    shown = true;
    auto& d = static_cast<dlgUpdateAS&>(f);
    EXPECT_EQ(d.PLTitle->text(), "수리내역 수정");
    EXPECT_EQ(d.pFrm, "frmGood_AS");
    EXPECT_EQ(d.TxtSerch(0)->text(), "고객A");
    d.BtnFunc_Click(1);
  });
  // Double-clicking must lead to the same editor as the edit command, with its edit title and the
  // case's customer.
  w.fpSpread_DblClick(4, 2);
  ASSERT_TRUE(shown);
  // Received meanwhile: the edited case moves a row down.
  Add({.sDt = "2026-12-15"});
  w.BtnSerch_Click();
  ASSERT_EQ(w.fpSpread->MaxRows(), 3);
  // The new case of the 15th sorts first, so the edited one moves from row 2 to row 3. The active
  // row must follow the key and not stay at its number.
  EXPECT_EQ(w.fpSpread->CellValue(1, w.fpSpread->ActiveRow()).toLongLong(), b);
}

TEST_F(RepairListTest, CustomersAreTextedByKeyAndMailedByAddress) {
  // An empty file takes the place of the messaging program, and the starter below counts the calls
  // instead of launching anything.
  QFile program(Home() + "/Pelliset");
  ASSERT_TRUE(program.open(QIODevice::WriteOnly));
  program.close();
  int started = 0;
  SetSmsProgramStarter([&](const QString&, const QStringList&) {
    ++started;
    return true;
  });
  Add({.cust = 1});
  // Dated a day earlier than the first case, so the rows, and with them the records written, come
  // in the order customer 1, customer 2.
  Add({.sDt = "2026-12-14", .cust = 2});
  auto& w = OpenList();
  w.BtnFunc_Click(7);
  EXPECT_EQ(started, 1);
  QFile data(Home() + "/SMSData");
  ASSERT_TRUE(data.open(QIODevice::ReadOnly));
  // Each record starts with the customer's key, not the case's, and carries the number just as it
  // is stored, with or without hyphens.
  EXPECT_EQ(data.readAll(),
            SmsDataRecord("1", "고객A", "010-1234-5678") + SmsDataRecord("2", "고객_B", "01022223333"));

  QList<QStringList> shown;
  mailtest::RecordCompose(&shown);
  w.BtnFunc_Click(8);
  ASSERT_EQ(shown.size(), 1);
  ASSERT_FALSE(shown[0].isEmpty());
  // The last entry belongs to the second row, which shows that the mail took name and address from
  // the grid down to its end.
  EXPECT_TRUE(shown[0].last().endsWith("|고객_B|b@example.kr")) << shown[0].join(", ").toStdString();
}

// --- statistics ---------------------------------------------------------------

namespace {

// Builds on the list's fixture for its records and the Add and Panels helpers, and adds readers
// for the statistics window.
class RepairSumTest : public RepairListTest {
 protected:
  frmGood_AS_Sum& OpenSum() {
    auto& w = forms::Get<frmGood_AS_Sum>();
    w.Load();
    w.Activate();
    return w;
  }
  // Grid rows as "name|cases|charges|paid|unpaid", the totals row last.
  static QStringList Rows(const frmGood_AS_Sum& w) {
    // Reads the text as shown, with separators and worked-out formulas, so the totals row is
    // checked as the user sees it.
    QStringList out;
    Spread* s = w.fpSpread;
    for (int r = 1; r <= s->MaxRows(); ++r) {
      QStringList cells;
      // The totals row's caption spans the hidden key column and the name.
      for (int c = 2; c <= 6; ++c) cells << s->ShownText(c == 2 && r == s->MaxRows() ? 1 : c, r).trimmed();
      out << cells.join(u'|');
    }
    return out;
  }
  static QStringList Totals(const frmGood_AS_Sum& w) {
    return Panels({w.PlMain(0), w.PlMain(1), w.PlMain(2), w.PlMain(3)});
  }
};

}  // namespace

TEST_F(RepairSumTest, HeldAndCancelledCasesNeverCountAndTheCasesAreCounted) {
  // Branch 3 gets 10,000 + 20,000 = 30,000 charged and 15,000 paid. The case without a branch
  // counts for the head office, and branch 4 paid 3,000 on 1,000, so its unpaid amount is -2,000.
  Add({.status = "2", .eAgent = 3, .eDt = "2026-12-02", .charge = 10000, .paid = 10000});
  Add({.status = "2", .eAgent = 3, .eDt = "2026-12-05", .charge = 20000, .paid = 5000});
  Add({.status = "1", .eDt = "2026-12-03", .charge = 7000});
  Add({.status = "2", .eAgent = 4, .eDt = "2026-12-04", .charge = 1000, .paid = 3000});
  Add({.status = "3", .eAgent = 3, .eDt = "2026-12-04", .charge = 90000});
  Add({.status = "4", .eAgent = 3, .eDt = "2026-12-04", .charge = 90000});
  Add({.status = "0", .sDt = "2026-12-15"});  // not processed yet
  // Processed in November, so the December tab leaves it out on the processing date; received on
  // 11-28, it stays out on the receipt date too.
  Add({.status = "2", .sDt = "2026-11-28", .eAgent = 3, .eDt = "2026-11-29", .charge = 500});
  auto& w = OpenSum();
  // Tabs 1 to 12 are the months and the window opens on the clock's month.
  EXPECT_EQ(w.TabControl->Tab(), 12);
  EXPECT_EQ(w.fpSpread->HeadingText(0, 2), "영업소");
  EXPECT_EQ(Rows(w), (QStringList{"본사|1|7,000|0|7,000", "부산점|2|30,000|15,000|15,000", "대구점|1|1,000|3,000|-2,000",
                                  "--  합   계  --|4|38,000|18,000|20,000"}));
  EXPECT_EQ(Totals(w), (QStringList{"전체건수 : 4 건", "전체금액 : 38,000 원", "입금금액 : 18,000 원", "미수금액 : 20,000 원"}));

  // On the receipt date the open case counts too (all were received 12-15
  // but one).
  w.CbType->setCurrentIndex(1);
  w.BtnSerch_Click();
  // The four cases from before plus the open one, which has a receipt date but no processing date.
  // Its charge is zero, so the amounts do not move.
  EXPECT_EQ(w.PlMain(0)->text(), "전체건수 : 5 건");

  // By customer, with the business name.
  w.OptType(3)->setChecked(true);
  w.BtnSerch_Click();
  EXPECT_EQ(w.fpSpread->HeadingText(0, 2), "고객");
  // The cases all belong to customer 1, so they fall into one group that carries the overall sums.
  EXPECT_EQ(Rows(w).first(), "고객A (상사)|5|38,000|18,000|20,000");
}

TEST_F(RepairSumTest, TheYearMovesAndTheMonthStays) {
  // Both cases keep the default receipt date in 2026 and count for 2025 by their processing date,
  // the basis the window starts with.
  Add({.status = "2", .eAgent = 3, .eDt = "2025-12-09", .charge = 4000});
  Add({.status = "2", .eAgent = 3, .eDt = "2025-03-09", .charge = 6000});
  auto& w = OpenSum();
  EXPECT_EQ(w.TabControl->tabText(0), "       전 체       ");
  EXPECT_EQ(w.PlMonth->text(), "2026년");
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
  EXPECT_EQ(Totals(w), (QStringList{"전체건수 : ", "전체금액 : ", "입금금액 : ", "미수금액 : "}));
  // Goes back one year. Tab 12 stays chosen, so only the December case of 4,000 is summed at
  // first.
  w.BtnMoveMonth_Click(0);
  EXPECT_EQ(w.PlMonth->text(), "2025년");
  EXPECT_EQ(w.TabControl->tabText(0), "    2025년도    ");
  EXPECT_EQ(w.TabControl->Tab(), 12);
  EXPECT_EQ(Totals(w)[1], "전체금액 : 4,000 원");
  w.TabControl->ClickTab(0);
  // Tab 0 covers the whole year: 4,000 + 6,000 = 10,000 from two cases.
  EXPECT_EQ(Totals(w)[1], "전체금액 : 10,000 원");
  EXPECT_EQ(Totals(w)[0], "전체건수 : 2 건");
}
