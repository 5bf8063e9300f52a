#!/usr/bin/env python3
"""The compiler refuses an include against the arrows between the layers.

    compile_includes_test.py CXX INCLUDE_DIRS_FOLDER

Each case compiles a file holding one include with the include directories that a layer's
sources are compiled with (the build writes them to INCLUDE_DIRS_FOLDER/<target>.txt): what
the arrows allow compiles, what runs against them stops at "no such file".
"""
import concurrent.futures
import os
import subprocess
import sys
import unittest

CXX = None
DIRS = None

# target, include line, compiles?
# clang-format off
CASES = [
    ('qdv_machine',       '"machine/video.h"',              True),
    ('qdv_machine',       '"graphics/graphics.h"',          False),
    ('qdv_graphics',      '"graphics/graphics.h"',          True),
    ('qdv_graphics',      '"platform/platform.h"',          False),
    ('qdv_graphics',      '"hosts/common/host.h"',          False),
    ('qdv_platform',      '"platform/platform.h"',          True),
    ('qdv_platform',      '"runner/session.h"',             False),
    ('qdv_program',       '"program/frame/frame.h"',        True),
    ('qdv_program',       '"platform/platform.h"',          True),
    ('qdv_program',       '<qdv/graph.h>',                  True),
    ('qdv_program',       '"graphics/graphics.h"',          False),
    ('qdv_program',       '"graphics/types.h"',             False),
    ('qdv_program',       '"machine/machine.h"',            False),
    ('qdv_program',       '"runner/session.h"',             False),
    ('qdv_runner',        '"runner/program_runner.h"',      True),
    ('qdv_runner',        '"hosts/common/host.h"',          False),
    ('qdv_host_common',   '"hosts/common/host.h"',          True),
    ('qdv_host_common',   '<runner/program_runner.h>',      True),
    ('qdv_host_common',   '<graphics/graphics.h>',          False),
    ('qdv_host_common',   '"platform/platform.h"',          False),
    ('qdv_host_common',   '"program/program.h"',            False),
    ('qdv_host_common',   '"hosts/terminal/term_keys.h"',   False),
    ('qdv_host_window',   '"hosts/window/soft_picture.h"',  True),
    ('qdv_host_window',   '"hosts/terminal/term_keys.h"',   False),
    ('qdv_host_terminal', '"hosts/terminal/term_screen.h"', True),
    ('qdv_host_terminal', '"hosts/window/soft_picture.h"',  False),
    ('qdv_host_terminal', '"hosts/stream/stream_host.h"',   False),
    ('qdv_host_stream',   '"hosts/stream/stream_host.h"',   True),
    ('qdv_host_stream',   '"hosts/web/page_host.h"',        False),
    ('qdv_host_web',      '"hosts/web/page_host.h"',        True),
    ('qdv_host_web',      '"hosts/window/soft_picture.h"',  False),
    ('qdv_gallery',       '"hosts/common/render.h"',        True),
    ('qdv_gallery',       '"graphics/graphics.h"',          False),
]
# clang-format on


def compile_one(target, include, body=''):
    with open(os.path.join(DIRS, target + '.txt')) as f:
        flags = ['-I' + d for d in f.read().split('\n') if d]
    run = subprocess.run([CXX, '-std=c++20', '-fsyntax-only', '-x', 'c++', *flags, '-'],
                         input=f'#include {include}\n{body}\n', capture_output=True, text=True, cwd=DIRS)
    return run.returncode, run.stderr


class CompileIncludes(unittest.TestCase):
    def test_the_arrows_decide_what_compiles(self):
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            results = list(pool.map(lambda case: compile_one(case[0], case[1]), CASES))
        for (target, include, compiles), (code, errors) in zip(CASES, results):
            header = include[1:-1]
            with self.subTest(target=target, include=include):
                if compiles:
                    self.assertEqual(code, 0, errors)
                else:
                    self.assertNotEqual(code, 0, f'{target} compiled #include {include}')
                    # Refused because the header is out of sight, not for another fault.
                    self.assertRegex(errors, f'{header}.*(No such file|not found)')


    def test_a_traced_call_needs_a_row_of_the_operations_table(self):
        # platform.cpp names its calls through OperationName, checked as it compiles.
        row = 'constexpr qdv::OperationName kName = "Circle";'
        no_row = 'constexpr qdv::OperationName kName = "Circel";'
        self.assertEqual(compile_one('qdv_platform', '"platform/operations.h"', row), (0, ''))
        code, errors = compile_one('qdv_platform', '"platform/operations.h"', no_row)
        self.assertNotEqual(code, 0)
        self.assertIn('NoRowInTheOperationsTableFor', errors)


if __name__ == '__main__':
    CXX, DIRS = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
