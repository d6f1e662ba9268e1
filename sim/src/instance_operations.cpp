/*
 * A constant table holds one row for each operation slot: its name, its argument count and names,
 * and a lambda that makes the call on a MovementInstanceBase. OperationAtSlot finds a row by index
 * and OperationNamed by a scan; both return a pointer into the table, valid for the whole run, or
 * null when there is no such row. Rows for operations without a result answer 0, so all of them
 * can be called alike. The lambdas read their arguments unchecked, so a caller must supply as many
 * as the row states.
 */
#include "sim/src/instance_operations.h"

#include "motion/movement_instance_base.h"

namespace {

using Base = MovementInstanceBase;
using Args = const int32_t*;

// In slot order, kFirstOperationSlot first.
constexpr InstanceOperation kOperations[] = {
    {5, "PlaceAt", 2, "x, y", [](Base& m, HostObject* o, Args a) { return m.PlaceAt(o, a[0], a[1]), 0; }},
    {6, "PlaceAtX", 1, "x", [](Base& m, HostObject* o, Args a) { return m.PlaceAtX(o, a[0]), 0; }},
    {7, "PlaceAtY", 1, "y", [](Base& m, HostObject* o, Args a) { return m.PlaceAtY(o, a[0]), 0; }},
    {8, "Halt", 1, "flag", [](Base& m, HostObject* o, Args a) { return m.Halt(o, a[0]), 0; }},
    {9, "BounceBack", 1, "flag", [](Base& m, HostObject* o, Args a) { return m.BounceBack(o, a[0]), 0; }},
    {10, "ReverseVelocity", 0, "", [](Base& m, HostObject* o, Args) { return m.ReverseVelocity(o), 0; }},
    {11, "Resume", 0, "", [](Base& m, HostObject* o, Args) { return m.Resume(o), 0; }},
    {12, "ApplySpeed", 1, "value", [](Base& m, HostObject* o, Args a) { return m.ApplySpeed(o, a[0]), 0; }},
    {13, "Reserved13", 1, "value", [](Base& m, HostObject* o, Args a) { return m.Reserved13(o, a[0]), 0; }},
    {14, "ApplyDirection", 1, "direction",
     [](Base& m, HostObject* o, Args a) { return m.ApplyDirection(o, a[0]), 0; }},
    {15, "Reserved15", 1, "value", [](Base& m, HostObject* o, Args a) { return m.Reserved15(o, a[0]), 0; }},
    {16, "ApplyDeceleration", 1, "value",
     [](Base& m, HostObject* o, Args a) { return m.ApplyDeceleration(o, a[0]), 0; }},
    {17, "ApplyRotationSpeed", 1, "value",
     [](Base& m, HostObject* o, Args a) { return m.ApplyRotationSpeed(o, a[0]), 0; }},
    {18, "Reserved18", 1, "value", [](Base& m, HostObject* o, Args a) { return m.Reserved18(o, a[0]), 0; }},
    {19, "ApplyGravityStrength", 1, "value",
     [](Base& m, HostObject* o, Args a) { return m.ApplyGravityStrength(o, a[0]), 0; }},
    {20, "Reserved20", 2, "a, b", [](Base& m, HostObject* o, Args a) { return m.Reserved20(o, a[0], a[1]); }},
    {21, "ControlEntry", 2, "code, value",
     [](Base& m, HostObject* o, Args a) { return m.ControlEntry(o, a[0], a[1]); }},
    {22, "QuerySpeed", 0, "", [](Base& m, HostObject* o, Args) { return m.QuerySpeed(o); }},
    {23, "QueryThrust", 0, "", [](Base& m, HostObject* o, Args) { return m.QueryThrust(o); }},
    {24, "QueryDeceleration", 0, "", [](Base& m, HostObject* o, Args) { return m.QueryDeceleration(o); }},
    {25, "QueryGravityStrength", 0, "", [](Base& m, HostObject* o, Args) { return m.QueryGravityStrength(o); }},
};
// This checks the number of rows only. Their order is kept by hand, and a row out of place would
// make a slot call the wrong operation.
static_assert(sizeof kOperations / sizeof kOperations[0] == kLastOperationSlot - kFirstOperationSlot + 1);

}  // namespace

const InstanceOperation* OperationAtSlot(int slot) {
    if (slot < kFirstOperationSlot || slot > kLastOperationSlot) return nullptr;
    // The first slot is 5, so slot 5 is row 0 and slot 22, QuerySpeed, is row 17.
    return &kOperations[slot - kFirstOperationSlot];
}

const InstanceOperation* OperationNamed(std::string_view name) {
    // The characters are compared, not the pointers, and case counts: "halt" does not find Halt.
    for (const InstanceOperation& operation : kOperations)
        if (name == operation.name) return &operation;
    return nullptr;
}

std::string OperationNames() {
    std::string names;
    for (const InstanceOperation& operation : kOperations) names += (names.empty() ? "" : ", ") + std::string(operation.name);
    return names;
}
