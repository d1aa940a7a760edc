#include "match/yaku_effect_points.h"

namespace match {

namespace {

// The radical inverse of i in base b: a sequence that fills [0, 1) evenly without clumps, so
// the flowers cover the area however many of them bloom.
float radicalInverse(int i, int base) {
    float result = 0, digit = 1.0f / base;
    for (; i > 0; i /= base, digit /= base)
        result += digit * (i % base);
    return result;
}

} // namespace

std::vector<yume::Vec2> flowerPoints() {
    std::vector<yume::Vec2> points{{212.89f, 295.93f}, {125.03f, 288.91f}, {219.88f, 250.96f}};
    // Index 0 of the sequence is the area's corner; start at 1 so every point lies inside.
    for (int i = 1; static_cast<int>(points.size()) < kFlowerPointCount; ++i)
        points.push_back({kFlowerLeft + (kFlowerRight - kFlowerLeft) * radicalInverse(i, 2),
                          kFlowerBottom + (kFlowerTop - kFlowerBottom) * radicalInverse(i, 3)});
    return points;
}

std::vector<yume::Vec2> raindropPoints() {
    return {{184.96f, 364.82f}, {135.01f, 245.99f}, {287.78f, 266.97f}, {20.20f, 190.11f},
            {189.93f, 308.04f}, {154.98f, 207.08f}, {43.17f, 254.98f},  {115.05f, 362.84f},
            {278.81f, 317.87f}, {30.19f, 365.83f},  {260.83f, 358.82f}};
}

} // namespace match
