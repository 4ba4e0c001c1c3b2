/*
 * Drives the send dialog from the main window: the fixture fills a grid, clicks the view's send
 * button and lets a callback act inside the modal dialog, then the test compares the SMSTran rows
 * and the message boxes. Dialog labels have to be read in that callback, because the dialog is
 * closed when the click returns. Expected times rest on a test clock standing at 2026-05-14
 * 14:05:30. Queue rows and messages pile up within a test, so one that sends several times clears
 * them in between.
 */
#include "sms_sender/MakeSMSTransport.h"

#include "core/InstallSettings.h"
#include "core/ModSpread.h"
#include "platform/forms/DTPicker.h"
#include "platform/grid/Spread.h"
#include "sms_sender/SenderTestKit.h"
#include "sms_sender/SmsSend.h"
#include "tests/support/TypeText.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Dialog = MakeSMSTransport;

class TransportTest : public SenderTest {
 protected:
  void SetUp() override {
    SenderTest::SetUp();
    StartOnAccount(true);
  }
  void PerRows(const QList<QPair<QString, QString>>& rows) {
    // Starts from a fresh grid, so a shorter list leaves no rows of a longer one behind.
    // OnlyMobileNumbersOfTenCharactersAreQueued relies on this when two bad rows follow five mixed
    // ones.
    InitPerSendGrid(w->fpSpread);
    for (int r = 0; r < rows.size(); ++r) {
      w->fpSpread->SetText(2, r + 1, rows[r].first);
      w->fpSpread->SetText(3, r + 1, rows[r].second);
    }
  }
  // Selected group rows: name, phone, then the merge fields from column 6.
  void GroupRows(const QList<QStringList>& rows) {
    // This leaves the group view open, so a test that goes on with the per-person view switches
    // back with kSmsPerSendView first.
    w->BtnToolbarDis(kSmsGroupSendView)->click();
    Spread* g = w->fpSpreadGroupSend;
    g->SetMaxRows(int(rows.size()));
    for (int r = 1; r <= rows.size(); ++r) {
      g->SetText(1, r, QStringLiteral("1"));
      // Column 1 holds the selection tick. Entry 0 lands in column 4 (name), entry 1 in column 5
      // (phone) and entry 2 in column 6, the first merge field.
      for (int k = 0; k < rows[r - 1].size(); ++k) g->SetText(4 + k, r, rows[r - 1][k]);
    }
    w->Check1_Click();
  }
  // The send button of the view, with `inDialog` acting in the dialog.
  void Send(bool group, const std::function<void(Dialog&)>& inDialog) {
    // The callback is registered before the click, because the click opens the modal dialog and
    // does not return until it has closed. The callback must therefore end with the dialog closed.
    OnModal("MakeSMSTransport", [inDialog](Form& f) { inDialog(static_cast<Dialog&>(f)); });
    (group ? w->BtnGroupSend(0) : w->BtnSend(0))->click();
  }
  static void SendNow(Dialog& d) { d.BtnSendS(0)->click(); }
  QStringList Queue() {
    QStringList out;
    const auto data = Query("SELECT tran_id, tran_phone, tran_callback, tran_msg, tran_date, tran_status, tran_etc1, "
                            "tran_etc2, tran_etc3 FROM SMSTran ORDER BY tran_pr",
                            {}, "sms");
    for (const auto& row : data.rows) {
      QStringList cells;
      // NULL is spelled out so that it differs from an empty string; a recipient without a name is
      // expected to be stored as NULL.
      for (const QVariant& v : row) cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
      out << cells.join(u'|');
    }
    return out;
  }
  // A failing insert of the number `phone`, on either engine.
  void FailInsertOf(const QString& phone) {
    // PostgreSQL needs a trigger function to raise the error, while SQLite can do it in the
    // trigger body behind a WHEN clause. Both use the text "forced", which the failure test looks
    // for in the error box.
    if (TestOnPostgres()) {
      Exec(QStringLiteral("CREATE FUNCTION smsfail_fn() RETURNS trigger AS $$ BEGIN IF NEW.tran_phone = '%1' THEN "
                          "RAISE EXCEPTION 'forced'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
               .arg(phone),
           {}, "sms");
      Exec("CREATE TRIGGER smsfail BEFORE INSERT ON SMSTran FOR EACH ROW EXECUTE FUNCTION smsfail_fn()", {}, "sms");
    } else {
      Exec(QStringLiteral("CREATE TRIGGER smsfail BEFORE INSERT ON SMSTran WHEN NEW.tran_phone = '%1' "
                          "BEGIN SELECT RAISE(ABORT, 'forced'); END")
               .arg(phone),
           {}, "sms");
    }
  }
};

const QString kSent = QStringLiteral("전송완료 : 정상적으로 문자 메시지가 전송 되었습니다.");
const QString kNoneSent = QStringLiteral("전송실패 : 전송된 문자메시지가 없습니다. 핸드폰번호가 없거나 잘못된 형식입니다.");

TEST_F(TransportTest, ThreePerPersonRowsAmongEmptyOnesQueueThreeMessages) {
  // The middle recipient has a phone but no name. It is still counted and queued; its name tag
  // merges to nothing, leaving "님" at the start of the text, and its tran_etc1 is NULL.
  PerRows({{"김민수", "010-1111-2222"}, {"", "0191234567"}, {"박철수", "011-333-4444"}});
  w->TxtPerSendMsg->setPlainText(QStringLiteral("[받는사람]님\n[보내는사람] [회신번호]"));
  QString status, success, failure;
  int progress = 0, maximum = 0;
  Send(false, [&](Dialog& d) {
    EXPECT_EQ(d.LblSendSMS(0)->text(), QStringLiteral("3"));
    EXPECT_FALSE(d.CbTime->isEnabled());
    d.BtnSendS(0)->click();
    // The click has already unloaded the dialog and shown the result box, yet the controls still
    // hold their last values as long as the callback runs.
    status = d.lblStatus->text();
    success = d.LblSendSMS(1)->text();
    failure = d.LblSendSMS(2)->text();
    progress = d.PB->value();
    maximum = d.PB->maximum();
  });
  EXPECT_EQ(status, QStringLiteral("총 발송대상 : 3건 / 현 발송건수 : 3건"));
  EXPECT_EQ(success, QStringLiteral("3"));
  EXPECT_EQ(failure, QString()) << "zero shows blank";
  EXPECT_EQ(progress, 3);
  EXPECT_EQ(maximum, 3);
  EXPECT_EQ(Queue(), (QStringList{
                         "1234567890|010-1111-2222|02-555-0100|김민수님\r\n한빛렌탈 02-555-0100|2026-05-14 14:05:30|1|"
                         "김민수|NULL|20",
                         "1234567890|0191234567|02-555-0100|님\r\n한빛렌탈 02-555-0100|2026-05-14 14:05:30|1|NULL|NULL|20",
                         "1234567890|011-333-4444|02-555-0100|박철수님\r\n한빛렌탈 02-555-0100|2026-05-14 14:05:30|1|"
                         "박철수|NULL|20",
                     }));
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text, kSent);
  EXPECT_EQ(Messages()[0].title, QStringLiteral("문자메시지"));
  EXPECT_EQ(Messages()[0].icon, vb::vbInformation);
  EXPECT_EQ(forms::Existing<Dialog>(), nullptr);
  EXPECT_EQ(w->TxtPerSendMsg->toPlainText(), QStringLiteral("[받는사람]님\n[보내는사람] [회신번호]"))
      << "the view keeps its message";
}

TEST_F(TransportTest, MergeTagsTakeTheAccountAndTheRow) {
  ASSERT_TRUE(LoadSMSAccount());
  // The per-person recipient has no merge fields. With `group` false the field tags, such as the
  // one for the account number, must stay in the text as typed.
  const SmsRecipient person{QStringLiteral("김민수"), QStringLiteral("010-1111-2222"), {}};
  // The eleven fields follow grid columns 6 to 16 in order: index 0 is column 6, index 2
  // ("10,000") column 8 and index 10 ("pw1") column 16. Index 4 is empty to show that a known tag
  // without a value disappears from the text.
  SmsRecipient row{QStringLiteral("이영희"), QStringLiteral("010-3333-4444"),
                   {"900101-1234567", "05", "10,000", "123-45-678", "", "2026-01-01", "2026-12-31", "2", "20,000",
                    "user1", "pw1"}};
  // The last case shows the two rules for other text: an unknown tag is left alone, and a bare
  // line feed becomes CR LF.
  const struct {
    const char* text;
    bool group;
    const char* merged;
  } cases[] = {
      {"[보내는사람][회신명칭]/[회신번호]/[회신팩스]", false, "한빛렌탈한빛렌탈/02-555-0100/02-555-0199"},
      {"[받는사람] [고객성명] [회원성명] [예약자] [대여자] [고객명] [회원명]", false,
       "김민수 김민수 김민수 김민수 김민수 김민수 김민수"},
      {"[주민번호] [계좌번호]", false, "[주민번호] [계좌번호]"},
      {"[받는사람]님 [받는사람]님", true, "이영희님 이영희님"},
      {"[주민번호][주민등록번호][사업자번호][사업자등록번호]", true,
       "900101-1234567900101-1234567900101-1234567900101-1234567"},
      {"[월출금일]일 [출금금액]원 [계좌번호] [은행명]끝", true, "05일 10,000원 123-45-678 끝"},
      {"[계약시작일]~[계약종료일] [연체건수]건 [연체금액] [아이디]/[비밀번호]", true,
       "2026-01-01~2026-12-31 2건 20,000 user1/pw1"},
      {"[없는태그] 가\n나", true, "[없는태그] 가\r\n나"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MergeSmsText(QString::fromUtf8(c.text), c.group ? row : person, c.group), QString::fromUtf8(c.merged));
  }
  // A value that reads like a tag is put in as it stands.
  row.name = QStringLiteral("[회신번호]");
  // The text is merged in one pass, so the name that was put in is not searched for tags again. In
  // "[[회신번호]" the outer bracket stays and just the inner tag is replaced.
  EXPECT_EQ(MergeSmsText(QStringLiteral("[받는사람] [[회신번호]"), row, true), QStringLiteral("[회신번호] [02-555-0100"));
}

// The group send reads a row's merge columns by the tags of its message: the
// first, a middle and the last column land in their tags, one message for
// every row, all with the send's moment and the account's callback.
TEST_F(TransportTest, AGroupSendMergesEachRowsColumnsIntoItsTags) {
  QList<QStringList> rows;
  for (int i = 1; i <= 3; ++i) {
    QStringList row{QStringLiteral("고객%1").arg(i), QStringLiteral("010-5555-000%1").arg(i)};
    // The value names its own cell: row 1, column 6 gives 106 and row 3, column 16 gives 316. A
    // mixed-up row or column would show in the merged text.
    for (int c = 6; c <= 16; ++c) row << QString::number(100 * i + c);
    rows << row;
  }
  w->TxtGroupSendMsg->setPlainText(QStringLiteral("[고객명] [주민번호]/[출금금액]/[비밀번호]"));
  GroupRows(rows);
  Send(true, SendNow);
  EXPECT_EQ(Query("SELECT tran_phone, tran_msg, tran_etc1, tran_callback, tran_date, tran_regdate FROM SMSTran "
                  "ORDER BY tran_pr",
                  {}, "sms")
                .rows,
            (QList<QVariantList>{
                {"010-5555-0001", "고객1 106/108/116", "고객1", "02-555-0100", "2026-05-14 14:05:30", "2026-05-14 14:05:30"},
                {"010-5555-0002", "고객2 206/208/216", "고객2", "02-555-0100", "2026-05-14 14:05:30", "2026-05-14 14:05:30"},
                {"010-5555-0003", "고객3 306/308/316", "고객3", "02-555-0100", "2026-05-14 14:05:30", "2026-05-14 14:05:30"}}));
  EXPECT_EQ(LastMessage().text.left(kSent.size()), kSent);
}

TEST_F(TransportTest, OnlyMobileNumbersOfTenCharactersAreQueued) {
  // Per person, two of the five pass. 013-333-4444 is refused for its prefix, 010123456 has nine
  // characters and 02-555-6666 is no mobile number.
  const QList<QPair<QString, QString>> phones = {{"가", "013-333-4444"},
                                                 {"나", "010123456"},
                                                 {"다", "0101234567"},
                                                 {"라", "010-1234-5678"},
                                                 {"마", "02-555-6666"}};
  PerRows(phones);
  w->TxtPerSendMsg->setPlainText(QStringLiteral("안내"));
  Send(false, SendNow);
  EXPECT_EQ(Query("SELECT tran_phone FROM SMSTran ORDER BY tran_pr", {}, "sms").rows,
            (QList<QVariantList>{{"0101234567"}, {"010-1234-5678"}}));
  EXPECT_EQ(LastMessage().text, kSent);

  Exec("DELETE FROM SMSTran", {}, "sms");
  QList<QStringList> group;
  for (const auto& p : phones) group << QStringList{p.first, p.second};
  // A row without a phone, there to show that the progress count still takes it in: six targets,
  // six processed.
  group << QStringList{QStringLiteral("바"), QString()};
  w->TxtGroupSendMsg->setPlainText(QStringLiteral("안내"));
  GroupRows(group);
  QString status;
  Send(true, [&](Dialog& d) {
    d.BtnSendS(0)->click();
    status = d.lblStatus->text();
  });
  // The group send differs from the per-person one here: it queues 013-333-4444, which was refused
  // above. The nine-character number and the 02 number fail in both.
  EXPECT_EQ(Query("SELECT tran_phone, tran_callback FROM SMSTran ORDER BY tran_pr", {}, "sms").rows,
            (QList<QVariantList>{{"013-333-4444", "02-555-0100"},
                                 {"0101234567", "02-555-0100"},
                                 {"010-1234-5678", "02-555-0100"}}));
  EXPECT_EQ(status, QStringLiteral("총 발송대상 : 6건 / 현 발송건수 : 6건")) << "a row without a phone is processed";

  // Nothing valid: no insert, the failure text.
  Exec("DELETE FROM SMSTran", {}, "sms");
  PerRows({{"가", "02-555-6666"}, {"나", "010123456"}});
  // GroupRows left the group view open, so the per-person view is brought back before its send
  // button is used.
  w->BtnToolbarDis(kSmsPerSendView)->click();
  Send(false, SendNow);
  EXPECT_EQ(Queue(), QStringList());
  EXPECT_EQ(LastMessage().text, kNoneSent);
  EXPECT_EQ(LastMessage().icon, vb::vbCritical);
}

TEST_F(TransportTest, AReservationLiesThreeMinutesAheadAtLeast) {
  PerRows({{"김민수", "010-1111-2222"}});
  w->TxtPerSendMsg->setPlainText(QStringLiteral("예약"));
  const QString kTooSoon = QStringLiteral("보낼 시간을 현재시간으로 부터 3분 이후로 설정하여 주십시오. ");
  const QString kPast = QStringLiteral("잘못된 일시선택입니다. 다시 선택하여 주십시오.");
  const struct {
    QDate day;
    int hour, minute;
    QString refusal;  // empty: queued for that moment
  } cases[] = {
      {QDate(2026, 5, 14), 14, 8, kTooSoon},
      {QDate(2026, 5, 14), 13, 0, kTooSoon},
      {QDate(2026, 5, 13), 23, 55, kPast},
      {QDate(2026, 5, 14), 14, 9, QString()},
      {QDate(2026, 5, 15), 0, 0, QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hour * 100 + c.minute);
    Exec("DELETE FROM SMSTran", {}, "sms");
    ClearMessages();
    bool stayed = false;
    Send(false, [&](Dialog& d) {
      // Off, the lists have a button's face; on, they turn white.
      EXPECT_EQ(d.CbTime->palette().color(QPalette::Button), QApplication::palette().color(QPalette::Button));
      d.ChkTime->click();
      EXPECT_TRUE(d.CbTime->isEnabled());
      EXPECT_EQ(d.CbMintue->palette().color(QPalette::Button), QColor(Qt::white));
      // Proposed: the first five-minute step ten minutes ahead.
      EXPECT_EQ(d.CbTime->currentText(), QStringLiteral("14시"));
      EXPECT_EQ(d.CbMintue->currentText(), QStringLiteral("20분"));
      EXPECT_EQ(d.CbTime->count(), 24);
      d.DTPicker1->SetDate(c.day);
      d.CbTime->setCurrentIndex(c.hour);
      // The minute list holds five-minute steps; 14:08 and 14:09 lie between them.
      d.CbMintue->setItemText(c.minute / 5, QStringLiteral("%1분").arg(c.minute, 2, 10, QLatin1Char('0')));
      // For 14:08 the index is 8 / 5 = 1, so entry 1 is renamed to "08분" and picked. This works
      // because SendTimeText reads the digits from the entry's text and not from its index.
      d.CbMintue->setCurrentIndex(c.minute / 5);
      d.BtnSendS(0)->click();
      // A refusal must leave this very dialog open and visible, not a new one in its place.
      stayed = forms::Existing<Dialog>() == &d && d.IsLoaded() && d.isVisible();
      if (stayed) {
        // Unticked after all: sent at once.
        d.ChkTime->click();
        // Sending at once closes the dialog, which lets the outer click return. It also accounts
        // for the second message box expected below.
        d.BtnSendS(0)->click();
      }
    });
    if (c.refusal.isEmpty()) {
      EXPECT_FALSE(stayed);
      // A reserved moment is picked to the minute, so it is stored with zero seconds, unlike the
      // 14:05:30 of a send at once.
      EXPECT_EQ(Query("SELECT tran_date FROM SMSTran", {}, "sms").rows,
                (QList<QVariantList>{{QDateTime(c.day, QTime(c.hour, c.minute)).toString("yyyy-MM-dd HH:mm:ss")}}));
    } else {
      EXPECT_TRUE(stayed);
      // First the refusal, then the result of the unreserved send that followed.
      ASSERT_EQ(Messages().size(), 2);
      EXPECT_EQ(Messages()[0].text, c.refusal);
      EXPECT_EQ(Messages()[0].title, QStringLiteral("문자메시지 발송시간"));
      EXPECT_EQ(Query("SELECT tran_date FROM SMSTran", {}, "sms").rows,
                (QList<QVariantList>{{QStringLiteral("2026-05-14 14:05:30")}}));
    }
  }
}

TEST_F(TransportTest, AProposalPastMidnightIsForTheNextDay) {
  // Ten minutes after 23:58 is 00:08, which moves up to 00:10. The date picker has to go on to the
  // next day with it, or the proposed time would lie in the past.
  FixClock("2026-05-14 23:58:00");
  PerRows({{"김민수", "010-1111-2222"}});
  w->TxtPerSendMsg->setPlainText(QStringLiteral("예약"));
  Send(false, [&](Dialog& d) {
    d.ChkTime->click();
    EXPECT_EQ(d.DTPicker1->Date(), QDate(2026, 5, 15));
    d.BtnSendS(0)->click();
  });
  EXPECT_EQ(Query("SELECT tran_date FROM SMSTran", {}, "sms").rows,
            (QList<QVariantList>{{QStringLiteral("2026-05-15 00:10:00")}}));
}

TEST_F(TransportTest, AMergedTextOverEightyBytesIsNotQueuedAndIsNamed) {
  // Twelve long names overflow the message; one short one fits.
  QList<QStringList> rows;
  for (int i = 1; i <= 12; ++i)
    rows << QStringList{QStringLiteral("가나다라마바사아자%1").arg(i, 2, 10, QLatin1Char('0')),
                        QStringLiteral("010-1111-%1").arg(i, 4, 10, QLatin1Char('0'))};
  rows << QStringList{QStringLiteral("짧은"), QStringLiteral("010-2222-0000")};
  // The 31 syllables take 62 bytes at two bytes each. A long name adds nine syllables and two
  // digits, 20 bytes, and reaches 82; the short name adds 4 and stays at 66.
  w->TxtGroupSendMsg->setPlainText(QString(31, u'안') + QStringLiteral("[받는사람]"));
  GroupRows(rows);
  QString failure;
  Send(true, [&](Dialog& d) {
    d.BtnSendS(0)->click();
    failure = d.LblSendSMS(2)->text();
  });
  EXPECT_EQ(Queue().size(), 1);
  EXPECT_EQ(failure, QStringLiteral("12"));
  QString expected = kSent + QStringLiteral("\r\n");
  // Ten of the twelve unsent rows are named, and the closing line counts the two that are left.
  for (int i = 1; i <= 10; ++i)
    expected += QStringLiteral("\r\n※ 미발송 : 가나다라마바사아자%1 010-1111-%2 (80 Bytes 초과)")
                    .arg(i, 2, 10, QLatin1Char('0'))
                    .arg(i, 4, 10, QLatin1Char('0'));
  expected += QStringLiteral("\r\n※ 외 2건");
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text, expected);
}

TEST_F(TransportTest, ADatabaseFailureQueuesNothingOfTheSend) {
  // A row from an earlier send must survive, which shows that the failed send takes back its own
  // rows and does not empty the table.
  Exec("INSERT INTO SMSTran (tran_id, tran_phone, tran_date, tran_status, tran_regdate) "
       "VALUES ('1234567890', '010-0000-0000', '2026-05-01 10:00:00', '3', '2026-05-01 10:00:00')",
       {}, "sms");
  const QStringList before = Queue();
  QList<QStringList> rows;
  for (int i = 1; i <= 5; ++i)
    rows << QStringList{QStringLiteral("고객%1").arg(i), QStringLiteral("010-5555-000%1").arg(i)};
  // The third of five inserts fails, so two rows have already gone in by then. They disappear only
  // if the whole send is one transaction.
  FailInsertOf(QStringLiteral("010-5555-0003"));
  w->TxtGroupSendMsg->setPlainText(QStringLiteral("안내"));
  GroupRows(rows);
  Send(true, SendNow);
  EXPECT_EQ(Queue(), before);
  // DBErrorShow reports the database error, and the result box then says that nothing was sent.
  ASSERT_EQ(Messages().size(), 2) << "one report, then the result";
  EXPECT_EQ(Messages()[0].title, QStringLiteral("문자메시지 - 오류!!!"));
  EXPECT_TRUE(Messages()[0].text.contains(QStringLiteral("forced"))) << qPrintable(Messages()[0].text);
  EXPECT_EQ(Messages()[1].text, QStringLiteral("전송실패 : 오류로 전송을 중단하여 전송된 문자메시지가 없습니다."));
  EXPECT_EQ(Messages()[1].icon, vb::vbCritical);
  // The busy flag must be released on the error path too, since BtnSendS_Click does nothing while
  // it is set.
  EXPECT_EQ(gBusy, 0);
}

TEST_F(TransportTest, AnUnreachableSmsDatabaseIsReportedOnce) {
  PerRows({{"김민수", "010-1111-2222"}});
  w->TxtPerSendMsg->setPlainText(QStringLiteral("안내"));
  // Changed after the window has started, so the first loading of the account worked and it is the
  // later reloads that fail.
  SetInstallSetting("SmsDbHost", "");
  SetInstallSetting("SmsDbName", "missing/none.db");
  Send(false, SendNow);
  // The send button's reload, then the dialog's, after which it stops.
  ASSERT_EQ(Messages().size(), 3) << qPrintable(MessageTexts().join(u'\n'));
  EXPECT_EQ(Messages()[0].title, QStringLiteral("문자메시지 - 오류!!!"));
  EXPECT_EQ(Messages()[1].title, QStringLiteral("문자메시지 - 오류!!!"));
  EXPECT_EQ(Messages()[2].text, QStringLiteral("전송실패 : 오류로 전송을 중단하여 전송된 문자메시지가 없습니다."));
  EXPECT_EQ(gBusy, 0);
}

TEST_F(TransportTest, EscClosesWithoutSendingAndF12Sends) {
  PerRows({{"김민수", "010-1111-2222"}});
  w->TxtPerSendMsg->setPlainText(QStringLiteral("안내"));
  Send(false, [](Dialog& d) { d.Form_KeyDown(Qt::Key_Escape, {}); });
  EXPECT_EQ(Queue(), QStringList());
  EXPECT_TRUE(Messages().isEmpty());
  Send(false, [](Dialog& d) {
    // A value other than zero blocks the handler, so the first F12 must neither send nor close.
    // The second one, with the flag cleared, sends and ends the modal dialog.
    gBusy = -1;
    d.Form_KeyDown(Qt::Key_F12, {});
    gBusy = 0;
    EXPECT_TRUE(d.IsLoaded()) << "nothing while busy";
    d.Form_KeyDown(Qt::Key_F12, {});
  });
  EXPECT_EQ(Queue().size(), 1);
  EXPECT_EQ(LastMessage().text, kSent);
}

// The counter, the box's rule and the send count a line break as 2 bytes
// alike, however it came in: typed with Enter, or pasted as LF or CR LF.
TEST_F(TransportTest, ALineBreakCountsTwoBytesInTheCounterTheRuleAndTheQueue) {
  enum class Input { Typed, PastedLf, PastedCrLf };
  for (int bytes : {79, 80, 81})
    for (int breaks : {0, 1, 3})
      for (Input how : {Input::Typed, Input::PastedLf, Input::PastedCrLf}) {
        // Without a line break the three ways of input would give the same text, so one of them is
        // enough.
        if (breaks == 0 && how != Input::Typed) continue;
        SCOPED_TRACE(QStringLiteral("%1 bytes, %2 breaks, input %3").arg(bytes).arg(breaks).arg(int(how)).toStdString());
        // Hangul syllables, an odd letter, then each break followed by "x".
        const int rest = bytes - 3 * breaks;
        QString text = QString(rest / 2, u'가') + QString(rest % 2, u'a');
        for (int b = 0; b < breaks; ++b) text += QStringLiteral("\nx");
        QPlainTextEdit* box = w->TxtPerSendMsg;
        box->clear();
        box->setFocus();
        if (how == Input::Typed) {
          const QStringList lines = text.split(u'\n');
          for (int l = 0; l < lines.size(); ++l) {
            // A line break is sent as the Enter key itself, so that the box's own key handling is
            // tested and not just its text.
            if (l > 0) QTest::keyClick(box, Qt::Key_Return);
            testsupport::TypeText(box, lines[l]);
          }
        } else {
          QGuiApplication::clipboard()->setText(how == Input::PastedCrLf ? QString(text).replace(u'\n', "\r\n") : text);
          box->paste();
        }
        // Over 80 bytes the last letter typed or pasted is taken back.
        const QString kept = bytes > 80 ? text.chopped(1) : text;
        // At 81 bytes the text ends in a one-byte letter, the "a" or the last "x", so taking back
        // one character brings it to exactly 80. Carriage returns are dropped before the
        // comparison, so it does not depend on how the box keeps pasted breaks.
        EXPECT_EQ(box->toPlainText().replace(u'\r', QString()), kept);
        EXPECT_EQ(w->LblPerSendMsg->text(), QStringLiteral("%1 /").arg(qMin(bytes, 80)));
        PerRows({{"김민수", "010-1111-2222"}});
        Send(false, SendNow);
        EXPECT_EQ(LastMessage().text, kSent);
        // When the last "x" was taken back, the kept text ends in a line break. The send trims it,
        // so the expected text is trimmed as well.
        EXPECT_EQ(Query("SELECT tran_msg FROM SMSTran", {}, "sms").rows,
                  (QList<QVariantList>{{QString(kept).replace(u'\n', "\r\n").trimmed()}}));
        Exec("DELETE FROM SMSTran", {}, "sms");
        ClearMessages();
      }
}

// A number that the phone formatting cannot make a mobile one that the queue
// holds is a failure named in the result; the others go, on both engines.
TEST_F(TransportTest, ANumberThatCannotBeAMobileNumberIsAFailureAndTheRestGo) {
  // The second number has 16 digits and the third carries a note after it, so both fail. The
  // fourth is digits and dashes but too long as written, and goes out formatted as 010-3333-4444.
  // The last one fits as it is and keeps its form without dashes.
  const QList<QStringList> rows = {{"김민수", "010-1111-2222"},
                                   {"이긴번호", "0101234567890123"},
                                   {"박집", "010-1234-5678 (집)"},
                                   {"최대시", "010---3333---4444"},
                                   {"정숫자", "01055556666"}};
  w->TxtGroupSendMsg->setPlainText(QStringLiteral("안내"));
  GroupRows(rows);
  QString success, failure;
  Send(true, [&](Dialog& d) {
    d.BtnSendS(0)->click();
    success = d.LblSendSMS(1)->text();
    failure = d.LblSendSMS(2)->text();
  });
  // As written when it is digits and dashes that fit, else as formatted.
  EXPECT_EQ(Query("SELECT tran_phone, tran_etc1 FROM SMSTran ORDER BY tran_pr", {}, "sms").rows,
            (QList<QVariantList>{{"010-1111-2222", "김민수"}, {"010-3333-4444", "최대시"}, {"01055556666", "정숫자"}}));
  EXPECT_EQ(success, QStringLiteral("3"));
  EXPECT_EQ(failure, QStringLiteral("2"));
  ASSERT_EQ(Messages().size(), 1) << qPrintable(MessageTexts().join(u'\n'));
  // The unsent rows follow in grid order, with the number as it stands in the list, so the user
  // can find the entry.
  EXPECT_EQ(Messages()[0].text, kSent + QStringLiteral("\r\n\r\n※ 미발송 : 이긴번호 0101234567890123 (잘못된 번호)"
                                                        "\r\n※ 미발송 : 박집 010-1234-5678 (집) (잘못된 번호)"));

  // The per-person list, as an Excel import fills it: the same rule.
  Exec("DELETE FROM SMSTran", {}, "sms");
  ClearMessages();
  PerRows({{"박집", "010-1234-5678 (집)"}, {"김민수", "010-1111-2222"}});
  w->BtnToolbarDis(kSmsPerSendView)->click();
  w->TxtPerSendMsg->setPlainText(QStringLiteral("안내"));
  Send(false, SendNow);
  EXPECT_EQ(Query("SELECT tran_phone FROM SMSTran", {}, "sms").rows, (QList<QVariantList>{{"010-1111-2222"}}));
  EXPECT_EQ(LastMessage().text, kSent + QStringLiteral("\r\n\r\n※ 미발송 : 박집 010-1234-5678 (집) (잘못된 번호)"));
  // Only bad numbers: nothing sent, and they are named.
  Exec("DELETE FROM SMSTran", {}, "sms");
  PerRows({{"박집", "010-1234-5678 (집)"}});
  Send(false, SendNow);
  EXPECT_EQ(Queue(), QStringList());
  // The unsent list is added to the failure text as well; only a send stopped by an error leaves
  // it out.
  EXPECT_EQ(LastMessage().text, kNoneSent + QStringLiteral("\r\n\r\n※ 미발송 : 박집 010-1234-5678 (집) (잘못된 번호)"));
}

// The account's callback number shows and goes out as stored, whatever the
// box's formatting would make of it; a typed one is formatted and held to
// what the queue takes.
TEST_F(TransportTest, TheCallbackNumberIsQueuedAsTheAccountStoresIt) {
  for (const char* stored : {"0504-1234-5678", "010-1234-5678", "0505-123-4567"}) {
    SCOPED_TRACE(stored);
    Exec("UPDATE SMSSetup SET TelNo = ?", {QString::fromLatin1(stored)}, "sms");
    // The account is held in memory, so the new number counts only after a reload, and switching
    // to the view then puts it in the box.
    ASSERT_TRUE(LoadSMSAccount());
    w->BtnToolbarDis(kSmsPerSendView)->click();
    EXPECT_EQ(w->txtSendNo->text(), QString::fromLatin1(stored));
    PerRows({{"김민수", "010-1111-2222"}});
    w->TxtPerSendMsg->setPlainText(QStringLiteral("안내"));
    Send(false, SendNow);
    w->TxtGroupSendMsg->setPlainText(QStringLiteral("안내"));
    GroupRows({{"이영희", "010-3333-4444"}});
    Send(true, SendNow);
    // One row from each view: the per-person send passes on what the box shows, while the group
    // send is given no number by the dialog and must use the account's own.
    EXPECT_EQ(Query("SELECT tran_callback FROM SMSTran ORDER BY tran_pr", {}, "sms").rows,
              (QList<QVariantList>{{QString::fromLatin1(stored)}, {QString::fromLatin1(stored)}}));
    Exec("DELETE FROM SMSTran", {}, "sms");
  }

  // Typed: the box holds every number the formatting writes, fourteen digits
  // too (which the send refuses as longer than the queue takes).
  w->BtnToolbarDis(kSmsPerSendView)->click();
  const struct {
    const char* typed;
    // Twelve digits are grouped 4-4-4 and fourteen 6-4-4. The longer result has 16 characters with
    // its dashes, and the box must not cut it.
    const char* shown;
  } typed[] = {{"050412345678", "0504-1234-5678"}, {"01234567890123", "012345-6789-0123"}};
  for (const auto& c : typed) {
    w->txtSendNo->clear();
    // The box is emptied and focused first, because the digits are typed as key presses and the
    // formatting has to follow them as they come in.
    w->txtSendNo->setFocus();
    testsupport::TypeText(w->txtSendNo, QString::fromLatin1(c.typed));
    EXPECT_EQ(w->txtSendNo->text(), QString::fromLatin1(c.shown));
  }
}

}  // namespace
