#!/usr/bin/python3
"""A site as career-publish writes it, for a resume directory already in code page 437 with DOS
line ends, where career-publish is not built: the browser program's files (build/web/), the
page filled in, the manifest and the resume's files.

    assemble_site.py WEB_DIR RESUME_DIR SITE
"""
import html
import json
import os
import shutil
import sys


def main(web_dir, resume, site):
    os.makedirs(site)
    for name in ("career-reader.js", "career-reader.wasm", "career-reader.css", "vga-9x16.png",
                 "font-LICENSE.txt"):
        shutil.copy(os.path.join(web_dir, name), site)
    names = sorted(os.listdir(resume))
    for name in names:
        shutil.copy(os.path.join(resume, name), site)
    whole = next((name for name in names if name.lower() == "asc$.dat"), None)
    text = ""
    if whole:
        with open(os.path.join(resume, whole), "rb") as data:
            text = data.read().decode("cp437").replace("\r\n", "\n")
    with open(os.path.join(web_dir, "index.html"), encoding="utf-8") as template:
        page = (template.read().replace("{{TITLE}}", "Resume")
                .replace("{{RESUME_TEXT}}", html.escape(text, quote=False))
                .replace("{{SCRIPT}}", "career-reader.js").replace("{{WASM}}", "career-reader.wasm"))
    with open(os.path.join(site, "index.html"), "w", encoding="utf-8") as out:
        out.write(page)
    with open(os.path.join(site, "resume.json"), "w", encoding="utf-8") as out:
        json.dump({"files": names}, out)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
