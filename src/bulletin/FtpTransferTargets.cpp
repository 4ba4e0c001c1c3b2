#include "bulletin/FtpTransferTargets.h"

#include "platform/forms/CallByName.h"

namespace ftptransfer {

void RegisterOpener(const QString& pFrm, std::function<void(const Outcome&)> writer) {
  handback::Register<Outcome>(handback::kFtp, pFrm, std::move(writer));
}

bool HasOpener(const QString& pFrm) { return handback::Has(handback::kFtp, pFrm); }

bool HandBack(const QString& pFrm, const Outcome& outcome) { return handback::HandBack(handback::kFtp, pFrm, outcome); }

}  // namespace ftptransfer

namespace {

// The two boards keep an uploaded attachment's place in their public text
// gServerFileNm, and show a stored attachment in a txtUpdate field that a
// delete empties. They are found by name and never created here.
void RegisterBoard(const QString& pFrm, const QString& formName) {
  ftptransfer::RegisterOpener(pFrm, [formName](const ftptransfer::Outcome& o) {
    Form* board = forms::Find(formName);
    if (!board) return;
    if (o.kind == ftptransfer::Outcome::Uploaded) {
      forms::SetMember(board, "gServerFileNm", o.serverFileNm);
    } else {
      const QString field = QStringLiteral("txtUpdate(%1)").arg(o.control);
      forms::SetControlText(board, field, QString());
      forms::SetControlTag(board, field, QString());
    }
  });
}

const bool kBoardFtpRows = [] {
  RegisterBoard(QString(), QStringLiteral("frmBoardNotice"));
  RegisterBoard(QStringLiteral("frmBoardFree"), QStringLiteral("frmBoardFree"));
  return true;
}();

}  // namespace
