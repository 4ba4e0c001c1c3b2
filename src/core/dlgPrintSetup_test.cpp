/*
 * Drives the print setup dialog and checks what its boxes show, what reaches PrintS.ini and what
 * ends up in a grid's print settings. Tests of the dialog alone load it through the fixture and
 * read the file back. Tests of the whole path hand a grid to the preview first, queue a callback
 * that plays the user, and then open the dialog with the preview's setup button. Keyboard tests
 * must activate the window before they send keys, as focus and shortcuts depend on it.
 */
#include "core/dlgPrintSetup.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include "core/ModIni.h"
#include "core/frmSpreadPrint.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

namespace {

// Shortcuts and focus need the window to be the active one.
void Activate(QWidget& w) {
  w.show();
  w.activateWindow();
  QApplication::setActiveWindow(&w);
  // Waits up to two seconds. A miss is recorded as a failure, but the test runs on, so later focus
  // checks may fail with it.
  EXPECT_TRUE(QTest::qWaitForWindowActive(&w, 2000));
}

class PrintSetupTest : public MarrowbyTest {
 protected:
  dlgPrintSetup& Dialog() {
    auto& d = forms::Get<dlgPrintSetup>();
    // Loads without showing, so tests that need no focus can set boxes and call handlers directly.
    d.Load();
    return d;
  }
  QString PrintS() const {
    QFile f(PrintSIni());
    // A missing file reads as an empty string, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
  }
};

TEST_F(PrintSetupTest, WithoutAFileShowsDefaultsAndApplyWritesAllTenKeys) {
  dlgPrintSetup& d = Dialog();
  EXPECT_EQ(d.Caption(), QStringLiteral("인쇄 설정"));
  const QStringList margins = {d.Text1(0)->text(), d.Text1(1)->text(), d.Text1(2)->text(), d.Text1(3)->text()};
  EXPECT_EQ(margins, QStringList({"1.5", "1.5", "2.0", "1.5"}));
  for (int i : {0, 1, 3, 4, 5, 6}) EXPECT_EQ(d.Check1(i)->checkState(), Qt::Checked) << i;
  // The boxes skip index 2 while the file counts SETUP1 to SETUP6 without a gap: boxes 0 and 1 are
  // SETUP1 and SETUP2, and boxes 3 to 6 match their own number.
  EXPECT_FALSE(d.Check1.Has(2));
  EXPECT_TRUE(d.Option1(0)->isChecked());
  EXPECT_TRUE(d.porientation(0)->isChecked());
  EXPECT_FALSE(d.TxtRange(0)->isEnabled());

  d.Text1(0)->setText(QStringLiteral(" 2.5"));  // written as typed
  d.Check1(4)->setCheckState(Qt::Unchecked);
  // The file's numbers are not Qt's: a ticked box is stored as 1 and a grey one as 2, while
  // Qt::Checked is 2 and Qt::PartiallyChecked is 1. A plain cast would swap them.
  d.Check1(6)->setCheckState(Qt::PartiallyChecked);
  d.BtnPrint_Click();
  const QString file = PrintS();
  QStringList keys;
  for (const QString& line : file.split("\r\n", Qt::SkipEmptyParts))
    if (line.contains('=')) keys << line;
  EXPECT_EQ(keys, QStringList({"LEFT= 2.5", "RIGHT=1.5", "TOP=2.0", "BOTTOM=1.5", "SETUP1=1", "SETUP2=1",
                               "SETUP3=1", "SETUP4=0", "SETUP5=1", "SETUP6=2"}));
}

TEST_F(PrintSetupTest, MarginBoxesTakeDigitsAndEnterWalksToApply) {
  dlgPrintSetup& d = Dialog();
  Activate(d);
  d.TabStrip1->setCurrentIndex(1);
  EXPECT_TRUE(d.PicTab2->isVisible());
  d.Text1(0)->clear();
  d.Text1(0)->setFocus();
  // The letter must be dropped, while the digits and the point typed next get through.
  QTest::keyClick(d.Text1(0), Qt::Key_A);
  QTest::keyClicks(d.Text1(0), QStringLiteral("1.5"));
  EXPECT_EQ(d.Text1(0)->text(), QStringLiteral("1.5"));
  QTest::keyClick(d.Text1(0), Qt::Key_Return);
  EXPECT_TRUE(d.Text1(1)->hasFocus());
  EXPECT_EQ(d.Text1(1)->selectedText(), QStringLiteral("1.5"));
  d.Text1(3)->setFocus();
  QTest::keyClick(d.Text1(3), Qt::Key_Return);
  EXPECT_TRUE(d.BtnPrint->hasFocus());

  // A page box that holds no number becomes "1" when the key comes up.
  d.TabStrip1->setCurrentIndex(0);
  d.Option1(3)->click();
  EXPECT_TRUE(d.TxtRange(0)->hasFocus());
  d.TxtRange(0)->clear();
  // keyClick sends both press and release; the release is what puts the "1" into the emptied box.
  QTest::keyClick(d.TxtRange(0), Qt::Key_X);
  EXPECT_EQ(d.TxtRange(0)->text(), QStringLiteral("1"));
  QTest::keyClick(d.TxtRange(0), Qt::Key_Return);
  EXPECT_TRUE(d.TxtRange(1)->hasFocus());
  d.Option1(0)->click();
  EXPECT_FALSE(d.TxtRange(1)->isEnabled());
}

TEST_F(PrintSetupTest, BlankOrBrokenMarginsAreRefusedAndNothingIsSaved) {
  dlgPrintSetup& d = Dialog();
  d.Text1(2)->setText(QStringLiteral("  "));
  d.BtnPrint_Click();
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, QStringLiteral("여백에 공란이 있습니다. 여백을 전부 채워주십시오."));
  EXPECT_EQ(LastMessage().title, QStringLiteral("여백설정"));
  EXPECT_EQ(LastMessage().icon, vb::vbCritical);
  EXPECT_TRUE(d.IsLoaded());
  EXPECT_FALSE(QFile::exists(PrintSIni()));

  // Not blank, yet no number either, so it gets past the check for blanks and must still be
  // refused before the file is written.
  d.Text1(2)->setText(QStringLiteral("1.2.3"));
  d.BtnPrint_Click();
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_EQ(LastMessage().title, QStringLiteral("여백설정"));
  EXPECT_TRUE(d.IsLoaded());
  EXPECT_FALSE(QFile::exists(PrintSIni()));
}

TEST_F(PrintSetupTest, CancelKeepsTheEntriesAndEscStartsAfresh) {
  Spread grid;
  grid.SetMaxCols(2);
  grid.SetMaxRows(3);
  auto& preview = forms::Get<frmSpreadPrint>();
  preview.SetPreviewPrint(&grid, false);
  // The callback is queued before the click because ShowModal does not return until the dialog
  // closes.
  OnModal(QStringLiteral("dlgPrintSetup"), [](Form& f) {
    auto& d = static_cast<dlgPrintSetup&>(f);
    d.Text1(0)->setText(QStringLiteral("3"));
    d.BtnExit->click();
  });
  preview.BtnSetup_Click();
  EXPECT_FALSE(QFile::exists(PrintSIni()));
  // Still the default margin, 1.5 cm * 567 twips; the 3 typed before the cancel never reached the
  // grid.
  EXPECT_DOUBLE_EQ(grid.PrintSettings().marginLeft, 850.5);
  QString shown;
  OnModal(QStringLiteral("dlgPrintSetup"), [&](Form& f) {
    auto& d = static_cast<dlgPrintSetup&>(f);
    shown = d.Text1(0)->text();
    Activate(d);
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  preview.BtnSetup_Click();
  EXPECT_EQ(shown, QStringLiteral("3"));
  EXPECT_FALSE(IsFormLoaded(QStringLiteral("dlgPrintSetup")));
  // Carries out deletions that Qt has only queued, so that the next Dialog() call does not meet
  // the form that Esc unloaded.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Dialog().Text1(0)->text(), QStringLiteral("1.5"));
}

TEST_F(PrintSetupTest, GreyedOptionShowsGreyAndCountsAsYes) {
  QFile f(PrintSIni());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Only some keys are given; the others fall back to the defaults.
  f.write("[Margin]\r\nLEFT=1\r\nSETUP3=2\r\nSETUP5=0\r\n");
  f.close();
  dlgPrintSetup& d = Dialog();
  EXPECT_EQ(d.Check1(3)->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(d.Check1(5)->checkState(), Qt::Unchecked);
  EXPECT_EQ(d.Text1(0)->text(), QStringLiteral("1"));
  d.Unload();

  Spread grid;
  grid.SetMaxCols(2);
  grid.SetMaxRows(3);
  auto& preview = forms::Get<frmSpreadPrint>();
  preview.SetPreviewPrint(&grid, false);
  // SETUP3=2 is not zero, so the preview takes the grey option as yes.
  EXPECT_TRUE(grid.PrintSettings().border);
  OnModal(QStringLiteral("dlgPrintSetup"), [](Form& form) {
    auto& dlg = static_cast<dlgPrintSetup&>(form);
    dlg.porientation(1)->setChecked(true);
    dlg.Check1(0)->setCheckState(Qt::Unchecked);  // "행 제목": the column headings
    Activate(dlg);
    QTest::keyClick(&dlg, Qt::Key_F12);
  });
  preview.BtnSetup_Click();
  const auto& ps = grid.PrintSettings();
  EXPECT_EQ(ps.orientation, 2);
  EXPECT_FALSE(ps.colHeaders);
  EXPECT_TRUE(ps.rowHeaders);
  EXPECT_TRUE(ps.border);
  EXPECT_FALSE(ps.color);
  EXPECT_TRUE(ps.grid);
  // LEFT=1 from the file, shown in the box and applied unchanged: 1 cm * 567.
  EXPECT_DOUBLE_EQ(ps.marginLeft, 567);
  // Applying keeps the grey state as 2 and does not flatten it to 1.
  EXPECT_TRUE(PrintS().contains("SETUP3=2"));
}

}  // namespace
