#include "Cp949.h"

#include <cerrno>
#include <iconv.h>

namespace cp949 {
namespace {

// Opening a converter loads glibc's gconv module each time, which cost more
// than the conversion itself: each thread keeps its two converters open.
struct Converter {
  iconv_t cd;
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~Converter() {
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
};

// Decoding skips a bad byte; encoding writes '?' for a character cp949 lacks.
QByteArray Convert(iconv_t cd, const QByteArray& in, bool skipInvalid) {
  if (cd == reinterpret_cast<iconv_t>(-1)) return QByteArray();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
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
  return out;
}

}  // namespace

QByteArray Encode(const QString& text) {
  QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  thread_local Converter encoder("CP949", "UTF-16LE");
  return Convert(encoder.cd, utf16, false);
}

QString Decode(const QByteArray& bytes) {
  thread_local Converter decoder("UTF-8", "CP949");
  const QByteArray utf8 = Convert(decoder.cd, bytes, true);
  return QString::fromUtf8(utf8);
}

int ByteCount(const QString& text) {
  for (QChar c : text)
    if (c.unicode() >= 0x80) return int(Encode(text).size());
  return int(text.size());  // plain ASCII: one byte each
}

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
