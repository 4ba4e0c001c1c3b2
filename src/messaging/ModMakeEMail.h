// E-mail from the main client: the recipients of a list or of one customer
// into the compose window, and the draft handed to the desktop's mail
// program. ModMessaging is the service form the lists reach by name.
#pragma once
#include "platform/forms/Form.h"

#include <QString>
#include <QStringList>

class Spread;

namespace messaging {

// A plain address (mail::IsPlainAddress): grid rows failing it are skipped.
bool CheckEMailAddr(const QString& address);

// Hands a draft to the desktop's mail program: `to` as the compose window
// builds it ("a@x;", "지점A <a@x.kr>;"), up to ten local files (blank ones
// skipped). An invalid address or attachment name is refused with a message
// before anything starts. Waits, with the busy flag up, until the mail
// program has the draft (true) or has refused it (a message, false).
bool MakeEMail(const QString& to, const QString& subject, const QString& body, const QStringList& files = {});

// The mail of a list: its customers (`bcc`, written as for MakeEMail) as
// Bcc recipients and the shop's own address (the settings' e-mail) as To,
// so that no customer reads another's address. Checked and handed over as
// MakeEMail does.
bool MakeListEMail(const QString& bcc, const QString& subject, const QString& body);

// The compose window E_Mail_Send, shown modally: one recipient row per grid
// row whose address cell passes CheckEMailAddr; or, with a name and an
// address, single mode addressed to them with the attachment pairs (up to
// ten, each the path on the file store then the file name; pairs 1-5 "의뢰",
// 6-10 "완료"). Returns once the window has closed.
void SendEMailGrid(Spread* grid, int nameCol, int mailCol, const QString& name, const QString& address,
                   const QStringList& attachmentPairs = {});

// The client firm's request to the approving branches of one order.
void SendOrderApprovalMail(qint32 rentKey);

// The subject of the approval mail.
extern const QString kApprovalMailSubject;

}  // namespace messaging

// The service the lists and order forms call by name.
class ModMessaging : public Form {
  Q_OBJECT
 public:
  ModMessaging();
  // arguments 6 to 25 as one list of twenty texts
  Q_INVOKABLE void SendEMailGrid(QObject* grid, int nameCol, int mailCol, const QString& name, const QString& address,
                                 const QStringList& attachmentPairs);
  Q_INVOKABLE void SendOrderApprovalMail(qint32 rentKey);
};
