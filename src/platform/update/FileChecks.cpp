// The checks of paths and files that the swap needs as well as the manifest:
// kept apart so that the start program builds them without the libraries
// that an update replaces.
#include "Manifest.h"

#include <QCryptographicHash>
#include <QFile>

namespace update {

bool IsPlainRelativePath(const QString& path) {
  if (path.isEmpty() || path.startsWith(u'/') || path.contains(u'\\') || path.contains(u':')) return false;
  for (const QChar c : path)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
  for (const QString& part : path.split(u'/'))
    if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) return false;
  return true;
}

QByteArray FileSha256(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&f)) return QByteArray();
  return hash.result().toHex();
}

}  // namespace update
