// Fixture of the consumables screens: branches, categories (one retired) and
// consumable items written straight to the tenant database, and the master
// login.
#pragma once
#include "tests/support/MarrowbyTest.h"

#include <QComboBox>

class ConsumablesTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    Exec("INSERT INTO Agent (AgentCd, AgentNm, AgStatus) VALUES (1, '강남점', '1'), (2, '부산점', '1')");
    Exec("INSERT INTO BasicCode (BasicCd, BasicType, Value1, IsUse, OrderKey) VALUES "
         "(70, '20', '필터류', '1', 1), (71, '20', '램프류', '1', 2), (72, '20', '구형부품', '0', 3)");
  }
  qint64 AddSupply(const QString& name, const QVariant& category, const QVariant& cycle, const QVariant& amount,
                   const QVariant& agent = QVariant(), const QString& status = "1") {
    Exec("INSERT INTO Good_Supply (SpStatus, SpCategory, SpNm, SpChange, SpAmt, AgentCd, RegDt) "
         "VALUES (?, ?, ?, ?, ?, ?, '2026-12-01 09:00:00')",
         {status, category, name, cycle, amount, agent});
    return Scalar("SELECT MAX(SupplyID) FROM Good_Supply").toLongLong();
  }
  // The row of `text` chosen as a user chooses it.
  static void Choose(QComboBox* combo, const QString& text) {
    const int i = combo->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    combo->setCurrentIndex(i);
    emit combo->activated(i);
  }
};
