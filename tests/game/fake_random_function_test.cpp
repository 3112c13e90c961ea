// The recording fake's scripted random function: asked once the list of random
// numbers has run out, checked against n like a scripted value, and asked before
// the seeded generator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"

namespace {

class FakeRandomFunctionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::SetFaultHandler([this](const std::string& reason) { faults.push_back(reason); });
  }
  void TearDown() override {
    fake::SetFaultHandler([](const std::string& reason) { ADD_FAILURE() << reason; });
  }
  std::vector<std::string> faults;
};

TEST_F(FakeRandomFunctionTest, TakesOverWhenTheListRunsOutAndIsAskedWithN) {
  fake::Script script;
  script.randomNumbers = {7};
  std::vector<int> asked;
  script.randomFunction = [&asked](int n) {
    asked.push_back(n);
    return n / 2;
  };
  script.randomMayRunOut = true;  // the function comes first all the same
  fake::Reset(script);
  EXPECT_EQ(GetRandomUpTo(10), 7);
  EXPECT_EQ(GetRandomUpTo(640), 320);
  EXPECT_EQ(GetRandomUpTo(430), 215);
  EXPECT_EQ(asked, (std::vector<int>{640, 430}));
  EXPECT_TRUE(faults.empty());
  EXPECT_EQ(fake::CountCalls("GetRandomUpTo"), 3);
}

TEST_F(FakeRandomFunctionTest, ValueOutsideZeroToNIsAFault) {
  for (int value : {-1, 31}) {
    faults.clear();
    fake::Script script;
    script.randomFunction = [value](int) { return value; };
    fake::Reset(script);
    GetRandomUpTo(30);
    EXPECT_EQ(faults.size(), 1u) << value;
  }
}

}  // namespace
