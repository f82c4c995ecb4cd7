// Reading a property list with one big dict: the time per key should not grow with the dict.
#include <benchmark/benchmark.h>

#include <string>

#include "tarnel/platform/Plist.h"

namespace {

std::string bigDict(int keys) {
    std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
    for (int i = 0; i < keys; ++i) xml += "<key>key" + std::to_string(i) + "</key><real>" + std::to_string(i) + "</real>";
    return xml + "</dict></plist>";
}

void BM_PlistBigDict(benchmark::State& state) {
    const std::string xml = bigDict(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto root = tarnel::parsePlist(xml, "bench");
        benchmark::DoNotOptimize(root);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlistBigDict)->RangeMultiplier(8)->Range(64, 32768)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

}  // namespace
