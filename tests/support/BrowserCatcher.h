// Catches the pages that screens hand to the system browser (QDesktopServices)
// while it lives: every http and https address, in the order opened.
#pragma once
#include <QObject>
#include <QStringList>

class QUrl;

class BrowserCatcher : public QObject {
  Q_OBJECT
 public:
  BrowserCatcher();
  ~BrowserCatcher() override;

  QStringList opened;

 public slots:
  void Open(const QUrl& url);
};
