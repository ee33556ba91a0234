/*
 * Checks matrix and vector arithmetic and the two random generators against fixed numbers, so a
 * change in multiplication order, rounding or sequence shows at once. The generators keep shared
 * state, so a test that draws from one seeds it first. Exact comparison is used where the result
 * has no rounding to allow for, and a tolerance for the products with an inverse.
 */
#include "engine/Matrix3.h"
#include "engine/Random.h"
#include "engine/Vector2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

TEST(Matrix3, ProductsComposeRightToLeft)
{
    const Matrix3 t = Matrix3::Translation({3, 4});
    const Matrix3 s = Matrix3::Scale({2, 2});
    // The right factor acts first. Scaling takes (1, 1) to (2, 2) and moving it gives (5, 6);
    // moving first gives (4, 5), doubled to (8, 10).
    EXPECT_EQ((t * s).TransformPoint({1, 1}), Vector2(5, 6));
    EXPECT_EQ((s * t).TransformPoint({1, 1}), Vector2(8, 10));
    const Matrix3 identity;
    EXPECT_EQ(identity.TransformPoint({7, -2}), Vector2(7, -2));
}

TEST(Matrix3, InvertUndoesTheMatrixAndRefusesAZeroDeterminant)
{
    Matrix3 rotation;
    // 0.6 and 0.8 serve as cosine and sine, since 0.36 + 0.64 is 1; no trigonometry is needed.
    rotation.m[0][0] = 0.6f;
    rotation.m[0][1] = -0.8f;
    rotation.m[1][0] = 0.8f;
    rotation.m[1][1] = 0.6f;
    const Matrix3 cases[] = {Matrix3::Translation({3, -4}) * rotation * Matrix3::Scale({2, 0.5f}),
                             Matrix3::Scale({-1, 3}), rotation};
    for (const Matrix3& original : cases)
    {
        // Invert works in place, so the original is kept for the product.
        Matrix3 inverse = original;
        ASSERT_TRUE(inverse.Invert());
        const Matrix3 product = original * inverse;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(product.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f);
    }

    Matrix3 flat = Matrix3::Scale({0, 1});
    // A nonzero entry outside the diagonal helps to show that a refused Invert leaves the matrix
    // untouched, byte for byte.
    flat.m[0][2] = 5;
    const Matrix3 before = flat;
    EXPECT_FALSE(flat.Invert());
    EXPECT_EQ(std::memcmp(flat.m, before.m, sizeof(flat.m)), 0);

    // The determinant is about 1e-38, tiny but not zero, and must be accepted; the inverse scale
    // is about 1e19.
    Matrix3 tiny = Matrix3::Scale({1e-19f, 1e-19f});
    ASSERT_TRUE(tiny.Invert());
    EXPECT_GT(tiny.m[0][0], 1e18f);
}

TEST(Vector2, ArithmeticAndUnguardedDivision)
{
    Vector2 v(3, 4);
    EXPECT_EQ(v.Length(), 5.0f);
    EXPECT_EQ(v.Dot({2, -1}), 2.0f);
    // From (3, 4) the steps give (4, 5), then (2, 5), then (4, 10).
    v += {1, 1};
    v -= {2, 0};
    v *= 2;
    EXPECT_EQ(v, Vector2(4, 10));
    // Division has no guard for zero: 1/0 is infinite and 0/0 is not a number.
    const Vector2 divided = Vector2(1, 0) / Vector2(0, 0);
    EXPECT_TRUE(std::isinf(divided.x));
    EXPECT_TRUE(std::isnan(divided.y));
}

TEST(Random, TheSharedTwisterIsTheStandardSequence)
{
    SeedRandom(5489u);
    EXPECT_EQ(RandomUInt(), 3499211612u);
    EXPECT_EQ(RandomUInt(), 581869302u);
    SeedRandom(5489u);
    // Left unseeded because 5489 is the standard default seed of mt19937.
    std::mt19937 reference;
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(RandomUInt(), reference());

    SeedRandom(1234u);
    const std::uint32_t first = RandomUInt();
    SeedRandom(1234u);
    EXPECT_EQ(RandomUInt(), first);
    SeedRandom(1234u);
    // One float uses up exactly one output of the generator, here the first after the seed.
    EXPECT_EQ(RandomFloat(), RandomOutputToFloat(first));
}

TEST(Random, FloatsCoverZeroToOneBothIncluded)
{
    // Floats just below 2^32 lie 256 apart. 0xFFFFFF80 is halfway and rounds up to 1.0, while
    // 0xFFFFFF7F rounds down and stays below it.
    const std::pair<std::uint32_t, float> cases[] = {
        {0u, 0.0f}, {1u, 2.3283064e-10f}, {0x80000000u, 0.5f}, {0xFFFFFF80u, 1.0f}, {0xFFFFFFFFu, 1.0f}};
    for (const auto& [output, expected] : cases)
        EXPECT_EQ(RandomOutputToFloat(output), expected) << output;
    EXPECT_LT(RandomOutputToFloat(0xFFFFFF7Fu), 1.0f);
}

TEST(Random, TheFifteenBitGeneratorStartsFromSeedOne)
{
    SeedRand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int value : expected)
        EXPECT_EQ(Rand(), value);
    for (int i = 0; i < 1000; ++i)
    {
        const int value = Rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, RandMax);
    }
}
