#include "Cp949.h"

#include <cerrno>
#include <iconv.h>

namespace cp949 {
namespace {

QByteArray Convert(const char* to, const char* from, const QByteArray& in, bool skipInvalid) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return QByteArray();
  QByteArray out(in.size() * 4 + 16, Qt::Uninitialized);
  char* inp = const_cast<char*>(in.constData());
  size_t inLeft = size_t(in.size());
  char* outp = out.data();
  size_t outLeft = size_t(out.size());
  while (inLeft > 0) {
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != size_t(-1)) break;
    if (errno == EILSEQ || errno == EINVAL) {
      // Skip one input unit; on encoding emit '?' so lengths stay honest.
      const size_t unit = skipInvalid ? 1 : 2;  // UTF-16 units when encoding
      inp += std::min(unit, inLeft);
      inLeft -= std::min(unit, inLeft);
      if (!skipInvalid && outLeft > 0) {
        *outp++ = '?';
        --outLeft;
      }
      if (errno == EINVAL) break;
    } else {
      break;  // E2BIG cannot happen with the buffer above
    }
  }
  out.truncate(int(outp - out.data()));
  iconv_close(cd);
  return out;
}

}  // namespace

QByteArray Encode(const QString& text) {
  QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  return Convert("CP949", "UTF-16LE", utf16, false);
}

QString Decode(const QByteArray& bytes) {
  const QByteArray utf8 = Convert("UTF-8", "CP949", bytes, true);
  return QString::fromUtf8(utf8);
}

int ByteCount(const QString& text) { return int(Encode(text).size()); }

QString Truncate(const QString& text, int maxBytes) {
  if (maxBytes <= 0) return QString();
  int bytes = 0;
  int i = 0;
  while (i < text.size()) {
    const int len = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const int b = ByteCount(text.mid(i, len));
    if (bytes + b > maxBytes) break;
    bytes += b;
    i += len;
  }
  return text.left(i);
}

}  // namespace cp949
