/*
 * Turns a mail draft into a mailto: link and hands it to the desktop's mail tool. ParseRecipients
 * makes recipients of typed text, and the caller checks them with IsPlainAddress and the files
 * with IsPassableAttachment, since ShowMailDraft does not repeat those checks. MailtoUri is the
 * one place that builds the link; the size checks measure its result, so they agree with what is
 * sent.
 */
#include "platform/mail/MailDraft.h"

#include "platform/desktop/DesktopHandOff.h"

#include <QUrl>

namespace mail {

namespace {

// QString::trimmed() would also take tabs and line breaks, and IsPlainAddress would then not see
// them.
QString TrimMailBlanks(QString text) {
  while (text.startsWith(u' ')) text.remove(0, 1);
  while (text.endsWith(u' ')) text.chop(1);
  return text;
}

// The format category holds invisible characters, such as zero-width and text direction marks.
bool IsMailControl(QChar c) { return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format; }

// Without "<" the whole entry is the address. The last "<" counts, so one inside a quoted name
// does no harm when an address in "<>" follows; with no closing ">" the address runs to the end.
Recipient MailEntryRecipient(const QString& entry) {
  const qsizetype open = entry.lastIndexOf(u'<');
  if (open < 0) return {QString(), TrimMailBlanks(entry)};
  const qsizetype close = entry.indexOf(u'>', open);
  QString name = TrimMailBlanks(entry.left(open));
  if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"')) {
    QString unquoted;
    for (qsizetype i = 1; i < name.size() - 1; ++i) {
      // A backslash makes the next character plain text: \" becomes a quote. The bound keeps the
      // closing quote out of the name.
      if (name[i] == u'\\' && i + 1 < name.size() - 1) ++i;
      unquoted += name[i];
    }
    name = unquoted;
  }
  return {name, TrimMailBlanks(entry.mid(open + 1, close < 0 ? -1 : close - open - 1))};
}

QByteArray MailEncoded(const QString& text, const QByteArray& keep = {}) {
  return QUrl::toPercentEncoding(text, keep);
}

// Every line end, whichever the text holds, as CR LF once.
QString MailCrLfLines(QString text) {
  // Down to LF first, then up to CR LF: replacing directly would double the ends that are CR LF
  // already. "a\r\nb\rc" becomes "a\r\nb\r\nc".
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  return text.replace(u'\n', QStringLiteral("\r\n"));
}

}  // namespace

QList<Recipient> ParseRecipients(const QString& to) {
  QList<Recipient> recipients;
  QString entry;
  bool quoted = false, angled = false;
  auto flush = [&] {
    Recipient r = MailEntryRecipient(entry);
    if (!r.address.isEmpty() || !r.name.isEmpty()) recipients << r;
    entry.clear();
  };
  for (qsizetype i = 0; i < to.size(); ++i) {
    const QChar c = to[i];
    // The pair is copied whole, so an escaped quote does not end the quoted part;
    // MailEntryRecipient removes the backslash later.
    if (quoted && c == u'\\' && i + 1 < to.size()) {
      entry += c;
      entry += to[++i];
      continue;
    }
    if (c == u'"' && !angled) quoted = !quoted;
    else if (c == u'<' && !quoted) angled = true;
    else if (c == u'>' && !quoted) angled = false;
    else if (c == u';' && !quoted && !angled) {
      flush();
      continue;
    }
    entry += c;
  }
  // The last entry needs no ";" after it. When the text does end in one, the entry is empty here
  // and flush drops it.
  flush();
  return recipients;
}

bool IsPlainAddress(const QString& address) {
  const qsizetype at = address.indexOf(u'@');
  // `at` <= 0 covers both a missing "@" and one with nothing before it.
  if (at <= 0 || at == address.size() - 1 || address.indexOf(u'@', at + 1) >= 0) return false;
  if (address.startsWith(u'-')) return false;
  for (const QChar c : address) {
    if (c.isSpace() || IsMailControl(c)) return false;
    if (QStringView(u";,<>\"'`:\\").contains(c)) return false;
  }
  return true;
}

bool IsPassableAttachment(const QString& path) {
  if (path.contains(u'\\')) return false;
  for (const QChar c : path)
    if (IsMailControl(c)) return false;
  return true;
}

QString RecipientText(const Recipient& recipient) {
  if (recipient.name.isEmpty()) return recipient.address;
  for (const QChar c : recipient.name)
    if (QStringView(u"\"'`\\").contains(c)) return recipient.address;
  QString name;
  for (const QChar c : recipient.name) {
    if (IsMailControl(c)) {
      name += u' ';  // a line break in a name would end the header
      continue;
    }
    name += c;
  }
  return u'"' + name + QStringLiteral("\" <") + recipient.address + u'>';
}

namespace {

// The commas between recipients stay bare while one inside a name becomes %2C, so a name with a
// comma does not split into two recipients.
QString EncodedRecipients(const QList<Recipient>& recipients) {
  QStringList out;
  for (const Recipient& r : recipients) out << QString::fromLatin1(MailEncoded(RecipientText(r), "@"));
  return out.join(u',');
}

}  // namespace

QString MailtoUri(const MailDraft& draft) {
  QStringList fields;
  if (!draft.bcc.isEmpty()) fields << QStringLiteral("bcc=") + EncodedRecipients(draft.bcc);
  QString subject = draft.subject;
  subject.replace(u'\r', u' ').replace(u'\n', u' ');
  if (!subject.isEmpty()) fields << QStringLiteral("subject=") + QString::fromLatin1(MailEncoded(subject));
  if (!draft.body.isEmpty()) fields << QStringLiteral("body=") + QString::fromLatin1(MailEncoded(MailCrLfLines(draft.body)));
  QString uri = QStringLiteral("mailto:") + EncodedRecipients(draft.to);
  if (!fields.isEmpty()) uri += u'?' + fields.join(u'&');
  return uri;
}

// The link is pure ASCII, so its length is its size in bytes. Strictly less leaves one byte for
// the terminating zero.
bool FitsOneArgument(const MailDraft& draft) { return MailtoUri(draft).size() < kArgumentLimit; }

BodyRoom BodyRoomOf(const MailDraft& draft) {
  MailDraft bare = draft;
  bare.body = QStringLiteral("x");  // the field and its name, with one letter
  const qsizetype room = qMax<qsizetype>(0, kArgumentLimit - 1 - (MailtoUri(bare).size() - 1));
  return {room / 9, room};
}

// Each path is an argument of its own, so blanks in it need no quoting.
QStringList MailProgramArguments(const MailDraft& draft) {
  QStringList args{QStringLiteral("--utf8")};
  for (const QString& file : draft.attachments) args << QStringLiteral("--attach") << file;
  args << MailtoUri(draft);
  return args;
}

ShowResult ShowMailDraft(const MailDraft& draft) {
  // Past the limit the tool would not even start: told apart from a missing
  // mail program.
  if (!FitsOneArgument(draft)) return ShowResult::TooLong;
  const desktop::HandOff handOff = desktop::Run(QString::fromLatin1(kMailProgram), MailProgramArguments(draft));
  switch (handOff.result) {
    case desktop::HandOffResult::Done: return ShowResult::Shown;
    case desktop::HandOffResult::NoProgram: return ShowResult::NoMailProgram;
    // Leaves the switch rather than returning, as the exit status below tells a lost attachment
    // from other failures.
    case desktop::HandOffResult::Failed: break;
  }
  if (handOff.status == desktop::kFileMissingStatus || handOff.status == desktop::kFileUnreadableStatus)
    return ShowResult::AttachmentGone;
  return ShowResult::Failed;
}

}  // namespace mail
