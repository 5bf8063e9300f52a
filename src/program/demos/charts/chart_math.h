// The arithmetic of the geometry and chart screens, kept apart from the drawing so that
// it can be checked with any aspect ratio: aspect correction, polar offsets, the radius
// searches of the chord star and the pie, and the running tick positions of the bar
// charts.
//
// Conventions: values are 16-bit like the screens' locals; products that must not wrap
// are formed in 32 bits first; a floating point value that becomes a pixel is rounded to
// the nearest integer, halves away from zero, and then taken as its low 16 bits.
#pragma once

#include <cstdint>

namespace qdv::charts {

// A floating point value as a pixel coordinate: nearest integer, halves away from zero.
int16_t RoundToPixel(double value);

// The vertical pixel count that looks as long as `value` horizontal pixels:
// (value x xasp) div yasp, the product exact in 32 bits, the quotient truncated toward
// zero and returned as its low 16 bits. yasp is never 0 (the library refuses it).
int16_t AdjustForAspect(int16_t value, uint16_t xasp, uint16_t yasp);

// The offset of the point `radius` away at `angle` whole degrees: x to the right, y up
// (not scaled for aspect).
void PolarToXY(uint16_t angle, uint16_t radius, int16_t& x, int16_t& y);

// The chord star's radius in a work area width x height with its centre at (width div 2,
// height div 2) = (cx, cy): from cy upwards, the first r whose aspect-corrected value added
// to cy is no longer above height - 20. Should that circle not fit in the work area (a
// ratio that makes circles taller than wide, as in the 320 x 400 mode), the first such r
// from 0 upwards instead, so the star still reaches to about 20 pixels of the bottom edge.
int16_t ChordStarRadius(int16_t width, int16_t height, uint16_t xasp, uint16_t yasp);

// The pie's radius in a work area width x height with its centre at (width div 2,
// height div 2 + 20): from height div 3 upwards, the first R whose aspect-corrected value
// reaches Round(height / 3.6). Should the pie with its pulled-out slices (10 pixels aside
// and the aspect-corrected 10 up) not fit in the work area, the first such R from 0
// upwards instead, so its visible radius is about height / 3.6.
int16_t PieRadius(int16_t width, int16_t height, uint16_t xasp, uint16_t yasp);

// The next tick of a bar chart's scale, rounded from the previous rounded tick:
// Round(position + step) (the y scale passes a negative step).
int16_t NextTick(int16_t position, double step);

}  // namespace qdv::charts
