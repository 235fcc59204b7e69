#pragma once
// The one seedable random generator. Integers come from [a, b) and floats from [a, b].
#include <cstdint>
#include <random>

namespace platform {

class Random {
  public:
    explicit Random(uint64_t seed = 0) : engine_(seed) {}
    void seed(uint64_t seed) { engine_.seed(seed); }
    // An integer in [a, b); a when the range is empty.
    int range(int a, int b) {
        if (b <= a) return a;
        return std::uniform_int_distribution<int>(a, b - 1)(engine_);
    }
    // A float in [a, b], both ends included.
    float range(float a, float b) {
        if (b <= a) return a;
        const double unit =
            static_cast<double>(engine_()) / static_cast<double>(std::mt19937_64::max());
        return static_cast<float>(a + (b - a) * unit);
    }

  private:
    std::mt19937_64 engine_;
};

}  // namespace platform
