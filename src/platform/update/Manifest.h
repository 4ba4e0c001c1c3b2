// The update server's list of files: one text, signed with the vendor's
// Ed25519 key (a detached signature beside it), naming the release's version
// and a sequence number that grows with every release signed, and for each
// file its size, its SHA-256, its mode (0755 a program, 0644 data) and its
// path inside the program folder.
//
//   MARROWBY-UPDATE 2
//   product SOFTWARE\Vintrel\Vintrel Norvo렌탈관리
//   version 1.0.3
//   sequence 17
//   notes ReadMe.txt
//   file 2500 <64 hex digits> 0755 bin/Marrowby
//
// The path is the rest of the line, so it may hold blanks. The same text,
// once installed, lies in the program folder and tells what is installed:
// a signed list older than it (a lower version or sequence) is refused, so
// an old release that was validly signed once cannot be brought back.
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

// Largest manifest and signature texts read from the server.
inline constexpr qint64 kMaxManifestBytes = qint64(4) << 20;
inline constexpr qint64 kMaxSignatureBytes = 1024;

struct ManifestEntry {
  QString path;
  qint64 size = 0;
  QByteArray sha256;  // lower-case hex
  bool program = false;  // mode 0755, else 0644
};

struct Manifest {
  QString product;
  QString version;      // dotted numbers, "2.0.1"
  qint64 sequence = 0;  // grows with every release signed
  QString notes;  // a file of the program folder, or empty
  QList<ManifestEntry> files;
};

// Negative, 0 or positive as `a` is older than, the same release as, or
// newer than `b`: by version, then by sequence.
int CompareReleases(const Manifest& a, const Manifest& b);

// True for "a/b.txt": relative, "/"-separated, no empty, "." or ".." part,
// no backslash, colon or control character.
bool IsPlainRelativePath(const QString& path);

enum class ParseResult { Ok, Unreadable, BadPath };
// Unreadable for a text that is not a manifest (no version of dotted
// numbers, no sequence, a mode other than 0755 or 0644); BadPath when a file
// or the notes name is not a plain relative path, or a path comes twice.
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
// excepted; a file with an execute bit is a program) as release `version`
// with `sequence`, signs the text with `secretKey` and writes manifest.txt
// and manifest.sig (base64) into the folder. False with `error` set when a
// file cannot be read, a name is not a plain path or the version is not
// dotted numbers.
bool WriteSignedManifest(const QString& folder, const QString& product, const QString& version, qint64 sequence,
                         const QString& notes, const QByteArray& secretKey, QString* error);

}  // namespace update
