// A segment: one GL_LINES primitive of exactly two vertices with its own
// glBegin/glEnd, in the colour and line width in force. Every straight
// stroke of the network (arcs, arrow barbs, line pieces, start bars) is one.
#pragma once

void drawSegment(double fromX, double fromY, double toX, double toY);
