/*
 * Builds and runs the main frame: a QMainWindow inside a Form, with a band of buttons on top, the
 * MDI area in the middle and a status bar below. The open-window bar is derived from
 * forms::LoadedForms(): RebuildWindowBar empties and refills it when a watched window is shown,
 * hidden or unloaded, and ShowFrmSelect lies over one entry as its marker. Clicks look the window
 * up again in that list by name or tag, so the bar keeps no pointers for them. An exit runs
 * through ConfirmExit, Shutdown and Form_Unload, with ending_ and exitPending_ keeping the
 * question and the shutdown from coming twice.
 */
#include "MDIForm1.h"
#include "settings/ModGetSetupData.h"
#include "shell/Twips.h"

#include "FrmLogin.h"
#include "ShellScreens.h"
#include "ToolbarImages.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModIni.h"
#include "core/ModLoginHistory.h"
#include "core/ModfuncModule.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Measures in twips; each use goes through Px to become pixels.
constexpr int kBarTop = 1515, kBarButtonWidth = 1800, kBarButtonHeight = 345;
// The number of places in ShowFrm. Loops over the bar end here at the latest, and openWindowCount_
// must not exceed it.
constexpr int kBarButtons = 11;

// Paired by index with kBoardTags, and the loop in BoardTagOfCaption counts to the same four: the
// caption at index 1, "금일 반납예정", gives "TAB1_4".
const QString kBoardCaptions[] = {QStringLiteral("금일 출고예정"), QStringLiteral("금일 반납예정"),
                                  QStringLiteral("금일 출고지연"), QStringLiteral("금일 반납지연")};
const QString kBoardTags[] = {QStringLiteral("TAB1_3"), QStringLiteral("TAB1_4"), QStringLiteral("TAB1_5"),
                              QStringLiteral("TAB1_6")};

// The today's board that a bar caption names, or an empty text.
QString BoardTagOfCaption(const QString& caption) {
  const QString c = caption.trimmed();
  for (int i = 0; i < 4; ++i)
    if (c == kBoardCaptions[i]) return kBoardTags[i];
  return QString();
}

// The frame is itself one of the loaded forms, so walks over them use this to pass it by.
bool IsFrame(const Form* f) { return qobject_cast<const MDIForm1*>(f) != nullptr; }

// Created at the first call, so the exit can be replaced before any frame exists.
std::function<void()>& ProgramExit() {
  static std::function<void()> exit = [] { QCoreApplication::exit(0); };
  return exit;
}

}  // namespace

// Pass something callable: Form_Unload calls it without asking whether it is empty.
void MDIForm1::SetProgramExit(std::function<void()> exit) { ProgramExit() = std::move(exit); }

MDIForm1::MDIForm1() : Form(QStringLiteral("MDIForm1")) {
  SetCaption(kProgramTitle);
  EnterToNext = false;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  main_ = new QMainWindow(this);
  main_->setWindowFlags(Qt::Widget);  // a main window is a window of its own unless told
  layout->addWidget(main_);

  mdiArea_ = new QMdiArea(main_);
  mdiArea_->setViewMode(QMdiArea::SubWindowView);
  mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  main_->setCentralWidget(mdiArea_);
  connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sw) {
    // The same child is activated many times; the unique connection keeps its state changes from
    // being handled once per activation. It needs a member function as its target, as Qt cannot
    // compare lambdas.
    if (sw) connect(sw, &QMdiSubWindow::windowStateChanged, this, &MDIForm1::UpdateFrameTitle, Qt::UniqueConnection);
    // Also runs with a null sw, when no child is active any more, so that a closed window's
    // caption leaves the title.
    UpdateFrameTitle();
    // The mark follows the child window the user brings forward.
    if (auto* active = sw ? qobject_cast<Form*>(sw->widget()) : nullptr)
      for (int i = 0; i < openWindowCount_; ++i)
        if (ShowFrm(i)->Tag == active->Name() && ShowFrm(i)->text() == active->Caption()) {
          MarkButton(ShowFrm(i));
          break;
        }
  });

  BuildBand();
  BuildToolbar();
  BuildPopups();

  auto* status = main_->statusBar();
  status->setSizeGripEnabled(true);
  auto* company = new QLabel(status);
  company->setFixedWidth(Px(2880));
  auto* count = new QLabel(status);
  status->addWidget(company);
  status->addWidget(count, 1);
  StatusBar.Set(0, company);
  StatusBar.Set(1, count);
  // A 상호명 saved in the settings shows at once, not at the next start.
  SetSetupReadListener([company = QPointer<QLabel>(company)] {
    // The listener may be called after the frame has gone; the guarded pointer is null then.
    // Before a login the name stays hidden.
    if (company && gLoggedIn != 0) company->setText(GetCompanyNm());
  });

  // The smallest frame is 1024 wide and fits a 1366 x 768 screen under its
  // title bar, status bar included.
  setMinimumSize(1024, 700);
}

void MDIForm1::BuildBand() {
  Picture1 = new QWidget(main_);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  // Reaches from the top of the band to the lower edge of the window bar, plus 6 pixels.
  Picture1->setFixedHeight(Px(kBarTop + kBarButtonHeight) + 6);
  Picture1->setAutoFillBackground(true);
  QPalette pal = Picture1->palette();
  pal.setColor(QPalette::Window, QColor(0xf2, 0xf5, 0xf9));
  Picture1->setPalette(pal);
  // The controls at the right end are in no layout; the filter places them again whenever the band
  // changes its size.
  Picture1->installEventFilter(this);
  // The band takes the place of the menu bar, so it spans the full width above the MDI area.
  main_->setMenuWidget(Picture1);

  BtnMain = new TagButton(QStringLiteral("메인화면"), Picture1);
  BtnMain->setGeometry(0, 0, Px(855), Px(360));
  connect(BtnMain, &QPushButton::clicked, this, [this] { BtnMain_Click(); });

  TopButtonBg = new QWidget(Picture1);
  TopButtonBg->resize(Px(2655), Px(360));
  const QString tips[] = {QStringLiteral("요청사항"), QStringLiteral("원격지원"), QStringLiteral("사용설명서")};
  // A step of 885 with buttons 840 wide leaves 45 between them; the last ends at 1785 + 840 =
  // 2625, inside the holder's 2655.
  const int lefts[] = {15, 900, 1785};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QToolButton(TopButtonBg);
    b->setGeometry(Px(lefts[i]), Px(30), Px(840), Px(285));
    b->setToolTip(tips[i]);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setIconSize(QSize(Px(285) - 2, Px(285) - 2));
    TopButton.Set(i, b);
    connect(b, &QToolButton::clicked, this, [this, i] { TopButton_Click(i); });
  }

  // The open-window bar: eleven places, the marker and the close button.
  for (int i = 0; i < kBarButtons; ++i) {
    auto* b = new TagButton(Picture1);
    // All places start at the left end; RebuildWindowBar later changes only the position, so width
    // and height are settled here.
    b->setGeometry(Px(60), Px(kBarTop), Px(kBarButtonWidth), Px(kBarButtonHeight));
    // A click on the bar must not take the keyboard focus from the child window.
    b->setFocusPolicy(Qt::NoFocus);
    b->hide();
    ShowFrm.Set(i, b);
    connect(b, &QPushButton::clicked, this, [this, i] { ShowFrm_Click(i); });
  }
  // The marker is a button of its own with its own text and tag. It covers the marked entry, so
  // clicks there arrive at ShowFrmSelect_Click.
  ShowFrmSelect = new TagButton(Picture1);
  ShowFrmSelect->setObjectName(QStringLiteral("ShowFrmSelect"));
  ShowFrmSelect->setStyleSheet(QStringLiteral("font-weight: bold; background: #ffd591; border: 1px solid #d98c1f;"));
  ShowFrmSelect->setFocusPolicy(Qt::NoFocus);
  ShowFrmSelect->hide();
  connect(ShowFrmSelect, &QPushButton::clicked, this, [this] { ShowFrmSelect_Click(); });
  BtnFrmClose = new TagButton(QStringLiteral("×"), Picture1);
  BtnFrmClose->setToolTip(QStringLiteral("선택된 창 닫기"));
  BtnFrmClose->resize(Px(240), Px(255));
  BtnFrmClose->setFocusPolicy(Qt::NoFocus);
  connect(BtnFrmClose, &QPushButton::clicked, this, [this] { BtnFrmClose_Click(); });
}

void MDIForm1::PlaceRightEnd() {
  const int width = Picture1->width();
  BtnFrmClose->move(width - BtnFrmClose->width(), Px(1545));
  TopButtonBg->move(width - TopButtonBg->width(), 0);
}

bool MDIForm1::eventFilter(QObject* watched, QEvent* e) {
  // The resize is only observed; it still goes on to the band.
  if (watched == Picture1 && e->type() == QEvent::Resize) PlaceRightEnd();
  return Form::eventFilter(watched, e);
}

void MDIForm1::Form_Load() {
  openWindowCount_ = 0;
  groupingSelector_ = 0;
  // Has to come before the first ShowMdiChild, which Form_FirstActivate calls. Form_Unload takes
  // the area back.
  forms::SetMdiArea(mdiArea_);
  // The whole screen, however small: maximized, so that a desktop keeps the
  // title bar and the status bar on the screen.
  if (QScreen* s = screen()) setGeometry(s->availableGeometry());
  setWindowState(windowState() | Qt::WindowMaximized);
  // The button pictures are drawn once into the program folder.
  EnsureToolbarImages(AppPath());
  TrapSilently([this] { ToolBarTab_Click(0); });
  Trap([] {
    if (!DBOpenConnection()) DBOpenConnection();
    // Marks the start of the program, before anyone has logged in; a user's login writes its own
    // row.
    WriteLoginHistory(kLoginIn);
    DBCloseAll();
  });
  activationCount_ = 0;
}

void MDIForm1::Form_FirstActivate() {
  forms::Get<FrmLogin>().ShowMdiChild();
  // Puts the login window just opened into the bar.
  GetMDIChild();
}

void MDIForm1::Form_Activate() {
  // Stops at 32767 instead of running over.
  if (activationCount_ < 32767) ++activationCount_;
}

// --- open-window bar ------------------------------------------------------------

void MDIForm1::ClearWindowBar() {
  openWindowCount_ = 0;
  for (int i = 0; i < kBarButtons; ++i) {
    ShowFrm(i)->hide();
    ShowFrm(i)->setText(QString());
    ShowFrm(i)->Tag.clear();
  }
  ShowFrmSelect->hide();
  ShowFrmSelect->setText(QString());
  ShowFrmSelect->Tag.clear();
  Picture1->update();
}

// Copies place, text and tag, so the marker does not follow later changes of the button; call it
// again after moving or renaming one.
void MDIForm1::MarkButton(TagButton* button) {
  ShowFrmSelect->setGeometry(button->geometry());
  ShowFrmSelect->setText(button->text());
  ShowFrmSelect->Tag = button->Tag;
  ShowFrmSelect->show();
  ShowFrmSelect->raise();
}

// Unlike RebuildWindowBar alone, this also clears the record count, which belonged to the window
// shown before.
void MDIForm1::GetMDIChild() {
  TrapSilently([this] { StatusBar(1)->clear(); });
  RebuildWindowBar();
}

namespace {

// A window the user has open: loaded and not hidden. A minimised child
// window still counts; an editor hidden after its save does not.
bool IsOpenWindow(Form* f) {
  if (!f->IsLoaded()) return false;
  // For a child window its sub-window decides. isHidden asks for an explicit hide, so a frame that
  // is not on the screen itself does not matter.
  if (QMdiSubWindow* sw = f->MdiWindow()) return !sw->isHidden();
  return !f->isHidden();
}

// Tells the frame that a window it watches was hidden or shown again. A
// child window being maximized is hidden and shown at once by its area: the
// show puts its entry back.
class HideWatcher : public QObject {
 public:
  HideWatcher(QObject* parent, std::function<void()> hidden) : QObject(parent), hidden_(std::move(hidden)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    // The filter sits on the form, which Qt also tells when the sub-window around it is hidden or
    // shown. The result false lets the form receive the event as usual.
    if (e->type() == QEvent::Hide || e->type() == QEvent::Show) hidden_();
    return false;
  }

 private:
  std::function<void()> hidden_;
};

}  // namespace

// The bar of the open windows. Each listed window is watched, so that its
// entry goes when it unloads or hides: an entry never brings back a window
// the user has closed.
void MDIForm1::RebuildWindowBar() {
  // Children can still unload while the frame itself is going; the bar is left alone then.
  if (!IsLoaded()) return;
  TrapSilently([this] {
    // One watcher serves all windows and is kept for the life of the frame.
    if (!barWatcher_) barWatcher_ = new HideWatcher(this, [this] { RebuildWindowBar(); });
    // Takes the watcher off the windows of the last round, so that one no longer listed cannot
    // trigger a rebuild.
    for (QWidget* w : std::as_const(listed_))
      if (w) w->removeEventFilter(barWatcher_);
    listed_.clear();
    ClearWindowBar();
    const QList<Form*> loaded = forms::LoadedForms();
    for (Form* f : loaded) {
      if (IsFrame(f) || f->Name().startsWith(QLatin1String("DocPane"))) continue;
      // Watched also while hidden, so that it comes back to the bar when shown.
      listed_ << f;
      f->installEventFilter(barWatcher_);
      // Each rebuild passes here again for the same window; without the unique connection one
      // unload would start many rebuilds.
      connect(f, &Form::Unloaded, this, &MDIForm1::RebuildWindowBar, Qt::UniqueConnection);
      if (!IsOpenWindow(f)) continue;
      // The bar holds eleven buttons; the menu asks to close windows from nine on.
      if (openWindowCount_ >= kBarButtons) break;
      const int i = openWindowCount_;
      TagButton* b = ShowFrm(i);
      // Each button starts one pixel before the right edge of its neighbour, so their borders
      // overlap: after one at 4 with a width of 120, the next starts at 123.
      const int left = i == 0 ? Px(60) : ShowFrm(i - 1)->x() + ShowFrm(i - 1)->width() - 1;
      b->move(left, Px(kBarTop));
      b->setText(f->Caption());
      b->Tag = f->Name();
      b->show();
      b->raise();
      // Marked in every round, so the marker ends on the open window listed last, unless a
      // maximized child takes it below.
      MarkButton(b);
      ++openWindowCount_;
    }
    SelectMaximizedChildButton();
  });
}

void MDIForm1::UpdateFrameTitle() {
  QMdiSubWindow* sw = mdiArea_->currentSubWindow();
  if (sw && sw->isMaximized() && sw->widget()) {
    // SelectMaximizedChildButton reads the caption back from between these brackets; change the
    // form of the title in both places.
    setWindowTitle(kProgramTitle + QStringLiteral(" - [") + sw->widget()->windowTitle() + u']');
    ShowTitleAsWritten(this);
    return;
  }
  setWindowTitle(kProgramTitle);
}

// Finds the maximized child through the frame title: from one ending in " - [Orders]" it takes
// "Orders" and marks the first entry with that text. Without brackets the marker stays where the
// rebuild left it.
void MDIForm1::SelectMaximizedChildButton() {
  UpdateFrameTitle();
  const QString title = windowTitle();
  const qsizetype open = title.indexOf(u'[');
  if (open < 0) return;
  const qsizetype close = title.indexOf(u']');
  if (close <= open) return;
  const QString caption = title.mid(open + 1, close - open - 1);
  // Places are filled from the left without gaps, so the first hidden one ends the search.
  // isVisibleTo also works while the band itself is not on the screen.
  for (int i = 0; i < kBarButtons && ShowFrm(i)->isVisibleTo(Picture1); ++i) {
    if (ShowFrm(i)->text() == caption) {
      MarkButton(ShowFrm(i));
      return;
    }
  }
}

// The today's boards are found by the form's own Tag, other windows by their name, which
// RebuildWindowBar has put into the button's Tag. With neither, nothing happens.
void MDIForm1::BringListedWindowForward(const QString& caption, const QString& tag) {
  const QString boardTag = BoardTagOfCaption(caption);
  if (!boardTag.isEmpty()) ShowChildByTag(boardTag, true);
  else if (!tag.trimmed().isEmpty()) ActivateOrCloseChild(tag.trimmed(), false);
}

void MDIForm1::ShowFrm_Click(int Index) {
  TrapSilently([&] {
    MarkButton(ShowFrm(Index));
    BringListedWindowForward(ShowFrm(Index)->text(), ShowFrm(Index)->Tag);
  });
}

void MDIForm1::ShowFrmSelect_Click() {
  TrapSilently([this] { BringListedWindowForward(ShowFrmSelect->text(), ShowFrmSelect->Tag); });
}

void MDIForm1::BtnFrmClose_Click() {
  TrapSilently([this] {
    // A copy, because closing the window rebuilds the bar and empties the marker's tag on the way.
    const QString tag = ShowFrmSelect->Tag.trimmed();
    if (tag.isEmpty()) return;
    const QString boardTag = BoardTagOfCaption(ShowFrmSelect->text());
    if (!boardTag.isEmpty()) {
      for (Form* f : forms::LoadedForms())
        if (!IsFrame(f) && f->Tag == boardTag) {
          CloseWindow(f);
          break;
        }
    } else {
      ActivateOrCloseChild(tag, true);
    }
    // Runs even when the window refused to close, and then lists it again.
    GetMDIChild();
  });
}

void MDIForm1::BtnMain_Click() {
  if (gBusy) return;
  RunCommand(QStringLiteral("TAB99"));
}

void MDIForm1::TopButton_Click(int Index) {
  // Index 0 to 2 becomes the command TAB9_0 to TAB9_2; while gBusy is set the click is dropped.
  if (gBusy || Index < 0 || Index > 2) return;
  RunCommand(QStringLiteral("TAB9_") + QString::number(Index));
}

// --- window functions -------------------------------------------------------------

bool MDIForm1::IsChildOpen(const QString& name) const {
  for (Form* f : forms::LoadedForms())
    if (!IsFrame(f) && f->Name() == name) return true;
  return false;
}

// Returns whether a window with this tag is loaded; with activate false it only asks and leaves
// the window where it is.
bool MDIForm1::ShowChildByTag(const QString& tag, bool activate) {
  for (Form* f : forms::LoadedForms()) {
    if (IsFrame(f) || f->Tag != tag) continue;
    if (activate) BringForward(f, f->IsMdiChild() ? ScreenKind::MdiChild : ScreenKind::OwnWindow);
    return true;
  }
  return false;
}

// Acts on the first loaded form of that name and stops there; when there is none, nothing happens.
void MDIForm1::ActivateOrCloseChild(const QString& name, bool close) {
  for (Form* f : forms::LoadedForms()) {
    if (IsFrame(f) || f->Name() != name) continue;
    if (close) CloseWindow(f);
    else BringForward(f, f->IsMdiChild() ? ScreenKind::MdiChild : ScreenKind::OwnWindow);
    return;
  }
}

// The window-close message: the window runs its own closing handlers.
void MDIForm1::CloseWindow(Form* form) {
  // The sub-window passes the close on to its form and stays open when the form refuses.
  if (QMdiSubWindow* sw = form->MdiWindow()) sw->close();
  else form->close();
}

void MDIForm1::CloseAllChildren() {
  // Newest first, as the active child is the one loaded last; a window that
  // refuses to close stays and the loop goes on with the others.
  const QList<Form*> loaded = forms::LoadedForms();
  for (auto it = loaded.crbegin(); it != loaded.crend(); ++it) {
    Form* f = *it;
    // Windows standing on their own are left open; only MDI children are unloaded here.
    if (IsFrame(f) || !f->IsMdiChild() || !forms::LoadedForms().contains(f)) continue;
    QCoreApplication::processEvents();
    f->Unload();
    QCoreApplication::processEvents();
  }
}

// --- shutdown ---------------------------------------------------------------------

bool MDIForm1::ConfirmExit() {
  // The second button, No, is the default, so pressing Enter by habit does not end the program.
  return MsgBox(QStringLiteral("프로그램 종료 : ") + kProgramTitle + QStringLiteral("를 종료하시겠습니까?"),
                vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2, QStringLiteral("프로그램 종료")) == vb::vbYes;
}

void MDIForm1::Shutdown() {
  const QList<Form*> loaded = forms::LoadedForms();
  for (Form* f : loaded) {
    if (IsFrame(f) || f->Name() == QLatin1String("MDIForm1") || !forms::LoadedForms().contains(f)) continue;
    QCoreApplication::processEvents();
    // Each window is trapped on its own, so an error in one does not keep the others from
    // unloading. The mode tells a form that the whole program is ending.
    TrapSilently([f] { f->Unload(vbAppWindows); });
    QCoreApplication::processEvents();
  }
  // Tries a second time when the first attempt fails; the logout row below needs the connection.
  if (!DBOpenConnection()) DBOpenConnection();
  QCoreApplication::processEvents();
  // Comes after the windows have unloaded and before the connections close.
  WriteLoginHistory(kLoginOut);
  QCoreApplication::processEvents();
  DBCloseAll();
  DBCloseSecond();
}

void MDIForm1::MDIForm_Unload(bool& Cancel) {
  if (!ConfirmExit()) {
    Cancel = true;
    // Without a login there is nothing else to work with, so the login window comes back when the
    // user decides to stay.
    if (!gLoggedIn) forms::Get<FrmLogin>().ShowMdiChild();
    return;
  }
  Shutdown();
  // Both flags must be set before Unload: ending_ keeps Form_QueryUnload from asking again and
  // Form_Unload from a second Shutdown, and exitPending_ lets Form_Unload end the program.
  ending_ = true;
  exitPending_ = true;
  Unload(vbFormCode);
}

void MDIForm1::Form_QueryUnload(bool& cancel, UnloadMode mode) {
  // Unloading every window from outside (the session ends) asks nothing.
  if (ending_ || mode == vbAppWindows) return;
  if (!ConfirmExit()) {
    cancel = true;
    if (!gLoggedIn) forms::Get<FrmLogin>().ShowMdiChild();
    return;
  }
  Shutdown();
  ending_ = true;
  exitPending_ = true;
}

void MDIForm1::Form_Unload(bool& cancel) {
  Q_UNUSED(cancel);
  if (!ending_) Shutdown();
  // The area belongs to the frame and goes with it, so no form may be placed in it from here on.
  forms::SetMdiArea(nullptr);
  // Last, after all closing work, and only when the user has confirmed the exit.
  if (exitPending_) ProgramExit()();
}

// --- status bar -------------------------------------------------------------------

namespace {
// Called through a hook, so the caller needs no knowledge of the frame; without a loaded frame the
// count is dropped.
void ShowRecordCountInFrame(const QString& title, qint32 count, qint32 goodsQty) {
  Trap([&] {
    auto* frame = qobject_cast<MDIForm1*>(forms::Find(QStringLiteral("MDIForm1")));
    if (!frame) return;
    // Groups digits the same way on every system: 12345 becomes "12,345".
    const QLocale grouped(QLocale::English);
    QString text = QStringLiteral("[ ") + title + QStringLiteral(" ]  -  검색된 데이터는 ") + grouped.toString(count) +
                   QStringLiteral(" 건 입니다. ");
    // A quantity of 0 leaves this part out of the text.
    if (goodsQty != 0) text += QStringLiteral(" /  상품수량 : ") + grouped.toString(goodsQty) + QStringLiteral("개");
    text += QStringLiteral("           ※ 접속된 사용자명 : [") + gAdminNm + QStringLiteral("]    권한상태 : ") +
            GetRightsLabel();
    frame->StatusBar(1)->setText(text);
  });
}

// The value itself does not matter: initializing it registers the hook before any frame exists,
// which is why the frame is looked up at each call.
const bool kRecordCountHook = [] {
  SetRecordCountHook(ShowRecordCountInFrame);
  return true;
}();
}  // namespace
