// The one way discs are drawn (stops, vehicles, bunching points): a
// GL_LINE_LOOP of kDiscSpokes spokes. For each spoke the loop gets the centre
// and then a rim point, so consecutive vertices join into spokes from the
// centre, which show as a filled disc. 2 * kDiscSpokes vertices per disc.
#pragma once

inline constexpr int kDiscSpokes = 1000;
// The angle step is i * kDiscFullTurn / kDiscSpokes in single precision;
// the slightly short turn keeps the last spoke just below a full circle.
inline constexpr float kDiscFullTurn = 6.283185f;

// Gives the vertices of one disc inside an open glBegin(GL_LINE_LOOP).
void emitDiscSpokes(float centreX, float centreY, float radius);

// One disc as its own GL_LINE_LOOP, in the colour in force.
void drawDisc(float centreX, float centreY, float radius);
