// The audit of program starts, logins and logouts in LoginHistory, the login
// marks of the user's Admin row, and the check for a second login elsewhere
// under the same ID (DBCheckDuplicateLogin, declared in DBConnect.h).
#pragma once
#include <QString>
#include <functional>

constexpr int kLoginIn = 0, kLoginOut = 1;

// Adds one row ("IN" for kind 0, "OUT" for 1) on the open tenant connection
// and, for a logged-in user, sets LoginChk (and counts an IN in LoginCnt).
void WriteLoginHistory(int kind);

// The workstation's identity; empty texts when the system gives none.
QString GetComputerNm();
QString GetWinUserNm();
QString GetLocalIPAddress();  // first non-loopback IPv4 address
QString TrimAtNull(const QString& text);

// What a row stores of them: "computer-user" without markup and punctuation,
// the address without quotes; "NOT" for a missing part.
QString LoginRemark(const QString& computer, const QString& user);
QString LoginAddress(const QString& address);

// The version text of LoginHistory.AppVer: major.minor.0.revision of the
// application's version (QCoreApplication::applicationVersion).
QString AppVersionText();

// How the program ends when a second login has been found: at once, without
// the main window's unload. Tests replace it.
void SetProgramEnd(std::function<void()> end);
