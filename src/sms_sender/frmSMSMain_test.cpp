/*
 * Checks the sender window as a whole: what it shows on opening, how the toolbar switches its
 * views, and how it closes. The fixture fixes the clock, the account and the version, then starts
 * the window, so dates, years and the callback number have known values. Shown reads the visible
 * view panels, which are numbered differently from the toolbar buttons. Questions are answered in
 * advance with Answer, since the message box is raised in the middle of the call being tested.
 */
#include "sms_sender/frmSMSMain.h"

#include "core/ModSpread.h"
#include "platform/forms/DTPicker.h"
#include "platform/grid/Spread.h"
#include "sms_sender/SenderTestKit.h"
#include "tests/support/FakeForm.h"
#include "tests/support/TypeText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QApplication>
#include <gtest/gtest.h>

namespace {

const QString kCloseQuestion = QStringLiteral("프로그램 종료 : 문자메시지을 종료하시겠습니까?");

class SenderWindowTest : public SenderTest {
 protected:
  // The clock, the account and the version come before StartSender because the window takes its
  // defaults from them as it opens. An unexpected message at that point stops the test here.
  void SetUp() override {
    SenderTest::SetUp();
    FixClock("2026-05-14 09:30:00");
    PutAccount();
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));  // as the build gives it
    w = StartSender();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Messages().isEmpty());
  }
  // Which view panels show.
  QList<int> Shown() const {
    // isVisible is true when the window itself is showing too, so an empty list can also mean a
    // hidden window.
    QList<int> out;
    for (int p = 0; p < 5; ++p)
      if (w->PlToolBg(p)->isVisible()) out << p;
    return out;
  }
};

TEST_F(SenderWindowTest, ItOpensOnThePerPersonViewWithItsDefaults) {
  EXPECT_EQ(Shown(), QList<int>{0});
  EXPECT_TRUE(w->BtnToolbarEn(kSmsPerSendView)->isVisible());
  EXPECT_FALSE(w->BtnToolbarDis(kSmsPerSendView)->isVisible());
  // The three-part version 1.0.0 is shown with a fourth part, 0.
  EXPECT_EQ(w->lblVersion->text(), QStringLiteral("Version : 1.0.0.0"));
  EXPECT_EQ(w->ActivationCount(), 1);
  EXPECT_EQ(w->CbSerch->currentText(), QStringLiteral("받는사람"));
  // Follows from the fixed date in May 2026: that year is selected and the last entry is the year
  // after.
  EXPECT_EQ(w->CbMonthYear->currentText(), QStringLiteral("2026년"));
  EXPECT_EQ(w->CbMonthYear->itemText(w->CbMonthYear->count() - 1), QStringLiteral("2027년"));
  // The period runs from the first of the current month to today.
  EXPECT_EQ(w->DTPSendDt(0)->Date(), QDate(2026, 5, 1));
  EXPECT_EQ(w->DTPSendDt(1)->Date(), QDate(2026, 5, 14));
  EXPECT_FALSE(w->chkAll->isEnabled());
  // The seeded template categories, the first selected.
  EXPECT_GT(w->CbTempCd->count(), 0);
  EXPECT_EQ(w->CbTempCd->currentIndex(), 0);
  // The per-person grid: twenty numbered rows, name and phone editable.
  EXPECT_EQ(w->fpSpread->MaxRows(), 20);
  EXPECT_EQ(GetCellText(w->fpSpread, 1, 1), QStringLiteral("01"));
  EXPECT_EQ(GetCellText(w->fpSpread, 1, 20), QStringLiteral("20"));
  EXPECT_EQ(w->fpSpread->CellTypeAt(4, 3), int(Spread::CellTypeButton));
  EXPECT_FALSE(w->fpSpread->LockAt(3, 5));
  // The group grid: headers, no rows.
  EXPECT_EQ(w->fpSpreadGroupSend->MaxCols(), 19);
  EXPECT_EQ(w->fpSpreadGroupSend->MaxRows(), 0);
  EXPECT_EQ(w->fpSpreadGroupSend->HeadingText(0, 4), QStringLiteral("받는사람"));
  EXPECT_EQ(w->fpSpreadGroupSend->HeadingText(0, 19), QStringLiteral("변환항목"));
  EXPECT_EQ(w->fpSpreadGroupSend->ColsFrozen(), 5);
  EXPECT_EQ(w->fpSpreadHidden->HeadingText(0, 4), QStringLiteral("내용"));
  EXPECT_EQ(w->Panel3(2)->text(), QStringLiteral("02-555-0100으로 자동변환"));
}

TEST_F(SenderWindowTest, TheToolbarSwitchesTheFiveViews) {
  // The per-person view comes last because it is already open at the start, when its BtnToolbarDis
  // is hidden; by then another view has been shown.
  const struct {
    int index;
    int panel;
  } cases[] = {{kSmsGroupSendView, 4}, {kSmsHistoryView, 1}, {kSmsStatisticsView, 2},
               {kSmsTemplateView, 3},  {kSmsPerSendView, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    w->BtnToolbarDis(c.index)->click();
    EXPECT_EQ(Shown(), QList<int>{c.panel});
    // Button numbers 0 to 5 take in the settings button. Each has two forms in one place, and
    // exactly one of the pair is visible.
    for (int i = 0; i <= 5; ++i) {
      EXPECT_EQ(w->BtnToolbarEn(i)->isVisible(), i == c.index) << i;
      EXPECT_EQ(w->BtnToolbarDis(i)->isVisible(), i != c.index) << i;
    }
  }
  w->BtnToolbarDis(kSmsGroupSendView)->click();
  EXPECT_EQ(w->lblGroupInfor(3)->text(), QStringLiteral("한빛렌탈"));
  EXPECT_EQ(w->lblGroupInfor(4)->text(), QStringLiteral("02-555-0100"));
  w->BtnToolbarDis(kSmsTemplateView)->click();
  EXPECT_EQ(w->CbSMSGroup(0)->count(), w->CbTempCd->count());
  EXPECT_EQ(w->CbSMSGroup(1)->count(), w->CbTempCd->count());
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(SenderWindowTest, TheSettingsKeepTheViewAndTheCallbackTypedIsReplaced) {
  bool opened = false;
  w->BtnToolbarDis(kSmsGroupSendView)->click();
  OnModal("dlgSMSSetup", [&](Form&) { opened = true; });
  w->BtnToolbarDis(kSmsSettingsButton)->click();
  EXPECT_TRUE(opened);
  EXPECT_EQ(Shown(), QList<int>{4}) << "the group view stays";
  // The toolbar marks the settings button although the group panel is still the one shown, so
  // after the settings the mark and the panel differ.
  EXPECT_TRUE(w->BtnToolbarEn(kSmsSettingsButton)->isVisible());
  EXPECT_TRUE(w->BtnToolbarDis(kSmsGroupSendView)->isVisible());

  w->BtnToolbarDis(kSmsPerSendView)->click();
  w->txtSendNo->clear();
  // The dot and the slash are both turned into hyphens as they are typed.
  testsupport::TypeText(w->txtSendNo, QStringLiteral("031.1234/5678"));
  EXPECT_EQ(w->txtSendNo->text(), QStringLiteral("031-1234-5678"));
  // Leaving the view and coming back fills the callback from the account again, so the typed
  // number is lost.
  w->BtnToolbarDis(kSmsHistoryView)->click();
  w->BtnToolbarDis(kSmsPerSendView)->click();
  EXPECT_EQ(w->txtSendNo->text(), QStringLiteral("02-555-0100"));
}

TEST_F(SenderWindowTest, MaximisingIsRefusedAndClosingAsksFirst) {
  w->BtnWindows(1)->click();
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text, QStringLiteral("창 최대화를 지원하지 않습니다.!!!"));
  EXPECT_EQ(Messages()[0].title, QStringLiteral("창 최대화"));
  EXPECT_EQ(Messages()[0].icon, vb::vbCritical);
  EXPECT_FALSE(w->isMaximized());

  // Busy: Esc does nothing, no question.
  ClearMessages();
  // gBusy is global and any value but 0 means busy. It is set back below, or the following steps
  // would be ignored as well.
  gBusy = -1;
  // True means the key was dealt with, even though nothing was done.
  EXPECT_TRUE(w->Form_KeyDown(Qt::Key_Escape, {}));
  EXPECT_TRUE(Messages().isEmpty());
  gBusy = 0;

  testsupport::TypeText(w->TxtPerSendMsg, QStringLiteral("안녕"));
  // The answer is set before Esc, which asks and takes the answer within the same call. After No
  // the window, the typed text and the lock must all still be there.
  Answer(vb::vbNo);
  EXPECT_TRUE(w->Form_KeyDown(Qt::Key_Escape, {}));
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text, kCloseQuestion);
  EXPECT_EQ(Messages()[0].title, QStringLiteral("프로그램 종료"));
  EXPECT_EQ(Messages()[0].buttons, vb::vbYesNo);
  EXPECT_EQ(forms::Existing<frmSMSMain>(), w);
  EXPECT_EQ(w->TxtPerSendMsg->toPlainText(), QStringLiteral("안녕"));
  EXPECT_TRUE(PellisetHoldsLock());

  QPointer<frmSMSMain> window(w);
  Answer(vb::vbYes);
  w->BtnWindows(2)->click();
  // Two since the last ClearMessages: the question answered No and this one answered Yes.
  EXPECT_EQ(Messages().size(), 2);
  // The window is gone from the registry here, so w must not be used after the click.
  EXPECT_EQ(forms::Existing<frmSMSMain>(), nullptr);
  EXPECT_FALSE(PellisetHoldsLock()) << "the lock goes with the window";
}

}  // namespace
