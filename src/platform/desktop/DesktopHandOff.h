// The one way to the desktop's own programs (the mail program, the program
// for a workbook): a freedesktop tool (xdg-email, xdg-open) run with an
// argument vector, never through a shell, whose exit status is waited for
// while the event loop keeps running (user input is held back meanwhile).
// The caller gets the outcome and tells the user in words of its own.
#pragma once
#include <QString>
#include <QStringList>

namespace desktop {

enum class HandOffResult {
  Done,       // the tool handed the file or the link to a program
  NoProgram,  // the tool is missing, or found no program for it
  Failed,     // the tool or the program refused it (see status)
};

struct HandOff {
  HandOffResult result = HandOffResult::Done;
  int status = 0;  // the tool's exit status when it failed; -1 when it crashed
};

// The tools' own exit status when no program can take the file or link.
inline constexpr int kNoMethodStatus = 3;
// xdg-open: a program was found for the file but failed to start or to run.
inline constexpr int kActionFailedStatus = 4;
// xdg-email: an attachment that is missing or cannot be read.
inline constexpr int kFileMissingStatus = 2;
inline constexpr int kFileUnreadableStatus = 5;

// Runs `tool` (looked up on PATH) with `arguments`. In a desktop session the
// tool starts the program and returns at once; without one it runs the
// program itself and returns only when the user closes it, so a tool still
// running after the patience has found its program: that is Done, and the
// program is left running.
HandOff Run(const QString& tool, const QStringList& arguments);

// How long Run waits before it counts a running tool as done; 0 puts the
// default (2 seconds, the longest the user's input is held) back. For tests
// on a busy machine.
void SetPatience(int milliseconds);

}  // namespace desktop
