// For the tests of screens that send e-mail: what SendEMailGrid wrote into
// the compose window at each showing, and a recorder of the drafts handed to
// the mail program.
#pragma once
#include "messaging/E_Mail_Send.h"
#include "platform/forms/TestHooks.h"
#include "platform/grid/Spread.h"
#include "platform/mail/MailDraft.h"

#include <QLineEdit>
#include <QList>
#include <QStringList>

namespace mailtest {

// One showing of the compose window, as its opener filled it.
struct ComposeShowing {
  QStringList rows;  // recipients, "number|name|address"
  bool single = false;
  QString name, address;  // txtUpdate(0), txtUpdate(1)
  QStringList files;      // attachments, "kind|file name|remote path"
};

inline ComposeShowing ReadCompose(E_Mail_Send& w) {
  ComposeShowing s;
  for (int r = 1; r <= w.fpSpread->MaxRows(); ++r)
    s.rows << w.fpSpread->GetText(1, r) + u'|' + w.fpSpread->GetText(2, r) + u'|' + w.fpSpread->GetText(3, r);
  s.single = w.PlMuti->isHidden() && !w.PLSingle->isHidden();
  s.name = w.txtUpdate(0)->text();
  s.address = w.txtUpdate(1)->text();
  for (int r = 1; r <= w.fpSpreadFile->MaxRows(); ++r)
    s.files << w.fpSpreadFile->GetText(2, r) + u'|' + w.fpSpreadFile->GetText(3, r) + u'|' + w.fpSpreadFile->GetText(5, r);
  return s;
}

// Every showing of the compose window appends its recipient rows to *shown
// (and, when given, the whole showing to *showings); the user then closes it.
inline void RecordCompose(QList<QStringList>* shown, QList<ComposeShowing>* showings = nullptr) {
  testhooks::OnModal(
      QStringLiteral("E_Mail_Send"),
      [shown, showings](Form& form) {
        const ComposeShowing s = ReadCompose(static_cast<E_Mail_Send&>(form));
        if (shown) shown->append(s.rows);
        if (showings) showings->append(s);
        form.Unload();
      },
      false);
}

// The drafts handed over while it lives; nothing is started.
struct DraftRecorder {
  DraftRecorder() {
    mail::SetDraftShower([this](const mail::MailDraft& d) {
      drafts << d;
      return mail::ShowOutcome{};
    });
  }
  ~DraftRecorder() { mail::SetDraftShower({}); }
  DraftRecorder(const DraftRecorder&) = delete;
  DraftRecorder& operator=(const DraftRecorder&) = delete;
  QList<mail::MailDraft> drafts;
};

}  // namespace mailtest
