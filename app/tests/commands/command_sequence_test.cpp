// Long random sequences of everything the toolkit can hand the shell (every
// key byte, main- and line-menu values from the tables and arbitrary ones,
// timer ticks, display calls), from fixed seeds, with the invariants checked
// after every step.
#include <gtest/gtest.h>

#include <random>

#include "command_driver.h"

namespace {

// Draws one action. Without `quitting`, quit (key 'q', main-menu value 0)
// is left out so that runs last long enough to end by themselves.
Action randomAction(std::mt19937& random, bool quitting) {
  std::uniform_int_distribution<int> percent(0, 99), byte(0, 255), anyInt;
  const int p = percent(random);
  if (p < 35) {
    int key = byte(random);
    while (!quitting && key == 'q') key = byte(random);
    return {ActionKind::Key, key};
  }
  if (p < 55) {
    const ActionKind kind = p < 45 ? ActionKind::MainMenu : ActionKind::LineMenu;
    int value = byte(random) < 200
                    ? kInterestingMenuValues[byte(random) % kInterestingMenuValueCount]
                    : anyInt(random);
    if (!quitting && kind == ActionKind::MainMenu && value == 0) value = 1;
    return {kind, value};
  }
  if (p < 80) return {ActionKind::TimerTick, 0};
  return {ActionKind::Display, 0};
}

void runSequence(CommandDriver& driver, unsigned seed, int steps, bool quitting) {
  std::mt19937 random(seed);
  for (int i = 0; i < steps; ++i) {
    const Action action = randomAction(random, quitting);
    ASSERT_EQ(driver.perform(action), "")
        << "seed " << seed << " step " << i << " action " << static_cast<int>(action.kind)
        << " value " << action.value;
    ASSERT_EQ(driver.invariantViolation(), "") << "seed " << seed << " step " << i;
  }
}

}  // namespace

TEST(CommandSequenceTest, RandomCommandsKeepEveryInvariant) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    CommandDriver driver;
    runSequence(driver, seed, 20000, true);
    if (HasFatalFailure()) return;
    EXPECT_GT(driver.framesDrawn, 0);
    EXPECT_GT(driver.runsEnded, 0);  // quit came up and ended runs
  }
}

// Without quit, runs go on until the clock has started and the last vehicle
// has left service; then the table is written and checked and a new run starts.
TEST(CommandSequenceTest, RandomCommandsThroughWholeRuns) {
  for (unsigned seed : {7u, 8u}) {
    CommandDriver driver;
    runSequence(driver, seed, 8000, false);
    if (HasFatalFailure()) return;
    // Finish the run in automatic mode, the commands' effects still in force.
    const int ended = driver.runsEnded;
    ASSERT_EQ(driver.perform({ActionKind::Key, 'a'}), "");
    for (int i = 0; driver.runsEnded == ended && i < 40000; ++i) {
      ASSERT_EQ(driver.perform({ActionKind::TimerTick, 0}), "");
      ASSERT_EQ(driver.perform({ActionKind::Display, 0}), "");
      ASSERT_EQ(driver.invariantViolation(), "");
    }
    EXPECT_EQ(driver.runsEnded, ended + 1);
  }
}
