// The main screen: its panes, their layout kept per user, and the first load.
#include "DocPane1.h"
#include "DocPane4.h"
#include "ModRegistry.h"
#include "frmMaininformation.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QSettings>

namespace {

// Opens and closes the real main screen through the form registry and reads the stored layout
// straight from the settings, so a test can check both what is shown and what was kept.
class MainScreenTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    // The per-user store lives in the test's program folder.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Home() + "/user");
    // Stored() names only organisation and application, which makes QSettings use the native
    // format, so that path has to move as well. setPath acts only on QSettings objects made
    // afterwards, hence here, before a test opens the screen.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Home() + "/user");
    LoginAs(0);
  }

  frmMaininformation& Open() {
    auto& f = forms::Get<frmMaininformation>();
    f.ShowModeless();
    return f;
  }
  void Close(frmMaininformation& f) {
    f.Unload();
    // Deferred deletions otherwise wait for an event loop. Flushing them here lets the next Open()
    // start from a new form instead of meeting the old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static QByteArray Stored() {
    QSettings s("Vintrel", "Marrowby");
    return s.value("DockingPaneLayouts/MainInfor/Summary/State").toByteArray();
  }
};

TEST_F(MainScreenTest, DefaultLayoutTwoColumnsOfFixedPanes) {
  auto& f = Open();
  const char* titles[] = {"공지사항", "일반게시판", "소모품 교환대상", "금일 출고예정", "금일 반납예정", "예약가능 상품"};
  // Ids start at 1 and titles at 0, hence id - 1.
  for (int id = 1; id <= 6; ++id) {
    QDockWidget* pane = f.Pane(id);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->windowTitle(), titles[id - 1]);
    EXPECT_EQ(pane->features(), QDockWidget::DockWidgetMovable) << id;
    EXPECT_EQ(f.DockingPaneManager->dockWidgetArea(pane),
              id <= 3 ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea);
    ASSERT_NE(pane->widget(), nullptr);
    EXPECT_EQ(pane->widget()->objectName(), QString("DocPane%1").arg(id));
  }
  EXPECT_EQ(f.Caption(), "메인화면");
  // With top 1 this checks the order 1, 2, 3 down the left column, with top 4 the order 4, 5, 6
  // down the right.
  for (int top : {1, 4}) {
    EXPECT_LT(f.Pane(top)->y(), f.Pane(top + 1)->y());
    EXPECT_LT(f.Pane(top + 1)->y(), f.Pane(top + 2)->y());
  }
  EXPECT_LT(f.Pane(1)->x(), f.Pane(4)->x());
  EXPECT_EQ(gBusy, 0);
}

TEST_F(MainScreenTest, LayoutIsSavedOnCloseRestoredAndResetToTheDefault) {
  auto& first = Open();
  // Adding a pane that is already docked moves it, so this stands for the user dragging pane 1 to
  // the other side.
  first.DockingPaneManager->addDockWidget(Qt::RightDockWidgetArea, first.Pane(1));
  Close(first);
  EXPECT_FALSE(Stored().isEmpty());
  EXPECT_FALSE(IsFormLoaded("DocPane1"));

  auto& again = Open();
  EXPECT_EQ(again.DockingPaneManager->dockWidgetArea(again.Pane(1)), Qt::RightDockWidgetArea);
  Close(again);

  ResetMainLayout();
  EXPECT_TRUE(Stored().isEmpty());
  auto& fresh = Open();
  EXPECT_EQ(fresh.DockingPaneManager->dockWidgetArea(fresh.Pane(1)), Qt::LeftDockWidgetArea);
  Close(fresh);

  // A stored state that is no layout leaves the default.
  {
    QSettings s("Vintrel", "Marrowby");
    s.setValue("DockingPaneLayouts/MainInfor/Summary/State", QByteArray("not a layout"));
  }
  auto& damaged = Open();
  EXPECT_EQ(damaged.DockingPaneManager->dockWidgetArea(damaged.Pane(1)), Qt::LeftDockWidgetArea);
}

// One notice and one order starting today are stored, so panes 1 and 4 would each show a row if
// loaded. Pane 4 is hidden at the first activation and stays at 0. A second notice and a visible
// pane 4 then change neither count.
TEST_F(MainScreenTest, OnlyTheFirstActivationLoadsAndOnlyVisiblePanes) {
  const QString now = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");
  Exec("INSERT INTO Board_Notice (G_Id, Subject, RegDt) VALUES (1, '안내', ?)", {now});
  Exec("INSERT INTO Customer (CustCd, CustNm) VALUES (1, '김민수')");
  Exec("INSERT INTO Good_Sub (GoodCd, GoodNm) VALUES (1, 'A7 IV')");
  Exec("INSERT INTO RentOrder (RStatus, S_Dt, E_Dt, CustCd, RGoodCd) VALUES ('0', ?, ?, 1, 1)",
       {QDate::currentDate().toString("yyyy-MM-dd"), QDate::currentDate().toString("yyyy-MM-dd")});

  auto& f = forms::Get<frmMaininformation>();
  // Load() builds the panes before the screen is shown, so pane 4 can be hidden ahead of the first
  // activation.
  f.Load();
  f.Pane(4)->widget()->hide();  // not visible at the first activation
  f.ShowModeless();
  EXPECT_EQ(forms::Get<DocPane1>().fpSpread->MaxRows(), 1);
  EXPECT_EQ(forms::Get<DocPane4>().fpSpread->MaxRows(), 0);

  Exec("INSERT INTO Board_Notice (G_Id, Subject, RegDt) VALUES (2, '안내 2', ?)", {now});
  forms::Get<DocPane4>().Activate();  // another window in front, then the main screen again
  f.Pane(4)->widget()->show();
  f.Activate();
  EXPECT_EQ(forms::Get<DocPane1>().fpSpread->MaxRows(), 1);
  EXPECT_EQ(forms::Get<DocPane4>().fpSpread->MaxRows(), 0);
  EXPECT_TRUE(Messages().isEmpty());
}

}  // namespace
