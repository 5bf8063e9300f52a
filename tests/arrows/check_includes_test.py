#!/usr/bin/env python3
"""tools/check_includes.py: the readable rule of the arrows, in scratch trees and in ours.

    check_includes_test.py SOURCE_DIR
"""
import importlib
import os
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = None


def load_checker():
    sys.path.insert(0, os.path.join(SOURCE_DIR, 'tools'))
    try:
        return importlib.import_module('check_includes')
    finally:
        sys.path.pop(0)


def wrong_in_tree(files):
    """The checker's messages for a scratch tree of {relative path: text}."""
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w') as f:
                f.write(text)
        return load_checker().wrong_includes(root)


class CheckIncludes(unittest.TestCase):
    def test_includes_along_the_arrows_pass(self):
        # clang-format off
        cases = [
            ('src/graphics/x.cpp',               '#include "machine/video.h"'),
            ('src/program/demos/text/x.cpp',     '#include "program/frame/frame.h"'),
            ('src/program/start_up.cpp',         '#include "program/demos/demos.h"'),
            ('src/hosts/window/x.cpp',           '#include <hosts/common/host.h>'),
            ('src/hosts/main.cpp',               '#include "hosts/terminal/term_keys.h"'),
            ('src/hosts/terminal/x.cpp',         '#include "platform/trace.h"'),
            ('src/hosts/common/x.cpp',           '#include <SDL.h>'),
            ('src/hosts/common/x.cpp',           '#include <sys/types.h>'),
            ('tests/hosts/x_test.cpp',           '#include "graphics/graphics.h"'),
        ]
        # clang-format on
        for rel, line in cases:
            with self.subTest(file=rel, include=line):
                self.assertEqual(wrong_in_tree({rel: line + '\n'}), [])

    def test_includes_against_the_arrows_are_named(self):
        # clang-format off
        cases = [
            ('src/graphics/x.cpp',           '#include "hosts/common/host.h"',       'against the arrows of src/graphics'),
            ('src/hosts/common/x.cpp',       '#include <graphics/graphics.h>',       'against the arrows of src/hosts/common'),
            ('src/hosts/window/x.cpp',       '#include "hosts/terminal/term_keys.h"', 'against the arrows of src/hosts/window'),
            ('src/hosts/common/x.cpp',       '#include "hosts/window/sdl_keys.h"',   'against the arrows of src/hosts/common'),
            ('src/program/base/x.cpp',       '#include "program/demos/demos.h"',     'against the arrows of src/program/base'),
            ('src/program/frame/x.cpp',      '#include "program/program.h"',         'against the arrows of src/program/frame'),
            ('src/program/demos/x.cpp',      '#include   <machine/machine.h>',       'against the arrows of src/program/demos'),
            ('src/machine/x.cpp',            '#include "../graphics/graphics.h"',    'not by ..'),
            ('tools/gallery/x.cpp',          '#include "graphics/graphics.h"',       'against the arrows of tools/gallery'),
            ('src/newlayer/x.cpp',           '#include "machine/video.h"',           'no layer is known'),
        ]
        # clang-format on
        for rel, line, message in cases:
            with self.subTest(file=rel, include=line):
                wrong = wrong_in_tree({rel: line + '\n'})
                self.assertEqual(len(wrong), 1, wrong)
                self.assertIn(rel + ':', wrong[0])
                self.assertIn(message, wrong[0])

    def test_a_header_beside_the_file_passes(self):
        tree = {'src/graphics/x.cpp': '#include "x_helper.h"\n', 'src/graphics/x_helper.h': '#pragma once\n'}
        self.assertEqual(wrong_in_tree(tree), [])

    def test_the_command_fails_and_counts_what_it_found(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, 'src/machine'))
            with open(os.path.join(root, 'src/machine/x.cpp'), 'w') as f:
                f.write('#include "graphics/graphics.h"\n#include "runner/session.h"\n')
            run = subprocess.run([sys.executable, os.path.join(SOURCE_DIR, 'tools/check_includes.py'), root],
                                 capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn('src/machine/x.cpp:2: includes "runner/session.h"', run.stderr)
        self.assertIn('2 include(s) against', run.stderr)

    def test_the_tree_follows_the_arrows(self):
        self.assertEqual(load_checker().wrong_includes(SOURCE_DIR), [])


if __name__ == '__main__':
    SOURCE_DIR = sys.argv[1]
    unittest.main(argv=sys.argv[:1], verbosity=2)
