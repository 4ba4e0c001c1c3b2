// The shared fixture of screen and service tests.
//
// Each test gets a fresh program folder ($MARROWBY_HOME) with RurEzez.ini and
// the installation settings, new tenant, central, SMS and address databases
// with schema and seed rows, the connection values set, and scripted message
// boxes and modal dialogs: a question box without a queued answer, or a modal
// dialog without a handler, fails the test instead of blocking.
#pragma once
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "database/TenantDb.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TestHooks.h"
#include "settings/ModGetSetupData.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class Spread;
class MarrowbyTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  QString Home() const { return home_.path(); }
  // The tenant database file (embedded engine only; see TenantCatalog()).
  QString TenantPath() const { return Home() + QStringLiteral("/tenant.db"); }
  // What the tenant connection names as its catalog: the file, or the
  // database of this test on the server.
  QString TenantCatalog() const;
  // A connection of its own on this test's tenant database (a second
  // workstation, say); the caller opens it.
  void ConnectTenant(adodb::Connection& conn) const;
  QString DatabasePath(const QString& kind) const { return Home() + u'/' + kind + QStringLiteral(".db"); }

  // Sets the session values of a logged-in user.
  void LoginAs(int adminCd, const QString& approve = QStringLiteral("0"), int agentCd = 0,
               const QString& adminNm = QStringLiteral("테스트"));

  // Message boxes: queue an answer; read what was shown.
  void Answer(int answer) { testhooks::QueueAnswer(answer); }
  QList<ShownMessage> Messages() const { return testhooks::Messages(); }
  ShownMessage LastMessage() const;
  QStringList MessageTexts() const;
  void ClearMessages() { testhooks::ClearMessages(); }
  // Points the program's tenant connection at a database that cannot open.
  void LoseTenantDatabase();
  // What was shown since ClearMessages() is the connection's own failure
  // alone: `boxes` boxes (the open and its retry of each connection tried),
  // each in Korean, and no query's error after them.
  void ExpectOnlyConnectionFailures(int boxes);

  // Modal dialogs: the handler drives the dialog when it is shown.
  void OnModal(const QString& formName, testhooks::ModalHandler handler, bool once = true) {
    testhooks::OnModal(formName, std::move(handler), once);
  }

  // Straight to a database file, beside the program's own connection.
  adodb::ResultData Query(const QString& sql, const QVariantList& params = {}, const QString& kind = "tenant");
  QVariant Scalar(const QString& sql, const QVariantList& params = {}, const QString& kind = "tenant");
  int Exec(const QString& sql, const QVariantList& params = {}, const QString& kind = "tenant");
  // Reads the Setup row into the program's settings, as a login does: a
  // test that changes a setting reads it before it opens a window. Defined
  // here: only the program's own tests, which link the settings, call it.
  void ReadSetup() {
    ASSERT_TRUE(DBOpenConnection());
    GetSetupData();
    DBCloseAll();
  }

  // Fixes the program's clock (screens and SQL getdate()) for this test;
  // TearDown lets it run free again.
  void FixClock(const QDateTime& when);
  void FixClock(const QString& when);  // "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd HH:mm"

  // Fills this test's tenant database with the demo business (as
  // `tenantdb init --demo` does) and returns its logins.
  QList<database::DemoLogin> FillDemo();

  // In the server pass, moves this test's SMS database onto the test server
  // (a database of its own, dropped after the test) and points the
  // SmsDb... settings at it, as an installation with a hosted SMS server has
  // them; Query(..., "sms") follows. On the embedded engine it stays the file.
  void PutSmsDatabaseOnServer();
  // The same for the vendor's central database (Query(..., "central")
  // follows). Its port is fixed in the program, so the test server's socket
  // is also given that port's name.
  void PutCentralDatabaseOnServer();

  // A licensee's own login on this test's central or SMS database on the
  // server (after Put...OnServer, which logs the program in as the login of
  // gOwnRegNo's licensee): one role per business number, on both databases.
  struct LicenseeRole {
    QString role, password, regNo;
  };
  LicenseeRole AddLicenseeRole(const QString& kind, const QString& regNo);
  // The fixture's business number (OWNREGNO) and another licensee's.
  static constexpr const char* kLicenseeA = "1234567890";
  static constexpr const char* kLicenseeB = "2223334444";
  // The database of `kind` on the server and the program logged in there as
  // licensee B's role, while gOwnRegNo stays A's; gives the role.
  LicenseeRole ServeAsLicenseeB(const QString& kind);
  // A connection of its own on this test's database of `kind`, as Query and
  // Exec use it: the file, or on the server its owner (the vendor, for the
  // central and SMS databases); the caller opens it.
  void ConnectKind(adodb::Connection& conn, const QString& kind) const;
  // Points the program's settings of `kind` ("central" or "sms") at the role.
  void UseLicenseeRole(const QString& kind, const LicenseeRole& login);
  // A connection of its own on that database as the role; the caller opens it.
  void ConnectAsLicensee(adodb::Connection& conn, const QString& kind, const LicenseeRole& login) const;
  // The server values of this test's database of `kind` ("tenant", "central",
  // "sms"): its owner's, or the role's.
  database::ServerDatabase ServerTarget(const QString& kind, const LicenseeRole* as = nullptr) const;

  // Writes RurEzez.ini anew with these lines (the fixture writes a default one).
  void WriteRurEzez(const QString& content);

  // The reliability runs: a count from the environment (make reliability
  // sets the long runs' counts), else `fallback`.
  static int EnvCount(const char* name, int fallback);
  // Runs a race or load program on this test's database and gives the line
  // of figures it printed; its errors go to stderr and the exit code into
  // `exitCode`.
  QString RunRaceProgram(const QString& program, const QStringList& args, int* exitCode) const;

 private:
  // Where the program folders go: memory when the machine has a tmpfs, so
  // that the syncs of each save and copy cost nothing.
  static QString HomeTemplate();
  QTemporaryDir home_{HomeTemplate()};
  QByteArray oldHome_;
  QString serverDb_;  // this test's database on the server
  QString serverSmsDb_;  // its SMS database there, when the test asked for one
  QString serverCentralDb_;  // and its central database
  QList<LicenseeRole> roles_;  // the licensees' roles made for this test, dropped after it
  // Makes this test's database of `kind` on the server, named after the
  // tenant's with `suffix`, and points the settings `prefix`Host, Port,
  // Name, User and Password at it; gives its name.
  QString PutVendorDatabaseOnServer(database::Kind kind, const QString& suffix, const QString& prefix);
};

// Loads the logged-in user's rights as the login does.
void LoadRights();

// The grid's rows as text: each row's cells of columns 1 to `cols` (0: every
// column) joined by '|'.
QStringList GridRows(Spread* grid, int cols = 0);

// Builds a database file set once per process and copies it for each test,
// so that a fixture costs a file copy rather than a full migration.
QString TemplateDatabase(const QString& kind);

// The engine that the tenant database of the tests runs on, chosen by the
// environment: MARROWBY_TEST_ENGINE=postgres with MARROWBY_TEST_PG holding
// the libpq connection values of a test server ("host=/tmp/s port=5432
// user=postgres"), else the embedded files. On the server each test gets a
// database of its own, copied from a template database that the first test
// of the run builds (CREATE DATABASE ... TEMPLATE).
bool TestOnPostgres();
// Skips the rest of a test that only a server engine can show.
#define REQUIRE_SERVER_ENGINE() \
  if (!TestOnPostgres()) GTEST_SKIP() << "needs the PostgreSQL test server"

// gtest prints a QString as its text.
void PrintTo(const QString& s, std::ostream* os);
