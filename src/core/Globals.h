// Session values of the main program, set at start-up and login and read everywhere.
#pragma once
#include <QString>

extern const QString kProgramTitle;  // "Norvo렌탈관리"
// The title the error reporter puts before " - 오류!!!": kProgramTitle
// unless a side program set its own ("문자메시지" in the SMS sender).
const QString& ProgramTitle();
void SetProgramTitle(const QString& title);

// Set by Main.
extern int gSqlServer;     // -1: the server's forms of date expressions
extern QString gOwnRegNo;  // licensee's business registration number, digits only
extern QString gDBServer, gDBName, gDBPort, gDBUser, gDBPassword;
extern QString gDBEngine;  // Qt SQL driver of the tenant database (QSQLITE, QPSQL)

// Set by the login.
extern int gAdminCd;       // 0 for the master login
extern QString gAdminNm;
extern QString gApprove;   // "0" administrator, "1" user
extern int gAgentCd;       // 0 = head office
extern int gLoginCnt;
extern int gLoggedIn;      // -1 after a successful login

// -1 while a screen works; event handlers return at once while it is set.
extern int gBusy;

// Is the licensee the client firm? True when the business number (gOwnRegNo
// unless one is given) equals the installation setting CorlinRegNo, dashes and
// blanks aside; an empty setting names no firm. Asked by the login, the start
// values, the vendor notice and the subsystems that treat the firm apart.
bool IsCorlinLicensee();
bool IsCorlinLicensee(const QString& regNo);

// Resets every session value to its start state (tests, logout).
void ResetSession();
