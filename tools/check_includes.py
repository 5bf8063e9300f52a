#!/usr/bin/env python3
"""Holds every source file to the arrows between the layers: a file may include only
headers of the folders its own folder may see, or a header beside it. Both forms are read:
"machine/video.h" and <machine/video.h>; an angle include of anything that is not a folder
of the project (<cstdint>, <SDL.h>) is a system header and is not checked, nor are the
kit's installed headers (<qdv/graph.h>), which every layer may include.

    check_includes.py SOURCE_DIR    exit 0 when every include follows the arrows

The arrows (docs/ARCHITECTURE.md draws them):
    program -> platform -> graphics -> machine, and inside the program, from the top down:
        start-up and sequence (program/) -> screens (demos/) -> frame (frame/)
        -> program-wide variables (base/)
    runner -> program, platform, graphics, machine
    hosts -> common -> runner, machine (and the call trace of the platform)
    tools -> the hosts' common room, runner, machine
    the kit's entry (kit) -> hosts, the gallery's run
Tests see the layer they test and what it sees; bench/ and fuzz/ may see everything.
The build's include roots (cmake/include_roots.cmake) make the compiler refuse the same
includes across layers; this file also keeps the rooms inside the program and the hosts.
"""
import os
import re
import sys

MACHINE = {'machine'}
FORMATS = {'graphics/formats'}
GRAPHICS = {'graphics'} | MACHINE
PLATFORM = {'platform'} | GRAPHICS
PROGRAM_BASE = {'program/base', 'platform'}
PROGRAM_FRAME = PROGRAM_BASE | {'program/frame'}
PROGRAM_DEMOS = PROGRAM_FRAME | {'program/demos'}
PROGRAM = {'program'} | PROGRAM_DEMOS
RUNNER = {'runner'} | PROGRAM | PLATFORM
COMMON = {'hosts/common', 'runner', 'machine', 'platform/trace.h'}
HOSTS = COMMON | {'hosts'}


def host(room):
    return COMMON | {'hosts/' + room}


# Folder (the longest matching prefix wins) -> what its files may include.
ALLOWED = {
    'src/machine': MACHINE,
    'src/graphics/formats': FORMATS,
    'src/graphics': GRAPHICS,
    'src/platform': PLATFORM,
    'src/program': PROGRAM,
    'src/program/demos': PROGRAM_DEMOS,
    'src/program/frame': PROGRAM_FRAME,
    'src/program/base': PROGRAM_BASE,
    'src/runner': RUNNER,
    'src/hosts': HOSTS,
    'src/hosts/common': COMMON,
    'src/hosts/window': host('window'),
    'src/hosts/terminal': host('terminal'),
    'src/hosts/stream': host('stream'),
    'src/hosts/web': host('web'),
    'tools/gallery': COMMON,
    'src/kit': HOSTS | {'kit', 'run_gallery.h'},
    'tools/mkdata': FORMATS,
    'tests/support': RUNNER | {'support', 'hosts/common/png_writer.h', 'hosts/common/render.h'},
    'tests/machine': MACHINE | {'support/paths.h'},
    'tests/graphics': GRAPHICS | {'support/paths.h', 'support/random_ops.h'},
    'tests/text': GRAPHICS | {'support/paths.h'},
    'tests/program': RUNNER | {'support'},
    'tests/demos_charts': RUNNER | {'support'},
    'tests/demos_random': RUNNER | {'support'},
    'tests/demos_styles': RUNNER | {'support'},
    'tests/demos_text': RUNNER | {'support', 'demos_text'},
    'tests/robust': RUNNER | {'support'},
    'tests/exits': RUNNER | {'support'},
    'tests/hosts': HOSTS | RUNNER | {'support'},
    'tests/web_host': host('web') | {'support'},
    'tests/web': RUNNER | {'support', 'hosts/common/png_writer.h', 'hosts/common/render.h'},
    'tests/gallery': {'support', 'apng.h', 'runner/run_program.h'},
    'tests/pace': RUNNER | {'support', 'pace'},
    'tests/kit': RUNNER | HOSTS | {'support'},
    'tests/kit/probe': set(),
}
UNCHECKED = ('bench', 'fuzz', 'web')
# The top folders of the project's headers: an angle include starting with one of them is
# the project's, not the system's.
PROJECT_FOLDERS = ('machine', 'graphics', 'platform', 'program', 'runner', 'hosts', 'kit', 'support')
SOURCE = re.compile(r'\.(c|cc|cpp|h|hpp)$')
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')


def rule_for(rel):
    best = None
    for prefix in ALLOWED:
        if rel.startswith(prefix + '/') and (best is None or len(prefix) > len(best)):
            best = prefix
    return best


def allowed(header, seen):
    return any(header == s or header.startswith(s + '/') for s in seen)


def project_header(match):
    """The included path if it names a project header, else None (a system header)."""
    quoted, angled = match.groups()
    if quoted is not None:
        return quoted
    return angled if angled.split('/', 1)[0] in PROJECT_FOLDERS and '/' in angled else None


def wrong_includes(root):
    """Every include against the arrows under root, as messages 'file:line: ...'."""
    wrong = []
    for top in ('src', 'tools', 'tests'):
        for folder, _, files in sorted(os.walk(os.path.join(root, top))):
            for name in sorted(files):
                if not SOURCE.search(name):
                    continue
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, root).replace(os.sep, '/')
                if rel.startswith(UNCHECKED):
                    continue
                prefix = rule_for(rel)
                if prefix is None:
                    wrong.append(f'{rel}: no layer is known for this folder (add it to tools/check_includes.py)')
                    continue
                with open(path, encoding='utf-8', errors='replace') as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        header = project_header(m) if m else None
                        if header is None:
                            continue
                        if '/' not in header and os.path.exists(os.path.join(folder, header)):
                            continue  # a header beside the file
                        if '..' in header.split('/'):
                            wrong.append(f'{rel}:{number}: includes "{header}": name a header from its layer, not by ..')
                        elif not allowed(header, ALLOWED[prefix]):
                            wrong.append(f'{rel}:{number}: includes "{header}", against the arrows of {prefix}')
    return wrong


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else '.')
    wrong = wrong_includes(root)
    for line in wrong:
        print(line, file=sys.stderr)
    if wrong:
        print(f'check_includes: {len(wrong)} include(s) against the layers\' arrows', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
