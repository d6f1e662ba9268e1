// Direction vectors for code outside the core, which sees only torvane/direction.h.
#include "core/motion/direction.h"

namespace torvane {

Vector2 DirectionVector(int32_t direction, double length) { return VectorAlong(direction, length); }

}  // namespace torvane
