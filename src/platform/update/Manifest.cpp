/*
 * Writes, signs, checks and reads the text list of files that makes up a release.
 * WriteSignedManifest() hashes a folder's files, has ManifestText() turn them into lines and
 * stores the list with its signature. For the way back, InstalledPublicKey() supplies the key,
 * VerifyDetached() checks the signature over the exact bytes and ParseManifest() rebuilds the
 * Manifest. ParseManifest() does not look at the signature, so a caller has to verify the same
 * bytes itself.
 */
#include "Manifest.h"

#include "platform/ini/ProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QVersionNumber>

#include <sodium.h>

namespace update {
namespace {

constexpr char kManifestMagic[] = "MARROWBY-UPDATE 2";

bool SodiumReady() {
  // sodium_init() gives 1 when the library was already started, so only a negative result is a
  // failure. The static keeps the first outcome, failure included.
  static const bool ok = sodium_init() >= 0;
  return ok;
}

bool WriteWhole(const QString& path, const QByteArray& bytes) {
  QSaveFile f(path);
  // Only commit() puts the new file in place; after a failed or short write the old one stands.
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

// Dotted numbers only: "2", "2.0", "10.4.1".
QVersionNumber ReleaseVersion(const QString& text) {
  qsizetype end = 0;
  const QVersionNumber v = QVersionNumber::fromString(text, &end);
  // fromString() stops at the first character it cannot use: for "2.0-beta" end is 3 of 8, so the
  // text is refused.
  return (v.isNull() || end != text.size()) ? QVersionNumber() : v;
}

}  // namespace

int CompareReleases(const Manifest& a, const Manifest& b) {
  // 2.0 and 2.0.0 are one version.
  const int byVersion =
      QVersionNumber::compare(ReleaseVersion(a.version).normalized(), ReleaseVersion(b.version).normalized());
  // Parts compare as numbers, so 10.4 is above 9.9; the sequence decides only between equal
  // versions.
  if (byVersion != 0) return byVersion;
  return a.sequence < b.sequence ? -1 : a.sequence > b.sequence ? 1 : 0;
}

// Unreadable returns at once and can leave the manifest partly filled. A bad path is only noted
// and reading goes on, so a malformed line further down still yields Unreadable.
ParseResult ParseManifest(const QByteArray& text, Manifest* manifest) {
  *manifest = Manifest();
  const QStringList lines = QString::fromUtf8(text).split(u'\n');
  if (lines.isEmpty() || lines.first().trimmed() != QLatin1String(kManifestMagic)) return ParseResult::Unreadable;
  bool badPath = false, haveSequence = false;
  QSet<QString> seen;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    QString line = lines.at(i);
    if (line.endsWith(u'\r')) line.chop(1);
    if (line.isEmpty()) continue;
    const QString word = line.section(u' ', 0, 0);
    const QString rest = line.section(u' ', 1);
    if (word == QLatin1String("product")) {
      manifest->product = rest;
    } else if (word == QLatin1String("version")) {
      if (ReleaseVersion(rest).isNull()) return ParseResult::Unreadable;
      manifest->version = rest;
    } else if (word == QLatin1String("sequence")) {
      bool ok = false;
      manifest->sequence = rest.toLongLong(&ok);
      if (!ok || manifest->sequence < 0) return ParseResult::Unreadable;
      // 0 is a valid sequence, so the number alone cannot show whether the line was there.
      haveSequence = true;
    } else if (word == QLatin1String("notes")) {
      manifest->notes = rest;
      if (!rest.isEmpty() && !IsPlainRelativePath(rest)) badPath = true;
    } else if (word == QLatin1String("file")) {
      ManifestEntry e;
      bool ok = false;
      e.size = line.section(u' ', 1, 1).toLongLong(&ok);
      e.sha256 = line.section(u' ', 2, 2).toLatin1();
      const QString mode = line.section(u' ', 3, 3);
      e.program = mode == QLatin1String("0755");
      // The path comes last and takes the rest of the line, so it may contain spaces.
      e.path = line.section(u' ', 4);
      if (!ok || e.size < 0 || e.sha256.size() != 64 || QByteArray::fromHex(e.sha256).size() != 32 ||
          (!e.program && mode != QLatin1String("0644")))
        return ParseResult::Unreadable;
      // A path listed twice is reported as a bad path too.
      if (!IsPlainRelativePath(e.path) || seen.contains(e.path)) badPath = true;
      seen.insert(e.path);
      manifest->files.append(e);
    } else {
      return ParseResult::Unreadable;
    }
  }
  if (manifest->version.isEmpty() || !haveSequence) return ParseResult::Unreadable;
  return badPath ? ParseResult::BadPath : ParseResult::Ok;
}

// These bytes are what gets signed, so any change in order or spacing gives a text that older
// signatures no longer fit.
QByteArray ManifestText(const Manifest& manifest) {
  QByteArray out = QByteArray(kManifestMagic) + '\n';
  out += "product " + manifest.product.toUtf8() + '\n';
  out += "version " + manifest.version.toUtf8() + '\n';
  out += "sequence " + QByteArray::number(manifest.sequence) + '\n';
  if (!manifest.notes.isEmpty()) out += "notes " + manifest.notes.toUtf8() + '\n';
  for (const ManifestEntry& e : manifest.files)
    out += "file " + QByteArray::number(e.size) + ' ' + e.sha256 + (e.program ? " 0755 " : " 0644 ") + e.path.toUtf8() +
           '\n';
  return out;
}

bool NewSigningKeys(QByteArray* publicKey, QByteArray* secretKey) {
  if (!SodiumReady()) return false;
  publicKey->resize(crypto_sign_PUBLICKEYBYTES);
  secretKey->resize(crypto_sign_SECRETKEYBYTES);
  return crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey->data()),
                             reinterpret_cast<unsigned char*>(secretKey->data())) == 0;
}

QByteArray SignDetached(const QByteArray& text, const QByteArray& secretKey) {
  // libsodium gets a bare pointer and reads a fixed number of bytes, so a key of another length
  // has to be stopped here.
  if (!SodiumReady() || secretKey.size() != crypto_sign_SECRETKEYBYTES) return QByteArray();
  QByteArray sig(crypto_sign_BYTES, '\0');
  if (crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                           reinterpret_cast<const unsigned char*>(text.constData()), quint64(text.size()),
                           reinterpret_cast<const unsigned char*>(secretKey.constData())) != 0)
    return QByteArray();
  return sig;
}

bool VerifyDetached(const QByteArray& text, const QByteArray& signature, const QByteArray& publicKey) {
  // Both must be raw bytes; the signature file holds Base64, to be decoded first.
  if (!SodiumReady() || signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES)
    return false;
  return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                     reinterpret_cast<const unsigned char*>(text.constData()), quint64(text.size()),
                                     reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

QByteArray InstalledPublicKey(const QString& programFolder) {
  QByteArray text = profile::InstallSettingValue(QStringLiteral("UpdatePublicKey")).toLatin1();
  // The file is read only when the setting is blank. A setting that is filled in but malformed
  // gives an empty key, not the file's.
  if (text.trimmed().isEmpty()) {
    QFile f(programFolder + u'/' + QLatin1String(kPublicKeyFileName));
    if (f.open(QIODevice::ReadOnly)) text = f.read(200);
  }
  const QByteArray key = QByteArray::fromBase64(text.trimmed());
  // VerifyDetached() refuses an empty key by its length, so without a key no signature passes.
  return key.size() == crypto_sign_PUBLICKEYBYTES ? key : QByteArray();
}

bool WriteSignedManifest(const QString& folder, const QString& product, const QString& version, qint64 sequence,
                         const QString& notes, const QByteArray& secretKey, QString* error) {
  if (ReleaseVersion(version).isNull() || sequence < 0) {
    *error = QStringLiteral("the version must be dotted numbers and the sequence a number: ") + version;
    return false;
  }
  Manifest m;
  m.product = product;
  m.version = version;
  m.sequence = sequence;
  m.notes = notes;
  // Absolute, so that each file's path comes out relative to the folder
  // whatever the folder was given as.
  const QDir root(QFileInfo(folder).absoluteFilePath());
  QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  QStringList paths;
  while (it.hasNext()) paths.append(root.relativeFilePath(it.next()));
  // The iterator promises no order; sorting gives the same text for the same files.
  paths.sort();
  for (const QString& path : paths) {
    // Left by an earlier run in this folder; they cannot list themselves.
    if (path == QLatin1String(kManifestName) || path == QLatin1String(kSignatureName)) continue;
    if (!IsPlainRelativePath(path)) {
      *error = QStringLiteral("not a plain path: ") + path;
      return false;
    }
    ManifestEntry e;
    e.path = path;
    e.size = QFileInfo(root.filePath(path)).size();
    e.sha256 = FileSha256(root.filePath(path));
    e.program = QFileInfo(root.filePath(path)).permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeUser);
    // An empty file still has a hash of 64 digits, so an empty result means the reading failed.
    if (e.sha256.isEmpty()) {
      *error = QStringLiteral("cannot read ") + path;
      return false;
    }
    m.files.append(e);
  }
  if (!notes.isEmpty() && !IsPlainRelativePath(notes)) {
    *error = QStringLiteral("not a plain path: ") + notes;
    return false;
  }
  const QByteArray text = ManifestText(m);
  // Signed before anything is written, so a key that cannot sign leaves the folder as it was.
  const QByteArray sig = SignDetached(text, secretKey);
  if (sig.isEmpty()) {
    *error = QStringLiteral("the secret key cannot sign");
    return false;
  }
  if (!WriteWhole(root.filePath(QLatin1String(kManifestName)), text) ||
      !WriteWhole(root.filePath(QLatin1String(kSignatureName)), sig.toBase64() + '\n')) {
    *error = QStringLiteral("cannot write the manifest into ") + folder;
    return false;
  }
  return true;
}

}  // namespace update
