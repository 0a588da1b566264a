#pragma once
// The remote player account: its record shapes, the database endpoint and one GET routine. This
// build has no account service, so the account operations do nothing, nobody signs in and nothing
// reads or writes a remote record. No record in the save document.
//
// The endpoint (content field "databaseUrl") must be an https:// address; the request routine
// accepts https:// addresses and plain http:// to 127.0.0.1 only. Answers are never logged: they
// may hold the player's data or tokens.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/foundation/SingletonComponent.h"
#include "game/persistence/CountryModel.h"
#include "game/persistence/UserModel.h"

namespace game {

class UserManager : public SingletonComponent<UserManager> {
public:
    static constexpr const char* LogTag = "UserManager";
    static inline std::string DATABASE_URL;
    static inline std::unique_ptr<UserModel> currentUser;  // none: nobody signs in in this build
    static inline bool isNewUser = false;

    std::string databaseUrl;  // content: becomes DATABASE_URL when it is an https:// address
    CountryModel country;
    bool userSignedup = false;
    std::vector<std::string> avatars, avatars_sad;  // pictures, not used

    std::string SaveId() const { return "user_manager"; }

    // Sends a GET with "Content-Type: application/json", waits for the answer and calls `response`
    // with its body (also after a failed request, then usually empty). Start it on a host:
    //   startRoutine(user->GetRequest(uri, [](const std::string& body) { ... }));
    engine::Routine GetRequest(std::string uri, std::function<void(const std::string&)> response);
    // https:// anywhere, plain http:// only to 127.0.0.1.
    static bool acceptableEndpoint(const std::string& url);

    void loginAnonymously() {}
    void signout() {}
    void checkCurrentUser() {}
    void createUser() {}
    void saveCountry() {}
    void getLatestData() {}
    void resetData() {}
    void syncUserScores() {}
    static engine::Routine ExecuteAfterTime(float time, std::function<void()> task);

    void visit(engine::Fields& f) override;
    void Awake() override;
};

}  // namespace game
