// Hostile text through Pelliset's fields: the history search and the message,
// name and number of a send. Nothing crashes, nothing is stored in the tenant
// or the SMS database but what was typed (or refused with a message), and
// wildcards match literally.
#include "platform/forms/DTPicker.h"
#include "platform/grid/Spread.h"
#include "sms_sender/MakeSMSTransport.h"
#include "sms_sender/SenderTestKit.h"
#include "sms_sender/dlgSMSGroupEditors.h"
#include "sms_sender/dlgSMSSetup.h"
#include "tests/support/HostileInput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <gtest/gtest.h>

namespace {

using testsupport::kPlainName;
using testsupport::kWildName;

// Runs the hostile-text helpers of its base on a started sender, with the SMS database placed on
// the test server. The tests reach the main window through w, which the set-up fills.
class SenderHostileInputTest : public HostileInputOn<SenderTest> {
 protected:
  void SetUp() override {
    // The base goes first: it logs the user in and resets the SMS account, and the start that
    // follows builds its argument from that login.
    HostileInputOn<SenderTest>::SetUp();
    StartOnAccount(true);
  }
  // Every table of both databases the sender writes.
  QMap<QString, qint64> BothCounts() {
    QMap<QString, qint64> counts = Counts();
    const auto sms = testsupport::RowCounts(
        [this](const QString& sql, const QVariantList& params) { return Query(sql, params, "sms"); }, TestOnPostgres());
    // The prefix keeps a table that exists under the same name in both databases from overwriting
    // the tenant's count.
    for (auto it = sms.cbegin(); it != sms.cend(); ++it) counts.insert(QStringLiteral("sms.") + it.key(), it.value());
    return counts;
  }
};

TEST_F(SenderHostileInputTest, TheHistorySearchTakesAnyTextLiterally) {
  // Each row carries its text as both name and message, so either search can tell the two apart.
  // The number is the same in both, which is why the search by number passes false below.
  for (const QString& name : {kWildName, kPlainName})
    Exec("INSERT INTO SMSTran (tran_id, tran_etc1, tran_phone, tran_msg, tran_date, tran_status, tran_regdate) "
         "VALUES ('1234567890', ?, '010-1111-2222', ?, '2026-05-02 10:00:00', '1', '2026-05-01 00:00:00')",
         {name, name}, "sms");
  w->DTPSendDt(1)->SetDate(QDate(2026, 5, 31));
  w->BtnToolbarDis(kSmsHistoryView)->click();
  for (int kind : {0, 1, 2}) {  // the name, the number, the message
    SCOPED_TRACE(kind);
    w->CbSerch->setCurrentIndex(kind);
    testsupport::SearchEach(w->txtSerch, w->fpSpreadSendList, [&] { w->BtnSendListSerch_Click(); },
                            [this] { return BothCounts(); }, kind != 1);
  }
}

// What a send queues is what the fields held (line ends as CR LF), or the
// row is not queued and the closing box says so; the tenant is untouched.
TEST_F(SenderHostileInputTest, TheMessagesNameNumberAndCallbackAreQueuedAsTyped) {
  // One field under test. Negative columns mark fields outside the grid: -1 is the callback box,
  // -2 the message of the group view.
  struct Field {
    const char* what;
    int column;  // of the row; 0: the message
    const char* stored;
  };
  for (const Field& f : {Field{"message", 0, "tran_msg"}, Field{"name", 2, "tran_etc1"}, Field{"number", 3, "tran_phone"},
                         Field{"callback", -1, "tran_callback"}, Field{"group message", -2, "tran_msg"}}) {
    for (const auto& h : testsupport::HostileTexts()) {
      SCOPED_TRACE(std::string(f.what) + ": " + h.name);
      ClearMessages();
      // Emptied for each text, so a row found later can only come from this send.
      Exec("DELETE FROM SMSTran", {}, "sms");
      const auto tenant = Counts();
      InitPerSendGrid(w->fpSpread);
      // The fields not under test get plain values, so that a refusal or a changed text points to
      // the one that is.
      w->fpSpread->SetText(2, 1, f.column == 2 ? h.text : QStringLiteral("김"));
      w->fpSpread->SetText(3, 1, f.column == 3 ? h.text : QStringLiteral("010-1111-2222"));
      w->TxtPerSendMsg->setPlainText(f.column == 0 ? h.text : QStringLiteral("안내"));
      w->txtSendNo->setText(f.column == -1 ? h.text : QStringLiteral("02-555-0100"));  // through its mask
      // Read back from the field, since the widget or its mask may alter what was set; the stored
      // text is compared with this and not with h.text.
      QString held = f.column == 0    ? w->TxtPerSendMsg->toPlainText()
                           : f.column == -1 ? w->txtSendNo->text()
                                            : w->fpSpread->GetText(f.column, 1);
      const bool group = f.column == -2;
      // The group message is in none of the fields read above, so held is replaced here once its
      // own box is filled.
      if (group) {
        // One selected row of the group view: name and number.
        w->BtnToolbarDis(kSmsGroupSendView)->click();
        Spread* g = w->fpSpreadGroupSend;
        g->SetMaxRows(1);
        g->SetText(1, 1, QStringLiteral("1"));
        g->SetText(4, 1, QStringLiteral("김"));
        g->SetText(5, 1, QStringLiteral("010-1111-2222"));
        w->Check1_Click();
        w->TxtGroupSendMsg->setPlainText(h.text);
        held = w->TxtGroupSendMsg->toPlainText();
      }
      // Set up before the click, because the dialog opens during it and needs its button pressed
      // from within.
      OnModal("MakeSMSTransport", [](Form& d) { static_cast<MakeSMSTransport&>(d).BtnSendS(0)->click(); });
      (group ? w->BtnGroupSend(0) : w->BtnSend(0))->click();
      // Back to the single-send view, where the next round starts.
      if (group) w->BtnToolbarDis(kSmsPerSendView)->click();
      // A busy state left behind would also make the phone boxes skip their mask, and so spoil the
      // rounds after this one.
      EXPECT_EQ(gBusy, 0);
      EXPECT_FALSE(Messages().isEmpty()) << "a send always ends with a box";
      EXPECT_EQ(Counts(), tenant);
      const auto queued = Query(QStringLiteral("SELECT %1 FROM SMSTran").arg(QString::fromLatin1(f.stored)), {}, "sms");
      ASSERT_LE(queued.rows.size(), 1);
      // Without this check a sender that refused every text would pass. The callback and the
      // number are left out, as a name is no phone number there.
      if (h.text == QLatin1String("O'Brien") && f.column != -1 && f.column != 3) EXPECT_EQ(queued.rows.size(), 1) << "a plain text was refused";
      // A refused text has no row to compare; the box it must have shown was checked above.
      if (queued.rows.isEmpty()) continue;
      const QString kept = queued.rows[0][0].toString();
      EXPECT_TRUE(testsupport::StoredAsHeld(kept, held, true)) << kept.left(40).toStdString();
    }
  }
}

TEST_F(SenderHostileInputTest, TheAddressBookStoresNamesAsTypedAndRefusesOtherNumbers) {
  Exec("INSERT INTO SMSGroupMst (GroupNm) VALUES ('가족')");
  // Makes the closing step of an editor. The form is looked up by name only when the step runs,
  // and one that is already gone is accepted.
  const auto close = [](const char* name) {
    return [name] {
      if (Form* f = forms::Find(QString::fromLatin1(name))) f->Unload();
    };
  };
  // An editor is described by three steps, which open the form and return the field to fill, save,
  // and close, followed by the table, the column and the key column to read back.
  SaveEach({[] {
              auto& e = forms::Get<dlgSMSGroupMst>();
              e.Load();
              return e.txtGroupNm;
            },
            [] { forms::Get<dlgSMSGroupMst>().BtnFunc_Click(0); }, close("dlgSMSGroupMst"), "SMSGroupMst", "GroupNm",
            "GroupCd"});
  // Counts the entries across both member editors below, so each gets a number or name of its own:
  // 010-1234-1001, then 010-1234-1002. The lambdas hold it by reference.
  int n = 0;
  SaveEach({[&n] {
              auto& e = forms::Get<dlgSMSGroupSub>();
              e.Load();
              e.txtGroupSub(1)->setText(QStringLiteral("010-1234-%1").arg(1000 + ++n));
              return e.txtGroupSub(0);
            },
            [] { forms::Get<dlgSMSGroupSub>().BtnFunc_Click(0); }, close("dlgSMSGroupSub"), "SMSGroupSub", "GSubNm",
            "GSubCd"});
  // The roles are swapped here: the name is a plain 번호1, 번호2 and so on, and the number takes the
  // hostile text.
  Editor phone{[&n] {
                 auto& e = forms::Get<dlgSMSGroupSub>();
                 e.Load();
                 e.txtGroupSub(0)->setText(QStringLiteral("번호%1").arg(++n));
                 return e.txtGroupSub(1);
               },
               [] { forms::Get<dlgSMSGroupSub>().BtnFunc_Click(0); }, close("dlgSMSGroupSub"), "SMSGroupSub",
               "GSPhone", "GSubCd"};
  phone.filtersText = true;  // digits and "-", and then a mobile number or nothing
  SaveEach(phone);
}

TEST_F(SenderHostileInputTest, TheTemplateEditorStoresSubjectAndContentAsTyped) {
  // The category goes in first because choose picks it by its key, 8, in both combos.
  Exec("INSERT INTO SMSTempLMst (TempLCd, TempLNm) VALUES (8, '분류')");
  w->BtnToolbarDis_Click(kSmsTemplateView);
  const auto choose = [this] {
    w->CbSMSGroup(0)->setCurrentIndex(w->CbSMSGroup(0)->findData(8));
    w->CbSMSGroup(1)->setCurrentIndex(w->CbSMSGroup(1)->findData(8));
  };
  // Asked to confirm only what it will store: both fields hold more than blanks.
  const auto save = [this] {
    // The answer is given ahead of the click, since the question comes up while the click is
    // handled.
    if (!w->txtEditBox->toPlainText().trimmed().isEmpty() && !w->txtEditSubject->text().trimmed().isEmpty())
      Answer(vb::vbYes);
    w->BtnFuncDoc(1)->click();
  };
  const auto clear = [this] { w->BtnFuncDoc(0)->click(); };
  // The category and the other field are set again in each opening step, because the clear step
  // runs between texts.
  Editor subject{[this, choose]() -> QWidget* {
                   choose();
                   w->txtEditBox->setPlainText(QStringLiteral("본문"));
                   return w->txtEditSubject;
                 },
                 save, clear, "SMSTempLSub", "TempLSubNm", "TempLSeq"};
  SaveEach(subject);
  Editor content{[this, choose]() -> QWidget* {
                   choose();
                   w->txtEditSubject->setText(QStringLiteral("제목"));
                   return w->txtEditBox;
                 },
                 save, clear, "SMSTempLSub", "TempLContent", "TempLSeq"};
  // Only the content is a multi-line box, so only here do line ends need to be compared as CR LF.
  content.crlfLines = true;
  SaveEach(content);
}

// The account's row of the hosted SMS database.
TEST_F(SenderHostileInputTest, TheAccountSettingsStoreTheNameAsTypedAndRefuseOtherNumbers) {
  // SMSSetup is in the SMS database, so its rows are read through this function and the free
  // SaveEach instead of the fixture's own.
  const testsupport::QueryFn sms = [this](const QString& sql, const QVariantList& params) {
    return Query(sql, params, "sms");
  };
  // Indexed like txtUpdate, whose fields are used from 1 here; slot 0 is a filler.
  static const char* const columns[] = {nullptr, "CustNm", "TelNo", "FaxNo"};
  for (int field : {1, 2, 3}) {
    SCOPED_TRACE(columns[field]);
    // The key value at the end names the account row that the set-up stored.
    Editor e{[field]() -> QWidget* {
               auto& d = forms::Get<dlgSMSSetup>();
               d.Load();
               d.Activate();
               return d.txtUpdate(field);
             },
             [] { forms::Get<dlgSMSSetup>().BtnFunc_Click(0); },
             [] {
               if (Form* f = forms::Find(QStringLiteral("dlgSMSSetup"))) f->Unload();
             },
             "SMSSetup", columns[field], "OrgCode", QStringLiteral("1234567890")};
    e.filtersText = field != 1;  // the numbers take digits and "-" only
    testsupport::SaveEach(e, sms, TestOnPostgres());
  }
}

}  // namespace
