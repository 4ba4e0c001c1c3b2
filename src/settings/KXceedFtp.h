// The helpers through which the program reaches the licensee's FTP file
// store. Each drives the FTP component that the calling window owns; the
// connection values are read from the settings at every call, so values
// saved a moment before are used at once. A caller connects with FtpConnect,
// works, and always ends with FtpDisconnect, after success and failure alike.
#pragma once
#include <QString>

namespace ftp {
class FtpClient;
}

// The installation setting "FtpWebRoot": the folder of the FTP account that
// the store lies below for licensees hosted on a web server ("\public_html\"),
// empty for most.
QString FtpWebRoot();

// True when the component was set up and logged in. A port outside 1 to
// 65535, an unreachable server or a refused login is reported through
// DBErrorMessage and gives false; the caller's FtpDisconnect still follows.
bool FtpConnect(ftp::FtpClient& ftp);
// Closes the connection; a transfer still running (this is called from its
// progress handler, when a window closes meanwhile) is aborted first.
void FtpDisconnect(ftp::FtpClient& ftp);
// Enters the folder `name` below the current one, making it when it is
// missing; the first call after connecting enters the web root first. Does
// nothing without a connection. Throws ftp::FtpError when even a plain change
// into the folder fails.
void FtpChangeFolder(ftp::FtpClient& ftp, const QString& name);
// Receives the file at `remotePath` (parts separated by "/", counted from the
// folder above the current one) into `localPath`. False without a
// connection (the local path left as it was), and on a failure, which is
// reported, empties the local path and closes the connection; a missing
// remote file is such a failure. With `remoteMissing` given, a missing file
// or folder (ftp::kErrRemoteFileMissing) is not reported but handed back
// there, for the caller to tell in its own words.
bool FtpReceiveFile(ftp::FtpClient& ftp, const QString& remotePath, QString& localPath, bool* remoteMissing = nullptr);
// Deletes the file `name` of `folder` when the folder lists a file of exactly
// that name; false otherwise (a folder of that name is no file).
bool FtpDeleteFile(ftp::FtpClient& ftp, const QString& folder, const QString& name);
