// The web view of the programs' help and vendor pages: loads http and https
// pages only, tells its progress and when a page is complete (and whether it
// loaded), whether it is still loading one, and can stop a load. Built on Qt
// WebEngine (WebEngine.h) where the build and the installation have it, else
// on a plain HTML view fed over the network.
#pragma once
#include <QUrl>
#include <QWidget>

class QLabel;
class QStackedLayout;

class VendorWebView : public QWidget {
  Q_OBJECT
 public:
  explicit VendorWebView(QWidget* parent = nullptr);
  ~VendorWebView() override;

  static bool IsWebAddress(const QString& address);

  // Starts loading the page; false, with nothing loaded, for an address that
  // is not http or https. Where the engine refuses to run (root with its
  // sandbox on) the view shows that instead, and the load ends at once.
  bool Navigate(const QString& address);
  // Ends a load in progress: no longer busy, and no DocumentComplete follows
  // for it.
  void Stop();
  // True from the start of a page load until it is complete or stopped.
  bool Busy() const { return busy_; }
  QUrl LocationURL() const { return location_; }
  // A short text in place of a page (no address to show); the next page
  // shown takes its place.
  void ShowText(const QString& text);
  // The text shown in place of a page, empty while a page shows.
  QString Text() const;
  // The page's context menu (on by default).
  void SetContextMenuEnabled(bool enabled);

 signals:
  void ProgressChange(int progress, int progressMax);
  // A load has ended; `ok` is false when the page could not be loaded (no
  // connection, refused, an error status).
  void DocumentComplete(const QUrl& url, bool ok);

 private:
  void Started();
  void Finished(bool ok);

  QStackedLayout* stack_;
  // Run by root with the engine's sandbox on: no engine, every page asked
  // for shows why instead.
  bool refused_ = false;
  QLabel* text_;
  QWidget* page_ = nullptr;
  struct Engine;
  Engine* engine_ = nullptr;
  bool busy_ = false;
  QUrl location_;
};
