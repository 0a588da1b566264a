/*
 * Gives tests a component that appends a line to one shared journal each time a lifecycle callback
 * runs, so the order of calls across many objects can be compared as text. The journal lives for
 * the whole process, so lines left by one test are still there for the next until take() empties
 * it.
 */
#pragma once
// A component that records every step it receives, for order tests.
#include <string>
#include <vector>

#include "engine/Engine.h"

struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
    // Copies before clearing, so each call returns just the lines added since the last one.
    std::vector<std::string> take() { auto out = lines; lines.clear(); return out; }
};
inline Journal& journal() {
    static Journal j;
    return j;
}

class Probe : public engine::Component {
public:
    std::string id = "p";
    engine::Ref<engine::GameObject> other;
    std::vector<engine::Ref<Probe>> friends;
    int speed = 0;
    void visit(engine::Fields& f) override {
        f("id", id);
        f("other", other);
        f("friends", friends);
        f("speed", speed);
    }
    void Awake() override { journal().add(id + ".Awake"); }
    void OnEnable() override { journal().add(id + ".OnEnable"); }
    void Start() override { journal().add(id + ".Start"); }
    void FixedUpdate() override { journal().add(id + ".FixedUpdate"); }
    void Update() override { journal().add(id + ".Update"); }
    void LateUpdate() override { journal().add(id + ".LateUpdate"); }
    void OnDisable() override { journal().add(id + ".OnDisable"); }
    void OnDestroy() override { journal().add(id + ".OnDestroy"); }
    // Recorded as "Quit", not as the callback's full name.
    void OnApplicationQuit() override { journal().add(id + ".Quit"); }
};
