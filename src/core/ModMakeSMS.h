// The hand-off of recipients to the SMS sender program: the recipient file
// SMSData (fixed records of 247 cp949 bytes) in the program folder, then the
// sender started as a process of its own with the one argument that names
// the tenant database and the user.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class Spread;

// Writes one record per grid row whose trimmed phone cell starts with a
// mobile prefix (with checkCol, only rows whose check cell is "1") and
// starts the sender; noRecipient writes one empty record instead. Without
// a recipient it shows the no-recipient message and starts nothing.
bool SendSMSGrid(Spread* grid, int keyCol, int nameCol, int phoneCol, bool noRecipient, int checkCol);
// The same for one recipient (an editor's SMS button).
bool SendSMSOne(const QString& key, const QString& name, const QString& phone);

// Starts Pelliset, or Quorrel for the licensees listed in the installation
// setting SmsWebServiceRegNos, from the program folder with the one argument
// SmsCommandLine(). Refuses, with its message, when the program file is
// missing, when the chosen program holds its lock file (it runs already) or
// when a field holds the separator. True when the program was started.
bool RunSMSProgram();

// The senders' program names and the lock file each holds while it runs
// ("Pelliset.lock", "Quorrel.lock" in the program folder). A sender takes it
// with QLockFile::tryLock(0) at start-up and keeps it until it ends; a lock
// left by a sender that died is stale and stops nothing.
inline constexpr const char* kPellisetProgram = "Pelliset";
inline constexpr const char* kQuorrelProgram = "Quorrel";
QString SmsProgramLockFile(const QString& program);
// "이미 문자메시지 프로그램이 실행중입니다.!!! ..." (title "중복실행!!!"), shown
// by the main client and by a second sender alike.
void ShowSmsProgramRunning();
// True when the licensee (gOwnRegNo) uses the web-service sender Quorrel.
bool UsesWebServiceSender();

// The fields of the sender's argument, in order: database name, server, port,
// login, an empty password field, AdminCd, user name and, for Pelliset only,
// the licensee number. The sender finds the password and the engine itself
// (LicenseeStartValues in its own program folder).
QStringList SmsCommandFields(bool webService);
// The fields joined by the separator "■" (U+25A0).
QString SmsCommandLine(bool webService);
inline constexpr char16_t kSmsFieldSeparator = u'\u25A0';
// False, after the message "문자메시지 실행 실패 : ...(■)...", when a field of
// the chosen sender's argument holds the separator: it would shift the
// fields after it (the licensee number among them).
bool CheckSmsCommandFields();

// One SMSData record: "S", key 20, name 20, phone 16, 189 blank merge
// bytes and a carriage return.
QByteArray SmsDataRecord(const QString& key, const QString& name, const QString& phone);
bool IsMobilePhone(const QString& phone);

// Tests replace the process start (program path and its arguments); an empty
// starter puts the real one back.
using SmsProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
void SetSmsProgramStarter(SmsProgramStarter starter);
