/*
 * Makes a random key, keeps it as base64 in a settings file and stores only a hash of it in the
 * database. InstallSetupKey first settles the key through EnsureSetupKey, which reuses a readable
 * one, and then replaces the stored check in one transaction. The file comes first, so if the
 * database step fails, the next run picks up the same key.
 */
#include "SetupKey.h"

#include "platform/db/Ado.h"
#include "platform/ini/Profile.h"

#include <QFile>
#include <sodium.h>

namespace database {
namespace {

bool InitSodium() {
  // Runs once per process; libsodium returns 1 when already initialised, which counts as success
  // too.
  static const bool ok = sodium_init() >= 0;
  return ok;
}

// Creates a missing file empty, so its permissions can be narrowed before the key is written.
void MakePrivate(const QString& file) {
  if (!QFile::exists(file)) {
    QFile f(file);
    if (f.open(QIODevice::WriteOnly)) f.close();
  }
  QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace

QByteArray SetupKeyOf(const QString& settingsFile) {
  const QString text = profile::GetString(QString::fromLatin1(kSetupKeySection), QString::fromLatin1(kSetupKeyName),
                                          QString(), settingsFile);
  const QByteArray key = QByteArray::fromBase64(text.trimmed().toLatin1());
  // Damaged or shortened text decodes to another length and counts as no key.
  return key.size() == crypto_secretbox_KEYBYTES ? key : QByteArray();
}

QString SetupKeyCheck(const QByteArray& key) {
  if (key.size() != crypto_secretbox_KEYBYTES || !InitSodium()) return QString();
  // A keyed hash of a fixed text: it tells keys apart and gives the key away to no one.
  static const QByteArray kText("Marrowby setup key check");
  // 32 bytes, stored as 44 base64 characters.
  unsigned char out[32];
  crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(kText.constData()), size_t(kText.size()),
                     reinterpret_cast<const unsigned char*>(key.constData()), size_t(key.size()));
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(out), sizeof out).toBase64());
}

bool EnsureSetupKey(const QString& settingsFile, QByteArray* key, QString* error) {
  if (!InitSodium()) {
    if (error) *error = QStringLiteral("libsodium cannot be initialised");
    return false;
  }
  QByteArray k = SetupKeyOf(settingsFile);
  if (k.isEmpty()) {
    k.resize(crypto_secretbox_KEYBYTES);
    randombytes_buf(k.data(), size_t(k.size()));
    MakePrivate(settingsFile);
    // Reading the key back catches a write that reports success but leaves something else.
    if (!profile::WriteString(QString::fromLatin1(kSetupKeySection), QString::fromLatin1(kSetupKeyName),
                              QString::fromLatin1(k.toBase64()), settingsFile) ||
        SetupKeyOf(settingsFile) != k) {
      if (error) *error = QStringLiteral("cannot write %1").arg(settingsFile);
      return false;
    }
    MakePrivate(settingsFile);
  }
  if (key) *key = k;
  return true;
}

bool InstallSetupKey(adodb::Connection& conn, const QString& settingsFile, QString* error) {
  QByteArray key;
  if (!EnsureSetupKey(settingsFile, &key, error)) return false;
  try {
    conn.Open();
    conn.BeginTrans();
    // Delete and insert share the transaction, leaving exactly one row after a commit.
    conn.Execute(QStringLiteral("DELETE FROM SetupKeyCheck"));
    conn.Execute(QStringLiteral("INSERT INTO SetupKeyCheck (KeyCheck) VALUES (?)"), {SetupKeyCheck(key)});
    conn.CommitTrans();
    conn.Close();
    return true;
  } catch (const adodb::DbError& e) {
    conn.RollbackTrans();
    conn.Close();
    if (error) *error = e.Description();
    return false;
  }
}

}  // namespace database
