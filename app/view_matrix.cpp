#include "app/view_matrix.h"

#include <GL/gl.h>

#include "app/display_settings.h"

void applyPendingPan(DisplaySettings& settings) {
  if (settings.pendingPan <= 0) return;
  glMatrixMode(GL_MODELVIEW);
  switch (settings.pendingPan) {
    case kPanUp: glTranslatef(0.0f, kPanStep, 0.0f); break;
    case kPanRight: glTranslatef(kPanStep, 0.0f, 0.0f); break;
    case kPanDown: glTranslatef(0.0f, -kPanStep, 0.0f); break;
    case kPanLeft: glTranslatef(-kPanStep, 0.0f, 0.0f); break;
    case kPanReset: glLoadIdentity(); break;
    default: break;
  }
  settings.pendingPan = 0;
}

void applyPendingZoom(DisplaySettings& settings) {
  if (settings.pendingZoom <= 0) return;
  glMatrixMode(GL_MODELVIEW);
  switch (settings.pendingZoom) {
    case kZoomOut: glScalef(kZoomOutFactor, kZoomOutFactor, 1.0f); break;
    case kZoomIn: glScalef(kZoomInFactor, kZoomInFactor, 1.0f); break;
    case kZoomReset: glLoadIdentity(); break;
    default: break;
  }
  settings.pendingZoom = 0;
}
