#pragma once
// Keeps at most one of its toggles on. Unless allowSwitchOff, exactly one stays on: the one that
// is on cannot be clicked off, and a group without any on switches its first toggle on at start.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool anyTogglesOn() const;
    std::vector<Toggle*> activeToggles() const;
    std::vector<Toggle*> toggles() const;
    void setAllTogglesOff();
    // Switches the others off because `t` came on.
    void notifyToggleOn(Toggle& t, bool notify = true);
    void ensureValidState();

    void Start() override { ensureValidState(); }
    void visit(Fields& f) override;

private:
    friend class Toggle;
    void add(Toggle& t);
    void remove(Toggle& t);
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
