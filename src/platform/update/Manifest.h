// The update server's list of files: one text, signed with the vendor's
// Ed25519 key (a detached signature beside it), naming for each file its
// path inside the program folder, its size, its SHA-256 and its version.
//
//   MARROWBY-UPDATE 1
//   product SOFTWARE\Vintrel\Vintrel Norvo렌탈관리
//   notes ReadMe.txt
//   file 2500 <64 hex digits> 1.0.3 bin/Marrowby
//
// The path is the rest of the line, so it may hold blanks. The same text,
// once installed, lies in the program folder and tells what is installed.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

namespace update {

inline constexpr char kManifestName[] = "manifest.txt";
inline constexpr char kSignatureName[] = "manifest.sig";
// The installed manifest, in the program folder.
inline constexpr char kInstalledManifestName[] = "update-manifest.txt";
// The public key's file in the program folder, when the installation
// settings do not hold one (UpdatePublicKey): the key's 32 bytes in base64.
inline constexpr char kPublicKeyFileName[] = "update-key.pub";

struct ManifestEntry {
  QString path;
  qint64 size = 0;
  QByteArray sha256;  // lower-case hex
  QString version;
};

struct Manifest {
  QString product;
  QString notes;  // a file of the program folder, or empty
  QList<ManifestEntry> files;
};

// True for "a/b.txt": relative, "/"-separated, no empty, "." or ".." part,
// no backslash, colon or control character.
bool IsPlainRelativePath(const QString& path);

enum class ParseResult { Ok, Unreadable, BadPath };
// Unreadable for a text that is not a manifest; BadPath when a file or the
// notes name is not a plain relative path, or a path comes twice.
ParseResult ParseManifest(const QByteArray& text, Manifest* manifest);
QByteArray ManifestText(const Manifest& manifest);

// SHA-256 of a file as lower-case hex, empty when it cannot be read.
QByteArray FileSha256(const QString& path);

// Ed25519 (libsodium). Keys and signatures are raw bytes.
bool NewSigningKeys(QByteArray* publicKey, QByteArray* secretKey);
QByteArray SignDetached(const QByteArray& text, const QByteArray& secretKey);
bool VerifyDetached(const QByteArray& text, const QByteArray& signature, const QByteArray& publicKey);

// The installation's update key: the setting UpdatePublicKey, else the file
// kPublicKeyFileName of `programFolder`; empty when neither holds 32 bytes.
QByteArray InstalledPublicKey(const QString& programFolder);

// Describes every file of `folder` (the update manifest and signature
// excepted) at `version`, signs the text with `secretKey` and writes
// manifest.txt and manifest.sig (base64) into the folder. False with
// `error` set when a file cannot be read or a name is not a plain path.
bool WriteSignedManifest(const QString& folder, const QString& product, const QString& version,
                         const QString& notes, const QByteArray& secretKey, QString* error);

}  // namespace update
