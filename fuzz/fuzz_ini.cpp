// The INI reader: sections, keys and values of a cp949 file (a few of each:
// every read goes through the same parse), and a write
// back into it.
#include "FuzzFile.h"
#include "platform/ini/Cp949.h"
#include "platform/ini/Profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString file = FuzzFile(data, size, ".ini");
  const QStringList sections = profile::Sections(file);
  for (int i = 0; i < sections.size() && i < 4; ++i) {
    const QStringList keys = profile::Keys(sections[i], file);
    for (int k = 0; k < keys.size() && k < 4; ++k) (void)profile::GetString(sections[i], keys[k], QString(), file);
  }
  (void)profile::GetString(QStringLiteral("VIEW"), QStringLiteral("Col1"), QStringLiteral("d"), file);
  profile::WriteString(QStringLiteral("설정"), QStringLiteral("키"), QStringLiteral("값"), file);
  (void)cp949::Truncate(cp949::Decode(QByteArray(reinterpret_cast<const char*>(data), int(size))), 20);
  return 0;
}
