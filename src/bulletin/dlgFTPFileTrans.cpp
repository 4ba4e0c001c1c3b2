#include "bulletin/dlgFTPFileTrans.h"

#include "bulletin/FtpTransferTargets.h"
#include "settings/KXceedFtp.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModfuncModule.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/ftp/FtpClient.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

FORM_FACTORY(dlgFTPFileTrans);

namespace {

const QString kFtpReplaceTitle = QStringLiteral("파일 바꾸기 확인");

void ShowFtpConnectionMessage() {
  MsgBox(QStringLiteral("FTP서비스에 연결되지 않습니다.!!\r\n\r\n"
                        "환경설정을 확인하시거나 보안프로그램이 있다면 실행하여 주십시오.!!!"),
         vb::vbOKOnly + vb::vbCritical, QStringLiteral("FTP 서비스 연결"));
}

// The folder part of a remote path, up to its last separator.
QString RemoteFolderOf(const QString& path) {
  const int cut = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  return cut < 0 ? QString() : path.left(cut);
}

// A stored name in the component's form: "/" separators, one leading "/".
QString TransferPathForm(const QString& path) {
  QString p = path.trimmed();
  p.replace(u'\\', u'/');
  while (p.startsWith(u'/')) p.remove(0, 1);
  return u'/' + p;
}

// Folders of the day that one file name may take before the upload gives up.
constexpr int kTransferFolderTries = 9999;

}  // namespace

dlgFTPFileTrans::dlgFTPFileTrans() : Form(QStringLiteral("dlgFTPFileTrans")), XceedFtp(std::make_unique<ftp::FtpClient>()) {
  SetCaption(QStringLiteral("파일전송"));
  EnterToNext = false;
  setMinimumWidth(460);

  auto* top = new QFrame(this);
  top->setStyleSheet(QStringLiteral("background: rgb(52, 73, 110);"));
  LblTitle.Set(1, new QLabel(QStringLiteral("파일전송"), top));
  LblTitle(1)->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
  BtnTopFunc.Set(1, new QPushButton(QStringLiteral("✕"), top));
  BtnTopFunc(1)->setFlat(true);
  BtnTopFunc(1)->setFixedSize(26, 24);
  BtnTopFunc(1)->setStyleSheet(QStringLiteral("color: white; border: none;"));
  BtnTopFunc(1)->setToolTip(QStringLiteral("닫기"));
  auto* band = new QHBoxLayout(top);
  band->setContentsMargins(12, 4, 6, 4);
  band->addWidget(LblTitle(1));
  band->addStretch(1);
  band->addWidget(BtnTopFunc(1));

  LblTitle.Set(0, new QLabel(QStringLiteral("파일을 전송을 시작합니다. (잠시만 기다려 주십시오.!)"), this));
  Label2.Set(0, new QLabel(QStringLiteral("파일 이름 : "), this));
  Label2.Set(1, new QLabel(QStringLiteral("파일 크기 :"), this));
  LblFileNm = new QLabel(QStringLiteral("파일 이름"), this);
  LblFileNm->setObjectName(QStringLiteral("LblFileNm"));
  LblFileSize = new QLabel(QStringLiteral("파일 크기"), this);
  LblFileSize->setObjectName(QStringLiteral("LblFileSize"));
  lblStatusNm = new QLabel(QStringLiteral("파일 전송중..."), this);
  LblStatus = new QLabel(this);
  PB = new QProgressBar(this);
  PB->setTextVisible(false);

  auto* info = new QGridLayout;
  info->addWidget(Label2(0), 0, 0);
  info->addWidget(LblFileNm, 0, 1);
  info->addWidget(Label2(1), 1, 0);
  info->addWidget(LblFileSize, 1, 1);
  info->setColumnStretch(1, 1);
  auto* state = new QHBoxLayout;
  state->addWidget(lblStatusNm);
  state->addStretch(1);
  state->addWidget(LblStatus);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(12, 8, 12, 12);
  body->addWidget(LblTitle(0));
  body->addLayout(info);
  body->addLayout(state);
  body->addWidget(PB);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  root->addWidget(top);
  root->addLayout(body);

  connect(BtnTopFunc(1), &QPushButton::clicked, this, [this] { BtnTopFunc_Click(1); });

  // The component reports on this thread while it works: the labels follow
  // and the window stays alive (a close meanwhile aborts the transfer).
  XceedFtp->OnProgress = [this](qint64 size, qint64 done, int percent) {
    LblStatus->setText(ProgressText(done, size));
    PB->setValue(percent);
    QCoreApplication::processEvents();
  };
  XceedFtp->OnReplace = [](const QString& name) {
    return MsgBox(QStringLiteral("이 폴더에 이미 파일이 있습니다. '") + name +
                      QStringLiteral("' 기존 파일을 이 파일로 바꾸시겠습니까?"),
                  vb::vbYesNo + vb::vbQuestion, kFtpReplaceTitle) == vb::vbYes
               ? 1
               : 0;
  };
}

dlgFTPFileTrans::~dlgFTPFileTrans() = default;

QString dlgFTPFileTrans::DatedFolder(const QDate& day, const QString& fileName) {
  const int dot = fileName.lastIndexOf(u'.');
  return day.toString(QStringLiteral("yyyyMMdd")) + u'_' + (dot < 0 ? fileName : fileName.left(dot));
}

QString dlgFTPFileTrans::ProgressText(qint64 done, qint64 size) {
  return QString::number(done / 1024) + QStringLiteral("KB / ") + QString::number(size / 1024) + QStringLiteral("KB");
}

void dlgFTPFileTrans::Form_Activate() {
  if (ActivateCount != 0) return;
  ActivateCount = 1;  // a later activation (after a question box) starts nothing
  if (pAction == 3) {
    LblTitle(1)->setText(QStringLiteral("파일 다운로드"));
    LblTitle(0)->setText(QStringLiteral("파일 다운로드를 시작합니다. (잠시만 기다려 주십시오.!)"));
    Label2(1)->setText(QStringLiteral("저장 경로 : "));
  } else if (pAction == 4) {
    LblTitle(1)->setText(QStringLiteral("파일 삭제"));
    LblTitle(0)->setText(QStringLiteral("파일 삭제를 시작합니다. (잠시만 기다려 주십시오.!)"));
    Label2(0)->setText(QStringLiteral("파일 경로 : "));
    Label2(1)->setText(QStringLiteral("파일 이름 : "));
  }
  PB->setMaximum(100);
  PB->setValue(0);
  SendApproved = true;
  ReplaceOnServer = false;
  // The dialog stays until the work has unwound; a close meanwhile is kept for after.
  QPointer<dlgFTPFileTrans> self(this);
  working_ = true;
  if (pAction == 0 || pAction == 1) FileUpload();
  else if (pAction == 3) FileDownload();
  else if (pAction == 4) FileDelete();
  if (!self) return;
  working_ = false;
  if (closeRequested_) Unload();
}

bool dlgFTPFileTrans::Connect() {
  transferBusy_.emplace(this);
  if (FtpConnect(*XceedFtp)) return true;
  if (!closeRequested_) ShowFtpConnectionMessage();
  EndAfterFailure();
  return false;
}

void dlgFTPFileTrans::EndAfterFailure() {
  FtpDisconnect(*XceedFtp);
  transferBusy_.reset();
}

// The done text stays for half a second; the dialog closes as the work unwinds.
void dlgFTPFileTrans::WaitAndClose() {
  if (closeRequested_) return;
  QEventLoop wait;
  QTimer::singleShot(500, &wait, &QEventLoop::quit);
  wait.exec();
  closeRequested_ = true;
}

void dlgFTPFileTrans::FileUpload() {
  madeFolder_.clear();
  if (!Connect()) return;
  const QString fileName = FileNameOfPath(LblFileNm->text());
  const QString store = ftptransfer::StoreFolder(pFrm);
  try {
    if (store.isEmpty()) {  // an opener without a store folder gets nothing sent
      EndAfterFailure();
      return;
    }
    FtpChangeFolder(*XceedFtp, store);
    if (XceedFtp->State() != ftp::kStateConnected || closeRequested_) {
      EndAfterFailure();
      return;
    }
    if (!EnterFolderOfUpload(fileName) || !SendApproved || closeRequested_) {
      EndAfterFailure();
      return;
    }
    if (ReplaceOnServer) XceedFtp->DeleteFile(fileName);
    if (!XceedFtp->SendFile(LblFileNm->text(), fileName)) {  // kept by the component's replace question
      EndAfterFailure();
      return;
    }
    const QString folder = XceedFtp->CurrentFolder();
    const QString serverFileNm = folder + (folder.endsWith(u'/') ? QString() : QStringLiteral("/")) + fileName;
    ftptransfer::Outcome outcome;
    outcome.kind = ftptransfer::Outcome::Uploaded;
    outcome.serverFileNm = serverFileNm;
    ftptransfer::HandBack(pFrm, outcome);
    FtpDisconnect(*XceedFtp);
    lblStatusNm->setText(QStringLiteral("파일 전송완료!!!"));
    transferBusy_.reset();
    WaitAndClose();
  } catch (const ftp::FtpError& e) {
    RemoveFolderOfFailedUpload(fileName);
    EndAfterFailure();
    if (!closeRequested_) DBErrorMessage(e.Number(), e.Text());
  }
}

// A send refused (a full store, a refused name) leaves nothing behind: the
// folder this upload made for itself, and what part of the file arrived, go,
// over a new connection when the failure took the first one.
void dlgFTPFileTrans::RemoveFolderOfFailedUpload(const QString& fileName) {
  const QString folder = std::exchange(madeFolder_, QString());
  if (folder.isEmpty() || closeRequested_) return;
  try {
    if (XceedFtp->State() == ftp::kStateNotConnected) XceedFtp->Connect();
    for (const ftp::FtpEntry& e : XceedFtp->ListFolder(folder))
      if (e.Kind == ftp::kKindFile && e.Name == fileName) XceedFtp->DeleteFile(folder + u'/' + fileName);
    XceedFtp->RemoveFolder(folder);
  } catch (const ftp::FtpError&) {
    // an empty folder that stays only moves the next upload of the name on
  }
}

// Enters the folder the upload goes to, from the store folder: the folder of
// the opener's own file of this name and day when it has one (a file found
// there may be replaced, after the question), else the first folder of the
// day that this upload makes itself. A folder that exists belongs to another
// upload, even when it looks empty (it may be on its way). False when the
// user kept the own file.
bool dlgFTPFileTrans::EnterFolderOfUpload(const QString& fileName) {
  const QString store = XceedFtp->CurrentFolder();
  const QString base = DatedFolder(appclock::Today(), fileName);
  const QString own = pOwnFile.trimmed().isEmpty() ? QString() : TransferPathForm(pOwnFile);
  auto candidate = [&](int n) { return n == 1 ? base : base + u'_' + QString::number(n); };
  auto pathOf = [&](const QString& folder) { return TransferPathForm(store + u'/' + folder + u'/' + fileName); };
  auto folders = [this] {
    QSet<QString> names;
    for (const ftp::FtpEntry& e : XceedFtp->ListFolder())
      if (e.Kind == ftp::kKindFolder) names << e.Name;
    return names;
  };
  for (int n = 1; !own.isEmpty() && n <= kTransferFolderTries; ++n) {
    if (pathOf(candidate(n)) != own) continue;
    FtpChangeFolder(*XceedFtp, candidate(n));
    for (const ftp::FtpEntry& e : XceedFtp->ListFolder()) {
      if (e.Kind != ftp::kKindFile || e.Name != fileName) continue;
      if (MsgBox(QStringLiteral("서버에 이미 동일한 파일이 있습니다. '") + fileName +
                     QStringLiteral("' 기존 파일을 이 파일로 바꾸시겠습니까?"),
                 vb::vbYesNo + vb::vbQuestion, kFtpReplaceTitle) != vb::vbYes) {
        SendApproved = false;
        return false;
      }
      ReplaceOnServer = true;
    }
    return true;
  }
  QSet<QString> taken = folders();
  for (int n = 1; n <= kTransferFolderTries; ++n) {
    const QString folder = candidate(n);
    if (taken.contains(folder)) continue;
    try {
      XceedFtp->CreateFolder(folder);
    } catch (const ftp::FtpError&) {
      taken = folders();  // made meanwhile by another upload, or refused
      if (taken.contains(folder)) continue;
      throw;
    }
    XceedFtp->ChangeFolder(folder);
    madeFolder_ = XceedFtp->CurrentFolder();
    return true;
  }
  throw ftp::FtpError(ftp::kErrBadName, QStringLiteral("파일서버에 같은 이름의 파일이 너무 많습니다. (") + fileName + u')');
}

void dlgFTPFileTrans::FileDownload() {
  if (!Connect()) return;
  QString local = LblFileSize->text();
  const bool received = FtpReceiveFile(*XceedFtp, LblFileNm->text(), local);
  if (received) lblStatusNm->setText(QStringLiteral("파일 다운로드 완료!!!"));
  EndAfterFailure();
  if (received) WaitAndClose();
}

void dlgFTPFileTrans::FileDelete() {
  if (!Connect()) return;
  bool deleted = false;
  const QString path = LblFileNm->text();
  // The folder is the path before its last separator; the name is the file's own.
  if (!path.trimmed().isEmpty() && XceedFtp->State() == ftp::kStateConnected)
    deleted = FtpDeleteFile(*XceedFtp, RemoteFolderOf(path), LblFileSize->text());
  FtpDisconnect(*XceedFtp);
  if (deleted) {
    lblStatusNm->setText(QStringLiteral("파일 삭제완료!!!"));
    ftptransfer::Outcome outcome;
    outcome.kind = ftptransfer::Outcome::Deleted;
    outcome.control = pControl;
    ftptransfer::HandBack(pFrm, outcome);
  }
  transferBusy_.reset();
  if (deleted) WaitAndClose();
}

bool dlgFTPFileTrans::RemoteDelFile(const QString& nFilePath, const QString& nFileNm) {
  if (gBusy != 0) return false;
  BusyGuard busy(this);
  bool deleted = false;
  const QString folder = u'/' + nFilePath;
  if (FtpConnect(*XceedFtp) && !nFileNm.trimmed().isEmpty() && XceedFtp->State() == ftp::kStateConnected)
    deleted = FtpDeleteFile(*XceedFtp, folder, nFileNm);
  // The upload made that folder of the day for this file alone.
  static const QRegularExpression ofTheDay(QStringLiteral("^\\d{8}_"));
  if (deleted && ofTheDay.match(folder.section(u'/', -1)).hasMatch()) {
    try {
      if (XceedFtp->ListFolder(folder).isEmpty()) XceedFtp->RemoveFolder(folder);
    } catch (const ftp::FtpError&) {
      // a folder that stays is no harm
    }
  }
  FtpDisconnect(*XceedFtp);
  busy.Release();
  return deleted;
}

void dlgFTPFileTrans::BtnTopFunc_Click(int index) {
  if (index != 1 || gBusy != 0) return;
  FtpDisconnect(*XceedFtp);
  Unload();
}

void dlgFTPFileTrans::Form_QueryUnload(bool& cancel, UnloadMode) {
  if (!working_) return;
  // Closed while working: the transfer stops at its next report and the
  // dialog closes when the work has unwound.
  cancel = true;
  closeRequested_ = true;
  XceedFtp->Disconnect();
}

void dlgFTPFileTrans::Form_Unload(bool&) {
  transferBusy_.reset();  // a transfer the window goes with ends its busy scope
  try {
    XceedFtp->Disconnect();  // failures while closing are ignored
  } catch (...) {
  }
}
