#!/usr/bin/env python3
"""The layering check finds a planted upward include and a bare header name
in a small component tree, and passes the includes the layers allow."""
import io
import os
import re
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

# path: lines. Line numbers below count from 1 in these lists.
TREE = {
    "shell/DravDoc.h": ['#include "figures/LineFigure.h"'],
    "shell/services/UnitConversions.h": ["int ToMillimetres(int);"],
    "objectmodel/attributes/Border.h": ['#include "shell/services/UnitConversions.h"'],
    "objectmodel/attributes/Border.cpp": [
        '#include "objectmodel/attributes/Border.h"',
        '#include "shell/DravDoc.h"',
    ],
    "objectmodel/Page.cpp": ['#include "shell/DravDoc.h"', '#include "figures/LineFigure.h"'],
    "figures/LineFigure.h": [
        "#pragma once",
        '#include "objectmodel/attributes/Border.h"',
        '#include "geometry/LineGeometry.h"',
        '#include "shared/ByteOrder.h"',
        "#include <vector>",
    ],
    "figures/LineFigure.cpp": ['#include "LineFigure.h"', '#include "interaction/Selection.h"'],
    "geometry/LineGeometry.h": ['#include "UnitConversions.h"'],
    "interaction/Selection.h": ['#include "figures/LineFigure.h"'],
}


class CheckLayersTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        for path, lines in TREE.items():
            full = os.path.join(self.folder.name, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as out:
                out.write("\n".join(lines) + "\n")

    def tearDown(self):
        self.folder.cleanup()

    def test_finds_upward_includes_and_bare_names_by_file_and_line(self):
        found = [(path, line) for path, line, _ in check_layers.faults(self.folder.name)]
        self.assertEqual(
            found,
            [
                ("figures/LineFigure.cpp", 1),  # own header by bare name
                ("figures/LineFigure.cpp", 2),  # model includes the selection
                ("geometry/LineGeometry.h", 1),  # bare name of another folder
                ("objectmodel/attributes/Border.cpp", 2),  # attribute includes the document
            ],
        )

    def test_message_names_the_document_header(self):
        messages = {(p, n): m for p, n, m in check_layers.faults(self.folder.name)}
        self.assertIn("shell/DravDoc.h", messages[("objectmodel/attributes/Border.cpp", 2)])
        self.assertIn("shell/services/UnitConversions.h", messages[("geometry/LineGeometry.h", 1)])

    def test_run_prints_component_paths_and_fails(self):
        printed = io.StringIO()
        with redirect_stdout(printed):
            status = check_layers.main(["check_layers.py", self.folder.name])
        self.assertEqual(status, 1)
        self.assertIn("component/objectmodel/attributes/Border.cpp:2: ", printed.getvalue())

    def test_tree_that_keeps_the_layers_passes(self):
        for path in ("figures/LineFigure.cpp", "geometry/LineGeometry.h", "objectmodel/attributes/Border.cpp"):
            os.remove(os.path.join(self.folder.name, path))
        with redirect_stdout(io.StringIO()):
            self.assertEqual(check_layers.main(["check_layers.py", self.folder.name]), 0)


class ArchitecturePageTest(unittest.TestCase):
    def test_page_shows_the_table_the_check_uses(self):
        page = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../docs/architecture.md")
        with open(page, encoding="utf-8") as text:
            section = text.read().split("## Which path is on which side")[1].split("\n## ")[0]
        shown = tuple(re.findall(r"^\| `([^`]+/)` \|", section, re.M))
        self.assertEqual(shown, check_layers.MODEL_PATHS)


if __name__ == "__main__":
    unittest.main()
