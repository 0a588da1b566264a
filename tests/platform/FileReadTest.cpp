// Outside files never hang or exhaust a read, and JSON objects of any size keep their order and
// answer lookups by name.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/platform/FileRead.h"
#include "engine/platform/JsonRead.h"
#include "tests/platform/TempDir.h"

using engine::FileRead;
using engine::Json;
namespace fs = std::filesystem;

TEST(FileRead, OnlyRegularFilesWithinTheLimitAreRead) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        FileRead::Status status;
        const char* says;
    };
    const Case cases[] = {
        {"regular", [](const fs::path& p) { std::ofstream(p) << "0123456789"; }, FileRead::Status::Read, ""},
        {"missing", [](const fs::path&) {}, FileRead::Status::Missing, "cannot open"},
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, FileRead::Status::Refused, "not a regular file"},
        {"endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, FileRead::Status::Refused, "not a regular file"},
        {"folder", [](const fs::path& p) { fs::create_directories(p); }, FileRead::Status::Refused, "not a regular file"},
        {"over the limit", [](const fs::path& p) { std::ofstream(p) << std::string(11, 'x'); }, FileRead::Status::Refused, "larger than 10 bytes"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path file = dir.path / "file";
        c.make(file);
        std::string text, error;
        EXPECT_EQ(FileRead::read(file.string(), 10, text, error), c.status) << c.name;
        if (c.status == FileRead::Status::Read) EXPECT_EQ(text, "0123456789");
        else EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        // Appending takes regular files only, too (a FIFO without a reader would block an open).
        if (std::string(c.says) == "not a regular file") {
            std::string why;
            const int fd = FileRead::openForAppend(file.string(), why);
            EXPECT_LT(fd, 0) << c.name;
            if (fd >= 0) ::close(fd);
        }
    }
}

TEST(FileRead, AppendsAreWholeLines) {
    TempDir dir;
    const std::string file = (dir.path / "log.jsonl").string();
    std::string why;
    int fd = FileRead::openForAppend(file, why);
    ASSERT_GE(fd, 0) << why;
    EXPECT_TRUE(FileRead::appendWhole(fd, "{\"a\":1}\n", why));
    EXPECT_TRUE(FileRead::appendWhole(fd, "{\"b\":2}\n", why));
    ::close(fd);
    std::string text, error;
    ASSERT_EQ(FileRead::read(file, 1000, text, error), FileRead::Status::Read);
    EXPECT_EQ(text, "{\"a\":1}\n{\"b\":2}\n");
}

// Large objects are indexed: every member is found by name, in the order written, after changes.
TEST(JsonObjects, LargeObjectsKeepTheirOrderAndFindEveryMember) {
    std::string text = "{";
    for (int i = 0; i < 5000; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    text += "}";
    Json doc;
    ASSERT_TRUE(engine::json::parse(text, doc));
    ASSERT_EQ(doc.size(), 5000u);
    int expected = 0;
    for (auto it = doc.begin(); it != doc.end(); ++it, ++expected) EXPECT_EQ(it.key(), "k" + std::to_string(expected));
    for (int i = 0; i < 5000; i += 499) EXPECT_EQ(engine::json::getInt(doc, "k" + std::to_string(i)), i);
    doc.erase("k10");
    doc["k10"] = -1;  // back at the end
    doc["new"] = 7;
    EXPECT_FALSE(doc.contains("missing"));
    EXPECT_EQ(engine::json::getInt(doc, "k10"), -1);
    EXPECT_EQ(engine::json::getInt(doc, "k11"), 11);
    EXPECT_EQ(engine::json::getInt(doc, "new"), 7);
    EXPECT_EQ(std::prev(doc.end()).key(), "new");
    Json copy = doc;
    EXPECT_EQ(copy, doc);
    EXPECT_EQ(engine::json::getInt(copy, "k4999"), 4999);
    // A key given twice is kept at its last value by the lenient parse, refused by the unique one.
    std::string error;
    ASSERT_TRUE(engine::json::parse(R"({"a":1,"b":2,"a":3})", doc));
    EXPECT_EQ(engine::json::write(doc), R"({"a":3,"b":2})");
    EXPECT_FALSE(engine::json::parseUnique(R"({"x":{"a":1,"a":3}})", doc, &error));
    EXPECT_NE(error.find("given twice"), std::string::npos) << error;
}
