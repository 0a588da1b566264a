// One player action, one write: saves asked for during a frame reach the file together, away from
// the frame, and a process killed at any save point leaves whole actions only.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/TempDataDir.h"
#include "engine/platform/JsonRead.h"
#include "game/persistence/RecordReader.h"
#include "game/persistence/SaveFile.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/SaveWriter.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;
using game::SaveManager;

namespace {

// Two records that one action changes together, as a level's progress and its coins, or an award
// and its day stamp: each asks the store for a save of its own.
struct Wallet : game::ISaveable {
    int coins = 0;
    std::string SaveId() const override { return "wallet"; }
    engine::Json Save() override { return {{"coins", coins}}; }
};
struct Stamp : game::ISaveable {
    int day = 0;
    std::string SaveId() const override { return "stamp"; }
    engine::Json Save() override { return {{"day", day}}; }
};

// Runs its action in the next frame's Update, as a button or an event handler does.
struct Action : engine::Component {
    std::function<void()> run;
    void Update() override {
        if (run) std::exchange(run, {})();
    }
};

struct ActionWorld {
    TempDataDir data;
    TestWorld t;
    SaveManager* store;
    Action* action;
    Wallet wallet;
    Stamp stamp;
    ActionWorld() {
        store = t.make("SaveManager")->addComponent<SaveManager>();
        action = t.make("Action")->addComponent<Action>();
        store->Register(wallet);
        store->Register(stamp);
    }
    // Action k: k*10 coins paid and day k stamped, each record saved on its own.
    void award(int k) {
        action->run = [this, k] {
            wallet.coins = 10 * k;
            store->Save();
            stamp.day = k;
            store->Save();
        };
        t.frames(1);
    }
    engine::Json saved() const {
        engine::Json doc;
        engine::json::parse(readFile(data.file("save.json")), doc);
        return doc;
    }
};

}  // namespace

TEST(SaveWriter, SavesAskedForInOneFrameAreOneWriteAtTheFramesEnd) {
    ActionWorld w;
    w.award(1);
    w.store->WaitForWrites();
    EXPECT_EQ(w.store->writer().writesDone(), 1);
    EXPECT_EQ(w.saved().dump(), R"({"wallet":{"coins":10},"stamp":{"day":1}})");
    w.t.frames(3);  // frames that ask for nothing write nothing
    w.store->WaitForWrites();
    EXPECT_EQ(w.store->writer().writesDone(), 1);
}

// A kill after each number of writes (the writer stops there, as a killed process would): the file
// always holds a whole action, never the coins of one and the stamp of another.
TEST(SaveWriter, AKillAtEachSavePointLeavesWholeActions) {
    for (int kill = 0; kill <= 3; ++kill) {
        ActionWorld w;
        w.store->writer().stopAfter(kill);
        for (int k = 1; k <= 3; ++k) {
            w.award(k);
            w.store->WaitForWrites();  // each action's write has its turn (else the newest replaces a waiting one)
        }
        if (kill == 0) {
            EXPECT_FALSE(fs::exists(w.data.file("save.json")));
            continue;
        }
        const engine::Json doc = w.saved();
        EXPECT_EQ(engine::json::getInt(doc["wallet"], "coins"), 10 * kill) << kill;
        EXPECT_EQ(engine::json::getInt(doc["stamp"], "day"), kill) << kill;
    }
}

TEST(SaveWriter, TheSynchronousWriterFitsTheSameStore) {
    ActionWorld w;
    w.store->setWriter(std::make_unique<game::SyncSaveWriter>());
    w.award(2);
    EXPECT_EQ(w.store->writer().writesDone(), 1);  // written at the frame's end, without waiting
    EXPECT_EQ(w.saved().dump(), R"({"wallet":{"coins":20},"stamp":{"day":2}})");
}

// Values of the wrong kind mean someone else changed the file: it is kept aside before the first
// save replaces it, so a player's level 6 never silently becomes level 0.
TEST(SaveWriter, AWrongKindOfValueKeepsTheFileAsideBeforeTheFirstSave) {
    const char* cases[] = {
        R"({"wallet":{"coins":"abc"},"stamp":{"day":1}})",
        R"({"wallet":{"coins":null},"stamp":{"day":1}})",
        R"({"wallet":{"coins":[]},"stamp":{"day":1}})",
        R"({"wallet":{"coins":5,"coins":7},"stamp":{"day":1}})",
    };
    for (const char* text : cases) {
        LogCapture log;
        TempDataDir data;
        fs::create_directories(data.path);
        std::ofstream(data.file("save.json")) << text;
        TestWorld t;
        SaveManager* store = t.make("SaveManager")->addComponent<SaveManager>();
        Wallet wallet;
        store->Register(wallet);
        if (auto record = store->LoadSave(wallet)) wallet.coins = game::RecordReader(*record, "wallet").getInt("coins");
        store->Save();
        int kept = 0;
        for (auto& e : fs::directory_iterator(data.path))
            if (e.path().filename().string().rfind("save.json.corrupt-", 0) == 0) {
                ++kept;
                EXPECT_EQ(readFile(e.path().string()), text);
            }
        EXPECT_EQ(kept, 1) << text;
        EXPECT_EQ(readFile(data.file("save.json")), R"({"wallet":{"coins":0}})") << text;
    }
}

// Files the game reads from its data folder that are no regular files, or far too large, are
// refused at once (no hang on a FIFO, no endless read of a device) and the save is set aside.
TEST(SaveWriter, SpecialAndHugeSaveFilesAreSetAsideWithoutHanging) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"endless device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
        {"folder", [](const std::string& p) { fs::create_directories(p); }},
        {"too large", [](const std::string& p) {
             std::ofstream out(p);
             out << "{\"r\":{\"items\":[";
             for (size_t i = 0; out.tellp() < static_cast<std::streamoff>(game::SaveFile::kMaxBytes); ++i) out << (i ? "," : "") << i;
             out << "]}}";
         }},
    };
    for (const Case& c : cases) {
        LogCapture log;
        TempDataDir data;
        fs::create_directories(data.path);
        c.make(data.file("save.json"));
        const game::SaveFile::ReadResult r = game::SaveFile::read(data.file("save.json"));
        EXPECT_EQ(r.state, game::SaveFile::State::Damaged) << c.name;
        EXPECT_NE(r.problem.find("cannot be read"), std::string::npos) << c.name << ": " << r.problem;
        TestWorld t;
        SaveManager* store = t.make("SaveManager")->addComponent<SaveManager>();
        Wallet wallet;
        store->Register(wallet);
        store->Save();
        EXPECT_EQ(readFile(data.file("save.json")), R"({"wallet":{"coins":0}})") << c.name;
        EXPECT_TRUE(log.contains("kept as")) << c.name;
    }
}
