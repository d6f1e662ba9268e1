/*
 * Translates between control codes and their names by searching the contract's table from the
 * front, and lists its names for messages.
 */
#include "sim/src/control_names.h"

#include "contract/host_contract.h"

// The match is exact, case included; an unknown name gives an empty optional.
std::optional<int32_t> ControlCodeNamed(std::string_view name) {
    for (const contract::NamedCode& entry : contract::kControlCodes)
        if (name == entry.name) return entry.code;
    return std::nullopt;
}

const char* ControlCodeName(int32_t code) {
    for (const contract::NamedCode& entry : contract::kControlCodes)
        if (code == entry.code) return entry.name;
    return nullptr;
}

std::string ControlCodeNames() {
    std::string names;
    for (const contract::NamedCode& entry : contract::kControlCodes)
        names += (names.empty() ? "" : ", ") + std::string(entry.name);
    return names;
}
