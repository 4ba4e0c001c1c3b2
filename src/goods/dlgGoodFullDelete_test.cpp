// The batch deletion of the goods list's page.
#include "core/DBConnect.h"
#include "core/UserAdminView.h"
#include "database/ProcedureHost.h"
#include "goods/dlgGoodFullDelete.h"
#include "goods/frmGood_Sub.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace vb;

namespace {

// Each test starts logged in as 0, with the clock fixed and customer 1 stored for rental orders to
// refer to. A test stores its goods, opens the list, registers a handler for the dialog and only
// then presses the list's button 6, so the handler acts while the dialog is open.
class GoodsBatchDeleteTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    FixClock("2026-12-16 10:00");
    Exec("INSERT INTO Customer (CustCd, CustNm) VALUES (1, '김민수')");
  }
  // The dispatcher goes back first: the tests replace it with lambdas that hold their local
  // variables by reference, and those are gone by now. A form is unloaded only if it is still
  // registered, since a finished run has already closed the dialog.
  void TearDown() override {
    adodb::SetProcedureDispatcher(database::DispatchProcedure);
    for (const char* name : {"dlgGoodFullDelete", "frmGood_Sub"})
      if (Form* f = forms::Find(name)) f->Unload();
    MarrowbyTest::TearDown();
  }
  // The key is padded to nine digits for GoodMNo, so key 7 becomes C000000007. The status starts
  // as '0', which lets a later "4" show that the batch set the item aside.
  void AddGood(int key, const QString& name) {
    Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, GoodStatus, RegDt) VALUES (?, ?, ?, '0', '2026-12-01 09:00:00')",
         {key, QString("C%1").arg(key, 9, 10, QChar('0')), name});
  }
  // Stores an order with a single line, which is enough to give the item a rental history. It
  // relies on customer 1 from SetUp.
  void AddOrder(int rentKey, const QString& status, int goodCd) {
    Exec("INSERT INTO RentOrder (RentKey, RStatus, CustCd, S_Dt, E_Dt, RentToTalAmt) VALUES (?, ?, 1, '2026-11-01', "
         "'2026-11-02', 10000)",
         {rentKey, status});
    Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd) VALUES (?, 1, ?)", {rentKey, goodCd});
  }
  // The grid is filled by the search made here, so goods must be stored before the call.
  frmGood_Sub& OpenList() {
    auto& w = forms::Get<frmGood_Sub>();
    w.Load();
    w.Activate();
    w.BtnSerch_Click();
    return w;
  }
  // Column 1 holds the item's key and data rows count from 1. The keys keep the grid's order, so
  // comparing two lists checks the order as well.
  static QList<int> Keys(Spread* s) {
    QList<int> keys;
    for (int r = 1; r <= s->MaxRows(); ++r) keys << s->GetText(1, r).toInt();
    return keys;
  }
  // indexOf counts from 0 and the grid from 1. A missing key gives -1 + 1 = 0, the heading row.
  static int RowOf(Spread* s, int key) { return int(Keys(s).indexOf(key)) + 1; }
  static dlgGoodFullDelete& Dialog(Form& f) { return static_cast<dlgGoodFullDelete&>(f); }
  // Reads the table and not a grid, so a test sees what the procedure really left behind.
  QList<int> Stored() {
    QList<int> keys;
    for (const auto& row : Query("SELECT GoodCd FROM Good_Sub ORDER BY GoodCd").rows) keys << row.value(0).toInt();
    return keys;
  }
};

// 35 goods overflow the list's page of 30, so the dialog must copy the page and not the whole
// table. All 35 must still be stored at the end, as nothing is run.
TEST_F(GoodsBatchDeleteTest, OffersExactlyTheListsPageAllTickedAndRefusesAnEmptySelection) {
  for (int k = 1; k <= 35; ++k) AddGood(k, QString("상품%1").arg(k));
  auto& w = OpenList();
  ASSERT_EQ(w.fpSpread->MaxRows(), 30);
  // Without this flag the test would pass unnoticed if the dialog never opened, because the checks
  // inside the handler would simply not run.
  bool shown = false;
  OnModal("dlgGoodFullDelete", [&](Form& f) {
    shown = true;
    auto& d = Dialog(f);
    EXPECT_EQ(d.Caption(), "상품 일괄삭제");
    EXPECT_EQ(Keys(d.fpSpread), Keys(w.fpSpread));
    for (int r = 1; r <= 30; ++r) {
      EXPECT_EQ(d.fpSpread->GetText(8, r), w.fpSpread->GetText(8, r).trimmed());
      EXPECT_EQ(d.fpSpread->GetText(3, r), "1");
    }
    EXPECT_EQ(d.lblSelectCnt->text(), "※ 30개의 상품이 선택 되었습니다.");
    // The heading row is no row; any cell of a row toggles it.
    d.fpSpread_Click(2, 0);
    EXPECT_EQ(d.SelectedCount(), 30);
    d.fpSpread_Click(10, 1);
    // A click leaves an unticked row's flag empty, while the tick-all box writes "0" (checked
    // below). Both count as unticked.
    EXPECT_EQ(d.fpSpread->GetText(3, 1), "");
    EXPECT_EQ(d.lblSelectCnt->text(), "※ 29개의 상품이 선택 되었습니다.");
    d.fpSpread_Click(8, 1);
    EXPECT_EQ(d.SelectedCount(), 30);
    d.Check1->click();  // untick all
    EXPECT_EQ(d.SelectedCount(), 0);
    EXPECT_EQ(d.fpSpread->GetText(3, 5), "0");
    d.Form_KeyDown(Qt::Key_F2, {});
    EXPECT_EQ(LastMessage().text,
              "상품삭제 : 일괄 삭제하실 상품이 선택되지 않았습니다. 상품을 선택하신후 다시 실행하여 주십시오.!");
    EXPECT_EQ(LastMessage().title, "일괄삭제");
    EXPECT_EQ(LastMessage().icon, vbCritical);
    // The refusal must leave the dialog open so that the selection can be corrected; Escape then
    // closes it.
    EXPECT_TRUE(IsFormLoaded("dlgGoodFullDelete"));
    d.Form_KeyDown(Qt::Key_Escape, {});
  });
  w.BtnFunc_Click(6);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(IsFormLoaded("dlgGoodFullDelete"));
  EXPECT_EQ(Stored().size(), 35);
}

TEST_F(GoodsBatchDeleteTest, ARunDeletesOrSetsAsideEachTickedItemAndGoesOnAfterARefusal) {
  // The rights row must be stored and user 7 logged in before LoadUserRights runs, and that call
  // is made with the connection open.
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, UseType) VALUES (7, '김담당', 'kim', '0')");
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsReadSum, IsDelete) VALUES (7, 'B0002', '1', '1', '1')");
  LoginAs(7, "1");
  DBOpenConnection();
  LoadUserRights();
  DBCloseAll();
  // Eight goods cover the outcomes. 1 and 8 have no history and are deleted; 2, 3, 4 and 7 have a
  // rental, a cancelled rental, a repair and a sale and are set aside; 5 vanishes before the run
  // and fails; 6 is unticked. That gives 2 + 4 + 1 = 7 ticked items.
  AddGood(1, "이력없음");
  AddGood(2, "완료대여");
  AddOrder(21, "3", 2);
  AddGood(3, "취소대여");
  AddOrder(31, "4", 3);
  AddGood(4, "수리");
  Exec("INSERT INTO Good_AS (ASKey, ASNo, ASStatus, CustCd, GoodCd, S_Dt, RegDt) VALUES (41, 'A41', '2', 1, 4, '2026-10-01', "
       "'2026-10-01')");
  AddGood(5, "다른PC삭제");
  AddGood(6, "미선택");
  AddGood(7, "판매");
  Exec("INSERT INTO Sale_Mst (SaleID, SaleNo, SaleDt) VALUES (71, 'S71', '2026-10-01')");
  Exec("INSERT INTO Sale_Sub (SaleID, SaleSeq, SaleCd, SCnt) VALUES (71, 1, 7, 1)");
  AddGood(8, "마지막");
  auto& w = OpenList();
  ASSERT_EQ(Keys(w.fpSpread), (QList<int>{8, 7, 6, 5, 4, 3, 2, 1}));

  struct Call {
    QVariantList args;
    bool busy, buttonsOn;
  };
  QList<Call> calls;
  dlgGoodFullDelete* dialog = nullptr;
  // Records each batch call's arguments together with the busy flag and button state at that
  // moment, then passes the call on, so the results are still the real procedure's.
  adodb::SetProcedureDispatcher([&](adodb::Connection& conn, const QString& name, QList<adodb::Parameter>& params,
                                    adodb::ResultData& out) {
    if (name.compare("sD_BatchGoodS", Qt::CaseInsensitive) == 0) {
      // dialog stays null until the modal handler sets it, so it is tested before use.
      Call c{{}, gBusy != 0, dialog && dialog->BtnFunc(0)->isEnabled()};
      for (const auto& p : params) c.args << p.value;
      calls << c;
    }
    return database::DispatchProcedure(conn, name, params, out);
  });
  OnModal("dlgGoodFullDelete", [&](Form& f) {
    auto& d = Dialog(f);
    dialog = &d;
    // The row is looked up by key because the list runs downwards: key 6 stands in row 3, after 8
    // and 7.
    d.fpSpread_Click(2, RowOf(d.fpSpread, 6));
    // Another workstation removes an item after the copy.
    Exec("DELETE FROM Good_Sub WHERE GoodCd = 5");
    // The answer is set before F2 because the question is asked, and the batch run, inside that
    // key press.
    Answer(vbYes);
    d.Form_KeyDown(Qt::Key_F2, {});
  });
  w.BtnFunc_Click(6);
  EXPECT_FALSE(IsFormLoaded("dlgGoodFullDelete"));

  const auto shown = Messages();
  ASSERT_EQ(shown.size(), 3);
  EXPECT_EQ(shown[0].text,
            "일괄삭제 : 선택하신 7개의 상품을 일괄삭제 하시겠습니까.?\r\n(대여내역이 있는 상품은 상품상태 '제외'처리가 됩니다.)");
  EXPECT_EQ(shown[0].buttons, vbYesNo);
  EXPECT_EQ(shown[1].text,
            "☞ : 상품삭제 : 삭제할 상품이 등록되어 있지 않습니다. 다른 사용자가 이미 삭제하였는지 확인하여 주십시오.");
  EXPECT_EQ(shown[2].text, "삭제완료 : 선택하신 2개의 상품이 정상적으로 삭제 되었습니다.\r\n제외처리 : 4개, 삭제실패 : 1개");
  EXPECT_EQ(shown[2].title, "일괄삭제");
  // One failure turns the summary's icon into an exclamation mark; the run without failures in the
  // next test ends with the information icon.
  EXPECT_EQ(shown[2].icon, vbExclamation);

  // Items with history, a cancelled order's line among it, stay as "4" with
  // the user's stamps; the unticked one is untouched.
  EXPECT_EQ(Stored(), (QList<int>{2, 3, 4, 6, 7}));
  const auto rows = Query("SELECT GoodCd, GoodStatus, UpdateAdminCd, EditDt FROM Good_Sub ORDER BY GoodCd").rows;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value(0).toString().toStdString());
    const bool untouched = row.value(0).toInt() == 6;
    EXPECT_EQ(row.value(1).toString(), untouched ? "0" : "4");
    EXPECT_EQ(row.value(2).isNull() ? 0 : row.value(2).toInt(), untouched ? 0 : 7);
    // Only the first 16 characters are compared, which cuts the time off after the minutes, to
    // match the fixed clock.
    EXPECT_EQ(row.value(3).toString().left(16), untouched ? "" : "2026-12-16 10:00");
  }
  ASSERT_EQ(calls.size(), 7);
  QList<int> called;
  for (const Call& c : calls) {
    called << c.args.value(0).toInt();
    EXPECT_EQ(c.args.value(1).toInt(), 7);
    EXPECT_TRUE(c.busy);
    EXPECT_FALSE(c.buttonsOn);
  }
  // The refused item 5 stands in the middle, so the calls for 4 to 1 prove that a refusal does not
  // stop the run. The unticked 6 is never sent.
  EXPECT_EQ(called, (QList<int>{8, 7, 5, 4, 3, 2, 1}));
  EXPECT_EQ(gBusy, 0);
  // The list is searched again: its tab of normal goods keeps only the unticked item.
  EXPECT_EQ(Keys(w.fpSpread), (QList<int>{6}));
}

// Login 0 comes from SetUp and must reach the procedure as null, not as the number 0.
TEST_F(GoodsBatchDeleteTest, TheMasterLoginSendsNullAndNoToTheQuestionChangesNothing) {
  AddGood(1, "예약중");
  AddOrder(11, "0", 1);
  auto& w = OpenList();
  // The arguments of all batch calls are gathered in one list, so exactly two entries at the end
  // prove that only one call was made.
  QVariantList args;
  adodb::SetProcedureDispatcher([&](adodb::Connection& conn, const QString& name, QList<adodb::Parameter>& params,
                                    adodb::ResultData& out) {
    if (name.compare("sD_BatchGoodS", Qt::CaseInsensitive) == 0)
      for (const auto& p : params) args << p.value;
    return database::DispatchProcedure(conn, name, params, out);
  });
  OnModal("dlgGoodFullDelete", [&](Form& f) {
    auto& d = Dialog(f);
    Answer(vbNo);
    d.BtnFunc_Click(0);
    // After No, no call has been made and the dialog is still open, so the same selection can be
    // run again.
    EXPECT_TRUE(args.isEmpty());
    EXPECT_TRUE(IsFormLoaded("dlgGoodFullDelete"));
    Answer(vbYes);
    d.BtnFunc_Click(0);
  });
  w.BtnFunc_Click(6);
  ASSERT_EQ(args.size(), 2);
  EXPECT_EQ(args[0].toInt(), 1);
  EXPECT_TRUE(args[1].isNull());
  EXPECT_EQ(LastMessage().text, "삭제완료 : 선택하신 0개의 상품이 정상적으로 삭제 되었습니다.\r\n제외처리 : 1개, 삭제실패 : 0개");
  EXPECT_EQ(LastMessage().icon, vbInformation);
  EXPECT_EQ(Scalar("SELECT GoodStatus FROM Good_Sub WHERE GoodCd = 1").toString(), "4");
  EXPECT_TRUE(Scalar("SELECT UpdateAdminCd FROM Good_Sub WHERE GoodCd = 1").isNull());
}

}  // namespace
