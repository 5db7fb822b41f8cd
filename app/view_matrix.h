// Pan and zoom. They multiply into the model-view matrix and so accumulate
// from frame to frame (a pan after a zoom acts in the zoomed coordinates);
// either reset loads the identity and clears both. The frame cycle applies a
// pending pan before a pending zoom, each at most once per frame.
#pragma once

struct DisplaySettings;

inline constexpr float kPanStep = 0.01f;  // view units at scale 1
inline constexpr float kZoomOutFactor = 0.95f;
inline constexpr float kZoomInFactor = 1.05f;

// Apply the pending command, if any, and clear it. Unknown codes do nothing.
void applyPendingPan(DisplaySettings& settings);
void applyPendingZoom(DisplaySettings& settings);
