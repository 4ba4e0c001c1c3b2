#include "settings/KXceedFtp.h"

#include "core/DBConnect.h"
#include "core/InstallSettings.h"
#include "platform/ftp/FtpClient.h"
#include "settings/ModGetSetupData.h"

namespace {
// libcurl's "access denied" (9): what a change into a missing folder gives.
constexpr long kFtpErrFolderRefused = ftp::kErrorBase + 9;
}  // namespace

QString FtpWebRoot() { return InstallSetting(QStringLiteral("FtpWebRoot")).trimmed(); }

bool FtpConnect(ftp::FtpClient& c) {
  try {
    c.ServerAddress = GetFtpHost();
    bool number = false;
    const qint64 port = GetFtpPort().trimmed().toLongLong(&number);
    if (!number || port < 1 || port > 65535)
      throw ftp::FtpError(ftp::kErrBadName, QStringLiteral("FTP 포트가 올바르지 않습니다. 1부터 65535까지의 숫자로 "
                                                           "환경설정에 입력하여 주십시오."));
    c.ServerPort = int(port);
    c.UserName = GetFtpUser();
    c.Password = GetFtpPass();
    c.PassiveMode = GetFtpPassive() == QLatin1String("1");
    c.Connect();
    return true;
  } catch (const ftp::FtpError& e) {
    if (e.Number() != ftp::kErrAborted) DBErrorMessage(e.Number(), e.Text());  // an abort was asked for
  }
  return false;
}

void FtpDisconnect(ftp::FtpClient& c) {
  try {
    // A running transfer lies beneath this call on the same thread: it stops
    // at its next progress report, and the component closes the connection
    // as it returns. Waiting here could only wait for ourselves.
    if (c.State() != ftp::kStateNotConnected && c.State() != ftp::kStateConnected) c.Abort = true;
    if (c.State() != ftp::kStateNotConnected) c.Disconnect();
    if (c.State() == ftp::kStateNotConnected) c.Password.clear();
  } catch (const ftp::FtpError& e) {
    DBErrorMessage(e.Number(), e.Text());
  }
}

void FtpChangeFolder(ftp::FtpClient& c, const QString& name) {
  if (c.State() != ftp::kStateConnected) return;
  try {
    const QString webRoot = FtpWebRoot();
    if (!webRoot.isEmpty() && c.CurrentFolder() == QLatin1String("/")) c.ChangeFolder(webRoot);
    bool listed = false;
    for (const ftp::FtpEntry& e : c.ListFolder())
      if (e.Kind == ftp::kKindFolder && e.Name == name) listed = true;
    if (!listed) c.CreateFolder(name);
    c.ChangeFolder(name);
  } catch (const ftp::FtpError&) {
    // A folder that exists although the listing did not show it; a failure
    // of this last attempt goes to the caller.
    c.ChangeFolder(name);
  }
}

bool FtpReceiveFile(ftp::FtpClient& c, const QString& remotePath, QString& localPath, bool* remoteMissing) {
  const QString path = QStringLiteral("../") + remotePath;
  if (remoteMissing) *remoteMissing = false;
  if (c.State() != ftp::kStateConnected) return false;
  bool inFolders = true;
  try {
    QStringList parts = path.split(u'/');
    const QString file = parts.takeLast();
    for (const QString& part : parts)
      if (!part.trimmed().isEmpty()) c.ChangeFolder(part);
    inFolders = false;
    c.ReceiveFile(file, localPath);
    c.ChangeFolder(QStringLiteral("/"));
    return true;
  } catch (const ftp::FtpError& e) {
    // A missing remote file too: the callers take true for a file received.
    localPath.clear();
    try {
      c.Disconnect();
    } catch (...) {
    }
    // A folder of the path that cannot be entered is a missing one.
    const bool missing = e.Number() == ftp::kErrRemoteFileMissing || (inFolders && e.Number() == kFtpErrFolderRefused);
    if (remoteMissing && missing) *remoteMissing = true;
    else if (e.Number() != ftp::kErrAborted) DBErrorMessage(e.Number(), e.Text());  // an abort was asked for
  }
  return false;
}

bool FtpDeleteFile(ftp::FtpClient& c, const QString& folder, const QString& name) {
  if (c.State() != ftp::kStateConnected) return false;
  try {
    int files = 0;
    for (const ftp::FtpEntry& e : c.ListFolder(folder))
      if (e.Kind == ftp::kKindFile && e.Name == name) ++files;
    if (files == 0) return false;
    c.DeleteFile(folder.isEmpty() ? name : folder + u'/' + name);
    return true;
  } catch (const ftp::FtpError& e) {
    DBErrorMessage(e.Number(), e.Text());
  }
  return false;
}
