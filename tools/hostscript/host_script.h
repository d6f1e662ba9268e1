// A host script: everything a host does to one object, in order, as plain data.
// Every build of the movement executes the same script; docs/host-script.md is
// the contract for its JSON form.
#pragma once
#include <stdint.h>

#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/author_formats.h"
#include "tools/json/json_input.h"
#include "tools/standin/stand_in_host.h"
#include "torvane/settings.h"

enum class StepKind { Step, Input, TimeScaling, SetObject, Call, Control };

// One step; only the fields of its kind are meaningful.
struct ScriptStep {
    StepKind kind = StepKind::Step;
    int32_t player = 0;         // Input
    int32_t bits = 0;           // Input
    bool on = false;            // TimeScaling
    double coefficient = 1.0;   // TimeScaling
    std::string field;          // SetObject: a name from HostObjectFieldNames()
    int32_t value = 0;          // SetObject
    int32_t slot = 0;           // Call
    std::string name;           // Call, for people
    std::vector<int32_t> args;  // Call, after the object
    int32_t code = 0;           // Control: kControlSaveState or kControlLoadState
    std::string file;           // Control
};

struct HostScript {
    uint8_t settingsBlock[kSettingsBlockSize] = {};
    PickPolicy pickPolicy = PickPolicy::Lowest;
    uint32_t pickSeed = 0;
    int32_t bounceX = 0;
    int32_t bounceY = 0;
    int32_t objectX = 0;
    int32_t objectY = 0;
    int32_t bounceFirst = 0;
    int32_t bounceSecond = 0;
    // Files the host holds before the first step, by name: a state saved earlier
    // that a control step loads.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    std::vector<ScriptStep> steps;
};

constexpr const char* kHostScriptFormat = "torvane-host-script/1";

// A setObject step writes one of the host object's fields (kHostObjectFields, in
// the order the state hash takes them, docs/host-script.md). They are the names a
// scenario's setObject takes, in the same order, which the page counts by.
constexpr bool SameNames(const torvane::HostObjectFieldEntry* entries, formats::Names names) {
    for (int i = 0; i < names.count; ++i)
        if (std::string_view(entries[i].name) != names.items[i]) return false;
    return true;
}
static_assert(std::size(torvane::kHostObjectFields) == formats::kObjectFieldNames.count &&
                  SameNames(torvane::kHostObjectFields, formats::kObjectFieldNames),
              "the host object's fields are the formats' object_field names, in order");

int32_t* HostObjectField(torvane::HostObject& object, const std::string& name);
std::string HostObjectFieldNames();

const char* PickPolicyName(PickPolicy policy);
std::optional<PickPolicy> PickPolicyNamed(const std::string& name);

OrderedJson HostScriptToJson(const HostScript& script);
// Throws InputError naming the field for anything the contract does not allow.
HostScript HostScriptFromJson(const Json& json);
