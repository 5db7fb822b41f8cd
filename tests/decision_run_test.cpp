// A day run decision by decision (vehicles/decision_run.h): a caller's
// policy that computes a built-in rule gives that rule's table, the frames
// are korvel-batch's, answers are cut like the rules' holds, and a policy
// that throws leaves a run that goes on as if nothing happened.
#include "vehicles/decision_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "event_lines.h"
#include "model/scenario.h"
#include "model/simulation.h"
#include "passenger_scenarios.h"
#include "tests/file_contents.h"

namespace {

constexpr double kHeadwayTarget = 5.5;
constexpr double kHeadwayGain = 0.6;
constexpr double kHeadwaySlack = 0.4;

// bunchedRing's control stops with `strategy` (headway: kHeadway*).
Scenario ringWith(ControlStrategy strategy) {
  Scenario scenario = bunchedRing(true);
  for (ControlPoint& point : scenario.control) {
    point.strategy = strategy;
    if (strategy == ControlStrategy::Headway) {
      point.headwayMinutes = kHeadwayTarget;
      point.gain = kHeadwayGain;
      point.slackMinutes = kHeadwaySlack;
    }
  }
  return scenario;
}

// The table of `scenario` answered by `policy`, decision by decision.
std::string tableWithPolicy(const Scenario& scenario, const HoldPolicy& policy,
                            long* decisions = nullptr) {
  Simulation simulation(scenario);
  simulation.initialise(scenario);
  runWithPolicy(simulation, policy);
  if (decisions != nullptr) *decisions = simulation.control.external.decisions;
  return simulation.eventTable();
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The kind-6 records of `table` (all of them with `part` empty) that hold
// `part`.
std::size_t countHolds(const std::string& table, const std::string& part = "") {
  std::size_t count = 0;
  std::istringstream in(table);
  for (std::string line; std::getline(in, line);) {
    const std::size_t tab = line.find('\t');
    if (line.compare(tab + 1, 2, "6\t") == 0 && line.find(part) != std::string::npos) ++count;
  }
  return count;
}

double twoSided(const HoldDecision& d) {
  if (std::isnan(d.gapAhead) || std::isnan(d.gapBehind)) return 0;
  return (d.gapBehind - d.gapAhead) / 2;
}

double forwardHeadway(const HoldDecision& d) {
  if (std::isnan(d.gapAhead)) return 0;
  return kHeadwaySlack + kHeadwayGain * (kHeadwayTarget - d.gapAhead);
}

TEST(DecisionRunTest, APolicyComputingABuiltInRuleGivesThatRulesTable) {
  struct Case {
    const char* name;
    ControlStrategy strategy;
    std::function<double(const HoldDecision&)> policy;
  };
  const Case cases[] = {{"two-sided", ControlStrategy::TwoSided, twoSided},
                        {"headway", ControlStrategy::Headway, forwardHeadway}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string builtIn = tableOf(ringWith(c.strategy));
    long decisions = 0;
    const std::string external =
        tableWithPolicy(ringWith(ControlStrategy::External), c.policy, &decisions);
    EXPECT_EQ(external,
              replaceAll(builtIn, std::string("strategy\t") + c.name, "strategy\texternal"));
    // Not a vacuous equality: the rule held, and was asked more often
    // than it held.
    const std::size_t holds = countHolds(builtIn);
    EXPECT_GT(holds, 20u);
    EXPECT_GT(decisions, static_cast<long>(holds));
  }
}

TEST(DecisionRunTest, DayWithoutDecisionsRunsKorvelBatchsFrames) {
  // The built-in day has no control: its table, run in pieces, is the
  // stored reference; and a day run to a time stops there.
  Simulation simulation(builtInScenario());
  simulation.initialise();
  EXPECT_EQ(runUntil(simulation, 100.0), nullptr);
  EXPECT_NEAR(simulation.time, 100.0, 1e-6);
  EXPECT_FALSE(dayOver(simulation));
  EXPECT_EQ(nextDecision(simulation), nullptr);
  EXPECT_TRUE(dayOver(simulation));
  EXPECT_EQ(nextDecision(simulation), nullptr);  // and stays over
  EXPECT_EQ(simulation.eventTable(), contents(KORVEL_TEST_DATA "/built_in_day.tsv"));
}

TEST(DecisionRunTest, AnswersAreCutToTheCapAndToWholeSteps) {
  // kRingCap is 5 minutes; each answer is given at every decision.
  const struct {
    double answer;
    const char* held;  // in every kind-6 record; nullptr: no hold at all
  } cases[] = {{1e9, "held\t5\t"},   {5.0, "held\t5\t"},   {0.37, "held\t0.3\t"},
               {0.3, "held\t0.3\t"}, {0.05, nullptr},      {0.0, nullptr},
               {-3.0, nullptr},      {-INFINITY, nullptr}, {INFINITY, "held\t5\t"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    const std::string table = tableWithPolicy(ringWith(ControlStrategy::External),
                                              [&](const HoldDecision&) { return c.answer; });
    const std::size_t holds = countHolds(table);
    if (c.held == nullptr) {
      EXPECT_EQ(holds, 0u);
    } else {
      EXPECT_GT(holds, 0u);
      EXPECT_EQ(countHolds(table, c.held), holds);
    }
  }
}

TEST(DecisionRunTest, PendingDecisionWaitsForItsAnswerAndAThrowingPolicyLeavesItPending) {
  const Scenario scenario = ringWith(ControlStrategy::External);
  const std::string reference = tableWithPolicy(scenario, twoSided);

  Simulation simulation(scenario);
  simulation.initialise(scenario);
  EXPECT_FALSE(answerDecision(simulation, 1.0));  // nothing asked yet
  const HoldDecision* first = nextDecision(simulation);
  ASSERT_NE(first, nullptr);
  const HoldDecision copy = *first;
  const std::string tableAtFirst = simulation.eventTable();
  // Asked again without an answer: the same decision, nothing runs.
  const HoldDecision* again = nextDecision(simulation);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->time, copy.time);
  EXPECT_EQ(again->vehicle, copy.vehicle);
  EXPECT_EQ(simulation.eventTable(), tableAtFirst);
  EXPECT_FALSE(answerDecision(simulation, NAN));
  // A policy that throws at its tenth decision: the decision stays
  // pending, and the day goes on from there to the reference's table.
  int asked = 0;
  const HoldPolicy throwing = [&](const HoldDecision& d) {
    if (++asked == 10) throw std::runtime_error("policy failed");
    return twoSided(d);
  };
  EXPECT_THROW(runWithPolicy(simulation, throwing), std::runtime_error);
  ASSERT_NE(nextDecision(simulation), nullptr);
  EXPECT_THROW(runWithPolicy(simulation, [](const HoldDecision&) { return NAN; }),
               std::invalid_argument);
  runWithPolicy(simulation, twoSided);
  EXPECT_TRUE(dayOver(simulation));
  EXPECT_EQ(simulation.eventTable(), reference);
  EXPECT_FALSE(answerDecision(simulation, 1.0));  // nothing pending after the day
}

TEST(DecisionRunTest, DecisionTellsWhatTheRulesSee) {
  // The first decision of the bunched ring: vehicle 0 at stop 2, nobody
  // ahead yet; its load and the queue follow from the deterministic rates.
  Scenario scenario = ringWith(ControlStrategy::External);
  scenario.control[0].runningMinutes = 2.0;
  scenario.control[0].cycleMinutes = 30.0;
  scenario.control[0].headwayMinutes = 11.0;
  Simulation simulation(scenario);
  simulation.initialise(scenario);
  const HoldDecision* d = nextDecision(simulation);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->vehicle, 0);
  EXPECT_EQ(d->stop, 2);
  EXPECT_EQ(d->line, 0);
  EXPECT_TRUE(std::isnan(d->gapAhead));
  EXPECT_EQ(d->capMinutes, kRingCap);
  EXPECT_EQ(d->visit, 0);
  EXPECT_EQ(d->headwayMinutes, 11.0);
  EXPECT_NEAR(d->scheduledDeparture, simulation.vehicles[0].activationTime + 2.0, 1e-12);
  EXPECT_NEAR(d->scheduleDeviation, d->time - d->scheduledDeparture, 1e-12);
  EXPECT_EQ(d->load, simulation.vehicles[0].load);
  EXPECT_GT(d->load, 0);
}

}  // namespace
