/*
 * Checks both halves of the switch, locale names in a calendar and translated button texts, then
 * that undoing it brings back the English text.
 */
#include "platform/forms/ToolkitKorean.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QToolButton>
#include <QWizard>
#include <gtest/gtest.h>

// The test programs run under a C locale, as a desktop session with
// LANG=C.UTF-8 does: the toolkit's texts still read Korean.
TEST(ToolkitKoreanTest, CalendarsAndStandardButtonsReadKorean) {
  // Without the translation file the test stops here.
  ASSERT_TRUE(UseKoreanToolkit()) << "qtbase_ko.qm (qt6-translations-l10n) is not installed";
  {
    QCalendarWidget calendar;
    calendar.setCurrentPage(2026, 12);
    // Qt's internal object name for the month button; nothing public leads to it.
    auto* month = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), QStringLiteral("12월"));
    // Day 1 is Monday in QLocale.
    EXPECT_EQ(calendar.locale().dayName(1, QLocale::ShortFormat), QStringLiteral("월"));

    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("취소"));
    QWizard wizard;
    EXPECT_EQ(wizard.buttonText(QWizard::NextButton), QStringLiteral("다음 (&N) >"));
    EXPECT_EQ(wizard.buttonText(QWizard::BackButton), QStringLiteral("< 뒤로(&B)"));
  }
  // The Korean widgets are destroyed by the end of the block above, before the translator is
  // removed.
  UseKoreanToolkit(true);
  QDialogButtonBox box(QDialogButtonBox::Cancel);
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
}
