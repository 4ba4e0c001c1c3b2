/*
 * Drives the date picker, month view, tab control and choosers as a user would, and checks which
 * signals result. The main rule under test is that a value set from code stays silent while a
 * user's action is reported. The fixture fixes the clock and installs a failure hook before each
 * test, so starting dates are known and no real dialog opens.
 */
#include "Choosers.h"
#include "DTPicker.h"
#include "MonthView.h"
#include "TabControl.h"
#include "TestHooks.h"
#include "platform/clock/AppClock.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before a picker is built, because its constructor takes the starting value from
    // this clock.
    appclock::SetFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30)));
    testhooks::Install([this](const QString& what) { failures << what; });
  }
  void TearDown() override {
    // The installed hook captures this fixture, which is destroyed after the test, so it must be
    // removed here.
    testhooks::Uninstall();
    appclock::Clear();
  }
  QStringList failures;
};

TEST_F(ControlsTest, DatePickerReportsTheUsersChangesAndItsCloseUp) {
  QWidget owner;
  DTPicker dtp(&owner);
  EXPECT_EQ(dtp.Date(), QDate(2024, 3, 15));  // starts on the program's today
  EXPECT_EQ(dtp.Text(), "2024-03-15");
  QStringList events;
  QObject::connect(&dtp, &DTPicker::Change, [&] { events << "change:" + dtp.Date().toString("MM-dd"); });
  QObject::connect(&dtp, &DTPicker::DropDown, [&] { events << "dropdown"; });
  QObject::connect(&dtp, &DTPicker::CloseUp, [&] { events << "closeup:" + dtp.Date().toString("MM-dd"); });

  dtp.SetDate(QDate(2024, 4, 1));  // from code: no event
  EXPECT_TRUE(events.isEmpty());
  dtp.PickDate(QDate(2024, 4, 9));
  // The order matters: the date has already changed when CloseUp arrives, so a handler there reads
  // 04-09 and not 04-01.
  EXPECT_EQ(events, (QStringList{"dropdown", "change:04-09", "closeup:04-09"}));
  events.clear();
  dtp.TypeDate(QDate(2024, 4, 10));
  EXPECT_EQ(events, QStringList{"change:04-10"});
  // With the short date format Value holds a QDate; the custom format further down makes it a
  // QDateTime.
  EXPECT_EQ(dtp.Value(), QVariant(QDate(2024, 4, 10)));

  // The check box makes the value Null; the user's click is a change.
  events.clear();
  // The box has to be shown first, since a hidden check box always counts as checked.
  dtp.SetCheckBox(true);
  dtp.SetChecked(false);
  EXPECT_TRUE(dtp.Value().isNull());
  EXPECT_EQ(dtp.Text(), "");
  EXPECT_TRUE(events.isEmpty());
  dtp.ClickCheckBox();
  // The date survived while the box was off, so checking it again brings back 04-10.
  EXPECT_EQ(events, QStringList{"change:04-10"});
  EXPECT_EQ(dtp.Value(), QVariant(QDate(2024, 4, 10)));

  dtp.SetFormat(DTPicker::Custom, "yyyy-MM-dd HH:mm");
  dtp.SetDateTime(QDateTime(QDate(2024, 4, 10), QTime(18, 5)));
  EXPECT_EQ(dtp.Text(), "2024-04-10 18:05");
  EXPECT_EQ(dtp.Value(), QVariant(QDateTime(QDate(2024, 4, 10), QTime(18, 5))));

  // A disabled picker takes no choice.
  events.clear();
  dtp.setEnabled(false);
  dtp.PickDate(QDate(2024, 5, 1));
  EXPECT_TRUE(events.isEmpty());
}

TEST_F(ControlsTest, MonthViewAndTabControlReportOnlyTheUsersClicks) {
  QWidget owner;
  MonthView mv(&owner);
  EXPECT_EQ(mv.Value(), QDate(2024, 3, 15));
  // The owner is never shown, so isVisible would prove nothing; isVisibleTo shows that the month
  // view itself starts hidden.
  EXPECT_FALSE(mv.isVisibleTo(&owner));
  QSignalSpy clicks(&mv, &MonthView::DateClick);
  mv.SetValue(QDate(2024, 6, 1));
  EXPECT_EQ(clicks.count(), 0);
  mv.ClickDate(QDate(2024, 6, 20));
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks[0][0].toDate(), QDate(2024, 6, 20));
  EXPECT_EQ(mv.Value(), QDate(2024, 6, 20));

  TabControl tab(&owner);
  tab.AddTab("전체");
  tab.AddTab("사용");
  tab.AddTab("비사용");
  QSignalSpy tabClicks(&tab, &TabControl::Click);
  tab.SetTab(1);
  EXPECT_EQ(tab.Tab(), 1);
  EXPECT_EQ(tabClicks.count(), 0);
  tab.ClickTab(2);
  tab.ClickTab(2);  // the current tab again: no change
  tab.ClickTab(7);  // no such tab
  // Three clicks but one signal: only the move from tab 1 to tab 2 counts.
  ASSERT_EQ(tabClicks.count(), 1);
  EXPECT_EQ(tabClicks[0][0].toInt(), 1);  // the tab before
  EXPECT_EQ(tab.Tab(), 2);
}

TEST_F(ControlsTest, ChoosersTakeTheQueuedPathsAndAnUnexpectedOneIsAFailure) {
  // Both choosers draw from one queue, so the answers must be queued in the order the choosers
  // open.
  testhooks::QueueFileAnswer("/tmp/stamp.jpg");
  testhooks::QueueFileAnswer("/tmp/out");
  EXPECT_EQ(forms::ChooseOpenFile(nullptr, "도장이미지 선택", "이미지파일 (*.bmp *.jpg)"), "/tmp/stamp.jpg");
  EXPECT_EQ(forms::ChooseFolder(nullptr, "폴더 선택"), "/tmp/out");
  EXPECT_TRUE(failures.isEmpty());
  // The queue is now empty, so the chooser returns an empty path and reports its title as a
  // failure.
  EXPECT_EQ(forms::ChooseOpenFile(nullptr, "엑셀파일 선택", "*.xls"), "");
  EXPECT_EQ(failures, QStringList{"unexpected file chooser: 엑셀파일 선택"});
}

}  // namespace
