// Start-up of Fennick, the help viewer.
#pragma once
#include <QString>
#include <QStringList>

// The title of the program's message boxes.
extern const QString kHelpTitle;  // "NorvoRentCar 도움말"

// Opens the help window when the arguments, joined by one blank and trimmed,
// are the launch word of the installation (setting HelpLaunchWord, compared
// case-sensitively); otherwise shows the refusal and returns false, with no
// window. Closing the window ends the program.
bool FennickMain(const QStringList& args);
