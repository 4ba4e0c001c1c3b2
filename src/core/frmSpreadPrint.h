// The shared print preview of the grids: a screen hands its grid over with
// SetPreviewPrint and shows the window modally; the window pages, zooms,
// prints and opens the print setup dialog.
#pragma once

#include <QPageLayout>
#include <QPointer>
#include <QString>
#include <memory>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/grid/Spread.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;
class QToolButton;
class SpreadPageRenderer;

class frmSpreadPrint : public Form {
  Q_OBJECT
 public:
  frmSpreadPrint();
  ~frmSpreadPrint() override;

  // Prepares the preview of `spd` with the margins and options of
  // PrintS.ini; `nMonth` gives a landscape preview fitted to the page width.
  void SetPreviewPrint(Spread* spd, bool nMonth);
  // Applies the open print setup dialog to the grid and refreshes the
  // preview. Errors pass to the caller.
  void SetPreviewPrintSetup();

  QFrame* Panel1;
  ControlArray<QPushButton> BtnMovePage;  // 0 next, 1 previous
  QPushButton* BtnPrint;
  QPushButton* BtnSetup;
  QToolButton* BtnZoom;
  QMenu* mnuPopup;
  ControlArray<QAction> mnuPopupItem;
  QPushButton* BtnExit;
  QPrintPreviewWidget* fpSpreadPreview;
  QLabel* PLPageView;

  void BtnMovePage_Click(int index);
  void BtnPrint_Click();
  void BtnSetup_Click();
  void mnuPopupItem_Click(int index);
  void BtnExit_Click();

  // The preview's state: pages that print, the first page shown (1-based),
  // pages shown at a time, view type and zoom percentage.
  int PageCount() const;
  int CurrentPage() const { return current_; }
  int PagesPerScreen() const { return viewType_ == 5 ? across_ * down_ : 1; }
  int ViewType() const { return viewType_; }
  int ZoomPercent() const { return zoom_; }
  Spread* Grid() const { return spd_; }

 protected:
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;
  void Form_Resize() override;

 private:
  void Bind();  // lays the grid's pages out anew and redraws the preview
  void ShowView();
  void Paint(QPrinter* printer);
  void WritePageLabel();
  int SheetOf(int page) const;

  QPointer<Spread> spd_;
  std::unique_ptr<QPrinter> previewPrinter_;
  std::unique_ptr<SpreadPageRenderer> renderer_;
  int viewType_ = 2, zoom_ = 100, across_ = 1, down_ = 1;
  int current_ = 1;
  int sheetBase_ = 0;
  QPageLayout basePaper_;  // the printer's paper before the grid's settings
  QString renderedFor_;    // the page arrangement the preview last drew  // several pages a screen: the page before the first screen's first page
};
