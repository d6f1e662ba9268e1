"""Code outside the core's own rooms reaches the core only through its front door.

The core (core/) keeps its public headers in core/include/torvane/. Only the
module's faces (module/), the tests (tests/), the fuzzers (fuzz/) and the
benchmarks (bench/) may include anything else of it; only the core and the
module's faces may treat an instance as the core's MovementInstance class (and
two files of the tests and fuzzers, named below, that have not moved off it).

usage: core_front_door.py [ROOT]"""

import re
import subprocess
import sys
from pathlib import Path

SOURCE_SUFFIXES = (".cpp", ".cc", ".h", ".hpp", ".inc")
# Folders whose files may include the core's internal headers.
INSIDE = ("core/", "module/", "tests/", "fuzz/", "bench/")
# Folders whose files may cast to the core's instance class, and the two files
# elsewhere that still do: the allocation test checks a new instance's settings
# pointer, which no public reader shows, and the settings fuzzer steps the
# instance through the frame checker, which takes the class itself.
MAY_CAST = ("core/", "module/")
STILL_CAST = ("tests/allocation_test.cpp", "fuzz/settings_fuzzer.cpp")

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.MULTILINE)
CAST = re.compile(
    r"\b(?:static_cast|reinterpret_cast|const_cast|dynamic_cast|bit_cast)\s*<\s*(?:const\s+)?MovementInstance\b(?!\w)"
    r"|\(\s*(?:const\s+)?MovementInstance\s*[*&]\s*\)"
)
LINE_COMMENT = re.compile(r"//[^\n]*")


def reaches_inside_core(path, included):
    """Whether an include names a core header other than the front door's."""
    candidates = [Path(included)]
    if included.startswith("."):  # a relative climb: where it lands in the tree
        candidates.append(Path(path).parent / included)
    for candidate in candidates:
        parts = []
        for part in candidate.parts:
            if part == "..":
                if parts:
                    parts.pop()
            elif part != ".":
                parts.append(part)
        if parts[:1] == ["core"] and parts[:2] != ["core", "include"]:
            return True
    return False


def violations(sources):
    """`sources`: repository path -> text. Each finding names the file, the line and the rule."""
    found = []
    for path, text in sorted(sources.items()):
        if not path.endswith(SOURCE_SUFFIXES):
            continue
        if not path.startswith(INSIDE):
            for match in INCLUDE.finditer(text):
                if reaches_inside_core(path, match.group(1)):
                    line = text.count("\n", 0, match.start()) + 1
                    found.append(f'{path}:{line}: includes "{match.group(1)}"; outside the core include only "torvane/..."')
        if not path.startswith(MAY_CAST) and path not in STILL_CAST:
            code = LINE_COMMENT.sub("", text)
            for match in CAST.finditer(code):
                line = code.count("\n", 0, match.start()) + 1
                found.append(f"{path}:{line}: casts to MovementInstance; outside core/ and module/ read and set an "
                             "instance through torvane/motion_state.h and torvane/movement.h")
    return found


def committed_sources(root):
    """The tree's source files as git sees them: committed, or new and not ignored."""
    listed = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"], cwd=root,
                            capture_output=True, check=True).stdout
    paths = [p for p in listed.decode().split("\0") if p.endswith(SOURCE_SUFFIXES)]
    return {p: (root / p).read_text(encoding="utf-8", errors="replace") for p in paths if (root / p).is_file()}


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2])
    found = violations(committed_sources(root))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
