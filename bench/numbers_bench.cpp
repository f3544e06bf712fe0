// Figures for the big numbers beside plain double and snprintf on the same values, so each can
// be read as a ratio. bench/node/compare.js runs the same loops on break_infinity.js;
// bench/run prints both side by side. The operands follow one formula in both programs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "numbers/AlphabeticNotation.h"

namespace {

constexpr int kCount = 1024;

// Mantissa in [1, 10), exponent spread over 10^0..10^59; the second operand is a few powers of
// ten below the first, the way a walker's income meets the income total.
double Mantissa(int i) {
    return 1 + ((i * 7919) % 9000) / 1000.0;
}
int Exponent(int i) {
    return (i * 37) % 60;
}
double First(int i) {
    return Mantissa(i) * std::pow(10.0, Exponent(i));
}
double Second(int i) {
    return Mantissa(i * 13 + 5) * std::pow(10.0, Exponent(i) - i % 7);
}
double Factor(int i) {
    return 1.07 + (i % 10) / 100.0;
}

struct Operands {
    std::vector<double> a, b, x;
    std::vector<AlphabeticNotation> na, nb;
    Operands() {
        for (int i = 0; i < kCount; ++i) {
            a.push_back(First(i));
            b.push_back(Second(i));
            x.push_back(Factor(i));
            na.emplace_back(a.back());
            nb.emplace_back(b.back());
        }
    }
};

const Operands& Data() {
    static const Operands data;
    return data;
}

template <class Body>
void Loop(benchmark::State& state, Body body) {
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            body(i);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// Values of one display branch each, with the double they stand for.
struct DisplaySet {
    std::vector<AlphabeticNotation> values;
    std::vector<double> doubles;
};

DisplaySet MakeDisplaySet(int branch) {
    DisplaySet set;
    for (int i = 0; i < kCount; ++i) {
        AlphabeticNotation v;
        switch (branch) {
            case 0:  // magnitude 0: two decimals
                v = AlphabeticNotation((i * 7919) % 99999 / 100.0 + 0.01);
                break;
            case 1:  // magnitude 1, coefficient below 1: two decimals of c × 1000
                v = AlphabeticNotation(((i * 7919) % 99000 / 100.0 + 10) / 1000, 1);
                break;
            case 2:  // K, M, B, T
                v = AlphabeticNotation(Mantissa(i) * std::pow(10.0, 3 + i % 13));
                break;
            default:  // letter names a.. and beyond
                v = AlphabeticNotation(Mantissa(i) * std::pow(10.0, 15 + (i * 37) % 285));
                break;
        }
        set.values.push_back(v);
        set.doubles.push_back(v.Standard());
    }
    return set;
}

const char* const kBranchNames[] = {"two-decimals", "thousands-two-decimals", "letters-KMBT",
                                    "letters-a-zz"};

void RegisterAll() {
    benchmark::RegisterBenchmark("add/AlphabeticNotation", [](benchmark::State& s) {
        const auto& d = Data();
        Loop(s, [&](int i) { benchmark::DoNotOptimize(d.na[i] + d.nb[i]); });
    });
    benchmark::RegisterBenchmark("add/double", [](benchmark::State& s) {
        const auto& d = Data();
        Loop(s, [&](int i) { benchmark::DoNotOptimize(d.a[i] + d.b[i]); });
    });
    benchmark::RegisterBenchmark("subtract/AlphabeticNotation", [](benchmark::State& s) {
        const auto& d = Data();
        Loop(s, [&](int i) { benchmark::DoNotOptimize(d.na[i] - d.nb[i]); });
    });
    benchmark::RegisterBenchmark("subtract/double", [](benchmark::State& s) {
        const auto& d = Data();
        Loop(s, [&](int i) { benchmark::DoNotOptimize(d.a[i] - d.b[i]); });
    });
    benchmark::RegisterBenchmark("multiply/AlphabeticNotation", [](benchmark::State& s) {
        const auto& d = Data();
        Loop(s, [&](int i) { benchmark::DoNotOptimize(d.na[i] * d.x[i]); });
    });
    benchmark::RegisterBenchmark("multiply/double", [](benchmark::State& s) {
        const auto& d = Data();
        Loop(s, [&](int i) { benchmark::DoNotOptimize(d.a[i] * d.x[i]); });
    });
    benchmark::RegisterBenchmark("divide/AlphabeticNotation", [](benchmark::State& s) {
        const auto& d = Data();
        Loop(s, [&](int i) { benchmark::DoNotOptimize(d.na[i] / d.nb[i]); });
    });
    benchmark::RegisterBenchmark("divide/double", [](benchmark::State& s) {
        const auto& d = Data();
        Loop(s, [&](int i) { benchmark::DoNotOptimize(d.a[i] / d.b[i]); });
    });

    for (int branch = 0; branch < 4; ++branch) {
        const std::string name = std::string("display/") + kBranchNames[branch];
        benchmark::RegisterBenchmark((name + "/ToString").c_str(), [branch](benchmark::State& s) {
            const DisplaySet set = MakeDisplaySet(branch);
            Loop(s, [&](int i) { benchmark::DoNotOptimize(set.values[i].ToString()); });
        });
        // Like with like: two decimals of the same value where ours prints two decimals; where
        // ours prints a letter name, "%.2f" would print every digit (hundreds of them), so the
        // letter rows compare with three significant digits and an exponent, "%.2e".
        const char* format = branch < 2 ? "%.2f" : "%.2e";
        benchmark::RegisterBenchmark(
            (name + "/snprintf").c_str(), [branch, format](benchmark::State& s) {
                const DisplaySet set = MakeDisplaySet(branch);
                // Into a std::string like ToString, so both figures include the returned text.
                char text[512];
                Loop(s, [&](int i) {
                    const int n = std::snprintf(text, sizeof text, format, set.doubles[i]);
                    benchmark::DoNotOptimize(std::string(text, static_cast<std::size_t>(n)));
                });
            });
    }
}

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
