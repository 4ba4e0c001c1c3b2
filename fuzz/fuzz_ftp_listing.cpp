// The reading of an FTP server's folder listing (Unix and DOS styles).
#include "platform/ftp/FtpClient.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray listing(reinterpret_cast<const char*>(data), qsizetype(size));
  for (const ftp::FtpEntry& e : ftp::ParseListing(listing)) {
    if (e.Name.isEmpty() || e.Name == QLatin1String(".") || e.Name == QLatin1String("..")) abort();
    if (e.Name.contains(u'\n') || e.Name.contains(u'\r')) abort();
    if (e.Kind != ftp::kKindFile && e.Kind != ftp::kKindFolder) abort();
  }
  return 0;
}
