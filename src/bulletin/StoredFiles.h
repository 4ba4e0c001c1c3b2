// The files of the FTP file store and the rows that name them: the posts of
// both boards (ServerFileNm), the goods items (ImgPath) and the customers
// (Img_Path). Every upload lies under a name of its own (dlgFTPFileTrans), so
// a file belongs to the record that named it; records copied from one another
// (goods registered in a batch) share theirs, and a file leaves the store
// only when no row names it any more.
//
// A save that uploads a file runs as:
//   upload (the record's file before: `before`, the new one: `uploaded`)
//   write the row in its transaction
//   committed ? storedfiles::AfterCommit(before, now) : storedfiles::AfterFailedWrite(uploaded, before)
//
// The removals talk to the file server: call them outside the busy flag.
#pragma once
#include <QString>

namespace storedfiles {

// The file store is configured: host, port, user and password are all set.
bool StoreConfigured();

// The web address of a stored file: "http://", the FTP host and the stored
// name, without a leading web-root folder ("www", or the installation's
// FtpWebRoot); a folder or file that merely begins with those letters stays.
// Empty without a host or a name, or for a name that climbs out with "..".
QString WebAddress(const QString& host, const QString& serverFileNm);

// True when a row names the stored file, and when the check itself failed
// (reported): a file is kept when in doubt. Uses the open tenant connection,
// or opens and closes one.
bool Named(const QString& serverFileNm);

// Takes the file from the store unless a row names it; an emptied folder of
// the day goes with it. Nothing without a configured store. True when it was taken.
bool RemoveUnlessNamed(const QString& serverFileNm);

// After a committed save: the file the record named before leaves when the
// record now names another (or none).
void AfterCommit(const QString& before, const QString& now);
// After a write that failed: the file this save uploaded leaves at once
// (unless it is the record's own file before, replaced in its place).
void AfterFailedWrite(const QString& uploaded, const QString& before);

}  // namespace storedfiles
