/*
 * Serves the contract's instance slots from a table built at compile time, by slot, by name or as
 * a list of names.
 */
#include "tools/hostscript/instance_operations.h"

#include "contract/host_contract.h"

namespace {

constexpr int kOperationCount = kLastOperationSlot - kFirstOperationSlot + 1;

// The contract's slot entries from kFirstOperationSlot on.
struct Operations {
    InstanceOperation entries[kOperationCount];
    constexpr Operations() : entries{} {
        for (int i = 0; i < kOperationCount; ++i) {
            // The contract's table starts at slot 1, so slot n is at index n - 1.
            const contract::Slot& slot = contract::kInstanceSlots[kFirstOperationSlot - 1 + i];
            // The contract counts the object as an argument and this table does not: 3 there
            // becomes 2 here.
            entries[i] = {slot.slot, slot.name, slot.arguments - 1, slot.parameters};
        }
    }
};
// Static storage keeps the pointers that the lookups return valid for the whole run.
constexpr Operations kOperations;
static_assert(kOperations.entries[0].slot == kFirstOperationSlot, "the contract's instance slots start at 1");

}  // namespace

const InstanceOperation* OperationAtSlot(int slot) {
    if (slot < kFirstOperationSlot || slot > kLastOperationSlot) return nullptr;
    return &kOperations.entries[slot - kFirstOperationSlot];
}

const InstanceOperation* OperationNamed(std::string_view name) {
    for (const InstanceOperation& operation : kOperations.entries)
        if (name == operation.name) return &operation;
    return nullptr;
}

std::string OperationNames(bool named) {
    std::string names;
    for (const InstanceOperation& operation : kOperations.entries) {
        bool reserved = std::string_view(operation.name).starts_with("Reserved");
        if (!(named && reserved)) names += (names.empty() ? "" : ", ") + std::string(operation.name);
    }
    return names;
}
