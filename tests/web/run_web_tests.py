#!/usr/bin/python3
"""The web program end to end: a site made by career-publish from a sample is served by a real
HTTP server on 127.0.0.1 under the page's content security policy, opened in headless Chromium
and driven by keys and taps; every screen the page shows is compared, cell for cell and
attribute for attribute, with the program's own run of the same keys (reference_screens), and
the page around the screen is checked at every size, in every state, with axe-core.

    run_web_tests.py --web-dir DIR --reference EXE --viewer EXE --code-points FILE
                     --palette FILE --publisher EXE --chromium EXE --chromedriver EXE
                     --examples DIR --axe FILE [TEST]...

TEST names a test class or method as unittest takes it (Screens, Keys.test_burst..., ...).
The groups: tests_tour (Screens, Utf8), tests_keys (Keys), tests_pointer (Pointer), tests_layout
(Layout, Print), tests_starting (Starting, CannotStart, Problems), tests_picture (Picture,
Blinking), tests_accessibility (Accessibility), tests_preview (Preview); the driver, the screens
and the site and its server are modules of their own.
"""
import argparse
import os
import sys
import unittest

import driver
import screens
from tests_accessibility import *  # noqa: F401,F403
from tests_keys import *  # noqa: F401,F403
from tests_layout import *  # noqa: F401,F403
from tests_picture import *  # noqa: F401,F403
from tests_pointer import *  # noqa: F401,F403
from tests_preview import *  # noqa: F401,F403
from tests_starting import *  # noqa: F401,F403
from tests_tour import *  # noqa: F401,F403


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for option in ("--web-dir", "--reference", "--viewer", "--code-points", "--palette",
                   "--publisher", "--chromium", "--chromedriver", "--examples", "--axe"):
        parser.add_argument(option, required=True)
    args, tests = parser.parse_known_args()
    driver.ARGS = args
    screens.TABLES = screens.Tables(args.code_points, args.palette,
                                    os.path.join(args.web_dir, "vga-9x16.png"))
    unittest.main(argv=[sys.argv[0], *tests], verbosity=2)


if __name__ == "__main__":
    main()
