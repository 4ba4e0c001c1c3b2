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
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TestHooks.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class MarrowbyTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  QString Home() const { return home_.path(); }
  QString TenantPath() const { return Home() + QStringLiteral("/tenant.db"); }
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

  // Modal dialogs: the handler drives the dialog when it is shown.
  void OnModal(const QString& formName, testhooks::ModalHandler handler, bool once = true) {
    testhooks::OnModal(formName, std::move(handler), once);
  }

  // Straight to a database file, beside the program's own connection.
  adodb::ResultData Query(const QString& sql, const QVariantList& params = {}, const QString& kind = "tenant");
  QVariant Scalar(const QString& sql, const QVariantList& params = {}, const QString& kind = "tenant");
  int Exec(const QString& sql, const QVariantList& params = {}, const QString& kind = "tenant");

  // Writes RurEzez.ini anew with these lines (the fixture writes a default one).
  void WriteRurEzez(const QString& content);

 private:
  QTemporaryDir home_;
  QByteArray oldHome_;
};

// Builds a database file set once per process and copies it for each test,
// so that a fixture costs a file copy rather than a full migration.
QString TemplateDatabase(const QString& kind);
