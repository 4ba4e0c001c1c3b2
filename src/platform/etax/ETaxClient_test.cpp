/*
 * Checks which client MakeClient gives and what reaches it. The settings tests run in a temporary
 * program folder chosen through MARROWBY_HOME; the last test puts a recording client in place for
 * one scope and then looks at what it recorded. No request leaves the machine: the one call on the
 * real transport fails at its address check.
 */
#include "platform/etax/ETaxClient.h"

#include "platform/etax/ETaxHttpsClient.h"
#include "platform/etax/testing/RecordingETaxClient.h"
#include "platform/ini/Profile.h"
#include "platform/ini/ProgramFolder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using etax::testing::RecordingETaxClient;
using etax::testing::ScopedETaxClient;

// A program folder of its own, with the given installation settings.
class ETaxSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    oldHome_ = qgetenv("MARROWBY_HOME");
    qputenv("MARROWBY_HOME", home_.path().toUtf8());
  }
  void TearDown() override {
    // A null value means the variable was not set before, so it is removed again and not left
    // behind as an empty one.
    if (oldHome_.isNull()) qunsetenv("MARROWBY_HOME");
    else qputenv("MARROWBY_HOME", oldHome_);
  }
  void Set(const char* key, const QString& value) {
    profile::WriteString(QString::fromLatin1(profile::kInstallSettingsSection), QString::fromLatin1(key), value,
                         profile::InstallSettingsPath());
  }

  QTemporaryDir home_;
  QByteArray oldHome_;
};

TEST_F(ETaxSettingsTest, PartnerAndServiceAddressComeFromTheInstallationSettings) {
  // Nothing is written yet: a missing setting reads as an empty identifier, not as an error.
  EXPECT_EQ(etax::PartnerId(), "");
  Set(etax::kPartnerIdSetting, QStringLiteral(" A1234 "));
  Set(etax::kServiceAddressSetting, QStringLiteral("https://etax.example/api"));
  EXPECT_EQ(etax::PartnerId(), "A1234");
  const auto client = etax::MakeClient();
  // The cast succeeds only while no factory is set, so a test that left one behind would show
  // here.
  const auto* https = dynamic_cast<const etax::ETaxHttpsClient*>(client.get());
  ASSERT_NE(https, nullptr);
  EXPECT_EQ(https->ServiceAddress, "https://etax.example/api");
}

TEST_F(ETaxSettingsTest, NoServiceAddressIsAnErrorNamingTheSetting) {
  try {
    // The client is made without complaint; the throw comes from the call, which checks the
    // address before it sets up a connection.
    etax::MakeClient()->CancelBill("d", "secret-key", "id", "A1234", "E-1");
    FAIL() << "no error";
  } catch (const etax::ETaxError& e) {
    EXPECT_TRUE(e.Text().contains(QLatin1String(etax::kServiceAddressSetting))) << e.Text().toStdString();
  }
}

TEST(RecordingETaxClient, RecordsCallsAndAnswersItsScriptThenTheTransportIsBack) {
  RecordingETaxClient service;
  {
    ScopedETaxClient use(service);
    // Queued outcomes are used up in order, one for each call of that operation: the first
    // SendBill below gets the reply, the second throws, and the third finds the queue empty and
    // gets the default.
    service.QueueReply(etax::testing::kSendBill, QStringLiteral("0000|E-1"));
    service.QueueError(etax::testing::kSendBill, QStringLiteral("down"));
    service.SetDefaultReply(etax::testing::kGetBillStatus, QStringLiteral("E-1||3 done"));

    EXPECT_EQ(etax::MakeClient()->SendBill("dom", "key", "id", "A1234", "<HiworksBillData/>"), "0000|E-1");
    EXPECT_THROW(etax::MakeClient()->SendBill("dom", "key", "id", "A1234", "x"), etax::ETaxError);
    EXPECT_EQ(etax::MakeClient()->SendBill("dom", "key", "id", "A1234", "y"), "0000");  // the default default
    const auto one = etax::MakeClient();
    EXPECT_EQ(one->GetBillStatus("A1234", "id", "key", "dom", "E-1", 1), "E-1||3 done");
    EXPECT_EQ(one->GetBillStatus("A1234", "id", "key", "dom", "E-2", 1), "E-1||3 done");
    EXPECT_EQ(one->CancelBill("dom", "key", "id", "A1234", "E-1"), "0000");
    one->OpenBillPage("key", "id", "dom");
    // Three clients for the three SendBill calls, and one shared by the four calls after them.
    EXPECT_EQ(service.ClientsMade(), 4);
  }
  // The recording outlives the scope, because `service` is declared outside it.
  EXPECT_EQ(service.Operations(),
            (QStringList{"SendBill", "SendBill", "SendBill", "GetBillStatus", "GetBillStatus", "CancelBill", "OpenBillPage"}));
  EXPECT_EQ(service.Calls().at(0).Args, (QStringList{"dom", "key", "id", "A1234", "<HiworksBillData/>"}));
  // Arguments are recorded in the order of the call, numbers as text: the kind 1 becomes "1".
  EXPECT_EQ(service.CallsOf(etax::testing::kGetBillStatus).at(1).Args,
            (QStringList{"A1234", "id", "key", "dom", "E-2", "1"}));
  EXPECT_EQ(service.CallsOf(etax::testing::kOpenBillPage).at(0).Args, (QStringList{"key", "id", "dom"}));
  EXPECT_FALSE(etax::CurrentClientFactory());
}

}  // namespace
