// For the tests of screens that send e-mail: the compose window's stand-in,
// recording what SendEMailGrid wrote into it, and a recorder of the drafts
// handed to the mail program.
#pragma once
#include "platform/forms/TestHooks.h"
#include "platform/grid/Spread.h"
#include "platform/mail/MailDraft.h"
#include "tests/support/FakeForm.h"

#include <QList>
#include <QStringList>

namespace mailtest {

// Every showing of the compose window appends its recipient rows,
// "number|name|address", to *shown.
inline FakeForm& RecordCompose(QList<QStringList>* shown) {
  FakeForm& f = FakeForm::Use(QStringLiteral("E_Mail_Send"));
  f.Grid(QStringLiteral("fpSpread"))->SetMaxCols(3);
  f.Grid(QStringLiteral("fpSpreadFile"))->SetMaxCols(5);
  f.Grid(QStringLiteral("fpSpreadFile"))->SetMaxRows(0);
  f.LineEdit(QStringLiteral("txtUpdate"), 0);
  f.LineEdit(QStringLiteral("txtUpdate"), 1);
  testhooks::OnModal(
      QStringLiteral("E_Mail_Send"),
      [shown](Form& form) {
        Spread* grid = static_cast<FakeForm&>(form).Grid(QStringLiteral("fpSpread"));
        QStringList rows;
        for (int r = 1; r <= grid->MaxRows(); ++r)
          rows << grid->GetText(1, r) + u'|' + grid->GetText(2, r) + u'|' + grid->GetText(3, r);
        shown->append(rows);
      },
      false);
  return f;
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
