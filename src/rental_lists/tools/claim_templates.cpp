// Makes the claim form templates in a program folder's Reports:
//   claim_templates <program folder>
// A template that is already there is kept, so that a licensee's own layout
// is never overwritten.
#include "rental_lists/ClaimTemplates.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: claim_templates <program folder>\n");
    return 2;
  }
  const QString reports = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("Reports"));
  if (!QDir().mkpath(reports)) {
    std::fprintf(stderr, "claim_templates: cannot make %s\n", qPrintable(reports));
    return 1;
  }
  for (int kind : {1, 2}) {
    const QString path = QDir(reports).filePath(claims::TemplateFileName(kind));
    if (QFileInfo::exists(path)) continue;
    QString error;
    if (!claims::WriteTemplate(kind, path, &error)) {
      std::fprintf(stderr, "claim_templates: %s: %s\n", qPrintable(path), qPrintable(error));
      return 1;
    }
  }
  return 0;
}
