/*
 * The static string gives the returned reference something that outlives the call when paramStr is
 * none.
 */
#include "game/foundation/EventParam.h"

namespace game {

const std::string& EventParam::str() const {
    static const std::string empty;
    return paramStr ? *paramStr : empty;
}

}  // namespace game
