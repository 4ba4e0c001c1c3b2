// The fixture of the forms' own tests: message boxes and modal dialogs
// answered by script, an unexpected one kept in `failures`; the forms a test
// left loaded are unloaded and deleted after it.
#pragma once
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TestHooks.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>
#include <gtest/gtest.h>

class ScriptedFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testhooks::Install([this](const QString& what) { failures << what; });
  }
  void TearDown() override {
    forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    testhooks::Uninstall();
  }
  QStringList failures;
};
