#!/usr/bin/env python3
"""Takes the golden values that stopped matching, after you looked at their pictures.

    accept_golden.py SOURCE_DIR GOLDEN_DIR    (make accept-golden)

GOLDEN_DIR (build/golden) holds, for each golden checksum that a test found changed,
NAME-ACTUAL.png (the picture as it came), NAME-ACTUAL.txt ("OLDull NEWull") and maybe
NAME-DIFF.png. Each old value is replaced by the new one in the test sources under
SOURCE_DIR/tests, the picture becomes the expected one (SOURCE_DIR/tests/golden/NAME.png) and
the diff is removed. Prints what it took; exits 1 when an old value is found nowhere.
"""
import glob
import os
import shutil
import sys


def main():
    source, golden = sys.argv[1], sys.argv[2]
    notes = sorted(glob.glob(os.path.join(golden, '*-ACTUAL.txt')))
    if not notes:
        print('accept-golden: no golden value is waiting')
        return 0
    tests = [os.path.join(d, f) for d, _, files in os.walk(os.path.join(source, 'tests'))
             for f in files if f.endswith(('.cpp', '.h'))]
    missing = 0
    for note in notes:
        old, new = open(note).read().split()
        taken = []
        for path in tests:
            text = open(path).read()
            if old in text:
                open(path, 'w').write(text.replace(old, new))
                taken.append(os.path.relpath(path, source))
        name = os.path.basename(note)[:-len('-ACTUAL.txt')]
        if taken:
            print(f'accept-golden: {name}: {old} -> {new} in {", ".join(taken)}')
            os.remove(note)
            picture = note[:-len('.txt')] + '.png'
            if os.path.exists(picture):
                os.makedirs(os.path.join(source, 'tests', 'golden'), exist_ok=True)
                shutil.move(picture, os.path.join(source, 'tests', 'golden', name + '.png'))
            diff = os.path.join(golden, name + '-DIFF.png')
            if os.path.exists(diff):
                os.remove(diff)
        else:
            print(f'accept-golden: {name}: {old} is in no test source', file=sys.stderr)
            missing += 1
    return 1 if missing else 0


if __name__ == '__main__':
    sys.exit(main())
