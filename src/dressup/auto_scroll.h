#pragma once
// The strip and bar scroll-in that both the dress-up and the makeup panels play: after half a
// second the scroll view glides from one normalised position to another over `duration`.
#include "platform/scene/handle.h"
#include "platform/scene/sequence.h"
#include "platform/ui/widgets.h"

namespace dressup {

enum class ScrollAxis { Horizontal, Vertical };

// Each frame adds frame time / duration to t and writes start + (end - start) * clamp(t);
// the frame that first reaches t >= 1 still writes the end position. A view that dies on the
// way is skipped.
platform::Sequence autoScroll(platform::Handle<platform::ScrollView> view, ScrollAxis axis,
                              float startPosition, float endPosition, float duration);

}  // namespace dressup
