#include "render/segment.h"

#include <GL/gl.h>

void drawSegment(double fromX, double fromY, double toX, double toY) {
  glBegin(GL_LINES);
  glVertex2f(static_cast<GLfloat>(fromX), static_cast<GLfloat>(fromY));
  glVertex2f(static_cast<GLfloat>(toX), static_cast<GLfloat>(toY));
  glEnd();
}
