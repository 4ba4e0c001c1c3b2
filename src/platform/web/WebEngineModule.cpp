// Qt WebEngine behind WebEngine: the module that MakeWebEngine loads.
#include "WebEngine.h"

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// Turns down a navigation, in a frame as well as in the whole page, unless IsWebUrl accepts its
// address.
class WebOnlyPage : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override { return IsWebUrl(url); }
};

class QtWebEngine final : public WebEngine {
 public:
  // The view becomes the QObject parent, so deleting the view deletes the engine with it.
  QtWebEngine(QWebEngineView* view, WebLinks links) : WebEngine(view), view_(view) {
    // The page is replaced before the connections are made: loadingChanged is taken from
    // view->page(), and signals of a page set later would go unheard.
    if (links == WebLinks::WebOnly) view->setPage(new WebOnlyPage(view));
    connect(view, &QWebEngineView::loadProgress, this, &WebEngine::Progress);
    connect(view, &QWebEngineView::titleChanged, this, &WebEngine::TitleChanged);
    connect(view->page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
      switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
          emit LoadStarted(info.url());
          break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
          emit LoadStopped(info.url());
          break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
          emit LoadEnded(info.url(), true);
          break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
          emit LoadEnded(info.url(), false);
          break;
      }
    });
  }

  QWidget* View() override { return view_; }
  void Load(const QUrl& url) override { view_->load(url); }
  void Stop() override { view_->stop(); }

 private:
  QWebEngineView* view_;
};

}  // namespace

// extern "C" keeps the name unmangled, so that QLibrary::resolve finds it. The parameters must
// match MakeFunction in WebEngine.cpp, because the cast there checks nothing.
extern "C" Q_DECL_EXPORT WebEngine* MarrowbyMakeWebEngine(QWidget* parent, WebLinks links) {
  return new QtWebEngine(new QWebEngineView(parent), links);
}
