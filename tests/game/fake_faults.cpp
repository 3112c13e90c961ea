// Every game test binary links this: a fault in a test's script for the recording
// fake (a random value out of range, random numbers that ran out) fails the test
// that made it, with the reason, instead of aborting the binary.
#include <gtest/gtest.h>

#include <string>

#include "platform/fake/fake_platform.h"

namespace {

class FakeFaultsFailTheTest : public ::testing::Environment {
 public:
  void SetUp() override {
    fake::SetFaultHandler([](const std::string& reason) { ADD_FAILURE() << reason; });
  }
};

[[maybe_unused]] ::testing::Environment* const kFakeFaults =
    ::testing::AddGlobalTestEnvironment(new FakeFaultsFailTheTest);

}  // namespace
