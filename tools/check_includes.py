#!/usr/bin/env python3
"""Holds every source file to the arrows between the layers: a file may include (with
quotes) only headers of the folders its own folder may see, or a header beside it.

    check_includes.py SOURCE_DIR    exit 0 when every include follows the arrows

The arrows (docs/ARCHITECTURE.md draws them):
    program (start-up, demos, frame, base) -> platform -> graphics -> machine
    runner -> program, platform, graphics, machine
    hosts and tools -> runner, machine (and the call trace of the platform)
    the kit's entry (kit) -> hosts, the gallery's run
Tests see the layer they test and what it sees; bench/ and fuzz/ may see everything.
"""
import os
import re
import sys

MACHINE = {'machine'}
FORMATS = {'graphics/formats'}
GRAPHICS = {'graphics'} | MACHINE
PLATFORM = {'platform'} | GRAPHICS
PROGRAM = {'program', 'platform'}
RUNNER = {'runner'} | PROGRAM | PLATFORM
HOSTS = {'hosts', 'runner', 'machine', 'platform/trace.h'}

# Folder (the longest matching prefix wins) -> what its files may include.
ALLOWED = {
    'src/machine': MACHINE,
    'src/graphics/formats': FORMATS,
    'src/graphics': GRAPHICS,
    'src/platform': PLATFORM,
    'src/program': PROGRAM,
    'src/runner': RUNNER,
    'src/hosts': HOSTS,
    'tools/gallery': HOSTS,
    'src/kit': HOSTS | {'kit', 'run_gallery.h'},
    'tools/mkdata': FORMATS,
    'tests/support': RUNNER | {'support'},
    'tests/machine': MACHINE | {'support/paths.h'},
    'tests/graphics': GRAPHICS | {'support/paths.h'},
    'tests/text': GRAPHICS | {'support/paths.h'},
    'tests/program': RUNNER | {'support'},
    'tests/demos_charts': RUNNER | {'support'},
    'tests/demos_random': RUNNER | {'support'},
    'tests/demos_styles': RUNNER | {'support'},
    'tests/demos_text': RUNNER | {'support', 'demos_text'},
    'tests/robust': RUNNER | {'support'},
    'tests/exits': RUNNER | {'support'},
    'tests/hosts': HOSTS | RUNNER | {'support'},
    'tests/web_host': HOSTS | {'support'},
    'tests/gallery': {'support', 'apng.h'},
    'tests/pace': RUNNER | {'support', 'pace'},
    'tests/kit': RUNNER | HOSTS | {'support'},
    'tests/kit/probe': set(),
}
UNCHECKED = ('bench', 'fuzz', 'web')
SOURCE = re.compile(r'\.(c|cc|cpp|h|hpp)$')
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def rule_for(rel):
    best = None
    for prefix in ALLOWED:
        if rel.startswith(prefix + '/') and (best is None or len(prefix) > len(best)):
            best = prefix
    return best


def allowed(header, seen):
    return any(header == s or header.startswith(s + '/') for s in seen)


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else '.')
    wrong = []
    for top in ('src', 'tools', 'tests'):
        for folder, _, files in os.walk(os.path.join(root, top)):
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
                        if not m:
                            continue
                        header = m.group(1)
                        if os.path.exists(os.path.join(folder, header)) and '/' not in header:
                            continue  # a header beside the file
                        if not allowed(header, ALLOWED[prefix]):
                            wrong.append(f'{rel}:{number}: includes "{header}", against the arrows of {prefix}')
    for line in wrong:
        print(line, file=sys.stderr)
    if wrong:
        print(f'check_includes: {len(wrong)} include(s) against the layers\' arrows', file=sys.stderr)
        return 1
    return 0


sys.exit(main())
