/*
 * Seals credentials with libsodium's secretbox under the key from the installation settings, and
 * opens them again. A sealed text is a prefix followed by the base64 of nonce, authentication tag
 * and ciphertext, and the prefix alone tells it from a clear value. SetupKeyStateFor is the
 * question to ask first, since ProtectSetupSecret throws without a key while UnprotectSetupSecret
 * answers with an empty text.
 */
#include "core/SetupSecrets.h"

#include "core/InstallSettings.h"
#include "database/SetupKey.h"

#include <QByteArray>
#include <sodium.h>

namespace {

// Stored values carry this prefix, so with another one the existing sealed texts would pass for
// clear ones.
const QString kPrefix = QStringLiteral("sbox1:");

bool InitSodium() {
  // sodium_init gives 1 when the library is already initialised, so only a negative result is a
  // failure; the static keeps the first outcome.
  static const bool ok = sodium_init() >= 0;
  return ok;
}

QByteArray InstallationKey() { return database::SetupKeyOf(InstallSettingsFile()); }

// With `plain` null this only tests whether the key fits. A wrong key and altered data look alike:
// the tag does not match and the result is false.
bool Opens(const QByteArray& key, const QString& stored, QString* plain = nullptr) {
  const QByteArray box = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
  const qsizetype header = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
  // Comes before the message is sized, as a shorter box would make that size negative. With a
  // 24-byte nonce and a 16-byte tag, 40 bytes are an empty message and 39 are no box. A missing
  // key fails here too.
  if (key.size() != crypto_secretbox_KEYBYTES || box.size() < header) return false;
  QByteArray message(box.size() - header, '\0');
  const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()), nonce + crypto_secretbox_NONCEBYTES,
                                 quint64(box.size() - crypto_secretbox_NONCEBYTES), nonce,
                                 reinterpret_cast<const unsigned char*>(key.constData())) != 0)
    return false;
  if (plain) *plain = QString::fromUtf8(message);
  return true;
}

}  // namespace

SetupKeyState SetupKeyStateFor(const QString& storedCheck, const QStringList& storedSecrets) {
  const QByteArray key = InstallationKey();
  if (key.isEmpty() || !InitSodium()) return SetupKeyState::Missing;
  if (!storedCheck.trimmed().isEmpty())
    return database::SetupKeyCheck(key) == storedCheck.trimmed() ? SetupKeyState::Ready : SetupKeyState::Different;
  // Without any sealed value nothing contradicts the key, so it counts as Ready.
  for (const QString& stored : storedSecrets)
    if (IsProtectedSetupSecret(stored) && !Opens(key, stored)) return SetupKeyState::Different;
  return SetupKeyState::Ready;
}

QString ThisWorkstationKeyCheck() { return database::SetupKeyCheck(InstallationKey()); }

QString SetupKeyStateText(SetupKeyState state) {
  switch (state) {
    case SetupKeyState::Missing:
      return QStringLiteral("※ 이 컴퓨터에 비밀번호 보호 키(SetupSecretKey)가 없습니다. 저장된 비밀번호는 바꾸지 않고 그대로 둡니다. "
                            "처음 설치한 컴퓨터의 Marrowby.settings에서 키를 받아 넣어 주십시오.");
    case SetupKeyState::Different:
      return QStringLiteral("※ 이 컴퓨터의 비밀번호 보호 키(SetupSecretKey)가 이 업체의 키와 다릅니다. 저장된 비밀번호는 바꾸지 않고 "
                            "그대로 둡니다. 처음 설치한 컴퓨터의 Marrowby.settings에서 키를 받아 넣어 주십시오.");
    case SetupKeyState::Ready:
      break;
  }
  return QString();
}

bool IsProtectedSetupSecret(const QString& stored) { return stored.startsWith(kPrefix); }

QString ProtectSetupSecret(const QString& plain) {
  if (plain.isEmpty()) return plain;
  if (!InitSodium()) throw std::runtime_error("libsodium cannot be initialised");
  const QByteArray key = InstallationKey();
  if (key.isEmpty()) throw std::runtime_error("no credential key in the installation settings");
  const QByteArray message = plain.toUtf8();
  QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
  auto* nonce = reinterpret_cast<unsigned char*>(box.data());
  // Each call draws a new nonce, because repeating one under the same key would break the secrecy.
  // It travels in front of the box for opening, and the same credential sealed twice gives two
  // different texts.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(message.constData()),
                        quint64(message.size()), nonce, reinterpret_cast<const unsigned char*>(key.constData()));
  return kPrefix + QString::fromLatin1(box.toBase64());
}

QString UnprotectSetupSecret(const QString& stored) {
  if (!IsProtectedSetupSecret(stored)) return stored;
  if (!InitSodium()) return QString();
  QString plain;
  return Opens(InstallationKey(), stored, &plain) ? plain : QString();
}
