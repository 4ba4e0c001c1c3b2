// A mail draft handed to the desktop's mail program, which shows it for the
// user to check and send. The program never sends mail itself.
//
// The draft travels as a mailto: link built and percent-encoded here, so
// that no text of the user's passes through xdg-email's shell; attachments
// are --attach arguments.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace mail {

struct Recipient {
  QString name;  // display name; empty for a bare address
  QString address;
};

struct MailDraft {
  QList<Recipient> to;
  QString subject;
  QString body;
  QStringList attachments;  // local file paths
  // Recipients who see neither each other nor the To: a list's customers.
  QList<Recipient> bcc;
};

// The recipients of a To text: entries ended by ";" ("a@x;", "지점A <a@x.kr>;",
// "\"서울;강남\" <b@x.kr>;"). A ";" inside quotes or "<>" ends nothing; the
// address is what stands within "<>" when present; only blanks are trimmed,
// so that a line break at either end reaches the check. Empty entries are
// left out.
QList<Recipient> ParseRecipients(const QString& to);

// One "@" with text on both sides and no blank, control character, "\",
// quote, ",", ";", "<", ">" or ":", nor a leading "-": an address that can
// add no recipient, header or attachment in any mail program.
bool IsPlainAddress(const QString& address);

// False when xdg-email would alter the path on its way (it passes it through
// its shell's echo): a "\" or a control character.
bool IsPassableAttachment(const QString& path);

// The recipient as a mail header writes it: the bare address, or the display
// name quoted (RFC 5322) before the address in "<>". A name holding a quote,
// an apostrophe, a backquote or a "\" is left out, as some mail programs'
// command lines take those for their own quoting: the bare address goes.
QString RecipientText(const Recipient& recipient);

// The draft's mailto: link (RFC 6068): the recipients, then the Bcc
// recipients, subject and body as UTF-8, percent-encoded, each line end CR
// LF once; an empty Bcc, subject or body is left out. CR and LF in the
// subject become blanks.
QString MailtoUri(const MailDraft& draft);

// The system's limit on one argument of a program (MAX_ARG_STRLEN, its end
// included): the link is one.
inline constexpr qsizetype kArgumentLimit = 128 * 1024;
// Whether the draft's link passes as one argument.
bool FitsOneArgument(const MailDraft& draft);
// How many Hangul syllables (9 bytes each in the link) and how many ASCII
// letters the draft's body may hold for its link to pass, the rest as it is.
struct BodyRoom {
  qsizetype hangul = 0, ascii = 0;
};
BodyRoom BodyRoomOf(const MailDraft& draft);

// The real shower's tool and its arguments: --utf8, --attach per file, then
// the link.
inline constexpr const char* kMailProgram = "xdg-email";
QStringList MailProgramArguments(const MailDraft& draft);

enum class ShowResult {
  Shown,          // the mail program has the draft now
  NoMailProgram,  // no mail program is set up on this desktop
  AttachmentGone, // an attachment is missing or cannot be read
  Failed,         // the mail program refused the draft
  TooLong,        // the link would pass the argument limit: nothing started
};

// Shows a checked draft (every address passes IsPlainAddress, every
// attachment IsPassableAttachment) and waits, with the event loop running,
// until the mail program has it or has refused it.
ShowResult ShowMailDraft(const MailDraft& draft);

}  // namespace mail
