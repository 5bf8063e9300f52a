// The readable view: where a graphics frame's cells are too coarse for 8-pixel text, the
// texts the program drew in the bitmap font (runner/drawn_text.h) are shown as terminal
// characters over the picture, each at the cell where its box begins (its row the one of
// the box's middle), in its colour on the colour most of its box has besides; cells that
// text boxes cover for the most part are blank around the characters. A text is
// shown only while the frame still holds its pixels as they were drawn; stroked text and
// text that later drawing covered stay pixels.
#pragma once

#include <vector>

#include "hosts/terminal/term_screen.h"
#include "runner/drawn_text.h"

namespace qdv {

// True when cells of `grid` over `frame` are too coarse for 8-pixel text: a character of
// the bitmap font gets fewer than four cells across or two down.
bool CellsTooCoarseForText(const VideoSnapshot& frame, const TermGrid& grid);

// Writes the texts that still show into the picture's cells of `grid` (composed for `frame`).
void OverlayTexts(const VideoSnapshot& frame, const std::vector<DrawnText>& texts, TermGrid& grid);

}  // namespace qdv
