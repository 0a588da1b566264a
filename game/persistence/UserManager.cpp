/*
 * Publishes a checked database address and runs GET requests and delayed tasks as routines.
 * Awake() copies the content field into the shared DATABASE_URL if it is https. GetRequest() takes
 * its address as a parameter and tests it by itself, so it does not depend on that copy.
 */
#include "game/persistence/UserManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/services/WebRequest.h"
#include "engine/services/WebRequestSystem.h"
#include "game/foundation/Logger.h"

namespace game {

FD_COMPONENT(UserManager);

void UserManager::visit(engine::Fields& f) {
    SingletonComponent::visit(f);
    f("databaseUrl", databaseUrl);
    f("userSignedup", userSignedup);
    f("avatars", avatars);
    f("avatars_sad", avatars_sad);
}

void UserManager::Awake() {
    // An instance that fails to register stops here and leaves the shared address as it was.
    if (!registerInstance()) return;
    if (databaseUrl.empty()) return;
    if (engine::WebRequestSystem::isHttps(databaseUrl)) DATABASE_URL = databaseUrl;
    else Logger::LogError(LogTag, "The database address must be an https:// address; no endpoint is set");
}

bool UserManager::acceptableEndpoint(const std::string& url) {
    return engine::WebRequestSystem::isHttps(url) || engine::WebRequestSystem::isLoopbackHttp(url);
}

// Both arguments are taken by value because the routine's frame must own them across the wait.
engine::Routine UserManager::GetRequest(std::string uri, std::function<void(const std::string&)> response) {
    std::string body;
    if (!acceptableEndpoint(uri)) {
        Logger::LogError(LogTag, "Refusing a request that is not https");
    } else {
        auto held = engine::WebRequest::get(uri, {{"Content-Type", "application/json"}});
        engine::WebRequest* request = held.get();  // `held` keeps it alive while the routine waits
        co_await engine::WaitUntil([request] { return request->isDone; });
        body = request->body;
        // The answer is the player's data: its size goes to the log, never its text.
        Logger::Log(LogTag, "------>:\nReceived: " + std::to_string(body.size()) + " bytes, status " + std::to_string(request->status));
    }
    // Reached on refusal too, with an empty body, so a caller waiting for the answer still gets
    // its call.
    if (response) response(body);
}

engine::Routine UserManager::ExecuteAfterTime(float time, std::function<void()> task) {
    co_await engine::WaitForSeconds(time);
    if (task) task();
}

}  // namespace game
