#include "platform/mail/MailDraft.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

namespace mail {

namespace {

// xdg-email's status when it found no mail program to hand the draft to.
constexpr int kXdgEmailNoProgram = 3;

LateFailureReporter& LateReporter() {
  static LateFailureReporter reporter;
  return reporter;
}

void ReportLate(const ShowOutcome& outcome) {
  if (LateReporter()) LateReporter()(outcome);
}

ShowOutcome StartMailProgram(const MailDraft& draft) {
  const QString program = QStandardPaths::findExecutable(QString::fromLatin1(kMailProgram));
  if (program.isEmpty()) return {ShowResult::NoMailProgram, {}};
  auto* process = new QProcess(QCoreApplication::instance());
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  QObject::connect(process, &QProcess::finished, process, [process](int code, QProcess::ExitStatus status) {
    process->deleteLater();
    if (status == QProcess::NormalExit && code == 0) return;
    if (status == QProcess::NormalExit && code == kXdgEmailNoProgram) {
      ReportLate({ShowResult::NoMailProgram, {}});
      return;
    }
    const bool crashed = status == QProcess::CrashExit;
    ReportLate({ShowResult::Failed,
                crashed ? QStringLiteral("%1 was stopped.").arg(QString::fromLatin1(kMailProgram))
                        : QStringLiteral("%1 ended with status %2.").arg(QString::fromLatin1(kMailProgram)).arg(code),
                crashed ? -1 : code});
  });
  process->start(program, MailProgramArguments(draft));
  if (!process->waitForStarted()) {
    process->deleteLater();
    return {ShowResult::NoMailProgram, process->errorString()};
  }
  process->closeWriteChannel();
  return {ShowResult::Shown, {}};
}

DraftShower& Shower() {
  static DraftShower shower;
  return shower;
}

}  // namespace

QStringList DraftAddresses(const QString& to) {
  QStringList addresses;
  for (const QString& entry : to.split(u';')) {
    QString address = entry;
    const qsizetype open = entry.lastIndexOf(u'<');
    if (open >= 0) {
      const qsizetype close = entry.indexOf(u'>', open);
      address = entry.mid(open + 1, close < 0 ? -1 : close - open - 1);
    }
    // Only blanks are trimmed: a line break at either end must reach the check.
    while (address.startsWith(u' ')) address.remove(0, 1);
    while (address.endsWith(u' ')) address.chop(1);
    if (!address.isEmpty()) addresses << address;
  }
  return addresses;
}

bool IsPlainAddress(const QString& address) {
  const qsizetype at = address.indexOf(u'@');
  if (at <= 0 || at == address.size() - 1 || address.indexOf(u'@', at + 1) >= 0) return false;
  // The mail program reads an argument starting with "-" as an option, and
  // one starting with "mailto:" as a whole link with its own recipients,
  // copies and attachments.
  if (address.startsWith(u'-')) return false;
  for (const QChar c : address) {
    if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) return false;
    if (QStringLiteral(";,<>\"'`:").contains(c)) return false;
  }
  return true;
}

QStringList MailProgramArguments(const MailDraft& draft) {
  QStringList args{QStringLiteral("--utf8"), QStringLiteral("--subject"), draft.subject, QStringLiteral("--body"),
                   draft.body};
  for (const QString& file : draft.attachments) args << QStringLiteral("--attach") << file;
  args << DraftAddresses(draft.to);
  return args;
}

ShowOutcome ShowMailDraft(const MailDraft& draft) {
  return Shower() ? Shower()(draft) : StartMailProgram(draft);
}

void SetDraftShower(DraftShower shower) { Shower() = std::move(shower); }

void SetLateFailureReporter(LateFailureReporter reporter) { LateReporter() = std::move(reporter); }

}  // namespace mail
