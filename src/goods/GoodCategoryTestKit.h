// What the tests of the category screens do alike: a logged-in user,
// categories written straight into Good_Mst, and the category editors and
// windows closed after each test. For tests only.
#pragma once
#include "platform/forms/FormRegistry.h"
#include "tests/support/MarrowbyTest.h"

#include <QString>
#include <QVariant>

namespace goodcattest {

class Fixture : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
  }
  void TearDown() override {
    for (const char* name : {"dlgUpdateGood_1", "dlgUpdateGood_2", "dlgUpdateGood_3", "frmGood_Mst", "frmGood_MstView"})
      if (auto* f = forms::Find(QString::fromLatin1(name))) f->Unload();
    MarrowbyTest::TearDown();
  }
  // One category; `parent` is NULL for a large one.
  void Add(const QString& code, const QString& name, int level, int order, const QVariant& parent,
           const QString& use = "1") {
    Exec("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel, IsUse, OrderKey, ParentCd) VALUES (?, ?, ?, ?, ?, ?)",
         {code, name, level, use, order, parent});
  }
};

}  // namespace goodcattest
