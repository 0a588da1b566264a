/*
 * Drives the running world: frame advances the clocks, calls components, systems and routines in a
 * fixed order, and finishes with destroys and scene switches. Components enter through
 * runCreation, which wakes and enables them; enabling puts them in the callback lists and the
 * start queue that frame walks. Inside a frame, destroy marks its target at once and leaves the
 * removal to the frame's end. Routines belong to a component and resume between Update and
 * LateUpdate, or after rendering for end-of-frame waits.
 */
#include "engine/time/World.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/content/ContentLoader.h"
#include "engine/content/ReactionList.h"
#include "engine/platform/App.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/NestedLists.h"

namespace engine {
namespace {
World* g_current = nullptr;

void flatten(GameObject& root, std::vector<GameObject*>& out) {
    root.forEachInHierarchy([&](GameObject& g) { out.push_back(&g); });
}

NestedLists<Ref<Object>>& destroyBatches() {
    static NestedLists<Ref<Object>> lists;
    return lists;
}
NestedLists<GameObject*>& deletions() {
    static NestedLists<GameObject*> lists;
    return lists;
}

// Reaction-list operations that need the running world.
const bool worldOperations = [] {
    // A copy of the target beside it (same parent and placement), switched on: scenes keep an
    // inactive original and hand out copies.
    ReactionList::define("Instantiate", [](GameObject& g, const Json&) {
        // Without a parent the copy goes into the active scene, which need not be the one that
        // holds the target.
        if (GameObject* copy = World::current().instantiate(g, g.parent())) copy->setActive(true);
    });
    // Replaces the running scenes by the one named in the first argument.
    ReactionList::define("LoadScene", [](GameObject&, const Json& a) {
        if (!a.empty() && a[0].is_string()) World::current().scenes.loadScene(a[0].get<std::string>());
        else Log::warning("[ReactionList] LoadScene needs a scene name");
    });
    return true;
}();
}  // namespace

World::World() {
    if (g_current) {
        std::fprintf(stderr, "fatal: a second World was created while one exists\n");
        std::abort();
    }
    g_current = this;
    setCurrent(this);
    Time::use(&time);
    Input::use(&input);
    Clock::setRunTimeSource([this] { return time.realtimeSinceStartup; });
    App::setQuitHandler([this] { requestQuit(); });
}

World::~World() {
    // Unloading comes first, while the systems and the current world still exist: unloadScene asks
    // for World::current(), and deleteNow reports each object to the systems.
    scenes.unloadAll();
    // No null check is needed, since runRoutines removes emptied entries before it returns.
    for (auto& e : routines_) e.handle.destroy();
    for (auto& e : newRoutines_) e.handle.destroy();
    routines_.clear();
    newRoutines_.clear();
    systems_.clear();
    systemsByType_.clear();
    ContentLoader::clearTemplates();
    App::setQuitHandler(nullptr);
    Clock::setRunTimeSource(nullptr);
    Input::use(nullptr);
    Time::use(nullptr);
    setCurrent(nullptr);
    g_current = nullptr;
}

World& World::current() {
    if (!g_current) {
        std::fprintf(stderr, "fatal: no World is running\n");
        std::abort();
    }
    return *g_current;
}

bool World::exists() { return g_current != nullptr; }

// ---------------------------------------------------------------- frame

void World::frame(double dt) {
    inFrame_ = true;
    TimeState& t = time;
    // The cap applies before the scale: a frame of 1 s moves game time by about 0.167 s at time
    // scale 0.5 and by about 0.667 s at scale 2, while the unscaled clocks take the full second.
    const double step = std::min(dt, static_cast<double>(t.maximumDeltaTime)) * t.timeScale;
    t.unscaledDeltaTime = static_cast<float>(dt);
    t.deltaTime = static_cast<float>(step);
    t.time += step;
    t.unscaledTime += dt;
    t.realtimeSinceStartup += dt;
    ++t.frameCount;

    scenes.advanceLoads();
    input.beginFrame();

    // First-frame steps of components enabled since the last frame.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c) continue;
        // Cleared even when Start is skipped below, so a component disabled before its first frame
        // is queued again when it is next enabled.
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
    startQueue_.clear();

    // Fixed steps, as many as this frame's game time needs.
    t.fixedAccumulator += step;
    // A step of 0.05 s with fixed steps of 0.02 s runs twice and carries about 0.01 s into the
    // next frame. The tolerance admits a step that rounding left a hair short. A fixed step of
    // zero would never use up the accumulator, so none is run then.
    while (t.fixedAccumulator >= t.fixedDeltaTime - 1e-9 && t.fixedDeltaTime > 0) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        auto& fixed = lists_[0];
        // The count is taken up front, so components listed during the pass wait for the next one.
        // Those disabled meanwhile turn to null in place, which keeps the other indexes valid. The
        // Update and LateUpdate passes work alike.
        size_t n = fixed.size();
        for (size_t i = 0; i < n; ++i)
            if (Component* c = fixed[i]; c && c->started_) c->FixedUpdate();
        forSystems([](System& s) { s.fixedStep(); });
        t.inFixedStep = false;
    }

    forSystems([](System& s) { s.input(); });

    {
        auto& upd = lists_[1];
        size_t n = upd.size();
        for (size_t i = 0; i < n; ++i)
            if (Component* c = upd[i]; c && c->started_) c->Update();
    }
    runRoutines(false);
    forSystems([](System& s) { s.update(); });
    {
        auto& late = lists_[2];
        size_t n = late.size();
        for (size_t i = 0; i < n; ++i)
            if (Component* c = late[i]; c && c->started_) c->LateUpdate();
    }
    forSystems([](System& s) { s.lateUpdate(); });
    forSystems([](System& s) { s.render(); });

    runRoutines(true);
    forSystems([](System& s) { s.endOfFrame(); });
    input.endFrame();
    // Timed destroys that are due join the queue first, so they are carried out in this frame. The
    // lists are compacted afterwards because destroying leaves holes in them.
    processDelayedDestroys();
    processDestroys();
    compactLists();
    // inFrame_ is still true here: a loadScene called by an Awake of the new scene is queued and
    // picked up by the same applyPending loop, while a destroy called there stays queued past this
    // frame.
    scenes.applyPending();
    inFrame_ = false;
    if (quitRequested_ && !quitDone_) applicationQuit();
}

void World::applicationPause(bool paused) {
    scenes.forEachObject([&](GameObject& g) {
        if (!g.activeInHierarchy()) return;
        for (size_t i = 0; i < g.components().size(); ++i) {
            Component* c = g.components()[i].get();
            // Components that are switched off are told too, as long as they have been woken.
            if (c->awoken_ && !c->destroyPending()) c->OnApplicationPause(paused);
        }
    });
}

void World::applicationQuit() {
    if (quitDone_) return;
    // Set before the callbacks, so an OnApplicationQuit that leads back here does not start a
    // second round.
    quitDone_ = true;
    quitRequested_ = true;
    scenes.forEachObject([&](GameObject& g) {
        if (!g.activeInHierarchy()) return;
        for (size_t i = 0; i < g.components().size(); ++i) {
            Component* c = g.components()[i].get();
            if (c->awoken_ && !c->destroyPending()) c->OnApplicationQuit();
        }
    });
}

// ---------------------------------------------------------------- activation

void World::list(Component& c) {
    for (int k = 0; k < 3; ++k) {
        // Bit k of callbacks_ stands for list k: FixedUpdate, Update, LateUpdate. A value of 5
        // puts the component in the first and third. A slot below 0 means it is not in that list.
        if (!(c.callbacks_ & (1 << k)) || c.slot_[k] >= 0) continue;
        c.slot_[k] = static_cast<int32_t>(lists_[k].size());
        lists_[k].push_back(&c);
    }
}

void World::unlist(Component& c) {
    for (int k = 0; k < 3; ++k) {
        if (c.slot_[k] < 0) continue;
        // A pass may be walking this list, so the entry is blanked; erasing it would shift the
        // later ones and make their slot_ numbers wrong.
        lists_[k][c.slot_[k]] = nullptr;
        c.slot_[k] = -1;
        listsDirty_ = true;
    }
}

void World::compactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    for (int k = 0; k < 3; ++k) {
        auto& l = lists_[k];
        size_t w = 0;
        // [A, null, B] becomes [A, B], and B's slot goes from 2 to 1. The order of calls stays the
        // same.
        for (size_t r = 0; r < l.size(); ++r) {
            if (!l[r]) continue;
            l[w] = l[r];
            l[w]->slot_[k] = static_cast<int32_t>(w);
            ++w;
        }
        l.resize(w);
    }
}

void World::enableComponent(Component& c) {
    if (c.listed_) return;
    // Marked and listed before OnEnable runs, so an OnEnable that switches its own component off
    // finds it listed and disableComponent can undo it.
    c.listed_ = true;
    list(c);
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.emplace_back(&c);
    }
    c.OnEnable();
}

void World::disableComponent(Component& c) {
    if (!c.listed_) return;
    c.listed_ = false;
    unlist(c);
    c.OnDisable();
}

void World::componentAdded(Component& c) {
    std::vector<GameObject*> one{c.gameObject()};
    runCreation(one);
}

void World::componentEnabledChanged(Component& c) {
    // A component not yet woken is left to runCreation, which reads enabled_ itself.
    if (!c.awoken_ || c.destroyPending()) return;
    if (c.enabled_ && c.owner_->activeInHierarchy()) enableComponent(c);
    else disableComponent(c);
}

void World::runCreation(const std::vector<GameObject*>& objects) {
    for (GameObject* g : objects) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            // Tested again for each component, because an earlier Awake or OnEnable may have
            // switched the object off or destroyed it.
            if (!g->activeInHierarchy() || g->destroyPending()) break;
            Component* c = g->components_[i].get();
            if (c->destroyPending()) continue;
            if (!c->awoken_) {
                // Set before the call, since an Awake that adds a component can bring runCreation
                // back to this object through componentAdded, and it must not wake this one twice.
                // Awake also runs on a component that is switched off; enabling is what depends on
                // enabled_.
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_ && g->activeInHierarchy() && !c->listed_ && !c->destroyPending()) enableComponent(*c);
        }
    }
}

void World::objectsActivated(std::vector<GameObject*>& on, std::vector<GameObject*>& off) {
    for (GameObject* g : off)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            // Deactivating the object ends its routines. Switching off a component alone, through
            // componentEnabledChanged, leaves them running.
            stopRoutines(*c);
            disableComponent(*c);
        }
    runCreation(on);
}

// ---------------------------------------------------------------- objects

GameObject* World::place(std::unique_ptr<GameObject> object, GameObject* parent) {
    GameObject* g = object.get();
    if (parent) {
        parent->adoptChild(std::move(object));
    } else {
        Scene* s = scenes.activeScene();
        if (!s) s = &scenes.createScene("Untitled");
        s->adopt(std::move(object));
    }
    return g;
}

void World::bringToLife(GameObject& root) {
    // Mark the new hierarchy active where it should be, then run its creation steps.
    std::vector<GameObject*> all;
    flatten(root, all);
    for (GameObject* o : all) o->updateActiveInHierarchy(o->parent() ? o->parent()->activeInHierarchy() : true);
    runCreation(all);
}

GameObject* World::createObject(const std::string& name, GameObject* parent) {
    GameObject* g = place(std::make_unique<GameObject>(name), parent);
    g->updateActiveInHierarchy(parent ? parent->activeInHierarchy() : true);
    return g;
}

GameObject* World::instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays) {
    GameObject* g = place(ContentLoader::copyHierarchy(original), parent);
    if (worldPositionStays) {
        // Placed before bringToLife, so the copy's Awake already sees the final position.
        g->transform().setPosition(original.transform().position());
        g->transform().setRotation(original.transform().rotation());
    }
    bringToLife(*g);
    return g;
}

GameObject* World::instantiate(const GameObject& original, const Vec3& position, const Quat& rotation, GameObject* parent) {
    GameObject* g = place(ContentLoader::copyHierarchy(original), parent);
    g->transform().setPosition(position);
    g->transform().setRotation(rotation);
    bringToLife(*g);
    return g;
}

void World::destroy(Object* target, float delay) {
    if (!target || target->destroyPending_) return;
    if (delay > 0) {
        // The target is not marked yet, so lookups still find it. The delay counts game time: 2 s
        // asked for at 10 s falls due in the first frame that reaches 12 s, and the wait stands
        // still while the time scale is 0.
        delayedDestroys_.push_back({Ref<Object>(target), time.time + delay});
        return;
    }
    target->destroyPending_ = true;
    if (auto* g = dynamic_cast<GameObject*>(target))
        g->forEachInHierarchy([](GameObject& o) { o.destroyPending_ = true; });
    destroyQueue_.emplace_back(target);
    // Outside a frame the target is removed before this returns, so the caller must not use its
    // pointer afterwards.
    if (!inFrame_) processDestroys();
}

void World::processDelayedDestroys() {
    if (delayedDestroys_.empty()) return;
    for (size_t i = 0; i < delayedDestroys_.size();) {
        if (!delayedDestroys_[i].target) {
            delayedDestroys_.erase(delayedDestroys_.begin() + i);
        } else if (delayedDestroys_[i].at <= time.time + 1e-9) {
            Object* o = delayedDestroys_[i].target.get();
            delayedDestroys_.erase(delayedDestroys_.begin() + i);
            destroy(o);
        } else {
            ++i;
        }
    }
}

void World::processDestroys() {
    // Destroy steps may destroy more; keep going until the queue is empty.
    NestedLists<Ref<Object>>::Lease batch(destroyBatches());
    std::vector<Ref<Object>>& queue = batch.list;
    while (!destroyQueue_.empty()) {
        queue.clear();
        // The swap leaves destroyQueue_ empty for requests made by OnDestroy, so the batch being
        // walked does not change under the loop.
        queue.swap(destroyQueue_);
        for (auto& r : queue) {
            Object* o = r.get();
            // Empty when an earlier entry already took the object along, such as a child queued
            // after its parent.
            if (!o) continue;
            if (auto* g = dynamic_cast<GameObject*>(o)) {
                deleteNow(*g);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                GameObject* owner = c->owner_;
                stopRoutines(*c);
                disableComponent(*c);
                if (c->awoken_) c->OnDestroy();
                auto& comps = owner->components_;
                for (size_t i = 0; i < comps.size(); ++i)
                    if (comps[i].get() == c) {
                        auto keep = std::move(comps[i]);
                        comps.erase(comps.begin() + i);
                        break;
                    }
            }
        }
    }
}

void World::deleteNow(GameObject& root) {
    NestedLists<GameObject*>::Lease lease(deletions());
    std::vector<GameObject*>& all = lease.list;
    flatten(root, all);
    // The work goes in rounds: the whole hierarchy is disabled, then gets OnDestroy, then is
    // reported to the systems. An OnDestroy can thus still reach the other objects of the
    // hierarchy, which are freed at the very end.
    for (GameObject* g : all) {
        g->destroyPending_ = true;
        for (auto& c : g->components_) {
            c->destroyPending_ = true;
            stopRoutines(*c);
            disableComponent(*c);
        }
    }
    for (GameObject* g : all)
        for (size_t i = 0; i < g->components_.size(); ++i)
            if (g->components_[i]->awoken_) g->components_[i]->OnDestroy();
    for (GameObject* g : all) forSystems([g](System& s) { s.objectDestroyed(*g); });
    auto owned = root.detach();
    owned.reset();  // the destructor clears every handle of the hierarchy
}

void World::destroyImmediate(Object* target) {
    if (!target) return;
    target->destroyPending_ = true;
    // The whole queue is run, so destroys asked for earlier in the frame happen now too. A target
    // that was already queued is in it twice, and its second entry is empty when reached.
    destroyQueue_.emplace_back(target);
    processDestroys();
}

void World::dontDestroyOnLoad(GameObject& g) {
    // The whole tree moves, so the parents and siblings of g survive scene loads as well.
    GameObject* root = &g;
    while (root->parent()) root = root->parent();
    Scene* from = root->scene();
    Scene& to = scenes.persistentScene();
    if (from == &to || !from) return;
    auto owned = from->release(*root);
    if (owned) to.adopt(std::move(owned));
}

GameObject* World::findWithTag(const std::string& tag) const {
    GameObject* found = nullptr;
    scenes.forEachObject([&](GameObject& g) {
        // The walk cannot stop early, so found guards the first match. Loaded scenes come first,
        // in list order, and the persistent one last.
        if (!found && g.activeInHierarchy() && !g.destroyPending() && g.tag == tag) found = &g;
    });
    return found;
}

std::vector<GameObject*> World::findAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    scenes.forEachObject([&](GameObject& g) {
        if (g.activeInHierarchy() && !g.destroyPending() && g.tag == tag) out.push_back(&g);
    });
    return out;
}

GameObject* World::find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    auto inScene = [&](const Scene& s) -> GameObject* {
        for (int i = 0; i < s.rootCount(); ++i) {
            GameObject* r = s.root(i);
            // "A/B/C" is split into the root A and the path "B/C" below it. When this root lacks
            // that path, the search goes on to the next root of the same name. Inactive roots
            // count too.
            if (r->name != first) continue;
            if (slash == std::string::npos) return r;
            if (GameObject* g = r->find(path.substr(slash + 1))) return g;
        }
        return nullptr;
    };
    for (auto& s : scenes.loaded())
        if (GameObject* g = inScene(*s)) return g;
    return inScene(const_cast<SceneManager&>(scenes).persistentScene());
}

// ---------------------------------------------------------------- routines

RoutineHandle World::startRoutine(Component& host, Routine routine) {
    if (!routine.valid()) return {};
    Routine::Handle h = routine.release();
    // Copied out because the promise goes with the coroutine's frame, while the returned handle
    // must still answer running() afterwards.
    auto state = h.promise().state;
    GameObject* go = host.gameObject();
    if (!go || !go->activeInHierarchy() || host.destroyPending()) {
        Log::warning("Coroutine couldn't be started because the game object '" + (go ? go->name : std::string("?")) + "' is inactive!");
        state->done = true;
        h.destroy();
        return {state, 0};
    }
    RoutineEntry e{h, host.life(), go, go->activationEpoch(), nextRoutineId_++};
    RoutineHandle handle{state, e.id};
    // Runs the routine up to its first wait within this call; one that ends without waiting is not
    // kept. The rest go to newRoutines_, because the caller may itself be a routine that
    // runRoutines is resuming, and routines_ must not grow during that walk.
    if (resume(e)) newRoutines_.push_back(e);
    return handle;
}

bool World::resume(RoutineEntry& e) {
    RoutineEntry* outer = running_;
    running_ = &e;
    e.handle.promise().wait = Wait{};
    e.handle.resume();
    running_ = outer;
    // The second test catches a routine stopped during its own run; it is suspended by now, so its
    // frame can be destroyed. False tells the caller that its handle is dead.
    if (e.handle.done() || e.handle.promise().state->done) {
        e.handle.promise().state->done = true;
        e.handle.destroy();
        return false;
    }
    return true;
}

void World::stopRoutine(const RoutineHandle& h) {
    // Sets the flag and no more, as a routine may stop itself and its frame must not be destroyed
    // while it runs. The frame is freed by resume or by the next runRoutines.
    if (h.state) h.state->done = true;
}

void World::stopRoutines(const Component& host) {
    const Life* life = host.life().get();
    for (auto& e : routines_)
        if (e.host.get() == life) e.handle.promise().state->done = true;
    for (auto& e : newRoutines_)
        if (e.host.get() == life) e.handle.promise().state->done = true;
}

bool World::waitOver(const Wait& w, bool endOfFrame) const {
    // Summed frame times can land just short of the goal; without this tolerance the routine would
    // wait one more frame.
    constexpr double eps = 1e-6;
    if (endOfFrame) return w.kind == Wait::Kind::EndOfFrame;
    switch (w.kind) {
        case Wait::Kind::None: return true;
        // A wait begun in Update of frame 10 is looked at right after that Update; the comparison
        // holds it until frame 11.
        case Wait::Kind::Frame: return time.frameCount > w.frame;
        case Wait::Kind::GameSeconds: return time.frameCount > w.frame && time.time >= w.until - eps;
        case Wait::Kind::RealSeconds: return time.frameCount > w.frame && time.realtimeSinceStartup >= w.until - eps;
        case Wait::Kind::EndOfFrame: return false;
        case Wait::Kind::Condition: return time.frameCount > w.frame && w.condition && w.condition();
        // There is no frame check, so the waiting routine can go on in the very pass in which the
        // other one ended, if it comes later in the list.
        case Wait::Kind::Routine: return !w.other || w.other->done;
        case Wait::Kind::Watch: {
            if (time.frameCount <= w.frame) return false;
            // The lock keeps the object alive while over examines it.
            std::shared_ptr<const void> object = w.watched.lock();
            return !object || !w.over || w.over(object.get());
        }
    }
    return true;
}

void World::runRoutines(bool endOfFrame) {
    if (!newRoutines_.empty()) {
        for (auto& e : newRoutines_) routines_.push_back(e);
        newRoutines_.clear();
    }
    bool removed = false;
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineEntry& e = routines_[i];
        if (!e.handle) continue;
        auto& promise = e.handle.promise();
        // The order of the tests matters: hostObject may be read only once target shows that the
        // host still exists. A different epoch ends the routine even if its object is active
        // again.
        bool hostAlive = e.host && e.host->target && e.hostObject->activeInHierarchy() &&
                         e.hostObject->activationEpoch() == e.hostEpoch;
        if (!hostAlive || promise.state->done) {
            // Lets a routine that waits on this one go on instead of waiting forever.
            promise.state->done = true;
            e.handle.destroy();
            e.handle = {};
            removed = true;
            continue;
        }
        if (!waitOver(promise.wait, endOfFrame)) continue;
        RoutineEntry copy = e;  // resume may start routines, which never touch routines_
        if (!resume(copy)) {
            routines_[i].handle = {};
            removed = true;
        }
    }
    // Emptied entries are swept after the walk, so indexes hold during it and the remaining
    // routines keep their order.
    if (removed)
        routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& e) { return !e.handle; }),
                        routines_.end());
}

}  // namespace engine
