// Fennick's window: the tree of help topics on the left and, beside it, the
// help site's page of the chosen topic, with a loading panel while it loads.
#pragma once
#include "platform/forms/Form.h"

#include <QIcon>
#include <QMap>
#include <QUrl>

class QFrame;
class QLabel;
class QProgressBar;
class QTreeWidget;
class QTreeWidgetItem;
class VendorWebView;

class frmMainTree : public Form {
  Q_OBJECT
 public:
  frmMainTree();

  // A node's topic code (the page's name) and its picture in ImageList1.
  static constexpr int kKeyRole = Qt::UserRole;
  static constexpr int kImageRole = Qt::UserRole + 1;

  QFrame* Panel1;
  QFrame* PlLeftBar;
  QTreeWidget* TreeVSerchRult;
  VendorWebView* WebBHelp;
  QFrame* PNDataProcess;
  QLabel* Label4;
  QFrame* Panel3;
  QProgressBar* PB;
  QMap<int, QIcon> ImageList1;

  // The page of a topic: the help address (setting HelpAddress), the code and ".htm".
  static QString PageAddress(const QString& code);

  void TreeVSerchRult_NodeClick(QTreeWidgetItem* Node);
  void WebBHelp_ProgressChange(int Progress, int ProgressMax);
  void WebBHelp_DocumentComplete(const QUrl& url, bool ok);

 protected:
  void Form_Load() override;
  void Form_Resize() override;
  void Form_QueryUnload(bool& cancel, UnloadMode mode) override;

 private:
  void BuildTree();
  // Loads the topic's page; without a web address the view says so at once.
  void OpenPage(const QString& code);
  void ShowPageMissing();

  QString asked_;  // the address of the page last asked for
};
