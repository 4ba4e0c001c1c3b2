/*
 * Takes the picture from Qt's resources and sets it application-wide.
 */
#include "platform/forms/ProgramIcon.h"

#include <QApplication>

QIcon ProgramIcon() { return QIcon(QStringLiteral(":/icons/marrowby.png")); }

void UseProgramIcon() { QApplication::setWindowIcon(ProgramIcon()); }
