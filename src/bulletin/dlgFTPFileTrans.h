// The FTP transfer dialog: moves one file between the local disk and the
// licensee's FTP file store, shown modally by its opener, and hands the
// outcome back to the opener through the registry of FtpTransferTargets.h.
//
//   pAction 0 or 1 uploads LblFileNm (a local path) into the opener's store
//   folder, in a folder of the day and the file's base name that this upload
//   makes for itself ("20240105_report", then "20240105_report_2" ...), so
//   that no upload ever lands on another record's file; only the opener's
//   own file pOwnFile is offered for replacing. 3 receives the
//   remote path LblFileNm into the local path LblFileSize; 4 deletes the
//   remote path LblFileNm (LblFileSize its name). Any other value does nothing.
//
// The work runs at the first activation; a successful one closes the dialog
// half a second after its done text, a failed or declined one leaves it open
// for the user to close.
#pragma once
#include "core/ModFuncPublic.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QDate>
#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ftp {
class FtpClient;
}

class dlgFTPFileTrans : public Form {
  Q_OBJECT
  Q_PROPERTY(int pAction MEMBER pAction)
  Q_PROPERTY(int pControl MEMBER pControl)
  Q_PROPERTY(QString pFrm MEMBER pFrm)
  Q_PROPERTY(QString pOwnFile MEMBER pOwnFile)

 public:
  dlgFTPFileTrans();
  ~dlgFTPFileTrans() override;

  int pAction = 0;
  int pControl = 0;
  QString pFrm;  // the opener: empty for the notice board
  // The stored name of the file that the opener's record names now, if any:
  // the one file an upload of the same name on the same day may replace.
  QString pOwnFile;

  ControlArray<QLabel> LblTitle;
  ControlArray<QLabel> Label2;
  QLabel* LblFileNm = nullptr;
  QLabel* LblFileSize = nullptr;
  QLabel* lblStatusNm = nullptr;
  QLabel* LblStatus = nullptr;
  QProgressBar* PB = nullptr;
  ControlArray<QPushButton> BtnTopFunc;
  std::unique_ptr<ftp::FtpClient> XceedFtp;

  // "YYYYMMDD_" and the file name without its last extension.
  static QString DatedFolder(const QDate& day, const QString& fileName);
  // "1024KB / 2048KB": kilobytes moved and the size, remainders dropped.
  static QString ProgressText(qint64 done, qint64 size);

 public slots:
  // Deletes the file nFileNm of the remote folder nFilePath (given without
  // its leading "/") without showing the dialog, and the folder with it when
  // that was a folder of the day left empty. True when the file was deleted.
  bool RemoteDelFile(const QString& nFilePath, const QString& nFileNm);
  void BtnTopFunc_Click(int index);

 protected:
  void Form_Activate() override;
  void Form_QueryUnload(bool& cancel, UnloadMode mode) override;
  void Form_Unload(bool& cancel) override;

 private:
  void FileUpload();
  void FileDownload();
  void FileDelete();
  bool Connect();
  bool EnterFolderOfUpload(const QString& fileName);
  void RemoveFolderOfFailedUpload(const QString& fileName);
  void EndAfterFailure();
  void WaitAndClose();

  int ActivateCount = 0;
  bool SendApproved = true;
  bool ReplaceOnServer = false;
  bool working_ = false;
  bool closeRequested_ = false;
  QString madeFolder_;  // the folder of the day this upload made, until its file is sent
  std::optional<BusyGuard> transferBusy_;  // the busy flag from connecting to the transfer's end
};
