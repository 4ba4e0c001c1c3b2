/*
 * Checks the print preview from PrintS.ini through the grid's settings to the number of pages in a
 * printed PDF. Each test writes the file if it needs one, fills the fixture's grid, and opens the
 * preview on it, in that order, because the settings are read when the grid is handed over.
 * Expected page counts come from RowsPerPage, which repeats the page arithmetic independently, so
 * they follow the default paper and the row heights. Settings stay on the grid between previews,
 * and several tests depend on that.
 */
#include "core/frmSpreadPrint.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

#include "core/dlgPrintSetup.h"
#include "core/ModIni.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

namespace {

int PdfPages(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  // Counts page objects in the raw PDF text. The \b keeps out the page tree's "/Type /Pages",
  // where a word character follows "Page". A file that cannot be opened gives -1, which no real
  // count can equal.
  return int(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
}

class SpreadPrintTest : public MarrowbyTest {
 protected:
  void WritePrintS(const QString& lines) {
    QFile f(PrintSIni());
    // A failed assertion leaves only this helper; the test itself carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(("[Margin]\r\n" + lines).toLatin1());
  }

  // Rows of the grid below that fit on a page of the default paper.
  int RowsPerPage(double topCm, double bottomCm) const {
    QPrinter printer(QPrinter::HighResolution);
    const double paper = printer.pageLayout().fullRectPoints().height();
    // All in points: centimetres times 72 / 2.54, pixels times 0.75 (72 / 96). The header row is
    // taken off once because the column headings repeat on each page.
    const double room = paper - (topCm + bottomCm) * 72 / 2.54 - grid_.RowHeightInPixels(Spread::SpreadHeader) * 0.75;
    return int(std::floor(room / (grid_.RowHeightInPixels(1) * 0.75)));
  }

  // dataRows limits which rows get text while the grid still has `rows` rows; a negative value
  // fills them all.
  void Fill(int rows, int dataRows = -1) {
    grid_.SetMaxCols(3);
    grid_.SetMaxRows(rows);
    grid_.SetText(1, Spread::SpreadHeader, QStringLiteral("번호"));
    grid_.SetText(2, Spread::SpreadHeader, QStringLiteral("고객명"));
    for (int r = 1; r <= (dataRows < 0 ? rows : dataRows); ++r) {
      grid_.SetText(1, r, QString::number(r));
      grid_.SetText(2, r, QStringLiteral("고객 %1").arg(r));
    }
  }

  frmSpreadPrint& Preview(bool nMonth = false) {
    auto& f = forms::Get<frmSpreadPrint>();
    f.SetPreviewPrint(&grid_, nMonth);
    return f;
  }

  int PrintToPdf(frmSpreadPrint& f) {
    // A new name for each print, so a leftover PDF from an earlier one cannot be counted.
    const QString pdf = Home() + QStringLiteral("/print%1.pdf").arg(++prints_);
    // Must be queued before the click: under test the print handler takes this path instead of
    // opening a print dialog, and reports a failure if none is waiting.
    testhooks::QueueFileAnswer(pdf);
    f.BtnPrint_Click();
    return PdfPages(pdf);
  }

  Spread grid_;
  int prints_ = 0;
};

TEST_F(SpreadPrintTest, MarginsAndOptionsComeFromPrintSIni) {
  Fill(5);
  frmSpreadPrint& f = Preview();
  // A reference into the grid, not the form, so it goes on showing the current values after the
  // form is unloaded and opened again.
  const auto& ps = grid_.PrintSettings();
  // Without the file: 1.5, 1.5, 2.0 and 1.5 cm.
  EXPECT_DOUBLE_EQ(ps.marginLeft, 850.5);
  EXPECT_DOUBLE_EQ(ps.marginRight, 850.5);
  EXPECT_DOUBLE_EQ(ps.marginTop, 1134);
  EXPECT_DOUBLE_EQ(ps.marginBottom, 850.5);
  EXPECT_EQ(ps.orientation, 1);
  EXPECT_TRUE(ps.colHeaders && ps.rowHeaders && ps.border && ps.useDataMax && ps.color && ps.shadows);
  EXPECT_EQ(f.Caption(), QStringLiteral("인쇄미리보기"));
  EXPECT_EQ(f.ZoomPercent(), 100);
  EXPECT_EQ(f.PLPageView->text(), QStringLiteral("미리보기 : 1 페이지 중 1 페이지 "));
  f.Unload();

  WritePrintS("LEFT=2\r\nRIGHT=1\r\nTOP=0.5\r\nBOTTOM=3\r\nSETUP1=0\r\nSETUP2=2\r\nSETUP3=0\r\nSETUP4=1\r\nSETUP5=0\r\nSETUP6=1\r\n");
  frmSpreadPrint& g = Preview(true);
  EXPECT_DOUBLE_EQ(ps.marginLeft, 1134);
  EXPECT_DOUBLE_EQ(ps.marginRight, 567);
  // 0.5 cm * 567 twips.
  EXPECT_DOUBLE_EQ(ps.marginTop, 283.5);
  EXPECT_DOUBLE_EQ(ps.marginBottom, 1701);
  EXPECT_FALSE(ps.colHeaders);  // SETUP1
  EXPECT_TRUE(ps.rowHeaders);   // "2" counts as yes
  EXPECT_FALSE(ps.border);
  EXPECT_TRUE(ps.useDataMax);
  EXPECT_FALSE(ps.color);
  EXPECT_TRUE(ps.shadows);
  EXPECT_EQ(ps.orientation, 2);  // the landscape preview
  EXPECT_EQ(g.ViewType(), 3);
  g.Unload();

  // A margin that is no number is reported; what was set before it stays.
  WritePrintS("LEFT=3\r\nRIGHT=abc\r\n");
  ClearMessages();
  Preview();
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, QStringLiteral("☞ : 형식이 일치하지 않습니다."));
  // LEFT=3 was stored (3 * 567) before RIGHT threw; the right margin still holds the 1 cm of the
  // preview before.
  EXPECT_DOUBLE_EQ(ps.marginLeft, 1701);
  EXPECT_DOUBLE_EQ(ps.marginRight, 567);
}

TEST_F(SpreadPrintTest, ThreePageGridPrintsThreePagesWithItsMargins) {
  WritePrintS("LEFT=2\r\nRIGHT=2\r\nTOP=3\r\nBOTTOM=2.5\r\n");
  grid_.SetMaxCols(3);
  const int perPage = RowsPerPage(3, 2.5);
  ASSERT_GT(perPage, 5);
  // One row more than two full pages forces a third.
  Fill(2 * perPage + 1);
  frmSpreadPrint& f = Preview();
  EXPECT_EQ(f.PageCount(), 3);
  EXPECT_EQ(f.PLPageView->text(), QStringLiteral("미리보기 : 3 페이지 중 1 페이지 "));
  EXPECT_EQ(PrintToPdf(f), 3);
  f.Unload();

  // A deeper top margin leaves room for fewer rows a page.
  WritePrintS("LEFT=2\r\nRIGHT=2\r\nTOP=15\r\nBOTTOM=2.5\r\n");
  frmSpreadPrint& g = Preview();
  // Whole-number division rounded up, so a partly filled last page counts.
  const int pages = (grid_.MaxRows() + RowsPerPage(15, 2.5) - 1) / RowsPerPage(15, 2.5);
  EXPECT_GT(pages, 3);
  EXPECT_EQ(g.PageCount(), pages);
  EXPECT_EQ(PrintToPdf(g), pages);
}

TEST_F(SpreadPrintTest, DataAreaOnlyEndsAtTheLastRowThatHoldsData) {
  grid_.SetMaxCols(3);
  // Three full pages of rows, but text in the first five only; SETUP4 decides which of the two
  // sets the page count.
  Fill(3 * RowsPerPage(2.0, 1.5), 5);
  WritePrintS("SETUP4=1\r\n");
  frmSpreadPrint& f = Preview();
  EXPECT_EQ(f.PageCount(), 1);
  f.Unload();
  WritePrintS("SETUP4=0\r\n");
  EXPECT_EQ(Preview().PageCount(), 3);
}

TEST_F(SpreadPrintTest, PagingMovesByThePagesOfAScreen) {
  Fill(3);
  frmSpreadPrint& f = Preview();
  ASSERT_EQ(f.PageCount(), 1);
  f.BtnMovePage_Click(0);
  // With one page there is nowhere to go, yet the click still updates both buttons.
  EXPECT_EQ(f.CurrentPage(), 1);
  EXPECT_FALSE(f.BtnMovePage(0)->isEnabled());
  EXPECT_TRUE(f.BtnMovePage(1)->isEnabled());
  f.BtnMovePage_Click(1);
  EXPECT_FALSE(f.BtnMovePage(1)->isEnabled());
  EXPECT_TRUE(f.BtnMovePage(0)->isEnabled());
  f.Unload();

  grid_.SetMaxCols(3);
  Fill(4 * RowsPerPage(2.0, 1.5) + 1);
  frmSpreadPrint& g = Preview();
  ASSERT_EQ(g.PageCount(), 5);
  g.mnuPopupItem_Click(10);  // two pages a screen
  EXPECT_EQ(g.PagesPerScreen(), 2);
  g.BtnMovePage_Click(0);
  EXPECT_EQ(g.CurrentPage(), 3);
  // Page 3 of 5, two at a time: the last screen starts at 4 or later (5 - 2 + 1), so the button
  // stays on.
  EXPECT_TRUE(g.BtnMovePage(0)->isEnabled());
  g.BtnMovePage_Click(0);
  EXPECT_EQ(g.CurrentPage(), 5);
  EXPECT_FALSE(g.BtnMovePage(0)->isEnabled());
  EXPECT_TRUE(g.BtnMovePage(1)->isEnabled());
  EXPECT_EQ(g.PLPageView->text(), QStringLiteral("미리보기 : 5 페이지 중 5 페이지 "));
  g.BtnMovePage_Click(1);
  EXPECT_EQ(g.CurrentPage(), 3);
  g.BtnMovePage_Click(1);
  EXPECT_EQ(g.CurrentPage(), 1);
  EXPECT_FALSE(g.BtnMovePage(1)->isEnabled());
  EXPECT_TRUE(g.BtnMovePage(0)->isEnabled());

  g.mnuPopupItem_Click(13);
  EXPECT_EQ(g.PagesPerScreen(), 6);
  // All five pages are on the screen already: "다음" has nowhere to go.
  g.BtnMovePage_Click(0);
  EXPECT_EQ(g.CurrentPage(), 1);
  EXPECT_FALSE(g.BtnMovePage(0)->isEnabled());
  g.mnuPopupItem_Click(4);
  EXPECT_EQ(g.ViewType(), 2);
  EXPECT_EQ(g.ZoomPercent(), 50);
  // One past the last index, 13: the handler returns before it changes the view.
  g.mnuPopupItem_Click(14);  // no such item
  EXPECT_EQ(g.ZoomPercent(), 50);
  EXPECT_EQ(g.mnuPopupItem.Count(), 14);
  EXPECT_EQ(g.mnuPopupItem(13)->text(), QStringLiteral("여섯쪽 보기"));

  // Nothing while another screen is busy.
  gBusy = -1;
  g.BtnMovePage_Click(0);
  EXPECT_EQ(g.CurrentPage(), 1);
  // gBusy is a global, so it is put back for the tests that follow.
  gBusy = 0;
}

TEST_F(SpreadPrintTest, PageRangeFromTheSetupDialogStaysOnTheGrid) {
  grid_.SetMaxCols(3);
  Fill(4 * RowsPerPage(2.0, 1.5) + 1);
  frmSpreadPrint& f = Preview();
  ASSERT_EQ(f.PageCount(), 5);
  OnModal(QStringLiteral("dlgPrintSetup"), [](Form& form) {
    auto& d = static_cast<dlgPrintSetup&>(form);
    d.Option1(3)->click();
    EXPECT_TRUE(d.TxtRange(0)->isEnabled());
    d.TxtRange(0)->setText(QStringLiteral("2"));
    d.TxtRange(1)->setText(QStringLiteral("3"));
    // Applying hands the range to the preview and unloads the dialog, which ends the modal call.
    d.BtnPrint->click();
  });
  f.BtnSetup_Click();
  EXPECT_FALSE(IsFormLoaded(QStringLiteral("dlgPrintSetup")));
  EXPECT_EQ(grid_.PrintSettings().type, 3);
  // Pages 2 and 3 only: PageCount counts the pages that will print, not those of the whole grid.
  EXPECT_EQ(f.PageCount(), 2);
  EXPECT_EQ(PrintToPdf(f), 2);
  f.Unload();

  // The next preview of the same grid prints the same pages.
  frmSpreadPrint& g = Preview();
  EXPECT_EQ(g.PageCount(), 2);
  EXPECT_EQ(PrintToPdf(g), 2);
  EXPECT_TRUE(QFile::exists(PrintSIni()));
}

}  // namespace
