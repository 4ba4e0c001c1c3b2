// For the tests of the screens that print: our template of a layout in the
// program folder with the licensee's row naming it, and the copies that the
// prints open.
#pragma once
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ModIni.h"
#include "core/UserSetMakeEXCEL.h"
#include "documents/PrintTemplates.h"

#include <QDir>
#include <QStringList>

namespace documents {

inline bool InstallTestTemplate(DocKind kind, const QString& layout) {
  const ShippedTemplate t = Shipped(kind, layout);
  const QString reports = QDir(AppPath()).filePath(QStringLiteral("Reports"));
  QDir().mkpath(reports);
  if (!WriteTemplate(t, QDir(reports).filePath(t.fileName)) || !DBOpenConnectionWithRetry()) return false;
  const bool ok =
      DBExecute(QStringLiteral("DELETE FROM PrintTemplates WHERE DocKind = ? AND OwnRegNo = ?"),
                {DocKindCode(kind), gOwnRegNo}) &&
      DBExecute(QStringLiteral("INSERT INTO PrintTemplates (DocKind, OwnRegNo, FileNm, FillLayout, SheetNm) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {DocKindCode(kind), gOwnRegNo, t.fileName, layout, t.sheet});
  DBCloseAll();
  return ok;
}

// The copies that the prints open while it lives, in order.
class OpenedCopies {
 public:
  OpenedCopies() {
    SetWorkbookOpener([this](const QString& path) {
      paths << path;
      return true;
    });
  }
  ~OpenedCopies() { SetWorkbookOpener([](const QString&) { return true; }); }
  OpenedCopies(const OpenedCopies&) = delete;
  OpenedCopies& operator=(const OpenedCopies&) = delete;
  QStringList paths;
};

}  // namespace documents
