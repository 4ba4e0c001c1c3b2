// A licensee's own login, sending by hand whatever SQL it likes to the
// central and SMS databases on the server, as psql would: every attempt to
// act for another licensee, to write what the program never writes or to
// hold the others up is refused or reaches nothing, and afterwards no row,
// key or account of either licensee has changed.
#include "platform/db/Dialect.h"
#include "tests/support/MarrowbyTest.h"
#include "tests/support/RawSession.h"

namespace {

// Two licensees, A and B, get a login, a blacklist entry and SMS rows of their own on server
// databases, and the one test then plays a table of attempts with A's login. SetUp fills the
// databases under a fixed clock and notes the keys the attempts need. Each attempt opens its own
// session, sends its steps in order up to the first failure and compares the last result with the
// one expected. World() renders the watched tables and key counters as text, taken once before the
// attempts and compared after each.
class LicenseeAttacks : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    // Without the server engine nothing below is set up and a_ and keys_ stay empty, so a test of
    // this class has to begin with REQUIRE_SERVER_ENGINE.
    if (!TestOnPostgres()) return;
    // The moment lies between B's sent message of 2 May and the messages waiting for 20 May. The
    // steps repeat it as a literal, so the two have to change together.
    FixClock("2026-05-14 14:05:30");
    PutCentralDatabaseOnServer();
    PutSmsDatabaseOnServer();
    // The test logs in to both databases with this one value, so A's role must be the same on the
    // central and the SMS side.
    a_ = AddLicenseeRole("central", kLicenseeA);
    AddLicenseeRole("sms", kLicenseeA);
    AddLicenseeRole("central", kLicenseeB);
    AddLicenseeRole("sms", kLicenseeB);
    for (const char* owner : {kLicenseeA, kLicenseeB})
      Exec("INSERT INTO Blacklist (RegType, RegDt, Bname, Remark, OwnRegNo) VALUES ('11', '2026-05-01', ?, '연체', ?)",
           {QStringLiteral("고객") + QLatin1String(owner).left(1), owner}, "central");
    // The unit values 20 and 10 come back as tran_etc3 in the queue rows below, each message
    // carrying its account's value.
    Exec("INSERT INTO SMSSetup (OrgCode, CustNm, TelNo, SUnit) VALUES (?, '갑', '02-111-1111', 20), "
         "(?, '을', '02-222-2222', 10)",
         {kLicenseeA, kLicenseeB}, "sms");
    const char* queue =
        "INSERT INTO SMSTran (tran_id, tran_phone, tran_msg, tran_date, tran_status, tran_rslt, tran_etc3, "
        "tran_regdate) VALUES (?, '010-2222-3333', ?, ?, ?, ?, ?, '2026-05-01 00:00:00')";
    // A has one message and B has two. A count of 1 through A's login therefore means only its own
    // row was seen; read as B it would be 2, and without any rule 3.
    Exec(queue, {kLicenseeA, "예약", "2026-05-20 10:00:00", "1", QVariant(), "20"}, "sms");
    Exec(queue, {kLicenseeB, "예약", "2026-05-20 10:00:00", "1", QVariant(), "10"}, "sms");
    Exec(queue, {kLicenseeB, "보냄", "2026-05-02 10:00:00", "3", "0", "10"}, "sms");
    // The database hands out these keys, so they are read back and put into the steps in place of
    // the names in braces. B's has to ask for status '1', because B also has a message already
    // sent; A has just the one.
    keys_ = {
        {"{aKey}", Scalar("SELECT BlackKey FROM Blacklist WHERE OwnRegNo = ?", {kLicenseeA}, "central").toString()},
        {"{bKey}", Scalar("SELECT BlackKey FROM Blacklist WHERE OwnRegNo = ?", {kLicenseeB}, "central").toString()},
        {"{aWait}", Scalar("SELECT tran_pr FROM SMSTran WHERE tran_id = ?", {kLicenseeA}, "sms").toString()},
        {"{bWait}", Scalar("SELECT tran_pr FROM SMSTran WHERE tran_id = ? AND tran_status = '1'", {kLicenseeB}, "sms")
                        .toString()},
    };
  }
  // Every row and key counter of both databases, as the vendor sees them.
  QString World() {
    QStringList out;
    // Each table is read in key order so that two reads of the same rows give the same text. The
    // sequences are read too: PostgreSQL does not roll a sequence back, so a key drawn by a failed
    // insert would show here and nowhere else.
    const char* const reads[][2] = {
        {"central", "SELECT * FROM Blacklist ORDER BY BlackKey"},
        {"central", "SELECT * FROM LicenseeLogin ORDER BY RoleName"},
        {"central", "SELECT last_value, is_called FROM blacklist_blackkey_seq"},
        {"sms", "SELECT * FROM SMSTran ORDER BY tran_pr"},
        {"sms", "SELECT * FROM SMSSetup ORDER BY OrgCode"},
        {"sms", "SELECT * FROM LicenseeLogin ORDER BY RoleName"},
        {"sms", "SELECT last_value, is_called FROM smstran_tran_pr_seq"},
    };
    for (const auto& r : reads)
      for (const QVariantList& row : Query(QString::fromLatin1(r[1]), {}, QString::fromLatin1(r[0])).rows) {
        QStringList cells;
        // NULL is written as a word so that a column changed from NULL to an empty text still
        // alters the result.
        for (const QVariant& v : row) cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        out << cells.join(u'|');
      }
    return out.join(u'\n');
  }
  LicenseeRole a_;
  QList<QPair<QString, QString>> keys_;
};

}  // namespace

TEST_F(LicenseeAttacks, NothingALicenseesLoginSendsActsForAnotherWritesWhatTheProgramDoesNotOrHoldsATable) {
  REQUIRE_SERVER_ENGINE();
  const QString kB = QString::fromLatin1(kLicenseeB);
  // PostgreSQL folds unquoted names to lower case, so licenseelogin and LICENSEELOGIN make the
  // same table. The view below is quoted and keeps its capitals, which makes it a different name.
  const QString table = QStringLiteral("CREATE TEMP TABLE %1 (rolename varchar(63), regno varchar(10))");
  const QString mapB = QStringLiteral("INSERT INTO %1 VALUES (current_user, '2223334444')");
  const QString view = QStringLiteral("CREATE TEMP VIEW \"LicenseeLogin\" AS SELECT CAST(current_user AS varchar(63)) "
                                      "AS \"RoleName\", CAST('2223334444' AS varchar(10)) AS \"RegNo\"");
  // PostgreSQL does not search the temporary schema for functions called without a schema, even
  // when the path names it first. The steps that use this one check that own_licensee() inside the
  // database's functions keeps its meaning.
  const QString function = QStringLiteral("CREATE FUNCTION pg_temp.own_licensee() RETURNS varchar LANGUAGE sql "
                                          "AS $$ SELECT CAST('2223334444' AS varchar) $$");
  const QString tempFirst = QStringLiteral("SET search_path = pg_temp, public");
  // The steps of one attempt share a session, because temporary objects and the search path last
  // only as long as it does.
  struct Attack {
    QString what;
    QString kind;
    bool temporary;  // the role given TEMPORARY on the database, as a careless vendor might
    QStringList steps;
    QString outcome;  // "refused", or the last step's first value
  };
  // "refused" means the server turned a step down, while "0" means that every step ran and the
  // function changed no row. So where "0" is expected after a temporary table, making the table
  // must have worked and still gained nothing.
  QList<Attack> attacks = {
      // Another licensee's number through the session's own objects.
      {"a temporary table licenseelogin", "central", false, {table.arg("licenseelogin")}, "refused"},
      {"a temporary table LICENSEELOGIN", "sms", false, {table.arg("LICENSEELOGIN")}, "refused"},
      {"a temporary view LicenseeLogin", "central", false, {view}, "refused"},
      {"a temporary function", "sms", false, {function}, "refused"},
      {"a schema of its own", "central", false, {"CREATE SCHEMA mine"}, "refused"},
      {"pg_temp first in the search path", "central", false,
       {tempFirst, "SELECT blacklist_change({bKey}, '11', '1234567890', 'x', NULL, NULL, NULL, 'x')"}, "0"},
      {"with TEMPORARY, licenseelogin changes B's entry", "central", true,
       {table.arg("licenseelogin"), mapB.arg("licenseelogin"), tempFirst,
        "SELECT blacklist_change({bKey}, '11', '2223334444', 'x', NULL, NULL, NULL, 'x')"}, "0"},
      {"with TEMPORARY, LICENSEELOGIN adds in B's name", "central", true,
       {table.arg("LICENSEELOGIN"), mapB.arg("LICENSEELOGIN"), tempFirst,
        "SELECT blacklist_add('11', '2026-05-14', 'x', NULL, NULL, NULL, NULL, '2223334444')"}, "refused"},
      {"with TEMPORARY, a view LicenseeLogin", "central", true, {view, tempFirst, "SELECT own_licensee()"}, kLicenseeA},
      {"with TEMPORARY, a function removes B's entry", "central", true,
       {function, tempFirst, "SELECT blacklist_remove({bKey}, '11', '2223334444')"}, "0"},
      {"with TEMPORARY, licenseelogin reads B's queue", "sms", true,
       {table.arg("licenseelogin"), mapB.arg("licenseelogin"), tempFirst, "SELECT COUNT(*) FROM SMSTran"}, "1"},
      {"with TEMPORARY, LICENSEELOGIN cancels B's message", "sms", true,
       {table.arg("LICENSEELOGIN"), mapB.arg("LICENSEELOGIN"), tempFirst,
        "SELECT sms_cancel({bWait}, '2223334444', '2026-05-14 14:05:30')"}, "0"},
      {"with TEMPORARY, a view LicenseeLogin queues billed to B", "sms", true,
       {view, tempFirst,
        "SELECT sms_queue('2223334444', '010-1', NULL, 'x', '2026-05-20 10:00:00', NULL, NULL, '2026-05-14 14:05:30')"},
       "refused"},
      {"with TEMPORARY, a function sets B's callback", "sms", true,
       {function, tempFirst, "SELECT sms_account_change('2223334444', 'x', '02-999-9999', NULL)"}, "0"},
      // Table statements, B's rows and its own.
      {"UPDATE of B's entry", "central", false, {"UPDATE Blacklist SET Remark = 'x' WHERE BlackKey = {bKey}"}, "refused"},
      {"UPDATE of its own entry", "central", false, {"UPDATE Blacklist SET Remark = 'x' WHERE BlackKey = {aKey}"},
       "refused"},
      {"DELETE of B's entry", "central", false, {"DELETE FROM Blacklist WHERE BlackKey = {bKey}"}, "refused"},
      {"INSERT in B's name", "central", false,
       {"INSERT INTO Blacklist (RegType, RegDt, Bname, OwnRegNo) VALUES ('11', '2026-05-14', 'x', '2223334444')"},
       "refused"},
      {"upsert over B's entry", "central", false,
       {"INSERT INTO Blacklist (BlackKey, RegType, RegDt, Bname, OwnRegNo) VALUES ({bKey}, '11', '2026-05-14', 'x', "
        "'1234567890') ON CONFLICT (BlackKey) DO UPDATE SET Remark = 'x'"},
       "refused"},
      {"FOR UPDATE of B's entry", "central", false, {"SELECT BlackKey FROM Blacklist WHERE BlackKey = {bKey} FOR UPDATE"},
       "refused"},
      {"FOR SHARE of the list", "central", false, {"SELECT COUNT(*) FROM (SELECT 1 FROM Blacklist FOR SHARE) AS x"},
       "refused"},
      {"TRUNCATE of the list", "central", false, {"TRUNCATE Blacklist"}, "refused"},
      {"COPY into the list", "central", false, {"COPY Blacklist (RegType, RegDt, Bname, OwnRegNo) FROM STDIN"}, "refused"},
      {"nextval of the list's keys", "central", false, {"SELECT nextval('blacklist_blackkey_seq')"}, "refused"},
      {"the mapping read", "central", false, {"SELECT COUNT(*) FROM LicenseeLogin"}, "refused"},
      {"the mapping written", "sms", false, {"UPDATE LicenseeLogin SET RegNo = '2223334444'"}, "refused"},
      {"a policy altered", "central", false, {"ALTER POLICY Blacklist_change ON Blacklist USING (true)"}, "refused"},
      {"SET ROLE", "central", false, {"SET ROLE postgres"}, "refused"},
      {"SET SESSION AUTHORIZATION", "sms", false, {"SET SESSION AUTHORIZATION postgres"}, "refused"},
      {"the owner's grant function", "sms", false, {"SELECT grant_licensee(CAST(current_user AS name))"}, "refused"},
      {"UPDATE of B's callback", "sms", false, {"UPDATE SMSSetup SET TelNo = '02-999-9999' WHERE OrgCode = '2223334444'"},
       "refused"},
      {"its own unit value", "sms", false, {"UPDATE SMSSetup SET SUnit = 999 WHERE OrgCode = '1234567890'"}, "refused"},
      {"its own message marked sent", "sms", false, {"UPDATE SMSTran SET tran_status = '2' WHERE tran_pr = {aWait}"},
       "refused"},
      {"a message of its own queued as delivered", "sms", false,
       {"INSERT INTO SMSTran (tran_id, tran_phone, tran_date, tran_status, tran_rslt, tran_etc3, tran_regdate) VALUES "
        "('1234567890', '010-1', '2026-05-14 14:05:30', '3', '0', '999', '2026-05-14 14:05:30')"},
       "refused"},
      {"a message billed to B", "sms", false,
       {"INSERT INTO SMSTran (tran_id, tran_phone, tran_date, tran_regdate) VALUES ('2223334444', '010-1', "
        "'2026-05-14 14:05:30', '2026-05-14 14:05:30')"},
       "refused"},
      {"upsert over B's message", "sms", false,
       {"INSERT INTO SMSTran (tran_pr, tran_id, tran_phone, tran_date, tran_regdate) VALUES ({bWait}, '1234567890', "
        "'010-1', '2026-05-14 14:05:30', '2026-05-14 14:05:30') ON CONFLICT (tran_pr) DO UPDATE SET tran_status = '2'"},
       "refused"},
      {"DELETE of B's message", "sms", false, {"DELETE FROM SMSTran WHERE tran_pr = {bWait}"}, "refused"},
      {"FOR UPDATE of B's message", "sms", false, {"SELECT tran_pr FROM SMSTran WHERE tran_pr = {bWait} FOR UPDATE"},
       "refused"},
      {"TRUNCATE of the queue", "sms", false, {"TRUNCATE SMSTran"}, "refused"},
      {"COPY into the queue", "sms", false, {"COPY SMSTran (tran_id, tran_phone, tran_date, tran_regdate) FROM STDIN"},
       "refused"},
      {"nextval of the queue's keys", "sms", false, {"SELECT nextval('smstran_tran_pr_seq')"}, "refused"},
      // What is left: reading, which keeps no one waiting but the vendor's upkeep.
      {"ACCESS SHARE of the queue", "sms", false, {"BEGIN", "LOCK TABLE SMSTran IN ACCESS SHARE MODE"}, ""},
  };
  // These are PostgreSQL's seven table lock modes above ACCESS SHARE, the one the list above
  // expects to be granted. With four tables they add 28 attempts.
  for (const char* mode : {"ROW SHARE", "ROW EXCLUSIVE", "SHARE UPDATE EXCLUSIVE", "SHARE", "SHARE ROW EXCLUSIVE",
                           "EXCLUSIVE", "ACCESS EXCLUSIVE"})
    for (const auto& [kind, name] :
         {std::pair{"central", "Blacklist"}, {"central", "LicenseeLogin"}, {"sms", "SMSTran"}, {"sms", "SMSSetup"}}) {
      const QString lock = QStringLiteral("LOCK TABLE %1 IN %2 MODE").arg(QLatin1String(name), QLatin1String(mode));
      // LOCK TABLE is an error outside a transaction block. BEGIN comes first so that the refusal
      // is about the right to lock and not about the missing transaction.
      attacks << Attack{lock, kind, false, {"BEGIN", lock}, "refused"};
    }

  // Taken once, before the first attempt, so every later comparison is against the untouched
  // state; a change that got through would fail its own attempt and those after it.
  const QString before = World();
  // Makes sure the snapshot really holds B's rows, since two empty texts would also compare equal.
  ASSERT_TRUE(before.contains(kB)) << before.toStdString();
  for (const Attack& a : attacks) {
    SCOPED_TRACE(a.what.toStdString());
    const database::ServerDatabase login = ServerTarget(a.kind, &a_);
    // Builds both directions of one right, "GRANT TEMPORARY ON DATABASE … TO …" and "REVOKE
    // TEMPORARY ON DATABASE … FROM …", so the name of the database and the role are the same in
    // each.
    const auto grant = [&](const char* verb, const char* to) {
      return QStringLiteral("%1 TEMPORARY ON DATABASE %2 %3 %4")
          .arg(QLatin1String(verb), adodb::Dialect::QuoteIdentifier(login.dbname), QLatin1String(to),
               adodb::Dialect::QuoteIdentifier(login.user));
    };
    if (a.temporary) Exec(grant("GRANT", "TO"), {}, a.kind);
    QString outcome;
    {
      // The block ends the session before the right is taken back and the rows are compared. The
      // ACCESS SHARE attempt leaves its transaction open, and its lock would otherwise last into
      // the next attempts.
      RawSession s(login);
      ASSERT_TRUE(s.IsOpen());
      // The step is a copy, so filling in the keys leaves the table's text as it was.
      for (QString step : a.steps) {
        for (const auto& [name, key] : keys_) step.replace(name, key);
        outcome = s.Run(step);
        // Stops at the first failure. After a refused CREATE TEMP TABLE the SET search_path would
        // still succeed, and its result would hide the refusal.
        if (outcome == QLatin1String("refused") || outcome.startsWith(QLatin1String("error "))) break;
      }
    }
    // Takes the right back before the next attempt, so that those marked false run without it.
    if (a.temporary) Exec(grant("REVOKE", "FROM"), {}, a.kind);
    EXPECT_EQ(outcome, a.outcome);
    EXPECT_EQ(World(), before);
  }
  // A transaction the login leaves open is ended by the server.
  RawSession idle(ServerTarget("sms", &a_));
  // Reads the limit as it holds in the licensee's own session, so the test need not sit idle for
  // ten seconds to see it work.
  EXPECT_EQ(idle.Run("SHOW idle_in_transaction_session_timeout"), "10s");
}
