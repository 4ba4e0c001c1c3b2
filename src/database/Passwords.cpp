/*
 * Hashes, checks and generates passwords with libsodium; each function that calls the library goes
 * through Init first.
 */
#include "Passwords.h"

#include <sodium.h>

namespace database {
namespace {
void Init() {
  // The static runs sodium_init once per process; it returns 1 when the library was already
  // initialised, hence >= 0.
  static const bool ok = sodium_init() >= 0;
  if (!ok) throw std::runtime_error("libsodium cannot be initialised");
}
}  // namespace

QString HashPassword(const QString& password) {
  Init();
  const QByteArray pw = password.toUtf8();
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw std::runtime_error("out of memory while hashing a password");
  // The text is zero-terminated ASCII and carries its own salt and cost limits, so verifying needs
  // nothing else stored.
  return QString::fromLatin1(out);
}

bool VerifyPassword(const QString& hash, const QString& password) {
  Init();
  // A stored value in another form never verifies, even if it equals the password.
  if (!IsPasswordHash(hash)) return false;
  const QByteArray h = hash.toLatin1();
  const QByteArray pw = password.toUtf8();
  return crypto_pwhash_str_verify(h.constData(), pw.constData(), quint64(pw.size())) == 0;
}

bool IsPasswordHash(const QString& stored) { return stored.startsWith(QLatin1String("$argon2id$")); }

QString GeneratePassword(int length) {
  Init();
  static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  QString out;
  // The - 1 leaves out the terminating zero: 56 characters, indexes 0 to 55, drawn without bias.
  for (int i = 0; i < length; ++i) out += QLatin1Char(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]);
  return out;
}

}  // namespace database
