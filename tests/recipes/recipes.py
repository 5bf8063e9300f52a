#!/usr/bin/env python3
"""The recipes of docs/ARCHITECTURE.md, applied as written to a copy of the tree.

    recipes.py SOURCE_DIR WORK_DIR JOBS     (make test-recipes)

Copies the source files (those git does not ignore) into WORK_DIR/tree and applies each
recipe there, editing every file the recipe lists: a tiny screen (a dot at the work area's
centre), a tiny library operation (MarkPoint: a pixel in the drawing colour), a null host
(shows nothing, takes no key) and a part of make test. Then builds only the targets the
affected tests need, in WORK_DIR/tree/build, and runs those tests: the new screen's and
operation's own tests, the gallery's (which ask the sequence for the page count), the
random-call suite (its golden checksums change: the pictures and diffs are written, make
accept-golden takes them, and the suite passes again), the command-line, help and
host-key tests, the include arrows, the new host end to end, the help text and the manual
page, and make test's list of parts. Compiles go through ccache when it is installed,
with paths taken relative to each tree, so a second run (and a tree already built through
it) compiles only what the recipes changed. Prints each step; exits 1 at the first failure.
"""
import os
import re
import shutil
import subprocess
import sys
import time


class Failed(Exception):
    pass


def edit(tree, path, anchor, text, before=False):
    """Puts `text` after (or before) the first `anchor` in the file: a recipe's edit."""
    full = os.path.join(tree, path)
    body = open(full).read()
    at = body.find(anchor)
    if at < 0:
        raise Failed(f'{path}: no "{anchor}" to follow the recipe at (the recipe is out of date)')
    at = at if before else at + len(anchor)
    open(full, 'w').write(body[:at] + text + body[at:])


def replace(tree, path, old, new):
    full = os.path.join(tree, path)
    body = open(full).read()
    if old not in body:
        raise Failed(f'{path}: no "{old}" to follow the recipe at (the recipe is out of date)')
    open(full, 'w').write(body.replace(old, new, 1))


def write(tree, path, text):
    full = os.path.join(tree, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    open(full, 'w').write(text)


def add_screen(tree):
    write(tree, 'src/program/demos/styles/centre_dot.cpp', '''\
// CentreDotDemo: one dot in the drawing colour at the work area's centre.
#include "program/demos/demos.h"
#include "program/frame/frame.h"

namespace qdv {

void CentreDotDemo() {
  OpenDemoWindow("A dot");
  ViewPortInfo view;
  GetViewPort(view);
  PutPixel(static_cast<int16_t>((view.x2 - view.x1) / 2), static_cast<int16_t>((view.y2 - view.y1) / 2), GetColor());
  WaitForKey();
}

}  // namespace qdv
''')
    edit(tree, 'src/program/demos/demos.h', 'void ModeSwitchDemo();\n', 'void CentreDotDemo();\n')
    edit(tree, 'src/program/demos/CMakeLists.txt', 'styles/color_grid.cpp', ' styles/centre_dot.cpp')
    edit(tree, 'src/program/start_up.cpp', '{FarewellScreen, 1}', '{CentreDotDemo, 1}, ', before=True)
    write(tree, 'tests/demos_styles/centre_dot_test.cpp', '''\
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program/demos/demos.h"
#include "support/test_machine.h"

namespace qdv {
namespace {

TEST(CentreDot, IsAtTheWorkAreasCentreInBothModes) {
  for (const int mode : {0, 1}) {
    test::TestMachine tm;
    tm.Type(" ");
    ASSERT_EQ(tm.RunScreen(mode, CentreDotDemo), 0);
    const std::vector<std::string> calls = tm.ScreenCalls();
    const auto put = std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("PutPixel(", 0) == 0; });
    ASSERT_NE(put, calls.end());
    EXPECT_EQ(*put, mode == 0 ? "PutPixel(158,86,15)" : "PutPixel(158,186,15)");
  }
}

}  // namespace
}  // namespace qdv
''')


def add_operation(tree):
    edit(tree, 'src/graphics/graphics.h', 'uint16_t GetPixel(int16_t x, int16_t y) const;\n',
         '  void MarkPoint(int16_t x, int16_t y);\n')
    edit(tree, 'src/graphics/pixels.cpp', 'uint16_t Graphics::GetPixel', '''\
void Graphics::MarkPoint(int16_t x, int16_t y) {
  if (!CanDraw()) return;
  raster::Target t(*this);
  t.Plot(t.ox + x, t.oy + y, static_cast<uint8_t>(st_.color));
}

''', before=True)
    write(tree, 'tests/graphics/mark_point_test.cpp', '''\
#include "canvas.h"

namespace qdv::test {
namespace {

using MarkPointTest = Canvas;

TEST_F(MarkPointTest, SetsOnePixelInTheDrawingColourInsideTheViewportOnly) {
  g.SetColor(9);
  g.SetViewPort(10, 10, 20, 20, true);
  g.MarkPoint(5, 5);
  g.MarkPoint(50, 5);
  EXPECT_EQ(At(15, 15), 9);
  EXPECT_EQ(Lit(), 1);
}

}  // namespace
}  // namespace qdv::test
''')
    replace(tree, 'tests/support/random_ops.h', 'rng_() % 34)', 'rng_() % 35)')
    edit(tree, 'tests/support/random_ops.h', '      default:\n',
         '      case 33: g_.MarkPoint(Coord(), Coord()); return true;\n', before=True)
    edit(tree, 'include/qdv/graph.h', 'uint16_t GetPixel(int16_t x, int16_t y);\n', 'void MarkPoint(int16_t x, int16_t y);\n')
    edit(tree, 'src/platform/platform.cpp', 'uint16_t GetPixel(int16_t x, int16_t y) {',
         'void MarkPoint(int16_t x, int16_t y) { Forward("MarkPoint", &Graphics::MarkPoint, x, y); }\n', before=True)
    edit(tree, 'src/platform/operations.h', '    Operation{"GetPixel",',
         '    Operation{"MarkPoint", "nn", "", 0, \'n\', "sets pixel ($1, $2) to the drawing colour"},\n', before=True)
    edit(tree, 'include/qdv/qdv_c.h', 'uint16_t GetPixel(int16_t x, int16_t y);\n', 'void MarkPoint(int16_t x, int16_t y);\n')
    edit(tree, 'src/platform/c_interface.cpp', 'uint16_t GetPixel(int16_t x, int16_t y) {',
         'void MarkPoint(int16_t x, int16_t y) { qdv::MarkPoint(x, y); }\n', before=True)


def add_host(tree):
    write(tree, 'src/hosts/null/null_host.cpp', '''\
// HOST: null (RunNullHost).
// DEPENDENCIES: hosts/common, runner.
// LIMITATIONS: shows nothing and takes no key: the first key the program waits for ends it
// as a Ctrl-Break.
#include "hosts/common/host.h"
#include "hosts/common/stop_signals.h"
#include "runner/session.h"

namespace qdv {
namespace {

class NoKeys : public KeySource {
 public:
  void OnEmpty(Keyboard& keyboard, bool blocking) override { keyboard.PushBreak(); }
};

}  // namespace

int RunNullHost(const HostSettings& settings) {
  InstallStopSignals(BlockedCalls::Interrupt);
  Session session(SessionFor(settings, SessionConfig{}));
  NoKeys keys;
  session.machine().keyboard().SetSource(&keys);
  return settings.program ? session.RunRoutine(settings.program) : session.Run();
}

}  // namespace qdv
''')
    write(tree, 'src/hosts/null/CMakeLists.txt', '''\
# The null host: the program with nothing shown and no key.
add_library(qdv_host_null STATIC null_host.cpp)
qdv_include_root(qdv_host_null hosts/null)
target_link_libraries(qdv_host_null PUBLIC qdv_host_common)
''')
    edit(tree, 'src/hosts/CMakeLists.txt', 'add_subdirectory(stream)\n', 'add_subdirectory(null)\n')
    replace(tree, 'src/hosts/CMakeLists.txt', 'qdv_host_stream qdv_host_common)', 'qdv_host_stream qdv_host_null qdv_host_common)')
    edit(tree, 'src/hosts/common/host.h', 'int RunWindowHost(const HostSettings& settings);\n',
         'int RunNullHost(const HostSettings& settings);\n')
    replace(tree, 'src/hosts/common/options.h', 'Terminal, Stream };', 'Terminal, Stream, Null };')
    replace(tree, 'src/hosts/common/options.cpp', 'HostChoice::Terminal, HostChoice::Stream})',
            'HostChoice::Terminal, HostChoice::Stream, HostChoice::Null})')
    edit(tree, 'src/hosts/common/options.cpp', '    case HostChoice::Stream: return "stream";\n',
         '    case HostChoice::Null: return "null";\n')
    replace(tree, 'src/hosts/common/options.cpp', '(auto, window, terminal or stream)', '(auto, window, terminal, stream or null)')
    replace(tree, 'src/hosts/common/options.cpp', '--host auto|window|terminal|stream,', '--host auto|window|terminal|stream|null,')
    replace(tree, 'src/hosts/common/options.cpp', '''\
      "                     output, virtual time), or auto (the default: a window when a\\n"
      "                     display is reachable, else the terminal when standard input and\\n"
      "                     output are terminals, else the stream)\\n";''', '''\
      "                     output, virtual time), null (nothing shown, no key), or auto\\n"
      "                     (the default: a window when a display is reachable, else the\\n"
      "                     terminal when standard input and output are terminals, else the\\n"
      "                     stream)\\n";''')
    edit(tree, 'src/kit/entry.cpp', '    case HostChoice::Stream:\n', '    case HostChoice::Null: return RunNullHost(settings);\n',
         before=True)
    edit(tree, 'tools/check_includes.py', "    'src/hosts/stream': host('stream'),\n", "    'src/hosts/null': host('null'),\n")
    edit(tree, 'tests/hosts/options_test.cpp', '        ParseCase{{"--host=window", "--mode=1"}',
         '        ParseCase{{"--host", "null"}, Action::Run, HostChoice::Null, -1},\n', before=True)


def add_part(tree):
    """Returns the number of parts make test then has."""
    parts = re.findall(r'^TEST_PARTS \+?:?= .*\n', open(os.path.join(tree, 'Makefile')).read(), re.M)
    edit(tree, 'Makefile', parts[-1], 'TEST_PARTS += hello\n')
    with open(os.path.join(tree, 'Makefile'), 'a') as f:
        f.write('\ntest-hello:\n\t@echo "hello from a part of make test"\n')
    return len(parts) + 1


def copy_tree(source, tree):
    if os.path.exists(tree):
        build = os.path.join(tree, 'build')
        keep = os.path.join(os.path.dirname(tree), 'build-kept')
        if os.path.exists(build):  # the build folder is kept: make builds only what changed
            shutil.rmtree(keep, ignore_errors=True)
            os.rename(build, keep)
        shutil.rmtree(tree)
        os.makedirs(tree)
        if os.path.exists(keep):
            os.rename(keep, build)
    files = subprocess.run(['git', '-C', source, 'ls-files', '-z', '--cached', '--others', '--exclude-standard'],
                           check=True, capture_output=True).stdout.split(b'\0')
    for name in files:
        if not name:
            continue
        src, dst = os.path.join(source, os.fsdecode(name)), os.path.join(tree, os.fsdecode(name))
        if not os.path.isfile(src):
            continue  # deleted but not yet committed
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copy2(src, dst, follow_symlinks=False)


def run(step, argv, cwd, expect=0, env=None):
    """Runs one step; its output is shown only when it ends otherwise than `expect`."""
    started = time.monotonic()
    done = subprocess.run(argv, cwd=cwd, capture_output=True, text=True, env=env)
    took = time.monotonic() - started
    if done.returncode != expect:
        sys.stdout.write(done.stdout[-20000:] + done.stderr[-20000:])
        raise Failed(f'{step}: ended with {done.returncode}, not {expect} ({" ".join(argv)})')
    print(f'recipes: {step} ({took:.0f} s)', flush=True)
    return done.stdout + done.stderr


def run_tests(step, pattern, build, jobs):
    """Runs the tests whose names match; a pattern that matches none fails."""
    said = run(step, ['ctest', '-j', jobs, '--timeout', '600', '--output-on-failure', '-R', pattern], build)
    ran = re.search(r'tests passed, 0 tests failed out of (\d+)', said)
    check(f'{step}: {ran.group(1) if ran else 0} tests', ran and int(ran.group(1)) > 0, f'no test matches {pattern}')


def check(step, condition, detail=''):
    if not condition:
        raise Failed(f'{step}: {detail}')
    print(f'recipes: {step}', flush=True)


def main():
    source, work, jobs = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
    tree, build = os.path.join(work, 'tree'), os.path.join(work, 'tree', 'build')
    copy_tree(source, tree)
    add_screen(tree)
    add_operation(tree)
    add_host(tree)
    parts = add_part(tree)
    print('recipes: the four recipes applied to a copy of the tree', flush=True)

    run('configure', ['cmake', '-S', '.', '-B', 'build', '-DCMAKE_BUILD_TYPE=RelWithDebInfo', '-DQDV_WERROR=ON'], tree)
    tests = ['test_demos_styles', 'test_gallery', 'test_program', 'test_graphics', 'test_robust', 'test_hosts']
    run('build what the tests need', ['cmake', '--build', 'build', '-j', jobs, '--target', *tests], tree)

    # A screen: its own test, and every test that asks the sequence for the page count.
    run_tests('the screen: its test, the start-up and the gallery', r'^(CentreDot|StartUp|Keys/Dialogue|GalleryTrace|Modes/ContactSheets|Folders/GalleryFolder)', build, jobs)
    # An operation: its test, the library's, the call text's and the random-call suite,
    # whose checksums all change, with their pictures, until they are taken.
    run_tests('the operation: its test and the library', r'^(MarkPoint|RandomOpsTest|Operations|CallText)', build, jobs)
    said = run('the operation: the random-call suite sees its pictures change',
               [os.path.join(build, 'tests', 'test_robust'), '--gtest_filter=RandomOperations.*'], build, expect=1)
    golden = os.path.join(build, 'golden')
    left = os.listdir(golden) if os.path.isdir(golden) else []
    notes = {n[:-len('-ACTUAL.txt')] for n in left if n.endswith('-ACTUAL.txt')}
    diffs = {n[:-len('-DIFF.png')] for n in left if n.endswith('-DIFF.png')}
    check('the operation: each changed checksum left its picture and its diff',
          notes and notes == diffs and 'pixels differ' in said, f'new values of {sorted(notes)}, diffs of {sorted(diffs)}')
    run('make accept-golden', ['make', '--no-print-directory', 'accept-golden'], tree)
    taken = [n for n in sorted(notes) if open(os.path.join(tree, 'tests', 'golden', n + '.png'), 'rb').read() !=
             open(os.path.join(source, 'tests', 'golden', n + '.png'), 'rb').read()]
    check('make accept-golden: the new pictures are the expected ones', len(taken) == len(notes),
          f'only {taken} of {sorted(notes)} taken')
    run('build the suite with the values taken', ['cmake', '--build', 'build', '-j', jobs, '--target', 'test_robust'], tree)
    run_tests('the operation: the random-call suite passes', r'^RandomOperations\.', build, jobs)

    # A host: the command line, the help and the manual page, the arrows, and the host.
    run_tests('the host: command line, help and host keys', r'^(Args/ParseTable|Table/CommandLines|ChooseHost|SettingsFor|HelpText|HostKeys|IncludeArrows)', build, jobs)
    qdvdemo = os.path.join(build, 'bin', 'qdvdemo')
    run('the host: qdvdemo --host null runs to the first key wait', [qdvdemo, '--host', 'null'], build, expect=255)
    check('the host: --help names it', 'null (nothing shown, no key)' in run('--help', [qdvdemo, '--help'], build))
    manual = open(os.path.join(build, 'man', 'qdvdemo.1')).read()
    check('the host: the manual page names it', re.search(r'null\s+\(nothing\s+shown,\s+no\s+key\)', manual) is not None)

    # A part of make test: listed and counted (make -n runs no part), and runnable.
    said = run('the part: make -n test', ['make', '--no-print-directory', '-n', 'test'], tree)
    check('the part: make test runs and counts it',
          re.search(r'^make test: .*hello passed', said, re.M) and f'make test: {parts} passed, 0 failed' in said,
          f'no "hello passed" and {parts} parts in make test\'s summary')
    check('the part: make test-hello runs it', 'hello from a part' in run('make test-hello', ['make', '-s', 'test-hello'], tree))
    print('recipes: every recipe works as written')
    return 0


if __name__ == '__main__':
    try:
        sys.exit(main())
    except Failed as e:
        print(f'recipes: FAILED: {e}', file=sys.stderr)
        sys.exit(1)
