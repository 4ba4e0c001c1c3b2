// The main window: the frame of every list window, with the tab toolbars,
// the open-window bar, the status bar, the menu command table and the
// shutdown.
#pragma once
#include "PictureButton.h"
#include "TagButton.h"
#include "core/ListWindow.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QList>
#include <QPointer>

class QFrame;
class QLabel;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolButton;

class MDIForm1 : public Form {
  Q_OBJECT
 public:
  MDIForm1();

  QMdiArea* MdiArea() const { return mdiArea_; }
  QMainWindow* MainWindow() const { return main_; }

  // --- controls -------------------------------------------------------------
  QWidget* Picture1;                    // top band
  ControlArray<TagButton> ToolBarTab;   // 0..5: the six tab headers
  TagButton* ToolbarSelect;             // marker over the selected header
  ControlArray<PictureButton> ToolBar;  // 0..16 the row, 17 the hidden carrier
  ControlArray<QFrame> LineBar;         // 0..6 separators of the row
  TagButton* BtnMain;                   // main-screen button
  QWidget* TopButtonBg;
  ControlArray<QToolButton> TopButton;  // 0..2: request board, remote support, manual
  ControlArray<TagButton> ShowFrm;      // the open-window bar, 0..10
  TagButton* ShowFrmSelect;             // marker of the marked window
  TagButton* BtnFrmClose;               // closes the marked window
  ControlArray<QLabel> StatusBar;       // 0 company name, 1 record count
  QMenu* nmuMain1;
  QMenu* nmuRent11;
  QMenu* nmuRent22;
  QMenu* nmuSum1;

  // --- frame ------------------------------------------------------------------
  // Rebuilds the open-window bar and empties the record-count panel.
  Q_INVOKABLE void GetMDIChild();
  // Asks before ending the program; Cancel is set when the user declines.
  void MDIForm_Unload(bool& Cancel);

  void ShowFrm_Click(int Index);
  void ShowFrmSelect_Click();
  void BtnFrmClose_Click();
  void BtnMain_Click();
  void TopButton_Click(int Index);

  // --- tab toolbars -----------------------------------------------------------
  void ToolBarTab_Click(int Index);

  // --- command table ----------------------------------------------------------
  void ToolBar_Click(int Index);
  void nmuMain_Click(int Index);
  void nmuRent1_Click(int Index);
  void nmuRent2_Click(int Index);
  void nmuSum_Click(int Index);

  // State read by the command table and the tests.
  int OpenWindowCount() const { return openWindowCount_; }
  int ActivationCount() const { return activationCount_; }
  int GroupingSelector() const { return groupingSelector_; }

  // How the program ends after a confirmed shutdown (tests replace it).
  static void SetProgramExit(std::function<void()> exit);

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;
  void Form_Activate() override;
  void Form_QueryUnload(bool& cancel, UnloadMode mode) override;
  void Form_Unload(bool& cancel) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private slots:
  void UpdateFrameTitle();

 private:
  // frame (MDIForm1.cpp)
  void BuildBand();
  void PlaceRightEnd();
  void ClearWindowBar();
  void RebuildWindowBar();
  void SelectMaximizedChildButton();
  void MarkButton(TagButton* button);
  void BringListedWindowForward(const QString& caption, const QString& tag);
  bool ConfirmExit();
  void Shutdown();
  bool IsChildOpen(const QString& name) const;
  bool ShowChildByTag(const QString& tag, bool activate);
  void ActivateOrCloseChild(const QString& name, bool close);
  void CloseAllChildren();
  void CloseWindow(Form* form);

  // tab toolbars (MDIForm1Toolbar.cpp)
  void BuildToolbar();
  void BuildTabRow(int group);

  // command table (MDIForm1Menu.cpp)
  void BuildPopups();
  void RunCommand(const QString& tag);
  void Dispatch(const QString& tag, int index);
  void ShowPopup(QMenu* menu, int xTwips, int yTwips);
  void OpenTodayBoard(const QString& tag, qint16 G_Type, qint16 Tab_Type);
  void OpenTyped(const QString& screen, const QString& caption, const QList<QPair<const char*, qint16>>& members);
  void OpenPeriodSales(qint16 pType);
  void OpenGoodsStatus(qint16 gType);
  void OpenGroupSalesTable(qint16 gType, qint16 pDtType);
  void OpenGroupSalesByMonth(qint16 gType);
  void OpenMonthlySales();
  void OpenCustomerType(qint16 nType);
  void ResetLayoutCommand();

  QMainWindow* main_;
  QMdiArea* mdiArea_;
  int openWindowCount_ = 0;
  int activationCount_ = 0;
  int groupingSelector_ = 0;
  bool ending_ = false;       // the shutdown has run
  bool exitPending_ = false;  // the program ends once the frame has unloaded
  QList<QPointer<QWidget>> listed_;  // the windows the open-window bar watches
  QObject* barWatcher_ = nullptr;    // reports when one of them is hidden
};

// ShowRecordCount (the record count of a list's last search, in the status
// bar) is core's: core/ListWindow.h. The frame sets its hook.
