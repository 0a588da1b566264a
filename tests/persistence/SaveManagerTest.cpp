/*
 * These tests drive a SaveManager component inside a test world and compare the save document byte
 * for byte. StoreWorld puts the document in a temporary folder. Tests register saveables, call
 * Save or raise a pause, quit or destroy event, then check the file text, the folder listing and
 * the log. Records reach the document only through Save, while load requests answer from the
 * document read earlier or from the last save. Tests that check the name of a kept damaged file
 * pin the engine clock first and return it to system time at their end.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/TempDataDir.h"
#include "game/persistence/SaveFile.h"
#include "game/persistence/SaveManager.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;
using game::SaveManager;

namespace {

// The stream is a temporary, closed at the end of the statement, so the text is on disk before the
// caller's next line. Existing content is replaced.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// A plain saveable with a fixed id and a record built from its fields.
// While it lives, no file of this process can grow (as on a full disk, for root too): a file size
// limit of nothing, with the signal it raises ignored so writes just fail.
struct NoFileWrites {
    struct rlimit old {};
    void (*oldHandler)(int);
    NoFileWrites() {
        getrlimit(RLIMIT_FSIZE, &old);
        struct rlimit none = old;
        // Only the soft limit drops. The hard limit stays as it was, because a process without
        // privileges could not raise it again in the destructor.
        none.rlim_cur = 0;
        // By default SIGXFSZ ends the process, so it has to be ignored before the limit falls. A
        // write past the limit then returns an error that the store can handle.
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &none);
    }
    // Undone in reverse order: the limit rises first, so no write can raise the signal once the
    // old handler is back.
    ~NoFileWrites() {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
};

// Save returns the current value of the public record, so a test can change it after registering
// and the next save shows the change.
struct Record : game::ISaveable {
    std::string id;
    engine::Json record;
    Record(std::string i, engine::Json r) : id(std::move(i)), record(std::move(r)) {}
    std::string SaveId() const override { return id; }
    engine::Json Save() override { return record; }
};

// A saveable that is also a scene component, so the store can tell when it is gone.
struct SavedComponent : engine::Component, game::ISaveable {
    int value = 0;
    std::string SaveId() const override { return "component"; }
    engine::Json Save() override { return {{"value", value}}; }
};

// Member order matters. The folder is built before the world and destroyed after it, so a save
// made while the world is torn down still finds its folder.
struct StoreWorld {
    TempDataDir data;
    TestWorld t;
    SaveManager* store;
    StoreWorld() { store = t.make("SaveManager")->addComponent<SaveManager>(); }
    std::string path() const { return data.file("save.json"); }
    std::string text() const { return readFile(path()); }
    std::vector<std::string> folder() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(data.path)) names.push_back(e.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted to let tests compare
        // them with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

engine::Json gameRecord() {
    engine::Json r = engine::Json::object();
    r["last_level_completed"] = 3;
    r["num_coins"] = 250;
    r["num_levels_till_next_ad"] = -1;
    r["user_rated"] = false;
    return r;
}

}  // namespace

// Comparing the whole text pins the order at both levels: members come as registered, and keys
// within a record come as inserted, not alphabetically (num_coins follows last_level_completed).
TEST(SaveManager, MembersFollowRegistrationOrderAndKeysTheRecordOrder) {
    StoreWorld w;
    engine::Json sound = engine::Json::object();
    sound["is_music_on"] = true;
    sound["is_sound_effects_on"] = false;
    sound["is_vibration_on"] = true;
    engine::Json shop = engine::Json::object();
    shop["unlocked_items"] = engine::Json::array({"dress_01", "hat_03"});
    shop["category_defaults"] = engine::Json::object({{"0", "dress_01"}, {"2", "hat_03"}});
    Record game("game_manager", gameRecord()), soundM("sound_manager", sound), shopM("shop_manager", shop);
    w.store->Register(game);
    w.store->Register(soundM);
    w.store->Register(shopM);
    bool done = false;
    w.store->Save([&] { done = true; });
    // Checked right after the call with no frame in between, so the callback must have run before
    // Save returned.
    EXPECT_TRUE(done);
    EXPECT_EQ(w.text(),
              R"({"game_manager":{"last_level_completed":3,"num_coins":250,"num_levels_till_next_ad":-1,"user_rated":false},)"
              R"("sound_manager":{"is_music_on":true,"is_sound_effects_on":false,"is_vibration_on":true},)"
              R"("shop_manager":{"unlocked_items":["dress_01","hat_03"],"category_defaults":{"0":"dress_01","2":"hat_03"}}})");
    EXPECT_EQ(w.folder(), std::vector<std::string>{"save.json"});  // no temporary file left behind
}

// A second saveable with a known id takes over the record but keeps the first one's place, so
// "twin" stays ahead of "other" while its content comes from second.
TEST(SaveManager, DuplicateIdsAndDuplicateRegistrationsGiveOneMember) {
    StoreWorld w;
    Record first("twin", {{"who", "first"}}), other("other", {{"n", 1}}), second("twin", {{"who", "second"}});
    w.store->Register(first);
    w.store->Register(other);
    w.store->Register(second);
    w.store->Register(other);  // twice
    w.store->Save();
    EXPECT_EQ(w.text(), R"({"twin":{"who":"second"},"other":{"n":1}})");
}

TEST(SaveManager, RecordRequestsSeeTheLastSaveAndTheFileIsReadOnce) {
    StoreWorld w;
    writeFile(w.path(), R"({"game_manager":{"num_coins":10},"theme_manager":{"active_theme_index":2}})");
    Record game("game_manager", {{"num_coins", 99}});
    w.store->Register(game);
    // The first request reads the file. The answer is the stored 10, not the 99 held by the
    // registered game, as registering alone does not change what requests see.
    ASSERT_TRUE(w.store->LoadSaveObject("game_manager"));
    EXPECT_EQ((*w.store->LoadSaveObject("game_manager"))["num_coins"], 10);
    EXPECT_FALSE(w.store->LoadSaveObject("shop_manager"));  // missing record: that manager alone starts anew
    EXPECT_EQ((*w.store->LoadSave("theme_manager"))["active_theme_index"], 2);

    writeFile(w.path(), R"({"game_manager":{"num_coins":555}})");  // read once: not seen
    EXPECT_EQ((*w.store->LoadSaveObject("game_manager"))["num_coins"], 10);

    w.store->Save();
    // Save replaces what requests see with the records just collected, so 99 now shows and
    // theme_manager, which nobody registered, is gone.
    EXPECT_EQ((*w.store->LoadSaveObject("game_manager"))["num_coins"], 99);
    // Records of owners that are not registered are not carried over.
    EXPECT_FALSE(w.store->LoadSave("theme_manager"));
    EXPECT_EQ(w.text(), R"({"game_manager":{"num_coins":99}})");
}

// Finding no file, or one with only white space, is not remembered as an answer. Each request
// looks again, which is how the document written last is found by the same store.
TEST(SaveManager, AMissingOrEmptyFileAnswersNoneUntilAFileAppears) {
    StoreWorld w;
    EXPECT_FALSE(w.store->LoadSave("game_manager"));
    writeFile(w.path(), "  \n");
    EXPECT_FALSE(w.store->LoadSave("game_manager"));
    EXPECT_TRUE(fs::exists(w.path()));  // an empty file is not set aside
    writeFile(w.path(), R"({"game_manager":{"num_coins":7}})");
    ASSERT_TRUE(w.store->LoadSave("game_manager"));
    EXPECT_EQ((*w.store->LoadSave("game_manager"))["num_coins"], 7);
}

// Damage is judged per record when loading: the odd one answers none and its neighbour still
// loads. The file still counts as damaged, so the next save first keeps a copy of the full text.
TEST(SaveManager, ARecordThatIsNoObjectIsDamageButTheOtherRecordsAreKept) {
    for (const char* odd : {R"("x")", "[1,2]", "null", "7"}) {
        SCOPED_TRACE(odd);
        // A pinned clock makes the time stamp in the .corrupt- name predictable, so the test can
        // open the kept file by its exact name.
        engine::Clock::startAt("2026-12-23T10:00:00Z");
        StoreWorld w;
        LogCapture log;
        const std::string text = std::string(R"({"sound_manager":{"is_music_on":true},"game_manager":)") + odd + "}";
        writeFile(w.path(), text);
        EXPECT_FALSE(w.store->LoadSave("game_manager"));
        ASSERT_TRUE(w.store->LoadSaveObject("sound_manager"));
        EXPECT_EQ((*w.store->LoadSaveObject("sound_manager"))["is_music_on"], true);
        EXPECT_TRUE(log.contains("holds a record \"game_manager\" that is not an object"));
        Record game("game_manager", gameRecord());
        w.store->Register(game);
        w.store->Save();
        // The document as it was is kept aside before anything replaces it.
        EXPECT_EQ(readFile(w.path() + ".corrupt-20261223T100000Z"), text);
        // sound_manager loaded well but has no registered owner here, so the new document holds
        // game_manager alone.
        EXPECT_EQ(w.text(), engine::Json({{"game_manager", gameRecord()}}).dump());
        engine::Clock::useSystemClock();
    }
}

// The callback still has to run, or a caller waiting on it would hang, but no empty document is
// created.
TEST(SaveManager, WithNothingRegisteredASaveWritesNothing) {
    StoreWorld w;
    bool done = false;
    w.store->Save([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_FALSE(fs::exists(w.path()));
}

// The three cases break at different points: parsing stops early, parsing gives the wrong type,
// and a valid object is followed by extra text. The last one shows that the whole text must parse,
// not just its start.
TEST(SaveManager, ADamagedFileIsTreatedAsMissingAndKeptAsideBeforeTheNextSave) {
    struct Case {
        const char* what;
        const char* text;
    };
    const Case cases[] = {
        {"torn text", R"({"game_manager":{"num_coins":12)"},
        {"not an object", R"([1,2,3])"},
        {"trailing garbage", R"({"game_manager":{}} x)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Clock::startAt("2026-12-23T10:00:00Z");
        StoreWorld w;
        LogCapture log;
        writeFile(w.path(), c.text);
        Record game("game_manager", gameRecord());
        w.store->Register(game);
        EXPECT_FALSE(w.store->LoadSaveObject("game_manager"));
        EXPECT_EQ(w.text(), c.text);  // nothing touched before a save

        w.store->Save();
        const std::string kept = w.path() + ".corrupt-20261223T100000Z";
        EXPECT_EQ(readFile(kept), c.text);
        EXPECT_EQ(w.text(), engine::Json({{"game_manager", gameRecord()}}).dump());
        EXPECT_TRUE(log.has("[SaveManager] Damaged save file " + w.path() + " kept as " + kept));
        // Later saves replace the new document only.
        w.store->Save();
        // Two names after two saves: the damaged file was set aside once, and the second save did
        // not treat the store's own new document as damaged.
        EXPECT_EQ(w.folder(), (std::vector<std::string>{"save.json", "save.json.corrupt-20261223T100000Z"}));
        engine::Clock::useSystemClock();
    }
}

// With the clock pinned, the stamped name is already taken, so the store adds "-1". No load comes
// before Save here, so Save must itself inspect the file it is about to replace.
TEST(SaveManager, AKeptDamagedFileNeverOverwritesAnEarlierOne) {
    engine::Clock::startAt("2026-12-23T10:00:00Z");
    StoreWorld w;
    writeFile(w.path() + ".corrupt-20261223T100000Z", "older");
    writeFile(w.path(), "{oops");
    Record game("game_manager", gameRecord());
    w.store->Register(game);
    w.store->Save();
    EXPECT_EQ(readFile(w.path() + ".corrupt-20261223T100000Z"), "older");
    EXPECT_EQ(readFile(w.path() + ".corrupt-20261223T100000Z-1"), "{oops");
    engine::Clock::useSystemClock();
}

TEST(SaveManager, AnUnwritableDocumentIsReportedAndTheNextSaveTriesAgain) {
    StoreWorld w;
    LogCapture log;
    Record game("game_manager", gameRecord());
    w.store->Register(game);
    bool done = false;
    {
        // The inner scope keeps the limit to this one save. The checks below, and whatever output
        // they cause, run with normal limits again.
        NoFileWrites full;
        w.store->Save([&] { done = true; });
    }
    EXPECT_TRUE(done);  // the game goes on
    EXPECT_FALSE(fs::exists(w.path()));
    // Only the start of the temporary name is compared; what follows ".tmp-" is left open.
    EXPECT_TRUE(log.contains("[SaveManager] Cannot write save file " + w.path() + ": cannot write " + w.path() + ".tmp-"));
    // The flag is static, so it is read without a store. It describes the latest save and must
    // clear once one succeeds, as checked at the end.
    EXPECT_TRUE(game::SaveManager::LastSaveFailed());
    EXPECT_EQ((*w.store->LoadSaveObject("game_manager"))["num_coins"], 250);  // requests see the records
    EXPECT_EQ(w.folder(), std::vector<std::string>{});  // no temporary file left behind

    game.record["num_coins"] = 260;
    w.store->Save();
    EXPECT_NE(w.text().find(R"("num_coins":260)"), std::string::npos);
    EXPECT_FALSE(game::SaveManager::LastSaveFailed());
}

// The new text goes to a temporary file first, so a failed write never touches the document
// already in place.
TEST(SaveManager, AFailedWriteLeavesTheOldDocumentWhole) {
    StoreWorld w;
    Record game("game_manager", gameRecord());
    w.store->Register(game);
    w.store->Save();
    const std::string before = w.text();
    game.record["num_coins"] = 1;
    {
        NoFileWrites full;
        w.store->Save();
    }
    EXPECT_EQ(w.text(), before);
}

TEST(SaveManager, PausingSavesEachTimeAndResumingDoesNot) {
    StoreWorld w;
    Record game("game_manager", gameRecord());
    w.store->Register(game);
    w.t.world.applicationPause(true);
    const std::string first = w.text();
    // Removing the file between events proves that the next pause writes again, even though no
    // record has changed since the last save.
    fs::remove(w.path());
    w.t.world.applicationPause(true);
    EXPECT_EQ(w.text(), first);
    fs::remove(w.path());
    w.t.world.applicationPause(false);
    EXPECT_FALSE(fs::exists(w.path()));

    // Despite its name, the flag also switches off the save made on pause.
    w.store->saveOnQuit = false;
    w.t.world.applicationPause(true);
    EXPECT_FALSE(fs::exists(w.path()));
}

TEST(SaveManager, QuittingAndDestroyingTheStoreSave) {
    StoreWorld w;
    Record game("game_manager", gameRecord());
    w.store->Register(game);
    w.t.world.applicationQuit();
    EXPECT_TRUE(fs::exists(w.path()));
    fs::remove(w.path());
    // The file from the quit was removed above, so its return shows that destroying the store
    // saves on its own.
    w.t.world.destroyImmediate(w.store->gameObject());
    EXPECT_TRUE(fs::exists(w.path()));
}

// The final save runs when the owner no longer exists, so the store must use the record it
// collected at the quit. That record keeps its place in front of game_manager, with value 5.
TEST(SaveManager, AManagerDestroyedBeforeTheStoreKeepsItsLastRecord) {
    StoreWorld w;
    engine::GameObject* g = w.t.make("Owner");
    auto* owner = g->addComponent<SavedComponent>();
    owner->value = 5;
    Record game("game_manager", gameRecord());
    w.store->Register(*owner);
    w.store->Register(game);
    w.t.world.applicationQuit();  // saves while both exist
    w.t.world.destroyImmediate(g);
    w.t.world.destroyImmediate(w.store->gameObject());  // end of the game: saves again
    EXPECT_EQ(w.text(), R"({"component":{"value":5},"game_manager":{"last_level_completed":3,"num_coins":250,"num_levels_till_next_ad":-1,"user_rated":false}})");
}

TEST(SaveManager, TheFilePathIsLoggedAtTheFirstFrame) {
    // Capture starts before the store exists, so a path logged during construction would be caught
    // by the first check.
    LogCapture log;
    StoreWorld w;
    EXPECT_FALSE(log.contains("Save file path: "));
    w.t.frames(1);
    EXPECT_TRUE(log.has("Save file path: " + w.path()));
    EXPECT_EQ(SaveManager::SaveFilePath(), w.path());
}

TEST(SaveFile, StampsAreUtcDateAndTime) {
    int64_t ms = 0;
    ASSERT_TRUE(engine::Clock::parseIso("2024-02-29T23:59:58Z", ms));
    // The extra 999 ms must be dropped, not rounded: the stamp stays at second 58. The leap day
    // and time zero cover the calendar arithmetic.
    EXPECT_EQ(game::SaveFile::utcStamp(ms + 999), "20240229T235958Z");
    EXPECT_EQ(game::SaveFile::utcStamp(0), "19700101T000000Z");
}
