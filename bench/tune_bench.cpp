// tune's cost: one whole answer (the settings' search and the explanations of
// what cannot all be met) for a small task, for twelve reaches and ten stops
// against gravity, held still when idle, goals that pull every way at once, and
// for goals that never happen, each flying a minute of play per measuring. The
// bound on an answer's work is counted in frames flown (tuning/work.h), so each
// benchmark reports the frames beside the time.
#include <string>
#include <vector>

#include "benchmark/benchmark.h"
#include "tuning/conflicts.h"
#include "tuning/goal_reader.h"

namespace {

using namespace tuning;

void Add(Goals* goals, const char* key, std::vector<std::string> parts) {
    std::vector<const char*> texts;
    for (const std::string& part : parts) texts.push_back(part.c_str());
    AddGoal(goals, GoalKeyOfName(key), texts.data(), static_cast<int32_t>(texts.size()));
}

Goals NewAuthorGoals() {
    Goals goals;
    Add(&goals, "halfTurn", {"1s"});
    Add(&goals, "gravity", {"10"});
    Add(&goals, "climb", {"15px/s2"});
    Add(&goals, "sideways", {"60px/s2"});
    return goals;
}

Goals ManyPullingGoals() {
    Goals goals;
    Add(&goals, "gravity", {"24px/s2"});
    Add(&goals, "hoverIdle", {});
    const char* headings[] = {"up", "sideways", "down"};
    for (int r = 0; r < 12; ++r)
        Add(&goals, "reach", {std::to_string(100 + 50 * r) + "px/s", std::to_string(200 + 300 * r) + "ms", headings[r % 3]});
    for (int s = 0; s < 10; ++s)  // alternately within a distance and a time
        Add(&goals, "stop", {std::to_string(100 + 60 * s) + "px/s",
                             s % 2 == 0 ? std::to_string(10 + 60 * (s / 2)) + "px" : std::to_string(300 + 400 * (s / 2)) + "ms"});
    return goals;
}

// Reaches past the host's speed cap, against gravity 24 px/s²: none happens
// within a minute, so each measuring flies the whole minute.
Goals NeverHappeningGoals() {
    Goals goals;
    Add(&goals, "gravity", {"24px/s2"});
    const char* headings[] = {"up", "sideways", "down"};
    for (int r = 0; goals.count < kMaxGoals; ++r)
        Add(&goals, "reach", {std::to_string(5000 + 100 * r) + "px/s", std::to_string(50 + r) + "s", headings[r % 3]});
    return goals;
}

void Answer(benchmark::State& state, const Goals& goals) {
    tuning::Answer answer;
    for (auto _ : state) {
        AnswerGoals(goals, &answer);
        benchmark::DoNotOptimize(answer);
    }
    state.counters["frames_flown"] = static_cast<double>(answer.frames);
    state.counters["frame_bound"] = static_cast<double>(kMostAnswerFrames);
    state.counters["stopped"] = answer.searchStopped || answer.explanationsStopped ? 1 : 0;
}

void TuneNewAuthor(benchmark::State& state) { Answer(state, NewAuthorGoals()); }
void TuneManyPullingGoals(benchmark::State& state) { Answer(state, ManyPullingGoals()); }
void TuneNeverHappeningGoals(benchmark::State& state) { Answer(state, NeverHappeningGoals()); }

}  // namespace

BENCHMARK(TuneNewAuthor)->Name("Tune/new_author")->Unit(benchmark::kMillisecond);
BENCHMARK(TuneManyPullingGoals)->Name("Tune/many_pulling_goals")->Unit(benchmark::kMillisecond);
BENCHMARK(TuneNeverHappeningGoals)->Name("Tune/never_happening_goals")->Unit(benchmark::kMillisecond);
