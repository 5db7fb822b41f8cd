#include "render/colour.h"

#include <GL/gl.h>

#include "model/line.h"

void setColour(const Rgb& rgb) {
  glColor4f(static_cast<GLfloat>(rgb.red), static_cast<GLfloat>(rgb.green),
            static_cast<GLfloat>(rgb.blue), 0.0f);
}

Rgb lineColour(const Line& line) { return Rgb{line.red, line.green, line.blue}; }
