// Text written into a caller's buffer, without a C library: the answer's words
// come out the same from the command line and from the page's WebAssembly.
#pragma once
#include <stdint.h>

namespace tuning {

// Always ends in a NUL; what does not fit is cut off and `full` set.
struct TextBuffer {
    char* data;
    int32_t capacity;
    int32_t length = 0;
    bool full = false;
};

void Put(TextBuffer* out, const char* text);
void PutCharacter(TextBuffer* out, char c);
void PutInteger(TextBuffer* out, int64_t value);
// Numbers for people: four significant digits, whole numbers from 1000 on,
// no trailing zeros; "+" before a positive number when `signed`.
void PutFigure(TextBuffer* out, double value, bool withSign = false);

// A named value for Fill; `text` is what replaces "{name}".
struct Slot {
    const char* name;
    const char* text;
};
// The template with each {name} replaced by its slot's text (an unknown name
// stays as it is written).
void Fill(TextBuffer* out, const char* pattern, const Slot* slots, int32_t count);

}  // namespace tuning
