"""Outside the core's rooms, code includes only the core's front door and never
casts to its instance class; the checker finds each kind of breach."""
import unittest
from pathlib import Path

from core_front_door import committed_sources, violations

ROOT = Path(__file__).resolve().parents[2]


class TheRepository(unittest.TestCase):
    def test_code_outside_the_core_uses_only_its_front_door(self):
        sources = committed_sources(ROOT)
        self.assertIn("tuning/play_rig.cpp", sources)
        self.assertIn("core/include/torvane/movement.h", sources)
        self.assertEqual(violations(sources), [])


class TheChecker(unittest.TestCase):
    def test_includes(self):
        cases = [
            # (file, include line, a breach)
            ("sim/src/plot.cpp", '#include "torvane/direction.h"', False),
            ("sim/src/plot.cpp", '#include "contract/host_contract.h"', False),
            ("sim/src/plot.cpp", '#include "sim/src/core/x.h"', False),
            ("tools/hostscript/replay.cpp", '#include "core/motion/direction.h"', True),
            ("tuning/play_rig.h", '#  include <core/settings/movement_settings.h>', True),
            ("tuning/play_rig.h", '#include "../core/motion/movement_instance.h"', True),
            ("sim/tests/run_test.cpp", '#include "core/include/../motion/movement_instance.h"', True),
            ("tests/frame_step_test.cpp", '#include "core/motion/movement_instance.h"', False),
            ("module/wasm/exports.cpp", '#include "core/settings/settings_block.h"', False),
            ("bench/frame_bench.cpp", '#include "core/motion/direction.h"', False),
            ("fuzz/state_fuzzer.cpp", '#include "core/motion/movement_instance.h"', False),
            ("core/motion/turning.cpp", '#include "core/motion/direction.h"', False),
            ("tools/notes.md", '#include "core/motion/direction.h"', False),
        ]
        for path, line, breach in cases:
            with self.subTest(path=path, line=line):
                found = violations({path: f"// one file\n{line}\n"})
                self.assertEqual(len(found), 1 if breach else 0, found)
                if breach:
                    self.assertTrue(found[0].startswith(f"{path}:2: includes"), found[0])

    def test_casts(self):
        cases = [
            ("tools/hostscript/replay.cpp", "auto& m = static_cast<MovementInstance&>(base);", True),
            ("tuning/play_rig.cpp", "auto* m = reinterpret_cast<const MovementInstance *>(p);", True),
            ("sim/src/x.cpp", "auto* m = (MovementInstance*)p;", True),
            ("tests/frame_step_test.cpp", "auto* m = static_cast<MovementInstance*>(p);", True),
            ("tests/allocation_test.cpp", "auto* m = static_cast<MovementInstance*>(p);", False),
            ("fuzz/frame_check.cpp", "int32_t r = static_cast<MovementInstanceBase&>(i).StepFrame(o);", False),
            ("sim/src/x.cpp", "// static_cast<MovementInstance&> is what this file no longer does", False),
            ("module/wasm/exports.cpp", "auto& m = static_cast<MovementInstance&>(base);", False),
            ("core/motion/motion_state.cpp", "auto& m = static_cast<const MovementInstance&>(base);", False),
        ]
        for path, line, breach in cases:
            with self.subTest(path=path, line=line):
                found = violations({path: f"{line}\n"})
                self.assertEqual(len(found), 1 if breach else 0, found)
                if breach:
                    self.assertIn(f"{path}:1: casts to MovementInstance", found[0])


if __name__ == "__main__":
    unittest.main()
