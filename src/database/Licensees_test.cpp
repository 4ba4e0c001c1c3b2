// The licensees' own logins on a central database on the server: the
// migration that brings an existing database its row security, and the
// vendor's commands that make and remove a licensee's login.
#include "Migrations.h"
#include "TenantDb.h"
#include "platform/db/Dialect.h"
#include "tests/support/MarrowbyTest.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <unistd.h>

using namespace adodb;

namespace {

// Each test works on a scratch database of its own, made empty in SetUp and dropped with its roles
// in TearDown. A test brings it to some schema version, often an old one with rows in it, runs the
// upgrade or the login commands, and then checks the result from both sides. Central() gives plain
// Qt access to the scratch database as the superuser or another user, while As() connects through
// the program's own Connection as a licensee. Both start from admin_, which SetUp has to fill
// first.
class LicenseeLogins : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    if (!TestOnPostgres()) return;
    QString error;
    ASSERT_TRUE(database::ParseServerDatabase(
        qEnvironmentVariable("MARROWBY_TEST_PG") + QStringLiteral(" dbname=mbt_lic_%1").arg(::getpid()), &admin_, &error))
        << error.toStdString();
    // Roles belong to the whole server and not to one database, so they need the process id in
    // their names as the database does, or two runs at once would share them.
    rolePrefix_ = QStringLiteral("mbt_lic_%1_").arg(::getpid());
    // Clears what an interrupted run with the same process id may have left, so that the creation
    // below starts from nothing.
    AdminRun(Dialect::Postgres().DropDatabaseSql(admin_.dbname));
    // The database has no schema yet; each test builds the version it needs.
    AdminRun(Dialect::Postgres().CreateDatabaseSql(admin_.dbname, QString()));
  }
  void TearDown() override {
    if (TestOnPostgres()) {
      // Pooled connections may still be open on the scratch database, and PostgreSQL does not
      // normally drop a database that is in use.
      ClosePool();
      // The database goes before the roles: PostgreSQL refuses to drop a role that still owns a
      // database or holds rights in it.
      AdminRun(Dialect::Postgres().DropDatabaseSql(admin_.dbname));
      // IF EXISTS, because no test makes all three. A test that needs another suffix has to add it
      // here, or its role stays on the server.
      for (const char* r : {"a", "b", "owner"}) AdminRun(QStringLiteral("DROP ROLE IF EXISTS ") + rolePrefix_ + QLatin1String(r));
    }
    MarrowbyTest::TearDown();
  }
  // On the test's tenant database, as the superuser.
  void AdminRun(const QString& sql) {
    Connection c;
    // Connects to the tenant database and not the scratch one, since PostgreSQL cannot drop the
    // database a session is connected to.
    ConnectTenant(c);
    c.Open();
    c.Execute(sql);
    c.Close();
  }
  // This test's database, as the superuser or `as`.
  void Central(const std::function<void(QSqlDatabase&)>& work, const database::ServerDatabase* as = nullptr) {
    const QString name = QStringLiteral("mbt_lic_central");
    {
      // The inner block destroys this handle before removeDatabase below. Qt requires that no copy
      // of a connection is left when its name is removed, so the work must not keep one either.
      QSqlDatabase db = database::AddServerConnection(as ? *as : admin_, name);
      ASSERT_TRUE(db.open());
      work(db);
      db.close();
    }
    QSqlDatabase::removeDatabase(name);
  }
  // Only puts the values together; nothing is made on the server. "a" gives a role ending in _a
  // with the password "pw-a-secret", 11 characters and so above the minimum of 8 that the commands
  // ask for.
  database::LicenseeLogin Login(const char* who, const QString& regNo) {
    return {rolePrefix_ + QLatin1String(who), regNo, QStringLiteral("pw-%1-secret").arg(QLatin1String(who))};
  }
  // Opens the caller's connection on the scratch database with the licensee's name and password,
  // and returns it so that a query can follow directly. A login the server refuses comes out as
  // DbError, which several tests expect.
  Connection& As(Connection& c, const database::LicenseeLogin& login) {
    database::ServerDatabase t = admin_;
    t.user = login.role;
    t.password = login.password;
    c.Engine = Dialect::Postgres().DriverName();
    c.ConnectionString = t.ConnectionString();
    c.Open();
    return c;
  }

  database::ServerDatabase admin_;
  QString rolePrefix_;
};

// A central database of several licensees, written before the server knew
// whose login is whose, keeps every row; afterwards each licensee's own
// login reads them all and changes only its own.
TEST_F(LicenseeLogins, AnExistingCentralDatabaseGetsItsPoliciesAndKeepsEveryRow) {
  REQUIRE_SERVER_ENGINE();
  const QString kRows = QStringLiteral("SELECT Bname, OwnRegNo, Remark FROM Blacklist ORDER BY Bname");
  // Shows NULL as a word, so the row without an owner is told apart from one with an empty number.
  const auto text = [](const QVariantList& row) {
    QStringList cells;
    for (const QVariant& v : row) cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    return cells.join(u'|');
  };
  QStringList before;
  Central([&](QSqlDatabase& db) {
    // Stops at version 2999, before the migrations that bring the row security, so the rows below
    // are written to the older schema.
    database::Upgrade(db, database::Kind::Central, 2999);
    QSqlQuery q(db);
    // Licensee 1111111111 has 가 of type '11' and 다 of type '21', 2222222222 has 나, and 라 has no
    // owner at all. The checks below rest on this mix.
    for (const char* row : {"('11', '2026-01-02', '가', '1111111111', '연체')", "('11', '2026-01-03', '나', '2222222222', '파손')",
                            "('21', '2026-01-04', '다', '1111111111', '분실')", "('11', '2026-01-05', '라', NULL, '오래된 행')"})
      ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Blacklist (RegType, RegDt, Bname, OwnRegNo, Remark) VALUES ") +
                         QString::fromUtf8(row)));
    ASSERT_TRUE(q.exec(kRows));
    while (q.next()) before << text({q.value(0), q.value(1), q.value(2)});
  });
  // A failed assertion inside the lambda leaves only the lambda, so the count is checked again
  // here.
  ASSERT_EQ(before.size(), 4);

  int applied = 0;
  QString error;
  ASSERT_TRUE(database::UpgradeServerDatabase(database::Kind::Central, admin_, &applied, &error)) << error.toStdString();
  // At least one and not an exact number, so that adding a migration does not break the test.
  EXPECT_GE(applied, 1);
  Central([&](QSqlDatabase& db) {
    QSqlQuery q(db);
    // The first flag turns the row policies on; the second applies them to the table's owner too,
    // whom PostgreSQL otherwise exempts.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT relrowsecurity, relforcerowsecurity FROM pg_class WHERE relname = 'blacklist'")));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).toBool());
    EXPECT_TRUE(q.value(1).toBool());
  });

  // A's number is given with hyphens, yet the calls below pass "1111111111". The command has to
  // bring both to the same ten digits for them to match.
  const auto a = Login("a", "111-11-11111"), b = Login("b", "2222222222");
  ASSERT_TRUE(database::AddLicenseeLogin(database::Kind::Central, admin_, a, &error)) << error.toStdString();
  ASSERT_TRUE(database::AddLicenseeLogin(database::Kind::Central, admin_, b, &error)) << error.toStdString();
  {
    Connection c;
    As(c, a);
    QStringList rows;
    for (const QVariantList& r : c.Query(kRows).rows) rows << text(r);
    // Reading is not narrowed: A sees all four rows, B's and the one without an owner included.
    EXPECT_EQ(rows, before);
    // Through the database's functions its own rows of both trades change;
    // the other's and the old one do not. A statement of its own writes nothing.
    EXPECT_EQ(c.Query("SELECT SUM(blacklist_change(BlackKey, RegType, '1111111111', Bname, BJuminNo, BTelNo, RegNm, 'A')) "
                      "FROM Blacklist")
                  .rows.value(0)
                  .value(0)
                  .toInt(),
              2);
    // A can read both of these rows, so the function is really called for them, and the 0 is its
    // refusal and not an empty selection.
    EXPECT_EQ(c.Query("SELECT SUM(blacklist_remove(BlackKey, RegType, '1111111111')) FROM Blacklist "
                      "WHERE Bname IN ('나', '라')")
                  .rows.value(0)
                  .value(0)
                  .toInt(),
              0);
    // An exception, not an update of zero rows. A row policy alone would only leave the rows out,
    // so this shows that the login has no right to update the table.
    EXPECT_THROW(c.Execute("UPDATE Blacklist SET Remark = 'B'"), DbError);
    // The mapping is the server's: the login neither reads nor writes it.
    EXPECT_THROW(c.Query("SELECT RoleName, RegNo FROM LicenseeLogin"), DbError);
    EXPECT_THROW(c.Execute("UPDATE LicenseeLogin SET RegNo = '2222222222'"), DbError);
    EXPECT_THROW(c.Execute("INSERT INTO LicenseeLogin (RoleName, RegNo) VALUES (?, '2222222222')", {a.role + "x"}), DbError);
    c.Close();
  }
  // Read again as the superuser, whom row security does not bind, so these are the stored rows and
  // not just A's view of them.
  Central([&](QSqlDatabase& db) {
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Bname, Remark FROM Blacklist ORDER BY Bname")));
    QStringList now;
    while (q.next()) now << q.value(0).toString() + u'=' + q.value(1).toString();
    EXPECT_EQ(now, (QStringList{"가=A", "나=파손", "다=A", "라=오래된 행"}));
  });

  // Removed, the login is gone with its mapping.
  bool dropped = false;
  ASSERT_TRUE(database::RemoveLicenseeLogin(database::Kind::Central, admin_, a.role, &dropped, &error)) << error.toStdString();
  EXPECT_TRUE(dropped);
  // A pooled connection opened as A before the removal could be handed out again and make the
  // dropped login seem to work.
  ClosePool();
  Connection gone;
  EXPECT_THROW(As(gone, a), DbError);
  // Removing a role that is already gone is reported as a failure, not passed over.
  EXPECT_FALSE(database::RemoveLicenseeLogin(database::Kind::Central, admin_, a.role, &dropped, &error));
}

// The vendor's owner role, not a superuser, upgrades an SMS database that
// holds a queue: row security then hides the queue from the owner too, and
// the keys of new messages still go on past the hidden ones.
TEST_F(LicenseeLogins, AnSmsDatabaseUpgradedByItsOwnerHidesTheQueueFromItAndKeepsItsKeysGoing) {
  REQUIRE_SERVER_ENGINE();
  database::ServerDatabase owner = admin_;
  owner.user = rolePrefix_ + QStringLiteral("owner");
  owner.password = QStringLiteral("owner-secret");
  // CREATEROLE, because this role itself runs AddLicenseeLogin below, which makes the licensee's
  // role.
  AdminRun(QStringLiteral("CREATE ROLE %1 LOGIN CREATEROLE PASSWORD '%2'").arg(owner.user, owner.password));
  AdminRun(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(admin_.dbname, owner.user));
  Central(
      [&](QSqlDatabase& db) {
        database::Upgrade(db, database::Kind::Sms, 2999);
        QSqlQuery q(db);
        // The three messages take the keys 1 to 3 in a new table, and all belong to the licensee
        // that gets a login below.
        for (int i = 0; i < 3; ++i)
          ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO SMSTran (tran_id, tran_phone, tran_date, tran_regdate) VALUES "
                                            "('1111111111', '010-1', '2026-05-01 10:00:00', '2026-05-01 09:00:00')")));
      },
      &owner);
  QString error;
  int applied = 0;
  ASSERT_TRUE(database::UpgradeServerDatabase(database::Kind::Sms, owner, &applied, &error)) << error.toStdString();
  EXPECT_GE(applied, 1);
  const auto a = Login("a", "1111111111");
  ASSERT_TRUE(database::AddLicenseeLogin(database::Kind::Sms, owner, a, &error)) << error.toStdString();

  Connection c;
  As(c, a);
  c.Execute("EXEC sI_SMS ?, ?, ?, ?, ?, ?, ?, ?", {"1111111111", "010-2", "", "새 문자", "", "", "", ""});
  // The new message has key 4 and the licensee sees all four. Had the counter been set from the
  // rows the owner can see, which are none, it would have started over among the keys in use.
  EXPECT_EQ(c.Query("SELECT MAX(tran_pr), COUNT(*) FROM SMSTran").rows.value(0), (QVariantList{4, 4}));
  c.Close();
  Central([&](QSqlDatabase& db) {
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM SMSTran")) && q.next());
    // The four messages are still there, as the licensee's count has just shown; the owner counts
    // 0 because the policies are forced on it as well.
    EXPECT_EQ(q.value(0).toInt(), 0);
  }, &owner);
}

TEST_F(LicenseeLogins, TheCommandsRefuseWhatWouldLetALoginPastTheRule) {
  REQUIRE_SERVER_ENGINE();
  QString error;
  ASSERT_TRUE(database::CreateServerDatabase(database::Kind::Central, admin_, &error)) << error.toStdString();
  // This login has to exist before the cases run: the second one asks for the same role under
  // another licensee's number.
  const auto a = Login("a", "1111111111");
  ASSERT_TRUE(database::AddLicenseeLogin(database::Kind::Central, admin_, a, &error)) << error.toStdString();
  // `says` is a part of the expected message, so each case must fail for its own reason and not
  // just fail. The first two name roles that exist and give no password, and the answer must still
  // be about the role.
  const struct {
    const char* what;
    database::Kind kind;
    database::LicenseeLogin login;
    const char* says;
  } cases[] = {
      {"the superuser", database::Kind::Central, {admin_.user, "2222222222", ""}, "bypasses row security"},
      {"a role of another licensee", database::Kind::Central, {a.role, "2222222222", ""}, "is the login of licensee 1111111111"},
      {"a new role without a password", database::Kind::Central, {rolePrefix_ + "b", "2222222222", ""}, "needs a password"},
      {"a short password", database::Kind::Central, {rolePrefix_ + "b", "2222222222", "short"}, "at least 8"},
      {"a number of nine digits", database::Kind::Central, {rolePrefix_ + "b", "222222222", "long-enough"}, "ten digits"},
      {"a quoted name", database::Kind::Central, {"b\"; DROP TABLE x; --", "2222222222", "long-enough"}, "role:"},
      {"a tenant database", database::Kind::Tenant, {rolePrefix_ + "b", "2222222222", "long-enough"}, "central and sms"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so that the message of the one before cannot satisfy the check.
    error.clear();
    EXPECT_FALSE(database::AddLicenseeLogin(c.kind, admin_, c.login, &error));
    EXPECT_TRUE(error.contains(QLatin1String(c.says))) << error.toStdString();
  }
  // Nothing of the refused ones was made.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM pg_roles WHERE rolname = ?", {rolePrefix_ + "b"}).toInt(), 0);
  // The password reached the server as its verifier only, and logs in.
  EXPECT_TRUE(Scalar("SELECT rolpassword FROM pg_authid WHERE rolname = ?", {a.role}).toString().startsWith("SCRAM-SHA-256$"));
  Connection c;
  EXPECT_NO_THROW(As(c, a));
}

// A login made before the database's own write functions came, with the
// table rights it was given then, keeps only its reading after the upgrade,
// and writes through the functions.
TEST_F(LicenseeLogins, AnUpgradeTakesTheTableWritesOfTheLoginsMadeBefore) {
  REQUIRE_SERVER_ENGINE();
  const auto a = Login("a", "1111111111");
  Central([&](QSqlDatabase& db) {
    // Version 3399 already has LicenseeLogin but not yet the write functions. The role, its table
    // rights and its mapping are then made by hand, as a login of that time had them.
    database::Upgrade(db, database::Kind::Central, 3399);
    QSqlQuery q(db);
    for (const QString& sql :
         {QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(a.role, a.password),
          QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON blacklist TO %1").arg(a.role),
          QStringLiteral("GRANT SELECT ON licenseelogin TO %1").arg(a.role),
          QStringLiteral("GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO %1").arg(a.role),
          QStringLiteral("INSERT INTO LicenseeLogin VALUES ('%1', '1111111111')").arg(a.role),
          QStringLiteral("INSERT INTO Blacklist (RegType, RegDt, Bname, OwnRegNo) VALUES ('11', '2026-01-02', '가', "
                         "'1111111111')")})
      ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
  });
  QString error;
  ASSERT_TRUE(database::UpgradeServerDatabase(database::Kind::Central, admin_, nullptr, &error)) << error.toStdString();
  Connection c;
  As(c, a);
  // The sequence is tried as well as the tables: the old grant let the login draw keys, and
  // drawing them would use up numbers without writing a row.
  for (const char* sql : {"UPDATE Blacklist SET Remark = 'x'", "DELETE FROM Blacklist",
                          "SELECT nextval('blacklist_blackkey_seq')", "SELECT COUNT(*) FROM LicenseeLogin"})
    EXPECT_THROW(c.Query(QString::fromLatin1(sql)), DbError) << sql;
  // The same login and the same row as the refused UPDATE, now through the function, which reports
  // one row changed.
  EXPECT_EQ(c.Query("SELECT blacklist_change(BlackKey, '11', '1111111111', Bname, NULL, NULL, NULL, 'x') FROM Blacklist")
                .rows.value(0)
                .value(0)
                .toInt(),
            1);
  c.Close();
}

// The demo account of an SMS database is written past the licensees' rule,
// which holds the database's owner too: tenantdb refuses the owner before it
// makes anything, and makes the database with its account as the superuser.
TEST_F(LicenseeLogins, TheSmsDemoOnAServerRefusesTheOwnerAtTheStartAndIsMadeByTheSuperuser) {
  REQUIRE_SERVER_ENGINE();
  const QString owner = rolePrefix_ + QStringLiteral("owner");
  AdminRun(QStringLiteral("CREATE ROLE %1 LOGIN CREATEROLE PASSWORD 'owner-secret'").arg(owner));
  AdminRun(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(admin_.dbname, owner));
  // Runs the real tenantdb program and returns its exit code, with both output streams joined in
  // `said`. The password goes through PGPASSWORD, so it does not appear among the arguments.
  const auto init = [&](const QString& user, const QString& password, QString* said) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), password);
    p.setProcessEnvironment(env);
    const QString target =
        QStringLiteral("host=%1 port=%2 dbname=%3 user=%4").arg(admin_.host).arg(admin_.port).arg(admin_.dbname, user);
    p.start(QStringLiteral(TENANTDB_PROGRAM), {"init", "--kind", "sms", "--engine", "postgres", target, "--demo"});
    // EXPECT and not ASSERT, because gtest's ASSERT returns without a value and this lambda
    // returns the exit code.
    EXPECT_TRUE(p.waitForFinished(60000));
    *said = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitCode();
  };
  QString said;
  EXPECT_EQ(init(owner, QStringLiteral("owner-secret"), &said), 1) << said.toStdString();
  EXPECT_TRUE(said.contains(QLatin1String("needs a superuser"))) << said.toStdString();
  // Version 0 shows the refusal came before the first migration, so the superuser's run below
  // starts from an empty database.
  Central([&](QSqlDatabase& db) { EXPECT_EQ(database::CurrentVersion(db), 0); });

  EXPECT_EQ(init(admin_.user, admin_.password, &said), 0) << said.toStdString();
  Central([&](QSqlDatabase& db) {
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT OrgCode FROM SMSSetup")) && q.next());
    EXPECT_EQ(q.value(0).toString(), "1234567890");
  });
}

// A licensee's role on both databases of one server: removed from one, it
// stays for the other.
TEST_F(LicenseeLogins, ARoleRemovedFromOneDatabaseIsKeptForTheOther) {
  REQUIRE_SERVER_ENGINE();
  QString error;
  ASSERT_TRUE(database::CreateServerDatabase(database::Kind::Central, admin_, &error)) << error.toStdString();
  PutSmsDatabaseOnServer();
  const LicenseeRole both = AddLicenseeRole("sms", gOwnRegNo);
  // The password is left empty because the role was made with the SMS login just above; only a new
  // role needs one.
  ASSERT_TRUE(database::AddLicenseeLogin(database::Kind::Central, admin_, {both.role, both.regNo, ""}, &error))
      << error.toStdString();
  // Starts as true, so the false expected below has to come from the call.
  bool dropped = true;
  ASSERT_TRUE(database::RemoveLicenseeLogin(database::Kind::Central, admin_, both.role, &dropped, &error))
      << error.toStdString();
  EXPECT_FALSE(dropped);
  // Makes both connections below log in anew instead of reusing one from before the removal.
  ClosePool();
  Connection sms;
  ConnectAsLicensee(sms, "sms", both);
  EXPECT_NO_THROW(sms.Open());
  sms.Close();
  Connection central;
  // The role still exists, so the exception may come from the login or from the query; either way
  // the central list is closed to it.
  EXPECT_THROW(As(central, {both.role, both.regNo, both.password}).Query("SELECT COUNT(*) FROM Blacklist"), DbError);
}

}  // namespace
