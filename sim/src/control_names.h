// The control entry's command codes by name, for scenarios and messages.
#pragma once
#include <stdint.h>

#include <optional>
#include <string>
#include <string_view>

std::optional<int32_t> ControlCodeNamed(std::string_view name);
// The name of a known code, or nullptr.
const char* ControlCodeName(int32_t code);
std::string ControlCodeNames();
