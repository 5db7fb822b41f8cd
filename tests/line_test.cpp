#include "model/line.h"

#include <gtest/gtest.h>

#include <string>

TEST(LineTest, AppendArcCopiesEveryFieldAndNumbersPositions) {
  Line line;
  Arc source[3];
  for (int i = 0; i < 3; ++i) {
    source[i].index = 10 + i;
    source[i].fromStop = i;
    source[i].toStop = i + 1;
    source[i].length = 0.1 * i;
    source[i].x1 = i;
    source[i].y2 = -i;
    line.appendArc(source[i]);
  }
  ASSERT_EQ(line.arcCount, 3);
  ASSERT_EQ(line.arcs.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const Arc& copy = line.arcs[i];
    EXPECT_EQ(copy.position, i);
    EXPECT_EQ(source[i].position, -1);
    EXPECT_EQ(copy.index, source[i].index);
    EXPECT_EQ(copy.fromStop, source[i].fromStop);
    EXPECT_EQ(copy.toStop, source[i].toStop);
    EXPECT_EQ(copy.length, source[i].length);
    EXPECT_EQ(copy.x1, source[i].x1);
    EXPECT_EQ(copy.y2, source[i].y2);
  }
}

TEST(LineTest, SetAttributesKeepsArcsVisibilityKindAndCutsLongNames) {
  Line line;
  line.appendArc(Arc{});
  line.visible = 0;
  line.kind = 2;
  line.setAttributes(4, 13, 1.0, 0.5, 0.25, std::string(300, 'n'));
  EXPECT_EQ(line.index, 4);
  EXPECT_EQ(line.number, 13);
  EXPECT_EQ(line.green, 0.5);
  EXPECT_EQ(line.name, std::string(255, 'n'));
  EXPECT_EQ(line.arcCount, 1);
  EXPECT_EQ(line.visible, 0);
  EXPECT_EQ(line.kind, 2);

  line.releaseArcs();
  EXPECT_EQ(line.arcCount, 0);
  EXPECT_TRUE(line.arcs.empty());
  line.releaseArcs();  // nothing left: no effect
  EXPECT_EQ(line.arcCount, 0);
}
