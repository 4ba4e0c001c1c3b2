// Makes the print templates in a program folder's Reports:
//   print_templates <program folder>
// A template that is already there is kept, so that a licensee's own layout
// is never overwritten.
#include "documents/PrintTemplates.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: print_templates <program folder>\n");
    return 2;
  }
  const QString reports = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("Reports"));
  if (!QDir().mkpath(reports)) {
    std::fprintf(stderr, "print_templates: cannot make %s\n", qPrintable(reports));
    return 1;
  }
  for (const documents::ShippedTemplate& t : documents::ShippedTemplates()) {
    const QString path = QDir(reports).filePath(t.fileName);
    if (QFileInfo::exists(path)) continue;
    QString error;
    if (!documents::WriteTemplate(t, path, &error)) {
      std::fprintf(stderr, "print_templates: %s: %s\n", qPrintable(path), qPrintable(error));
      return 1;
    }
  }
  return 0;
}
