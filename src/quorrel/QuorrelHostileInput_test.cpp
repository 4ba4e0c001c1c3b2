// Hostile text through Quorrel's fields: the history search, the settings and
// the message and numbers of a send. Nothing crashes, nothing is stored but
// what was typed (or refused with a message), and the service gets the text
// as typed.
#include "platform/forms/DTPicker.h"
#include "platform/grid/Spread.h"
#include "quorrel/QuorrelSetup.h"
#include "quorrel/QuorrelTestKit.h"
#include "quorrel/QuorrelTransport.h"
#include "sms_sender/SendHistory.h"
#include "tests/support/HostileInput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using testsupport::kPlainName;
using testsupport::kWildName;

// Every test here gets a running test service, an account and an open main window. A fatal
// assertion in SetUp keeps gtest from running the test body, so the bodies use `w` without testing
// it.
class QuorrelHostileInputTest : public HostileInputOn<QuorrelTest> {
 protected:
  void SetUp() override {
    HostileInputOn<QuorrelTest>::SetUp();
    // Set before the window starts. SendSMSWeb stamps a send that has no time of its own with this
    // clock, so its row goes to SMSLog_2012, the table the tests empty and read.
    FixClock(QStringLiteral("2012-09-24 10:00:00"));
    ASSERT_TRUE(Service().Running()) << Service().Error().toStdString();
    PutAccount();
    w = StartQuorrel();
    ASSERT_NE(w, nullptr);
    ClearMessages();
  }
  frmSMSMain* w = nullptr;
};

TEST_F(QuorrelHostileInputTest, TheHistorySearchTakesAnyTextLiterally) {
  // The two rows differ only in the searched text, which stands in both SendNm and SMSContent.
  // Their numbers are equal, so a search by number cannot tell them apart.
  Exec("DELETE FROM SMSLog_2012");
  for (const QString& name : {kWildName, kPlainName})
    Exec("INSERT INTO SMSLog_2012 (SMSStatus, SMSNo, SMSID, SendNm, SendTelNo, ReceiveTelNo, SMSContent, SendTime, "
         "UserData1, RegDt) VALUES ('1', '91', 'shop', ?, '010-1111-2222', '02-555-0100', ?, '2012-09-20 10-00', '7', "
         "'2012-09-20 10:00:00')",
         {name, name});
  // The range takes in the rows' send time of 20 September, so the text alone decides which of
  // them is found.
  w->DTPSendDt(0)->SetDate(QDate(2012, 9, 1));
  w->DTPSendDt(1)->SetDate(QDate(2012, 9, 30));
  w->OptSendStatus(0)->setChecked(true);
  for (int kind : {0, 1, 2}) {  // the name, the number, the message
    SCOPED_TRACE(kind);
    w->CbSerch->setCurrentIndex(kind);
    // The last argument is false for the number alone, the one kind where both rows hold the same
    // value.
    SearchEach(w->txtSerch, w->fpSpreadSendList, [&] { w->BtnSendListSerch->click(); }, kind != 1);
  }
}

TEST_F(QuorrelHostileInputTest, TheSettingsStoreTheirTextsAsTheFieldsHoldThem) {
  Exec("UPDATE SMSSetup SET SMSTelNo = '02-555-0100' WHERE SetupNo = 1");
  // The password is stored sealed, never as typed; its field is left out.
  for (int field : {0, 2, 3, 4}) {
    // Indexed by the same number as txtUpdate, so SMSPWD keeps its place although field 1 is
    // skipped: field 3 must still give SMSTelNo.
    static const char* const columns[] = {"SMSID", "SMSPWD", "SMSDNS", "SMSTelNo", "SMSOrgNm"};
    SCOPED_TRACE(columns[field]);
    // Looked up again on each use, so that no pointer to the dialog outlives the Unload of the
    // last step.
    const auto dialog = [] { return static_cast<quorrel::dlgSMSSetup*>(forms::GetByName(QStringLiteral("dlgSMSSetup"))); };
    SaveEach({[field, dialog]() -> QWidget* {
                quorrel::dlgSMSSetup* d = dialog();
                d->Load();
                d->Activate();
                return d->txtUpdate(field);
              },
              [dialog] { dialog()->BtnFunc_Click(0); },
              [] {
                if (Form* d = forms::Find(QStringLiteral("dlgSMSSetup"))) d->Unload();
              },
              "SMSSetup", columns[field], "SetupNo", 1});
  }
}

// The message and the recipient's name and number reach the service as typed
// and the log keeps them as typed (trimmed, cut to the column), or the send
// is refused with a message and nothing is called or logged.
TEST_F(QuorrelHostileInputTest, TheMessageNameNumberAndCallbackReachTheServiceAsTyped) {
  // Row counts then start at zero, and the highest SMSKey is the row of the latest send.
  Exec("DELETE FROM SMSLog_2012");
  // True with neither error code nor message is what SendSMSWeb counts as sent.
  Service().Script({SmsSoapTestService::Text(SmsAnswer("True", "5", "", ""))});
  // Asks the database itself for a column's width. No row gives 0, which keptAs takes as no limit.
  const auto width = [&](const char* column) {
    const auto& dialect = TestOnPostgres() ? adodb::Dialect::Postgres() : adodb::Dialect::Sqlite();
    return Query(dialect.ColumnWidthSql(), {QStringLiteral("SMSLog_2012"), QString::fromLatin1(column)})
        .rows.value(0)
        .value(0)
        .toInt();
  };
  // Follows QuorrelLogText: trim first, then cut, so with a width of 3 " abcd " is kept as "abc".
  // The trip through UTF-8 replaces unpaired surrogates, which cannot be sent or stored as they
  // are.
  const auto keptAs = [](const QString& stored, const QString& held, int columnWidth) {
    const QString whole = QString::fromUtf8(held.toUtf8()).trimmed();
    return stored == (columnWidth > 0 ? whole.left(columnWidth) : whole);
  };
  const int contentWidth = width("SMSContent"), nameWidth = width("SendNm");
  struct Field {
    const char* what;
    int column;  // of the row; 0: the message
  };
  for (const Field& f : {Field{"message", 0}, Field{"name", 2}, Field{"number", 3}, Field{"callback", -1}}) {
    for (const auto& h : testsupport::HostileTexts()) {
      SCOPED_TRACE(std::string(f.what) + ": " + h.name);
      ClearMessages();
      // Calls and rows add up over the cases, so each send is measured against the counts just
      // before it.
      const int calls = int(Service().Calls().size());
      const qint64 rows = Query("SELECT COUNT(*) FROM SMSLog_2012").rows[0][0].toLongLong();
      InitPerSendGrid(w->fpSpread);
      // Only the field under test gets the hostile text. The other three hold plain values, so a
      // refusal can be put down to that field.
      w->fpSpread->SetText(2, 1, f.column == 2 ? h.text : QStringLiteral("김"));
      w->fpSpread->SetText(3, 1, f.column == 3 ? h.text : QStringLiteral("010-1111-2222"));
      w->TxtPerSendMsg->setPlainText(f.column == 0 ? h.text : QStringLiteral("안내"));
      w->txtSendNo->setText(f.column == -1 ? h.text : QStringLiteral("02-555-0100"));  // through its mask
      // Read back from the widget, since a mask or a single-line box may change what it is given.
      // The checks below compare with this and not with h.text.
      const QString held = f.column == 0    ? w->TxtPerSendMsg->toPlainText()
                           : f.column == -1 ? w->txtSendNo->text()
                                            : w->fpSpread->GetText(f.column, 1);
      // Must be in place before the click, which opens the transport dialog; the handler then
      // presses its send button.
      OnModal("MakeSMSTransport", [](Form& d) { static_cast<quorrel::MakeSMSTransport&>(d).BtnSendS(0)->click(); });
      w->BtnSend(0)->click();
      EXPECT_EQ(gBusy, 0);
      EXPECT_FALSE(Messages().isEmpty()) << "a send always ends with a box";
      const auto log = Query("SELECT SendNm, SendTelNo, SMSContent, ReceiveTelNo FROM SMSLog_2012 ORDER BY SMSKey DESC");
      // Without this the test would also pass if every text were refused. The number and the
      // callback are exempt, as a name is no number.
      if (h.text == QLatin1String("O'Brien") && f.column >= 0 && f.column != 3)
        EXPECT_EQ(Service().Calls().size(), calls + 1) << "a plain text was refused";
      // The refused path: no new call, so there must be no new row either.
      if (Service().Calls().size() == calls) {
        EXPECT_EQ(log.rows.size(), rows) << "logged without a call";
        continue;
      }
      // Positions follow SendSMSWeb's argument list: 3 the callback, 4 the recipient's number, 5
      // the message. The name is not sent, so it is checked in the log alone.
      const auto call = Service().Calls().last();
      ASSERT_EQ(call.args.size(), 11);
      if (f.column == 0) EXPECT_EQ(call.args[5], QString::fromUtf8(held.toUtf8())) << "the message as typed";
      if (f.column == 3) EXPECT_EQ(call.args[4], QString::fromUtf8(held.toUtf8())) << "the number as typed";
      if (f.column == -1) EXPECT_EQ(call.args[3], held) << "the callback as the box holds it";
      ASSERT_EQ(log.rows.size(), rows + 1);
      // Position in the SELECT above. SendSMSWeb writes the recipient's number to SendTelNo and
      // the callback to ReceiveTelNo, hence 1 for the number and 3 for the callback.
      const int col = f.column == 0 ? 2 : f.column == 2 ? 0 : f.column == 3 ? 1 : 3;
      const int columnWidth = f.column == 0   ? contentWidth
                              : f.column == 2 ? nameWidth
                                              : width(f.column == 3 ? "SendTelNo" : "ReceiveTelNo");
      EXPECT_TRUE(keptAs(log.rows[0][col].toString(), held, columnWidth)) << log.rows[0][col].toString().left(40).toStdString();
    }
  }
}

}  // namespace
