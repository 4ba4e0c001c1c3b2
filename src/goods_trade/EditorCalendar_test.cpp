// The calendar panel of both editors as a user keys it: Enter writes the day
// shown, the arrows move through the month, and any other character key
// closes the panel and leaves the field.
#include "goods_trade/dlgUpdateGoodSale.h"
#include "goods_trade/dlgUpdateGoodStock.h"

#include "goods_trade/GoodsSaleTest.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MonthView.h"

#include <QFrame>
#include <QLineEdit>
#include <QTest>
#include <functional>

namespace {

struct CalendarEditor {
  const char* name;
  std::function<Form*()> open;  // loaded and shown, its panel open on the date field
  std::function<QFrame*(Form*)> panel;
  std::function<MonthView*(Form*)> view;
  std::function<QLineEdit*(Form*)> field;
};

}  // namespace

TEST_F(GoodsSaleTest, TheCalendarsOfTheEditorsFollowTheKeys) {
  const CalendarEditor editors[] = {
      {"sale",
       [] {
         auto& d = forms::Get<dlgUpdateGoodSale>();
         d.Load();
         d.show();
         d.BtnDtSelect_Click(0);
         return static_cast<Form*>(&d);
       },
       [](Form* f) { return static_cast<dlgUpdateGoodSale*>(f)->PlMonthView; },
       [](Form* f) { return static_cast<dlgUpdateGoodSale*>(f)->MonthView; },
       [](Form* f) { return static_cast<dlgUpdateGoodSale*>(f)->txtUpdate(0); }},
      {"stock",
       [] {
         auto& d = forms::Get<dlgUpdateGoodStock>();
         d.Load();
         d.show();
         d.BtnDtSelect_Click();
         return static_cast<Form*>(&d);
       },
       [](Form* f) { return static_cast<dlgUpdateGoodStock*>(f)->PlMonthView; },
       [](Form* f) { return static_cast<dlgUpdateGoodStock*>(f)->MonthView; },
       [](Form* f) { return static_cast<dlgUpdateGoodStock*>(f)->txtUpdate(1); }},
  };
  const struct {
    Qt::Key key;
    bool open;        // the panel still shown
    const char* day;  // the field afterwards
  } keys[] = {
      {Qt::Key_A, false, "2024-03-05"},      {Qt::Key_1, false, "2024-03-05"},
      {Qt::Key_Escape, false, "2024-03-05"}, {Qt::Key_Right, true, "2024-03-05"},
  };
  for (const CalendarEditor& e : editors) {
    for (const auto& k : keys) {
      SCOPED_TRACE(std::string(e.name) + " key " + std::to_string(int(k.key)));
      Form* f = e.open();
      ASSERT_TRUE(e.panel(f)->isVisible());
      QWidget* keyed = e.view(f)->focusProxy() ? e.view(f)->focusProxy() : e.view(f);
      QTest::keyClick(keyed, k.key);
      EXPECT_EQ(e.panel(f)->isVisible(), k.open);
      EXPECT_EQ(e.field(f)->text(), k.day);
      f->Unload();
    }
    // An arrow moves to the next day, Enter writes it and closes.
    Form* f = e.open();
    QWidget* keyed = e.view(f)->focusProxy() ? e.view(f)->focusProxy() : e.view(f);
    QTest::keyClick(keyed, Qt::Key_Right);
    QTest::keyClick(keyed, Qt::Key_Return);
    EXPECT_FALSE(e.panel(f)->isVisible()) << e.name;
    EXPECT_EQ(e.field(f)->text(), "2024-03-06") << e.name;
    f->Unload();
  }
}
