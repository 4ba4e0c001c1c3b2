/*
 * Decides when a file may leave the FTP store and builds the web address of a stored one. The two
 * save hooks filter out empty and unchanged names, then pass the rest to the removal, which asks
 * the database whether a row still names the file before the transfer dialog deletes it.
 */
#include "bulletin/StoredFiles.h"

#include "settings/KXceedFtp.h"
#include "bulletin/dlgFTPFileTrans.h"
#include "core/DBConnect.h"
#include "platform/forms/FormRegistry.h"
#include "settings/ModGetSetupData.h"

#include <QRegularExpression>
#include <QStringList>

namespace storedfiles {

namespace {

// Splits at either slash and drops empty parts, so "/Good//a.jpg" gives Good and a.jpg.
QStringList StoredFileParts(const QString& path) {
  static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
  return path.trimmed().split(separators, Qt::SkipEmptyParts);
}

}  // namespace

bool StoreConfigured() {
  return !GetFtpHost().trimmed().isEmpty() && !GetFtpPort().trimmed().isEmpty() && !GetFtpUser().trimmed().isEmpty() &&
         !GetFtpPass().trimmed().isEmpty();
}

QString WebAddress(const QString& host, const QString& serverFileNm) {
  // A host may carry a folder of its own ("files.example.kr\www").
  QStringList parts = StoredFileParts(host);
  if (parts.isEmpty()) return QString();
  const QString server = parts.takeFirst();
  const QStringList stored = StoredFileParts(serverFileNm);
  if (stored.isEmpty()) return QString();
  parts << stored;
  for (const QString& p : parts)
    if (p == QLatin1String("..")) return QString();
  for (const QStringList& root : {QStringList{QStringLiteral("www")}, StoredFileParts(FtpWebRoot())}) {
    if (root.isEmpty() || parts.size() <= root.size() || parts.mid(0, root.size()) != root) continue;
    parts = parts.mid(root.size());
    break;
  }
  return QStringLiteral("http://") + server + u'/' + parts.join(u'/');
}

bool Named(const QString& serverFileNm) {
  const QString name = serverFileNm.trimmed();
  if (name.isEmpty()) return false;
  // Remembered so that a connection the caller already had open is not closed below.
  const bool open = gAdoConn && gAdoConn->State() == adodb::adStateOpen;
  if (!open && !DBOpenConnectionWithRetry()) return true;
  adodb::Recordset rs;
  const bool read = DBOpenRecordsetInto(
      rs,
      QStringLiteral("SELECT (SELECT COUNT(*) FROM Board_Notice WHERE ServerFileNm = ?) + "
                     "(SELECT COUNT(*) FROM Board_Board1 WHERE ServerFileNm = ?) + "
                     "(SELECT COUNT(*) FROM Good_Sub WHERE ImgPath = ?) + "
                     "(SELECT COUNT(*) FROM Customer WHERE Img_Path = ?) AS Cnt"),
      {name, name, name, name});
  // A failed read counts as named, so the file stays.
  const bool named = !read || rs.Eof() || rs.Value("Cnt").toLongLong() > 0;
  if (read && !open) DBCloseAll();
  return named;
}

bool RemoveUnlessNamed(const QString& serverFileNm) {
  QStringList parts = StoredFileParts(serverFileNm);
  if (parts.isEmpty() || !StoreConfigured() || Named(serverFileNm)) return false;
  const QString file = parts.takeLast();
  // A dialog that was already loaded belongs to someone else and stays loaded afterwards.
  const bool loaded = forms::Find(QStringLiteral("dlgFTPFileTrans")) != nullptr;
  auto& dlg = forms::Get<dlgFTPFileTrans>();
  const bool removed = dlg.RemoteDelFile(parts.join(u'/'), file);
  if (!loaded) dlg.Unload();
  return removed;
}

void AfterCommit(const QString& before, const QString& now) {
  // Call this only once the new row is committed: the check counts rows, and one still holding the
  // old name would keep the file.
  if (!before.trimmed().isEmpty() && before.trimmed() != now.trimmed()) RemoveUnlessNamed(before);
}

void AfterFailedWrite(const QString& uploaded, const QString& before) {
  if (!uploaded.trimmed().isEmpty() && uploaded.trimmed() != before.trimmed()) RemoveUnlessNamed(uploaded);
}

}  // namespace storedfiles
