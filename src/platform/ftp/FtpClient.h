// One FTP connection to the licensee's file server, over libcurl: the
// component that a window owns and that the FTP helpers drive.
//
// Set the server, port, account and passive mode, then Connect(): it logs in
// and lists the start folder, so a true result means the account can log in
// and the data channel works in the chosen mode. The control connection stays
// open until Disconnect() (libcurl keeps it in the handle's cache).
//
// Folders are "/"-paths from the account's start folder ("/" is where the
// login lands): CurrentFolder() gives "/Good/20240105_a". Paths that callers
// pass may use "/" or "\" and may be relative to the current folder; ".."
// never leaves the account's start folder. Every operation runs on the
// calling thread and blocks it; the progress handler runs meanwhile, and may
// let the message loop run.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

typedef void CURL;

namespace ftp {

// Connection states, as the callers read them.
constexpr int kStateNotConnected = 0, kStateBusy = 1, kStateConnected = 2;

// Error numbers are kErrorBase plus libcurl's code, so a caller can tell
// "the remote file is missing" (kErrRemoteFileMissing) from the rest.
constexpr long kErrorBase = 0x80042000L;
constexpr long kErrRemoteFileMissing = kErrorBase + 19;  // both of libcurl's "no such file" codes
constexpr long kErrAborted = kErrorBase + 42;            // the abort flag stopped a transfer
constexpr long kErrBadName = kErrorBase + 3;             // a host, port or name that cannot be sent
constexpr long kErrNotConnected = kErrorBase + 0x100;    // an operation without a connection
constexpr long kErrBusy = kErrorBase + 0x101;            // an operation while another runs

class FtpError : public std::runtime_error {
 public:
  FtpError(long number, const QString& text) : std::runtime_error(text.toStdString()), number_(number), text_(text) {}
  long Number() const { return number_; }
  QString Text() const { return text_; }

 private:
  long number_;
  QString text_;
};

// One entry of a folder listing.
constexpr int kKindFile = 0, kKindFolder = 1;
struct FtpEntry {
  QString Name;
  int Kind = kKindFile;
};

// Reads the entries of a LIST reply (Unix and DOS styles); "." and ".." are left out.
QList<FtpEntry> ParseListing(const QByteArray& listing);

class FtpClient {
 public:
  FtpClient();
  ~FtpClient();
  FtpClient(const FtpClient&) = delete;
  FtpClient& operator=(const FtpClient&) = delete;

  QString ServerAddress;
  int ServerPort = 21;
  QString UserName;
  QString Password;  // never logged
  bool PassiveMode = true;
  int ConnectTimeoutSeconds = 15;
  // A transfer that moves no byte for this long fails (a stalled server).
  int StallSeconds = 60;

  // Set while an operation runs: the running transfer stops at its next
  // progress report and fails with kErrAborted. Cleared when the next
  // operation starts.
  bool Abort = false;

  // Transfer progress: the file's size (0 when the server does not say),
  // the bytes moved so far, and the percentage done (0 to 100).
  std::function<void(qint64 size, qint64 done, int percent)> OnProgress;
  // Asked by SendFile when a file of the name already lies in the current
  // folder: 1 replaces it, 0 keeps it (nothing is sent).
  std::function<int(const QString& name)> OnReplace;

  int State() const { return state_; }

  // Throws FtpError when the server cannot be reached, refuses the login or
  // the listing fails; the component is then not connected.
  void Connect();
  // Closes the control connection (QUIT). Nothing when not connected. Called
  // while an operation runs (from its progress handler), it sets the abort
  // flag and the connection closes as soon as the operation has stopped.
  void Disconnect();

  // The operations below need a connection (kErrNotConnected otherwise) and
  // throw FtpError on failure; a failure that loses the connection leaves the
  // component not connected.
  QString CurrentFolder() const;
  void ChangeFolder(const QString& path);
  void CreateFolder(const QString& name);  // in the current folder
  void DeleteFile(const QString& path);    // a file, by path or by name in the current folder
  void RemoveFolder(const QString& path);  // an empty folder, by path or by name in the current folder
  QList<FtpEntry> ListFolder(const QString& path = QString());
  // Sends the local file into the current folder under `remoteName`. False
  // when OnReplace kept a file of that name.
  bool SendFile(const QString& localPath, const QString& remoteName);
  // Receives `remotePath` into `localPath`; the local file is written only
  // when the whole file arrived.
  void ReceiveFile(const QString& remotePath, const QString& localPath);

 private:
  struct Request;
  QStringList Resolve(const QString& path) const;
  QString Url(const QStringList& segments, bool folder) const;
  QString BaseUrl() const;
  void Run(const Request& request);
  void RunOnPath(const QString& verb, const QString& path);
  void Drop();

  CURL* curl_ = nullptr;
  int state_ = kStateNotConnected;
  bool dropWhenDone_ = false;
  QStringList folder_;  // the current folder's segments below the start folder
};

}  // namespace ftp
