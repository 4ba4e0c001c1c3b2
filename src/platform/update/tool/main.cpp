// Writes and signs the update server's manifest for a folder of files.
//
//   update-manifest keys <public-key-file> <secret-key-file>
//   update-manifest sign <secret-key-file> <folder> <version> <sequence> [notes-file]
//
// The version is dotted numbers; the sequence a number larger than that of
// every release signed before (an installation refuses a lower one). A file
// with an execute bit is listed as a program (mode 0755), any other as data.
//
// The public key's file goes beside the installed programs as
// update-key.pub (or its text into the setting UpdatePublicKey); the
// secret key stays with whoever publishes updates.
#include "platform/update/Manifest.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

namespace {

constexpr char kManifestProduct[] = "SOFTWARE\\Vintrel\\Vintrel Norvo렌탈관리";

int Usage() {
  std::fprintf(stderr,
               "usage: update-manifest keys <public-key-file> <secret-key-file>\n"
               "       update-manifest sign <secret-key-file> <folder> <version> <sequence> [notes-file]\n");
  return 2;
}

bool WriteKey(const QString& path, const QByteArray& key, bool secret) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (secret) f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  f.write(key.toBase64() + '\n');
  return f.commit();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() == 3 && args.at(0) == QLatin1String("keys")) {
    QByteArray pub, sec;
    if (!update::NewSigningKeys(&pub, &sec) || !WriteKey(args.at(1), pub, false) || !WriteKey(args.at(2), sec, true)) {
      std::fprintf(stderr, "update-manifest: cannot write the keys\n");
      return 1;
    }
    return 0;
  }
  if ((args.size() == 5 || args.size() == 6) && args.at(0) == QLatin1String("sign")) {
    QFile keyFile(args.at(1));
    if (!keyFile.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "update-manifest: cannot read the secret key\n");
      return 1;
    }
    const QByteArray secret = QByteArray::fromBase64(keyFile.readAll().trimmed());
    bool numeric = false;
    const qint64 sequence = args.at(4).toLongLong(&numeric);
    if (!numeric) return Usage();
    QString error;
    if (!update::WriteSignedManifest(args.at(2), QString::fromUtf8(kManifestProduct), args.at(3), sequence,
                                     args.size() == 6 ? args.at(5) : QString(), secret, &error)) {
      std::fprintf(stderr, "update-manifest: %s\n", qPrintable(error));
      return 1;
    }
    return 0;
  }
  return Usage();
}
