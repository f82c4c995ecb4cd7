/*
 * Tests a plain number against a fixed list of blend factors; anything not listed, such as 2 or
 * 0x0309, gives false, since the values leave gaps that one range check would let through.
 */
#include "tarnel/render/BlendFunc.h"

namespace tarnel::blend {

bool isValidFactor(uint32_t factor) {
    switch (factor) {
        case ZERO:
        case ONE:
        case SRC_COLOR:
        case ONE_MINUS_SRC_COLOR:
        case SRC_ALPHA:
        case ONE_MINUS_SRC_ALPHA:
        case DST_ALPHA:
        case ONE_MINUS_DST_ALPHA:
        case DST_COLOR:
        case ONE_MINUS_DST_COLOR:
        case 0x0308:  // SRC_ALPHA_SATURATE
        case 0x8001:  // CONSTANT_COLOR
        case 0x8002:  // ONE_MINUS_CONSTANT_COLOR
        case 0x8003:  // CONSTANT_ALPHA
        case 0x8004:  // ONE_MINUS_CONSTANT_ALPHA
            return true;
        default:
            return false;
    }
}

}  // namespace tarnel::blend
