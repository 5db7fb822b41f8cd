#include "model/arc.h"

#include <gtest/gtest.h>

TEST(ArcTest, AppendPassLinksNodesInOrderAndIgnoresNull) {
  Arc arc;
  LinePass first, second;
  first.line = 0;
  second.line = 1;

  arc.appendPass(nullptr);
  EXPECT_EQ(arc.firstPass, nullptr);
  EXPECT_EQ(arc.passCount, 0);

  arc.appendPass(&first);
  EXPECT_EQ(arc.firstPass, &first);
  EXPECT_EQ(arc.lastPass, &first);
  EXPECT_EQ(arc.passCount, 1);

  arc.appendPass(&second);
  arc.appendPass(nullptr);
  EXPECT_EQ(arc.firstPass, &first);
  EXPECT_EQ(first.next, &second);
  EXPECT_EQ(arc.lastPass, &second);
  EXPECT_EQ(second.next, nullptr);
  EXPECT_EQ(arc.passCount, 2);
}

TEST(ArcTest, LengthOfCoincidentEndsIsZero) {
  Arc arc;
  arc.x1 = arc.x2 = 0.3;
  arc.y1 = arc.y2 = -0.2;
  arc.computeLength();
  EXPECT_EQ(arc.length, 0.0);
  arc.x2 = 0.6;
  arc.y2 = 0.2;
  arc.computeLength();
  EXPECT_DOUBLE_EQ(arc.length, 0.5);
}
