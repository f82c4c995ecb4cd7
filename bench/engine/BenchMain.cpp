// Runs the engine benchmarks, then prints one line per scaling case: its times at 1k, 10k and
// 100k nodes, the growth from 10k to 100k against the 12x goal, and for the static frame the
// cost per node against 20 ns.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr const char* kPrefix = "BM_Scaling_";
constexpr double kMaxGrowth = 12.0;
constexpr double kMaxStaticFrameNsPerNode = 20.0;

// CPU seconds per iteration of each scaling case by node count; the median when repeated. CPU
// time, not wall time: on a shared machine the wall clock also counts time the process waited.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (aggregate && run.aggregate_name != "median") continue;
            const std::string name = run.run_name.function_name;
            if (name.rfind(kPrefix, 0) != 0) continue;
            const long nodes = std::stol(run.run_name.args);
            const double seconds =
                run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // A median replaces the single runs it summarises.
            Sample& sample = times_[name.substr(std::char_traits<char>::length(kPrefix))][nodes];
            if (aggregate || !sample.fromMedian) sample = {seconds, aggregate};
        }
    }

    void printSummary() const {
        if (times_.empty()) return;
        std::printf("\nScaling summary (CPU time; growth from 10k to 100k nodes; goal <= %.0fx):\n", kMaxGrowth);
        for (const auto& [name, byNodes] : times_) {
            std::string line = "  " + name + ":";
            char buffer[160];
            for (const auto& [nodes, sample] : byNodes) {
                std::snprintf(buffer, sizeof buffer, " %ldk %.3f ms", nodes / 1000, sample.seconds * 1e3);
                line += buffer;
            }
            const auto at10k = byNodes.find(10000), at100k = byNodes.find(100000);
            if (at10k != byNodes.end() && at100k != byNodes.end() && at10k->second.seconds > 0) {
                const double growth = at100k->second.seconds / at10k->second.seconds;
                std::snprintf(buffer, sizeof buffer, "; growth %.1fx %s", growth, growth <= kMaxGrowth ? "met" : "MISSED");
                line += buffer;
            }
            if (name == "StaticFrame" && at100k != byNodes.end()) {
                const double nsPerNode = at100k->second.seconds * 1e9 / 100000.0;
                std::snprintf(buffer, sizeof buffer, "; %.1f ns a node (goal <= %.0f) %s", nsPerNode,
                              kMaxStaticFrameNsPerNode, nsPerNode <= kMaxStaticFrameNsPerNode ? "met" : "MISSED");
                line += buffer;
            }
            std::printf("%s\n", line.c_str());
        }
    }

private:
    struct Sample {
        double seconds = 0;
        bool fromMedian = false;
    };
    std::map<std::string, std::map<long, Sample>> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
