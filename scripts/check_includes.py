#!/usr/bin/env python3
"""Checks that every #include "folder/file.h" under src/ follows the layer
table in ARCHITECTURE.md (section "Layers"), and that SDL and libcurl are
included by their one file each. Prints each include against the table and
exits 1 when there is one."""
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
ROW = re.compile(r"^\|\s*`src/(\w+)/`\s*\|\s*(.*?)\s*\|\s*$")
# The one file that may include each library's headers.
LIBRARY_HOMES = {"SDL": ("screen/sdl_window.cpp",), "curl/": ("transfer/ftp_session.cpp",)}


def read_table():
    """Folder -> the folders its files may include (itself always)."""
    text = (ROOT / "ARCHITECTURE.md").read_text(encoding="utf-8")
    section = text.split("## Layers", 1)[1].split("\n## ", 1)[0]
    allowed = {}
    for line in section.splitlines():
        match = ROW.match(line)
        if match:
            folder, may = match.groups()
            allowed[folder] = {folder} | set(re.findall(r"`(\w+)/`", may))
    if not allowed:
        sys.exit("check_includes: no layer table under '## Layers' in ARCHITECTURE.md")
    return allowed


def main():
    allowed = read_table()
    faults = []
    src = ROOT / "src"
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        relative = path.relative_to(src).as_posix()
        folder = relative.split("/", 1)[0]
        is_test = path.stem.endswith("_test") or folder == "test_support"
        if folder not in allowed:
            faults.append(f"{relative}: folder {folder}/ is not in the layer table")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, target = match.groups()
            if kind == "<":
                for prefix, homes in LIBRARY_HOMES.items():
                    if target.startswith(prefix) and relative not in homes and not is_test:
                        faults.append(f"{relative}:{number}: <{target}> belongs in {' '.join(homes)} only")
                continue
            if "/" not in target:
                continue  # generated or same-folder header
            target_folder = target.split("/", 1)[0]
            # Tests may also use the shared test helpers and what they test.
            if is_test and target_folder == "test_support":
                continue
            if target_folder not in allowed[folder] and not (is_test and folder == "test_support"):
                faults.append(f"{relative}:{number}: {folder}/ may not include {target}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layer table in ARCHITECTURE.md")
        return 1
    print(f"includes follow the layer table ({len(allowed)} folders)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
