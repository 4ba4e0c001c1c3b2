// The e-mail address checks and the collection of a draft's recipients: an
// address that passes is one recipient and stays one, and the mail program
// takes it as an address, never as an option or a whole mailto: link.
#include "platform/mail/MailDraft.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString to = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const QStringList addresses = mail::DraftAddresses(to);
  QString plainTo;
  QStringList plain;
  for (const QString& a : addresses) {
    if (a.isEmpty() || a.startsWith(u' ') || a.endsWith(u' ')) abort();
    if (!mail::IsPlainAddress(a)) continue;
    if (a.count(u'@') != 1 || a.startsWith(u'@') || a.endsWith(u'@')) abort();
    for (const QChar c : a)
      if (c.isSpace() || c.unicode() < 0x20 || QStringLiteral(";,<>\"'`").contains(c)) abort();
    // xdg-email reads an argument starting with "-" as an option and one
    // starting with "mailto:" as the whole link, with its own recipients
    // and attachments.
    if (a.startsWith(u'-') || a.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) abort();
    plain << a;
    plainTo += QStringLiteral("이름 <") + a + QStringLiteral(">;");
  }
  if (mail::DraftAddresses(plainTo) != plain) abort();

  mail::MailDraft draft{to, QStringLiteral("s"), QStringLiteral("b"), {QStringLiteral("/tmp/a")}};
  const QStringList args = mail::MailProgramArguments(draft);
  if (args.size() != 7 + addresses.size() || args.mid(7) != addresses) abort();
  return 0;
}
