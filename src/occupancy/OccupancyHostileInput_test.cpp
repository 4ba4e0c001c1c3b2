// Hostile text in the occupancy boards' search and the schedule editor's
// fields: nothing is written that should not be, wildcards match literally,
// nothing crashes.
#include "occupancy/OccupancyBoardTest.h"
#include "occupancy/dlgUpdateMonth.h"
#include "occupancy/frmCurOrder.h"
#include "occupancy/frmCurOrderMonth.h"
#include "occupancy/frmCurOrderTime.h"
#include "tests/support/HostileInput.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using testsupport::kPlainName;
using testsupport::kWildName;

namespace {

class OccupancyHostileInputTest : public HostileInputOn<OccupancyBoardTest> {
 protected:
  void TearDown() override {
    if (Form* f = forms::Find("dlgUpdateMonth")) f->Unload();
    HostileInputOn<OccupancyBoardTest>::TearDown();
  }
};

TEST_F(OccupancyHostileInputTest, TheBoardsTakeAnySearchTextLiterally) {
  for (const QString& name : {kWildName, kPlainName}) {
    const qint64 good = AddGood(name, {}, QStringLiteral("0"), name);
    Exec("UPDATE Good_Sub SET GoodMNo = ?, SerialNo = ? WHERE GoodCd = ?", {name, name, good});
  }
  // By the name, the management number, the serial number and the bar code.
  SearchEachField<frmCurOrder>({0, 1, 2, 3});
  SearchEachField<frmCurOrderTime>({0, 1, 2, 3});
  SearchEachField<frmCurOrderMonth>({0, 1, 2, 3});
}

// A new entry with a subject and a content, so that only the field under
// test can refuse.
TEST_F(OccupancyHostileInputTest, TheScheduleEditorStoresItsTextsAsItsFieldsHoldThem) {
  const auto open = [](int field) -> QWidget* {
    auto& d = forms::Get<dlgUpdateMonth>();
    d.Load();
    d.pboolAdd = true;
    d.txtUpdate(1)->setText(QStringLiteral("점검"));
    d.txtUpdate2->setPlainText(QStringLiteral("카메라 점검"));
    return field == 1 ? static_cast<QWidget*>(d.txtUpdate(1)) : field == 2 ? d.txtUpdate2 : d.txtUpdate3;
  };
  const auto save = [] { forms::Get<dlgUpdateMonth>().BtnFunc_Click(0); };
  const auto close = [] {
    if (Form* f = forms::Find("dlgUpdateMonth")) f->Unload();
  };
  for (const auto& [field, column] : {std::pair{1, "SubJect"}, std::pair{2, "MContent"}, std::pair{3, "MResult"}}) {
    SCOPED_TRACE(column);
    const int i = field;
    SaveEach({[&open, i] { return open(i); }, save, close, "DaysMonth", QString::fromLatin1(column), "MonthID"});
  }
}

}  // namespace
