#!/usr/bin/env python3
"""scripts/check-layers on trees made here: a clean one passes, each fault is named."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers")

# Every floor with an include down, both spellings (root-relative and bare same-folder),
# the listed same-floor includes, and one include of a generated file that is not judged.
CLEAN = {
    "src/platform/base/Slots.h": "",
    "src/platform/files/Paths.h": '#include "platform/base/Slots.h"\n',
    "src/platform/files/Paths.cpp": '#include "Paths.h"\n',
    "src/platform/dbase/Db.h": '#include "platform/files/Paths.h"\n',
    "src/platform/ui/Form.h": '#include "platform/base/Slots.h"\n',
    "src/platform/ui/Form.cpp": '#include "Form.h"\n#include "moc_Form.cpp"\n',
    "src/platform/print/Printer.h": '#include "platform/ui/Form.h"\n',
    "src/core/Globals.h": '#include "platform/dbase/Db.h"\n#include "platform/print/Printer.h"\n',
    "src/stations/Stations.h": '#include "core/Globals.h"\n',
    "src/results/Results.h": '#include "stations/Stations.h"\n',
    "src/views3d/engine/Engine.h": '#include "core/Globals.h"\n',
    "src/views3d/Views.h": '#include "engine/Engine.h"\n#include "results/Results.h"\n',
    "src/monitor/Monitor.h": '#include "views3d/engine/Engine.h"\n',
    "src/kvrad/Start.h": '#include "views3d/Views.h"\n',
    "apps/kvr_ad/main.cpp": '#include <QApplication>\n#include "kvrad/Start.h"\n',
}

# One file added to the clean tree, and the place the check must name.
FAULTS = [
    ("core up into a subsystem", "src/core/Load.cpp",
     '#include "Globals.h"\n#include "stations/Stations.h"\n', "src/core/Load.cpp:2:"),
    ("up by a relative path", "src/platform/files/Up.h",
     '#include "../dbase/Db.h"\n', "src/platform/files/Up.h:1:"),
    ("between the two platform layers of one floor", "src/platform/dbase/Ui.h",
     '#include "platform/ui/Form.h"\n', "src/platform/dbase/Ui.h:1:"),
    ("between subsystems, not listed", "src/stations/Back.h",
     '#include "results/Results.h"\n', "src/stations/Back.h:1:"),
    ("monitor into the views beside the engine", "src/monitor/Views.h",
     '#include "views3d/Views.h"\n', "src/monitor/Views.h:1:"),
    ("the engine into the views around it", "src/views3d/engine/Back.h",
     '#include "views3d/Views.h"\n', "src/views3d/engine/Back.h:1:"),
    ("a subsystem into the program's top floor", "src/results/Bar.h",
     '#include "kvrad/Start.h"\n', "src/results/Bar.h:1:"),
    ("a folder that stands in no floor", "src/extra/Extra.h", "", "src/extra/Extra.h:"),
]


def run_check(files):
    with tempfile.TemporaryDirectory() as top:
        for rel, text in files.items():
            path = os.path.join(top, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        p = subprocess.run([sys.executable, CHECK, top], capture_output=True, text=True)
        return p.returncode, p.stdout


class LayerCheck(unittest.TestCase):
    def test_clean_tree_passes(self):
        rc, out = run_check(CLEAN)
        self.assertEqual(rc, 0, out)

    def test_each_fault_fails_naming_its_file_and_line(self):
        for what, rel, text, place in FAULTS:
            with self.subTest(what):
                rc, out = run_check({**CLEAN, rel: text})
                self.assertEqual(rc, 1, out)
                offences = out.splitlines()
                self.assertEqual(len(offences), 1, out)
                self.assertTrue(offences[0].startswith(place), out)


if __name__ == "__main__":
    unittest.main()
