// torvane_math_accuracy: measures the movement's sin, cos and acos against a
// 113-bit reference over random arguments in each region the movement uses, and
// over the hard points of argument reduction, and prints the largest error in ulps
// per function and region. Exits 1 if any error reaches 1 ulp, or if SinCos ever
// differs from Sin and Cos.
//   torvane_math_accuracy [--samples N] [--seed S]
// With --dump, it prints "function region argument result" lines (hex floats)
// (tab-separated) instead, for mpmath_spot_check.py to measure with mpmath: a check on the
// reference itself.
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <vector>

#include "math/accuracy/quad_reference.h"
#include "math/accuracy/split_mix64.h"
#include "math/derive/hard_points.h"
#include "math/double_bits.h"
#include "math/movement_math.h"

namespace {

using movement_math::accuracy::UlpError;

constexpr double kHardLimitUlps = 1.0;
constexpr double kAimUlps = 0.55;

using Random = movement_math::accuracy::SplitMix64;

// The angle of an int32 direction as the movement forms it: 2 d in wrapping
// 32-bit arithmetic, then times 3.14159265359 and 0.03125 in that order.
double DirectionAngle(uint32_t d) {
    const int32_t twice = static_cast<int32_t>(d * 2u);
    return static_cast<double>(twice) * 3.14159265359 * 0.03125;
}

// A random double with |x| in [2^low, 2^high), any significand, either sign.
double LogUniform(Random& random, int low, int high) {
    const int exponent = low + static_cast<int>(random.Next() % static_cast<uint64_t>(high - low));
    const uint64_t bits = (static_cast<uint64_t>(exponent + 1023) << 52) | (random.Next() >> 12);
    const double magnitude = movement_math::DoubleOf(bits);
    return (random.Next() & 1) ? -magnitude : magnitude;
}

struct Region {
    const char* name;
    std::function<double(Random&)> argument;  // used when points is empty
    std::vector<double> points;                // a fixed list instead
};

struct Measure {
    double worst = 0;
    double worstArgument = 0;
    uint64_t samples = 0;
    uint64_t misrounded = 0;  // error above 1/2 ulp: not the nearest double
    void Add(double x, double error) {
        ++samples;
        if (error > 0.5) ++misrounded;
        if (error > worst) {
            worst = error;
            worstArgument = x;
        }
    }
};

struct Report {
    bool failed = false;
    void Row(const char* function, const char* region, const Measure& m) {
        const bool over = m.worst >= kHardLimitUlps;
        failed = failed || over;
        printf("| %-6s | %-42s | %9llu | %8.4f | %-24.17g | %8.5f%% |%s\n", function, region,
               static_cast<unsigned long long>(m.samples), m.worst, m.worstArgument,
               100.0 * static_cast<double>(m.misrounded) / static_cast<double>(m.samples ? m.samples : 1),
               over ? " OVER 1 ULP" : (m.worst > kAimUlps ? " above 0.55" : ""));
    }
};

template <typename Each>
void ForEachArgument(const Region& region, uint64_t samples, Random& random, Each each) {
    if (!region.points.empty()) {
        for (double x : region.points) each(x);
        return;
    }
    for (uint64_t i = 0; i < samples; ++i) each(region.argument(random));
}

std::vector<double> HardPoints(bool movementRange) {
    std::vector<double> points;
    for (const auto& p : movement_math::derived::kHardPoints) {
        if ((p.x < 0x1p29) == movementRange) {
            points.push_back(p.x);
            points.push_back(-p.x);
        }
    }
    return points;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Measures the movement's sin, cos and acos in ulps against a 113-bit reference"};
    uint64_t samples = 1000000;
    uint64_t seed = 13;
    app.add_option("--samples", samples, "random arguments per region")->check(CLI::PositiveNumber);
    app.add_option("--seed", seed, "seed of the random arguments");
    bool dump = false;
    app.add_flag("--dump", dump, "print arguments and results for mpmath_spot_check.py instead of measuring");
    CLI11_PARSE(app, argc, argv);

    const std::vector<Region> trigonometric = {
        {"rebuild angle [0, 6.283185307]", [](Random& r) { return r.Between(0, 6.283185307); }, {}},
        {"int32 direction angles", [](Random& r) { return DirectionAngle(static_cast<uint32_t>(r.Next())); }, {}},
        {"uniform |x| <= 4.3e8", [](Random& r) { return r.Between(-4.3e8, 4.3e8); }, {}},
        {"log-uniform 2^-30 <= |x| < 2^29", [](Random& r) { return LogUniform(r, -30, 29); }, {}},
        {"log-uniform 2^29 <= |x| < 2^1024", [](Random& r) { return LogUniform(r, 29, 1024); }, {}},
        {"hard points |x| < 2^29", nullptr, HardPoints(true)},
        {"hard points 2^29 <= |x| < 2^1024", nullptr, HardPoints(false)},
    };
    const std::vector<Region> arcCosine = {
        {"[-1, -0.5]", [](Random& r) { return r.Between(-1, -0.5); }, {}},
        {"[-0.5, 0.5]", [](Random& r) { return r.Between(-0.5, 0.5); }, {}},
        {"[0.5, 1]", [](Random& r) { return r.Between(0.5, 1); }, {}},
        {"1 - |x| log-uniform in [2^-53, 2^-1]",
         [](Random& r) { const double d = LogUniform(r, -53, -1); return d < 0 ? -1 - d : 1 - d; }, {}},
        {"|x| log-uniform in [2^-1022, 2^-1]",
         [](Random& r) { return LogUniform(r, -1022, -1); }, {}},
    };

    Random random{seed};
    if (dump) {
        for (const Region& region : trigonometric) {
            ForEachArgument(region, samples, random, [&](double x) {
                printf("sin\t%s\t%a\t%a\n", region.name, x, movement_math::Sin(x));
                printf("cos\t%s\t%a\t%a\n", region.name, x, movement_math::Cos(x));
            });
        }
        for (const Region& region : arcCosine) {
            ForEachArgument(region, samples, random,
                            [&](double x) { printf("acos\t%s\t%a\t%a\n", region.name, x, movement_math::Acos(x)); });
        }
        return 0;
    }
    Report report;
    uint64_t sinCosMismatches = 0;
    printf("| function | region | samples | max ulps | at x | not nearest |\n");
    printf("|---|---|---|---|---|---|\n");
    for (const Region& region : trigonometric) {
        Measure sine;
        Measure cosine;
        ForEachArgument(region, samples, random, [&](double x) {
            const double s = movement_math::Sin(x);
            const double c = movement_math::Cos(x);
            const movement_math::SinCosPair both = movement_math::SinCos(x);
            if (memcmp(&both.sin, &s, sizeof s) != 0 || memcmp(&both.cos, &c, sizeof c) != 0) ++sinCosMismatches;
            sine.Add(x, UlpError(s, sinq(x)));
            cosine.Add(x, UlpError(c, cosq(x)));
        });
        report.Row("sin", region.name, sine);
        report.Row("cos", region.name, cosine);
    }
    for (const Region& region : arcCosine) {
        Measure m;
        ForEachArgument(region, samples, random,
                        [&](double x) { m.Add(x, UlpError(movement_math::Acos(x), acosq(x))); });
        report.Row("acos", region.name, m);
    }
    printf("\nSinCos differing from Sin and Cos: %llu\n", static_cast<unsigned long long>(sinCosMismatches));
    if (sinCosMismatches != 0) report.failed = true;
    printf("%s\n", report.failed ? "FAILED: an error of 1 ulp or more, or SinCos differs"
                                 : "every error below 1 ulp");
    return report.failed ? 1 : 0;
}
