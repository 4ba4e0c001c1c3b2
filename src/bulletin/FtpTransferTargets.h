// What the FTP transfer dialog hands back to the window that opened it: the
// rows of the one picker registry (platform/forms/HandBack.h, kind
// handback::kFtp), keyed by the dialog's pFrm. Each opener registers, in its
// own file, the folder of the store its files go to and what a finished
// transfer writes into its own controls:
//
//   static const bool kFtpRows = [] {
//     ftptransfer::RegisterPictureFrame<dlgUpdateCustomer>(
//         "dlgUpdateCustomer", "Customer", [](dlgUpdateCustomer& f) { return f.PlImgSource(0); });
//     return true;
//   }();
//
// Nothing is handed back after a failed or declined transfer.
#pragma once
#include "platform/forms/FormRegistry.h"
#include "platform/forms/HandBack.h"

#include <QObject>
#include <QString>
#include <functional>

namespace ftptransfer {

struct Outcome {
  enum Kind { Uploaded, Deleted };
  Kind kind = Uploaded;
  // Uploaded: where the file now lies on the server, "/Good/20240105_a/a.jpg".
  QString serverFileNm;
  // Deleted: the index of the opener's txtUpdate field that showed the file (pControl).
  int control = 0;
};

// `storeFolder` is the opener's folder of the store ("board", "Good").
void RegisterOpener(const QString& pFrm, const QString& storeFolder, std::function<void(const Outcome&)> writer);
bool HasOpener(const QString& pFrm);
// The opener's store folder; empty for a key nobody registered.
QString StoreFolder(const QString& pFrm);
// Runs the opener's writer; false when the key is unknown.
bool HandBack(const QString& pFrm, const Outcome& outcome);

// An editor whose picture frame keeps the stored picture in its Tag; a
// delete empties nothing there.
template <class F>
void RegisterPictureFrame(const QString& pFrm, const QString& storeFolder, std::function<QObject*(F&)> frame) {
  RegisterOpener(pFrm, storeFolder, [frame](const Outcome& o) {
    if (o.kind != Outcome::Uploaded) return;
    if (F* f = forms::Existing<F>()) frame(*f)->setProperty("Tag", o.serverFileNm);
  });
}

}  // namespace ftptransfer
