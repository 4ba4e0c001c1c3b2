// For the tests of screens that send e-mail: what SendEMailGrid wrote into
// the compose window at each showing, and the drafts that reach the mail
// program.
#pragma once
#include "messaging/E_Mail_Send.h"
#include "platform/forms/TestHooks.h"
#include "platform/grid/Spread.h"
#include "platform/desktop/DesktopTestKit.h"

#include <QLineEdit>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

// The compose window shown once, with no recipient rows, in single mode and
// addressed to `name` at `address`.
inline void ExpectOneSingleCompose(const QList<QStringList>& shown, const QList<ComposeShowing>& showings,
                                   const QString& name, const QString& address) {
  ASSERT_EQ(shown, QList<QStringList>{QStringList()});
  EXPECT_TRUE(showings[0].single);
  EXPECT_EQ(showings[0].name, name);
  EXPECT_EQ(showings[0].address, address);
}

// The drafts the desktop's mail program received while it lives: the real
// xdg-email hands them to a recording program registered as the mail
// program of a private desktop.
struct ReceivedDraft {
  QString to;  // the recipients as the link holds them: "a@x.kr,\"지점A\" <b@x.kr>"
  QString subject, body;
  QStringList attachments;
  QString bcc;  // the link's bcc field, as the "to" above
};

class DraftRecorder {
 public:
  DraftRecorder() : desktop_(dir_.path()) { desktop_.Register({desktoptest::kMailtoType}); }
  DraftRecorder(const DraftRecorder&) = delete;
  DraftRecorder& operator=(const DraftRecorder&) = delete;
  QList<ReceivedDraft> drafts() const {
    QList<ReceivedDraft> out;
    for (const QString& link : desktop_.Received()) {
      const desktoptest::ReceivedMail m = desktoptest::DecodeMailto(link);
      out << ReceivedDraft{m.to, m.Field(QStringLiteral("subject")), m.Field(QStringLiteral("body")), m.attachments,
                           m.Field(QStringLiteral("bcc"))};
    }
    return out;
  }
  void clear() { desktop_.Clear(); }
  desktoptest::RecordingDesktop& desktop() { return desktop_; }

 private:
  QTemporaryDir dir_;
  desktoptest::RecordingDesktop desktop_;
};

}  // namespace mailtest
