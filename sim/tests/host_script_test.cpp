// The host script and replay result in their JSON forms: what other executors
// read and write must survive the round trip and follow docs/host-script.md.
#include <gtest/gtest.h>

#include "sim/src/scenario.h"
#include "tools/hostscript/replay.h"
#include "tools/json/hex.h"

namespace {

// Lowers small scenario texts to host scripts, replays them and compares the JSON forms of script
// and result with values worked out by hand. Where a test needs a fault, it changes the lowered
// script or its JSON afterwards, so that the rest stays as lowering wrote it. Replay takes the
// script itself, HostScriptFromJson its JSON, and both are expected to refuse bad input with
// InputError.
HostScript Lowered(const char* scenarioText) { return LowerScenario(ScenarioFromJson(Json::parse(scenarioText), ".")); }

// The expectations in FollowsTheDocumentedForm lean on these values: 25 frames give 25 trace rows,
// directions 1 and 30 give the mask 2 + 1073741824, and save, load, BounceBack and
// QueryGravityStrength give the four results in order of frame. setObject adds no result.
constexpr const char* kBusyScenario = R"({
  "frames": 25, "host": {"pick": "highest", "bounce": {"x": -3, "y": 70000, "first": 1, "second": 2}},
  "settings": {"initialDirections": [1, 30]},
  "timeScaling": [0.5, 1.25], "inputs": [{"from": 3, "to": 9, "hold": ["up", "fire2"]}],
  "operations": [{"frame": 2, "do": "setObject", "field": "x", "value": 100},
                 {"frame": 4, "do": "save", "file": "one"}, {"frame": 6, "do": "load", "file": "never-saved"},
                 {"frame": 7, "do": "BounceBack", "args": [1]}, {"frame": 8, "do": "QueryGravityStrength"}]
})";

TEST(HostScript, JsonRoundTripKeepsEveryStep) {
    HostScript script = Lowered(kBusyScenario);
    OrderedJson first = HostScriptToJson(script);
    HostScript again = HostScriptFromJson(Json::parse(first.dump()));
    EXPECT_EQ(HostScriptToJson(again), first);
    // A field that HostScriptToJson left out would be missing from both sides of the comparison
    // above; replaying both scripts shows such a loss when it changes the flight.
    EXPECT_EQ(ReplayResultToJson(Replay(again)), ReplayResultToJson(Replay(script)));
}

TEST(ReplayResult, FollowsTheDocumentedForm) {
    OrderedJson result = ReplayResultToJson(Replay(Lowered(kBusyScenario)));
    EXPECT_EQ(result["format"], "torvane-replay/1");
    ASSERT_EQ(result["trace"].size(), 25u);
    const OrderedJson& row = result["trace"][0];
    EXPECT_EQ(row["frame"], 1);
    for (const char* key : {"x", "y", "vx", "vy"}) EXPECT_EQ(row[key].get<std::string>().size(), 16u) << key;
    // The prologue's two picks come first; "highest" answers the highest allowed direction.
    EXPECT_EQ(result["calls"][0], OrderedJson({{"routine", "PickDirection"}, {"args", {(1 << 1) | (1 << 30)}}, {"result", 30}}));
    EXPECT_EQ(result["calls"][1]["routine"], "PickDirection");
    // The bounce is logged with the object's two values, the constants 0 and 1, and
    // what the out-locations held (0, 0).
    bool bounceLogged = false;
    // The call is looked up by name because its place in the log is not fixed here; without the
    // flag the test would pass when no such call was logged.
    for (const auto& call : result["calls"])
        if (call["routine"] == "ResolveBouncePosition") {
            ASSERT_EQ(call["args"].size(), 8u);
            EXPECT_EQ(OrderedJson(std::vector<OrderedJson>(call["args"].begin() + 2, call["args"].end())),
                      OrderedJson({1, 2, 0, 1, 0, 0}));
            bounceLogged = true;
        }
    EXPECT_TRUE(bounceLogged);
    // save succeeded, the load of a never-saved name failed, bounce 0, gravity 20.
    EXPECT_EQ(result["results"], OrderedJson({1, 0, 0, 20}));
    EXPECT_EQ(result["files"]["one"].get<std::string>().size(), 208u);
    // A missing entry would read as null, not as an empty text, so this also shows that the failed
    // load is listed.
    EXPECT_EQ(result["files"]["never-saved"], "");
}

TEST(ReplayResult, TheFirstFrameOfTheDefaultsFallsByGravityAlone) {
    OrderedJson result = ReplayResultToJson(Replay(Lowered(R"({"frames": 1, "start": {"x": 320, "y": 240}})")));
    const OrderedJson& row = result["trace"][0];
    EXPECT_EQ(row["direction"], 8);
    EXPECT_EQ(row["speed"], 0);
    EXPECT_EQ(row["code"], 1);
    EXPECT_EQ(row["Y"], 240);
    // 20 along direction 24 times 1/150.
    EXPECT_EQ(row["vy"], HexOfDouble(20 * (1.0 / 150)));
    EXPECT_EQ(*DoubleOfHex(row["y"].get<std::string>()), 240 + 20 * (1.0 / 150) * 0.1);
}

TEST(ReplayResult, RefusesARawSaveThroughControlEntry) {
    HostScript script = Lowered(R"({"frames": 1})");
    ScriptStep raw;
    raw.kind = StepKind::Call;
    raw.slot = 21;
    raw.args = {4112, 1};  // 1 would be standard output here
    // The step goes straight into the lowered script, so Replay itself must refuse it:
    // HostScriptFromJson never sees it, and slot 21 lies within the range 5 to 25 that the
    // messages below name.
    script.steps.insert(script.steps.begin(), raw);
    EXPECT_THROW(Replay(script), InputError);
}

struct BadScript {
    const char* change;  // a JSON merge patch applied to a good script
    const char* message;
};

TEST(HostScript, BadScriptsNameTheField) {
    const BadScript cases[] = {
        {R"({"format": "torvane-host-script/2"})", "format: expected \"torvane-host-script/1\""},
        {R"({"settingsBlock": "00"})", "settingsBlock: expected 82 hex digits (41 bytes)"},
        {R"({"pick": {"policy": "any"}})", "pick.policy: expected \"lowest\", \"highest\" or \"random\""},
        {R"({"steps": [{"do": "jump"}]})", "steps[0].do: expected step, input, timeScaling, setObject, call or control"},
        {R"({"steps": [{"do": "call", "slot": 4, "args": []}]})", "steps[0].slot: expected an integer from 5 to 25, got 4"},
        {R"({"steps": [{"do": "call", "slot": 5, "args": [1]}]})", "steps[0].args: expected 2 integers (x, y) for slot 5"},
        {R"({"steps": [{"do": "call", "slot": 12, "args": []}]})", "steps[0].args: expected 1 integer (value) for slot 12, got []"},
        {R"({"steps": [{"do": "call", "slot": 10, "args": [1]}]})", "steps[0].args: expected 0 integers for slot 10, got [1]"},
        {R"({"steps": [{"do": "control", "code": 4114, "file": "a"}]})", "steps[0].code: expected 4112 (save) or 4113 (load)"},
        {R"({"steps": [{"do": "timeScaling", "on": true, "coefficient": "1.5"}]})",
         "steps[0].coefficient: expected 16 hex digits (the bits of a double)"},
        {R"({"steps": [{"do": "input", "player": 0, "bits": 256}]})", "steps[0].bits: expected an integer from 0 to 255"},
        {R"({"object": {"y": null}})", "object.y: missing"},
    };
    Json good = Json::parse(HostScriptToJson(Lowered(R"({"frames": 1})")).dump());
    for (const BadScript& bad : cases) {
        Json script = good;
        // A merge patch replaces lists whole, so a patched "steps" has its one bad step at index
        // 0, and a null removes its key, which is how object.y goes missing. The patch works in
        // place, hence the fresh copy for each case.
        script.merge_patch(Json::parse(bad.change));
        try {
            HostScriptFromJson(script);
            ADD_FAILURE() << "accepted " << bad.change;
        } catch (const InputError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(bad.message, 0), 0u) << error.what();
        }
    }
}

TEST(HostScript, AVersionOneBlockDoesNotLoad) {
    HostScript script = Lowered(R"({"frames": 1})");
    // Nothing but this byte differs from the block that lowering wrote, so the refusal hangs on
    // it.
    script.settingsBlock[0] = 1;
    EXPECT_THROW(Replay(script), InputError);
}

}  // namespace
