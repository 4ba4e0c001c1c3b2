// What the scripted roads and the roads on a display share: the check that
// every screen on the road is a real one, finding rows in the lists, and the
// printed copy read back.
#pragma once
#include "documents/PrintTemplates.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "platform/workbook/WorkbookReader.h"
#include "tests/support/FakeForm.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace roadkit {

// Fails the test when a stand-in screen comes up while it lives, or a
// screen the road needs says it is not installed.
class RealScreensOnly {
 public:
  RealScreensOnly() : made_(FakeForm::Made()) {}
  ~RealScreensOnly() {
    EXPECT_EQ(FakeForm::Made(), made_) << "a stand-in screen came up on the road";
    for (Form* f : forms::LoadedForms())
      EXPECT_EQ(qobject_cast<FakeForm*>(f), nullptr) << f->objectName().toStdString() << " is a stand-in";
  }
  // The texts the user was shown; none may say a screen is missing.
  static void CheckShown(const QStringList& texts) {
    for (const QString& t : texts)
      EXPECT_FALSE(t.contains(QStringLiteral("아직 설치되지 않았습니다"))) << t.toStdString();
  }
  RealScreensOnly(const RealScreensOnly&) = delete;
  RealScreensOnly& operator=(const RealScreensOnly&) = delete;

 private:
  int made_;
};

// The row of a list whose column `col` holds the key; 0 when none.
inline int RowOfKey(Spread* s, qint64 key, int col = 1) {
  for (int r = 1; r <= s->MaxRows(); ++r)
    if (s->GetText(col, r).trimmed().remove(u',').toLongLong() == key) return r;
  return 0;
}

// The row of a list whose column `col` reads `text`; 0 when none.
inline int RowOfText(Spread* s, int col, const QString& text) {
  for (int r = 1; r <= s->MaxRows(); ++r)
    if (s->GetText(col, r).trimmed() == text) return r;
  return 0;
}

// The amount a panel shows ("수입 합계 : 45,000 원" gives 45000).
inline qint64 PanelAmount(const QString& text) {
  const auto m = QRegularExpression(QStringLiteral("(-?[0-9][0-9,]*)")).match(text.section(u':', 1));
  return m.hasMatch() ? m.captured(1).remove(u',').toLongLong() : 0;
}

// A cell of a printed copy's sheet, by its address ("D10").
inline QString PrintedCell(const QString& path, const QString& sheet, const char* address) {
  workbook::WorkbookReader reader;
  workbook::SheetData data;
  if (!reader.Open(path) || !reader.ReadSheet(sheet, data)) {
    ADD_FAILURE() << "cannot read " << path.toStdString();
    return {};
  }
  int row = 0, col = 0;
  documents::CellAddress(address, &row, &col);
  return data.Text(row, col);
}

// The demo business's monthly rental that is out, whose month is not billed yet.
inline constexpr char kDemoMonthlyRentalSql[] = "SELECT RentKey FROM RentOrder WHERE RType = '1' AND RStatus = '1'";
// The payment means the roads pay by, and its code.
inline constexpr char kRoadMeansNm[] = "계좌입금";
inline constexpr char kRoadMeansCd[] = "63";

}  // namespace roadkit
