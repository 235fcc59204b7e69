#pragma once
// Filled shapes drawn as triangle lists: rounded rectangles for the ad card, discs for
// particles without a sprite, and the pie of a radially filled image.
#include <SDL.h>

#include <vector>

#include "platform/display/draw_list.h"
#include "platform/scene/math.h"

namespace platform::render {

SDL_Color toSdlColor(Color c);
// Whole pixels by rounding each edge, so that rectangles that meet in canvas units meet on
// screen without gaps or overlaps.
SDL_Rect snapToPixels(const Rect& r);

// The outline of a radial fill of the unit square (y down), starting straight up from the
// centre and sweeping clockwise over `amount` of a turn; includes the corners it passes.
std::vector<Vec2> radialFillOutline(float amount);

void fillRect(DrawList& list, const Rect& pixels, Color color);
void fillRoundedRect(DrawList& list, const Rect& pixels, float radius, Color color);
void fillDisc(DrawList& list, Vec2 centre, float radius, Color color);
// Draws the radial part of `texture` (or a flat colour when null) into `pixels`.
void fillRadial(DrawList& list, const TextureRef* texture, const Rect& pixels, float amount,
                Color color);

}  // namespace platform::render
