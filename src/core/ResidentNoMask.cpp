#include "core/ResidentNoMask.h"

#include "platform/grid/Spread.h"

QString ListResidentNo(const QString& number) {
  const QString t = number.trimmed();
  QString digits;
  for (QChar c : t)
    if (c.isDigit()) digits += c;
  // Only a resident number has 13 digits and is written with at most its one dash.
  if (digits.size() != 13 || t.size() - digits.size() > 1) return number;
  return digits.left(6) + u'-' + digits.mid(6, 1) + QStringLiteral("******");
}

void MaskListResidentNoColumn(Spread* grid, int col) {
  if (!grid) return;
  for (int r = 1; r <= grid->MaxRows(); ++r) {
    const QString shown = grid->GetText(col, r);
    const QString masked = ListResidentNo(shown);
    if (masked != shown) grid->SetText(col, r, masked);
  }
}
