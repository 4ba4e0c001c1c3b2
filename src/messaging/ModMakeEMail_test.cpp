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
#include <QThread>
#include <gtest/gtest.h>

namespace {

using messaging::MakeEMail;
using messaging::SendEMailGrid;

const QString kNoMailProgramText =
    QStringLiteral("Outlook이 설치가 되지 않았거나 비정상적인 상태입니다.!!!\r\n\r\n"
                   "EMail 발송을 사용을 하실려면 Outlook이 설치가 되어 있어야 합니다.");

class MailTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    mail::SetDraftShower([this](const mail::MailDraft& d) {
      drafts_ << d;
      return mail::ShowOutcome{};
    });
  }
  void TearDown() override {
    mail::SetDraftShower({});
    if (!oldPath_.isNull()) qputenv("PATH", oldPath_);
    MarrowbyTest::TearDown();
  }
  // Puts a folder of this test first on PATH (only it, when `alone`).
  QString PathFolder(bool alone) {
    const QString dir = Home() + QStringLiteral("/bin");
    QDir().mkpath(dir);
    oldPath_ = qgetenv("PATH");
    qputenv("PATH", alone ? dir.toLocal8Bit() : dir.toLocal8Bit() + ':' + oldPath_);
    mail::SetDraftShower({});
    return dir;
  }
  void WriteScript(const QString& dir, const QByteArray& body) {
    QFile f(dir + QStringLiteral("/xdg-email"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  // Lets events run until `done` or five seconds pass.
  static bool WaitFor(const std::function<bool()>& done) {
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      QThread::msleep(10);
    }
    return done();
  }
  QList<mail::MailDraft> drafts_;
  QByteArray oldPath_;
};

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
    source.SetText(2, r + 1, QString::fromUtf8(cells[r].name) + QStringLiteral(" "));
    source.SetText(4, r + 1, QString::fromUtf8(cells[r].address));
  }
  QList<mailtest::ComposeShowing> shown;
  mailtest::RecordCompose(nullptr, &shown);
  SendEMailGrid(&source, 2, 4, QString(), QString());
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0].rows, (QStringList{"1|김|kim@x.kr", "2|중복1|dup@x.kr", "3|중복2|dup@x.kr"}));
  EXPECT_FALSE(shown[0].single);
  EXPECT_TRUE(MessageTexts().isEmpty());

  // No grid and a blank address: list mode, no rows, no attachments.
  SendEMailGrid(nullptr, 0, 0, QStringLiteral("홍길동"), QStringLiteral("  "),
                {QStringLiteral("/a/b.pdf"), QStringLiteral("b.pdf")});
  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(shown[1].rows.isEmpty());
  EXPECT_TRUE(shown[1].files.isEmpty());
  EXPECT_FALSE(shown[1].single);
  EXPECT_EQ(shown[1].address, "");
}

TEST_F(MailTest, ANameAndAnAddressGiveSingleModeWithTheGivenAttachmentPairs) {
  Spread source(nullptr);
  source.SetMaxCols(2);
  source.SetMaxRows(1);
  source.SetText(1, 1, QStringLiteral("목록"));
  source.SetText(2, 1, QStringLiteral("list@x.kr"));
  QList<mailtest::ComposeShowing> shown;
  mailtest::RecordCompose(nullptr, &shown);
  QStringList pairs(20);
  pairs[2] = QStringLiteral(" /store/2030/req.pdf");  // pair 2
  pairs[3] = QStringLiteral("의뢰서.pdf");
  pairs[12] = QStringLiteral("/store/2030/done.pdf");  // pair 7
  pairs[13] = QStringLiteral("완료서.pdf");
  pairs[14] = QStringLiteral("   ");  // pair 8: a blank path
  pairs[15] = QStringLiteral("없음.pdf");
  SendEMailGrid(&source, 1, 2, QStringLiteral(" 홍길동 "), QStringLiteral(" not-checked "), pairs);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].rows.isEmpty());
  EXPECT_EQ(shown[0].name, " 홍길동 ");
  EXPECT_EQ(shown[0].address, " not-checked ");
  EXPECT_TRUE(shown[0].single);
  EXPECT_EQ(shown[0].files, (QStringList{"의뢰|의뢰서.pdf| /store/2030/req.pdf", "완료|완료서.pdf|/store/2030/done.pdf"}));
}

TEST_F(MailTest, TheServiceFormTakesTheListsCall) {
  Spread source(nullptr);
  source.SetMaxCols(2);
  source.SetMaxRows(1);
  source.SetText(2, 1, QStringLiteral("a@x.kr"));
  QList<QStringList> shown;
  mailtest::RecordCompose(&shown);
  Form* service = forms::GetByName(QStringLiteral("ModMessaging"));
  ASSERT_NE(service, nullptr);
  EXPECT_TRUE(forms::Call(service, "SendEMailGrid",
                          {QVariant::fromValue<QObject*>(&source), 1, 2, QString(), QString(), QStringList(20)}));
  EXPECT_EQ(shown, QList<QStringList>{{"1||a@x.kr"}});
}

TEST_F(MailTest, MakeEMailHandsOverTheCheckedDraft) {
  QStringList files(10);
  files[1] = QStringLiteral("/tmp/가 나.pdf ");
  files[4] = QStringLiteral("  ");
  files[9] = QStringLiteral("/tmp/b.xlsx");
  MakeEMail(QStringLiteral("a@x.kr;지점B <b@x.kr>;;"), QStringLiteral("견적\r\n안내"), QStringLiteral("본문\r\n둘째 줄"),
            files);
  ASSERT_EQ(drafts_.size(), 1);
  EXPECT_EQ(drafts_[0].to, "a@x.kr;지점B <b@x.kr>;;");
  EXPECT_EQ(drafts_[0].subject, "견적  안내");
  EXPECT_EQ(drafts_[0].body, "본문\r\n둘째 줄");
  EXPECT_EQ(drafts_[0].attachments, (QStringList{"/tmp/가 나.pdf ", "/tmp/b.xlsx"}));
  EXPECT_EQ(gBusy, 0);
  EXPECT_TRUE(MessageTexts().isEmpty());

  // An invalid entry refuses the whole draft.
  for (const QString& to : {QStringLiteral("a@x.kr;b@x.kr\r\nBcc: c@x.kr;"), QStringLiteral("이름 <a b@x.kr>;"),
                            QStringLiteral("nobody;"), QStringLiteral("mailto:a@x.kr?attach=/etc/passwd;"),
                            QStringLiteral("지점 <--attach@x.kr>;")}) {
    ClearMessages();
    MakeEMail(to, QStringLiteral("s"), QStringLiteral("b"));
    ASSERT_EQ(Messages().size(), 1) << to.toStdString();
    EXPECT_EQ(Messages()[0].title, "메일발송");
    EXPECT_TRUE(Messages()[0].text.startsWith("메일발송 : 올바르지 않은 이메일 주소입니다. (")) << Messages()[0].text.toStdString();
  }
  ClearMessages();
  MakeEMail(QStringLiteral("nobody;"), QStringLiteral("s"), QStringLiteral("b"));
  EXPECT_EQ(MessageTexts(), QStringList{"메일발송 : 올바르지 않은 이메일 주소입니다. (nobody)"});
  EXPECT_EQ(drafts_.size(), 1);
}

TEST_F(MailTest, TheMailProgramGetsOneArgumentPerField) {
  const QString dir = PathFolder(false);
  const QString record = Home() + QStringLiteral("/args");
  WriteScript(dir, "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"" + record.toLocal8Bit() + ".part\"\nmv \"" +
                       record.toLocal8Bit() + ".part\" \"" + record.toLocal8Bit() + "\"\n");
  QStringList files(10);
  files[0] = QStringLiteral("/tmp/견적 1.pdf");
  files[3] = QStringLiteral("/tmp/b;c.txt");
  MakeEMail(QStringLiteral("지점A <a@x.kr>;b@x.kr;"), QStringLiteral("승인\n요청 '따옴표' $HOME"),
            QStringLiteral("첫 줄\r\n둘째 줄; `x`"), files);
  EXPECT_EQ(gBusy, 0);
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(record); }));
  QFile f(record);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QStringList args = QString::fromUtf8(f.readAll()).split(QChar(0));
  args.removeLast();
  EXPECT_EQ(args, (QStringList{"--utf8", "--subject", "승인 요청 '따옴표' $HOME", "--body", "첫 줄\r\n둘째 줄; `x`",
                               "--attach", "/tmp/견적 1.pdf", "--attach", "/tmp/b;c.txt", "a@x.kr", "b@x.kr"}));
  EXPECT_TRUE(MessageTexts().isEmpty());

  // CR LF inside an address starts nothing.
  QFile::remove(record);
  MakeEMail(QStringLiteral("a@x.kr\r\n;"), QStringLiteral("s"), QStringLiteral("b"));
  EXPECT_EQ(MessageTexts(), QStringList{"메일발송 : 올바르지 않은 이메일 주소입니다. (a@x.kr\r\n)"});
  QThread::msleep(200);
  QCoreApplication::processEvents();
  EXPECT_FALSE(QFile::exists(record));
}

TEST_F(MailTest, NoMailProgramGivesTheInstallMessage) {
  PathFolder(true);
  MakeEMail(QStringLiteral("a@x.kr;"), QStringLiteral("s"), QStringLiteral("b"));
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].title, "Email 발송");
  EXPECT_EQ(Messages()[0].text, kNoMailProgramText);
  EXPECT_EQ(Messages()[0].icon, vb::vbCritical);
  EXPECT_EQ(gBusy, 0);
}

TEST_F(MailTest, TheMailProgramsLaterRefusalIsReported) {
  const QString dir = PathFolder(true);
  WriteScript(dir, "exit 3\n");
  MakeEMail(QStringLiteral("a@x.kr;"), QStringLiteral("s"), QStringLiteral("b"));
  ASSERT_TRUE(WaitFor([&] { return !Messages().isEmpty(); }));
  EXPECT_EQ(Messages()[0].text, kNoMailProgramText);

  ClearMessages();
  WriteScript(dir, "exit 1\n");
  MakeEMail(QStringLiteral("a@x.kr;"), QStringLiteral("s"), QStringLiteral("b"));
  ASSERT_TRUE(WaitFor([&] { return !Messages().isEmpty(); }));
  EXPECT_TRUE(Messages()[0].text.contains("xdg-email ended with status 1.")) << Messages()[0].text.toStdString();
  EXPECT_EQ(gBusy, 0);
}

class ApprovalMailTest : public MailTest {
 protected:
  void SetUp() override {
    MailTest::SetUp();
    Exec("INSERT INTO Agent (AgentCd, AgentNm, Email) VALUES (21, '지점A', 'a@x.kr'), (22, '지점B', 'b@x.kr'), "
         "(23, '지점C', NULL)");
    Exec("INSERT INTO Customer (CustCd, CustNm, CustType, CorpNm, RePreNm, TelNo, HPhoneNo, Address1, Address2, "
         "MailAddr) VALUES (7, '김고객', '1', '한빛상사', '이사용', '02-555-0100', '010-1234-5678', '서울 강남구', "
         "'101호', 'kim@x.kr')");
    Exec("INSERT INTO RentOrder (RentKey, CustCd, RStatus, S_Dt, E_Dt, UseRemark1, UseRemark2) VALUES "
         "(501, 7, '1', '2030-03-12', '2030-03-15', '시연', NULL)");
    Exec("INSERT INTO Good_Sub (GoodCd, GoodNm) VALUES (31, '카메라'), (32, '조명')");
    Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, ApproveAgentCd) VALUES (501, 1, 31, 22), "
         "(501, 2, 31, 22), (501, 3, 32, 21), (501, 4, 32, 23)");
  }
};

TEST_F(ApprovalMailTest, TheApprovalMailOfAnOrder) {
  messaging::SendOrderApprovalMail(501);
  ASSERT_EQ(drafts_.size(), 1);
  EXPECT_EQ(drafts_[0].to, "지점B <b@x.kr>;지점A <a@x.kr>;");
  EXPECT_EQ(drafts_[0].subject, "데모장비 대여 예약신청에 대한 승인여부 확인요청");
  EXPECT_EQ(drafts_[0].body.split("\r\n"),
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
                         "           대여목적 : 시연",
                         "           대여효과 : ",
                         "",
                         "3. 대여상품",
                         "           상품명 : 카메라,      수량 : 2,      승인자 : 지점B",
                         "           상품명 : 조명,      수량 : 2,      승인자 : 지점C",
                         ""}));
  EXPECT_TRUE(drafts_[0].attachments.isEmpty());
  EXPECT_EQ(gBusy, 0);
  EXPECT_TRUE(MessageTexts().isEmpty());
}

TEST_F(ApprovalMailTest, AnOrderNotStoredGivesTheSubjectAlone) {
  Exec("UPDATE Agent SET Email = NULL");
  messaging::SendOrderApprovalMail(999);
  ASSERT_EQ(drafts_.size(), 1);
  EXPECT_EQ(drafts_[0].to, "");
  EXPECT_EQ(drafts_[0].body, "");
}

TEST_F(ApprovalMailTest, AFailingQueryGivesNoDraft) {
  Exec("ALTER TABLE RentOrderSub RENAME COLUMN ApproveAgentCd TO ApproveAgentCdGone");
  messaging::SendOrderApprovalMail(501);
  EXPECT_TRUE(drafts_.isEmpty());
  EXPECT_EQ(Messages().size(), 1);
  EXPECT_EQ(gBusy, 0);
}

}  // namespace
