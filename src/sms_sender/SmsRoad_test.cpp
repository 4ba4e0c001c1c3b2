// The whole road of a group SMS: the main client's customer list hands its
// recipients over, Pelliset starts on them and queues one row each.
#include "core/ModIni.h"
#include "core/ModMakeSMS.h"
#include "customers/frmCustomer.h"
#include "platform/grid/Spread.h"
#include "sms_sender/MakeSMSTransport.h"
#include "sms_sender/SenderTestKit.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class SmsRoadTest : public SenderTest {};

// Three customers go in and the second has OK_SMS '0', so two recipients must remain at each later
// stage: in the group grid, in the selected count and in the queue.
TEST_F(SmsRoadTest, ACustomerListsRecipientsEndInTheQueueUnderTheLicenseesKey) {
  LoginAs(0);
  FixClock("2026-05-14 09:30:00");
  PutSmsDatabaseOnServer();
  PutAccount();
  Exec("INSERT INTO Customer (CustNm, CustStatus, HPhoneNo, OK_SMS) VALUES "
       "('김동의', '0', '010-1111-2222', '1'), ('이거부', '0', '010-3333-4444', '0'), "
       "('박동의', '0', '011-555-6666', '1')");
  // The program folder holds the sender the main client starts.
  ASSERT_TRUE(QFile::link(QStringLiteral(PELLISET_PROGRAM), AppPath() + QStringLiteral("/Pelliset")));
  QString program;
  QStringList arguments;
  // Stands in for the program start: it records the path and arguments and reports success, so no
  // second process runs.
  SetSmsProgramStarter([&](const QString& p, const QStringList& a) {
    program = p;
    arguments = a;
    return true;
  });
  auto& list = forms::Get<frmCustomer>();
  list.Load();
  list.Activate();
  list.BtnFunc_Click(6);
  // The starter holds references to this test's local variables, so it is taken out again before
  // they go out of scope.
  SetSmsProgramStarter({});
  list.Unload();
  EXPECT_TRUE(Messages().isEmpty()) << qPrintable(MessageTexts().join(u'\n'));
  EXPECT_TRUE(program.endsWith(QStringLiteral("Pelliset"))) << qPrintable(program);
  ASSERT_EQ(arguments.size(), 1);
  EXPECT_EQ(arguments[0], SmsCommandLine(false));

  // The sender runs inside the test with the very arguments the customer list produced, which
  // joins the two halves of the road.
  ASSERT_TRUE(PellisetMain(arguments));
  frmSMSMain* w = forms::Existing<frmSMSMain>();
  ASSERT_NE(w, nullptr);
  w->Activate();
  EXPECT_EQ(w->ActiveToolbarIndex(), kSmsGroupSendView);
  ASSERT_EQ(w->fpSpreadGroupSend->MaxRows(), 2);
  EXPECT_EQ(w->GroupSelectedCount(), 2);

  w->TxtGroupSendMsg->setPlainText(QStringLiteral("[받는사람]님, [보내는사람]입니다."));
  // Set up before the click below, because that click opens the modal dialog and something must
  // press its send button from within.
  OnModal("MakeSMSTransport", [](Form& f) { static_cast<MakeSMSTransport&>(f).BtnSendS(0)->click(); });
  w->BtnGroupSend(0)->click();
  EXPECT_EQ(LastMessage().text, QStringLiteral("전송완료 : 정상적으로 문자 메시지가 전송 되었습니다."));
  // Sorting by phone fixes the row order, 010 before 011. Each text shows both tags replaced: the
  // recipient's own name and the account's name.
  EXPECT_EQ(Query("SELECT tran_id, tran_phone, tran_callback, tran_msg, tran_etc1, tran_etc3 FROM SMSTran "
                  "ORDER BY tran_phone",
                  {}, "sms")
                .rows,
            (QList<QVariantList>{
                {"1234567890", "010-1111-2222", "02-555-0100", "김동의님, 한빛렌탈입니다.", "김동의", "20"},
                {"1234567890", "011-555-6666", "02-555-0100", "박동의님, 한빛렌탈입니다.", "박동의", "20"}}));
}

}  // namespace
