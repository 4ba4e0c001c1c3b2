/*
 * Checks the mail functions from their inputs to what the compose window or the mail program
 * receives. The grid tests record each showing of the compose window, while the hand-over tests
 * send drafts through xdg-email to a recording desktop and read back the link. The approval tests
 * add an order with its branches and goods to the test database and compare the whole draft.
 * Message boxes are captured, so a refusal is checked by its exact text, and several tests also
 * check that gBusy is back at 0.
 */
#include "messaging/ModMakeEMail.h"

#include "core/Globals.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "platform/mail/MailDraft.h"
#include "messaging/MailTestKit.h"
#include "tests/support/MarrowbyTest.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using messaging::MakeEMail;
using messaging::SendEMailGrid;

// Must match the NoMailProgram text of ReportShowResult character for character.
const QString kNoMailProgramText =
    QStringLiteral("메일 프로그램이 설치가 되지 않았거나 비정상적인 상태입니다.!!!\r\n\r\n"
                   "EMail 발송을 사용을 하실려면 메일 프로그램이 설치가 되어 있어야 합니다.");

// Googletest builds a new fixture for each test, so the recorder starts without drafts from an
// earlier one.
class MailTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    // The base set-up comes first; the login relies on what it prepares.
    MarrowbyTest::SetUp();
    LoginAs(0);
  }
  mailtest::DraftRecorder recorder_;
};

// Of the twelve rows three pass. The others are blank, lack a part, or hold a space, a second @, a
// semicolon, angle brackets or a line break. The repeated address stays in twice, as the list is
// not made unique.
TEST_F(MailTest, GridRowsWithAPlainAddressAreNumberedWithoutGaps) {
  struct Cell { const char* name; const char* address; };
  const Cell cells[] = {{"빈칸", ""},           {"공백", "   "},          {"골뱅이없음", "kim.example.kr"},
                        {"김", " kim@x.kr "},   {"띄어쓰기", "a b@x.kr"}, {"둘", "a@b@x.kr"},
                        {"중복1", "dup@x.kr"}, {"세미콜론", "c@x.kr;d@x.kr"}, {"중복2", "dup@x.kr"},
                        {"꺾쇠", "<e@x.kr>"},  {"뒤없음", "f@"},           {"줄바꿈", "g@x.kr\r\nBcc: h@x.kr"}};
  Spread source(nullptr);
  source.SetMaxCols(4);
  source.SetMaxRows(int(std::size(cells)));
  for (int r = 0; r < int(std::size(cells)); ++r) {
    // The added blank shows that names are trimmed on the way: "김 " must arrive as "김". The
    // address of that row has blanks on both sides for the same reason.
    source.SetText(2, r + 1, QString::fromUtf8(cells[r].name) + QStringLiteral(" "));
    source.SetText(4, r + 1, QString::fromUtf8(cells[r].address));
  }
  QList<mailtest::ComposeShowing> shown;
  mailtest::RecordCompose(nullptr, &shown);
  SendEMailGrid(&source, 2, 4, QString(), QString());
  ASSERT_EQ(shown.size(), 1);
  // Each text is number|name|address. Source rows 4, 7 and 9 become 1, 2 and 3.
  EXPECT_EQ(shown[0].rows, (QStringList{"1|김|kim@x.kr", "2|중복1|dup@x.kr", "3|중복2|dup@x.kr"}));
  EXPECT_FALSE(shown[0].single);
  EXPECT_TRUE(MessageTexts().isEmpty());

  // No grid and a blank address: list mode, no rows, no attachments.
  SendEMailGrid(nullptr, 0, 0, QStringLiteral("홍길동"), QStringLiteral("  "),
                {QStringLiteral("/a/b.pdf"), QStringLiteral("b.pdf")});
  // The address was two blanks, so single mode was not entered although a name and an attachment
  // pair were given; the pair is ignored in list mode.
  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(shown[1].rows.isEmpty());
  EXPECT_TRUE(shown[1].files.isEmpty());
  EXPECT_FALSE(shown[1].single);
  EXPECT_EQ(shown[1].address, "");
}

// The source grid holds a valid address on purpose: single mode must drop that row again.
TEST_F(MailTest, ANameAndAnAddressGiveSingleModeWithTheGivenAttachmentPairs) {
  Spread source(nullptr);
  source.SetMaxCols(2);
  source.SetMaxRows(1);
  source.SetText(1, 1, QStringLiteral("목록"));
  source.SetText(2, 1, QStringLiteral("list@x.kr"));
  QList<mailtest::ComposeShowing> shown;
  mailtest::RecordCompose(nullptr, &shown);
  // Twenty empty texts, the full ten pairs; those not set below must give no file row.
  QStringList pairs(20);
  // Index 2 is 2 * 1, the path of zero-based pair 1. That is below 5, so its label is "의뢰". The
  // leading blank must survive.
  pairs[2] = QStringLiteral(" /store/2030/req.pdf");  // pair 2
  pairs[3] = QStringLiteral("의뢰서.pdf");
  // Index 12 is 2 * 6, so this is zero-based pair 6 and gets the label "완료".
  pairs[12] = QStringLiteral("/store/2030/done.pdf");  // pair 7
  pairs[13] = QStringLiteral("완료서.pdf");
  // A file name without a usable path does not make a row.
  pairs[14] = QStringLiteral("   ");  // pair 8: a blank path
  pairs[15] = QStringLiteral("없음.pdf");
  // The blanks around the name and the odd address show that single mode neither trims nor checks
  // them.
  SendEMailGrid(&source, 1, 2, QStringLiteral(" 홍길동 "), QStringLiteral(" not-checked "), pairs);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].rows.isEmpty());
  EXPECT_EQ(shown[0].name, " 홍길동 ");
  EXPECT_EQ(shown[0].address, " not-checked ");
  EXPECT_TRUE(shown[0].single);
  // Each text is label|file name|path. The two files sit in neighbouring rows although their pairs
  // are far apart.
  EXPECT_EQ(shown[0].files, (QStringList{"의뢰|의뢰서.pdf| /store/2030/req.pdf", "완료|완료서.pdf|/store/2030/done.pdf"}));
}

// Goes through the form registry and the call by name, as the lists do, so a change to the slot's
// name or arguments shows up here.
TEST_F(MailTest, TheServiceFormTakesTheListsCall) {
  Spread source(nullptr);
  source.SetMaxCols(2);
  source.SetMaxRows(1);
  source.SetText(2, 1, QStringLiteral("a@x.kr"));
  // One entry per showing of the window, each with the recipient rows of that showing.
  QList<QStringList> shown;
  mailtest::RecordCompose(&shown);
  Form* service = forms::GetByName(QStringLiteral("ModMessaging"));
  ASSERT_NE(service, nullptr);
  EXPECT_TRUE(forms::Call(service, "SendEMailGrid",
                          {QVariant::fromValue<QObject*>(&source), 1, 2, QString(), QString(), QStringList(20)}));
  // Name column 1 was never filled, so the middle part is empty; a missing name does not exclude a
  // row.
  EXPECT_EQ(shown, QList<QStringList>{{"1||a@x.kr"}});
}

// Through the real xdg-email to the desktop's mail program, with xdg-email's
// own hook writing down the final link: whatever the texts hold, the program
// reads them back exactly, each line end CR LF once.
TEST_F(MailTest, TheMailProgramReadsBackEveryTextExactly) {
  recorder_.desktop().InstallMailHook();
  // The folder has a blank and Korean letters, and the file adds brackets, so the attachment path
  // is tested for quoting as well.
  const QString files = Home() + QStringLiteral("/첨부 파일");
  QDir().mkpath(files);
  const QString quote = files + QStringLiteral("/견적 1 (최종).pdf");
  QFile f(quote);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("pdf");
  f.close();
  // One hand-over and what must come out of it. The expected To field lists the recipients joined
  // by commas.
  struct Case {
    const char* name;
    QString to, subject, body;
    QStringList files;
    QString receivedTo, receivedSubject, receivedBody;  // a null text: the field is left out
  };
  // Each row guards one way a text could change in transit. For line ends, "가\n나\r다\r\n\n라" has
  // four breaks of mixed kinds and must arrive with four CR LF. In a subject the CR and the LF
  // each become a blank, so "견적\r\n안내" arrives with two blanks. Backslash sequences, shell
  // characters and a literal %41 must arrive as typed.
  const Case cases[] = {
      {"empty subject", "a@x.kr;", "", "본문", {}, "a@x.kr", QString(), "본문"},
      {"empty body", "a@x.kr;", "제목", "", {}, "a@x.kr", "제목", QString()},
      {"both empty, no recipient", "", "", "", {}, "", QString(), QString()},
      {"\\c ends nothing", "a@x.kr;", "견적\\c 안내", "자료는 D:\\cad\\new 에서\\c 끝", {}, "a@x.kr", "견적\\c 안내",
       "자료는 D:\\cad\\new 에서\\c 끝"},
      {"escapes stay", "a@x.kr;", "\\n\\t\\0054\\\\", "\\0100 \\\\server\\share \\t", {}, "a@x.kr", "\\n\\t\\0054\\\\",
       "\\0100 \\\\server\\share \\t"},
      {"Korean and CR LF", "a@x.kr;", "한글 제목 '따옴표' $HOME `x`", "첫 줄\r\n둘째 줄; & = ? %41\r\n", {}, "a@x.kr",
       "한글 제목 '따옴표' $HOME `x`", "첫 줄\r\n둘째 줄; & = ? %41\r\n"},
      {"LF and CR line ends", "a@x.kr;", "제목", "가\n나\r다\r\n\n라", {}, "a@x.kr", "제목", "가\r\n나\r\n다\r\n\r\n라"},
      {"line breaks in the subject", "a@x.kr;", "견적\r\n안내", "b", {}, "a@x.kr", "견적  안내", "b"},
      {"display names", "\"서울;강남\" <a@x.kr>;지점B <b@x.kr>;c@x.kr;;", "s", "b", {},
       "\"서울;강남\" <a@x.kr>,\"지점B\" <b@x.kr>,c@x.kr", "s", "b"},
      // Some mail programs' command lines quote with these: the bare address goes.
      {"names with quoting characters", "\"본점 \\\"A\\\"\" <a@x.kr>;O'Neil 지점 <b@x.kr>;`c` <c@x.kr>;", "s", "b", {},
       "a@x.kr,b@x.kr,c@x.kr", "s", "b"},
      {"attachment with blanks and Korean", "a@x.kr;", "s", "b", {quote}, "a@x.kr", "s", "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without clearing, links and messages of the case before would be counted in this one.
    recorder_.clear();
    ClearMessages();
    EXPECT_TRUE(MakeEMail(c.to, c.subject, c.body, c.files));
    EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(u'|').toStdString();
    EXPECT_EQ(gBusy, 0);
    const QStringList links = recorder_.desktop().HookLinks();
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(recorder_.desktop().Received(), links);  // the mail program got the link unchanged
    // A doubled CR would mean a line end was converted twice. A blank line is no false alarm,
    // since it reads %0D%0A%0D%0A.
    EXPECT_FALSE(links[0].contains(QStringLiteral("%0D%0D"))) << links[0].toStdString();
    // Equal counts mean that each LF has its CR in front.
    EXPECT_EQ(links[0].count(QStringLiteral("%0A")), links[0].count(QStringLiteral("%0D%0A")));
    const desktoptest::ReceivedMail m = desktoptest::DecodeMailto(links[0]);
    EXPECT_EQ(m.to, c.receivedTo);
    // Presence is tested apart from the value because Qt treats a null and an empty QString as
    // equal, so comparing the texts could not tell a missing field from an empty one.
    EXPECT_EQ(m.Has("subject"), !c.receivedSubject.isNull());
    EXPECT_EQ(m.Field("subject"), c.receivedSubject);
    EXPECT_EQ(m.Has("body"), !c.receivedBody.isNull());
    EXPECT_EQ(m.Field("body"), c.receivedBody);
    EXPECT_EQ(m.attachments, c.files);
  }
}

// The checks in HandOver come before the mail program is started, so each case must give one
// message and leave the desktop with nothing received.
TEST_F(MailTest, AnAddressOrAFileThatCouldMisleadIsRefusedBeforeAnyHandOff) {
  const QString refused = QStringLiteral("메일발송 : 올바르지 않은 이메일 주소입니다. (");
  // The message names the bare address without its display name. In the second case the first
  // recipient is good, yet the whole draft is refused.
  const struct {
    const char* to;
    const char* shown;  // the address the message names
  } cases[] = {
      {"kim@x.kr\\0054spy\\0100evil.kr;", "kim@x.kr\\0054spy\\0100evil.kr"},
      {"a@x.kr;\"kim\"@x.kr;", "\"kim\"@x.kr"},
      {"지점 <a@x.kr,b@x.kr>;", "a@x.kr,b@x.kr"},
      {"a@x.kr\r\nBcc: c@x.kr;", "a@x.kr\r\nBcc: c@x.kr"},
      {"이름 <a b@x.kr>;", "a b@x.kr"},
      {"nobody;", "nobody"},
      {"지점 <--attach@x.kr>;", "--attach@x.kr"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    ClearMessages();
    EXPECT_FALSE(MakeEMail(QString::fromUtf8(c.to), QStringLiteral("s"), QStringLiteral("b")));
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages()[0].text, refused + QString::fromUtf8(c.shown) + u')');
    EXPECT_EQ(Messages()[0].title, "메일발송");
    EXPECT_EQ(Messages()[0].icon, vb::vbCritical);
  }
  ClearMessages();
  // The backslash is in the file name itself. The file is really created, so the refusal can come
  // from the name and not from a missing file.
  const QString oddFile = Home() + QStringLiteral("/a\\cb.pdf");
  QFile f(oddFile);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  EXPECT_FALSE(MakeEMail(QStringLiteral("a@x.kr;"), QStringLiteral("s"), QStringLiteral("b"), {oddFile}));
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("메일발송 : 첨부파일 이름에 사용할 수 없는 문자가 있습니다. (") + oddFile + u')'});
  // Nothing was cleared from the recorder since the start, so this covers the address cases and
  // the file case together.
  EXPECT_TRUE(recorder_.desktop().Received().isEmpty());
}

// A link past the system's limit on one argument would not even start the
// tool: it is refused before, with the room the body has, and one at the
// limit passes whole.
TEST_F(MailTest, ABodyPastTheArgumentLimitIsRefusedWithItsRoom) {
  // Has the same recipient and subject as the mails below and no body, because the room left for a
  // body depends on what the rest of the link takes.
  const mail::MailDraft probe{mail::ParseRecipients(QStringLiteral("a@x.kr;")), QStringLiteral("견적"), QString(), {}};
  const mail::BodyRoom room = mail::BodyRoomOf(probe);
  // Guards the lines below: with little or no room the boundary checks would prove nothing.
  ASSERT_GT(room.hangul, 14000);
  // One syllable more than fits.
  EXPECT_FALSE(MakeEMail(QStringLiteral("a@x.kr;"), QStringLiteral("견적"), QString(room.hangul + 1, u'가')));
  // Also fixes the order of the two figures, Hangul first, and their grouping by the Korean
  // locale.
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("메일 내용이 너무 길어 메일 프로그램에 넘길 수 없습니다.!!!\r\n\r\n"
                                                       "본문은 한글 %1자(영문 %2자)까지 넘길 수 있습니다. 본문을 줄인 후 "
                                                       "다시 발송하여 주십시오.")
                                            .arg(QLocale(QLocale::Korean).toString(room.hangul),
                                                 QLocale(QLocale::Korean).toString(room.ascii))});
  EXPECT_TRUE(recorder_.drafts().isEmpty());
  EXPECT_EQ(gBusy, 0);

  ClearMessages();
  // Exactly the ASCII room, so this body sits on the limit and must pass.
  EXPECT_TRUE(MakeEMail(QStringLiteral("a@x.kr;"), QStringLiteral("견적"), QString(room.ascii, u'x')));
  EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(u'|').toStdString();
  ASSERT_EQ(recorder_.drafts().size(), 1);
  // The full length shows that the body was not cut to fit.
  EXPECT_EQ(recorder_.drafts()[0].body.size(), room.ascii);
}

// Through xdg-email's own search for a mail program (no hook): none set up,
// one that fails, a missing attachment. Each is told in Korean and nothing
// counts as handed over.
TEST_F(MailTest, AMailProgramThatIsMissingOrFailsIsToldAndNothingCountsAsSent) {
  // Takes the place of the fixture's desktop for this test, so no handler is there until one is
  // registered below.
  desktoptest::RecordingDesktop bare(Home() + QStringLiteral("/bare-desktop"));  // nothing registered
  EXPECT_FALSE(MakeEMail(QStringLiteral("a@x.kr;"), QStringLiteral("s"), QString()));
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].title, "Email 발송");
  EXPECT_EQ(Messages()[0].text, kNoMailProgramText);
  EXPECT_EQ(Messages()[0].icon, vb::vbCritical);
  EXPECT_EQ(gBusy, 0);

  // Now a handler exists but ends with status 1, which must be told as a failure and not as a
  // missing program.
  bare.Register({desktoptest::kMailtoType});
  bare.SetHandlerStatus(1);
  ClearMessages();
  EXPECT_FALSE(MakeEMail(QStringLiteral("a@x.kr;"), QStringLiteral("s"), QStringLiteral("b")));
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("메일 프로그램이 메일을 열지 못했습니다.!!!\r\n\r\n"
                                                       "메일 프로그램의 설정을 확인하신후 다시 발송하여 주십시오.")});
  // The handler did get the link; it is its exit status that turns the result into a failure.
  EXPECT_EQ(bare.Received().size(), 1);

  // The handler works again, so the missing file is the one reason left for the next refusal.
  bare.SetHandlerStatus(0);
  ClearMessages();
  EXPECT_FALSE(MakeEMail(QStringLiteral("a@x.kr;"), QStringLiteral("s"), QStringLiteral("b"),
                         {Home() + QStringLiteral("/gone.pdf")}));
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("첨부파일을 메일 프로그램에 넘기지 못했습니다.!!!\r\n\r\n"
                                                       "첨부파일을 다시 받으신후 발송하여 주십시오.")});
  EXPECT_EQ(bare.Received().size(), 1);  // the missing file stopped it before the program
  EXPECT_EQ(gBusy, 0);

  ClearMessages();
  EXPECT_TRUE(MakeEMail(QStringLiteral("a@x.kr;"), QString(), QString()));
  EXPECT_TRUE(MessageTexts().isEmpty());
  // The second link overall: the failing handler received the first, and the missing attachment
  // added none.
  ASSERT_EQ(bare.Received().size(), 2);
  // With subject and body both empty the link has no query part at all.
  EXPECT_EQ(bare.Received()[1], "mailto:a@x.kr");
}

// Adds one order of four lines, spread over three branches and two goods, to the mail fixture.
class ApprovalMailTest : public MailTest {
 protected:
  void SetUp() override {
    MailTest::SetUp();
    // Branch 22 has a semicolon and quotes in its name, to show that names are not parsed as
    // recipient lists. Branch 23 has no e-mail and must not become a recipient.
    Exec("INSERT INTO Agent (AgentCd, AgentNm, Email) VALUES (21, '지점A', 'a@x.kr'), (22, '서울;\"강남\"', 'b@x.kr'), "
         "(23, '지점C', NULL)");
    Exec("INSERT INTO Customer (CustCd, CustNm, CustType, CorpNm, RePreNm, TelNo, HPhoneNo, Address1, Address2, "
         "MailAddr) VALUES (7, '김고객', '1', '한빛상사', '이사용', '02-555-0100', '010-1234-5678', '서울 강남구', "
         "'101호', 'kim@x.kr')");
    // The first remark has backslashes that must come through unchanged; the second is NULL and
    // must give a label with nothing after it.
    Exec("INSERT INTO RentOrder (RentKey, CustCd, RStatus, S_Dt, E_Dt, UseRemark1, UseRemark2) VALUES "
         "(501, 7, '1', '2030-03-12', '2030-03-15', '자료는 D:\\cad\\new 에서', NULL)");
    Exec("INSERT INTO Good_Sub (GoodCd, GoodNm) VALUES (31, '카메라'), (32, '조명')");
    // Branch 22 approves the first two lines, so it must come before 21 although its code is
    // higher. The lines of goods 32 are split between 21 and 23, which tests the choice of one
    // approver name.
    Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, ApproveAgentCd) VALUES (501, 1, 31, 22), "
         "(501, 2, 31, 22), (501, 3, 32, 21), (501, 4, 32, 23)");
  }
};

TEST_F(ApprovalMailTest, TheApprovalMailOfAnOrder) {
  messaging::SendOrderApprovalMail(501);
  const auto drafts = recorder_.drafts();
  ASSERT_EQ(drafts.size(), 1);
  // A ";" and quotes in a branch's name split nothing: the bare address goes.
  EXPECT_EQ(drafts[0].to, "b@x.kr,\"지점A\" <a@x.kr>");
  EXPECT_EQ(drafts[0].subject, "데모장비 대여 예약신청에 대한 승인여부 확인요청");
  // Splitting at CR LF makes the last line end show up as an empty text. "조명" counts two lines and
  // names "지점C", the greater of its two branch names, although that branch gets no mail.
  EXPECT_EQ(drafts[0].body.split("\r\n"),
            (QStringList{"데모장비 대여 예약신청에 대한 승인여부 확인요청",
                         "",
                         "하기와 같이 예약신청이 접수되었습니다. 승인여부를 결정하여 주십시오.",
                         "",
                         "1. 예약정보",
                         "           대여예정 : 2030-03-12     반납예정 : 2030-03-15",
                         "2. 예약자",
                         "           예약자명 : 김고객",
                         "           고객구분 : 사업자",
                         "           사업자명/담당 : 한빛상사",
                         "           사용자명 : 이사용",
                         "           전화번호 : 02-555-0100",
                         "           휴대번호 : 010-1234-5678",
                         "           고객주소 : 서울 강남구",
                         "           상세주소 : 101호",
                         "           이메일 : kim@x.kr",
                         "           대여목적 : 자료는 D:\\cad\\new 에서",
                         "           대여효과 : ",
                         "",
                         "3. 대여상품",
                         "           상품명 : 카메라,      수량 : 2,      승인자 : 서울;\"강남\"",
                         "           상품명 : 조명,      수량 : 2,      승인자 : 지점C",
                         ""}));
  EXPECT_TRUE(drafts[0].attachments.isEmpty());
  EXPECT_EQ(gBusy, 0);
  EXPECT_TRUE(MessageTexts().isEmpty());
}

// Order 999 has no rows, so there are no recipients and no body, but the draft is still opened.
TEST_F(ApprovalMailTest, AnOrderNotStoredGivesTheSubjectAlone) {
  Exec("UPDATE Agent SET Email = NULL");
  messaging::SendOrderApprovalMail(999);
  const auto drafts = recorder_.drafts();
  ASSERT_EQ(drafts.size(), 1);
  EXPECT_EQ(drafts[0].to, "");
  EXPECT_EQ(drafts[0].subject, messaging::kApprovalMailSubject);
  // The empty body also keeps the goods section, with its heading, from being added.
  EXPECT_EQ(drafts[0].body, "");
}

TEST_F(ApprovalMailTest, AFailingQueryGivesNoDraft) {
  // The first query reads this column, so it fails before a recipient is known.
  Exec("ALTER TABLE RentOrderSub RENAME COLUMN ApproveAgentCd TO ApproveAgentCdGone");
  messaging::SendOrderApprovalMail(501);
  EXPECT_TRUE(recorder_.drafts().isEmpty());
  // The failed query is reported once, and SendOrderApprovalMail returns without a second message.
  EXPECT_EQ(Messages().size(), 1);
  EXPECT_EQ(gBusy, 0);
}

}  // namespace
