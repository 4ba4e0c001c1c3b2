// The page engine behind the web views: Qt WebEngine, in a module of its own
// that the first page shown loads. Qt WebEngine doubles the start-up of every
// process that links it, and most runs of the programs (and nearly every
// test) show no page.
#pragma once
#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QUrl>

class QWidget;

class WebEngine : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  // The view that shows the pages; the engine is its child and goes with it.
  virtual QWidget* View() = 0;
  virtual void Load(const QUrl& url) = 0;
  virtual void Stop() = 0;

 signals:
  void Progress(int percent);
  void LoadStarted(const QUrl& url);
  // The engine gave up on the load or was told to stop.
  void LoadStopped(const QUrl& url);
  void LoadEnded(const QUrl& url, bool ok);
  void TitleChanged(const QString& title);
};

enum class WebLinks {
  Any,      // wherever the page's links lead
  WebOnly,  // to http and https pages only, not to local files or programs
};

// A new engine whose view is a child of `parent` (a window of its own when
// null); nullptr where the build or the installation has no web engine, with
// the reason in `why`.
WebEngine* MakeWebEngine(QWidget* parent, WebLinks links, QString* why = nullptr);

// An http or https address with a host.
bool IsWebUrl(const QUrl& url);

// True where the engine would end the whole process at its first page: run
// by root (effective user 0) with its sandbox on, which it refuses. The
// sandbox is off with QTWEBENGINE_DISABLE_SANDBOX set (to anything but "0"),
// or "--no-sandbox" among QTWEBENGINE_CHROMIUM_FLAGS or the arguments.
bool WebEngineRefusesRoot(unsigned effectiveUser, const QStringList& environment, const QStringList& arguments);

// The same for this process as it runs now: its user, environment and
// arguments. A screen that would show pages asks it before it makes an engine.
bool WebEngineRefusesRootHere();

// What a screen shows in place of its pages then.
QString WebEngineRootRefusalText();

// Programs that show pages call this before they make their QApplication:
// the engine, loaded later, shares the application's OpenGL contexts.
inline void PrepareWebEngine() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }
