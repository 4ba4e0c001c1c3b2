#include "core/PictureUpload.h"

#include "core/DBConnect.h"
#include "core/ModfuncModule.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"

#include <QFileInfo>
#include <QtMath>

namespace pictureupload {

const QString kNotStoredMessage = QStringLiteral(
    "사진저장 : 파일서버 전송 기능을 사용할 수 없어 선택하신 사진은 저장되지 않았습니다. 기존 사진이 그대로 "
    "유지됩니다.");

namespace {
QString& TransferWindow() {
  static QString name = QStringLiteral("dlgFTPFileTrans");
  return name;
}
}  // namespace

namespace testing {
QString SetTransferWindow(const QString& name) {
  QString before = TransferWindow();
  TransferWindow() = name;
  return before;
}
}  // namespace testing

QString SendPicture(const QString& formName, const QString& localPath, const QString& sizeOf, QObject* frame) {
  const QString window = TransferWindow();
  if (!forms::HasFactory(window)) {
    MsgBox(kNotStoredMessage, vb::vbOKOnly + vb::vbExclamation, QStringLiteral("사진저장"));
    return QString();
  }
  Form* ftp = forms::GetByName(window);
  if (!ftp) return QString();
  forms::SetMember(ftp, "pAction", 0);
  forms::SetMember(ftp, "pControl", 5);
  forms::SetMember(ftp, "pFrm", formName);
  forms::SetControlText(ftp, QStringLiteral("LblFileNm"), localPath);
  // Kilobytes, rounded: a file under 512 bytes shows "KB" alone.
  const qint64 kb = qRound64(double(QFileInfo(sizeOf).size()) / 1024.0);
  forms::SetControlText(ftp, QStringLiteral("LblFileSize"),
                        (kb == 0 ? QString() : FormatAmount(QString::number(kb), QStringLiteral("#,###,###"))) +
                            QStringLiteral("KB"));
  const QString before = frame->property("Tag").toString();
  // The picture the editor's record names now: the one file the upload may replace.
  forms::SetMember(ftp, "pOwnFile", before);
  const bool connected = gAdoConn && gAdoConn->State() == adodb::adStateOpen;
  ftp->ShowModal();
  // A failure the window reported closed the editor's connection with it;
  // the editor's save goes on, without the picture.
  if (connected && !(gAdoConn && gAdoConn->State() == adodb::adStateOpen)) DBOpenConnectionWithRetry();
  const QString after = frame->property("Tag").toString();
  return after != before && !after.trimmed().isEmpty() ? after : QString();
}

}  // namespace pictureupload
