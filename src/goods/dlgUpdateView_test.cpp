// The column view of the goods, customer and partner lists.
#include "core/ModIni.h"
#include "customers/frmCustomer.h"
#include "goods/dlgUpdateView.h"
#include "goods/frmGood_Sub.h"
#include "partners/frmCompany.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <QCheckBox>
#include <QFile>

using namespace vb;

namespace {

// Runs the real list screens against the settings window and compares three things: the ticks, the
// text in the ini file and the columns hidden in the grid.
class ColumnViewTest : public MarrowbyTest {
 protected:
  void TearDown() override {
    // Unloads until the registry finds no more forms of the name, so no window is left for the
    // next test. The settings window goes before the lists that open it.
    for (const char* name : {"dlgUpdateView", "frmGood_Sub", "frmCustomer", "frmCompany"})
      while (Form* f = forms::Find(name)) f->Unload();
    MarrowbyTest::TearDown();
  }
  template <class T>
  T& OpenList() {
    auto& w = forms::Get<T>();
    w.Load();
    w.Activate();
    return w;
  }
  static bool Hidden(Spread* grid, int col) {
    // ColHidden answers for the current column, so the column is selected first; the grid's
    // current column stays moved afterwards.
    grid->SetCol(col);
    return grid->ColHidden();
  }
  template <class T>
  dlgUpdateView& OpenView(int type, T& list) {
    // Opens the window without the list's own button and passes the list's UseColView as the step
    // to run after a save.
    ShowViewSettings(type, list, list.fpSpread, [&list] { list.UseColView(); });
    return Shown();
  }
  // Dereferences at once, so a settings window must already be open.
  static dlgUpdateView& Shown() { return *forms::Existing<dlgUpdateView>(); }
  static QString Checks(dlgUpdateView& d, int n = dlgUpdateView::kBoxes) {
    QString s;
    for (int i = 0; i < n; ++i) s += d.ChkView(i)->isChecked() ? u'1' : u'0';
    return s;
  }
  QString Stored(const QString& key) { return ReadIni("VIEW", key, RurEzezIni()); }
};

TEST_F(ColumnViewTest, NoStoredValueChecksEveryHeadedColumnAndClearAllHidesThemAll) {
  auto& list = OpenList<frmGood_Sub>();
  list.BtnFunc_Click(8);
  auto& d = Shown();
  EXPECT_EQ(d.nType, 0);
  EXPECT_EQ(d.Caption(), "보기설정");
  EXPECT_EQ(d.ChkView(1)->text(), "  상태");
  EXPECT_EQ(d.ChkView(3)->text(), "  상품번호");
  EXPECT_EQ(d.ChkView(53)->text(), "  수정일시");
  QString headed;
  for (int i = 0; i < 60; ++i) {
    // The bound is tested first, so GetText is not asked for a column after the 54th.
    const bool titled = i < 54 && !list.fpSpread->GetText(i + 1, 0).trimmed().isEmpty();
    headed += titled ? u'1' : u'0';
    EXPECT_EQ(d.ChkView(i)->isHidden(), !titled) << i;
  }
  EXPECT_EQ(Checks(d), headed);

  d.Check1->click();
  // All 60 boxes change, including those hidden for want of a header.
  EXPECT_EQ(Checks(d), QString(60, u'1'));
  EXPECT_EQ(d.Check1->text(), "전체 해제");
  d.Check1->click();
  EXPECT_EQ(Checks(d), QString(60, u'0'));
  EXPECT_EQ(d.Check1->text(), "전체 설정");
  d.Form_KeyDown(Qt::Key_F12, {});
  EXPECT_EQ(Stored("GOOD"), QString(60, u'0'));
  EXPECT_EQ(LastMessage().text, "보기설정 : 정상적으로 보기 설정이 완료 되었습니다.");
  EXPECT_EQ(LastMessage().title, "보기설정");
  EXPECT_FALSE(IsFormLoaded("dlgUpdateView"));
  // The open list took the flags; its own hidden columns keep their layout.
  for (int c : {2, 8, 30, 54}) EXPECT_TRUE(list.fpSpread->IsColHidden(c)) << c;
}

TEST_F(ColumnViewTest, AShortValueChecksThePositionsBeyondItsEndAndF2Saves) {
  WriteRurEzez("[VIEW]\r\nCust=0100x\r\n");
  auto& list = OpenList<frmCustomer>();
  list.BtnFunc_Click(9);
  auto& d = Shown();
  EXPECT_EQ(d.ChkView(2)->text(), "  상태");
  // The stored value has five characters: '0', '1', '0', '0' and "x", which counts as ticked.
  // Boxes 5 to 7 lie past its end and are ticked too.
  EXPECT_EQ(Checks(d, 8), "01001111");
  EXPECT_TRUE(d.ChkView(59)->isChecked());
  d.ChkView(5)->setChecked(false);
  d.Form_KeyDown(Qt::Key_F2, {});
  // Position 5 ("x") is stored as "1"; so is every position beyond the old value.
  EXPECT_EQ(Stored("Cust"), "010010" + QString(54, u'1'));
  // Box 5 was cleared and is grid column 6; box 4 stayed ticked and is column 5.
  EXPECT_TRUE(list.fpSpread->IsColHidden(6));
  EXPECT_FALSE(list.fpSpread->IsColHidden(5));
  EXPECT_TRUE(list.fpSpread->IsColHidden(3));  // kept hidden by the list
}

TEST_F(ColumnViewTest, ThePartnerListsKindColumnIsAlwaysChecked) {
  WriteRurEzez("[VIEW]\r\nCorp=000\r\n");
  auto& list = OpenList<frmCompany>();
  // Before the window opens, the list itself has applied the stored '0' for column 3.
  EXPECT_TRUE(Hidden(list.fpSpread, 3));
  auto& d = OpenView(2, list);
  EXPECT_EQ(d.ChkView(2)->text(), "  구분");
  // Boxes 0 and 1 follow the stored zeros, box 2 is forced on against its zero, and box 3 lies
  // past the end of "000".
  EXPECT_EQ(Checks(d, 4), "0011");
  EXPECT_TRUE(d.ChkView(40)->isHidden());
  d.BtnFunc_Click(0);
  EXPECT_TRUE(Stored("Corp").startsWith("0011111"));
  // The open list takes the stored flags at once.
  EXPECT_TRUE(Hidden(list.fpSpread, 1));
  // The forced tick was saved as '1', so the column hidden at the start now appears.
  EXPECT_FALSE(Hidden(list.fpSpread, 3));
}

TEST_F(ColumnViewTest, AClosedListIsLeftAloneAndAMissingIniIsNoSuccess) {
  auto& list = OpenList<frmGood_Sub>();
  list.BtnFunc_Click(8);
  // Changes only the window; neither the file nor the list learns of it without a save.
  Shown().ChkView(7)->setChecked(false);
  // Closing without a save stores nothing; the next opening shows the stored state.
  Shown().Form_KeyDown(Qt::Key_Escape, {});
  EXPECT_TRUE(Stored("GOOD").isEmpty());
  list.BtnFunc_Click(8);
  auto& d = Shown();
  EXPECT_TRUE(d.ChkView(7)->isChecked());
  d.ChkView(7)->setChecked(false);
  // With the list gone, the save must still write the flags and report success, but must not bring
  // the list back.
  list.Unload();
  d.BtnFunc_Click(0);
  EXPECT_EQ(Stored("GOOD").mid(7, 1), "0");
  EXPECT_EQ(LastMessage().text, "보기설정 : 정상적으로 보기 설정이 완료 되었습니다.");
  EXPECT_FALSE(forms::Find("frmGood_Sub"));

  auto& partners = OpenList<frmCompany>();
  // Without the file the flags cannot be stored, which drives the save into its failure branch.
  ASSERT_TRUE(QFile::remove(RurEzezIni()));
  auto& v = OpenView(2, partners);
  // No stored flags can be read either, so the tick comes from the column's header.
  EXPECT_TRUE(v.ChkView(0)->isChecked());
  ClearMessages();
  v.Form_KeyDown(Qt::Key_F12, {});
  // Exactly one message: the error appears in place of the success text, not beside it.
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text,
            "보기설정 : 보기설정을 저장하지 못했습니다. 프로그램 폴더의 RurEzez.ini 파일을 확인하여 주십시오.");
  EXPECT_EQ(LastMessage().icon, vbCritical);
  EXPECT_TRUE(IsFormLoaded("dlgUpdateView"));
  // A failed save must not create the file, and the opener is not told, so the grid's columns stay
  // visible.
  EXPECT_FALSE(QFile::exists(RurEzezIni()));
  for (int c = 1; c <= 40; ++c) EXPECT_FALSE(Hidden(partners.fpSpread, c)) << c;
}

}  // namespace
