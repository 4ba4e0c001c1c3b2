// The goods editor's history page.
#include "codes/CodePickerTargets.h"
#include "core/DBConnect.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "goods/dlgUpdateGood_Sub.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace vb;

// Readable texts in failure output.

namespace {

// The rights cache is read over the open tenant connection, as the login does.
class GoodsHistoryTest : public MarrowbyTest {
 protected:
  // Seeds every row the tests count on. Case 12 names customer 9, who has no Customer row, so the
  // join must keep the case and leave its customer cell blank.
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    Exec("INSERT INTO Agent (AgentCd, AgentNm) VALUES (1, '강남점')");
    Exec("INSERT INTO Customer (CustCd, CustNm) VALUES (1, '김민수'), (2, '이영희')");
    Exec("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel) VALUES ('G000000001', '카메라', 1)");
    for (int key : {1, 2})
      Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, MstCd_1, SerialNo) VALUES (?, ?, ?, 'G000000001', ?)",
           {key, QString("C00000000%1").arg(key), QString("상품%1").arg(key), QString("SN-%1").arg(key)});
    // Item 1: two repair cases (one finished), a replacement, a rental with a refund.
    Exec("INSERT INTO Good_AS (ASKey, ASNo, ASStatus, CustCd, GoodCd, S_Dt, E_AgentCd, ResultAmt, PaidAmt, RegDt) VALUES "
         "(11, 'A11', '0', 1, 1, '2026-03-01', NULL, 50000, 20000, '2026-03-01'), "
         "(12, 'A12', '2', 9, 1, '2026-02-01', 1, 10000, NULL, '2026-02-01')");
    Exec("INSERT INTO Good_Supply (SupplyID, SpNm) VALUES (5, '필터')");
    Exec("INSERT INTO Good_Service (RpID, GoodCd, RSeq, SupplyID, RpSDt, RpEDt, RpCycle, RpAmt) VALUES "
         "(21, 1, 1, 5, '2025-01-01', '2025-04-01', 90, 3000), (22, 1, 0, 5, '2025-04-01', '2025-07-01', 90, 3000)");
    Exec("INSERT INTO RentOrder (RentKey, RStatus, CustCd, S_Dt, E_Dt, RentToTalAmt) VALUES "
         "(31, '3', 2, '2026-05-01', '2026-05-03', 100000), (32, '4', 2, '2026-06-01', '2026-06-02', 5000)");
    Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd) VALUES (31, 1, 1), (32, 1, 1)");
    // Only the '0' and '2' rows may enter the balance: 100,000 - (80,000 - 10,000) = 30,000.
    // Counting the '1' row of 50,000 as paid too would give -20,000.
    Exec("INSERT INTO OrderPayment (RentKey, CustCd, PayStatus, PaidAmt) VALUES (31, 2, '0', 80000), "
         "(31, 2, '2', 10000), (31, 2, '1', 50000)");
    // Item 1: two payments of a head-office instalment contract.
    Exec("INSERT INTO Company (CorpCd, CorpNm) VALUES (41, '우리캐피탈')");
    Exec("INSERT INTO BasicCode (BasicCd, BasicType, Value1, IsUse) VALUES (601, '18', '카드', '1')");
    // HarStatus '0' is what the add button of tab 3 looks for when it picks a contract. The NULL
    // AgentCd comes out as 본사 in the branch column.
    Exec("INSERT INTO Good_HarMst (HarMstCd, HarStatus, GoodCd, HarCorpCd, AgentCd) VALUES (51, '0', 1, 41, NULL)");
    Exec("INSERT INTO Good_HarSub (HarSubCd, HarMstCd, PaidDt, PaidCount, PaidCd, PaidAmt, Remark) VALUES "
         "(61, 51, '2026-01-10', 1, 601, 30000, '첫회'), (62, 51, '2026-02-10', 2, 601, 30000, NULL)");
    // Item 2: one repair case.
    Exec("INSERT INTO Good_AS (ASKey, ASNo, ASStatus, CustCd, GoodCd, S_Dt, RegDt) VALUES (13, 'A13', '1', 2, 2, '2026-04-01', "
         "'2026-04-01')");
  }
  // pboolAdd must be false, since a history tab loads nothing in add mode. Sp_GetGood shows the
  // editor modally, so the empty handler is registered first; show() then puts the window up for
  // the clicks that follow.
  dlgUpdateGood_Sub& Edit(int key) {
    auto& d = forms::Get<dlgUpdateGood_Sub>();
    d.pboolAdd = false;
    OnModal("dlgUpdateGood_Sub", [](Form&) {});
    d.Sp_GetGood(key);
    d.show();
    return d;
  }
  // Joining the rows into one string makes a single comparison cover row count, row order and each
  // cell.
  static std::string Text(const QStringList& rows) { return rows.join('\n').toStdString(); }
};

TEST_F(GoodsHistoryTest, EachTabListsTheItemsHistory) {
  auto& d = Edit(1);
  d.OptTab_Click(1);
  // Hidden column 1, the case key, leads each row. Outstanding is cost less paid: 50,000 - 20,000
  // = 30,000, and a NULL payment counts as zero, so case 12 still owes 10,000.
  EXPECT_EQ(Text(GridRows(d.fpSpread)), Text((QStringList{"11|접수|2026-03-01|김민수||||본사|50,000|20,000|30,000",
                                           "12|완료|2026-02-01|||||강남점|10,000||10,000"})));
  EXPECT_EQ(d.PlCount->text(), "총 2회");
  EXPECT_TRUE(d.fpSpread->IsColHidden(1));
  d.OptTab_Click(2);
  EXPECT_EQ(Text(GridRows(d.fpSpread)), Text((QStringList{"22|2025-04-01|필터|90|2025-07-01|3,000|",
                                           "21|2025-01-01|필터|90|2025-04-01|3,000|"})));
  d.OptTab_Click(4);
  // Paid 80,000, refunded 10,000: 30,000 open; the cancelled order is left out.
  EXPECT_EQ(Text(GridRows(d.fpSpread)), Text(QStringList{"31|완료|2026-05-01~2026-05-03|이영희|100,000|30,000"}));
  // Tab 4 comes before tab 3 here so that the add button is seen to go off for rentals and come
  // back on for instalments.
  EXPECT_FALSE(d.BtnSubFunc(0)->isEnabled());
  d.OptTab_Click(3);
  // Latest payment first; the contract key rides along, hidden, in column 9.
  EXPECT_EQ(Text(GridRows(d.fpSpread)), Text((QStringList{"62|2026-02-10|우리캐피탈|카드|2|30,000|본사||51",
                                           "61|2026-01-10|우리캐피탈|카드|1|30,000|본사|첫회|51"})));
  // The edit command reads the contract from column 9 to pass it to SetPaidCnt, so the column is
  // hidden but has to stay in the grid.
  EXPECT_TRUE(d.fpSpread->IsColHidden(9));
  EXPECT_TRUE(d.BtnSubFunc(0)->isEnabled());

  // Another item starts on the picture page, with none of these rows.
  d.OptTab_Click(1);
  // Item 1's history is left open on purpose: a load that kept the tab or its rows would fail the
  // next two checks.
  auto& e = Edit(2);
  EXPECT_TRUE(e.OptTab(0)->isChecked());
  EXPECT_EQ(e.fpSpread->MaxRows(), 0);
  e.OptTab_Click(1);
  // With no cost and no payment stored, both amount cells stay blank while the outstanding amount
  // is still worked out as 0.
  EXPECT_EQ(Text(GridRows(e.fpSpread)), Text(QStringList{"13|진행중|2026-04-01|이영희||||본사|||0"}));
  e.OptTab_Click(3);
  EXPECT_EQ(e.fpSpread->MaxRows(), 0);
  EXPECT_EQ(e.PlCount->text(), "총 0회");
}

TEST_F(GoodsHistoryTest, AFinishedRepairCaseIsNeverDeleted) {
  auto& d = Edit(1);
  d.OptTab_Click(1);
  // Whatever the grid shows, the stored status decides.
  d.fpSpread->SetText(2, 2, "접수");
  // Row 2 is case 12, as the later receipt date is listed first. The delete takes its key from
  // column 1 of the active row.
  d.fpSpread->SetActiveCell(1, 2);
  // The answer has to be set before the click, because the question is asked inside it; any reply
  // but vbYes ends the delete before the database is touched.
  Answer(vbYes);
  d.BtnSubFunc_Click(2);
  EXPECT_EQ(Messages().first().text, "삭제확인 : 2026-02-01일의 접수내역을 삭제하시겠습니까.?");
  EXPECT_EQ(Messages().first().title, "AS접수 삭제");
  EXPECT_EQ(LastMessage().title, "완료 삭제불가!!!");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_AS WHERE ASKey = 12").toInt(), 1);

  // The refused delete has read the tab again, so row 1 is still case 11.
  d.fpSpread->SetActiveCell(1, 1);
  ClearMessages();
  Answer(vbYes);
  d.BtnSubFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "삭제완료 : 정상적으로 접수내역이 삭제 되었습니다.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_AS WHERE ASKey = 11").toInt(), 0);
  EXPECT_EQ(d.fpSpread->MaxRows(), 1);
}

TEST_F(GoodsHistoryTest, CommandsCheckTheirTabsModuleAndNewItemsRefuse) {
  auto& n = forms::Get<dlgUpdateGood_Sub>();
  n.pboolAdd = true;
  n.Load();
  // The tab changes but no rows are read in add mode. A tab other than the picture must be chosen
  // for a fair check, since commands do nothing there.
  n.OptTab_Click(2);
  n.BtnSubFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "등록모드에서는 사용하실수가 없습니다. 등록을 완료후 사용하시길 바랍니다.!!!");
  n.Unload();

  // The consumables tab asks for the consumables right (B0008).
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID) VALUES (7, '김담당', 'kim')");
  // Insert is granted for B0008 and denied for B0007, so a check against the wrong one of the two
  // would keep the editor from opening.
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsInsert) VALUES (7, 'B0008', '1', '1'), "
       "(7, 'B0007', '1', '0'), (7, 'B0014', '1', '0')");
  LoginAs(7, "1");
  // Rights are cached, so they are read again once the new user's rows exist and the user is
  // logged in.
  LoadRights();
  auto& d = Edit(1);
  d.OptTab_Click(2);
  bool opened = false;
  // The handler runs while the editor is being shown, so it sees what was set beforehand. The flag
  // proves that it ran; otherwise its expectations would be skipped unnoticed.
  OnModal("dlgUpdateSupplyChange", [&](Form& f) {
    opened = true;
    EXPECT_TRUE(f.property("pboolAdd").toBool());
    EXPECT_EQ(f.property("pFrm").toString(), "dlgUpdateGood_Sub");
    EXPECT_EQ(TagOf(f.findChild<QLabel*>("LblGoodCd")), "1");
    f.Unload();
  });
  ClearMessages();
  d.BtnSubFunc_Click(0);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(Messages().isEmpty());
  d.OptTab_Click(3);
  d.BtnSubFunc_Click(0);
  // The instalment tab asks for B0014, which this user lacks.
  EXPECT_TRUE(LastMessage().text.startsWith("※"));
  // The right is checked before the editor is created, so a refusal leaves no payment editor
  // behind.
  EXPECT_FALSE(forms::Find("dlgUpdateHarPay"));
}

// A row that another workstation deleted meanwhile is reported as gone on
// every tab, and the tab is read again.
TEST_F(GoodsHistoryTest, ARowDeletedElsewhereIsReportedAsGoneOnEveryTab) {
  // Tab 1 learns of the missing row from the procedure's outcome "0" and shows the shared message,
  // the default here. On tabs 2 and 3 the procedure raises an error with its own text.
  const struct {
    int tab;
    const char* gone;
    int rowsAfter;
    QString shown = "☞ : " + kNoRowChangedMessage;
  } cases[] = {{1, "DELETE FROM Good_AS WHERE ASKey = 11", 1},
               {2, "DELETE FROM Good_Service WHERE RpID = 22", 1,
                "☞ : 교환내역 삭제 : 삭제할 교환내역이 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다."},
               {3, "DELETE FROM Good_HarSub WHERE HarSubCd = 62", 1,
                "☞ : 납입내역 삭제 : 삭제할 납입내역이 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다."}};
  auto& d = Edit(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    d.OptTab_Click(c.tab);
    d.fpSpread->SetActiveCell(1, 1);
    // The row goes after the tab has listed it, so the grid still offers a key that is no longer
    // stored.
    Exec(c.gone);
    ClearMessages();
    Answer(vbYes);
    d.BtnSubFunc_Click(2);
    // One question and one error. A successful delete would also give two messages, so the text
    // check below is what tells them apart.
    ASSERT_EQ(Messages().size(), 2);
    EXPECT_EQ(LastMessage().text, c.shown);
    EXPECT_EQ(d.fpSpread->MaxRows(), c.rowsAfter);
  }
}

}  // namespace

