#include "app/window_size.h"

#include <GL/freeglut.h>

int cappedSide(int side) {
  if (side < 0) return 0;
  return side < kMaxWindowSide ? side : kMaxWindowSide;
}

void fitWindow(int width, int height) {
  const int cappedWidth = cappedSide(width);
  const int cappedHeight = cappedSide(height);
  if (cappedWidth != width || cappedHeight != height) {
    glutReshapeWindow(cappedWidth, cappedHeight);
  }
  glViewport(0, 0, cappedWidth, cappedHeight);
}
