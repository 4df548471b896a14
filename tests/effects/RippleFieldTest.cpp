/*
 * Checks a water ripple simulation that keeps two height arrays and, step by step, reads one,
 * writes the other and swaps them. A splash stamps heights into the first array, a step spreads
 * and damps them, and the slopes of the result become the colours of the pixels. A grid has to be
 * built before splashes and steps do anything, and a cell that may lie outside it goes through
 * ClampCell before Splash. The step itself is also run on small arrays, without a field.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "effects/RippleField.h"

using namespace engine;

namespace {

constexpr int kCols = 128;
// Points in a line, one more than the columns: 129. It is the stride of the height and pixel
// arrays.
constexpr size_t kW = kCols + 1;

std::vector<Color> Grey(size_t count) { return std::vector<Color>(count, Color(0.5f, 0.5f, 0.5f, 1.0f)); }

void BuildSquare(RippleField& f) { f.Build(kCols, kCols, Grey(kW * kW)); }

// Lines are stored one after another, so Cell(64, 64) is 64 * 129 + 64 = 8320.
size_t Cell(int x, int y) { return static_cast<size_t>(y) * kW + static_cast<size_t>(x); }

TEST(RippleFieldTest, FlatFieldStaysFlat) {
    RippleField f;
    f.Build(kCols, kCols, Grey(kW * kW));
    ASSERT_TRUE(f.Step());
    std::vector<Color> pix = f.Pixels();
    // Red and green hold the slope along x and y, both 0 on flat water.
    for (size_t i = 0; i < pix.size() - kW; ++i) ASSERT_EQ(pix[i], Color(0, 0, 1, 1)) << i;
    for (size_t i = pix.size() - kW; i < pix.size(); ++i)
        ASSERT_EQ(pix[i], Color(0.5f, 0.5f, 0.5f, 1.0f)) << "the last line keeps the texture's own pixels";
}

TEST(RippleFieldTest, SplashStirsTheWaterUntilItsRipplesDieDown) {
    RippleField f;
    BuildSquare(f);
    EXPECT_TRUE(f.still());
    f.Splash(64, 64, 1000);
    EXPECT_FALSE(f.still()) << "at once, before a step";
    int steps = 0;
    // The limit ends the loop if the water never settles; the check after it then fails.
    while (!f.still() && steps < 5000) {
        f.Step();
        ++steps;
    }
    EXPECT_TRUE(f.still()) << "damped down to heights too small to show";
    EXPECT_GT(steps, 20);
    for (int32_t h : f.Heights1()) EXPECT_LE(std::abs(h), RippleField::kStillHeight);
    // The limit is inclusive: a height of exactly kStillHeight still counts as still.
    f.Splash(64, 64, RippleField::kStillHeight);
    EXPECT_TRUE(f.still()) << "a splash too small to show";
}

TEST(RippleFieldTest, SplashStepsIntoTheOtherArrayWithDamping) {
    RippleField f;
    f.Build(kCols, kCols, Grey(kW * kW));
    f.Splash(64, 64, 1000);
    std::vector<int32_t> h1 = f.Heights1();
    int stamped = 0;
    for (int32_t v : h1) stamped += v == 1000;
    // The stamp is a square of three by three cells around the splash, and its opposite corners
    // are checked next.
    EXPECT_EQ(stamped, 9);
    EXPECT_EQ(h1[Cell(63, 63)], 1000);
    EXPECT_EQ(h1[Cell(65, 65)], 1000);

    // While swapMe() is true, the next step reads the first array and writes the second.
    ASSERT_TRUE(f.swapMe());
    f.Step();
    EXPECT_FALSE(f.swapMe());
    std::vector<int32_t> h2 = f.Heights2();
    // Half the sum of the four neighbours, less the cell's old value in the written array, is 4000
    // / 2 - 0 = 2000; damping takes off an eighth, 250.
    EXPECT_EQ(h2[Cell(64, 64)], 1750);
    // Edge of the stamp: neighbours 1000 + 1000 + 1000 + 0 -> 1500, damped to 1313.
    EXPECT_EQ(h2[Cell(65, 64)], 1313);
    std::vector<Color> pix = f.Pixels();
    // Two cells out: 1000 >> 1 = 500, damped to 438.
    EXPECT_EQ(h2[Cell(66, 64)], 438);
    // The slope is the height one cell further on less the height one cell before, over 1000. At
    // the centre the two neighbours are equal, so it is 0.
    EXPECT_FLOAT_EQ(pix[Cell(65, 64)].r, (438 - 1750) / 1000.0f);
    EXPECT_FLOAT_EQ(pix[Cell(64, 65)].g, (438 - 1750) / 1000.0f);
    EXPECT_EQ(pix[Cell(64, 64)], Color(0, 0, 1, 1));

    // The next step reads bufferpix2; a splash in between still lands in bufferpix1, which it writes over.
    f.Splash(30, 30, 1000);
    f.Step();
    EXPECT_TRUE(f.swapMe());
    EXPECT_EQ(f.Heights1()[Cell(30, 30)], -875) << "(0 >> 1) - 1000 = -1000, damped by -125";
}

TEST(RippleFieldTest, DampingKeepsTheSignOfNegativeHeights) {
    // One step of a source that is flat around k: dest[k] = 0 - dest[k], then dest - (dest >> 3).
    struct Case {
        int32_t before;
        int32_t after;
    };
    // The right shift rounds down, not towards zero, so small negative heights lose more: -1 >> 3
    // is -1, which takes -1 to 0, and -9 >> 3 is -2, which gives -7. A height of 1 loses nothing.
    for (Case c : {Case{1, 0}, Case{9, -7}, Case{-1, 1}, Case{2000, -1750}}) {
        std::vector<int32_t> source(kW * 4, 0);
        std::vector<int32_t> dest(kW * 4, 0);
        dest[Cell(5, 1)] = c.before;
        RippleField::processRipples(source, dest, kCols, 3);
        EXPECT_EQ(dest[Cell(5, 1)], c.after) << c.before;
    }
    std::vector<int32_t> source(kW * 4, 0);
    std::vector<int32_t> dest(kW * 4, 0);
    source[Cell(4, 1)] = -1;
    source[Cell(6, 1)] = -1;
    RippleField::processRipples(source, dest, kCols, 3);
    EXPECT_EQ(dest[Cell(5, 1)], 0) << "(-2 >> 1) = -1 is damped to -1 - (-1 >> 3) = 0";
    source[Cell(4, 1)] = -9;
    source[Cell(6, 1)] = -9;
    // The step subtracts what dest held before, so it is cleared for the second run.
    dest.assign(dest.size(), 0);
    RippleField::processRipples(source, dest, kCols, 3);
    EXPECT_EQ(dest[Cell(5, 1)], -7) << "-9 is damped to -9 - (-2)";
}

TEST(RippleFieldTest, StepLeavesTheBorderAlone) {
    std::vector<int32_t> source(kW * 5, 100);
    std::vector<int32_t> dest(kW * 5, 7);
    RippleField::processRipples(source, dest, kCols, 3);
    for (int x = 0; x <= kCols; ++x) {
        EXPECT_EQ(dest[Cell(x, 0)], 7);
        EXPECT_EQ(dest[Cell(x, 3)], 7);
        EXPECT_EQ(dest[Cell(x, 4)], 7);
    }
    EXPECT_EQ(dest[Cell(0, 1)], 7);
    EXPECT_EQ(dest[Cell(kCols, 2)], 7);
    // An inner cell does change: 400 / 2 - 7 = 193, less 24 by damping, is 169.
    EXPECT_NE(dest[Cell(1, 1)], 7);
    std::vector<int32_t> one(kW * 2, 5);
    std::vector<int32_t> copy = one;
    RippleField::processRipples(one, copy, kCols, 1);
    EXPECT_EQ(copy, one) << "fewer than two rows: no step";
}

TEST(RippleFieldTest, ClampKeepsTheStampOnTheGrid) {
    RippleField f;
    BuildSquare(f);
    struct Case {
        int x, y, cx, cy;
    };
    // The margin is 10 cells, so on 128 columns or rows a cell is held between 10 and 118.
    for (Case c : {Case{0, 0, 10, 10}, Case{-50, 500, 10, 118}, Case{128, 128, 118, 118}, Case{64, 9, 64, 10},
                   Case{64, 70, 64, 70}}) {
        int x = c.x, y = c.y;
        f.ClampCell(x, y);
        EXPECT_EQ(x, c.cx);
        EXPECT_EQ(y, c.cy);
    }
    // A grid lower than the margin (a very wide screen): the splash still lands inside.
    RippleField low;
    low.Build(kCols, 5, Grey(kW * 6));
    int x = 200, y = 200;
    low.ClampCell(x, y);
    EXPECT_EQ(x, 118);
    EXPECT_EQ(y, 4);
    low.Splash(x, y, 1000);
    EXPECT_EQ(low.Heights1()[Cell(118, 5)], 1000);
    y = -3;
    low.ClampCell(x, y);
    EXPECT_EQ(y, 1) << "the nearest line whose stamp fits";
}

TEST(RippleFieldTest, WithoutGridNothingHappens) {
    RippleField f;
    EXPECT_FALSE(f.Step());
    f.Splash(10, 10, 1000);
    EXPECT_TRUE(f.Heights1().empty());
    RippleField bad;
    // This grid needs 129 * 129 = 16641 pixels and gets 10, so it is not built.
    bad.Build(kCols, kCols, Grey(10));
    EXPECT_FALSE(bad.built()) << "a grid larger than its pixels would step past them";
    RippleField f2;
    BuildSquare(f2);
    // Centred on column 0 or on the last line, the stamp would reach one cell outside. It is
    // dropped whole and not cut to fit.
    f2.Splash(0, 64, 1000);
    f2.Splash(64, kCols, 1000);
    for (int32_t v : f2.Heights1()) ASSERT_EQ(v, 0) << "an unclamped stamp off the edge is refused";
}

}  // namespace
