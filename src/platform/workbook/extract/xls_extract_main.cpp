// Reads an .xls file with libfreexl and writes its sheets to standard output
// for the program's workbook reader; a failure goes to standard error with
// exit code 1. Kept out of the program's own process on purpose.
//   marrowby_xls_extract PATH
#include "platform/workbook/XlsExtract.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fputs("usage: marrowby_xls_extract PATH\n", stderr);
    return 2;
  }
  workbook::XlsWorkbook book;
  QString why;
  if (!workbook::ExtractXlsInProcess(QFile::decodeName(argv[1]), &book, &why)) {
    std::fputs(why.toUtf8().constData(), stderr);
    return 1;
  }
  QFile out;
  if (!out.open(stdout, QIODevice::WriteOnly)) return 1;
  workbook::WriteXlsWorkbook(out, book);
  out.flush();
  return 0;
}
