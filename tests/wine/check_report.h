// What the host program found, one line per check on standard output:
// "check: WHAT: ok", or "check: WHAT: FAILED: what was seen instead". The stage
// (tests/wine/judge.py) reads these lines.
#pragma once
#include <stdio.h>

#include <string>
#include <vector>

class CheckReport {
public:
    void Check(const std::string& what, bool passed, const std::string& seen = "") {
        if (passed) {
            printf("check: %s: ok\n", what.c_str());
        } else {
            printf("check: %s: FAILED: %s\n", what.c_str(), seen.c_str());
            ++failures_;
        }
        fflush(stdout);
    }
    // One check over many cases: passes when nothing differed, else lists what did.
    void Check(const std::string& what, const std::vector<std::string>& differences) {
        std::string seen;
        for (const std::string& difference : differences) seen += (seen.empty() ? "" : "; ") + difference;
        Check(what, differences.empty(), seen);
    }
    int failures() const { return failures_; }

private:
    int failures_ = 0;
};
