/*
 * Shows one web page at a time, or a text in its place, through one of two engines chosen at build
 * time. Navigate checks the address, brings the page to the front and starts the load; the
 * engine's signals then lead to Finished(), which clears busy_ and emits DocumentComplete. Both
 * engines keep location_ at the address of the page, and both hold followed links to the rule in
 * IsWebUrl.
 */
#include "VendorWebView.h"

#include <QLabel>
#include <QStackedLayout>

#ifdef MARROWBY_WEBENGINE
#include <QWebEnginePage>
#include <QWebEngineView>
#else
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTextBrowser>
#endif

namespace {

bool IsWebUrl(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

#ifdef MARROWBY_WEBENGINE
// Links inside the vendor's pages may lead anywhere on the web, but to no
// other kind of address (local files, other programs).
class WebOnlyPage : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;

 protected:
  // The navigation type and the main-frame flag are ignored, so frames inside a page are held to
  // the same rule.
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override { return IsWebUrl(url); }
};
#endif

}  // namespace

#ifdef MARROWBY_WEBENGINE
struct VendorWebView::Engine {
  QWebEngineView* view;
};
#else
struct VendorWebView::Engine {
  QTextBrowser* view;
  QNetworkAccessManager* network;
  QPointer<QNetworkReply> reply;
};
#endif

VendorWebView::VendorWebView(QWidget* parent) : QWidget(parent), engine_(new Engine) {
  stack_ = new QStackedLayout(this);
  stack_->setContentsMargins(0, 0, 0, 0);
  text_ = new QLabel(this);
  text_->setAlignment(Qt::AlignCenter);
  text_->setWordWrap(true);
  text_->setStyleSheet(QStringLiteral("background: white;"));
#ifdef MARROWBY_WEBENGINE
  engine_->view = new QWebEngineView(this);
  engine_->view->setPage(new WebOnlyPage(engine_->view));
  connect(engine_->view, &QWebEngineView::loadStarted, this, [this] { Started(); });
  connect(engine_->view, &QWebEngineView::loadProgress, this, [this](int p) { emit ProgressChange(p, 100); });
  // The success flag is dropped: a failed load ends the busy state as well.
  connect(engine_->view, &QWebEngineView::loadFinished, this, [this](bool) {
    location_ = engine_->view->url();
    Finished();
  });
  page_ = engine_->view;
#else
  engine_->view = new QTextBrowser(this);
  // The browser must not follow links by itself; each click goes through Navigate, with relative
  // links resolved against location_.
  engine_->view->setOpenLinks(false);
  engine_->network = new QNetworkAccessManager(this);
  connect(engine_->view, &QTextBrowser::anchorClicked, this,
          [this](const QUrl& url) { Navigate(location_.resolved(url).toString()); });
  page_ = engine_->view;
#endif
  stack_->addWidget(page_);
  stack_->addWidget(text_);
}

// Frees only the struct; the view is a child of this widget and is deleted with it.
VendorWebView::~VendorWebView() { delete engine_; }

bool VendorWebView::IsWebAddress(const QString& address) { return IsWebUrl(QUrl(address.trimmed())); }

bool VendorWebView::Navigate(const QString& address) {
  const QUrl url(address.trimmed());
  if (!IsWebUrl(url)) return false;
  stack_->setCurrentWidget(page_);
  location_ = url;
#ifdef MARROWBY_WEBENGINE
  busy_ = true;  // until the engine reports the page complete
  engine_->view->load(url);
#else
  if (engine_->reply) engine_->reply->abort();
  Started();
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply* reply = engine_->network->get(request);
  engine_->reply = reply;
  connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 done, qint64 total) {
    // The total is not positive when the length is unknown, and then no progress is sent. 50 of
    // 200 bytes gives 25.
    if (total > 0) emit ProgressChange(int(done * 100 / total), 100);
  });
  connect(reply, &QNetworkReply::finished, this, [this, reply] {
    reply->deleteLater();
    if (engine_->reply != reply) return;
    const QByteArray body = reply->readAll();
    if (reply->error() == QNetworkReply::NoError) engine_->view->setHtml(QString::fromUtf8(body));
    else engine_->view->setPlainText(reply->errorString());
    // After redirects this is the final address, which relative links need as their base.
    location_ = reply->url();
    Finished();
  });
#endif
  return true;
}

void VendorWebView::ShowText(const QString& text) {
  text_->setText(text);
  stack_->setCurrentWidget(text_);
}

void VendorWebView::Started() { busy_ = true; }

void VendorWebView::Finished() {
  // Cleared before the signal, so a slot that asks Busy() gets false.
  busy_ = false;
  emit DocumentComplete(location_);
}
