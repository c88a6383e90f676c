#!/usr/bin/env python3
"""Checks the include lines of the drawing component against its layers.

The component has two layers. The model (geometry, figures, record tools,
the text and edit engines that work on records, and the few document
services and attribute objects they read) sits below the document (shell,
view, interaction, edit commands, commands, object model). A model file
includes only model files; where it needs its document, it goes through a
narrow interface of its own layer that the document implements. Component
headers are included by their folder path ("figures/LineFigure.h"), so that
a name never depends on the order of the include folders.

Usage: check_layers.py COMPONENT_DIR
Prints one line per fault ("path:line: ...") and exits 1 when there is any.
"""
import os
import re
import sys

# The model side, by path below component/. Everything else in component/ is
# on the document side. docs/architecture.md shows the same table.
MODEL_PATHS = (
    "geometry/",
    "figures/",
    "text/",
    "objectmodel/attributes/",
    "edit/engines/",
    "interaction/items/",
    "shell/services/",
    "view/errors/",
)

SOURCE_SUFFIXES = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def is_model(path):
    return path.startswith(MODEL_PATHS)


def component_files(root):
    """Paths of every source and header below root, relative to it."""
    files = []
    for folder, _, names in os.walk(root):
        for name in names:
            if name.endswith(SOURCE_SUFFIXES):
                files.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return sorted(files)


def faults(root):
    """(path, line, message) for each include line that breaks a rule."""
    files = set(component_files(root))
    by_name = {}
    for path in files:
        by_name.setdefault(os.path.basename(path), []).append(path)
    found = []
    for path in sorted(files):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                name = match.group(1)
                if name in files:
                    target = name
                elif "/" not in name and by_name.get(name):
                    # A bare name, found in the including file's folder or
                    # through the include folders.
                    own = f"{os.path.dirname(path)}/{name}".lstrip("/")
                    target = own if own in files else by_name[name][0]
                    found.append((path, number, f'include "{target}" by its folder path, not "{name}"'))
                else:
                    continue  # not a component header
                if is_model(path) and not is_model(target):
                    found.append((path, number, f'model file includes document-level header "{target}"'))
    return found


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    found = faults(argv[1])
    for path, number, message in found:
        print(f"component/{path}:{number}: {message}")
    if found:
        print(f"{len(found)} include line(s) break the component's layers", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
