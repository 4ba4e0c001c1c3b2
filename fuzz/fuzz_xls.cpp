// The .xls reader (libfreexl under our reader).
#include "FuzzFile.h"
#include "platform/workbook/WorkbookReader.h"

#include <QCoreApplication>

// The reader finds the helper program where this build put it and reads
// through it, as the program does.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  workbook::WorkbookReader r;
  if (!r.Open(FuzzFile(data, size, ".xls"))) return 0;
  const QStringList names = r.SheetNames();
  for (int i = 0; i < names.size() && i < 8; ++i) {
    workbook::SheetData s;
    if (r.ReadSheet(i, s)) (void)s.Text(1, 1);
  }
  return 0;
}
