// On a server the licensee is the login's, not the settings': licensee B,
// whose settings name A's business number, reads A's rows but changes none.
#include "core/ModVendorDb.h"
#include "counsel/CounselTest.h"
#include "counsel/dlgUpdateBlacklist.h"
#include "counsel/frmBlacklist.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QLabel>
#include <QLineEdit>

using namespace vb;

namespace {

class BlacklistLicenseesTest : public CounselTest {
 protected:
  void SetUp() override {
    CounselTest::SetUp();
    if (!TestOnPostgres()) return;
    b_ = ServeAsLicenseeB("central");
    aKey_ = AddBlacklist("고객A", "900101-1******", "02-111-1111", "11", kLicenseeA);
    bKey_ = AddBlacklist("고객B", QVariant(), QVariant(), "11", kLicenseeB);
  }
  QString RowOfA() {
    const auto r = Query("SELECT Bname, BJuminNo, BTelNo, RegNm, Remark, OwnRegNo FROM Blacklist WHERE BlackKey = ?",
                         {aKey_}, "central")
                       .rows.value(0);
    QStringList cells;
    for (const QVariant& v : r) cells << v.toString();
    return cells.join(u'|');
  }
  LicenseeRole b_;
  qint64 aKey_ = 0, bKey_ = 0;
};

}  // namespace

TEST_F(BlacklistLicenseesTest, AnotherLicenseesRowIsReadButNeitherChangedNorAddedToWithItsNumber) {
  REQUIRE_SERVER_ENGINE();
  const QString before = RowOfA();
  ASSERT_EQ(before, "고객A|900101-1******|02-111-1111|갑상회|연체|1234567890");

  // The list shows every licensee's rows.
  auto& list = forms::Get<frmBlacklist>();
  list.Load();
  list.BtnSerch_Click();
  EXPECT_EQ(list.PlMain(0)->text(), "전체현황 : 2 명");
  EXPECT_EQ(list.fpSpread->GetText(4, 1), "고객A");

  // The editor's own check passes on the forced number; the server refuses.
  auto& d = forms::Get<dlgUpdateBlacklist>();
  d.pboolAdd = false;
  d.Sp_GetCustomerSub(qint32(aKey_));
  d.Load();
  ASSERT_EQ(d.txtUpdate(0)->text(), "고객A");
  d.txtUpdate(0)->setText("바뀐이름");
  ClearMessages();
  d.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, "수정불가 : 다른 업체에서 등록된 불량고객 정보는 수정하실 수 없습니다.");
  EXPECT_EQ(LastMessage().title, "불량고객 수정");
  EXPECT_TRUE(IsFormLoaded("dlgUpdateBlacklist"));
  EXPECT_EQ(d.txtUpdate(0)->text(), "바뀐이름");
  d.Unload();

  // A new entry in A's name is refused too.
  auto& add = forms::Get<dlgUpdateBlacklist>();
  add.pboolAdd = true;
  add.Load();
  add.txtUpdate(0)->setText("고객C");
  ClearMessages();
  add.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text,
            "☞ : 권한없음 : 이 업체의 로그인에는 허락되지 않은 자료입니다. 다른 업체의 자료는 보거나 등록하거나 바꾸실 수 "
            "없습니다.");
  EXPECT_TRUE(IsFormLoaded("dlgUpdateBlacklist"));
  add.Unload();

  EXPECT_EQ(RowOfA(), before);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Blacklist", {}, "central").toInt(), 2);

  // With its own number in its settings B changes its own row.
  gOwnRegNo = kLicenseeB;
  auto& own = forms::Get<dlgUpdateBlacklist>();
  own.pboolAdd = false;
  own.Sp_GetCustomerSub(qint32(bKey_));
  own.txtUpdate(0)->setText("고객B2");
  own.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "정상적으로 고객B2님에 대한 정보를 수정 하였습니다.");
}

// Called by hand, the database's functions, a licensee's only way to write
// the list, reach B's own rows and none of A's, whatever number they name.
TEST_F(BlacklistLicenseesTest, HandCalledFunctionsOfAnotherLicenseeChangeNoRowOfIt) {
  REQUIRE_SERVER_ENGINE();
  const QString before = RowOfA();
  adodb::Connection c;
  ConnectAsLicensee(c, "central", b_);
  c.Open();
  const auto call = [&](const char* sql, const QVariantList& args) {
    return c.Query(QString::fromLatin1(sql), args).rows.value(0).value(0).toInt();
  };
  const char* change = "SELECT blacklist_change(?, '11', ?, 'x', NULL, NULL, NULL, 'x')";
  const char* remove = "SELECT blacklist_remove(?, '11', ?)";
  EXPECT_EQ(c.Query("SELECT COUNT(*) FROM Blacklist").rows.value(0).value(0).toInt(), 2);
  for (const char* number : {kLicenseeA, kLicenseeB}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(call(change, {aKey_, number}), 0);
    EXPECT_EQ(call(remove, {aKey_, number}), 0);
  }
  EXPECT_THROW(call("SELECT blacklist_add('11', '2026-12-01', 'y', NULL, NULL, NULL, NULL, ?)", {kLicenseeA}),
               adodb::DbError);
  EXPECT_THROW(c.Execute("UPDATE Blacklist SET Bname = 'x' WHERE BlackKey = ?", {bKey_}), adodb::DbError);
  EXPECT_EQ(call(change, {bKey_, kLicenseeB}), 1);
  EXPECT_EQ(call(remove, {bKey_, kLicenseeB}), 1);
  c.Close();
  EXPECT_EQ(RowOfA(), before);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Blacklist", {}, "central").toInt(), 1);
}

// A wrong password of the licensee's login is reported as the server's
// state, and no message holds the password.
TEST_F(BlacklistLicenseesTest, AWrongPasswordIsToldWithoutIt) {
  REQUIRE_SERVER_ENGINE();
  UseLicenseeRole("central", {b_.role, QStringLiteral("wrong;secret=1"), b_.regNo});
  auto& list = forms::Get<frmBlacklist>();
  list.Load();
  list.BtnSerch_Click();
  ASSERT_FALSE(Messages().isEmpty());
  for (const auto& m : Messages()) EXPECT_FALSE(m.text.contains("secret")) << m.text.toStdString();
  EXPECT_EQ(Messages().first().text,
            "★ 데이터베이스서버 상태를 확인하여 주십시오.!\r\n\r\n★ 서버가 종료이거나 인터넷 연결이 안된 상태입니다.");
  EXPECT_TRUE(list.PlMain(0)->text().isEmpty());
}
