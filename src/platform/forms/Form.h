// Form: the base of every window of the programs, with the life cycle of the
// classic forms: load, (first) activation, resize, query-unload and unload.
//
// A form's controls exist from construction. Load runs once, when the form is
// first shown (or Load() is called), so callers can set public members such as
// pFrm before the form reads them in Form_Load. Unload forgets the default
// instance; the next use creates a fresh one.
#pragma once
#include <QMap>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <initializer_list>

class QMdiArea;
class QMdiSubWindow;
class QEventLoop;

// Why a form is asked to unload (QueryUnload's mode).
enum UnloadMode { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2 };

class Form : public QWidget {
  Q_OBJECT
 public:
  explicit Form(const QString& name, QWidget* parent = nullptr);
  ~Form() override;

  QString Name() const { return objectName(); }
  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString& caption);

  // Free text that callers attach to a window (the boards keep their menu tag here).
  QString Tag;

  // Runs Form_Load once; later calls do nothing.
  void Load();
  bool IsLoaded() const { return loaded_; }

  // As a child window of the main window (falls back to a top-level window
  // when no main window exists, as in tests of a single screen).
  void ShowMdiChild();
  // As a window of its own, not modal.
  void ShowModeless();
  // Modal: returns when the form is hidden or unloaded. Under a test script
  // the registered handler runs instead of the modal loop.
  int ShowModal();
  // Hides without unloading (a modal dialog handing its values back).
  void Hide();

  // Asks QueryUnload and Unload; returns false when the form refused.
  bool Unload(UnloadMode mode = vbFormCode);

  // Called when the form becomes the active window.
  void Activate();

  // The value ShowModal returns; screens set it before hiding.
  int ModalResult = 0;

  QMdiSubWindow* MdiWindow() const { return subWindow_; }
  bool IsMdiChild() const { return subWindow_ != nullptr; }
  bool IsShownModal() const { return modalLoop_ != nullptr || modalScripted_; }

  // A frameless window moves while the left button is held down on one of
  // `handles`: its title picture, a label on it, or the form itself for its
  // body.
  void DragWindowBy(std::initializer_list<QWidget*> handles);

  // Enter moves to the next field in editors (on by default).
  bool EnterToNext = true;

 signals:
  void Unloaded(const QString& name);

 protected:
  virtual void Form_Load() {}
  virtual void Form_FirstActivate() {}
  virtual void Form_Activate() {}
  virtual void Form_Resize() {}
  virtual void Form_QueryUnload(bool& cancel, UnloadMode mode) { Q_UNUSED(cancel); Q_UNUSED(mode); }
  virtual void Form_Unload(bool& cancel) { Q_UNUSED(cancel); }
  // Function keys F2..F7 and Esc (Qt::Key_F2 ... Qt::Key_Escape). Return true
  // when handled. The default closes the window on Esc.
  virtual bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);

  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void InstallKeyMap();
  void WatchEditors();
  void EndModal();
  // The first time it opens as a window: centred over the window in front of
  // it (the main window when none), kept on the screen.
  void PlaceOverOwner();
  // A new child window inside the main window's area, not past its edges.
  void KeepInsideArea();
  // After the first activation filled it: as large as its contents ask, on the screen.
  void GrowToContents();

  bool loaded_ = false;
  bool activatedOnce_ = false;
  bool unloading_ = false;
  bool modalScripted_ = false;
  bool placed_ = false;
  QMdiSubWindow* subWindow_ = nullptr;
  QEventLoop* modalLoop_ = nullptr;
};

// Mouse pointer of the whole program (vbDefault, vbHourglass).
constexpr int vbDefault = 0, vbHourglass = 11;
void SetMousePointer(int pointer);
int MousePointer();

// Centres a window about to open over the program's window in front (the main
// window when none), on the screen and no larger than it.
void PlaceOverActiveWindow(QWidget* window);

// Gives the window system the window's title as it stands. The window system
// appends the program's name to a title that does not end with it, which a
// title that already leads with the name ("Norvo렌탈관리 - [예약관리]") would
// then carry twice.
void ShowTitleAsWritten(QWidget* window);
