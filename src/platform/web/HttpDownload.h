// Downloads over HTTP(S) into a file of a folder that the caller names.
//
// Only http and https addresses are fetched (redirects included). The file is
// written beside its target and moved into place when the whole body has
// arrived, so a failed download leaves no half-written file and a link in the
// folder is replaced rather than followed.
#pragma once
#include <QString>
#include <functional>

namespace web {

// True when `url` is an absolute http or https address with a host.
bool IsWebAddress(const QString& url);

// The path of `fileName` inside `folder`, or an empty text when the name would
// leave the folder (separators, "." or "..", an empty name).
QString PathInFolder(const QString& folder, const QString& fileName);

// Fetches `url` into `folder`/`fileName`. False (with `error` set when given)
// for an address that is not http(s), a name outside the folder, a missing
// folder, an HTTP status of 400 or above, or a transfer failure.
bool DownloadToFolder(const QString& url, const QString& folder, const QString& fileName,
                      QString* error = nullptr);

// A download whose caller follows and may stop it (the updater's transfers).
struct DownloadOptions {
  QString user, password;  // HTTP login when `user` is set; the password is never logged
  // Called as bytes arrive: the body's size (0 while unknown) and the bytes
  // received so far. Returning false stops the transfer, which then fails.
  std::function<bool(qint64 size, qint64 done)> progress;
  // Set true when the progress handler or `maxBytes` stopped the transfer.
  bool* aborted = nullptr;
  // With a value, a transfer may take as long as it needs but fails after
  // this many seconds without a byte; else the usual total time-out holds.
  int stallSeconds = 0;
  // With a value, a body longer than this many bytes (whatever the server
  // announces, and for a chunked stream too) stops the transfer, which fails.
  qint64 maxBytes = 0;
};

// Fetches `url` into the file `target` (its folder must exist), written
// beside it and moved into place only when the whole body has arrived.
bool DownloadToFile(const QString& url, const QString& target, const DownloadOptions& options,
                    QString* error = nullptr);

}  // namespace web
