#include <gtest/gtest.h>

#include <string>

#include "render/text.h"

namespace {

TEST(FormatTextTest, FormatsLikePrintf) {
  EXPECT_EQ(formatText("V%d (%.2f km)", 3, 1.0 / 3), "V3 (0.33 km)");
  EXPECT_EQ(formatText("%ld stored events", 1124L), "1124 stored events");
}

TEST(FormatTextTest, CutsAtTheBufferInsteadOfOverflowing) {
  const std::string name(400, 'x');
  const std::string text = formatText("%s (%d)", name.c_str(), 1);
  EXPECT_EQ(text.size(), kTextBufferSize - 1);
  EXPECT_EQ(text, name.substr(0, kTextBufferSize - 1));
  // A huge number is cut the same way.
  EXPECT_EQ(formatText("%.1f", 1e300).size(), kTextBufferSize - 1);
}

}  // namespace
