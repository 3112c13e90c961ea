// The recording fake's random numbers: scripted values are checked against n, and
// a script that runs out is a fault unless the test allows it. A scripted function,
// asked once the list has run out and before the seeded generator, is checked alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"

namespace {

class FakeRandomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::SetFaultHandler([this](const std::string& reason) { faults.push_back(reason); });
  }
  void TearDown() override {
    // Back to the binary's own handler: faults fail the test that makes them.
    fake::SetFaultHandler([](const std::string& reason) { ADD_FAILURE() << reason; });
  }
  std::vector<std::string> faults;
};

TEST_F(FakeRandomTest, ScriptedValuesWithinRangeAreHandedOutInTurn) {
  fake::Script script;
  script.randomNumbers = {0, 640, 430, 7};
  fake::Reset(script);
  EXPECT_EQ(GetRandomUpTo(640), 0);
  EXPECT_EQ(GetRandomUpTo(640), 640);
  EXPECT_EQ(GetRandomUpTo(430), 430);
  EXPECT_EQ(GetRandomUpTo(30), 7);
  EXPECT_TRUE(faults.empty());
  EXPECT_EQ(fake::CallStrings({"GetRandomUpTo"}),
            (std::vector<std::string>{"GetRandomUpTo(640)", "GetRandomUpTo(640)",
                                      "GetRandomUpTo(430)", "GetRandomUpTo(30)"}));
}

TEST_F(FakeRandomTest, ValueOutsideZeroToNIsAFault) {
  struct Case {
    int scripted;
    int n;
  };
  for (const Case c : {Case{431, 430}, Case{-1, 640}, Case{1, 0}, Case{31, 30}}) {
    faults.clear();
    fake::Script script;
    script.randomNumbers = {c.scripted};
    fake::Reset(script);
    GetRandomUpTo(c.n);
    EXPECT_EQ(faults.size(), 1u) << c.scripted << " for n " << c.n;
  }
}

TEST_F(FakeRandomTest, RunningOutIsAFaultUnlessAllowed) {
  fake::Script script;
  script.randomNumbers = {3};
  fake::Reset(script);
  GetRandomUpTo(10);
  EXPECT_TRUE(faults.empty());
  GetRandomUpTo(10);
  EXPECT_EQ(faults.size(), 1u);
}

TEST_F(FakeRandomTest, AllowedToRunOutItDrawsRepeatablyWithinRange) {
  auto draws = [] {
    fake::Script script;
    script.randomNumbers = {5};
    script.randomMayRunOut = true;
    script.randomSeed = 42;
    fake::Reset(script);
    std::vector<int> out;
    for (int i = 1; i <= 200; ++i) {
      out.push_back(GetRandomUpTo(i % 7 == 0 ? 0 : 50));
    }
    return out;
  };
  const std::vector<int> first = draws();
  EXPECT_EQ(first, draws());
  EXPECT_EQ(first[0], 5);
  for (size_t i = 1; i < first.size(); ++i) {
    EXPECT_GE(first[i], 0);
    EXPECT_LE(first[i], (i + 1) % 7 == 0 ? 0 : 50);
  }
  EXPECT_TRUE(faults.empty());
}

TEST_F(FakeRandomTest, ScriptedFunctionTakesOverWhenTheListRunsOutAndIsAskedWithN) {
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

TEST_F(FakeRandomTest, ScriptedFunctionValueOutsideZeroToNIsAFault) {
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
