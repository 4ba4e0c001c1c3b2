#include "bulletin/FtpTransferTargets.h"

#include "platform/forms/CallByName.h"

namespace ftptransfer {

void RegisterOpener(const QString& pFrm, std::function<void(const Outcome&)> writer) {
  handback::Register<Outcome>(handback::kFtp, pFrm, std::move(writer));
}

bool HasOpener(const QString& pFrm) { return handback::Has(handback::kFtp, pFrm); }

bool HandBack(const QString& pFrm, const Outcome& outcome) { return handback::HandBack(handback::kFtp, pFrm, outcome); }

}  // namespace ftptransfer
