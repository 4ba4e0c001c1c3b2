// One FTP connection to the licensee's file server, over libcurl: the
// component that a window owns and that the FTP helpers drive.
//
// Set the server, port, account and passive mode, then Connect(): it logs in
// and lists the start folder, so a true result means the account can log in
// and the data channel works in the chosen mode. The control connection stays
// open until Disconnect() (libcurl keeps it in the handle's cache).
#pragma once
#include <QString>
#include <stdexcept>

typedef void CURL;

namespace ftp {

// Connection states, as the callers read them.
constexpr int kStateNotConnected = 0, kStateBusy = 1, kStateConnected = 2;

// Error numbers are kErrorBase plus libcurl's code, so a caller can tell
// "the remote file is missing" (kErrorBase + 19) from the rest.
constexpr long kErrorBase = 0x80042000L;

class FtpError : public std::runtime_error {
 public:
  FtpError(long number, const QString& text) : std::runtime_error(text.toStdString()), number_(number), text_(text) {}
  long Number() const { return number_; }
  QString Text() const { return text_; }

 private:
  long number_;
  QString text_;
};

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

  int State() const { return state_; }

  // Throws FtpError when the server cannot be reached, refuses the login or
  // the listing fails; the component is then not connected.
  void Connect();
  // Closes the control connection (QUIT). Nothing when not connected.
  void Disconnect();

 private:
  QString BaseUrl() const;
  CURL* curl_ = nullptr;
  int state_ = kStateNotConnected;
};

}  // namespace ftp
