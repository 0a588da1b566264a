/*
 * Keeps one screen current and switches between screens by id. Awake gathers the screens, hides
 * them and shows the home screen. After that the one-argument Show, Back, Home and the operations
 * offered to reaction lists lead to the three-argument Show, which does the switch, adds to the
 * back stack and calls the listeners. Back takes ids off that stack and Home empties it. Update
 * turns the back key into a chain of takers that ends in Back or in quitting the app.
 */
#include "game/ui/screens/ScreenManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ReactionList.h"
#include "engine/content/Fields.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/Log.h"
#include "engine/ui/EventSystem.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/popups/PopupManager.h"
#include "game/ui/screens/Screen.h"

namespace game {

FD_COMPONENT(ScreenManager);

namespace {

// Operations for reaction lists in content, e.g. a menu entry's
//   "onClick": [{"target": "main", "call": "ScreenManager.Show", "args": ["themes"]}]
const bool operations = [] {
    // Registered during static initialisation: `operations` exists so that its initialiser runs.
    // The manager is looked up when an operation runs, so without one the call does nothing.
    engine::ReactionList::define("ScreenManager.Show", [](engine::GameObject&, const engine::Json& args) {
        if (args.empty() || !args[0].is_string()) {
            engine::Log::error("[ScreenController] ScreenManager.Show needs a screen id");
            return;
        }
        if (ScreenManager* m = ScreenManager::Instance()) m->Show(args[0].get<std::string>());
    });
    engine::ReactionList::define("ScreenManager.Back", [](engine::GameObject&, const engine::Json&) {
        if (ScreenManager* m = ScreenManager::Instance()) m->Back();
    });
    engine::ReactionList::define("ScreenManager.Home", [](engine::GameObject&, const engine::Json&) {
        if (ScreenManager* m = ScreenManager::Instance()) m->Home();
    });
    return true;
}();
}  // namespace

void ScreenManager::visit(engine::Fields& f) {
    SingletonComponent<ScreenManager>::visit(f);
    f("homeScreenId", homeScreenId);
    f("screens", screens);
    f("screenContainer", screenContainer);
}

std::string ScreenManager::CurrentScreenId() const { return currentScreen ? currentScreen->id : std::string(); }

void ScreenManager::Awake() {
    SingletonComponent<ScreenManager>::Awake();
    // Children go after the listed screens and GetScreenById takes the first match, so a listed
    // screen wins over a child with the same id.
    if (engine::GameObject* container = screenContainer.get())
        for (int i = 0; i < container->childCount(); ++i)
            if (Screen* s = container->child(i)->getComponent<Screen>()) screens.push_back(s);
    backStack.clear();
    initializeScreens();
}

void ScreenManager::initializeScreens() {
    for (auto& ref : screens) {
        Screen* s = ref.get();
        if (!s) continue;
        s->CG();  // every screen carries a group opacity: visibility lives there
        s->Initialize();
        s->gameObject()->setActive(true);
        s->Hide(false, true);
    }
    // With no screen current yet, this pushes nothing on the back stack and calls no switch
    // listener, just OnShowingScreen.
    Show(homeScreenId, false, true);
}

Screen* ScreenManager::GetScreenById(const std::string& id) const {
    for (auto& ref : screens)
        if (ref && ref->id == id) return ref.get();
    return nullptr;
}

void ScreenManager::Show(const std::string& screenId) {
    // Without this check the current screen would hide and its own id would go on the back stack.
    if (screenId == CurrentScreenId()) return;
    Show(screenId, false, false);
}

void ScreenManager::Show(const std::string& screenId, bool back, bool immediate) {
    engine::Log::info("[ScreenController] Showing screen " + screenId);
    AnalyticsManager::setCurrentScreen(screenId, "class_" + screenId);
    // Looked up before anything is hidden or pushed, so an unknown id leaves the current screen in
    // place.
    Screen* next = GetScreenById(screenId);
    if (!next) {
        engine::Log::error("[ScreenTransitionController] No Screen exists with the id " + screenId);
        engine::Log::error("[ScreenController] Could not find screen with the given screenId: " + screenId);
        return;
    }
    if (Screen* current = currentScreen.get()) {
        std::string from = current->id;
        current->Hide(back, immediate);
        // Going from main to themes to levels leaves main and themes on the stack. Back then shows
        // themes with `back` set, which pushes nothing, so main remains.
        if (!back) backStack.push_back(from);
        // currentScreen changes after the listeners have run, so CurrentScreenId() still gives
        // `from` inside them.
        if (OnSwitchingScreens) OnSwitchingScreens(from, screenId);
        auto listeners = switchListeners_;  // a listener may unsubscribe
        for (auto& [owner, cb] : listeners) cb(from, screenId);
    }
    next->Show(back, immediate);
    currentScreen = next;
    if (OnShowingScreen) OnShowingScreen(screenId);
}

void ScreenManager::Back() {
    if (backStack.empty()) {
        engine::Log::warning("[ScreenController] There is no screen on the back stack to go back to.");
        return;
    }
    // Copied before the pop, which destroys the stored string.
    std::string id = backStack.back();
    backStack.pop_back();
    Show(id, true, false);
}

void ScreenManager::Home() {
    if (CurrentScreenId() == homeScreenId) return;
    // `back` keeps the screen being left off the stack and the clear drops the older ids, so Back
    // has nothing to return to from here.
    Show(homeScreenId, true, false);
    ClearBackStack();
}

void ScreenManager::SubscribeSwitchingScreens(const void* owner, SwitchCallback callback) {
    switchListeners_.emplace_back(owner, std::move(callback));
}

void ScreenManager::UnsubscribeSwitchingScreens(const void* owner) {
    std::erase_if(switchListeners_, [owner](const auto& l) { return l.first == owner; });
}

void ScreenManager::Update() {
    if (engine::EventSystem::backPressedThisFrame()) {
        PopupManager* popups = PopupManager::InstanceIfExists();
        if (popups && popups->CloseActivePopup()) return;
        if (backOverScreen_ && backOverScreen_()) return;
        if (backToLevel_ && backToLevel_()) return;
        // Tested before Back, so the key quits from home even when a forward Show of home has left
        // ids on the stack.
        if (CurrentScreenId() == homeScreenId) {
            engine::Log::info("[ScreenController] Back on the home screen: quitting");
            engine::App::quit();
        } else {
            Back();
        }
    } else if (engine::App::isDevelopmentBuild() && engine::Input::keyDown(engine::Key::B)) {
        Back();
    }
}

}  // namespace game
