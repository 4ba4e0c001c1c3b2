/*
 * Shows a grid's printed pages in a preview window, pages and zooms through them, and prints them.
 * SetPreviewPrint or SetPreviewPrintSetup fills the grid's print settings, then Bind builds a
 * renderer from them and ShowView has the preview widget redraw, which calls back into Paint. The
 * settings live on the grid, so a later preview or print of it sees them too. Paging and zooming
 * only change the view state; a redraw follows only if the arrangement of pages on the sheets
 * changes. Views with several pages are drawn by Paint on one oversized sheet.
 */
#include "frmSpreadPrint.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <stdexcept>

#include "ErrorTrap.h"
#include "Globals.h"
#include "ModFuncPublic.h"
#include "ModIni.h"
#include "SpreadPageRenderer.h"
#include "dlgPrintSetup.h"
#include "platform/db/DbError.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TestHooks.h"
#include "platform/grid/Spread.h"

FORM_FACTORY(frmSpreadPrint);

namespace {

// Centimetres to the grid's twips.
constexpr double kTwipsPerCm = 567;
// Room between the pages of a several-pages screen, in points.
constexpr double kSheetGap = 18;

// The position is the menu index that mnuPopupItem_Click decodes: 0 to 6 are zooms, 7 to 9 are
// fits, 10 to 13 are several pages a screen. Reordering here means changing the ranges and tables
// there.
const char* const kZoomCaptions[] = {"200%",    "150%",    "100%",      "75%",       "50%",       "25%",       "10%",
                                     "폭 맞춤", "쪽 맞춤", "전체 보기", "두쪽 보기", "세쪽 보기", "네쪽 보기", "여섯쪽 보기"};

// A text that must be a number, as the conversion the settings go through.
double ToNumber(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (!ok) throw adodb::DbError(adodb::kErrTypeMismatch, QStringLiteral("형식이 일치하지 않습니다."));
  return v;
}

// A 16-bit whole number: rounded, refused beyond its range.
int ToShort(const QString& text) {
  // Rounding comes before the range check: 32767.4 becomes 32767 and passes, 32767.5 becomes 32768
  // and is refused. The check also keeps the cast to int within range.
  const double v = std::round(ToNumber(text));
  if (v < -32768 || v > 32767) throw adodb::DbError(6, QStringLiteral("오버플로"));
  return int(v);
}

// An option key: "0" no, any other number yes. An absent key counts as yes,
// as all the setup dialog's boxes are ticked in its design.
bool OptionOn(const QString& value) {
  // Blank must be caught here, since ToNumber would throw on it. "2", a grey box, counts as yes;
  // text that is no number throws.
  if (value.trimmed().isEmpty()) return true;
  return ToNumber(value) != 0;
}

}  // namespace

frmSpreadPrint::frmSpreadPrint() : Form(QStringLiteral("frmSpreadPrint")) {
  SetCaption(QStringLiteral("인쇄미리보기"));
  resize(960, 720);  // within a 768 screen under a title bar
  previewPrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  previewPrinter_->setFullPage(true);
  // Kept now because ShowView later gives this printer the layouts of grids and oversized sheets;
  // Bind starts from this paper each time.
  basePaper_ = previewPrinter_->pageLayout();

  Panel1 = new QFrame(this);
  Panel1->setFrameShape(QFrame::StyledPanel);
  auto* bar = new QHBoxLayout(Panel1);
  bar->setContentsMargins(4, 4, 4, 4);
  BtnMovePage.Set(0, new QPushButton(QStringLiteral("다음(&N)"), Panel1));
  BtnMovePage.Set(1, new QPushButton(QStringLiteral("이전(&P)"), Panel1));
  BtnPrint = new QPushButton(QStringLiteral("인쇄(&T)"), Panel1);
  BtnSetup = new QPushButton(QStringLiteral("설정(&S)"), Panel1);
  BtnZoom = new QToolButton(Panel1);
  BtnZoom->setText(QStringLiteral("확대/축소"));
  BtnZoom->setPopupMode(QToolButton::InstantPopup);
  mnuPopup = new QMenu(QStringLiteral("{POPUP}"), this);
  BtnZoom->setMenu(mnuPopup);
  BtnExit = new QPushButton(QStringLiteral("종료(&C)"), Panel1);
  bar->addWidget(BtnMovePage(0));
  bar->addWidget(BtnMovePage(1));
  bar->addWidget(BtnPrint);
  bar->addWidget(BtnSetup);
  bar->addWidget(BtnZoom);
  bar->addStretch(1);
  bar->addWidget(BtnExit);

  // The widget draws through this same printer, so a layout set on previewPrinter_ shows at the
  // next updatePreview.
  fpSpreadPreview = new QPrintPreviewWidget(previewPrinter_.get(), this);
  PLPageView = new QLabel(this);
  PLPageView->setFrameShape(QFrame::StyledPanel);

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(1, 1, 1, 1);
  root->setSpacing(1);
  root->addWidget(Panel1);
  root->addWidget(fpSpreadPreview, 1);
  root->addWidget(PLPageView);

  // Item 0 belongs to the window's design; the others come with the load.
  auto* first = mnuPopup->addAction(QString::fromUtf8(kZoomCaptions[0]));
  mnuPopupItem.Set(0, first);
  connect(first, &QAction::triggered, this, [this] { mnuPopupItem_Click(0); });

  connect(BtnMovePage(0), &QPushButton::clicked, this, [this] { BtnMovePage_Click(0); });
  connect(BtnMovePage(1), &QPushButton::clicked, this, [this] { BtnMovePage_Click(1); });
  connect(BtnPrint, &QPushButton::clicked, this, [this] { BtnPrint_Click(); });
  connect(BtnSetup, &QPushButton::clicked, this, [this] { BtnSetup_Click(); });
  connect(BtnExit, &QPushButton::clicked, this, [this] { BtnExit_Click(); });
  connect(fpSpreadPreview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { Paint(p); });
}

frmSpreadPrint::~frmSpreadPrint() = default;

void frmSpreadPrint::Form_Load() {
  SetMousePointer(vbHourglass);
  {
    BusyGuard busy;
    for (int i = 1; i <= 13; ++i) {
      auto* item = mnuPopup->addAction(QString::fromUtf8(kZoomCaptions[i]));
      mnuPopupItem.Set(i, item);
      // The index is captured by value, as the loop variable is gone by the time the action fires.
      connect(item, &QAction::triggered, this, [this, i] { mnuPopupItem_Click(i); });
    }
  }
  SetMousePointer(vbDefault);
}

void frmSpreadPrint::Form_Unload(bool& cancel) {
  Q_UNUSED(cancel);
  spd_ = nullptr;
  // The renderer was built on the grid, so it goes together with the pointer; PageCount is 0 from
  // then on.
  renderer_.reset();
}

void frmSpreadPrint::Form_Resize() {
  // Only view type 4 has a zoom factor worked out by hand from the window's height. The widget
  // refits its own fit modes, and a fixed percentage does not depend on the size.
  if (viewType_ == 4) TrapSilently([this] { ShowView(); });
}

int frmSpreadPrint::PageCount() const { return renderer_ ? renderer_->PageCount() : 0; }

void frmSpreadPrint::SetPreviewPrint(Spread* spd, bool nMonth) {
  Load();
  spd_ = spd;
  Trap([&] {
    if (!spd_) throw adodb::DbError(adodb::kErrObjectNotSet, QStringLiteral("개체 변수가 설정되지 않았습니다."));
    auto& ps = spd_->PrintSettings();
    const QString file = PrintSIni();
    const char* keys[] = {"LEFT", "RIGHT", "TOP", "BOTTOM"};
    const char* defaults[] = {"1.5", "1.5", "2.0", "1.5"};
    // Same order as the keys and defaults above. Each value is written as soon as it is read, so a
    // bad RIGHT leaves the new LEFT in place and the rest as it was.
    double* margins[] = {&ps.marginLeft, &ps.marginRight, &ps.marginTop, &ps.marginBottom};
    for (int i = 0; i < 4; ++i) {
      QString v = ReadIni(QStringLiteral("Margin"), QString::fromLatin1(keys[i]), file);
      if (v.isEmpty()) v = QString::fromLatin1(defaults[i]);
      *margins[i] = ToNumber(v) * kTwipsPerCm;
    }
    // Starts from portrait again, even if the grid was last set to landscape. The print type and
    // page range are not touched, so a range chosen earlier still applies.
    ps.orientation = 1;
    // The order is that of SETUP1 to SETUP6; useDataMax is the fourth, ahead of color.
    bool* options[] = {&ps.colHeaders, &ps.rowHeaders, &ps.border, &ps.useDataMax, &ps.color, &ps.shadows};
    for (int i = 0; i < 6; ++i)
      *options[i] = OptionOn(ReadIni(QStringLiteral("Margin"), QStringLiteral("SETUP%1").arg(i + 1), file));
    if (nMonth) {
      viewType_ = 3;
      ps.orientation = 2;
    } else {
      viewType_ = 2, zoom_ = 100;
    }
  });
  // What was set before an error stays, and the window shows it all the same.
  TrapSilently([this] {
    Bind();
    WritePageLabel();
  });
}

void frmSpreadPrint::SetPreviewPrintSetup() {
  SetMousePointer(vbHourglass);
  BusyGuard busy;
  // Puts the pointer back on each way out, including the exceptions thrown below.
  struct Idle {
    ~Idle() { SetMousePointer(vbDefault); }
  } idle;
  if (!spd_) throw adodb::DbError(adodb::kErrObjectNotSet, QStringLiteral("개체 변수가 설정되지 않았습니다."));
  // Looks the dialog up instead of creating one, because the values are read straight from its
  // boxes; it must still be loaded.
  auto* dlg = qobject_cast<dlgPrintSetup*>(forms::Find(QStringLiteral("dlgPrintSetup")));
  if (!dlg) throw adodb::DbError(adodb::kErrObjectNotSet, QStringLiteral("개체 변수가 설정되지 않았습니다."));
  auto& ps = spd_->PrintSettings();
  ps.marginLeft = ToNumber(dlg->Text1(0)->text()) * kTwipsPerCm;
  ps.marginRight = ToNumber(dlg->Text1(1)->text()) * kTwipsPerCm;
  ps.marginTop = ToNumber(dlg->Text1(2)->text()) * kTwipsPerCm;
  ps.marginBottom = ToNumber(dlg->Text1(3)->text()) * kTwipsPerCm;
  ps.orientation = dlg->porientation(0)->isChecked() ? 1 : 2;
  // A grey box counts as ticked, which agrees with OptionOn reading a stored 2 as yes.
  auto ticked = [&](int i) { return dlg->Check1(i)->checkState() != Qt::Unchecked; };
  // "행 제목" (the row of titles) switches the column headings, "열 제목" the row headings.
  ps.colHeaders = ticked(0);
  ps.rowHeaders = ticked(1);
  ps.border = ticked(3);
  ps.color = ticked(5);
  ps.grid = true;
  ps.shadows = ticked(6);
  ps.useDataMax = ticked(4);
  int type = 0;
  if (dlg->Option1(1)->isChecked()) {
    type = 1;
    // The block's two corners may come in either order: columns 5 and 2 become 2 to 5.
    ps.colStart = std::min(spd_->SelBlockCol(), spd_->SelBlockCol2());
    ps.colEnd = std::max(spd_->SelBlockCol(), spd_->SelBlockCol2());
    ps.rowStart = std::min(spd_->SelBlockRow(), spd_->SelBlockRow2());
    ps.rowEnd = std::max(spd_->SelBlockRow(), spd_->SelBlockRow2());
  } else if (dlg->Option1(2)->isChecked()) {
    type = 2;
  } else if (dlg->Option1(3)->isChecked()) {
    type = 3;
    ps.pageStart = ToShort(dlg->TxtRange(0)->text());
    ps.pageEnd = ToShort(dlg->TxtRange(1)->text());
  }
  // Set only after the page numbers have been converted, so a number that throws leaves the former
  // type in force.
  ps.type = type;
  Bind();
  WritePageLabel();
  // Reached only if nothing threw; on an error the dialog stays loaded with its entries.
  dlg->Unload();
}

void frmSpreadPrint::Bind() {
  current_ = 1;
  if (spd_) renderer_ = std::make_unique<SpreadPageRenderer>(*spd_, PageLayoutFor(*spd_, basePaper_));
  else renderer_.reset();
  // Forces a redraw. The arrangement text may be the same as before although the grid's settings
  // have changed, and ShowView would then keep the old pages.
  renderedFor_.clear();
  ShowView();
}

void frmSpreadPrint::ShowView() {
  // The pages are drawn anew only when their arrangement changes.
  const QString arrangement = viewType_ == 5 ? QStringLiteral("%1x%2+%3").arg(across_).arg(down_).arg(sheetBase_)
                                             : QStringLiteral("single");
  // Zoom and fit are not part of the arrangement, so switching from 100% to 50% only rescales what
  // is already drawn.
  if (arrangement != renderedFor_) {
    if (viewType_ == 5 && renderer_) {
      const QSizeF page = renderer_->Layout().fullRectPoints().size();
      // One gap before each page and one after the last. Two pages of 595 x 842 points side by
      // side need 2 * 595 + 3 * 18 = 1244 by 842 + 2 * 18 = 878.
      const QSizeF sheet(across_ * page.width() + (across_ + 1) * kSheetGap, down_ * page.height() + (down_ + 1) * kSheetGap);
      // ExactMatch keeps Qt from swapping the computed size for a similar standard paper.
      previewPrinter_->setPageLayout(QPageLayout(QPageSize(sheet, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                                 QPageLayout::Portrait, QMarginsF()));
    } else if (renderer_) {
      previewPrinter_->setPageLayout(renderer_->Layout());
    }
    fpSpreadPreview->setViewMode(QPrintPreviewWidget::SinglePageView);
    // Makes the widget emit paintRequested, which runs Paint; the printer's layout must be set by
    // then.
    fpSpreadPreview->updatePreview();
    renderedFor_ = arrangement;
  }
  switch (viewType_) {
    case 0:
    case 5: fpSpreadPreview->fitInView(); break;
    case 3: fpSpreadPreview->fitToWidth(); break;
    case 4: {
      // Fit to the page's height whatever the window's shape.
      const double inches = previewPrinter_->pageLayout().fullRectPoints().height() / 72.0;
      // Leaves 24 pixels around the page and never goes below 50, so a tiny window still gets a
      // positive zoom.
      const double room = std::max(50, fpSpreadPreview->height() - 24);
      fpSpreadPreview->setZoomMode(QPrintPreviewWidget::CustomZoom);
      // A page of 842 points is 11.69 inches; with 700 pixels of room at 96 dpi the factor is 700
      // / (11.69 * 96), about 0.62.
      fpSpreadPreview->setZoomFactor(room / (inches * fpSpreadPreview->logicalDpiY()));
      break;
    }
    default:
      fpSpreadPreview->setZoomMode(QPrintPreviewWidget::CustomZoom);
      fpSpreadPreview->setZoomFactor(zoom_ / 100.0);
      break;
  }
  fpSpreadPreview->setCurrentPage(SheetOf(current_));
}

int frmSpreadPrint::SheetOf(int page) const {
  if (viewType_ != 5) return page;
  const int pps = PagesPerScreen();
  // Turns a grid page into the widget's 1-based sheet. With two pages a screen and sheetBase_ -1,
  // page 4 gives (4 + 1 - 1) / 2 + 1 = 3.
  return (page - sheetBase_ - 1) / pps + 1;
}

void frmSpreadPrint::Paint(QPrinter* printer) {
  QPainter painter;
  if (!painter.begin(printer)) return;
  if (!renderer_ || renderer_->PageCount() == 0) return;  // one empty page
  const QRectF paper(QPointF(0, 0), printer->paperRect(QPrinter::DevicePixel).size());
  const auto& pages = renderer_->PrintedPages();
  if (viewType_ != 5) {
    for (int i = 0; i < pages.size(); ++i) {
      // The painter's begin has already opened the first page.
      if (i > 0) printer->newPage();
      renderer_->RenderPage(painter, pages[i], paper);
    }
    return;
  }
  // Several pages a screen: each screen is one sheet of the preview with
  // the grid's pages laid out on it, across first.
  const int pps = PagesPerScreen();
  const int count = int(pages.size());
  const QSizeF page = renderer_->Layout().fullRectPoints().size();
  // Device pixels per point: the sheet laid out in ShowView spans the paper's full width, gaps
  // included.
  const double scale = paper.width() / (across_ * page.width() + (across_ + 1) * kSheetGap);
  // Rounds up so that a partly filled last screen is counted: 5 pages, two a screen, sheetBase_ -1
  // give (5 + 1 + 1) / 2 = 3 sheets.
  const int sheets = (count - sheetBase_ + pps - 1) / pps;
  for (int s = 0; s < sheets; ++s) {
    if (s > 0) printer->newPage();
    painter.fillRect(paper, QColor(160, 160, 160));
    for (int j = 0; j < down_; ++j)
      for (int i = 0; i < across_; ++i) {
        const int k = sheetBase_ + s * pps + j * across_ + i + 1;
        // Places before the first page, which a negative sheetBase_ creates, and after the last
        // one stay grey.
        if (k < 1 || k > count) continue;
        const QRectF slot(scale * (kSheetGap + i * (page.width() + kSheetGap)),
                          scale * (kSheetGap + j * (page.height() + kSheetGap)), scale * page.width(),
                          scale * page.height());
        painter.fillRect(slot, Qt::white);
        renderer_->RenderPage(painter, pages[k - 1], slot);
      }
  }
}

void frmSpreadPrint::WritePageLabel() {
  PLPageView->setText(QStringLiteral("미리보기 : %1 페이지 중 %2 페이지 ").arg(PageCount()).arg(current_));
}

void frmSpreadPrint::BtnMovePage_Click(int index) {
  if (gBusy == -1) return;
  Trap([&] {
    const int count = PageCount();
    const int pps = PagesPerScreen();
    if (index == 0) {
      // A screen that already shows the last page stays where it is.
      if (current_ < count && current_ + pps <= count) current_ += pps;
      if (current_ >= count - pps + 1) {
        BtnMovePage(0)->setEnabled(false);
        BtnMovePage(1)->setEnabled(true);
      }
    } else {
      // Stepping back may overshoot, as from page 2 by two pages, so it stops at 1.
      if (current_ > 1) current_ = std::max(1, current_ - pps);
      if (current_ == 1) {
        BtnMovePage(1)->setEnabled(false);
        BtnMovePage(0)->setEnabled(true);
      }
    }
    fpSpreadPreview->setCurrentPage(SheetOf(current_));
    WritePageLabel();
  });
}

void frmSpreadPrint::mnuPopupItem_Click(int index) {
  if (gBusy == -1) return;
  static const int zooms[] = {200, 150, 100, 75, 50, 25, 10};
  static const int layouts[][2] = {{2, 1}, {3, 1}, {2, 2}, {3, 2}};
  Trap([&] {
    if (index >= 0 && index <= 6) {
      viewType_ = 2;
      zoom_ = zooms[index];
    } else if (index == 7) {
      viewType_ = 3;
    } else if (index == 8) {
      viewType_ = 4;
    } else if (index == 9) {
      viewType_ = 0;
    } else if (index >= 10 && index <= 13) {
      viewType_ = 5;
      across_ = layouts[index - 10][0];
      down_ = layouts[index - 10][1];
      // Screens start so that the current page is the first of its screen.
      const int offset = (current_ - 1) % (across_ * down_);
      // On page 4 with two a screen, offset is 1 and the base -1: the screens hold blank and 1, 2
      // and 3, 4 and 5. The base stays above minus one full screen, so the first screen always has
      // a place for page 1.
      sheetBase_ = offset > 0 ? offset - across_ * down_ : 0;
    } else {
      // An unknown index leaves the view as it is and skips ShowView.
      return;
    }
    ShowView();
  });
}

void frmSpreadPrint::BtnPrint_Click() {
  if (gBusy == -1) return;
  Trap([&] {
    SetMousePointer(vbHourglass);
    BusyGuard busy;
    if (spd_) {
      QPrinter printer(QPrinter::HighResolution);
      bool go = true;
      if (testhooks::Active()) {
        // Tests print to the PDF file they queue.
        QString pdf;
        go = testhooks::TakeFileAnswer(pdf);
        if (go) {
          printer.setOutputFormat(QPrinter::PdfFormat);
          printer.setOutputFileName(pdf);
        } else {
          testhooks::Fail(QStringLiteral("unexpected print dialog"));
        }
      } else {
        QPrintDialog dialog(&printer, this);
        // The page range comes from the print setup.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        go = dialog.exec() == QDialog::Accepted;
      }
      if (go) {
        // Lays the pages out anew for the paper of the printer just chosen, so the page count may
        // differ from the preview's. The preview's own renderer is not touched.
        SpreadPageRenderer pages(*spd_, PageLayoutFor(*spd_, printer.pageLayout()));
        // The exception ends in the surrounding Trap, like the other errors of this handler.
        if (!pages.Print(printer)) throw std::runtime_error("인쇄를 시작할 수 없습니다.");
      }
    }
    SetMousePointer(vbDefault);
  });
}

void frmSpreadPrint::BtnSetup_Click() {
  if (gBusy == -1) return;
  Trap([] { forms::Get<dlgPrintSetup>().ShowModal(); });
}

void frmSpreadPrint::BtnExit_Click() {
  if (gBusy == -1) return;
  Unload();
}
