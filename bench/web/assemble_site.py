#!/usr/bin/python3
"""A site as career-publish writes it, for a resume directory already in code page 437 with DOS
line ends, where career-publish is not built: the browser program's files (build/web/), the
page filled in, the manifest and the resume's files.

    assemble_site.py WEB_DIR RESUME_DIR SITE
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__)))), "tests", "web"))
from site_harness import assemble_site  # noqa: E402

if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    if os.path.exists(sys.argv[3]):
        sys.exit(f"{sys.argv[3]}: already there")
    assemble_site(*sys.argv[1:])
