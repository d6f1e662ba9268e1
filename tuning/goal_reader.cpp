#include "tuning/goal_reader.h"

#include "tuning/plain_math.h"

namespace tuning {
namespace {

constexpr double kLargestSetting = 2147483647;
constexpr int kMostDigits = 18;  // a mantissa that int64 holds exactly

bool IsSpace(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The loop halts at the first difference or at the end of `a`, so the last comparison holds only
// if both texts end together: "up" against "upper" compares the terminator with 'p' and fails.
bool SameText(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) ++a, ++b;
    return *a == *b;
}

// Whether text[0..length) is exactly `word`.
bool Spells(const char* text, int32_t length, const char* word) {
    int32_t i = 0;
    for (; i < length; ++i)
        if (word[i] == '\0' || word[i] != text[i]) return false;
    // The text has run out here; the word must end too, or a mere prefix such as "p" would pass
    // for "px".
    return word[i] == '\0';
}

// A decimal number: an optional sign, digits, an optional point and digits.
bool ParseNumber(const char** at, double* value) {
    const char* p = *at;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    int64_t mantissa = 0;
    int32_t digits = 0, decimals = 0;
    bool point = false;
    for (;; ++p) {
        if (*p == '.' && !point) {
            point = true;
            continue;
        }
        if (!IsDigit(*p)) break;
        // Leading zeros and decimals count toward the limit too; a longer number is refused, not
        // rounded.
        if (++digits > kMostDigits) return false;
        mantissa = mantissa * 10 + (*p - '0');
        decimals += point ? 1 : 0;
    }
    if (digits == 0) return false;
    double scale = 1;
    for (int32_t i = 0; i < decimals; ++i) scale *= 10;
    *value = static_cast<double>(mantissa) / scale;  // both exact, so the quotient is correctly rounded
    if (negative) *value = -*value;
    *at = p;
    return true;
}

// A fraction of whole numbers, text[0..length) exactly: "1/4". Its numerator and
// denominator, each a few digits; false for anything else.
bool ParseFraction(const char* text, int32_t length, double* numerator, double* denominator) {
    constexpr int32_t kMostFractionDigits = 9;
    double parts[2] = {0, 0};
    int32_t at = 0;
    for (int32_t part = 0; part < 2; ++part) {
        if (part == 1) {
            if (at >= length || text[at] != '/') return false;
            ++at;
        }
        int32_t digits = 0;
        for (; at < length && IsDigit(text[at]); ++at, ++digits) parts[part] = parts[part] * 10 + (text[at] - '0');
        if (digits == 0 || digits > kMostFractionDigits) return false;
    }
    if (at != length || parts[1] == 0) return false;
    *numerator = parts[0];
    *denominator = parts[1];
    return true;
}

struct Value {
    double number = 0;  // in the goal's own unit
    bool bare = false;
    bool word = false;
    bool distance = false;  // written in px
    Bound bound = Bound::Target;
};

// The length of the limit's sign `text` starts with, and which side it keeps; 0 for none.
int32_t LimitSign(const char* text, Bound* bound) {
    const char* const* lists[] = {formats::kAtMostSigns, formats::kAtLeastSigns};
    const int counts[] = {formats::kAtMostSignCount, formats::kAtLeastSignCount};
    const Bound sides[] = {Bound::AtMost, Bound::AtLeast};
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < counts[side]; ++i) {
            const char* sign = lists[side][i];
            int32_t length = 0;
            while (sign[length] != '\0' && sign[length] == text[length]) ++length;
            if (sign[length] != '\0') continue;
            *bound = sides[side];
            return length;
        }
    return 0;
}

bool InRange(const formats::QuantityFacts& facts, double written) {
    // With aboveMinimum the minimum itself is refused: for a minimum of 0, a written 0 fails and
    // 0.5 passes. The maximum is included either way.
    if (facts.aboveMinimum ? !(written > facts.minimum) : !(written >= facts.minimum)) return false;
    return written <= facts.maximum;
}

enum class Parsed : uint8_t { Ok, Bad, NoLimit };

Parsed ParseLimitOrValue(Quantity quantity, const char* text, bool limitTaken, Value* value);

bool ParseValue(Quantity quantity, const char* text, Value* value) {
    const formats::QuantityFacts& facts = kQuantities[static_cast<int>(quantity)];
    while (IsSpace(*text)) ++text;
    int32_t length = 0;
    while (text[length] != '\0') ++length;
    while (length > 0 && IsSpace(text[length - 1])) --length;
    for (int32_t w = 0; w < facts.wordCount; ++w)
        if (Spells(text, length, facts.words[w].text)) {
            value->number = facts.words[w].value;
            value->word = true;
            return true;
        }
    double numerator = 0, denominator = 0;
    if (facts.fraction > 0 && ParseFraction(text, length, &numerator, &denominator)) {
        // A share of the unit named for it (1/4 of a turn): in range as the same
        // value written in the quantity's own unit would be.
        double number = numerator * facts.fraction / denominator;
        if (!InRange(facts, number)) return false;
        value->number = number;
        return true;
    }
    const char* p = text;
    double written = 0;
    if (!ParseNumber(&p, &written)) return false;
    if (p < text + length && IsSpace(*p)) ++p;  // one blank may stand before the unit
    int32_t rest = static_cast<int32_t>(text + length - p);
    if (rest <= 0) {
        if (facts.bare == formats::Bare::None || !InRange(facts, written)) return false;
        bool whole = facts.bare != formats::Bare::Percent;
        if (whole && (written != Floor(written) || written > kLargestSetting)) return false;
        value->number = written;
        value->bare = true;
        return true;
    }
    for (int32_t u = 0; u < facts.unitCount; ++u)
        if (Spells(p, rest, facts.units[u].text)) {
            // In range as the value the unit makes: 2turn is 720deg.
            if (!InRange(facts, written * facts.units[u].factor)) return false;
            value->number = written * facts.units[u].factor;
            value->distance = SameText(facts.units[u].text, "px");  // a stop within a distance
            return true;
        }
    return false;
}

// A value that may start with a limit's sign where the part takes one: a limit
// is a number with its unit, never a word or a bare setting.
Parsed ParseLimitOrValue(Quantity quantity, const char* text, bool limitTaken, Value* value) {
    while (IsSpace(*text)) ++text;
    Bound bound = Bound::Target;
    int32_t sign = LimitSign(text, &bound);
    if (sign == 0) return ParseValue(quantity, text, value) ? Parsed::Ok : Parsed::Bad;
    if (!ParseValue(quantity, text + sign, value)) return Parsed::Bad;
    if (!limitTaken || value->bare || value->word) return Parsed::NoLimit;
    value->bound = bound;
    return Parsed::Ok;
}

// How many single-character edits turn a[0..n) into b[0..m): small texts only.
int32_t EditDistance(const char* a, int32_t n, const char* b, int32_t m) {
    constexpr int32_t kLongest = 24;
    if (n > kLongest || m > kLongest) return kLongest;
    int32_t row[kLongest + 1];
    for (int32_t j = 0; j <= m; ++j) row[j] = j;
    for (int32_t i = 1; i <= n; ++i) {
        int32_t diagonal = row[0];
        row[0] = i;
        for (int32_t j = 1; j <= m; ++j) {
            int32_t above = row[j];
            int32_t change = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
            row[j] = change < above + 1 ? change : above + 1;
            row[j] = row[j] < row[j - 1] + 1 ? row[j] : row[j - 1] + 1;
            diagonal = above;
        }
    }
    return row[m];
}

int32_t Length(const char* text) {
    int32_t length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

// Whether a goal's part of this quantity may be a limit; a tolerance's never is.
bool TakesLimits(Quantity quantity) {
    for (int32_t k = 0; k < kGoalKeyCount; ++k)
        for (int32_t i = 0; i < kGoalKeys[k].partCount; ++i)
            if (kGoalKeys[k].parts[i].quantity == quantity && kGoalKeys[k].parts[i].limit) return true;
    return false;
}

ReadResult Fault(ReadStatus status, int32_t part = -1, Quantity quantity = Quantity::Time) {
    ReadResult result;
    result.status = status;
    result.part = part;
    result.quantity = quantity;
    return result;
}

// Part `part` of goal `entry` into `value`; a text shorter than its length holds a NUL.
ReadResult JudgePart(const GoalKey& entry, int32_t part, const char* text, int32_t length, Value* value) {
    const formats::GoalPart& facts = entry.parts[part];
    if (length >= 0 && Length(text) != length) return Fault(ReadStatus::BadValue, part, facts.quantity);
    Parsed parsed = ParseLimitOrValue(facts.quantity, text, facts.limit, value);
    if (parsed == Parsed::Bad) return Fault(ReadStatus::BadValue, part, facts.quantity);
    if (parsed == Parsed::NoLimit) return Fault(ReadStatus::NoLimit, part, facts.quantity);
    return ReadResult{};
}

}  // namespace

bool ReadQuantity(Quantity quantity, const char* text, double* value) {
    Value read;
    if (!ParseValue(quantity, text, &read)) return false;
    *value = read.number;
    return true;
}

int32_t GoalKeyOfName(const char* name) {
    for (int32_t k = 0; k < kGoalKeyCount; ++k)
        if (SameText(kGoalKeys[k].key, name)) return k;
    return -1;
}

int32_t GoalKeyOfOption(const char* option) {
    for (int32_t k = 0; k < kGoalKeyCount; ++k)
        if (SameText(kGoalKeys[k].option, option)) return k;
    return -1;
}

ReadResult AddGoal(Goals* goals, int32_t key, const char* const* parts, int32_t partCount, const int32_t* lengths) {
    const GoalKey& entry = kGoalKeys[key];
    int32_t needed = 0;
    for (int32_t i = 0; i < entry.partCount; ++i) needed += entry.parts[i].optional ? 0 : 1;
    if (partCount < needed) return Fault(ReadStatus::MissingPart, partCount, entry.parts[partCount].quantity);
    if (partCount > entry.partCount) return Fault(ReadStatus::ExtraPart, entry.partCount);
    for (int32_t g = 0; g < goals->count && !entry.repeats; ++g)
        if (goals->goal[g].key == key) return Fault(ReadStatus::Twice);
    if (goals->count == kMaxGoals) return Fault(ReadStatus::TooMany);

    Value values[formats::kMaxGoalParts];
    for (int32_t i = 0; i < partCount; ++i) {
        ReadResult judged = JudgePart(entry, i, parts[i], lengths != nullptr ? lengths[i] : -1, &values[i]);
        if (judged.status != ReadStatus::Ok) return judged;
    }

    Goal goal;
    goal.key = key;
    goal.kind = entry.kind;
    if (partCount > 0) {
        goal.target = values[0].number;
        goal.bound = values[0].bound;
        goal.isSetting = values[0].bare && kQuantities[static_cast<int>(entry.parts[0].quantity)].bare == formats::Bare::Setting;
        goal.exact = goal.kind == GoalKind::Climb && values[0].word;  // "hover"
    }
    if (goal.kind == GoalKind::Reach || goal.kind == GoalKind::StopTime) {
        // The speed comes first; the time (or distance) is what the goal is measured by.
        goal.speed = values[0].number;
        goal.target = values[1].number;
        goal.bound = values[1].bound;
        if (values[1].distance) goal.kind = GoalKind::StopDistance;
        if (partCount > 2) goal.heading = static_cast<Heading>(static_cast<int>(values[2].number));
    }
    if (goal.kind == GoalKind::Turn) {
        // The angle comes first; the time is what the goal is measured by.
        goal.angle = values[0].number;
        goal.target = values[1].number;
        goal.bound = values[1].bound;
    }
    goals->goal[goals->count++] = goal;
    return ReadResult{};
}

ReadResult ReadPart(int32_t key, int32_t part, const char* text, int32_t length) {
    if (key < 0 || key >= kGoalKeyCount || part < 0 || part >= kGoalKeys[key].partCount) return Fault(ReadStatus::ExtraPart, part);
    Value value;
    return JudgePart(kGoalKeys[key], part, text, length, &value);
}

ReadResult ReadTolerance(Goals* goals, const char* text, int32_t length) {
    Value value;
    if (length >= 0 && Length(text) != length) return Fault(ReadStatus::BadValue, 0, formats::kToleranceQuantity);
    // How far a figure may be from its goal, which is no limit: "<=5%" says so.
    Parsed parsed = ParseLimitOrValue(formats::kToleranceQuantity, text, false, &value);
    if (parsed == Parsed::NoLimit) return Fault(ReadStatus::NoLimit, 0, formats::kToleranceQuantity);
    if (parsed == Parsed::Bad) return Fault(ReadStatus::BadValue, 0, formats::kToleranceQuantity);
    goals->tolerance = value.number / 100;
    return ReadResult{};
}

bool PreferKey(Goals* goals, int32_t key, int32_t which) {
    bool found = false;
    for (int32_t g = 0, place = 0; g < goals->count; ++g) {
        if (goals->goal[g].key != key) continue;
        if (which < 0 || place == which) goals->goal[g].preferred = found = true;
        ++place;
    }
    return found;
}

bool SuggestQuantity(Quantity quantity, const char* text, TextBuffer* out) {
    const formats::QuantityFacts& facts = kQuantities[static_cast<int>(quantity)];
    if (facts.unitCount == 0) return false;
    while (IsSpace(*text)) ++text;
    Bound bound = Bound::Target;
    int32_t sign = LimitSign(text, &bound);
    // A limit's sign is offered back only where a part of the quantity takes one.
    const bool limits = TakesLimits(quantity);
    const char* p = text + sign;
    while (IsSpace(*p)) ++p;
    const char* number = p;
    double written = 0;
    if (!ParseNumber(&p, &written)) return false;
    int32_t numberLength = static_cast<int32_t>(p - number);
    while (IsSpace(*p)) ++p;
    int32_t rest = Length(p);
    while (rest > 0 && IsSpace(p[rest - 1])) --rest;
    // A bare number: the first unit; a misspelt unit: the closest spelling, a
    // third of its letters off at most.
    const char* unit = rest == 0 ? facts.units[0].text : nullptr;
    int32_t best = rest / 3 + 1;
    for (int32_t u = 0; u < facts.unitCount && rest > 0; ++u) {
        int32_t distance = EditDistance(p, rest, facts.units[u].text, Length(facts.units[u].text));
        if (distance < best) best = distance, unit = facts.units[u].text;
    }
    if (unit == nullptr) return false;
    char data[64];
    TextBuffer suggestion{data, sizeof data};
    for (int32_t i = 0; i < sign && limits; ++i) PutCharacter(&suggestion, text[i]);
    for (int32_t i = 0; i < numberLength; ++i) PutCharacter(&suggestion, number[i]);
    Put(&suggestion, unit);
    // Only a suggestion the reader takes (not one out of the quantity's range),
    // and never the text as it was written, which nothing else was meant by.
    Value value;
    int32_t asWritten = Length(text);
    while (asWritten > 0 && IsSpace(text[asWritten - 1])) --asWritten;
    if (suggestion.full || ParseLimitOrValue(quantity, data, limits, &value) != Parsed::Ok || Spells(text, asWritten, data)) return false;
    Put(out, data);
    return true;
}

}  // namespace tuning
