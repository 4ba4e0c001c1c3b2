// The peak resident memory of this process in kB (VmHWM), which the start
// benchmarks' programs print once their window shows; 0 when unknown.
#pragma once
#include <QFile>

inline long PeakResidentKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return 0;
}
