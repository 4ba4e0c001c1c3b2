/*
 * Holds the state the program shares: its title, the database settings, the login session and the
 * busy flag. ResetSession clears the session and gBusy but leaves the title and database settings
 * alone.
 */
#include "Globals.h"

#include "InstallSettings.h"

const QString kProgramTitle = QStringLiteral("Norvo렌탈관리");

namespace {
QString& ProgramTitleValue() {
  static QString title = kProgramTitle;
  return title;
}
}  // namespace

const QString& ProgramTitle() { return ProgramTitleValue(); }
void SetProgramTitle(const QString& title) { ProgramTitleValue() = title.isEmpty() ? kProgramTitle : title; }

int gSqlServer = 0;
QString gOwnRegNo, gDBServer, gDBName, gDBPort, gDBUser, gDBPassword;
QString gDBEngine = QStringLiteral("QSQLITE");
int gAdminCd = 0;
QString gAdminNm, gApprove;
int gAgentCd = 0;
int gLoginCnt = 0;
int gLoggedIn = 0;
int gBusy = 0;

void ResetSession() {
  gAdminCd = 0;
  gAdminNm.clear();
  gApprove.clear();
  gAgentCd = 0;
  gLoginCnt = 0;
  gLoggedIn = 0;
  gBusy = 0;
}

bool IsCorlinLicensee(const QString& regNo) {
  QString own = regNo.trimmed();
  // Dashes do not count: "12-34" is looked up as "1234", and a number with nothing left is never
  // listed.
  own.remove(u'-');
  return !own.isEmpty() && IsListedLicensee(QStringLiteral("CorlinRegNo"), own);
}

bool IsCorlinLicensee() { return IsCorlinLicensee(gOwnRegNo); }
