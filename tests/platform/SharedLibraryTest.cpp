// Libraries opened when first needed: the first name that loads wins, a missing library or
// function is refused with a reason, and what it finds can be called.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/SharedLibrary.h"

using engine::SharedLibrary;

TEST(SharedLibrary, OpensTheFirstNameThatLoadsAndFindsItsFunctions) {
    SharedLibrary lib;
    std::string error;
    ASSERT_TRUE(lib.open({"libfd-no-such-library.so.0", "libm.so.6"}, error)) << error;
    EXPECT_TRUE(lib.isOpen());
    double (*cosine)(double) = nullptr;
    ASSERT_TRUE(lib.find(cosine, "cos", error)) << error;
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);

    int (*none)() = nullptr;
    EXPECT_FALSE(lib.find(none, "fd_no_such_function", error));
    EXPECT_EQ(none, nullptr);
    EXPECT_NE(error.find("libm.so.6 has no fd_no_such_function"), std::string::npos) << error;
}

TEST(SharedLibrary, NoLibraryThatLoadsIsRefusedWithTheLoadersReasons) {
    SharedLibrary lib;
    std::string error;
    EXPECT_FALSE(lib.open({"libfd-missing-a.so", "libfd-missing-b.so"}, error));
    EXPECT_FALSE(lib.isOpen());
    EXPECT_NE(error.find("libfd-missing-a.so"), std::string::npos) << error;
    EXPECT_NE(error.find("libfd-missing-b.so"), std::string::npos) << error;
    void (*fn)() = nullptr;
    EXPECT_FALSE(lib.find(fn, "anything", error));
}
