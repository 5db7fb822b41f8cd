// Writes a feed held in memory (FeedFiles::texts) to disk as korvel-gtfs
// reads feeds: a folder of its files, or a zip archive with them in a
// folder "feed/", as some publishers zip them.
#pragma once

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <string>

#include "gtfs/feed_files.h"
#include "tests/cli_run.h"

inline void writeFolder(const std::string& path, const FeedFiles& feed) {
  std::filesystem::create_directory(path);
  for (const auto& [name, text] : feed.texts) writeFile(path + "/" + name, text);
}

inline void writeZip(const std::string& path, const FeedFiles& feed) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(archive, nullptr);
  for (const auto& [name, text] : feed.texts) {
    zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
    ASSERT_GE(zip_file_add(archive, ("feed/" + name).c_str(), source, 0), 0);
  }
  ASSERT_EQ(zip_close(archive), 0);
}
