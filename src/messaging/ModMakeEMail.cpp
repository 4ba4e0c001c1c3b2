/*
 * Turns application data into mail drafts and passes them to the desktop's mail program. The two
 * general mail functions and the order approval mail each build a MailDraft and give it to
 * HandOver, which checks it, shows it and reports a refusal. SendEMailGrid takes another path: it
 * fills the compose window from a grid or from one customer and waits for it to close, without
 * building a draft here. The work runs inside Trap lambdas, so results are carried out through a
 * local that starts as false.
 */
#include "messaging/ModMakeEMail.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "platform/db/Ado.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "platform/mail/MailDraft.h"

#include "settings/ModGetSetupData.h"

#include <QLabel>
#include <QLocale>

using namespace vb;

namespace messaging {

// Serves as the subject and again as the first line of the approval body. The extern declaration
// in the header gives this const external linkage, so other sources can use it.
const QString kApprovalMailSubject = QStringLiteral("데모장비 대여 예약신청에 대한 승인여부 확인요청");

namespace {

const QString kMailSendTitle = QStringLiteral("Email 발송");
const QString kComposeScreen = QStringLiteral("E_Mail_Send");
const QString kMailCheckTitle = QStringLiteral("메일발송");
// Blank entries count towards this limit, because it bounds the index and not the number of files
// kept.
constexpr int kMakeEMailFiles = 10;
// Each pair takes two texts, so ten pairs cover indexes 0 to 19 of the list.
constexpr int kSendEMailGridPairs = 10;

// Says nothing when the draft was shown; every other result gives one critical message box.
void ReportShowResult(mail::ShowResult result, const mail::MailDraft& draft) {
  switch (result) {
    case mail::ShowResult::TooLong: {
      // The room depends on the rest of the draft, so it is worked out for this draft and not
      // taken from a constant.
      const mail::BodyRoom room = mail::BodyRoomOf(draft);
      if (room.ascii == 0) {
        // The recipients alone fill what the mail program can be handed.
        MsgBox(QStringLiteral("받는 사람이 너무 많아 메일 프로그램에 넘길 수 없습니다.!!!\r\n\r\n"
                              "받는 사람을 나누어 여러 번 발송하여 주십시오."),
               vbCritical, kMailSendTitle);
        return;
      }
      // Two figures are given because a Hangul syllable takes far more of a percent-encoded link
      // than an ASCII letter: three UTF-8 bytes, nine characters, against one. The Korean locale
      // groups the digits by thousands.
      MsgBox(QStringLiteral("메일 내용이 너무 길어 메일 프로그램에 넘길 수 없습니다.!!!\r\n\r\n"
                            "본문은 한글 %1자(영문 %2자)까지 넘길 수 있습니다. 본문을 줄인 후 다시 발송하여 주십시오.")
                 .arg(QLocale(QLocale::Korean).toString(room.hangul), QLocale(QLocale::Korean).toString(room.ascii)),
             vbCritical, kMailSendTitle);
      return;
    }
    case mail::ShowResult::Shown: return;
    case mail::ShowResult::NoMailProgram:
      MsgBox(QStringLiteral("메일 프로그램이 설치가 되지 않았거나 비정상적인 상태입니다.!!!\r\n\r\n"
                            "EMail 발송을 사용을 하실려면 메일 프로그램이 설치가 되어 있어야 합니다."),
             vbCritical, kMailSendTitle);
      return;
    case mail::ShowResult::AttachmentGone:
      MsgBox(QStringLiteral("첨부파일을 메일 프로그램에 넘기지 못했습니다.!!!\r\n\r\n"
                            "첨부파일을 다시 받으신후 발송하여 주십시오."),
             vbCritical, kMailSendTitle);
      return;
    case mail::ShowResult::Failed:
      MsgBox(QStringLiteral("메일 프로그램이 메일을 열지 못했습니다.!!!\r\n\r\n"
                            "메일 프로그램의 설정을 확인하신후 다시 발송하여 주십시오."),
             vbCritical, kMailSendTitle);
      return;
  }
}

// The draft checked and handed over, with the busy flag and the hourglass up
// until the mail program has it or has refused it. True when it has it.
bool HandOver(const mail::MailDraft& draft) {
  // To and Bcc are checked alike, and the first bad address ends the hand-over. An empty list
  // passes, so a draft without recipients still opens for the user to address.
  for (const mail::Recipient& r : draft.to + draft.bcc) {
    if (mail::IsPlainAddress(r.address)) continue;
    MsgBox(QStringLiteral("메일발송 : 올바르지 않은 이메일 주소입니다. (") + r.address + u')', vbCritical, kMailCheckTitle);
    return false;
  }
  for (const QString& file : draft.attachments) {
    if (mail::IsPassableAttachment(file)) continue;
    MsgBox(QStringLiteral("메일발송 : 첨부파일 이름에 사용할 수 없는 문자가 있습니다. (") + file + u')', vbCritical,
           kMailCheckTitle);
    return false;
  }
  // Declared outside the block below because it is needed after the busy guard has gone.
  mail::ShowResult result = mail::ShowResult::Failed;
  {
    // The inner block ends the guard before ReportShowResult runs, so the message box comes up
    // with the busy flag down and the normal pointer back.
    BusyGuard busy;
    SetMousePointer(vbHourglass);
    result = mail::ShowMailDraft(draft);
    SetMousePointer(vbDefault);
  }
  ReportShowResult(result, draft);
  return result == mail::ShowResult::Shown;
}

}  // namespace

// The same test HandOver applies, so an address accepted for a grid row is not refused later by a
// different rule.
bool CheckEMailAddr(const QString& address) { return mail::IsPlainAddress(address); }

bool MakeEMail(const QString& to, const QString& subject, const QString& body, const QStringList& files) {
  // Stays false unless HandOver reports success, also when the lambda is left early.
  bool handed = false;
  Trap([&] {
    mail::MailDraft draft{mail::ParseRecipients(to), subject, body, {}};
    // The trim is just for the blank test; the path goes into the draft as it was given.
    for (int i = 0; i < qMin<int>(files.size(), kMakeEMailFiles); ++i)
      if (!files[i].trimmed().isEmpty()) draft.attachments << files[i];
    handed = HandOver(draft);
  });
  return handed;
}

bool MakeListEMail(const QString& bcc, const QString& subject, const QString& body) {
  bool handed = false;
  Trap([&] {
    // The first braces are the empty To list and the second the empty attachments; the customers
    // go in last, as Bcc.
    mail::MailDraft draft{{}, subject, body, {}, mail::ParseRecipients(bcc)};
    // The customers see none of each other's addresses: the shop writes to
    // itself, when its address is set (one that is no plain address is left
    // for the user to fill in the mail program).
    const QString shop = GetShopEmail().trimmed();
    if (mail::IsPlainAddress(shop)) draft.to << mail::Recipient{QString(), shop};
    handed = HandOver(draft);
  });
  return handed;
}

void SendEMailGrid(Spread* grid, int nameCol, int mailCol, const QString& name, const QString& address,
                   const QStringList& attachmentPairs) {
  Trap([&] {
    // A fresh window each time: one left loaded by an earlier showing goes.
    if (Form* earlier = forms::Find(kComposeScreen)) earlier->Unload();
    Form* compose = forms::GetByName(kComposeScreen);
    if (!compose) {
      MsgBox(QStringLiteral("확인 : 이 기능은 아직 설치되지 않았습니다."), vbOKOnly + vbInformation,
             QStringLiteral("SendEMailGrid"));
      return;
    }
    compose->Load();
    Spread* recipients = compose->findChild<Spread*>(QStringLiteral("fpSpread"));
    // Starts from no rows, so a null grid or one without a usable address shows an empty list.
    if (recipients) recipients->SetMaxRows(0);
    if (grid && recipients) {
      const int rows = grid->MaxRows();
      // Here n is the next recipient row, separate from the source row. If source rows 2 and 5
      // have good addresses, they become recipients 1 and 2. Equal addresses are kept as separate
      // rows.
      int n = 1;
      for (int row = 1; row <= rows; ++row) {
        const QString mailText = GetCellText2(grid, mailCol, row).trimmed();
        if (mailText.isEmpty() || !CheckEMailAddr(mailText)) continue;
        // The row has to exist before its cells are written, so the grid grows by one for each
        // accepted address.
        recipients->SetMaxRows(n);
        recipients->SetText(1, n, QString::number(n));
        recipients->SetText(2, n, GetCellText2(grid, nameCol, row).trimmed());
        recipients->SetText(3, n, mailText);
        ++n;
      }
    }
    // Single mode needs both texts. It passes them on untrimmed and does not check the address
    // here.
    if (!name.trimmed().isEmpty() && !address.trimmed().isEmpty()) {
      // Drops the rows just collected from the grid, since single mode addresses one customer.
      if (recipients) recipients->SetMaxRows(0);
      forms::SetControlVisible(compose, QStringLiteral("PlMuti"), false);
      forms::SetControlVisible(compose, QStringLiteral("PLSingle"), true);
      forms::SetControlText(compose, forms::ControlName("txtUpdate", 0), name);
      forms::SetControlText(compose, forms::ControlName("txtUpdate", 1), address);
      if (Spread* files = compose->findChild<Spread*>(QStringLiteral("fpSpreadFile"))) {
        // Holds the zero-based indexes of the pairs that have a path. The rows then have no gaps
        // while the index still decides the label: pairs 2 and 7 give indexes 1 and 6, shown as
        // row 1 "의뢰" and row 2 "완료".
        QList<int> given;
        for (int pair = 0; pair < kSendEMailGridPairs; ++pair)
          if (!attachmentPairs.value(2 * pair).trimmed().isEmpty()) given << pair;
        files->SetMaxRows(int(given.size()));
        for (int r = 0; r < given.size(); ++r) {
          // The path is at 2 * pair and the file name follows it; value() gives an empty text past
          // the end, so a shorter list is fine.
          const int pair = given[r];
          files->SetText(2, r + 1, pair < 5 ? QStringLiteral("의뢰") : QStringLiteral("완료"));
          files->SetText(5, r + 1, attachmentPairs.value(2 * pair));
          files->SetText(3, r + 1, attachmentPairs.value(2 * pair + 1));
        }
      }
    }
    compose->ShowModal();
  });
}

// Runs three queries in turn: the approving branches, the order with its customer, and the goods.
// The mail is handed over after the last of them.
void SendOrderApprovalMail(qint32 rentKey) {
  Trap([&] {
    if (!DBOpenConnectionWithRetry()) return;
    // A failed query ends the mail after its report: a half-empty request
    // must not reach the branches. Lines and branches come in line order.
    adodb::Recordset rs;
    // Grouping by branch gives one recipient per branch however many lines it approves, placed by
    // its lowest RSeq. Branches whose Email is NULL are left out.
    if (!DBOpenRecordsetInto(rs,
                             QStringLiteral("SELECT MAX(A.AgentNm) AS AgentNm, MAX(A.Email) AS Email "
                                            "FROM RentOrderSub AS S INNER JOIN Agent AS A ON A.AgentCd = S.ApproveAgentCd "
                                            "WHERE S.RentKey = ? AND A.Email IS NOT NULL GROUP BY S.ApproveAgentCd ORDER BY MIN(S.RSeq)"),
                             {rentKey}))
      return;
    // Each branch as its name and address: a ";" in a name splits nothing.
    QList<mail::Recipient> to;
    for (; !rs.Eof(); rs.MoveNext()) to << mail::Recipient{rs.Text("AgentNm"), rs.Text("Email")};

    adodb::Recordset order;
    if (!DBOpenRecordsetInto(order, QStringLiteral("EXEC sGet_RentOrder_Corlin ?"), {rentKey})) return;
    QString body;
    // Without an order row the body stays empty, which also skips the goods query below; the draft
    // then carries the subject alone.
    if (!order.Eof()) {
      const QString crlf = QStringLiteral("\r\n");
      const QString pad = QStringLiteral("           ");
      // Appends one indented "label : value" line to body, which it captures by reference, so the
      // order of the calls is the order in the mail.
      auto line = [&](const QString& label, const char* field) {
        body += pad + label + QStringLiteral(" : ") + order.Text(QString::fromLatin1(field)) + crlf;
      };
      body += kApprovalMailSubject + crlf + crlf;
      body += QStringLiteral("하기와 같이 예약신청이 접수되었습니다. 승인여부를 결정하여 주십시오.") + crlf + crlf;
      body += QStringLiteral("1. 예약정보") + crlf;
      body += pad + QStringLiteral("대여예정 : ") + order.Text(QStringLiteral("S_Dt")) + QStringLiteral("     반납예정 : ") +
              order.Text(QStringLiteral("E_Dt")) + crlf;
      body += QStringLiteral("2. 예약자") + crlf;
      line(QStringLiteral("예약자명"), "CustNm");
      line(QStringLiteral("고객구분"), "CustTypeNm");
      line(QStringLiteral("사업자명/담당"), "CorpNm");
      line(QStringLiteral("사용자명"), "RePreNm");
      line(QStringLiteral("전화번호"), "TelNo");
      line(QStringLiteral("휴대번호"), "HPhoneNo");
      line(QStringLiteral("고객주소"), "Address1");
      line(QStringLiteral("상세주소"), "Address2");
      line(QStringLiteral("이메일"), "MailAddr");
      line(QStringLiteral("대여목적"), "UseRemark1");
      line(QStringLiteral("대여효과"), "UseRemark2");
      body += crlf;
    }
    if (!body.trimmed().isEmpty()) {
      adodb::Recordset goods;
      // One row per goods name with the number of its order lines. The LEFT JOIN keeps goods whose
      // branch is not found, and MAX picks a single name when several branches approve the same
      // goods.
      if (!DBOpenRecordsetInto(goods,
                               QStringLiteral("SELECT G.GoodNm AS GoodMstNm, COUNT(*) AS nCnt, MAX(T.AgentNm) AS AgentNm "
                                              "FROM RentOrderSub AS A INNER JOIN Good_Sub AS G ON G.GoodCd = A.GoodCd "
                                              "LEFT JOIN Agent AS T ON T.AgentCd = A.ApproveAgentCd "
                                              "WHERE A.RentKey = ? GROUP BY G.GoodNm ORDER BY MIN(A.RSeq)"),
                               {rentKey}))
        return;
      if (!goods.Eof()) body += QStringLiteral("3. 대여상품\r\n");
      for (; !goods.Eof(); goods.MoveNext())
        body += QStringLiteral("           상품명 : ") + goods.Text(QStringLiteral("GoodMstNm")) +
                QStringLiteral(",      수량 : ") + QString::number(goods.Int(QStringLiteral("nCnt"))) +
                QStringLiteral(",      승인자 : ") + goods.Text(QStringLiteral("AgentNm")) + QStringLiteral("\r\n");
    }
    // Closed before the hand-over, which may wait on the mail program and needs nothing more from
    // the database.
    DBCloseAll();
    HandOver({to, kApprovalMailSubject, body, {}});
  });
}

}  // namespace messaging

ModMessaging::ModMessaging() : Form(QStringLiteral("ModMessaging")) {}

// The grid arrives as a QObject because the call is made by name. Anything that is not a Spread
// becomes null here and is treated as no grid.
void ModMessaging::SendEMailGrid(QObject* grid, int nameCol, int mailCol, const QString& name, const QString& address,
                                 const QStringList& attachmentPairs) {
  messaging::SendEMailGrid(qobject_cast<Spread*>(grid), nameCol, mailCol, name, address, attachmentPairs);
}

void ModMessaging::SendOrderApprovalMail(qint32 rentKey) { messaging::SendOrderApprovalMail(rentKey); }

FORM_FACTORY(ModMessaging);
