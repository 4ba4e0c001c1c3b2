// The web view of the vendor's notice and request-board windows: loads http
// and https pages only, tells its progress and when a page is complete, and
// whether it is still loading one. Built on Qt WebEngine where the program
// has it, else on a plain HTML view fed over the network.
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
  // is not http or https.
  bool Navigate(const QString& address);
  // True from the start of a page load until it is complete.
  bool Busy() const { return busy_; }
  QUrl LocationURL() const { return location_; }
  // A short text in place of a page (no address to show).
  void ShowText(const QString& text);

 signals:
  void ProgressChange(int progress, int progressMax);
  void DocumentComplete(const QUrl& url);

 private:
  void Started();
  void Finished();

  QStackedLayout* stack_;
  QLabel* text_;
  QWidget* page_ = nullptr;
  struct Engine;
  Engine* engine_ = nullptr;
  bool busy_ = false;
  QUrl location_;
};
