// Downloads over HTTP(S) into a file of a folder that the caller names.
//
// Only http and https addresses are fetched (redirects included). The file is
// written beside its target and moved into place when the whole body has
// arrived, so a failed download leaves no half-written file and a link in the
// folder is replaced rather than followed.
#pragma once
#include <QString>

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

}  // namespace web
