/*
 * Walks a host script beside the result of its replay and turns each step that has a text into an
 * event. The two are matched by position alone, with one counter for frames and one for results,
 * so the result must come from replaying this very script.
 */
#include "sim/src/operation_text.h"

#include <string_view>

#include "contract/host_contract.h"
#include "sim/src/control_names.h"
#include "sim/src/scenario.h"
#include "tools/hostscript/instance_operations.h"

namespace {

// Goes by the name's beginning, "Get" for a control code and "Query" for an operation, so renaming
// one can hide its answer. A code without a name counts as no query.
bool AnswersAQuery(const ScriptStep& step) {
    if (step.slot == contract::instance_slot::ControlEntry) {
        const char* name = ControlCodeName(step.args[0]);
        return name != nullptr && std::string_view(name).starts_with("Get");
    }
    const InstanceOperation* operation = OperationAtSlot(step.slot);
    return operation != nullptr && std::string_view(operation->name).starts_with("Query");
}

std::string Describe(const ScriptStep& step) {
    switch (step.kind) {
        case StepKind::Call: {
            // A named control code is shown as a call of its own, without the code: GetThrust with
            // value 0 reads "GetThrust(0)". An unnamed one keeps the general form with both
            // arguments.
            const char* control = step.slot == contract::instance_slot::ControlEntry ? ControlCodeName(step.args[0]) : nullptr;
            if (control != nullptr) return std::string(control) + "(" + std::to_string(step.args[1]) + ")";
            std::string text = step.name + "(";
            for (size_t i = 0; i < step.args.size(); ++i) text += (i > 0 ? ", " : "") + std::to_string(step.args[i]);
            return text + ")";
        }
        case StepKind::Control: {
            bool fromPath = std::string_view(step.file).starts_with(kStateFilePrefix);
            std::string name = fromPath ? step.file.substr(kStateFilePrefix.size()) : step.file;
            return std::string(step.code == kControlSaveState ? "save \"" : "load \"") + name + "\"";
        }
        case StepKind::SetObject: return "host sets " + step.field + " = " + std::to_string(step.value);
        // An empty text means no event; OperationEvents skips such steps.
        default: return "";
    }
}

}  // namespace

std::vector<OperationEvent> OperationEvents(const HostScript& script, const ReplayResult& result) {
    std::vector<OperationEvent> events;
    int32_t framesDone = 0;
    size_t nextResult = 0;
    for (const ScriptStep& step : script.steps) {
        if (step.kind == StepKind::Step) ++framesDone;
        std::string text = Describe(step);
        if (text.empty()) continue;
        OperationEvent event{framesDone + 1, text, std::nullopt};
        // Calls and control steps each left one result, in order.
        if (step.kind == StepKind::Call || step.kind == StepKind::Control) {
            if (nextResult < result.results.size() && step.kind == StepKind::Call && AnswersAQuery(step))
                event.answer = result.results[nextResult];
            // Moves on for calls that are not queries too, or later queries would show another
            // step's answer.
            ++nextResult;
        }
        // With 150 frames in the trace, an operation after 149 steps is kept for frame 150; one
        // after 150 steps is dropped.
        if (framesDone < static_cast<int32_t>(result.trace.size())) events.push_back(event);
    }
    return events;
}

std::string OperationLabel(const OperationEvent& event) {
    std::string label = std::to_string(event.beforeFrame) + ": " + event.text;
    if (event.answer) label += " = " + std::to_string(*event.answer);
    return label;
}
