// The e-mail address checks and the collection of a draft's recipients: an
// address that passes is one recipient and stays one, a display name is
// quoted so that nothing in it splits it, and the link handed to xdg-email
// holds nothing its shell could read (only unreserved characters and
// percent escapes).
#include "platform/mail/MailDraft.h"

#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString to = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const QList<mail::Recipient> recipients = mail::ParseRecipients(to);
  QList<mail::Recipient> plain;
  for (const mail::Recipient& r : recipients) {
    if (r.address.startsWith(u' ') || r.address.endsWith(u' ')) abort();
    if (!mail::IsPlainAddress(r.address)) continue;
    const QString& a = r.address;
    if (a.count(u'@') != 1 || a.startsWith(u'@') || a.endsWith(u'@') || a.startsWith(u'-')) abort();
    for (const QChar c : a)
      if (c.isSpace() || c.unicode() < 0x20 || QStringLiteral(";,<>\"'`\\").contains(c)) abort();
    plain << r;
  }
  // What the link names is read back as the same recipients, names included.
  QString again;
  for (const mail::Recipient& r : plain) again += mail::RecipientText(r) + u';';
  const QList<mail::Recipient> parsed = mail::ParseRecipients(again);
  if (parsed.size() != plain.size()) abort();
  for (qsizetype i = 0; i < plain.size(); ++i)
    if (parsed[i].address != plain[i].address) abort();

  mail::MailDraft draft{plain, to, to, {QStringLiteral("/tmp/a")}};
  const QStringList args = mail::MailProgramArguments(draft);
  if (args.size() != 4 || args[0] != QLatin1String("--utf8") || args[2] != QLatin1String("/tmp/a")) abort();
  const QString& link = args[3];
  if (!link.startsWith(QLatin1String("mailto:"))) abort();
  for (const QChar c : link.mid(7))
    if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && !QStringLiteral("%-._~@,?&=").contains(c)) abort();
  const qsizetype query = link.indexOf(u'?');
  QStringList texts;
  for (const mail::Recipient& r : plain) texts << mail::RecipientText(r);
  if (QUrl::fromPercentEncoding(link.mid(7, query < 0 ? -1 : query - 7).toLatin1()) != texts.join(u',')) abort();
  if (link.contains(QLatin1String("%0D%0D"))) abort();
  return 0;
}
