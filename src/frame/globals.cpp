/*
 * Gives the shared screen variables their single definition, each zero until start-up assigns it.
 */
#include "frame/globals.h"

namespace qdv {

int16_t SelectedMode = 0;
uint16_t ScreenMaxX = 0;
uint16_t ScreenMaxY = 0;
int16_t TopColor = 0;

}  // namespace qdv
