#include "PopupBrowser.h"

#include "core/ModWebPage.h"
#include "platform/forms/Form.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

#ifdef MARROWBY_WEBENGINE
#include <QWebEngineView>
#endif

QWidget* ShowPopupBrowser(const QString& address) {
#ifdef MARROWBY_WEBENGINE
  auto* view = new QWebEngineView;
  view->setObjectName(QStringLiteral("PopupBrowser"));
  view->setAttribute(Qt::WA_DeleteOnClose);
  view->setWindowFlag(Qt::Window, true);
  view->setFixedSize(800, 800);
  QObject::connect(view, &QWebEngineView::titleChanged, view, [view](const QString& t) { view->setWindowTitle(t); });
  view->load(QUrl(address));
  PlaceOverActiveWindow(view);
  view->show();
  return view;
#else
  QDesktopServices::openUrl(QUrl(address));
  return nullptr;
#endif
}

namespace {
// The popup notice of the core services shows its page here.
const bool kPopupBrowserSet = [] {
  SetPopupBrowser([](const QString& address) { ShowPopupBrowser(address); });
  return true;
}();
}  // namespace
