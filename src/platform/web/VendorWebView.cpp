#include "VendorWebView.h"

#include <QLabel>
#include <QStackedLayout>

#ifdef MARROWBY_WEBENGINE
#include <QWebEngineLoadingInfo>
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
// Links inside the pages may lead anywhere on the web, but to no other kind
// of address (local files, other programs).
class WebOnlyPage : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override { return IsWebUrl(url); }
};
#endif

}  // namespace

#ifdef MARROWBY_WEBENGINE
struct VendorWebView::Engine {
  QWebEngineView* view;
  QUrl loading;  // the page of the load in progress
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
  auto* page = new WebOnlyPage(engine_->view);
  engine_->view->setPage(page);
  connect(engine_->view, &QWebEngineView::loadProgress, this, [this](int p) { emit ProgressChange(p, 100); });
  connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
    switch (info.status()) {
      case QWebEngineLoadingInfo::LoadStartedStatus:
        engine_->loading = info.url();
        Started();
        break;
      case QWebEngineLoadingInfo::LoadStoppedStatus:
        // A load that Stop() ended or a newer Navigate replaced says nothing;
        // one that the engine gave up on is a failed load.
        if (!busy_ || info.url() != engine_->loading) break;
        location_ = info.url();
        Finished(false);
        break;
      case QWebEngineLoadingInfo::LoadSucceededStatus:
      case QWebEngineLoadingInfo::LoadFailedStatus:
        if (!busy_) break;
        location_ = info.url();
        Finished(info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
        break;
    }
  });
  page_ = engine_->view;
#else
  engine_->view = new QTextBrowser(this);
  engine_->view->setOpenLinks(false);
  engine_->network = new QNetworkAccessManager(this);
  connect(engine_->view, &QTextBrowser::anchorClicked, this,
          [this](const QUrl& url) { Navigate(location_.resolved(url).toString()); });
  page_ = engine_->view;
#endif
  stack_->addWidget(page_);
  stack_->addWidget(text_);
}

VendorWebView::~VendorWebView() { delete engine_; }

bool VendorWebView::IsWebAddress(const QString& address) { return IsWebUrl(QUrl(address.trimmed())); }

bool VendorWebView::Navigate(const QString& address) {
  const QUrl url(address.trimmed());
  if (!IsWebUrl(url)) return false;
  stack_->setCurrentWidget(page_);
  location_ = url;
#ifdef MARROWBY_WEBENGINE
  busy_ = true;  // until the engine reports the page complete
  engine_->loading = url;
  engine_->view->load(url);
#else
  Stop();
  Started();
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply* reply = engine_->network->get(request);
  engine_->reply = reply;
  connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 done, qint64 total) {
    if (total > 0) emit ProgressChange(int(done * 100 / total), 100);
  });
  connect(reply, &QNetworkReply::finished, this, [this, reply] {
    reply->deleteLater();
    if (engine_->reply != reply) return;
    engine_->reply = nullptr;
    const QByteArray body = reply->readAll();
    const bool ok = reply->error() == QNetworkReply::NoError;
    if (ok) engine_->view->setHtml(QString::fromUtf8(body));
    else engine_->view->setPlainText(reply->errorString());
    location_ = reply->url();
    Finished(ok);
  });
#endif
  return true;
}

void VendorWebView::Stop() {
  busy_ = false;
#ifdef MARROWBY_WEBENGINE
  engine_->view->stop();
#else
  // Taken out first: the abort finishes the reply at once.
  if (QNetworkReply* reply = engine_->reply) {
    engine_->reply = nullptr;
    reply->abort();
  }
#endif
}

void VendorWebView::ShowText(const QString& text) {
  text_->setText(text);
  stack_->setCurrentWidget(text_);
}

QString VendorWebView::Text() const { return stack_->currentWidget() == text_ ? text_->text() : QString(); }

void VendorWebView::SetContextMenuEnabled(bool enabled) {
  const Qt::ContextMenuPolicy policy = enabled ? Qt::DefaultContextMenu : Qt::NoContextMenu;
  engine_->view->setContextMenuPolicy(policy);
#ifndef MARROWBY_WEBENGINE
  engine_->view->viewport()->setContextMenuPolicy(policy);
#endif
}

void VendorWebView::Started() { busy_ = true; }

void VendorWebView::Finished(bool ok) {
  busy_ = false;
  emit DocumentComplete(location_, ok);
}
