#!/usr/bin/env python3
"""Checks that every #include "folder/file.h" under src/ follows the layer
table in ARCHITECTURE.md (section "Layers"), and that SDL and libcurl are
included by their one file each; also that every file the module map of
ARCHITECTURE.md names exists. Prints each fault and exits 1 when there is
one."""
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
ROW = re.compile(r"^\|\s*`src/(\w+)/`\s*\|\s*(.*?)\s*\|\s*$")
# The one file that may include each library's headers.
LIBRARY_HOMES = {"SDL": ("screen/sdl_window.cpp",), "curl/": ("transfer/ftp_session.cpp", "transfer/tcp_connection.cpp"),
                  "libssh2": ("transfer/ssh_connection.cpp",)}
# Headers a folder may not include although its row names their folder: a
# cycle works on the values it is given, not on the program's state.
KEPT_OUT = {"cycle": ("core/app_state.h",)}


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


# A file named in the module map: a path with a folder, in backquotes.
MAP_PATH = re.compile(r"`((?:[\w.-]+/)+[\w.-]+\.(?:h|cpp|py|sh|in|txt|md))`")


def missing_map_paths():
    """The files the module map names that exist neither under src/ nor at the top."""
    text = (ROOT / "ARCHITECTURE.md").read_text(encoding="utf-8")
    if "## Module map" not in text:
        return ["ARCHITECTURE.md: no '## Module map' section"]
    section = text.split("## Module map", 1)[1].split("\n## ", 1)[0]
    faults = []
    for name in sorted(set(MAP_PATH.findall(section))):
        if not (ROOT / "src" / name).exists() and not (ROOT / name).exists():
            faults.append(f"ARCHITECTURE.md: the module map names {name}, which does not exist")
    return faults


def main():
    allowed = read_table()
    faults = missing_map_paths()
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
            if target in KEPT_OUT.get(folder, ()) and not is_test:
                faults.append(f"{relative}:{number}: {folder}/ may not include {target}")
            target_folder = target.split("/", 1)[0]
            # Tests may also use the shared test helpers and what they test.
            if is_test and target_folder == "test_support":
                continue
            if target_folder not in allowed[folder] and not (is_test and folder == "test_support"):
                faults.append(f"{relative}:{number}: {folder}/ may not include {target}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) against ARCHITECTURE.md")
        return 1
    print(f"includes follow the layer table ({len(allowed)} folders); the module map's files exist")
    return 0


if __name__ == "__main__":
    sys.exit(main())
