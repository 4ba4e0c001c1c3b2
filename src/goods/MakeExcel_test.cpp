// The bulk registration of goods from a sheet.
#include "goods/MakeExcel.h"

#include "core/UserAdminView.h"
#include "database/ProcedureHost.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TestHooks.h"
#include "platform/grid/Spread.h"
#include "platform/workbook/WorkbookWriter.h"
#include "tests/support/MarrowbyTest.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace vb;

namespace {

using Sheet = QList<QStringList>;

// Each test starts as login 0 with one branch and one large category, and drives the wizard by
// calling its handlers directly. Workbook() writes the input file, Read() takes the wizard as far
// as the filled grid, and the test then presses register itself.
class GoodsSheetTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    Exec("INSERT INTO Agent (AgentCd, AgentNm) VALUES (1, '강남점')");
    // The wizard's category box finds this row under the number 12, while the registered goods
    // store the full code G000000012.
    Exec("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel, IsUse, OrderKey) VALUES ('G000000012', '카메라', 1, '1', 1)");
  }
  void TearDown() override {
    // One test installs a dispatcher that captures a local variable by reference. Putting the
    // normal one back here also covers a test that an ASSERT ended early; otherwise the next
    // procedure call would use a dead variable.
    adodb::SetProcedureDispatcher(database::DispatchProcedure);
    if (Form* f = forms::Find("MakeExcel")) f->Unload();
    MarrowbyTest::TearDown();
  }
  // A workbook made here, one sheet per entry; row 1 is the heading.
  QString Workbook(const QList<QPair<QString, Sheet>>& sheets) {
    // Empty strings write no cell, so the reader meets missing cells as in a sheet filled by hand.
    // Row index 0 goes to sheet row 2, below the heading.
    workbook::WorkbookWriter w;
    for (const auto& [name, rows] : sheets) {
      const int s = w.AddSheet(name);
      const QStringList head{"상품명", "시리얼", "바코드", "설명", "6시", "12시", "18시", "1일"};
      for (int c = 0; c < head.size(); ++c) w.SetText(s, 1, c + 1, head[c]);
      for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
          if (!rows[r][c].isEmpty()) w.SetText(s, r + 2, c + 1, rows[r][c]);
    }
    // The counter gives each workbook of a test its own file, goods1.xlsx, then goods2.xlsx, so a
    // second reading cannot pick up the first one's content.
    const QString path = Home() + QStringLiteral("/goods%1.xlsx").arg(++files_);
    EXPECT_TRUE(w.Save(path)) << w.ErrorText().toStdString();
    return path;
  }
  // The wizard on its registration step with the large category chosen and the file read.
  MakeExcel& Read(const QString& path) {
    // The order follows the user's: pFrm first, because ForGoods() decides by it, then the choice
    // on the first step, the category, and last the file. The file answer is queued before
    // BtnSerch_Click, which asks for it.
    auto& w = forms::Get<MakeExcel>();
    w.pFrm = "frmGood_Sub";
    w.Load();
    w.Activate();
    w.OptType(1)->setChecked(true);
    w.BtnFunc_Click(0);
    w.CbGood(0)->setCurrentIndex(w.CbGood(0)->findData(12));
    w.CbGood_Click(0);
    testhooks::QueueFileAnswer(path);
    w.BtnSerch_Click();
    return w;
  }
  // Counts the whole table, so a good that a test inserted beforehand is included.
  int Goods() { return Scalar("SELECT COUNT(*) FROM Good_Sub").toInt(); }
  int files_ = 0;
};

// The good stored beforehand has key 7 and number C000000007, so the three new ones must continue
// with 8, 9 and 10. The fourth sheet row has a serial number but no name and ends the reading, so
// the fifth row is not read although it has a name.
TEST_F(GoodsSheetTest, RegistersTheRowsUpToTheFirstEmptyNameInOneRun) {
  Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm) VALUES (7, 'C000000007', '기존')");
  const QString path = Workbook({{"Sheet1",
                                  {{"캐논 R5", "SN-1", "B-1", "풀세트", "", "0", "", "30,000"},
                                   {"니콘 Z6", "", "", "", "1000"},
                                   {"소니 A7", "SN-3"},
                                   {"", "SN-9"},
                                   {"남은행", "SN-10"}}}});
  auto& w = Read(path);
  EXPECT_EQ(LastMessage().text, "정상적으로 상품대장을 가지고 왔습니다.!");
  ASSERT_EQ(w.fpSpread->MaxRows(), 3);
  EXPECT_EQ(w.lblCnt->text(), "총 3개의 데이터를 가지고 왔습니다.");
  w.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "등록완료 : 정상적으로 해당 상품내역에 대해서 등록을 완료 하였습니다.!");
  EXPECT_EQ(LastMessage().title, "등록 성공");
  EXPECT_FALSE(IsFormLoaded("MakeExcel"));
  // The condition GoodCd > 7 leaves out the good stored beforehand.
  const auto rows = Query(
      "SELECT GoodMNo, GoodNm, SerialNo, BarCode, GRemark2, MstCd_1, MstCd_2, AmtT6, AmtT12, AmtD1, GoodStatus, "
      "GoodCnt, AdminCd, GoodAgentCd FROM Good_Sub WHERE GoodCd > 7 ORDER BY GoodCd");
  ASSERT_EQ(rows.rows.size(), 3);
  EXPECT_EQ(rows.rows[0][0].toString(), "C000000008");
  EXPECT_EQ(rows.rows[1][0].toString(), "C000000009");
  EXPECT_EQ(rows.rows[2][0].toString(), "C000000010");
  EXPECT_EQ(rows.rows[0][1].toString(), "캐논 R5");
  EXPECT_EQ(rows.rows[0][4].toString(), "풀세트");
  EXPECT_EQ(rows.rows[0][5].toString(), "G000000012");
  // No second category was chosen, which is stored as NULL and not as an empty code.
  EXPECT_TRUE(rows.rows[0][6].isNull());
  // The sheet's "30,000" is text with a thousands separator and has to arrive as the number 30000.
  EXPECT_EQ(rows.rows[0][9].toInt(), 30000);
  EXPECT_EQ(rows.rows[1][7].toInt(), 1000);
  EXPECT_TRUE(rows.rows[1][2].isNull());  // an empty serial number is stored as NULL
  EXPECT_EQ(rows.rows[2][10].toString(), "0");
  EXPECT_TRUE(rows.rows[0][12].isNull());  // the master login
  EXPECT_TRUE(rows.rows[0][13].isNull());
}

// Every case has one faulty row, and the count must stay at the one good stored beforehand, so
// sound rows of the same sheet are held back too. The wizard stays open for another file.
TEST_F(GoodsSheetTest, AnyFaultyRowKeepsTheWholeSheetOut) {
  Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, SerialNo) VALUES (1, 'C000000001', '기존', 'SN-OLD')");
  // A markedRow of 0 means that the case checks no mark in the grid; its message names the row
  // instead. For a serial number repeated within the sheet, the second occurrence is the marked
  // one, here row 2.
  const struct {
    const char* what;
    Sheet rows;
    const char* message;
    int markedRow;
  } cases[] = {
      {"a stored serial number", {{"A", "SN-1"}, {"B", "SN-OLD"}}, "오류데이터 : 빨간색으로 표기된 상품의 시리얼번호가 이미 등록되어 있습니다. ", 2},
      {"a serial number twice in the sheet", {{"A", "SN-2"}, {"B", "SN-2"}}, "오류데이터 : 빨간색으로 표기된 상품의 시리얼번호가 이미 등록되어 있습니다. ", 2},
      {"a rate that is no number", {{"A", "SN-3", "", "", "", "", "", "만원"}}, "오류데이터 : 빨간색으로 표기된 상품의 요금 또는 글자수가 올바르지 않습니다. (1번째 행)", 0},
      {"a name too long for its column", {{QString(76, QChar(u'가')), "SN-4"}}, "오류데이터 : 빨간색으로 표기된 상품의 요금 또는 글자수가 올바르지 않습니다. (1번째 행)", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearMessages();
    auto& w = Read(Workbook({{"Sheet1", c.rows}}));
    w.BtnFunc_Click(2);
    EXPECT_EQ(LastMessage().text, c.message);
    EXPECT_EQ(LastMessage().title, "데이터 점검");
    EXPECT_EQ(Goods(), 1);
    EXPECT_TRUE(IsFormLoaded("MakeExcel"));
    if (c.markedRow > 0) {
      // Column 15 carries the fault mark as text, next to the red colour the user sees.
      EXPECT_EQ(w.fpSpread->GetText(15, c.markedRow), "1");
      EXPECT_EQ(w.fpSpread->ForeColorAt(1, c.markedRow), QColor(255, 0, 0));
    }
    // A new reading clears the marks and colours.
    testhooks::QueueFileAnswer(Workbook({{"Sheet1", {{"새상품", "SN-NEW"}}}}));
    w.BtnSerch_Click();
    EXPECT_EQ(w.fpSpread->GetText(15, 1), "");
    EXPECT_FALSE(w.fpSpread->ForeColorAt(1, 1).isValid());
    // The next case loads the wizard anew and passes through the first step again.
    w.Unload();
  }
}

// User 7 belongs to branch 1, so the registered goods must carry both numbers, where login 0
// leaves both NULL.
TEST_F(GoodsSheetTest, TheChosenSheetIsReadAndABranchUsersGoodsGetTheBranch) {
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, UseType, AgentCd) VALUES (7, '김담당', 'kim', '0', 1)");
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsInsert, IsPrint) VALUES (7, 'B0002', '1', '1', '1')");
  LoginAs(7, "1", 1);
  // LoadUserRights runs between opening and closing the connection, and after the AdminView row is
  // inserted, so that the insert right is there when the wizard asks for it.
  DBOpenConnection();
  LoadUserRights();
  DBCloseAll();
  auto& w = Read(Workbook({{"첫장", {{"첫장상품", "S1"}}}, {"둘째장", {{"둘째상품", "S2"}, {"셋째상품", "S3"}}}}));
  EXPECT_EQ(w.CbExcelSheet->count(), 2);
  // Choosing the file already reads the first sheet, without a choice in the sheet box.
  EXPECT_EQ(w.fpSpread->MaxRows(), 1);
  w.CbExcelSheet->setCurrentIndex(1);
  // The handler takes no index, so the box has to be set before the call. Two rows afterwards, not
  // three, show that the second sheet replaced the first.
  w.CbExcelSheet_Click();
  ASSERT_EQ(w.fpSpread->MaxRows(), 2);
  EXPECT_EQ(w.fpSpread->GetText(1, 2), "셋째상품");
  w.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().title, "등록 성공");
  const auto rows = Query("SELECT GoodNm, GoodAgentCd, AdminCd FROM Good_Sub ORDER BY GoodCd");
  ASSERT_EQ(rows.rows.size(), 2);
  EXPECT_EQ(rows.rows[0][0].toString(), "둘째상품");
  EXPECT_EQ(rows.rows[0][1].toInt(), 1);
  EXPECT_EQ(rows.rows[0][2].toInt(), 7);
}

// Reading and printing are granted and only inserting is not, so the refusal can come from that
// right alone.
TEST_F(GoodsSheetTest, WithoutTheInsertRightNothingHappens) {
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, UseType) VALUES (7, '김담당', 'kim', '0')");
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsInsert, IsPrint) VALUES (7, 'B0002', '1', '0', '1')");
  LoginAs(7, "1");
  DBOpenConnection();
  LoadUserRights();
  DBCloseAll();
  auto& w = forms::Get<MakeExcel>();
  w.pFrm = "frmGood_Sub";
  w.Load();
  w.Activate();
  w.OptType(1)->setChecked(true);
  w.BtnFunc_Click(0);
  EXPECT_TRUE(w.PLStep(1)->isHidden());
  EXPECT_TRUE(w.BtnFunc(2)->isHidden());
  EXPECT_EQ(Goods(), 0);

  // From the customer list the registration is only announced.
  w.Unload();
  // pFrm is not set to frmGood_Sub here, so ForGoods() is false and the second option leads to the
  // notice.
  auto& c = forms::Get<MakeExcel>();
  c.Load();
  c.OptType(1)->setChecked(true);
  c.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "업데이트 예정 : 해당 기능은 업데이트 예정사항입니다.");
}

// A write that fails part-way keeps every row out and shows no success.
TEST_F(GoodsSheetTest, AWriteFailingPartWayLeavesNothingWritten) {
  auto& w = Read(Workbook({{"Sheet1", {{"캐논 R5", "SN-1"}, {"니콘 Z6", "SN-2"}, {"소니 A7", "SN-3"}}}}));
  ASSERT_EQ(w.fpSpread->MaxRows(), 3);
  int numbers = 0;
  // Passes every call on to the real procedures except the third request for a goods number, which
  // throws. By then two rows have had their numbers, so the empty table at the end shows that
  // their writes were undone. The name is compared first, so other procedures do not raise the
  // count.
  adodb::SetProcedureDispatcher([&](adodb::Connection& conn, const QString& name, QList<adodb::Parameter>& params,
                                    adodb::ResultData& out) {
    if (name.compare("sGet_GoodNewNo", Qt::CaseInsensitive) == 0 && ++numbers == 3)
      throw adodb::DbError(adodb::kErrProcedure, "상품번호를 만들 수 없습니다.");
    return database::DispatchProcedure(conn, name, params, out);
  });
  // Drops the message of the successful reading, so that the single message counted below is the
  // error.
  ClearMessages();
  w.BtnFunc_Click(2);
  EXPECT_EQ(numbers, 3);
  EXPECT_EQ(Goods(), 0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, "☞ : 상품번호를 만들 수 없습니다.");
  EXPECT_TRUE(IsFormLoaded("MakeExcel"));
  // After the failure the busy flag is down and the register button enabled, so the user can try
  // again.
  EXPECT_EQ(gBusy, 0);
  EXPECT_TRUE(w.BtnFunc(2)->isEnabled());
}

// Borderless: the top area's button closes, and the top area and the
// background move the window.
TEST_F(GoodsSheetTest, TheBorderlessWizardMovesByItsTopAreaAndClosesByItsButton) {
  auto& w = forms::Get<MakeExcel>();
  w.pFrm = "frmGood_Sub";
  w.Load();
  EXPECT_TRUE(w.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(w.lblTitle(0)->text(), "엑셀마법사");
  w.show();
  w.move(100, 100);
  // The second round starts where the first one left the window, so the start position is taken
  // anew in each.
  for (QWidget* handle : {static_cast<QWidget*>(w.Picture1), static_cast<QWidget*>(&w)}) {
    const QPoint start = w.pos();
    // The form itself is gripped near its bottom left corner, away from the top area.
    const QPoint at = handle == &w ? QPoint(2, w.height() - 2) : QPoint(5, 5);
    QTest::mousePress(handle, Qt::LeftButton, {}, at);
    // Built by hand so that it reports the left button as held during the move, as a drag does.
    // The global position is worked out before the window moves; the window must then follow by
    // the same 30 and 20 pixels.
    QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(30, 20)), QPointF(handle->mapToGlobal(at + QPoint(30, 20))),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at + QPoint(30, 20));
    EXPECT_EQ(w.pos() - start, QPoint(30, 20));
  }
  w.BtnTopFunc(1)->click();
  EXPECT_FALSE(IsFormLoaded("MakeExcel"));
}

}  // namespace

