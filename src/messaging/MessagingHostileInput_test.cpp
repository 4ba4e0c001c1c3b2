// Hostile text in the e-mail template editors and the compose window:
// templates store what their fields hold or refuse it, and no text typed as
// an address reaches the mail program unless it is one.
#include "messaging/E_Mail_Group.h"
#include "messaging/E_Mail_Send.h"
#include "messaging/MailTestKit.h"
#include "messaging/ModMakeEMail.h"
#include "platform/forms/FormRegistry.h"
#include "tests/support/HostileInput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace vb;

namespace {

class MessagingHostileInputTest : public HostileInputTest {
 protected:
  void SetUp() override {
    HostileInputTest::SetUp();
    LoginAs(0);
  }
  void TearDown() override {
    for (const char* name : {"E_Mail_GroupSub", "E_Mail_GroupMst", "E_Mail_GroupSelect", "E_Mail_Send"})
      if (Form* f = forms::Find(QString::fromLatin1(name))) f->Unload();
    HostileInputTest::TearDown();
  }
};

TEST_F(MessagingHostileInputTest, TheCategoryEditorStoresANameAsItsFieldHoldsItOrRefusesIt) {
  SaveEach({[]() -> QWidget* {
              auto& e = forms::Get<E_Mail_GroupMst>();
              e.pboolAdd = true;
              e.Load();
              return e.txtGroupNm;
            },
            [] { forms::Get<E_Mail_GroupMst>().BtnFunc_Click(0); },
            [] {
              if (Form* f = forms::Find("E_Mail_GroupMst")) f->Unload();
            },
            "MailGroupMst", "GroupNm", "GroupCd"});
}

// Subject and body of a new template under the catch-all category, the other
// field holding a text of its own, so that only the field under test can
// refuse (subjects are unique).
TEST_F(MessagingHostileInputTest, TheTemplateEditorStoresItsTextsAsItsFieldsHoldThem) {
  int n = 0;
  for (const bool subject : {true, false}) {
    SCOPED_TRACE(subject ? "subject" : "body");
    SaveEach({[&n, subject]() -> QWidget* {
                auto& e = forms::Get<E_Mail_GroupSub>();
                e.pboolAdd = true;
                e.Load();
                e.Subject->setText(QStringLiteral("안내%1").arg(++n));
                e.Body->setPlainText(QStringLiteral("본문"));
                if (subject) return e.Subject;
                return e.Body;
              },
              [] { forms::Get<E_Mail_GroupSub>().BtnFunc_Click(0); },
              [] {
                if (Form* f = forms::Find("E_Mail_GroupSub")) f->Unload();
              },
              "MailGroupSub", subject ? "GSubNm" : "GBody", "GSubCd", QVariant(), true, /*crlfLines=*/!subject});
  }
}

// The compose window in single mode, one template chosen: a name goes with a
// good address as typed; a hostile address is refused with the check's
// message and nothing is handed to the mail program.
TEST_F(MessagingHostileInputTest, TheComposeWindowHandsOverOnlyACheckedAddress) {
  Exec("INSERT INTO MailGroupSub (GroupCd, GSubNm, GBody) VALUES (1, '안내', '본문')");
  mailtest::DraftRecorder recorder;
  const auto before = Counts();
  for (const auto& h : testsupport::HostileTexts()) {
    SCOPED_TRACE(h.name);
    for (const bool address : {false, true}) {
      recorder.clear();
      ClearMessages();
      QString held;
      OnModal("E_Mail_Send", [&](Form& f) {
        auto& w = static_cast<E_Mail_Send&>(f);
        ASSERT_GE(w.CbSubJect->currentIndex(), 0);
        QLineEdit* field = w.txtUpdate(address ? 1 : 0);
        field->setText(h.text);
        held = w.txtUpdate(1)->text();
        w.BtnFunc_Click(0);
        w.Unload();
      });
      messaging::SendEMailGrid(nullptr, 0, 0, QStringLiteral("홍길동"), QStringLiteral("hong@x.kr"), QStringList(20));
      if (!address) {
        ASSERT_EQ(recorder.drafts().size(), 1);
        EXPECT_EQ(recorder.drafts()[0].to, "hong@x.kr");
        continue;
      }
      EXPECT_TRUE(recorder.drafts().isEmpty()) << recorder.drafts().value(0).to.left(40).toStdString();
      ASSERT_EQ(Messages().size(), 1);
      EXPECT_EQ(LastMessage().title, "메일발송");
      const QString prefix = QStringLiteral("메일발송 : 올바르지 않은 이메일 주소입니다. (");
      ASSERT_TRUE(LastMessage().text.startsWith(prefix)) << LastMessage().text.left(60).toStdString();
      // The message names the refused part of what the field held.
      EXPECT_TRUE(held.contains(LastMessage().text.mid(prefix.size()).chopped(1)));
    }
  }
  EXPECT_EQ(Counts(), before);
}

}  // namespace
