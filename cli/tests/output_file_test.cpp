// The one output module: what a name stands for (a file, a link, a device,
// a descriptor), whole-or-nothing writing, and no temporary left behind.
#include "cli/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/file_contents.h"
#include "tests/temp_dir.h"

namespace {

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

bool isLink(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

}  // namespace

// Links are followed and their targets replaced; the links stay links.
TEST(OutputFile, LinksAreFollowedNotReplaced) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("sub"));
  writeFile(dir.file("real.toml"), "old");
  writeFile(dir.file("sub/deep.toml"), "old");
  const struct {
    const char* link;
    std::string pointsAt;  // as the link holds it
    const char* target;    // the file that gets the text
  } cases[] = {
      {"link.toml", "real.toml", "real.toml"},                   // relative, same folder
      {"sub/up.toml", "../real.toml", "real.toml"},              // relative to the link's folder
      {"abs.toml", dir.file("sub/deep.toml"), "sub/deep.toml"},  // absolute
      {"chain.toml", "link.toml", "real.toml"},                  // a link to a link
      {"dangling.toml", "sub/new.toml", "sub/new.toml"},         // its target is made
  };
  for (const auto& c : cases) {
    std::filesystem::create_symlink(c.pointsAt, dir.file(c.link));
    std::string error;
    ASSERT_TRUE(writeOutputFile(dir.file(c.link), c.link, &error)) << error;
    EXPECT_TRUE(isLink(dir.file(c.link))) << c.link;
    EXPECT_EQ(contents(dir.file(c.target)), c.link);
  }
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"abs.toml", "chain.toml", "dangling.toml",
                                                   "link.toml", "real.toml", "sub"}));

  std::filesystem::create_symlink("loop", dir.file("loop"));
  std::string error;
  EXPECT_FALSE(writeOutputFile(dir.file("loop"), "x", &error));
  EXPECT_EQ(error, "cannot write '" + dir.file("loop") + "': Too many levels of symbolic links");
}

// A file is replaced whole, keeping its permissions; a new one gets the
// umask's; the longest name a folder takes is no trouble for the temporary.
TEST(OutputFile, RegularFilesAreReplacedWhole) {
  TempDir dir;
  writeFile(dir.file("kept"), "an old text that is longer than the new one");
  chmod(dir.file("kept").c_str(), 0640);
  std::string error;
  ASSERT_TRUE(writeOutputFile(dir.file("kept"), "new", &error)) << error;
  EXPECT_EQ(contents(dir.file("kept")), "new");
  struct stat status {};
  ASSERT_EQ(stat(dir.file("kept").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);

  const mode_t mask = umask(022);
  ASSERT_TRUE(writeOutputFile(dir.file("fresh"), "", &error)) << error;
  umask(mask);
  ASSERT_EQ(stat(dir.file("fresh").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0644u);

  const std::string longest(255, 'n');
  ASSERT_TRUE(writeOutputFile(dir.file(longest), "long", &error)) << error;
  EXPECT_EQ(contents(dir.file(longest)), "long");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"fresh", "kept", longest}));
}

// What is no regular file is written as it is and never replaced: a FIFO,
// a device, a descriptor by name (/dev/stdout, /dev/fd/N), also behind a
// link.
TEST(OutputFile, StreamsAndDevicesAreWrittenDirectly) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
  std::string read;
  std::thread reader([&] { read = contents(dir.file("fifo")); });
  std::string error;
  EXPECT_TRUE(writeOutputFile(dir.file("fifo"), "through the fifo", &error)) << error;
  reader.join();
  EXPECT_EQ(read, "through the fifo");

  EXPECT_TRUE(writeOutputFile("/dev/null", "gone", &error)) << error;
  struct stat status {};
  ASSERT_EQ(stat("/dev/null", &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
  EXPECT_FALSE(writeOutputFile("/dev/full", "x", &error));
  EXPECT_EQ(error, "cannot write '/dev/full': No space left on device");

  // Standard output sent to a file for the while: "-", /dev/stdout and a
  // link to it write to the descriptor, which keeps its file and offset.
  writeFile(dir.file("out"), "");
  const int out = open(dir.file("out").c_str(), O_WRONLY | O_APPEND);
  std::filesystem::create_symlink("/dev/stdout", dir.file("to-stdout"));
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  dup2(out, STDOUT_FILENO);
  const bool written = writeOutputFile("-", "a ", &error) &&
                       writeOutputFile("/dev/stdout", "b ", &error) &&
                       writeOutputFile(dir.file("to-stdout"), "c ", &error) &&
                       writeOutputFile("/dev/fd/" + std::to_string(out), "d", &error);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  close(out);
  EXPECT_TRUE(written) << error;
  EXPECT_EQ(contents(dir.file("out")), "a b c d");
  EXPECT_TRUE(isLink(dir.file("to-stdout")));

  std::filesystem::create_directory(dir.file("folder"));
  EXPECT_FALSE(writeOutputFile(dir.file("folder"), "x", &error));
  EXPECT_EQ(error, "cannot write '" + dir.file("folder") + "': Is a directory");
}

// A write that fails part-way (the process may not write a file above 1
// KiB) leaves the old file as it was and no temporary file.
TEST(OutputFile, AFailedWriteLeavesTheOldFile) {
  TempDir dir;
  writeFile(dir.file("kept"), "old");
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  limited.rlim_cur = 1024;
  const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);  // EFBIG instead
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  std::string error;
  const bool written = writeOutputFile(dir.file("kept"), std::string(4096, 'x'), &error);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedHandler);
  EXPECT_FALSE(written);
  EXPECT_EQ(error, "cannot write '" + dir.file("kept") + "': File too large");
  EXPECT_EQ(contents(dir.file("kept")), "old");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"kept"});

  EXPECT_FALSE(writeOutputFile(dir.file("no/such/folder"), "x", &error));
  EXPECT_EQ(error, "cannot write '" + dir.file("no/such/folder") + "': No such file or directory");
}

// SIGTERM between opening and committing removes the temporary file and
// ends the process as the signal does.
TEST(OutputFile, AnEndingSignalRemovesTheTemporaries) {
  TempDir dir;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    OutputFile a;
    OutputFile b;
    std::string error;
    if (openOutput(dir.file("a"), &a, &error) && writeOutput(&a, "half", &error) &&
        openOutput(dir.file("b"), &b, &error)) {
      raise(SIGTERM);
    }
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_TRUE(dir.names().empty());
}

TEST(OutputFile, SameFileAndOutputFolders) {
  TempDir dir;
  writeFile(dir.file("feed.zip"), "PK");
  std::filesystem::create_symlink("feed.zip", dir.file("link.zip"));
  EXPECT_TRUE(isSameFile(dir.file("feed.zip"), dir.file("feed.zip")));
  EXPECT_TRUE(isSameFile(dir.file("link.zip"), dir.file("feed.zip")));
  EXPECT_FALSE(isSameFile(dir.file("other.zip"), dir.file("feed.zip")));

  std::string reason;
  EXPECT_TRUE(prepareOutputFolder(dir.file("days"), &reason)) << reason;
  EXPECT_TRUE(prepareOutputFolder(dir.file("days"), &reason)) << reason;  // there already
  EXPECT_FALSE(prepareOutputFolder(dir.file("feed.zip/days"), &reason));
  EXPECT_EQ(reason, "Not a directory");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"days", "feed.zip", "link.zip"}));
}
