// Deleting a trade partner: refused while a trade, a tax invoice, an
// instalment contract or a bought item names it, with the counts; deleted
// when nothing does.
#include "database/procedures/ProcedureTest.h"

namespace {

class PartnerDeleteTest : public ProcedureTest {
 protected:
  qint64 AddPartner(const QString& name) {
    Exec("INSERT INTO Company (CorpNm) VALUES (?)", {name});
    return Scalar("SELECT MAX(CorpCd) FROM Company").toLongLong();
  }
};

}  // namespace

TEST_F(PartnerDeleteTest, APartnerThatRecordsNameIsRefusedWithTheCounts) {
  // Each statement takes the partner's key as its one placeholder and adds a row to one table of
  // kPartnerReferrers, so a table that joins that list needs a case here. The particle in `held`
  // follows the counter word: 건 ends in a consonant and takes 이, 개 ends in a vowel and takes 가.
  const struct {
    const char* sql;
    const char* held;
  } cases[] = {
      {"INSERT INTO CompanyTrade (CorpCd, TradeType) VALUES (?, '0')", "거래내역 1건이"},
      {"INSERT INTO TaxMst (TMakeType, IndexNo, CorpCd) VALUES ('0', '000001', ?)", "세금계산서 1건이"},
      {"INSERT INTO Good_HarMst (HarCorpCd) VALUES (?)", "할부계약 1건이"},
      {"INSERT INTO Good_Sub (GoodNm, BuyCorpCd) VALUES ('A7 IV', ?)", "매입상품 1개가"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    // A fresh partner per case keeps the rows of earlier cases out of its count.
    const qint64 key = AddPartner("한빛상사");
    Exec(c.sql, {key});
    const auto [number, text] = Refusal("EXEC sD_Company ?", {key});
    EXPECT_EQ(number, adodb::kErrProcedure);
    EXPECT_EQ(text, QString("거래처 삭제 : 해당 거래처에 %1 등록되어 있습니다. 삭제 하실수 없습니다. "
                            "거래하지 않는 거래처는 '거래중지'로 수정하시길 바랍니다.")
                        .arg(QString::fromUtf8(c.held)));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Company WHERE CorpCd = ?", {key}).toInt(), 1);
  }
  const qint64 both = AddPartner("대한렌탈");
  // Two trades and one invoice: the counts follow the order of the referrer list, and only the
  // last one takes the particle.
  Exec("INSERT INTO CompanyTrade (CorpCd) VALUES (?), (?)", {both, both});
  Exec("INSERT INTO TaxMst (TMakeType, IndexNo, CorpCd) VALUES ('0', '000001', ?)", {both});
  EXPECT_TRUE(Refusal("EXEC sD_Company ?", {both}).second.contains("거래내역 2건, 세금계산서 1건이 등록되어"));
}

TEST_F(PartnerDeleteTest, APartnerThatNothingNamesIsDeletedAndAGoneOneIsRefused) {
  const qint64 key = AddPartner("한빛상사");
  const qint64 other = AddPartner("대한렌탈");
  // A trade of the other partner must not hold this one, since references are counted by key.
  Exec("INSERT INTO CompanyTrade (CorpCd) VALUES (?)", {other});
  EXPECT_EQ(Refusal("EXEC sD_Company ?", {key}).first, 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Company").toInt(), 1);
  // The second delete stops at the existence check, which runs before references are counted.
  EXPECT_EQ(Refusal("EXEC sD_Company ?", {key}).second,
            "거래처 삭제 : 삭제할 거래처가 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다.");
}
