/*
 * Builds the main screen from six dock panes, each holding a form of its own, in an embedded
 * QMainWindow. Loading creates the panes, applies the stored layout and then attaches the forms;
 * the first activation shares out the space and has the visible forms fetch their data. Unloading
 * stores the layout and then unloads the pane forms. Panes are known by ids 1 to 6, which link the
 * dock in panes_, its object name and the form named DocPane plus the id.
 */
#include "frmMaininformation.h"

#include "DocPane1.h"
#include "DocPane2.h"
#include "DocPane3.h"
#include "DocPane4.h"
#include "DocPane5.h"
#include "DocPane6.h"
#include "core/ErrorTrap.h"
#include "core/ModFuncPublic.h"
#include "core/Globals.h"
#include "platform/forms/FormRegistry.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// A further pane also needs an entry in kPanes and a case in both PaneForm and Form_Activate.
constexpr int kPaneCount = 6;
// Bumped when the panes change, so that an older stored layout is not applied.
constexpr int kLayoutVersion = 1;

struct PaneDef {
  int id;
  const char* title;
};
// In the order of their creation: each column from the bottom up.
const PaneDef kPanes[kPaneCount] = {
    {3, "소모품 교환대상"}, {2, "일반게시판"},    {1, "공지사항"},
    {6, "예약가능 상품"},   {5, "금일 반납예정"}, {4, "금일 출고예정"},
};

// Requested pane size: 2000 by 700 twips.
constexpr int kPaneWidth = 2000 / 15, kPaneHeight = 700 / 15;

// The per-user store that the layout reset of the menu clears as well.
const QString kOrganisation = QStringLiteral("Vintrel"), kApplication = QStringLiteral("Marrowby");
// Appended to LayoutGroup(), which makes the full key DockingPaneLayouts/MainInfor/Summary/State.
const QString kStateKey = QStringLiteral("/Summary/State");

}  // namespace

frmMaininformation::frmMaininformation() : Form(QStringLiteral("frmMaininformation")) {
  SetCaption(QStringLiteral("메인화면"));
  EnterToNext = false;
  DockingPaneManager = new QMainWindow(this);
  DockingPaneManager->setObjectName(QStringLiteral("DockingPaneManager"));
  // A QMainWindow is a top-level window by default; this flag makes it an ordinary child that the
  // layout can hold.
  DockingPaneManager->setWindowFlags(Qt::Widget);
  DockingPaneManager->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(DockingPaneManager);
  resize(1000, 640);
}

QString frmMaininformation::LayoutGroup() { return QStringLiteral("DockingPaneLayouts/MainInfor"); }

// Ids count from 1 and the list from 0. An id out of range gives null, as does any id while the
// list is still empty.
QDockWidget* frmMaininformation::Pane(int id) const {
  return id >= 1 && id <= panes_.size() ? panes_.at(id - 1) : nullptr;
}

// Gets the form that belongs to the id and loads it before handing it over; null for an unknown
// id.
Form* frmMaininformation::PaneForm(int id) {
  Form* f = nullptr;
  switch (id) {
    case 1: f = &forms::Get<DocPane1>(); break;
    case 2: f = &forms::Get<DocPane2>(); break;
    case 3: f = &forms::Get<DocPane3>(); break;
    case 4: f = &forms::Get<DocPane4>(); break;
    case 5: f = &forms::Get<DocPane5>(); break;
    case 6: f = &forms::Get<DocPane6>(); break;
    default: return nullptr;
  }
  f->Load();
  return f;
}

// The order matters: restoreState can only place docks that already exist, so the panes are
// created before LoadLayout. The forms go in last, each in its own TrapSilently call.
void frmMaininformation::Form_Load() {
  TrapSilently([this] { CreatePanes(); });
  TrapSilently([this] {
    QFont f = DockingPaneManager->font();
    f.setPointSize(9);
    for (QDockWidget* pane : panes_) pane->setFont(f);
  });
  TrapSilently([this] { LoadLayout(); });
  for (int id = 1; id <= kPaneCount; ++id) TrapSilently([this, id] { DockingPaneManager_AttachPane(id); });
  activations_ = 0;
}

void frmMaininformation::CreatePanes() {
  panes_ = QList<QDockWidget*>(kPaneCount, nullptr);
  for (const PaneDef& def : kPanes) {
    auto* pane = new QDockWidget(QString::fromUtf8(def.title), DockingPaneManager);
    // saveState and restoreState recognise a dock by this name, so changing it would cut the pane
    // off from its stored position.
    pane->setObjectName(QStringLiteral("Pane-") + QString::number(def.id));
    // Movable only: a pane can be neither closed nor floated.
    pane->setFeatures(QDockWidget::DockWidgetMovable);
    pane->setAllowedAreas(Qt::AllDockWidgetAreas);
    pane->resize(kPaneWidth, kPaneHeight);
    // Stored by id, not in order of creation: the first pane made is 3 and goes to index 2.
    panes_[def.id - 1] = pane;
  }
  // Docked top to bottom: notices, free board, consumables on the left;
  // dispatches, returns, goods free to rent on the right.
  for (int id = 1; id <= kPaneCount; ++id)
    DockingPaneManager->addDockWidget(id <= 3 ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea, Pane(id),
                                      Qt::Vertical);
  // Panes 1 and 4 stand for their whole columns, since panes stacked in a column share its width.
  // The sizes are 2000 / 15 = 133 and 700 / 15 = 46 pixels; being equal, they ask for an even
  // split.
  DockingPaneManager->resizeDocks({Pane(1), Pane(4)}, {kPaneWidth, kPaneWidth}, Qt::Horizontal);
  DockingPaneManager->resizeDocks({Pane(1), Pane(2), Pane(3)}, {kPaneHeight, kPaneHeight, kPaneHeight}, Qt::Vertical);
  DockingPaneManager->resizeDocks({Pane(4), Pane(5), Pane(6)}, {kPaneHeight, kPaneHeight, kPaneHeight}, Qt::Vertical);
}

void frmMaininformation::LoadLayout() {
  QSettings s(kOrganisation, kApplication);
  const QByteArray state = s.value(LayoutGroup() + kStateKey).toByteArray();
  // A state that does not fit (none stored, another version) leaves the default.
  if (!state.isEmpty()) DockingPaneManager->restoreState(state, kLayoutVersion);
}

// Saved under the same version number that LoadLayout passes to restoreState, which turns down a
// state with another one. sync() writes the value out at once.
void frmMaininformation::SaveLayout() {
  QSettings s(kOrganisation, kApplication);
  s.setValue(LayoutGroup() + kStateKey, DockingPaneManager->saveState(kLayoutVersion));
  s.sync();
}

void frmMaininformation::DockingPaneManager_AttachPane(int id) {
  SetMousePointer(vbHourglass);
  BusyGuard busy;
  TrapSilently([this, id] {
    // The dock takes the form over as its child widget. An id without a pane or a form is passed
    // over.
    if (QDockWidget* pane = Pane(id))
      if (Form* f = PaneForm(id)) pane->setWidget(f);
  });
  SetMousePointer(vbDefault);
}

// Does its work on the first activation only. With a viewport of 1200 by 900, each column is asked
// to be 600 wide and each pane 300 high; outside an MDI area the sizes stay as they are.
void frmMaininformation::Form_Activate() {
  if (activations_ == 0) {
    // The main screen fills the main window's area, the panes sharing it evenly.
    if (QMdiSubWindow* sw = MdiWindow(); sw && sw->mdiArea()) {
      const QRect room = sw->mdiArea()->viewport()->rect();
      sw->setGeometry(room);
      const int w = room.width() / 2, h = room.height() / 3;
      DockingPaneManager->resizeDocks({Pane(1), Pane(4)}, {w, w}, Qt::Horizontal);
      DockingPaneManager->resizeDocks({Pane(1), Pane(2), Pane(3)}, {h, h, h}, Qt::Vertical);
      DockingPaneManager->resizeDocks({Pane(4), Pane(5), Pane(6)}, {h, h, h}, Qt::Vertical);
    }
    for (int id = 1; id <= kPaneCount; ++id) {
      TrapSilently([id] {
        // The casts below rely on the form's name matching its class. The return leaves only the
        // lambda, so a missing or hidden form does not keep the next ones from being refreshed.
        Form* f = forms::Find(QStringLiteral("DocPane") + QString::number(id));
        if (!f || !f->isVisible()) return;
        switch (id) {
          case 1: static_cast<DocPane1*>(f)->FormActivate(); break;
          case 2: static_cast<DocPane2*>(f)->FormActivate(); break;
          case 3: static_cast<DocPane3*>(f)->CallData(); break;
          case 4: static_cast<DocPane4*>(f)->CallData(); break;
          case 5: static_cast<DocPane5*>(f)->CallData(); break;
          case 6: static_cast<DocPane6*>(f)->CallData(); break;
        }
      });
    }
  }
  // Only zero or not zero matters; the stop at 32767, the top of a 16-bit integer, keeps the count
  // from wrapping round.
  if (activations_ < 32767) ++activations_;
}

// The layout is saved first, while the panes are still in place. The forms are then unloaded one
// by one, with pending events handled after each; cancel is left untouched, so this step raises no
// objection to closing.
void frmMaininformation::Form_Unload(bool& cancel) {
  Q_UNUSED(cancel);
  TrapSilently([this] { SaveLayout(); });
  QCoreApplication::processEvents();
  for (int id = 1; id <= kPaneCount; ++id) {
    TrapSilently([id] {
      if (Form* f = forms::Find(QStringLiteral("DocPane") + QString::number(id))) f->Unload();
    });
    QCoreApplication::processEvents();
  }
}

FORM_FACTORY(frmMaininformation);
