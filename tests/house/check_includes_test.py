#!/usr/bin/env python3
"""The include check against small trees: each case is one file with one include."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).resolve().parents[2] / "tools" / "check_includes.py"

# (file, the include it holds, whether the check lets it pass)
CASES = [
    ("src/toolkit/screen.cpp", "platform/codecs/video_memory.h", True),
    ("src/toolkit/screen.cpp", "toolkit/console.h", True),
    ("src/toolkit/screen.cpp", "screen.h", True),
    ("src/platform/codecs/renderer.cpp", "toolkit/screen.h", False),
    ("src/platform/codecs/renderer.cpp", "platform/codecs/cp437.h", True),
    ("src/platform/codecs/renderer.cpp", "platform/services/services.h", False),
    ("src/platform/codecs/renderer.cpp", "platform/files/unique_fd.h", False),
    ("src/platform/services/platform.cpp", "platform/files/dos_paths.h", True),
    ("src/platform/services/platform.cpp", "platform/terminal/linux_terminal.h", False),
    ("src/platform/terminal/linux_terminal.cpp", "platform/codecs/renderer.h", True),
    ("src/platform/terminal/linux_terminal.cpp", "platform/devices/linux_devices.h", False),
    ("src/platform/devices/linux_speaker.cpp", "platform/processes/child_process.h", False),
    ("src/platform/processes/child_process.cpp", "platform/terminal/terminal_signals.h", True),
    ("src/platform/processes/child_process.cpp", "platform/program/known_settings.h", False),
    ("src/platform/program/linux_platform.cpp", "platform/devices/linux_devices.h", True),
    ("src/platform/program/linux_platform.cpp", "toolkit/screen.h", False),
    ("src/platform/renderer.cpp", "platform/codecs/cp437.h", False),
    ("tests/platform/devices/linux_devices_test.cpp", "platform/processes/commands.h", False),
    ("tests/platform/program/escaped_text_test.cpp", "platform/devices/linux_devices.h", True),
    ("src/config/configuration.cpp", "settings/caller_list.h", False),
    ("src/monitor/state/reload.cpp", "settings/caller_list.h", True),
    ("src/monitor/state/reload.cpp", "monitor/core/main_loop.h", False),
    ("src/monitor/nodemon/node_monitor.cpp", "monitor/state/program_end.h", True),
    ("src/monitor/nodemon/node_monitor.cpp", "monitor/core/main_loop.h", False),
    ("src/monitor/nodemon/node_alerts.cpp", "monitor/users/users_file.h", False),
    ("src/monitor/core/main_loop.cpp", "monitor/viewers/viewers.h", True),
    ("src/monitor/core/main_loop.cpp", "monitor/main.h", False),
    ("src/monitor/main.cpp", "monitor/core/monitor_program.h", True),
    ("src/web/main.cpp", "monitor/nodemon/node_status_file.h", True),
    ("src/setwell/setwell.cpp", "keyloom/keyloom.h", False),
    ("src/monitor/nodemon/node_screen.cpp", "../core/main_loop.h", False),
    ("src/monitor/attic/old.cpp", "toolkit/screen.h", False),
    ("src/monitor/nodemon/node_screen.cpp", "monitor/attic/old.h", False),
    ("src/toolkit/screen.cpp", "testkit/fake_platform.h", False),
    ("tests/toolkit/screen_test.cpp", "testkit/fake_platform.h", True),
    ("tests/monitor/core/start_up_test.cpp", "monitor/nodemon/node_fixtures.h", True),
    ("tests/monitor/lists/sysop_menu_test.cpp", "monitor/launcher/launcher.h", False),
    ("tests/editors/keyloom_test.cpp", "findlst/findlst.h", True),
    ("tests/testkit/fake_platform.h", "platform/services/platform.h", True),
    ("tests/testkit/fake_platform.h", "toolkit/screen.h", False),
]


def run_check(file: str, include: str) -> subprocess.CompletedProcess:
    with tempfile.TemporaryDirectory() as root:
        path = pathlib.Path(root) / file
        path.parent.mkdir(parents=True)
        path.write_text(f'// x\n#include <vector>\n#include "{include}"\n')
        (pathlib.Path(root) / "tests").mkdir(exist_ok=True)
        (pathlib.Path(root) / "src").mkdir(exist_ok=True)
        return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)


class CheckIncludes(unittest.TestCase):
    def test_cases(self):
        for file, include, passes in CASES:
            with self.subTest(file=file, include=include):
                result = run_check(file, include)
                self.assertEqual(result.returncode, 0 if passes else 1, result.stdout)
                if not passes:
                    self.assertIn(file, result.stdout)

    def test_the_house_itself_passes(self):
        result = subprocess.run([sys.executable, CHECK], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout)


if __name__ == "__main__":
    unittest.main()
