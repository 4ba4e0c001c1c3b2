// The updater's reading of the server's list: the first line is the
// signature (base64), the rest the manifest text. No text verifies under a
// signature that is not its own; a manifest read as good names only plain
// paths inside the program folder, once each, and writes back as itself.
#include "platform/update/Manifest.h"

#include <QDir>
#include <QSet>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sodium.h>

namespace {

// The corpus's key pair, from a fixed seed (make_corpus signs with it).
const QByteArray& FuzzPublicKey() {
  static const QByteArray key = [] {
    unsigned char seed[crypto_sign_SEEDBYTES] = {};
    for (size_t i = 0; i < sizeof seed; ++i) seed[i] = static_cast<unsigned char>(i * 7 + 1);
    QByteArray pub(crypto_sign_PUBLICKEYBYTES, '\0');
    unsigned char secret[crypto_sign_SECRETKEYBYTES];
    if (sodium_init() < 0 ||
        crypto_sign_seed_keypair(reinterpret_cast<unsigned char*>(pub.data()), secret, seed) != 0)
      abort();
    return pub;
  }();
  return key;
}

void CheckRead(const update::Manifest& m) {
  QSet<QString> seen;
  for (const update::ManifestEntry& e : m.files) {
    if (!update::IsPlainRelativePath(e.path) || seen.contains(e.path)) abort();
    seen.insert(e.path);
    if (!QDir::cleanPath(QStringLiteral("/p/") + e.path).startsWith(QLatin1String("/p/"))) abort();
    if (e.size < 0 || QByteArray::fromHex(e.sha256).size() != 32) abort();
  }
  if (!m.notes.isEmpty() && !update::IsPlainRelativePath(m.notes)) abort();
  if (m.version.isEmpty() || m.sequence < 0) abort();
  update::Manifest again;
  if (update::ParseManifest(update::ManifestText(m), &again) != update::ParseResult::Ok) abort();
  if (again.files.size() != m.files.size() || update::CompareReleases(again, m) != 0) abort();
  for (qsizetype i = 0; i < m.files.size(); ++i) {
    const update::ManifestEntry &a = m.files[i], &b = again.files[i];
    if (a.path != b.path || a.size != b.size || a.sha256 != b.sha256 || a.program != b.program) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
  const qsizetype eol = input.indexOf('\n');
  const QByteArray signature = QByteArray::fromBase64(input.left(eol < 0 ? 0 : eol).trimmed());
  QByteArray text = eol < 0 ? input : input.mid(eol + 1);

  if (update::VerifyDetached(text, signature, FuzzPublicKey())) {
    // Only the corpus's own signed texts get here: any change must fail.
    if (text.isEmpty()) abort();
    QByteArray changed = text;
    changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 1);
    if (update::VerifyDetached(changed, signature, FuzzPublicKey())) abort();
  }

  update::Manifest m;
  if (update::ParseManifest(text, &m) == update::ParseResult::Ok) CheckRead(m);
  return 0;
}
