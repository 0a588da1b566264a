/*
 * Checks that layer numbers, their mask bits and their names convert into one another, including
 * numbers and names that have no layer.
 */
#include <gtest/gtest.h>

#include "engine/scene/LayerMask.h"

using namespace engine;

TEST(LayerMask, ALayerIsInAMaskWhenOrWithItsBitLeavesTheMask) {
    // Bit 31 is the sign bit, so 1 << 31 and -1 are negative masks that still hold layer 31.
    // Layers 32 and -1 have no bit and are in no mask, not even the full one.
    struct Case {
        int mask, layer;
        bool in;
    } cases[] = {
        {0, 0, false},          {1, 0, true},           {1 << 8, 8, true},  {1 << 8, 9, false},
        {-1, 31, true},         {-1, 0, true},          {1 << 31, 31, true}, {~(1 << 5), 5, false},
        {0x7FFFFFFF, 31, false}, {-1, 32, false},       {-1, -1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(LayerMask::contains(c.mask, c.layer), c.in) << c.mask << " " << c.layer;
    EXPECT_EQ(LayerMask::of(8) | LayerMask::of(9), 0x300);
}

TEST(LayerMask, NamesComeFromTheContentTable) {
    EXPECT_EQ(LayerMask::nameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::nameToLayer("Ground"), 8);
    EXPECT_EQ(LayerMask::nameToLayer("Path"), 9);
    EXPECT_EQ(LayerMask::nameToLayer("Nowhere"), -1);
    // The unknown name adds nothing: bits 8 and 9 give 0x100 + 0x200.
    EXPECT_EQ(LayerMask::getMask({"Ground", "Path", "Nowhere"}), 0x300);
    LayerMask::setLayerName(20, "Test Layer");
    EXPECT_EQ(LayerMask::layerToName(20), "Test Layer");
    EXPECT_EQ(LayerMask::layerToName(40), "");
}
