#include "ProcedureHost.h"

#include <gtest/gtest.h>

using namespace database;

namespace {

// Both registrations run in the child only, so the suite's registry stays as it is.
TEST(ProcedureHostDeathTest, ASecondBodyUnderOneNameStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        RegisterProcedure("sX_RegisteredTwice", {}, [](ProcContext&) {});
        RegisterProcedure("SX_REGISTEREDTWICE", {"@Key"}, [](ProcContext&) {});
      },
      "procedure SX_REGISTEREDTWICE registered twice");
}

}  // namespace
