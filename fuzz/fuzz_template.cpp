// The template filler: opens a template, fills a few cells on every sheet and
// saves the copy.
#include "FuzzFile.h"
#include "platform/workbook/TemplateFiller.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  workbook::TemplateFiller t;
  if (!t.Open(FuzzFile(data, size, ".xlsx"))) return 0;
  const QStringList names = t.SheetNames();
  for (int i = 0; i < names.size() && i < 4; ++i) {
    (void)t.Text(names[i], 1, 1);
    t.SetText(names[i], 1, 1, QStringLiteral("채움"));
    t.SetNumber(names[i], 3, 2, 1234.5);
    t.SetText(names[i], 2, 1, QString());
  }
  static const QString out = FuzzFile(nullptr, 0, "-out.xlsx");
  t.SaveAs(out);
  return 0;
}
