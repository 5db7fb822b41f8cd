#include "gtfs/feed_files.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using PieceFn = std::function<bool(std::string_view)>;
using Archive = std::unique_ptr<zip_t, int (*)(zip_t*)>;

std::string capMessage(const FeedFiles& feed, const std::string& name) {
  return "cannot read '" + feed.name + "': its files hold more than " +
         std::to_string(feed.maxBytes >> 20) + " MiB (" + name +
         " passed it); --max-feed-mb raises the cap";
}

std::string noFile(const FeedFiles& feed, const std::string& name) {
  return feed.name + ": the feed has no " + name;
}

// Hands `size` bytes to `onPiece` if `room` (the bytes the cap leaves the
// file) holds them; else false with the cap's message. False too when
// `onPiece` stops.
bool take(const FeedFiles& feed, const std::string& name, const char* data, std::size_t size,
          std::uint64_t* room, const PieceFn& onPiece, std::string* error) {
  if (size > *room) {
    *error = capMessage(feed, name);
    return false;
  }
  *room -= size;
  return onPiece(std::string_view(data, size));
}

// Reads the folder's file `name` in pieces of feed.pieceBytes, at most
// `room` bytes of it.
bool readFolderFile(const FeedFiles& feed, const std::string& name, std::uint64_t room,
                    const PieceFn& onPiece, std::string* error) {
  const std::string file = feed.path + "/" + name;
  std::error_code ignored;
  if (std::filesystem::is_directory(file, ignored)) {
    *error = "cannot read '" + file + "': " + std::strerror(EISDIR);
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<char> piece(std::max<std::size_t>(feed.pieceBytes, 1));
  errno = 0;
  // The stream buffer throws on a failed read (EIO) rather than setting badbit.
  try {
    while (in && in.read(piece.data(), static_cast<std::streamsize>(piece.size())).gcount() > 0) {
      if (!take(feed, name, piece.data(), static_cast<std::size_t>(in.gcount()), &room, onPiece,
                error)) {
        return false;
      }
    }
  } catch (const std::ios_base::failure&) {
    in.setstate(std::ios::badbit);
  }
  if (!in.is_open() || in.bad()) {
    *error = "cannot read '" + file + "': " + std::strerror(errno != 0 ? errno : EIO);
    return false;
  }
  return true;
}

Archive openArchive(const FeedFiles& feed, std::string* error) {
  int code = 0;
  Archive archive(zip_open(feed.path.c_str(), ZIP_RDONLY, &code), zip_close);
  if (!archive) {
    zip_error_t zipError;
    zip_error_init_with_code(&zipError, code);
    *error = "cannot open '" + feed.path + "': " + zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
  }
  return archive;
}

// The archive's entry for `name`, or -1; without the folder part, as some
// publishers zip the feed's folder.
zip_int64_t entryOf(zip_t* archive, const std::string& name) {
  return zip_name_locate(archive, name.c_str(), ZIP_FL_NODIR);
}

// Inflates the archive's entry `index` (file `name`) in pieces of
// feed.pieceBytes, at most `room` bytes of it, whatever size it declares.
bool readZipFile(const FeedFiles& feed, zip_t* archive, zip_int64_t index, const std::string& name,
                 std::uint64_t room, const PieceFn& onPiece, std::string* error) {
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(
      zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0), zip_fclose);
  if (!file) {
    *error = "cannot read " + name + " in '" + feed.path + "': " + zip_strerror(archive);
    return false;
  }
  std::vector<char> piece(std::max<std::size_t>(feed.pieceBytes, 1));
  for (zip_int64_t got; (got = zip_fread(file.get(), piece.data(), piece.size())) != 0;) {
    if (got < 0) {
      *error = "cannot read " + name + " in '" + feed.path + "': " + zip_file_strerror(file.get());
      return false;
    }
    if (!take(feed, name, piece.data(), static_cast<std::size_t>(got), &room, onPiece,
              error)) {
      return false;
    }
  }
  return true;
}

// Counts the bytes of each file `feed` holds, against the cap.
bool countFiles(FeedFiles* feed, std::string* error) {
  Archive archive(nullptr, zip_close);
  if (feed->archive && !(archive = openArchive(*feed, error))) return false;
  std::uint64_t left = feed->maxBytes;
  for (const char* name : kFeedFileNames) {
    std::uint64_t bytes = 0;
    const auto count = [&bytes](std::string_view piece) {
      bytes += piece.size();
      return true;
    };
    if (feed->archive) {
      const zip_int64_t index = entryOf(archive.get(), name);
      if (index < 0) continue;
      if (!readZipFile(*feed, archive.get(), index, name, left, count, error)) return false;
    } else {
      std::error_code ignored;
      if (!std::filesystem::exists(feed->path + "/" + name, ignored)) continue;
      if (!readFolderFile(*feed, name, left, count, error)) return false;
    }
    feed->sizes[name] = bytes;
    left -= bytes;
  }
  return true;
}

}  // namespace

bool loadFeedFiles(const std::string& path, FeedFiles* feed, std::string* error,
                   std::uint64_t maxMb) {
  *feed = FeedFiles();
  feed->name = path;
  feed->path = path;
  feed->maxBytes = maxMb << 20;
  std::error_code ignored;
  if (!std::filesystem::is_directory(path, ignored)) {
    if (!std::filesystem::exists(path, ignored)) {
      *error = "cannot open '" + path + "': " + std::strerror(ENOENT);
      return false;
    }
    feed->archive = true;
  }
  return countFiles(feed, error);
}

bool hasFeedFile(const FeedFiles& feed, const std::string& name) {
  return feed.path.empty() ? feed.texts.count(name) > 0 : feed.sizes.count(name) > 0;
}

bool readFeedFile(const FeedFiles& feed, const std::string& name,
                  const std::function<bool(std::string_view piece)>& onPiece, std::string* error) {
  if (feed.path.empty()) {
    const auto text = feed.texts.find(name);
    if (text == feed.texts.end()) {
      *error = noFile(feed, name);
      return false;
    }
    const std::size_t pieceBytes = std::max<std::size_t>(feed.pieceBytes, 1);
    for (std::size_t at = 0; at < text->second.size(); at += pieceBytes) {
      if (!onPiece(std::string_view(text->second).substr(at, pieceBytes))) return false;
    }
    return true;
  }
  const auto size = feed.sizes.find(name);
  if (size == feed.sizes.end()) {
    *error = noFile(feed, name);
    return false;
  }
  // What the cap leaves this file beside the others' bytes as counted.
  std::uint64_t others = 0;
  for (const auto& [other, bytes] : feed.sizes) others += other == name ? 0 : bytes;
  const std::uint64_t room = feed.maxBytes - std::min(others, feed.maxBytes);
  if (!feed.archive) return readFolderFile(feed, name, room, onPiece, error);
  const Archive archive = openArchive(feed, error);
  if (!archive) return false;
  const zip_int64_t index = entryOf(archive.get(), name);
  if (index < 0) {
    *error = noFile(feed, name);
    return false;
  }
  return readZipFile(feed, archive.get(), index, name, room, onPiece, error);
}
