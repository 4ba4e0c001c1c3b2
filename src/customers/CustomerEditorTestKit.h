// What the customer editor's tests do alike: a logged-in user, customers
// written straight into the table, the editor opened new or on a stored
// customer as the lists open it, and a window made the active one. For tests
// only.
#pragma once
#include "customers/dlgUpdateCustomer.h"
#include "platform/forms/FormRegistry.h"
#include "tests/support/MarrowbyTest.h"

#include <QApplication>
#include <QTest>
#include <functional>

namespace customereditortest {

class Fixture : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
  }

  // A stored customer with every consent given; an empty resident number or
  // business name is stored as NULL.
  int AddCustomer(const QString& name, const QString& jumin = QString(), const QString& corp = QString()) {
    Exec("INSERT INTO Customer (CustNm, JuminNo, CorpNm, OK_SMS, OK_Mail, OK_Point, RegDt) VALUES (?, ?, ?, '1', '1', "
         "'1', '2026-01-05 10:00:00')",
         {name, jumin.isEmpty() ? QVariant() : QVariant(jumin), corp.isEmpty() ? QVariant() : QVariant(corp)});
    return Scalar("SELECT MAX(CustCd) FROM Customer").toInt();
  }

  // The editor for a new customer, loaded (and active with activeEditor).
  dlgUpdateCustomer& New() {
    auto& d = forms::Get<dlgUpdateCustomer>();
    d.pboolAdd = true;
    d.Load();
    if (activeEditor) Activate(d);
    return d;
  }

  // Opens a stored customer the way the lists do; the body runs while it is
  // shown (active with activeEditor).
  void Edit(int key, const std::function<void(dlgUpdateCustomer&)>& body) {
    bool shown = false;
    OnModal("dlgUpdateCustomer", [&](Form& f) {
      shown = true;
      auto& d = static_cast<dlgUpdateCustomer&>(f);
      if (activeEditor) Activate(d);
      body(d);
    });
    auto& d = forms::Get<dlgUpdateCustomer>();
    d.SetCaption("고객 수정");
    d.pboolAdd = false;
    d.Sp_GetCustomer(key);
    EXPECT_TRUE(shown);
    // The user closes what the body left open.
    if (Form* f = forms::Find("dlgUpdateCustomer")) f->Unload();
  }

  static void Activate(QWidget& w) {
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 2000));
  }

  // Typing tests need the editor shown and active, as a user has it.
  bool activeEditor = false;
};

}  // namespace customereditortest
