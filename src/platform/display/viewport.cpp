#include "platform/display/viewport.h"

#include <cmath>

namespace platform::render {

Viewport Viewport::letterbox(int outputWidth, int outputHeight) {
    const float ow = static_cast<float>(std::max(outputWidth, 1));
    const float oh = static_cast<float>(std::max(outputHeight, 1));
    const float aspect = kCanvasWidth / kCanvasHeight;
    float w = ow, h = oh;
    if (ow / oh > aspect)
        w = std::round(oh * aspect);
    else
        h = std::round(ow / aspect);
    // Whole-pixel edges keep the bars crisp and sprites on the fast unscaled copy.
    return {{std::floor((ow - w) / 2), std::floor((oh - h) / 2), w, h}};
}

}  // namespace platform::render
