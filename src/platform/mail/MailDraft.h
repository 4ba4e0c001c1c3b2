// A mail draft handed to the desktop's mail program, which shows it for the
// user to check and send. The program never sends mail itself.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace mail {

struct MailDraft {
  QString to;               // entries ended by ";": "a@x;" or "지점A <a@x.kr>;"
  QString subject;
  QString body;
  QStringList attachments;  // local file paths
};

// The address of every entry of a To text (within "<>" when present),
// without outer blanks; empty entries are left out.
QStringList DraftAddresses(const QString& to);

// One "@" with text on both sides; no blank, control character, ";", ",",
// "<", ">", ":" or quote, and no leading "-", so that no address can add a
// recipient, a header or an attachment, or reach the mail program as an
// option.
bool IsPlainAddress(const QString& address);

enum class ShowResult {
  Shown,          // handed over; the mail program has the draft now
  NoMailProgram,  // no mail program could be started
  Failed,         // started, but it refused the draft (see the error text)
};

struct ShowOutcome {
  ShowResult result = ShowResult::Shown;
  QString error;
  int code = 0;  // the program's exit status when it failed
};

// Shows a checked draft: CR and LF are already out of the subject and every
// address passes IsPlainAddress.
using DraftShower = std::function<ShowOutcome(const MailDraft&)>;

ShowOutcome ShowMailDraft(const MailDraft& draft);
// Replaces the shower (tests record drafts); an empty function puts the real
// one back.
void SetDraftShower(DraftShower shower);

// The real shower's program, found on PATH.
inline constexpr const char* kMailProgram = "xdg-email";
// The arguments it gets: --utf8, --subject, --body, --attach per file, then
// one address per argument.
QStringList MailProgramArguments(const MailDraft& draft);

// The real shower returns once the program has started and reports what it
// learns later (exit status 3: no mail program; another failure) here. The
// draft itself is never waited for.
using LateFailureReporter = std::function<void(const ShowOutcome&)>;
void SetLateFailureReporter(LateFailureReporter reporter);

}  // namespace mail
