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
  // The sample tree. Large: 가전, 사무, 카메라 (not in use); middle: TV and
  // 냉장고 (in use as `fridgeUse`) under 가전, 복사기 under 사무; small: LED and
  // OLED under TV.
  void AddSampleTree(const QString& fridgeUse) {
    Add("G000000001", "가전", 1, 0, {});
    Add("G000000002", "사무", 1, 1, {});
    Add("G000000003", "카메라", 1, 2, {}, "0");
    Add("G000000005", "TV", 2, 0, "G000000001");
    Add("G000000006", "냉장고", 2, 1, "G000000001", fridgeUse);
    Add("G000000007", "복사기", 2, 0, "G000000002");
    Add("G000000011", "LED", 3, 0, "G000000005");
    Add("G000000012", "OLED", 3, 1, "G000000005");
  }
};

}  // namespace goodcattest
