/*
 * Drives the column-view dialog from the delivery and reservation lists and compares three things:
 * the boxes, the text stored for the list, and the columns the list's grid then hides. Box k
 * stands for grid column k + 1 throughout, so unticking box 3 must hide column 4.
 */
#include "rental_lists/dlgUpdateOrderView.h"

#include "core/ListWindow.h"
#include "rental_lists/RentalListTestFixture.h"
#include "rental_lists/frmOrder.h"
#include "rental_lists/frmRent_Send.h"

#include <QCheckBox>
#include <QFile>
#include <QShortcut>

namespace {

class ColumnViewTest : public RentalListTest {
 protected:
  // Looks the form up afresh on each call, so a null result shows that the dialog has closed.
  dlgUpdateOrderView* Dialog() { return qobject_cast<dlgUpdateOrderView*>(forms::Find("dlgUpdateOrderView")); }
  QString Stored(const char* key) { return listwindow::ColumnViewFlags(QString::fromLatin1(key)); }
};

TEST_F(ColumnViewTest, FirstUseChecksTheTitledColumnsAndF12Saves) {
  auto& list = Open<frmRent_Send>();
  list.BtnFunc_Click(2);
  dlgUpdateOrderView* d = Dialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->nType, 2);
  EXPECT_FALSE(d->ChkView(0)->isVisibleTo(d));
  // Box 2 is disabled and so misses the first-use ticking; it is ticked because the delivery list
  // forces it.
  EXPECT_TRUE(d->ChkView(2)->isChecked());
  EXPECT_FALSE(d->ChkView(2)->isEnabled());
  EXPECT_EQ(d->ChkView(1)->text(), "상태  ");
  EXPECT_TRUE(d->ChkView(1)->isChecked());
  EXPECT_FALSE(d->ChkView(26)->isVisibleTo(d));
  EXPECT_FALSE(d->ChkView(40)->isVisibleTo(d));

  // F2 does not save here.
  d->Form_KeyDown(Qt::Key_F2, Qt::NoModifier);
  EXPECT_TRUE(Stored("SEND").isEmpty());
  EXPECT_TRUE(Dialog());

  d->ChkView(3)->setChecked(false);
  // F12 reaches the save through the dialog's own shortcut.
  QShortcut* f12 = nullptr;
  for (QShortcut* sc : d->findChildren<QShortcut*>())
    if (sc->key() == QKeySequence(Qt::Key_F12)) f12 = sc;
  ASSERT_NE(f12, nullptr);
  QString want;
  for (int k = 0; k < 44; ++k) {
    // Box 0 is disabled and box 3 was unticked above, so both give 0, as do the boxes without a
    // title; the titled rest give 1.
    const bool titled = k >= 1 && k <= 25 && !list.fpSpread->GetText(k + 1, 0).trimmed().isEmpty();
    want += titled && k != 3 ? u'1' : u'0';
  }
  emit f12->activated();
  EXPECT_EQ(Stored("SEND"), want);
  EXPECT_EQ(Stored("SEND").size(), 44);
  EXPECT_EQ(LastMessage().text, "보기설정 : 정상적으로 보기 설정이 완료 되었습니다.");
  EXPECT_FALSE(Dialog());
  // Column 4 belongs to the unticked box 3, column 3 to the forced box 2.
  EXPECT_TRUE(list.fpSpread->IsColHidden(4));
  EXPECT_FALSE(list.fpSpread->IsColHidden(3));
  EXPECT_TRUE(list.fpSpread->IsColHidden(27));

  // Opened again: the stored state; select all checks every enabled box.
  list.BtnFunc_Click(2);
  d = Dialog();
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->ChkView(3)->isChecked());
  EXPECT_TRUE(d->ChkView(4)->isChecked());
  d->Check1->click();
  EXPECT_EQ(d->Check1->text(), "전체 해제");
  EXPECT_TRUE(d->ChkView(3)->isChecked());
  // Box 40 is hidden but enabled, so select all reaches it; box 0 is disabled and keeps its state.
  EXPECT_TRUE(d->ChkView(40)->isChecked());
  EXPECT_FALSE(d->ChkView(0)->isChecked());
  d->BtnFunc_Click(0);
  EXPECT_FALSE(list.fpSpread->IsColHidden(4));
  EXPECT_TRUE(list.fpSpread->IsColHidden(27));  // the e-mail address stays hidden
}

TEST_F(ColumnViewTest, EscDiscardsAndAMissingFileIsNoSuccess) {
  auto& list = Open<frmOrder>();
  list.BtnFunc_Click(6);
  dlgUpdateOrderView* d = Dialog();
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->ChkView(0)->isChecked());
  // Unlike in the delivery list, nothing forces box 2 here, so it stays unticked on first use.
  EXPECT_FALSE(d->ChkView(2)->isChecked());
  EXPECT_TRUE(d->ChkView(3)->isChecked());
  d->ChkView(3)->setChecked(false);
  d->Form_KeyDown(Qt::Key_Escape, Qt::NoModifier);
  EXPECT_FALSE(Dialog());
  EXPECT_TRUE(Stored("RENT1").isEmpty());

  list.BtnFunc_Click(6);
  d = Dialog();
  ASSERT_NE(d, nullptr);
  // The file goes after the dialog has opened, so it is the save that meets the missing file.
  ASSERT_TRUE(QFile::remove(Home() + "/RurEzez.ini"));
  ClearMessages();
  d->BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "보기설정 : 설정 파일(RurEzez.ini)이 없어 보기 설정을 저장하지 못하였습니다.");
  EXPECT_FALSE(MessageTexts().contains("보기설정 : 정상적으로 보기 설정이 완료 되었습니다."));
  EXPECT_TRUE(Dialog());
  // A guard still held after the failed save would block every later click.
  EXPECT_EQ(gBusy, 0);
}

}  // namespace
