// The readers take paths: each input is written to one scratch file first.
#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <unistd.h>

inline QString FuzzFile(const uint8_t* data, size_t size, const char* suffix) {
  static const QString path = QStringLiteral("%1/marrowby-fuzz-%2%3")
                                  .arg(QDir::tempPath())
                                  .arg(getpid())
                                  .arg(QString::fromLatin1(suffix));
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    f.write(reinterpret_cast<const char*>(data), qint64(size));
    f.close();
  }
  return path;
}
