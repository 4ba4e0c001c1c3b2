// Sallowin: brings the installation up to date, then starts Marrowby.
//
// Without an argument it checks silently and shows its wizard only when
// there is something to install; with "noauto" (exactly) it always shows the
// wizard from its start page. One instance runs at a time; a second start
// raises the first and ends.
#pragma once
#include "platform/update/UpdateServer.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace sallowin {

inline constexpr char kWizardTitle[] = "Vintrel(R) 자동 업데이트 마법사";
inline constexpr char kMutexName[] = "MutexOfDravoltAutoUpdateWizardVintrel Norvo렌탈관리";
inline constexpr char kProductKey[] = "SOFTWARE\\Vintrel\\Vintrel Norvo렌탈관리";
inline constexpr char kRemoteFolder[] = "MARROWBY/";
// The main program, in the folder of Sallowin's own executable, as the
// platform names programs.
#ifdef Q_OS_WIN
inline constexpr char kMainProgramName[] = "Marrowby.exe";
#else
inline constexpr char kMainProgramName[] = "Marrowby";
#endif

// Starts a program without waiting for it; false when it cannot start.
// Tests record the start instead.
using ProgramStarter = std::function<bool(const QString& program)>;
void SetProgramStarter(ProgramStarter starter);  // empty: the real start

// The whole program; `args` are the arguments after the program's name.
int SallowinMain(const QStringList& args);

// The library's progress routine: reaches the progress page.
void UpdateCallback(int kind, const update::UpdateEvent& data);

// The ending of most error messages: a blank line and the support number
// (setting SupportTelNo); empty when the setting is.
QString SupportLine();

// Appends one line, with the time, to Sallowin.log in the data folder: every
// message Sallowin shows, and warnings for the administrator.
void Log(const QString& text);

}  // namespace sallowin
