/*
 * Routes http and https addresses to the Open slot, which Qt looks up by name at run time, until
 * the destructor unregisters both schemes.
 */
#include "tests/support/BrowserCatcher.h"

#include <QDesktopServices>
#include <QUrl>

BrowserCatcher::BrowserCatcher() {
  QDesktopServices::setUrlHandler("http", this, "Open");
  QDesktopServices::setUrlHandler("https", this, "Open");
}

BrowserCatcher::~BrowserCatcher() {
  QDesktopServices::unsetUrlHandler("http");
  QDesktopServices::unsetUrlHandler("https");
}

void BrowserCatcher::Open(const QUrl& url) { opened << url.toString(); }
