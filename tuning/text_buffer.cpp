/*
 * Everything written here passes through PutCharacter, which alone touches the buffer, so the
 * bounds check and the terminator live in one place. Put, PutInteger and PutFigure turn strings
 * and numbers into such characters, and Fill copies a pattern, handing slot texts to Put. Calls
 * append, so their order is the order of the text.
 */
#include "tuning/text_buffer.h"

#include "tuning/plain_math.h"

namespace tuning {

void PutCharacter(TextBuffer* out, char c) {
    // One place stays reserved for the NUL. With nothing stored none is written, so the caller
    // terminates an empty buffer.
    if (out->length + 1 >= out->capacity) {
        out->full = true;
        return;
    }
    out->data[out->length++] = c;
    out->data[out->length] = '\0';
}

void Put(TextBuffer* out, const char* text) {
    while (*text != '\0') PutCharacter(out, *text++);
}

void PutInteger(TextBuffer* out, int64_t value) {
    // Negating as unsigned keeps the lowest int64_t value from overflowing.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    if (value < 0) PutCharacter(out, '-');
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (n > 0) PutCharacter(out, digits[--n]);
}

void PutFigure(TextBuffer* out, double value, bool withSign) {
    if (!IsFinite(value)) {
        Put(out, value != value ? "not a number" : value > 0 ? "infinity" : "-infinity");
        return;
    }
    double size = Abs(value);
    constexpr int kSignificant = 4;
    // The number of decimals that leaves four significant digits, none from 1000 on.
    int decimals = 0;
    // 12.34 passes edges 1000 and 100, giving two decimals and a scaled 1234.
    for (double edge = 1000; decimals < 12 && size < edge && size != 0; edge /= 10) ++decimals;
    double scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    double scaled = Round(size * scale);
    // 9.9996 scales to 10000 at three decimals; at two it becomes 1000, written "10".
    if (decimals > 0 && scaled >= 10000) {  // rounding carried into another digit
        --decimals;
        scale /= 10;
        scaled = Round(size * scale);
    }
    static_assert(kSignificant == 4);
    // Tested before the sign, so a tiny negative never prints "-0".
    if (scaled == 0) {
        PutCharacter(out, '0');
        return;
    }
    if (value < 0) PutCharacter(out, '-');
    else if (withSign) PutCharacter(out, '+');
    // Past what 64 bits hold (a figure estimated from next to nothing), the
    // digits beyond the first nineteen are written as zeros.
    int zeros = 0;
    for (; scaled >= 9e18; ++zeros) scaled = Round(scaled / 10);
    uint64_t digits = static_cast<uint64_t>(scaled);
    uint64_t divisor = 1;
    for (int i = 0; i < decimals; ++i) divisor *= 10;
    PutInteger(out, static_cast<int64_t>(digits / divisor));
    for (int i = 0; i < zeros; ++i) PutCharacter(out, '0');
    uint64_t fraction = digits % divisor;
    if (fraction == 0) return;
    PutCharacter(out, '.');
    // 0.05 has fraction 5000 over 100000: writes 0, then 5, then stops.
    for (int i = 0; i < decimals && fraction != 0; ++i) {
        divisor /= 10;
        PutCharacter(out, static_cast<char>('0' + fraction / divisor));
        fraction %= divisor;
    }
}

void Fill(TextBuffer* out, const char* pattern, const Slot* slots, int32_t count) {
    for (const char* p = pattern; *p != '\0'; ++p) {
        if (*p != '{') {
            PutCharacter(out, *p);
            continue;
        }
        const char* close = p + 1;
        while (*close != '\0' && *close != '}') ++close;
        const Slot* found = nullptr;
        // An unclosed brace matches no slot; among duplicate names the last wins.
        for (int32_t s = 0; s < count && *close == '}'; ++s) {
            const char* a = slots[s].name;
            const char* b = p + 1;
            while (*a != '\0' && b < close && *a == *b) ++a, ++b;
            if (*a == '\0' && b == close) found = &slots[s];
        }
        if (found == nullptr) {
            // Only the brace is copied, so a later "{name}" inside still gets replaced.
            PutCharacter(out, *p);
            continue;
        }
        Put(out, found->text);
        p = close;
    }
}

}  // namespace tuning
