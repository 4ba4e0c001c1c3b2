// The template filler: opens a template, fills a few cells on every sheet,
// copies the first sheet, leaves the second out and saves the copy.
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
  if (!names.isEmpty() && t.CopySheet(names[0], QStringLiteral("계속 (2)")))
    t.SetText(QStringLiteral("계속 (2)"), 2, 2, QStringLiteral("다음"));
  if (names.size() > 1) t.RemoveSheet(names[1]);
  static const QString out = FuzzFile(nullptr, 0, "-out.xlsx");
  t.SaveAs(out);
  return 0;
}
