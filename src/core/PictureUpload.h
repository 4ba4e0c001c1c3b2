// The upload of a picture chosen in an editor (customers, goods) to the file
// store, through the FTP transfer window dlgFTPFileTrans, which writes the
// stored location into the Tag of the editor's picture frame (the editor
// registers that frame under its own name, bulletin/FtpTransferTargets.h).
#pragma once
#include <QString>

class QObject;

namespace pictureupload {

// The message shown while the transfer window is not part of the program.
extern const QString kNotStoredMessage;

// Sends the file `localPath` for the editor `formName`; `frame` is the widget
// whose Tag the transfer window sets. Returns the new stored location, or
// empty when nothing was stored: the window reported its own failure, or the
// window does not exist, in which case the user is told that the picture was
// not stored. `sizeOf` is the file whose length the window shows.
QString SendPicture(const QString& formName, const QString& localPath, const QString& sizeOf, QObject* frame);

namespace testing {
// The transfer window's name, so that a test can do without one; returns the
// name before.
QString SetTransferWindow(const QString& name);
}  // namespace testing

}  // namespace pictureupload
