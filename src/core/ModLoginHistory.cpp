/*
 * Records logins and logouts in LoginHistory, keeps the matching marks in Admin, and ends a
 * session whose ID has since logged in again. The computer name, user name and local address come
 * from the system and are cleaned before they go into the row. A login raises LoginCnt, and the
 * duplicate check later compares it with gLoginCnt, which must therefore hold the count from
 * before this session's own login.
 */
#include "ModLoginHistory.h"

#include "DBConnect.h"
#include "ErrorTrap.h"
#include "Globals.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QVersionNumber>
#include <cstdio>
#include <pwd.h>
#include <unistd.h>

namespace {

std::function<void()>& ProgramEnd() {
  static std::function<void()> end = [] {
    // The shared objects are closed already; end now, as no window may run
    // its unload (the main window's would write an OUT row).
    DBCloseForExit();
    // _exit skips the usual flushing of stdio buffers and the static destructors, so pending
    // output is flushed by hand first.
    std::fflush(nullptr);
    ::_exit(0);
  };
  return end;
}

void RemoveAll(QString& s, const QStringList& parts) {
  for (const QString& p : parts) s.remove(p);
}

QString CleanName(QString s) {
  if (s.trimmed().isEmpty()) s = QStringLiteral("NOT");
  RemoveAll(s, {QStringLiteral("\r\n"), QStringLiteral("<td>"), QStringLiteral(";"), QString(QChar(0)),
                QStringLiteral("\t")});
  s = s.trimmed();
  // Dashes go as well, which leaves the one LoginRemark puts between the names as the only one:
  // "PC-01" and "kim" give "PC01-kim".
  for (QChar c : QStringLiteral("'.,`%-~;@&")) s.remove(c);
  return s;
}

QVariant TextOrTypedNull(const QString& s) { return s.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s); }

// The row alone; the Admin marks are the caller's business.
void InsertHistoryRow(int kind) {
  // A kind other than kLoginIn is stored as OUT, and getdate() takes the time from the database
  // server, not from this computer.
  const QString address = LoginAddress(GetLocalIPAddress());
  const QString remark = LoginRemark(GetComputerNm(), GetWinUserNm());
  DBExecute(QStringLiteral("INSERT INTO LoginHistory (AdminCd, LType, IPAddress, AppVer, Remark, RegDt) "
                           "VALUES (?, ?, ?, ?, ?, getdate())"),
            {gAdminCd, kind == kLoginIn ? QStringLiteral("IN") : QStringLiteral("OUT"), TextOrTypedNull(address),
             AppVersionText(), TextOrTypedNull(remark)});
}

}  // namespace

QString LoginRemark(const QString& computer, const QString& user) {
  return CleanName(computer) + u'-' + CleanName(user);
}

QString LoginAddress(const QString& address) {
  QString a = address.trimmed();
  for (QChar c : QStringLiteral("'!,`%")) a.remove(c);
  // NOT is decided after the removals, so an address made up only of removed characters also
  // becomes NOT.
  return a.trimmed().isEmpty() ? QStringLiteral("NOT") : a;
}

void SetProgramEnd(std::function<void()> end) { ProgramEnd() = std::move(end); }

QString AppVersionText() {
  const QVersionNumber v = QVersionNumber::fromString(QCoreApplication::applicationVersion());
  return QStringLiteral("%1.%2.0.%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
}

void WriteLoginHistory(int kind) {
  Trap([&] {
    InsertHistoryRow(kind);
    // Without an Admin row behind the login there is nothing to mark, but the history row has been
    // written by now.
    if (gAdminCd == 0) return;
    // A login resets LoginChk to '0' and counts from 0 where LoginCnt is still NULL. Other kinds
    // store their own number in LoginChk and leave the count alone.
    if (kind == kLoginIn)
      DBExecute(QStringLiteral("UPDATE Admin SET LoginChk = '0', LoginCnt = COALESCE(LoginCnt, 0) + 1 "
                               "WHERE AdminCd = ?"),
                {gAdminCd});
    else
      DBExecute(QStringLiteral("UPDATE Admin SET LoginChk = ? WHERE AdminCd = ?"), {QString::number(kind), gAdminCd});
  });
}

void DBCheckDuplicateLogin() {
  Trap([] {
    if (gAdminCd == 0) return;  // master login or nobody: no Admin row to compare
    if (!DBOpenRecordset(QStringLiteral("SELECT LoginChk, LoginCnt FROM Admin WHERE AdminCd = ?"), {gAdminCd}))
      return;
    if (gAdoRs->RecordCount() == 0) return;
    const qint64 count = gAdoRs->Int(QStringLiteral("LoginCnt"));
    const QString mark = gAdoRs->Text(QStringLiteral("LoginChk"));
    // With gLoginCnt at 4, this session's login made the count 5 and the check passes. A second
    // login makes it 6, and the session ends if the mark is still "0".
    if (count <= 0 || count == qint64(gLoginCnt) + 1 || mark != QLatin1String("0")) return;

    // The same ID logged in elsewhere since this login. This session ends
    // without an OUT row (the main window's unload does not run), and LoginChk
    // stays, as it belongs to the newer session.
    QCoreApplication::processEvents();
    DBCloseAll();
    QCoreApplication::processEvents();
    DBCloseSecond();
    gDBOpenCount = 0;
    MsgBox(QStringLiteral("동일 아이디 중복접속 : 동일한 아이디로 접속을 시도 했습니다. 프로그램을 종료합니다."),
           vb::vbOKOnly + vb::vbCritical, QStringLiteral("프로그램 종료"));
    const QList<Form*> loaded = forms::LoadedForms();
    for (auto it = loaded.crbegin(); it != loaded.crend(); ++it) {
      if ((*it)->Name() == QLatin1String("MDIForm1") || !forms::LoadedForms().contains(*it)) continue;
      QCoreApplication::processEvents();
      (*it)->Unload(vbAppWindows);
      QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    // The default end does not return, but one set through SetProgramEnd may, and then the
    // function finishes normally.
    ProgramEnd()();
  });
  // The returns above leave only the lambda, so the open count is reset here even when no
  // duplicate was found.
  gDBOpenCount = 0;
}

QString TrimAtNull(const QString& text) {
  const qsizetype nul = text.indexOf(QChar(0));
  return nul < 0 ? text : text.left(nul);
}

QString GetComputerNm() {
  char buf[256] = {};
  // The last byte is held back and stays zero, so the name is terminated even when it fills the
  // buffer.
  if (::gethostname(buf, sizeof buf - 1) != 0) return QString();
  return TrimAtNull(QString::fromLocal8Bit(buf));
}

QString GetWinUserNm() {
  char buf[256] = {};
  if (::getlogin_r(buf, sizeof buf - 1) == 0 && buf[0]) return QString::fromLocal8Bit(buf);
  // No controlling terminal (a desktop session, a service): the account's name.
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
  return QString();
}

// Takes the first IPv4 address in the order the system lists its interfaces. With none the result
// is empty, which LoginAddress turns into NOT.
QString GetLocalIPAddress() {
  const auto interfaces = QNetworkInterface::allInterfaces();
  for (const QNetworkInterface& nic : interfaces) {
    if (nic.flags().testFlag(QNetworkInterface::IsLoopBack)) continue;
    for (const QNetworkAddressEntry& entry : nic.addressEntries()) {
      const QHostAddress ip = entry.ip();
      if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback()) return ip.toString();
    }
  }
  return QString();
}
