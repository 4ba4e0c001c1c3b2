// The suite's own icon: every window's title bar shows it, and the desktop
// entries name the same picture.
#pragma once
#include <QIcon>

QIcon ProgramIcon();
// Makes it the icon of every window of the running program.
void UseProgramIcon();
