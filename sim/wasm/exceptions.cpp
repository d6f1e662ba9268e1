// C++ exceptions for readers.wasm. The readers report bad input by throwing, and
// the C++ library Debian builds for wasm32 comes without the exception runtime,
// so the few routines the compiler calls for WebAssembly exception handling are
// here: an exception is thrown as a wasm exception carrying its header, and a
// catch clause asks the personality routine below whether it takes the thrown
// type, by the call-site and action tables the compiler writes (the Itanium C++
// ABI's, in the layout used where there are no instruction addresses: one entry
// per landing pad).
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <typeinfo>

// The C++ library's type descriptions, as its ABI lays them out: a catch clause's
// type says whether it takes a thrown type, adjusting the object's address to a
// base class.
namespace __cxxabiv1 {
class __shim_type_info : public std::type_info {
public:
    ~__shim_type_info() override;
    virtual void noop1() const;
    virtual void noop2() const;
    virtual bool can_catch(const __shim_type_info* thrown, void*& adjusted) const = 0;
};
}  // namespace __cxxabiv1

namespace {

// What travels with a thrown object, just before it.
struct Thrown {
    const std::type_info* type;
    void* (*destroy)(void*);  // WebAssembly's destructors return `this`
    void* adjusted;           // the object as the catching clause takes it
    int handlers;             // catch clauses holding it
    bool rethrown;
    Thrown* nextCaught;
};

constexpr size_t kHeaderSize = (sizeof(Thrown) + 15) & ~size_t{15};
Thrown* caught = nullptr;  // the innermost exception being handled

void* ObjectOf(Thrown* thrown) { return reinterpret_cast<char*>(thrown) + kHeaderSize; }
Thrown* HeaderOf(void* object) { return reinterpret_cast<Thrown*>(static_cast<char*>(object) - kHeaderSize); }

// A LEB128 number's bits, low first; `shift` ends just past its last bit and
// `last` is its last byte, which a signed number's sign is read from.
uintptr_t ReadLeb128(const uint8_t** at, unsigned* shift, uint8_t* last) {
    uintptr_t value = 0;
    *shift = 0;
    do {
        *last = *(*at)++;
        if (*shift < 8 * sizeof value) value |= static_cast<uintptr_t>(*last & 0x7f) << *shift;
        *shift += 7;
    } while (*last & 0x80);
    return value;
}

uintptr_t ReadUnsigned(const uint8_t** at) {
    unsigned shift;
    uint8_t last;
    return ReadLeb128(at, &shift, &last);
}

intptr_t ReadSigned(const uint8_t** at) {
    unsigned shift;
    uint8_t last;
    uintptr_t value = ReadLeb128(at, &shift, &last);
    if (shift < 8 * sizeof value && (last & 0x40)) value |= ~uintptr_t{0} << shift;
    return static_cast<intptr_t>(value);
}

bool Takes(const std::type_info* clause, Thrown* thrown, void** adjusted) {
    using __cxxabiv1::__shim_type_info;
    *adjusted = ObjectOf(thrown);
    if (clause == nullptr || clause == thrown->type) return true;  // catch (...) or the very type
    return static_cast<const __shim_type_info*>(clause)->can_catch(static_cast<const __shim_type_info*>(thrown->type),
                                                                   *adjusted);
}

constexpr int kHandlerFound = 6;
constexpr int kContinueUnwind = 8;
constexpr uint8_t kOmitted = 0xff;

}  // namespace

// Where a landing pad tells the personality routine which pad it is and the
// function's tables, and reads back the catch clause chosen (the compiler's name).
struct LandingPadContext {
    uintptr_t padIndex;
    const uint8_t* tables;
    uintptr_t selector;
};

extern "C" {

LandingPadContext __wasm_lpad_context;

void* __cxa_allocate_exception(size_t size) noexcept {
    void* block = calloc(1, kHeaderSize + size);
    if (block == nullptr) __builtin_trap();
    return static_cast<char*>(block) + kHeaderSize;
}

void __cxa_free_exception(void* object) noexcept { free(HeaderOf(object)); }

[[noreturn]] void __cxa_throw(void* object, std::type_info* type, void* (*destroy)(void*)) {
    Thrown* thrown = HeaderOf(object);
    thrown->type = type;
    thrown->destroy = destroy;
    thrown->adjusted = object;
    __builtin_wasm_throw(0, thrown);
}

// The personality routine: which catch clause of this landing pad, if any, takes
// the exception. Only catch clauses are asked; a pad that only cleans up rethrows.
int _Unwind_CallPersonality(void* exception) {
    Thrown* thrown = static_cast<Thrown*>(exception);
    __wasm_lpad_context.selector = 0;
    const uint8_t* at = __wasm_lpad_context.tables;
    if (at == nullptr) return kContinueUnwind;
    if (*at++ != kOmitted) ReadUnsigned(&at);  // where landing pads start: unused here
    const uint8_t typeEncoding = *at++;
    const uint8_t* types = nullptr;  // the type table's end; clause n's type is n entries before it
    if (typeEncoding != kOmitted) {
        uintptr_t offset = ReadUnsigned(&at);
        types = at + offset;
    }
    ++at;  // the call-site encoding: entries here are always unsigned LEB128
    const uintptr_t callSitesLength = ReadUnsigned(&at);
    const uint8_t* actions = at + callSitesLength;
    uintptr_t action = 0;
    for (uintptr_t pad = 0;; ++pad) {
        if (at >= actions) return kContinueUnwind;
        ReadUnsigned(&at);  // the landing pad: it is the one running
        action = ReadUnsigned(&at);
        if (pad == __wasm_lpad_context.padIndex) break;
    }
    if (action == 0 || types == nullptr) return kContinueUnwind;
    const uint8_t* record = actions + action - 1;
    for (;;) {
        const intptr_t clause = ReadSigned(&record);
        if (clause > 0) {
            const std::type_info* type;
            memcpy(&type, types - clause * static_cast<intptr_t>(sizeof type), sizeof type);
            void* adjusted;
            if (Takes(type, thrown, &adjusted)) {
                thrown->adjusted = adjusted;
                __wasm_lpad_context.selector = static_cast<uintptr_t>(clause);
                return kHandlerFound;
            }
        }
        const uint8_t* next = record;
        const intptr_t offset = ReadSigned(&next);
        if (offset == 0) return kContinueUnwind;
        record += offset;
    }
}

void* __cxa_begin_catch(void* exception) noexcept {
    Thrown* thrown = static_cast<Thrown*>(exception);
    if (thrown->handlers++ == 0) {
        thrown->nextCaught = caught;
        caught = thrown;
    }
    thrown->rethrown = false;
    return thrown->adjusted;
}

void* __cxa_get_exception_ptr(void* exception) noexcept { return static_cast<Thrown*>(exception)->adjusted; }

void __cxa_end_catch() {
    Thrown* thrown = caught;
    if (thrown == nullptr || --thrown->handlers > 0) return;
    caught = thrown->nextCaught;
    if (thrown->rethrown) return;  // on its way to the next handler
    if (thrown->destroy) thrown->destroy(ObjectOf(thrown));
    free(thrown);
}

[[noreturn]] void __cxa_rethrow() {
    Thrown* thrown = caught;
    if (thrown == nullptr) __builtin_trap();
    thrown->rethrown = true;
    __builtin_wasm_throw(0, thrown);
}

}  // extern "C"
