// Today's dispatch and return panes (DocPane4, DocPane5).
#include "DocPane4.h"
#include "DocPane5.h"
#include "ShellScreens.h"
#include "core/UserAdminView.h"
#include "orders/dlgUpdateOrderStep2.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <QDate>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

// Negative offsets are past days and 0 is today, so the tests hold on whatever date they run.
QString Day(int offset) { return QDate::currentDate().addDays(offset).toString("yyyy-MM-dd"); }

class OrderPaneTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    // Two branches let the tests tell the receiving branch of an order from the returning one.
    Exec("INSERT INTO Agent (AgentCd, AgentNm) VALUES (1, '강남점'), (2, '해운대점')");
    Exec("INSERT INTO Customer (CustCd, CustNm, CorpNm, TelNo, HPhoneNo) VALUES (1, '김민수', '민수상사', "
         "'02-555-1234', '010-1234-5678')");
    Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, SerialNo) VALUES (1, 'A7 IV', 'SN-001')");
  }
  // The area is cleared so that a test which registered its own QMdiArea does not leave the
  // pointer behind for the next one.
  void TearDown() override {
    MarrowbyTest::TearDown();
    forms::SetMdiArea(nullptr);
  }

  // An order; returns its key.
  int Order(const char* status, int startDay, int endDay, QVariant inAgent, QVariant outAgent, int cnt = 1,
            const QString& rentDateNm = "3일 대여") {
    // The times are fixed at 10:30 and 18:00, so only the day decides whether an order is due. The
    // running serial gives each order of a test its own RentCd.
    Exec("INSERT INTO RentOrder (RStatus, RType, RentCd, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min, RentDateNm, "
         "InShip, InAgentCd, OutAgentCd, CustCd, RGoodCd, RentCnt) VALUES (?, '0', ?, ?, '10', '30', ?, '18', '00', ?, "
         "'1', ?, ?, 1, 1, ?)",
         {status, QString("R%1").arg(++serial_), Day(startDay), Day(endDay), rentDateNm, inAgent, outAgent, cnt});
    // The row just inserted is taken to hold the highest key.
    return Scalar("SELECT MAX(RentKey) FROM RentOrder").toInt();
  }

  // Reads the order keys from column 1, which is hidden from the user but filled.
  static QList<int> Keys(Spread* g) {
    QList<int> keys;
    for (int r = 1; r <= g->MaxRows(); ++r) keys << g->GetText(1, r).toInt();
    return keys;
  }

  int serial_ = 0;
};

TEST_F(OrderPaneTest, EachPaneListsWhatHasComeEarliestFirstAndOnlyTheUsersBranch) {
  const int a = Order("0", -1, 3, 1, 2);    // reservation overdue
  // Branch 2 takes this order in and branch 1 gets it back, so the dispatch pane must show it to
  // branch 2 only.
  const int b = Order("0", 0, 1, 2, 1);     // reservation starting today
  Order("0", 1, 4, 1, 1);                   // starts tomorrow
  const int d = Order("1", -5, 0, 1, 1);    // out, back today
  const int e = Order("1", -5, -1, 2, 2);   // out, overdue
  Order("1", -5, 1, 1, 1);                  // out, back tomorrow
  Order("3", -9, -2, 1, 1);                 // completed
  // With both branches null, this order appears only for agent 0, who sees all branches.
  const int h = Order("0", -2, 2, QVariant(), QVariant());  // head office order

  // Dispatches sort by start day: h at -2, a at -1, b at 0. Returns sort by end day: e at -1, then
  // d at 0.
  struct Case {
    int agent;
    QList<int> dispatch, returns;
  } cases[] = {{0, {h, a, b}, {e, d}}, {1, {a}, {d}}, {2, {b}, {e}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.agent);
    gAgentCd = c.agent;
    auto* p4 = new DocPane4;
    auto* p5 = new DocPane5;
    p4->Load();
    p5->Load();
    p4->CallData();
    p5->CallData();
    EXPECT_EQ(Keys(p4->fpSpread), c.dispatch);
    EXPECT_EQ(Keys(p5->fpSpread), c.returns);
    EXPECT_EQ(gBusy, 0);
    p4->Unload();
    p5->Unload();
  }
  // Listing must not raise a message, not even for a branch with a single row.
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(OrderPaneTest, RowShowsTheOrderAsTheCounterReadsIt) {
  Order("0", 0, 3, 1, 2, 3, "예약 3일대여");
  auto& p = forms::Get<DocPane4>();
  p.Load();
  p.CallData();
  Spread* g = p.fpSpread;
  ASSERT_EQ(g->MaxRows(), 1);
  // The last eight characters drop the century: 2025-03-07 becomes 25-03-07.
  const QString start = Day(0).right(8) + " 10:30";
  const QString end = Day(3).right(8) + " 18:00";
  // Fourteen values for columns 5 to 18. The period keeps its leading space, since it is cut out
  // of "예약 3일대여", and the empty fifth value belongs to column 9, which is hidden.
  const QStringList expected = {"일반렌탈", "A7 IV", "3개", "SN-001", "", "김민수", "민수상사", "02-555-1234",
                                "010-1234-5678", "택배배송", start, " 3일", end, "강남점"};
  QStringList shown;
  for (int c = 5; c <= 18; ++c) shown << g->GetText(c, 1);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(g->GetText(3, 1), "0");
  EXPECT_EQ(p.lblCnt->text(), "(1건)");
  // Row 0 is the header row. The title of column 18 is one of the traits that differ between the
  // two panes.
  EXPECT_EQ(g->GetText(18, 0), "접수영업소");
  for (int c : {1, 2, 3, 4, 9}) EXPECT_TRUE(g->IsColHidden(c)) << c;
  EXPECT_FALSE(g->IsColHidden(5));

  auto& r = forms::Get<DocPane5>();
  // Load alone builds the headings, so no data is read for these checks.
  r.Load();
  EXPECT_EQ(r.fpSpread->GetText(18, 0), "반납영업소");
  EXPECT_EQ(r.Label1->text(), "금일 반납예정");
}

TEST_F(OrderPaneTest, ElevenDueShowTenAndTheCountSaysMore) {
  QList<int> keys;
  // The start days run from -11 to -1, so all eleven orders are due and each has a day of its own
  // to sort by.
  for (int i = 0; i < 11; ++i) keys << Order("0", -11 + i, 2, 1, 1);
  auto& p = forms::Get<DocPane4>();
  p.Load();
  p.CallData();
  // The order left out is the last one, which started yesterday, because the earliest starts come
  // first.
  EXPECT_EQ(Keys(p.fpSpread), keys.mid(0, 10));
  EXPECT_EQ(p.lblCnt->text(), "(10건 이상)");
}

TEST_F(OrderPaneTest, NothingDueLeavesGridAndCountEmpty) {
  // The start lies two days ahead, so the table holds an order but the pane has nothing to show.
  Order("0", 2, 4, 1, 1);
  auto& p = forms::Get<DocPane4>();
  p.Load();
  p.CallData();
  EXPECT_EQ(p.fpSpread->MaxRows(), 0);
  EXPECT_TRUE(p.lblCnt->text().isEmpty());
}

TEST_F(OrderPaneTest, DoubleClickOpensTheOrderEditorForTheRow) {
  const int key = Order("0", 0, 2, 1, 1);
  auto& p = forms::Get<DocPane4>();
  p.Load();
  p.CallData();
  // Column 5 is only where the click lands; the key comes from column 1 of the row.
  p.fpSpread_DblClick(5, 1);
  Form* editor = forms::Find("dlgUpdateOrderStep2");
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->Caption(), "대여 수정");
  // The editor carries the name of the pane that opened it.
  EXPECT_EQ(editor->property("pFrm").toString(), "DocPane4");
  EXPECT_EQ(editor->property("pboolAdd").toBool(), false);
  EXPECT_EQ(static_cast<dlgUpdateOrderStep2*>(editor)->RentKeyTag(), QString::number(key));
  // The editor must be gone before the next step, which checks that a click without a key leaves
  // none behind.
  editor->Unload();

  // A row without key asks for a choice.
  p.fpSpread->SetText(1, 1, "");
  p.fpSpread_DblClick(5, 1);
  EXPECT_EQ(LastMessage().text, "수정확인 : 수정할 대상을 선택하여 주십시오.");
  EXPECT_EQ(LastMessage().title, "대여 수정");
  EXPECT_EQ(forms::Find("dlgUpdateOrderStep2"), nullptr);

  // Busy: nothing at all.
  ClearMessages();
  // A value other than 0 counts as busy, negative ones included.
  gBusy = -1;
  p.fpSpread_DblClick(5, 1);
  // Reset before the check, so that a failure cannot leave later tests in the busy state.
  gBusy = 0;
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(OrderPaneTest, RefusedUpdateRightOpensNothingEvenOnAnEmptyGrid) {
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, Passwd, Approve, UseType) VALUES (5, '이직원', 'lee', 'x', '1', '0')");
  // Reading is allowed and updating is not, so the refusal can only come from the update right.
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsUpdate) VALUES (5, 'A0001', '1', '0')");
  LoginAs(5, "1");
  ASSERT_TRUE(DBOpenConnection());
  // The rights are loaded between opening and closing the connection, before the pane asks for
  // them.
  LoadUserRights();
  DBCloseAll();
  auto& p = forms::Get<DocPane5>();
  p.Load();
  // CallData was not run, so row 1 does not exist. The refusal must still appear, which fixes the
  // order: the right first, then the row.
  p.fpSpread_DblClick(5, 1);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(LastMessage().text.contains("[수정권한]"));
  EXPECT_EQ(forms::Find("dlgUpdateOrderStep2"), nullptr);
}

TEST_F(OrderPaneTest, MoreClosesEveryChildWindowThenOpensTheList) {
  QMdiArea area;
  forms::SetMdiArea(&area);
  // Two windows are open beforehand, so the test sees whether both are closed and not just the
  // front one.
  FrontScreen("frmCustomer");
  FrontScreen("frmAgent");
  auto& p = forms::Get<DocPane5>();
  p.Load();
  // A click on the button itself also tests the signal connection, not only the handler.
  p.BtnMore->click();
  QStringList open;
  for (QMdiSubWindow* sw : area.subWindowList())
    if (auto* f = qobject_cast<Form*>(sw->widget())) open << f->Name();
  // An exact match proves both halves: the earlier windows are gone and the list is there.
  EXPECT_EQ(open, QStringList{"frmRenter"});
}

}  // namespace
