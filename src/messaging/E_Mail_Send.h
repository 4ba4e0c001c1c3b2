// The e-mail compose window. SendEMailGrid fills it and shows it modally:
// list mode (recipient rows in fpSpread) or single mode (one name and
// address in txtUpdate(0/1), attachments of the file store in fpSpreadFile).
// The user picks a template category and template (the subject and the
// body), removes recipients, marks attachments and sends: the marked files
// are fetched into TempMailAtteFile under the program folder and the draft
// goes to MakeEMail. The window writes nothing to the database.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QMap>
#include <QPixmap>
#include <QSet>
#include <functional>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class Spread;

namespace ftp {
class FtpClient;
}

class BusyGuard;

class E_Mail_Send : public Form {
  Q_OBJECT
 public:
  E_Mail_Send();
  ~E_Mail_Send() override;

  QFrame* Picture1;
  ControlArray<QLabel> LblTitle;
  ControlArray<QPushButton> BtnTopFunc;
  QFrame* PlMuti;    // list mode
  QFrame* PLSingle;  // single mode
  ControlArray<QLabel> Label1;
  ControlArray<QLabel> Label2;
  Spread* fpSpread;      // recipients: number (hidden), name, address, 삭제, unused
  Spread* fpSpreadFile;  // attachments: mark, kind, file name, 삭제, remote path (hidden), fetched (hidden)
  ControlArray<QLineEdit> txtUpdate;  // 0 name, 1 address
  ControlArray<QFrame> PLtxtBack;
  QComboBox* CbGroup;    // categories, item data GroupCd
  QComboBox* CbSubJect;  // templates, item data GSubCd (0: none)
  QLabel* lblBody;
  QPushButton* BtnAdd;
  ControlArray<QPushButton> BtnFunc;  // 0 send, 1 close
  QFrame* PlFileDownLoad;
  QLabel* Label3;
  QLabel* lblStatusNm;
  QLabel* LblStatus;
  QProgressBar* PB;
  std::unique_ptr<ftp::FtpClient> XceedFtp;
  QPixmap imgCheck[2];  // unmarked, marked

  // Deletes one file when the attachment folder is emptied; true when it is
  // gone. A file that stays is met by the replace question.
  std::function<bool(const QString& path)> RemoveFile;

  // The attachment folder: TempMailAtteFile in the program folder.
  static QString AttachmentFolder();
  // The name a row's file is saved under: the part after the last "/" or
  // "\"; empty when that part is empty, "." or "..".
  static QString LocalFileName(const QString& rowName);
  // `name`, or "name (2).ext", "name (3).ext" ... when `taken` holds it.
  static QString UniqueFileName(const QString& name, const QSet<QString>& taken);

  void BtnFunc_Click(int index);
  void BtnAdd_Click();
  void fpSpread_ButtonClicked(int col, int row);
  void fpSpreadFile_ButtonClicked(int col, int row);
  void fpSpreadFile_Click(int col, int row);
  bool IsMarked(int row) const;
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;
  void Form_Activate() override;
  void Form_QueryUnload(bool& cancel, UnloadMode mode) override;

 private:
  void LoadMailSubjectCombo(qint64 groupCd);
  void LoadTemplates(qint64 keepGroup, qint64 keepTemplate);
  void CbGroup_Click();
  void CbSubJect_Click();
  void SetBody(const QString& stored);
  QString Body() const;
  void Send();
  // Empties or makes the folder; false (told) when it cannot be made.
  bool PrepareFolder(const QString& folder);
  // Fetches the marked rows; the local paths by row of those that arrived.
  // The send's guard is raised again after each report on the way.
  QMap<int, QString> DownloadMarked(const QString& folder, BusyGuard& busy);
  enum class Fetch { Arrived, Failed, NoConnection };
  Fetch DownloadAttachment(const QString& remotePath, const QString& localPath, bool& connected);
  void ShowDownloadPanel(bool shown);

  int activateCount_ = 0;
  bool sending_ = false;
};
