// The check both drawing suites make of a recorded colour: the given red,
// green and blue, and the alpha of 0 that every colour of the window has.
#pragma once

#include <gtest/gtest.h>

#include "fake_gl.h"

inline void expectColour(const fake::Colour& colour, float red, float green, float blue) {
  EXPECT_FLOAT_EQ(colour.red, red);
  EXPECT_FLOAT_EQ(colour.green, green);
  EXPECT_FLOAT_EQ(colour.blue, blue);
  EXPECT_FLOAT_EQ(colour.alpha, 0.0f);
}
