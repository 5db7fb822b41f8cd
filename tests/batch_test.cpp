// korvel-batch as a user runs it: a real process, its output and exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct ProcessResult {
  int status;  // exit status, or -1 if the process did not exit normally
  std::string out;
  std::string err;
};

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// Runs korvel-batch with `arguments` (shell words) and standard output sent
// to `stdoutPath`, or captured when it is empty.
ProcessResult runBatch(const std::string& arguments, const std::string& stdoutPath = "") {
  // Tests may run in parallel: each names its files after itself.
  const std::string base = ::testing::TempDir() + "korvel-batch-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::string out = stdoutPath.empty() ? base + ".out" : stdoutPath;
  const std::string err = base + ".err";
  const std::string command = std::string(KORVEL_BATCH) + " " + arguments +
                              " >" + out + " 2>" + err;
  const int raw = std::system(command.c_str());
  ProcessResult run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, "", slurp(err)};
  if (stdoutPath.empty()) run.out = slurp(out);
  return run;
}

}  // namespace

TEST(BatchTest, PrintsTheBuiltInDay) {
  const ProcessResult run = runBatch("");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, slurp(KORVEL_TEST_DATA "/built_in_day.tsv"));
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(runBatch("").out, run.out);  // a second process: the same bytes
}

TEST(BatchTest, ArgumentsAndWriteFailures) {
  const ProcessResult help = runBatch("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: korvel-batch", 0), 0u);

  const ProcessResult unknown = runBatch("--fast");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.out, "");
  EXPECT_NE(unknown.err.find("unknown argument '--fast'"), std::string::npos);
  EXPECT_NE(unknown.err.find("Usage: korvel-batch"), std::string::npos);

  const ProcessResult full = runBatch("", "/dev/full");
  EXPECT_NE(full.status, 0);
  EXPECT_NE(full.err.find("cannot write the event table"), std::string::npos);
}
