/*
 * Seals credentials into text with libsodium's secretbox and opens them again, using a key held in
 * the install settings. A sealed value is the prefix followed by base64 of nonce, MAC and
 * ciphertext. Sealing creates the key when none of the right length is stored, while opening only
 * reads it. Opening yields an empty string when the key or the box does not fit.
 */
#include "SetupSecrets.h"

#include "core/InstallSettings.h"

#include <QByteArray>
#include <sodium.h>

namespace {

const QString kPrefix = QStringLiteral("sbox1:");
const QString kKeySetting = QStringLiteral("SetupSecretKey");

bool InitSodium() {
  static const bool ok = sodium_init() >= 0;
  return ok;
}

// With create false the decoded bytes come back at whatever length they have, so the caller must
// check the size before passing them to libsodium.
QByteArray InstallationKey(bool create) {
  QByteArray key = QByteArray::fromBase64(InstallSetting(kKeySetting).toLatin1());
  if (key.size() == crypto_secretbox_KEYBYTES || !create) return key;
  key.resize(crypto_secretbox_KEYBYTES);
  randombytes_buf(key.data(), size_t(key.size()));
  SetInstallSetting(kKeySetting, QString::fromLatin1(key.toBase64()));
  return key;
}

}  // namespace

bool IsProtectedSetupSecret(const QString& stored) { return stored.startsWith(kPrefix); }

QString ProtectSetupSecret(const QString& plain) {
  if (plain.isEmpty()) return plain;
  if (!InitSodium()) throw std::runtime_error("libsodium cannot be initialised");
  const QByteArray key = InstallationKey(true);
  const QByteArray message = plain.toUtf8();
  // The nonce takes 24 bytes and the MAC 16, so a 5-byte message gives a 45-byte box.
  QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
  auto* nonce = reinterpret_cast<unsigned char*>(box.data());
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(message.constData()),
                        quint64(message.size()), nonce, reinterpret_cast<const unsigned char*>(key.constData()));
  return kPrefix + QString::fromLatin1(box.toBase64());
}

QString UnprotectSetupSecret(const QString& stored) {
  // Text without the prefix was stored unsealed and is returned as it is.
  if (!IsProtectedSetupSecret(stored)) return stored;
  if (!InitSodium()) return QString();
  const QByteArray key = InstallationKey(false);
  const QByteArray box = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
  const qsizetype header = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
  if (key.size() != crypto_secretbox_KEYBYTES || box.size() < header) return QString();
  QByteArray message(box.size() - header, '\0');
  const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()), nonce + crypto_secretbox_NONCEBYTES,
                                 quint64(box.size() - crypto_secretbox_NONCEBYTES), nonce,
                                 reinterpret_cast<const unsigned char*>(key.constData())) != 0)
    return QString();
  return QString::fromUtf8(message);
}
