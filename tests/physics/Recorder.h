#pragma once
// A component that writes down every contact it is told of, as "<object> <event> <other>".
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"

struct ContactLog {
    std::vector<std::string> lines;
    std::vector<engine::Collision> collisions;  // pointers inside are only for reading at once
    std::vector<std::string> take() {
        auto out = lines;
        lines.clear();
        return out;
    }
};

inline ContactLog& contactLog() {
    static ContactLog log;
    return log;
}

struct Recorder : engine::Component {
    void note(const char* what, engine::Collider& other) {
        contactLog().lines.push_back(gameObject()->name + " " + what + " " + other.gameObject()->name);
    }
    void OnTriggerEnter(engine::Collider& other) override { note("enter", other); }
    void OnTriggerExit(engine::Collider& other) override { note("exit", other); }
    void OnCollisionEnter(const engine::Collision& c) override {
        note("hit", *c.collider);
        contactLog().collisions.push_back(c);
    }
    void OnCollisionExit(const engine::Collision& c) override {
        note("part", *c.collider);
        contactLog().collisions.push_back(c);
    }
};
