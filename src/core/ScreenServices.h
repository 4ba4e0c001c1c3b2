// A service of another screen reached by its name: printing, messaging and
// the like, whose screens may not be installed in every build.
#pragma once
#include <QString>
#include <QVariantList>

// Calls the public `member` of the screen named `screen` with `args`. False,
// after telling the user, when no such screen is installed; false too when
// it lacks the member.
bool CallScreenService(const QString& screen, const char* member, const QVariantList& args);
