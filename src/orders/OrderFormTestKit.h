// What the order form's tests do alike: open a new order as a user fills it,
// lay out the goods grid as the goods selection leaves it, and close the form
// without its closing question. For tests only.
#pragma once
#include "billing/frmRenterDelay.h"
#include "core/Globals.h"
#include "core/OrderFormOpening.h"
#include "orders/dlgUpdateOrderStep1.h"
#include "orders/dlgUpdateOrderStep2.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"
#include "tests/support/MarrowbyTest.h"

#include <QLineEdit>
#include <QList>
#include <QString>
#include <utility>

namespace orderformtest {

struct Period {
  QString startDay, startHour, startMinute, endDay, endHour, endMinute;
};

// `list` hears of the saves of the order form `form` as a list that opens
// it does: its refresh runs.
inline void ConnectList(Form& form, Form& list) {
  orderform::ConnectOpener(&form, &list, [&list](const QString&) { forms::Call(&list, "BtnSerch_Click"); });
}

// A new order form opened from `opener` (none: empty), nothing typed yet.
inline dlgUpdateOrderStep2& OpenBlank(const QString& opener = QString()) {
  auto& f = forms::Get<dlgUpdateOrderStep2>();
  f.pboolAdd = true;
  f.pFrm = opener;
  f.Load();
  f.ShowModeless();
  return f;
}

// A new order opened from `opener` for `customer` over `period`, typed while
// the form's change handlers stay quiet, as a user's finished input reads.
inline dlgUpdateOrderStep2& OpenNew(const QString& opener, const QString& customer, const Period& period) {
  auto& f = OpenBlank(opener);
  gBusy = -1;
  f.txtUpdate(2)->setText(customer);
  const QString start[3] = {period.startDay, period.startHour, period.startMinute};
  const QString end[3] = {period.endDay, period.endHour, period.endMinute};
  for (int i = 0; i < 3; ++i) {
    f.txtSDt(i)->setText(start[i]);
    f.txtEDt(i)->setText(end[i]);
  }
  gBusy = 0;
  return f;
}

// The goods selection shown on its own with `period` typed quietly into its
// six boxes.
inline dlgUpdateOrderStep1& OpenGoodsSelection(const Period& period) {
  auto& d = forms::Get<dlgUpdateOrderStep1>();
  d.Load();
  d.ShowModeless();
  gBusy = -1;
  const QString start[3] = {period.startDay, period.startHour, period.startMinute};
  const QString end[3] = {period.endDay, period.endHour, period.endMinute};
  for (int i = 0; i < 3; ++i) {
    d.txtSDt(i)->setText(start[i]);
    d.txtEDt(i)->setText(end[i]);
  }
  gBusy = 0;
  return d;
}

// The goods grid as the goods selection writes it: key, name and serial "SN-key".
inline void SetGoods(dlgUpdateOrderStep2& f, const QList<std::pair<int, QString>>& goods) {
  f.fpSpreadRent->SetMaxRows(0);
  f.fpSpreadRent->SetMaxRows(int(goods.size()));
  for (int r = 1; r <= goods.size(); ++r) {
    const auto& [key, name] = goods[r - 1];
    f.fpSpreadRent->SetText(1, r, QString::number(key));
    f.fpSpreadRent->SetText(2, r, name);
    f.fpSpreadRent->SetText(3, r, QStringLiteral("SN-%1").arg(key));
  }
}

// Unloads an open order form; a grid of one blank row closes it without the
// question, and closing as the program does asks nothing about typed data.
// The arrears list that opened it goes too.
inline void UnloadQuietly() {
  if (auto* f = forms::Existing<dlgUpdateOrderStep2>()) {
    gBusy = 0;
    f->fpSpreadRent->SetMaxRows(1);
    f->Unload(vbAppWindows);
  }
  if (auto* list = forms::Existing<frmRenterDelay>()) list->Unload();
}

// The arrears list as the form's opener, its grid marked "stale" in the
// contract column so that a refresh shows.
inline frmRenterDelay& OpenArrearsList() {
  auto& list = forms::Get<frmRenterDelay>();
  list.Load();
  list.Activate();
  list.fpSpread->SetMaxRows(1);
  list.fpSpread->SetText(4, 1, QStringLiteral("stale"));
  return list;
}

// The fixture of the order form's tests: a logged-in user at a fixed time
// over a plain Setup row, and the form closed quietly at the end.
class Fixture : public MarrowbyTest {
 protected:
  // No rounding and no special rents; the form numbers orders itself when
  // `autoOrderNo`.
  void SetUpOrderForm(bool autoOrderNo) {
    MarrowbyTest::SetUp();
    LoginAs(0);
    FixClock("2030-03-10 09:20");
    Exec(QStringLiteral("DELETE FROM Setup"));
    Exec(QStringLiteral("INSERT INTO Setup (SetupNo, AmtUp, AutoOrderNo, StpType8, StpType9, StpType10, RentAmtType) "
                        "VALUES (1, 0, ?, '0', '0', '0', '0')"),
         {autoOrderNo ? QStringLiteral("1") : QStringLiteral("0")});
    GetSetupData();
    DBCloseAll();
  }
  void TearDown() override {
    UnloadQuietly();
    MarrowbyTest::TearDown();
  }
};

}  // namespace orderformtest
