/*
 * Keeps each opener's store folder in a map beside the shared hand-back registry, both keyed by
 * pFrm. Registration fills the two together, and the registry alone decides whether a key exists.
 */
#include "bulletin/FtpTransferTargets.h"

#include "platform/forms/CallByName.h"

#include <QHash>

namespace ftptransfer {

namespace {
// Built on first use, so openers registering during static initialisation find it ready.
QHash<QString, QString>& StoreFolders() {
  static QHash<QString, QString> folders;
  return folders;
}
}  // namespace

void RegisterOpener(const QString& pFrm, const QString& storeFolder, std::function<void(const Outcome&)> writer) {
  handback::Register<Outcome>(handback::kFtp, pFrm, std::move(writer));  // stops the program on a second key
  StoreFolders().insert(pFrm, storeFolder);
}

bool HasOpener(const QString& pFrm) { return handback::Has(handback::kFtp, pFrm); }

QString StoreFolder(const QString& pFrm) { return HasOpener(pFrm) ? StoreFolders().value(pFrm) : QString(); }

bool HandBack(const QString& pFrm, const Outcome& outcome) { return handback::HandBack(handback::kFtp, pFrm, outcome); }

}  // namespace ftptransfer
