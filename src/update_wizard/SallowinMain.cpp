/*
 * Runs one update session and then starts the main program. SallowinMain takes a lock on the
 * program folder, repairs an interrupted file swap, asks the server for updates and shows the
 * wizard if there is something to install. CheckForUpdates opens the connection and the update
 * list, StartTransfer sets the download going, and UpdateCallback turns the updater's events into
 * counters, progress bars and the closing of the list. They share the one SallowinState behind
 * State(), so a check must have succeeded before a transfer is started.
 */
#include "SallowinMain.h"

#include "SallowinState.h"
#include "UpdateWizard.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/MsgBox.h"
#include "platform/ini/InstallFolders.h"
#include "platform/ini/ProgramFolder.h"
#include "platform/update/Swap.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QProgressBar>
#include <QUrl>

namespace sallowin {
namespace {

const QString kRaiseRequest = QStringLiteral("raise");

bool StartDetached(const QString& program) {
  // The whole path is the program: blanks in folder names do not split it.
  return QProcess::startDetached(program, {});
}

// Returns a reference to a static, so what SetProgramStarter assigns here is what SallowinMain
// later calls.
ProgramStarter& Starter() {
  static ProgramStarter starter = StartDetached;
  return starter;
}

QString Title() { return QString::fromUtf8(kWizardTitle); }

void Report(const QString& text, int icon) {
  Log(text);
  MsgBox(text, vb::vbOKOnly + icon, Title());
}

// A failed check: said in its message box, and on the finish page as the
// reason why nothing was installed.
void Failed(const QString& why, const QString& text) {
  State().failure = why;
  Report(text + SupportLine(), vb::vbCritical);
}

QString Setting(const char* key) { return profile::InstallSettingValue(QLatin1String(key)); }

// The mutex: a lock file in the program folder, and a local socket through
// which a second start asks the first to come to the front. The socket's
// name carries the folder, so that two installations do not meet.
class SingleInstance {
 public:
  SingleInstance() : lock_(profile::ProgramFolder() + QStringLiteral("/Sallowin.lock")) {}
  static QString SocketName() {
    // Both starts must arrive at the same name, so it is built from the absolute folder path. The
    // first 12 hex digits of the hash keep it short, whatever the length of the path.
    const QByteArray folder = QDir(profile::ProgramFolder()).absolutePath().toUtf8();
    return QString::fromUtf8(kMutexName) + u'-' +
           QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(12));
  }
  bool Acquire() {
    // Zero turns off expiry by age, so an update that runs for long keeps its lock. QLockFile
    // still detects a lock whose process has died.
    lock_.setStaleLockTime(0);
    return lock_.tryLock(0);
  }
  void RaiseTheFirst() {
    QLocalSocket socket;
    socket.connectToServer(SocketName());
    if (!socket.waitForConnected(2000)) return;
    socket.write(kRaiseRequest.toUtf8());
    // No event loop runs in this second process, so the write has to be waited for before the
    // socket is closed.
    socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
  }
  void Listen(std::function<void()> raise) {
    // On Unix a crashed run leaves its socket file behind, and listen() would then fail. Removing
    // it takes nothing from a running instance, because SallowinMain calls this with the lock
    // held.
    QLocalServer::removeServer(SocketName());
    server_.listen(SocketName());
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this, raise] {
      while (QLocalSocket* peer = server_.nextPendingConnection()) {
        QObject::connect(peer, &QLocalSocket::readyRead, peer, [peer, raise] {
          if (peer->readAll().startsWith(kRaiseRequest.toUtf8())) raise();
        });
        // Nothing else here deletes the accepted sockets, so each one goes when its peer hangs up.
        QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
      }
    });
  }

 private:
  // Declared before server_ and therefore destroyed after it: the socket is closed before another
  // start can get the lock.
  QLockFile lock_;
  QLocalServer server_;
};

QString KbText(qint64 done, qint64 size) {
  return QString::asprintf("%.1f KB / %.1f KB", double(done) / 1024.0, double(size) / 1024.0);
}

// Scales to 0..kBarSteps, multiplying before dividing so that the fraction is not lost: 512 of
// 2048 bytes gives a quarter of kBarSteps. An empty file shows a full bar, and bytes beyond the
// announced size stay at the maximum.
int PerMille(qint64 done, qint64 size) {
  if (size <= 0) return kBarSteps;
  return int(qMin<qint64>(kBarSteps, done * kBarSteps / size));
}

// Setting the handle to zero tells SallowinMain that the list is already closed, so it is not
// closed a second time.
void EndList() {
  SallowinState& s = State();
  update::CloseUpdateList(s.list);
  s.list = 0;
  update::DisconnectUpdateServer();
}

// After the wizard has closed, the cancellation still arrives.
void WaitForTheTransfer() {
  // wizard.exec() has returned by now, so events are processed by hand here. The wait ends after
  // 120000 ms, two minutes, even if the update is still running.
  QElapsedTimer t;
  t.start();
  while (update::UpdateRunning() && t.elapsed() < 120000) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

}  // namespace

SallowinState& State() {
  static SallowinState state;
  return state;
}

// An empty starter puts StartDetached back.
void SetProgramStarter(ProgramStarter starter) { Starter() = starter ? std::move(starter) : StartDetached; }

// Keeps each entry on one line: "a\r\nb" is written as "a b". If the file cannot be opened the
// entry is dropped without a message.
void Log(const QString& text) {
  QFile f(profile::ProgramFolder() + QStringLiteral("/Sallowin.log"));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  QString line = text.trimmed();
  line.replace(QLatin1String("\r"), QString()).replace(u'\n', u' ');
  f.write((appclock::NowText() + u' ' + line + u'\n').toUtf8());
}

// Brings its own leading blank line, so callers append it directly; without a configured number it
// adds nothing.
QString SupportLine() {
  const QString tel = Setting("SupportTelNo").trimmed();
  if (tel.isEmpty()) return QString();
  return QStringLiteral("\n\n자세한 사항은 Vintrel 고객지원센터(TEL: ") + tel + QStringLiteral(")로 문의하시기 바랍니다.");
}

// On true the connection and s.list stay open, and EndList must close them later. On false there
// is no list and s.failure holds the reason. Without a page, being up to date raises no message
// box, but real errors still do.
bool CheckForUpdates(ProgressPage* page, int flag) {
  SallowinState& s = State();
  s.failure.clear();
  const QString server = Setting("UpdateServer");
  const QString password = Setting("UpdatePassword");
  const QString scheme = QUrl(server.trimmed()).scheme().toLower();
  // The shop may have only such a server: it is used, and the administrator told once.
  if (!password.isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("ftp")))
    Log(QStringLiteral("경고: 업데이트 서버 주소가 %1:// 이므로 로그인 암호가 암호화되지 않은 채 전송됩니다. https:// "
                       "주소의 서버를 쓰십시오.")
            .arg(scheme));
  if (!update::ConnectUpdateServer(server, Setting("UpdateLogin"), password, QString::fromLatin1(kRemoteFolder),
                                   UpdateCallback)) {
    Failed(QStringLiteral("업데이트 서버에 접속하지 못했습니다."), QStringLiteral("업데이트 서버 접속에 실패했습니다."));
    return false;
  }
  if (page) {
    page->status->setText(QStringLiteral("업데이트 서버에 연결되었습니다."));
    page->status->setText(QStringLiteral("업데이트 정보를 확인중입니다."));
  }
  s.list = update::CreateUpdateList(QString::fromUtf8(kProductKey), flag);
  if (s.list) {
    update::GetUpdateListInfo(&s.info);
    s.fileNo = 0;
    s.received = 0;
    if (page) {
      page->totalBar->setRange(0, kBarSteps);
      page->totalBar->setValue(0);
    }
    return true;
  }
  switch (const int code = update::UpdateLastError()) {
    case update::kErrNothingToUpdate:
      s.failure = QStringLiteral("설치된 모든 구성요소가 이미 최신 버전입니다.");
      if (page) Report(QStringLiteral("시스템에 설치된 모든 구성요소는 최신 버전입니다."), vb::vbInformation);
      break;
    case update::kErrNoVersionInfo:
      Failed(QStringLiteral("서버의 버전정보를 읽을 수 없거나 그 서명이 올바르지 않습니다."),
             QStringLiteral("서버에서 버전정보를 읽어들일 수가 없습니다."));
      break;
    case update::kErrNoUpdateTargets:
      Failed(QStringLiteral("업데이트 대상 항목을 만들 수 없습니다."),
             QStringLiteral("업데이트 대상 항목을 만들 수 없습니다."));
      break;
    case update::kErrOlderRelease:
      Failed(QStringLiteral("서버의 업데이트(버전 %1)가 설치된 버전(%2)보다 이전 버전입니다.")
                 .arg(update::RefusedReleaseVersion(), update::InstalledReleaseVersion()),
             QStringLiteral("서버의 업데이트(버전 %1)가 설치된 버전(%2)보다 이전 버전이므로 설치하지 않습니다.")
                 .arg(update::RefusedReleaseVersion(), update::InstalledReleaseVersion()));
      break;
    default:
      Failed(QString::asprintf("알수없는 오류가 발생했습니다. 오류번호 : %d", code),
             QString::asprintf("알수없는 오류가 발생했습니다. 오류번호 : %d", code));
  }
  update::DisconnectUpdateServer();
  return false;
}

// s.page is set before StartUpdate because UpdateCallback reads it. The list must come from a
// CheckForUpdates that returned true.
void StartTransfer(ProgressPage* page) {
  SallowinState& s = State();
  s.page = page;
  page->status->setText(QStringLiteral("패치파일 다운로드중..."));
  update::StartUpdate(s.list);
}

// Handed to the updater in ConnectUpdateServer. The counters advance even without a page; the
// three final events, done, cancelled and failed, each close the list first.
void UpdateCallback(int kind, const update::UpdateEvent& data) {
  SallowinState& s = State();
  ProgressPage* page = s.page;
  switch (kind) {
    case update::kEventNextFile:
      ++s.fileNo;
      s.fileSize = data.size;
      s.fileReceived = 0;
      if (!page) return;
      page->currentFile->setText(data.name);
      page->fileCount->setText(QString::asprintf("전체 파일 (%d / %d)", s.fileNo, int(s.info.count)));
      page->fileBar->setRange(0, kBarSteps);
      page->fileBar->setValue(0);
      return;
    case update::kEventBytes:
      // data.count is an increment, not a running total: two events of 1024 for a 4096-byte file
      // show "2.0 KB / 4.0 KB" and a half-filled bar.
      s.fileReceived += data.count;
      s.received += data.count;
      if (!page) return;
      page->fileKb->setText(KbText(s.fileReceived, s.fileSize));
      page->totalKb->setText(KbText(s.received, s.info.totalSize));
      page->fileBar->setValue(PerMille(s.fileReceived, s.fileSize));
      page->totalBar->setValue(PerMille(s.received, s.info.totalSize));
      return;
    case update::kEventApplying:
      if (!page) return;
      page->status->setText(QStringLiteral("패치파일 업데이트 중..."));
      page->currentFile->setText(data.text);
      return;
    case update::kEventDone:
      EndList();
      if (page && page->Wizard()) page->Wizard()->next();
      return;
    case update::kEventCancelled:
      EndList();
      Report(QStringLiteral("사용자에 의해 취소 되었습니다."), vb::vbExclamation);
      return;
    case update::kEventFailed:
      EndList();
      // SallowinMain reads this after the wizard has closed and then returns 1 instead of starting
      // the program.
      s.broken = data.broken;
      Report(QStringLiteral("업데이트 중 알수없는 오류에 의해 취소 되었습니다.") +
                 (data.broken ? QStringLiteral("\n설치된 파일을 원래대로 되돌리지 못했습니다. 자동 업데이트를 다시 "
                                               "실행해 주십시오.")
                              : QString()) +
                 SupportLine(),
             vb::vbCritical);
      return;
    default:
      return;
  }
}

// Returns 0 when the program was started or another instance already holds the lock, and 1 when a
// swap could not be undone or the program did not start.
int SallowinMain(const QStringList& args) {
  // A packaged installation's data folder may not be there yet: it holds the lock and the log.
  QDir().mkpath(profile::ProgramFolder());
  // Taken before the recovery below, so that two runs do not work on the same swap at once.
  SingleInstance instance;
  if (!instance.Acquire()) {
    instance.RaiseTheFirst();
    return 0;
  }
  State() = SallowinState();
  if (profile::PackagedInstallation()) {
    // The package manager alone changes a packaged installation's files.
    QFile marker(profile::InstallFolder() + u'/' + QLatin1String(profile::kPackagedMarker));
    // Reads at most 100 bytes of the marker's first line; a missing or blank marker falls back to
    // the default name below.
    QString package = marker.open(QIODevice::ReadOnly) ? QString::fromUtf8(marker.readLine(100)).trimmed() : QString();
    if (package.isEmpty()) package = QStringLiteral("marrowby");
    Report(QStringLiteral("이 프로그램은 패키지(%1)로 설치되어 업데이트는 패키지와 함께 설치됩니다. 패키지 관리자(apt)로 "
                          "업데이트해 주십시오.\n\n패키지의 프로그램 폴더: %2")
               .arg(package, profile::InstallFolder()),
           vb::vbInformation);
  } else {
    // A swap that a killed run left half made is finished or undone before
    // anything else: the folder is then one whole release again.
    if (update::RecoverInterruptedSwap(update::UpdateFolder()) == update::Recovery::Failed) {
      Report(QStringLiteral("중단된 업데이트를 마치지 못했습니다. 설치된 파일을 원래대로 되돌리지 못했습니다. 자동 "
                            "업데이트를 다시 실행해 주십시오.") +
                 SupportLine(),
             vb::vbCritical);
      return 1;
    }
    const bool noauto = !args.isEmpty() && args.first() == QLatin1String("noauto");
    // With "noauto" as first argument the check is skipped here and the wizard opens regardless.
    // Otherwise it opens only if a list was obtained, and an up-to-date installation goes straight
    // on to the program.
    if (noauto || CheckForUpdates(nullptr, 0)) {
      UpdateWizard wizard(!noauto);
      instance.Listen([&wizard] {
        wizard.showNormal();
        wizard.raise();
        wizard.activateWindow();
      });
      wizard.exec();
      WaitForTheTransfer();
      // Still open if, for example, the wizard was closed before a transfer began, since no final
      // event came to close it.
      if (State().list) EndList();
    }
    // A swap that could not be undone leaves a mix of old and new files:
    // starting the program over it is what the update must never do.
    if (State().broken) return 1;
  }
  // Also reached after a failed check or in a packaged installation: a missing update does not
  // keep the program from starting.
  const QString name = QLatin1String(kMainProgramName);
  const QString program = QCoreApplication::applicationDirPath() + u'/' + name;
  if (!Starter()(program)) {
    Report(QStringLiteral("주 실행파일(") + name + QStringLiteral(")이 없습니다.") + u'\n' +
               QStringLiteral("자동 업데이트를 실행해 주십시오.") + SupportLine(),
           vb::vbCritical);
    return 1;
  }
  return 0;
}

}  // namespace sallowin
