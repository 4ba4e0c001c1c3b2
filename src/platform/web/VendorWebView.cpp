#include "VendorWebView.h"

#include "WebEngine.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStackedLayout>
#include <QTextBrowser>

// Qt WebEngine where it loads, else a plain HTML view fed over the network.
struct VendorWebView::Engine {
  WebEngine* web = nullptr;
  QUrl loading;  // the page of the engine's load in progress
  QTextBrowser* text = nullptr;
  QNetworkAccessManager* network = nullptr;
  QPointer<QNetworkReply> reply;
};

VendorWebView::VendorWebView(QWidget* parent) : QWidget(parent), engine_(new Engine) {
  stack_ = new QStackedLayout(this);
  stack_->setContentsMargins(0, 0, 0, 0);
  text_ = new QLabel(this);
  text_->setAlignment(Qt::AlignCenter);
  text_->setWordWrap(true);
  text_->setStyleSheet(QStringLiteral("background: white;"));
  QString why;
  // The engine would end the whole program at its first page.
  refused_ = WebEngineRefusesRootHere();
  if (!refused_) engine_->web = MakeWebEngine(this, WebLinks::WebOnly, &why);
  if (WebEngine* web = engine_->web) {
    connect(web, &WebEngine::Progress, this, [this](int p) { emit ProgressChange(p, 100); });
    connect(web, &WebEngine::LoadStarted, this, [this](const QUrl& url) {
      engine_->loading = url;
      Started();
    });
    // A load that Stop() ended or a newer Navigate replaced says nothing; one
    // that the engine gave up on is a failed load.
    connect(web, &WebEngine::LoadStopped, this, [this](const QUrl& url) {
      if (!busy_ || url != engine_->loading) return;
      location_ = url;
      Finished(false);
    });
    connect(web, &WebEngine::LoadEnded, this, [this](const QUrl& url, bool ok) {
      if (!busy_) return;
      location_ = url;
      Finished(ok);
    });
    page_ = web->View();
  } else {
#ifdef MARROWBY_WEBENGINE
    if (!refused_) qWarning("VendorWebView: no web engine (%s); pages show as plain HTML", qUtf8Printable(why));
#endif
    engine_->text = new QTextBrowser(this);
    engine_->text->setOpenLinks(false);
    engine_->network = new QNetworkAccessManager(this);
    connect(engine_->text, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { Navigate(location_.resolved(url).toString()); });
    page_ = engine_->text;
  }
  stack_->addWidget(page_);
  stack_->addWidget(text_);
}

VendorWebView::~VendorWebView() {
  // The view goes after this body, and may still report on its load.
  if (engine_->web) engine_->web->disconnect(this);
  delete engine_;
}

bool VendorWebView::IsWebAddress(const QString& address) { return IsWebUrl(QUrl(address.trimmed())); }

bool VendorWebView::Navigate(const QString& address) {
  const QUrl url(address.trimmed());
  if (!IsWebUrl(url)) return false;
  location_ = url;
  if (refused_) {
    ShowText(WebEngineRootRefusalText());
    Finished(false);
    return true;
  }
  stack_->setCurrentWidget(page_);
  if (engine_->web) {
    busy_ = true;  // until the engine reports the page complete
    engine_->loading = url;
    engine_->web->Load(url);
    return true;
  }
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
    if (ok) engine_->text->setHtml(QString::fromUtf8(body));
    else engine_->text->setPlainText(reply->errorString());
    location_ = reply->url();
    Finished(ok);
  });
  return true;
}

void VendorWebView::Stop() {
  busy_ = false;
  if (engine_->web) {
    engine_->web->Stop();
    return;
  }
  // Taken out first: the abort finishes the reply at once.
  if (QNetworkReply* reply = engine_->reply) {
    engine_->reply = nullptr;
    reply->abort();
  }
}

void VendorWebView::ShowText(const QString& text) {
  text_->setText(text);
  stack_->setCurrentWidget(text_);
}

QString VendorWebView::Text() const { return stack_->currentWidget() == text_ ? text_->text() : QString(); }

void VendorWebView::SetContextMenuEnabled(bool enabled) {
  const Qt::ContextMenuPolicy policy = enabled ? Qt::DefaultContextMenu : Qt::NoContextMenu;
  page_->setContextMenuPolicy(policy);
  if (engine_->text) engine_->text->viewport()->setContextMenuPolicy(policy);
}

void VendorWebView::Started() { busy_ = true; }

void VendorWebView::Finished(bool ok) {
  busy_ = false;
  emit DocumentComplete(location_, ok);
}
