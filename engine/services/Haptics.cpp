/*
 * Counts haptic requests in one process-wide state. While the switch is on, a request raises its
 * type's counter and is logged; while it is off, only the ignored counter rises.
 */
#include "engine/services/Haptics.h"

#include <array>

#include "engine/platform/Log.h"

namespace engine {
namespace {
// Taken from the last enumerator: HeavyImpact is 6, so there are 7 counters. A type added after it
// must replace it here, or its index would run past the array.
constexpr size_t kTypes = static_cast<size_t>(HapticType::HeavyImpact) + 1;
struct State {
    bool active = true;
    std::array<int, kTypes> counts{};
    int ignored = 0;
};
State& st() {
    static State s;
    return s;
}
}  // namespace

void Haptics::setActive(bool active) {
    if (st().active == active) return;
    st().active = active;
    Log::info(active ? "[Haptics] Active" : "[Haptics] Inactive");
}

bool Haptics::isActive() { return st().active; }

bool Haptics::play(HapticType type) {
    auto& s = st();
    if (!s.active) {
        ++s.ignored;
        return false;
    }
    ++s.counts[static_cast<size_t>(type)];
    Log::info(std::string("[Haptics] ") + typeName(type));
    return true;
}

int Haptics::count(HapticType type) { return st().counts[static_cast<size_t>(type)]; }

int Haptics::totalCount() {
    int n = 0;
    for (int c : st().counts) n += c;
    return n;
}

int Haptics::ignoredCount() { return st().ignored; }

const char* Haptics::typeName(HapticType type) {
    switch (type) {
        case HapticType::Selection: return "Selection";
        case HapticType::Success: return "Success";
        case HapticType::Warning: return "Warning";
        case HapticType::Failure: return "Failure";
        case HapticType::LightImpact: return "LightImpact";
        case HapticType::MediumImpact: return "MediumImpact";
        case HapticType::HeavyImpact: return "HeavyImpact";
    }
    return "Unknown";
}

// Assigning a fresh State restores the defaults directly, so no Active line is logged.
void Haptics::reset() { st() = State{}; }

}  // namespace engine
