#include "Form.h"

#include "FormRegistry.h"
#include "TestHooks.h"
#include "WindowDrag.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

namespace {
Form* g_activeForm = nullptr;
// The top-level form of the program that is active: the form itself, or the
// frame that holds an active child window.
Form* g_activeTopForm = nullptr;
int g_mousePointer = vbDefault;
// What a window manager's frame and title bar may add around a window.
constexpr QSize kFrameAllowance(8, 32);

// The rectangle moved (not resized) so that it lies inside `room` where it can.
QRect FormRectWithin(QRect r, const QRect& room) {
  if (r.right() > room.right()) r.moveRight(room.right());
  if (r.bottom() > room.bottom()) r.moveBottom(room.bottom());
  if (r.left() < room.left()) r.moveLeft(room.left());
  if (r.top() < room.top()) r.moveTop(room.top());
  return r;
}
}  // namespace

Form::Form(const QString& name, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  setAttribute(Qt::WA_DeleteOnClose, false);
  InstallKeyMap();
  forms::Track(this);
}

Form::~Form() {
  if (g_activeForm == this) g_activeForm = nullptr;
  if (g_activeTopForm == this) g_activeTopForm = nullptr;
  forms::Forget(this);
}

void Form::DragWindowBy(std::initializer_list<QWidget*> handles) { forms::DragWindowBy(this, handles); }

void Form::SetCaption(const QString& caption) {
  setWindowTitle(caption);
  if (subWindow_) subWindow_->setWindowTitle(caption);
}

void Form::Load() {
  if (loaded_) return;
  loaded_ = true;
  forms::MarkLoaded(this);
  WatchEditors();
  Form_Load();
}

void Form::ShowMdiChild() {
  Load();
  if (!loaded_) return;  // Form_Load unloaded it
  QMdiArea* area = forms::MdiArea();
  if (!area) {
    ShowModeless();
    return;
  }
  const bool newWindow = !subWindow_;
  if (!subWindow_) {
    subWindow_ = area->addSubWindow(this);
    subWindow_->setAttribute(Qt::WA_DeleteOnClose, false);
    subWindow_->setWindowTitle(windowTitle());
    subWindow_->installEventFilter(this);
    connect(subWindow_, &QMdiSubWindow::aboutToActivate, this, [this] { Activate(); });
  }
  subWindow_->show();
  show();
  if (newWindow) KeepInsideArea();
  area->setActiveSubWindow(subWindow_);
  Activate();
}

void Form::ShowModeless() {
  Load();
  if (!loaded_) return;
  // A form shown modally before and kept hidden keeps its modality: shown
  // modeless, it must not block every other window without a loop of its own.
  if (!isVisible() && !modalLoop_) setWindowModality(Qt::NonModal);
  if (!parentWidget()) setWindowFlag(Qt::Window, true);
  PlaceOverOwner();
  show();
  raise();
  // A window shown takes the keyboard: Esc must reach it, not the window behind.
  activateWindow();
  Activate();
}

int Form::ShowModal() {
  Load();
  if (!loaded_) return ModalResult;
  if (testhooks::Active()) {
    // A script stands in for the user; nothing may block.
    modalScripted_ = true;
    setWindowFlag(Qt::Window, true);
    PlaceOverOwner();
    show();
    raise();
    activateWindow();
    Activate();
    QPointer<Form> self(this);
    const bool handled = testhooks::HandleModal(*this);
    if (self) {
      modalScripted_ = false;
      if (!handled && loaded_) Unload();
      else if (isVisible()) hide();
    }
    return self ? ModalResult : 0;
  }
  setWindowFlag(Qt::Dialog, true);
  setWindowModality(Qt::ApplicationModal);
  PlaceOverOwner();
  show();
  raise();
  activateWindow();
  Activate();
  // A dialog that did its work and closed at its first activation is done.
  if (!loaded_ || isHidden()) return ModalResult;
  QEventLoop loop;
  modalLoop_ = &loop;
  QPointer<Form> self(this);
  loop.exec();
  if (self) modalLoop_ = nullptr;
  return self ? ModalResult : 0;
}

void Form::PlaceOverOwner() {
  if (placed_ || !isWindow()) return;
  placed_ = true;
  ensurePolished();
  if (layout()) layout()->activate();
  if (!testAttribute(Qt::WA_Resized)) adjustSize();  // as show() would size it
  PlaceOverActiveWindow(this);
}

void Form::GrowToContents() {
  // Controls filled on the first activation (combos, counters) may ask for more room.
  if (layout()) layout()->activate();
  if (subWindow_) {
    KeepInsideArea();
    return;
  }
  QScreen* on = screen();
  if (!isWindow() || !on) return;
  const QRect avail = on->availableGeometry();
  const QSize want = size().expandedTo(sizeHint().boundedTo(avail.size() - kFrameAllowance));
  if (want == size()) return;
  const QPoint centre = geometry().center();
  resize(want);
  QRect r(QPoint(0, 0), want);
  r.moveCenter(centre);
  move(FormRectWithin(r, avail).topLeft());
}

void Form::KeepInsideArea() {
  QMdiArea* area = forms::MdiArea();
  if (!area || !subWindow_) return;
  const QRect room = area->viewport()->rect();
  QRect g = subWindow_->geometry();
  // As large as the form asks (its layout may have grown while it loaded), within the area.
  if (layout()) layout()->activate();
  g.setSize(g.size().expandedTo(subWindow_->sizeHint()).boundedTo(room.size()));
  subWindow_->setGeometry(FormRectWithin(g, room));
}

void Form::Hide() {
  hide();
  if (subWindow_) subWindow_->hide();
  EndModal();
}

void Form::EndModal() {
  if (modalLoop_) modalLoop_->quit();
}

bool Form::Unload(UnloadMode mode) {
  if (unloading_) return true;
  if (loaded_) {
    bool cancel = false;
    Form_QueryUnload(cancel, mode);
    if (cancel) return false;
    Form_Unload(cancel);
    if (cancel) return false;
  }
  unloading_ = true;
  const QString name = objectName();
  loaded_ = false;
  forms::Forget(this);
  if (g_activeForm == this) g_activeForm = nullptr;
  if (g_activeTopForm == this) g_activeTopForm = nullptr;
  hide();
  EndModal();
  if (subWindow_) {
    subWindow_->removeEventFilter(this);
    QMdiSubWindow* sw = subWindow_;
    subWindow_ = nullptr;
    sw->setWidget(nullptr);
    setParent(nullptr);
    sw->deleteLater();
  }
  emit Unloaded(name);
  deleteLater();
  return true;
}

void Form::Activate() {
  if (!loaded_) return;
  if (isWindow()) {
    // A window activates when the program's active window changes to it from
    // another of its forms; the window system activating it again (at its
    // first showing, on coming back from another program, after a message
    // box, or while one of its child windows is active) is no new activation.
    if (g_activeTopForm == this) return;
    g_activeTopForm = this;
  } else {
    if (g_activeForm == this) return;
    if (subWindow_)
      if (auto* frame = qobject_cast<Form*>(window())) g_activeTopForm = frame;
  }
  g_activeForm = this;
  if (!activatedOnce_) {
    activatedOnce_ = true;
    Form_FirstActivate();
    if (!loaded_) return;
    if (isVisible()) GrowToContents();
  }
  Form_Activate();
}

bool Form::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (key == Qt::Key_Escape) {
    Unload();
    return true;
  }
  return false;
}

void Form::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (loaded_) Form_Resize();
}

void Form::closeEvent(QCloseEvent* e) {
  if (unloading_ || !loaded_) {
    e->accept();
    return;
  }
  e->ignore();
  Unload(vbFormControlMenu);
}

void Form::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow() && !subWindow_) Activate();
}

void Form::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  WatchEditors();
}

bool Form::eventFilter(QObject* watched, QEvent* e) {
  if (watched == subWindow_ && e->type() == QEvent::Close) {
    // The child window's own close box: ask the form.
    if (!unloading_) {
      e->ignore();
      Unload(vbFormControlMenu);
      return true;
    }
    return false;
  }
  if (EnterToNext && e->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(e);
    if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && ke->modifiers() == Qt::NoModifier) {
      auto* w = qobject_cast<QWidget*>(watched);
      if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->view() && combo->view()->isVisible())
        return false;  // Enter chooses in an open list
      if (w) {
        focusNextChild();
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, e);
}

void Form::InstallKeyMap() {
  static const int keys[] = {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5,
                             Qt::Key_F6, Qt::Key_F7, Qt::Key_Escape};
  for (int key : keys) {
    auto* sc = new QShortcut(QKeySequence(key), this);
    sc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(sc, &QShortcut::activated, this, [this, key] {
      if (loaded_) Form_KeyDown(key, QApplication::keyboardModifiers());
    });
  }
}

void Form::WatchEditors() {
  // Enter moves on from single-line fields; multi-line texts and grids keep it.
  const auto edits = findChildren<QLineEdit*>();
  for (auto* w : edits) {
    if (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget()))
      continue;
    w->removeEventFilter(this);
    w->installEventFilter(this);
  }
  for (auto* w : findChildren<QComboBox*>()) {
    w->removeEventFilter(this);
    w->installEventFilter(this);
  }
  for (auto* w : findChildren<QAbstractSpinBox*>()) {
    w->removeEventFilter(this);
    w->installEventFilter(this);
  }
}

void SetMousePointer(int pointer) {
  if (pointer == g_mousePointer) return;
  // Programs without windows (tools, benchmarks) have no cursor to change.
  const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  if (gui && g_mousePointer == vbHourglass) QApplication::restoreOverrideCursor();
  g_mousePointer = pointer;
  if (gui && pointer == vbHourglass) QApplication::setOverrideCursor(Qt::WaitCursor);
}

int MousePointer() { return g_mousePointer; }

void ShowTitleAsWritten(QWidget* window) {
  QWindow* handle = window->windowHandle();
  if (!handle) return;
  // The name is appended as the title reaches the window system; an empty
  // name appends nothing, and the name is back before anything else runs.
  const QString program = QGuiApplication::applicationDisplayName();
  QGuiApplication::setApplicationDisplayName(QString());
  handle->setTitle(QStringLiteral(" "));  // a title the window system takes anew
  handle->setTitle(window->windowTitle());
  QGuiApplication::setApplicationDisplayName(program);
}

void PlaceOverActiveWindow(QWidget* window) {
  QWidget* owner = QApplication::activeWindow();
  if (!owner || owner == window) owner = forms::MdiArea() ? forms::MdiArea()->window() : nullptr;
  if (owner == window || (owner && !owner->isVisible())) owner = nullptr;
  QScreen* on = owner ? owner->screen() : window->screen();
  if (!on) return;
  const QRect avail = on->availableGeometry();
  // Larger than the screen (a form whose body scrolls): as large as the screen
  // allows, with room for the window's frame.
  if (window->width() > avail.width() || window->height() > avail.height())
    window->resize(window->size().boundedTo(avail.size() - kFrameAllowance));
  QRect r(QPoint(0, 0), window->size());
  r.moveCenter(owner ? owner->frameGeometry().center() : avail.center());
  window->move(FormRectWithin(r, avail).topLeft());
}
