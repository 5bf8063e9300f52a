#!/usr/bin/env python3
"""Runs a program of the kit in a window (on an Xvfb display of its own) or in a terminal
(a pseudo-terminal of 80 x 25), as a user would: once it shows its first page, Ctrl+F5 is
pressed until a screenshot equals the expected page, then Esc until it ends, which must be
with exit code 0.

Usage: run_on_host.py window|terminal PROGRAM EXPECTED_PAGE WORK [COMPARER]

EXPECTED_PAGE is the program's first page as the gallery writes it (a program that animates
there is given '-': then only its start and its end are checked). COMPARER is
qdv-compare-pictures (default: the one on PATH). WORK is a scratch folder (emptied).
Exit status 0 when every step worked; otherwise the step that failed is printed.
"""
import fcntl
import glob
import os
import pty
import random
import select
import shutil
import signal
import struct
import subprocess
import sys
import termios
import threading
import time

BOUND = 60  # seconds for each step: a first start on a new, busy machine can be slow


def wait_until(condition, seconds=BOUND, step=0.1):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(step)
    return condition()


def read_line(fd, seconds=BOUND):
    """One line from `fd`, whole: Xvfb writes its number and then the line's end, and dies
    when the pipe is closed in between. Empty when the line does not come."""
    line, end = b'', time.monotonic() + seconds
    while not line.endswith(b'\n'):
        ready, _, _ = select.select([fd], [], [], max(0, end - time.monotonic()))
        chunk = os.read(fd, 32) if ready else b''
        if not chunk:
            return ''
        line += chunk
    return line.decode().strip()


class Display:
    """An Xvfb server on a display of its own. The number is drawn at random (servers that
    search from 0 at the same time can race for one lock and take each other's socket); one
    whose lock exists, or that the server refuses, is passed over. -displayfd says when the
    server is ready."""

    def __init__(self):
        for _ in range(20):
            number = random.randrange(1000, 31000)
            if os.path.exists(f'/tmp/.X{number}-lock'):
                continue
            read, write = os.pipe()
            self.server = subprocess.Popen(['Xvfb', f':{number}', '-displayfd', str(write), '-noreset', '-screen', '0',
                                            '1024x768x24', '-nolisten', 'tcp'], pass_fds=[write],
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write)
            answer = read_line(read)
            os.close(read)
            if answer == str(number):
                self.name = f':{number}'
                return
            self.close()
        raise RuntimeError('Xvfb did not start')

    def xdotool(self, *args):
        return subprocess.run(['xdotool', *args], env=dict(os.environ, DISPLAY=self.name), capture_output=True,
                              text=True, timeout=20)

    def close(self):
        self.server.terminate()
        try:
            self.server.wait(10)
        except subprocess.TimeoutExpired:
            self.server.kill()
            self.server.wait()


class Window:
    def __init__(self, program, shots):
        self.display = Display()
        self.name = os.path.basename(program)
        env = dict(os.environ, DISPLAY=self.display.name, SDL_RENDER_DRIVER='software')
        self.process = subprocess.Popen([program, '--host', 'window', '--screenshots', shots], env=env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self.id = ''

    def started(self):
        found = self.display.xdotool('search', '--onlyvisible', '--name', f'^{self.name} - ').stdout.split()
        self.id = found[-1] if found else ''
        return bool(self.id)

    def press(self, key):  # the window may still be taking its focus: every press asks for it
        self.display.xdotool('windowfocus', '--sync', self.id)
        self.display.xdotool('key', key)

    def output(self):
        return self.process.stdout.read().decode(errors='replace') if self.process.poll() is not None else ''

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        self.display.close()


class Terminal:
    KEYS = {'ctrl+F5': b'\033[15;5~', 'Escape': b'\033'}

    def __init__(self, program, shots):
        self.master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack('HHHH', 25, 80, 640, 400))
        env = dict(os.environ, TERM='xterm-256color')
        env.pop('DISPLAY', None)
        self.process = subprocess.Popen([program, '--host', 'terminal', '--screenshots', shots], env=env, stdin=slave,
                                        stdout=slave, stderr=slave, start_new_session=True,
                                        preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        os.close(slave)
        self.bytes = bytearray()
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):  # the program's output is read all the time, so it never waits on us
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            self.bytes += chunk

    def started(self):  # the alternate screen is entered once the terminal is probed
        return b'\033[?1049h' in self.bytes

    def press(self, key):
        os.write(self.master, self.KEYS[key])

    def output(self):
        return self.bytes[-2000:].decode(errors='replace')

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        self.reader.join(5)
        os.close(self.master)


def same_picture(comparer, expected, shot, work):
    """Whether the screenshot has the expected page's pixels (by the kit's comparer)."""
    want, got = os.path.join(work, 'want'), os.path.join(work, 'got')
    for folder, picture in ((want, expected), (got, shot)):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        shutil.copyfile(picture, os.path.join(folder, 'page.png'))
    return subprocess.run([comparer, want, got], capture_output=True).returncode == 0


def main():
    if len(sys.argv) not in (5, 6) or sys.argv[1] not in ('window', 'terminal'):
        sys.exit(__doc__)
    host, program, expected, work = sys.argv[1:5]
    comparer = sys.argv[5] if len(sys.argv) == 6 else 'qdv-compare-pictures'
    shutil.rmtree(work, ignore_errors=True)
    shots = os.path.join(work, 'shots')
    os.makedirs(shots)
    run = (Window if host == 'window' else Terminal)(os.path.abspath(program), shots)
    try:
        if not wait_until(run.started):
            return f'{program}: no {host} within {BOUND} s; it printed:\n{run.output()}'
        if expected != '-':
            # A page still being drawn or a key lost while the window maps: press again.
            def shown():
                for shot in glob.glob(os.path.join(shots, '*.png')):
                    if same_picture(comparer, expected, shot, work):
                        return True
                    os.remove(shot)
                run.press('ctrl+F5')
                return False
            if not wait_until(shown, step=0.5):
                return f'{program}: no screenshot in the {host} had the pixels of {expected}'
        if not wait_until(lambda: run.process.poll() is not None or run.press('Escape'), step=0.5):
            return f'{program}: still running in the {host} {BOUND} s after Esc'
        if run.process.returncode != 0:
            return f'{program}: ended in the {host} with exit code {run.process.returncode}:\n{run.output()}'
        return 0
    finally:
        run.close()


if __name__ == '__main__':
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    sys.exit(main())
