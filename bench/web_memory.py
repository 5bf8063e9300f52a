#!/usr/bin/env python3
"""The web page's memory, for make bench: the page in headless Chromium at its normal
speed, mode 0, on the FillEllipse screen after three seconds of its animation; then the
memory of the page's renderer process (from /proc: the largest renderer but Chromium's own
user interface, --top-chrome-webui) and the size of the page's WebAssembly memory.
What the page holds is the renderer's private memory (anonymous and shared-memory pages:
the JavaScript and WebAssembly heaps, the canvases); its resident size also counts
Chromium's own code and data files, mapped alike by every renderer (about 110 MB here), and
is written beside it. Writes {"programs": {"WebMemory": {...}}}.

    web_memory.py --page DIR --out FILE.json [--chromium PATH] [--chromedriver PATH]
"""
import argparse
import functools
import http.server
import json
import os
import shutil
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.support.ui import WebDriverWait

WAIT_SECONDS = 120  # a bound for one step on a loaded machine


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def renderers():
    """The resident memory figures in MB (VmRSS, RssAnon, RssFile, RssShmem) of every
    Chromium renderer process of a page (not Chromium's own interface), by process id."""
    found = {}
    for pid in filter(str.isdigit, os.listdir('/proc')):
        try:
            with open(f'/proc/{pid}/cmdline', 'rb') as f:
                command = f.read()
                if b'--type=renderer' not in command or b'--top-chrome-webui' in command:
                    continue
            with open(f'/proc/{pid}/status') as f:
                for line in f:
                    if line.startswith(('VmRSS:', 'RssAnon:', 'RssFile:', 'RssShmem:')):
                        found.setdefault(int(pid), {})[line.split(':')[0]] = int(line.split()[1]) / 1024
        except OSError:
            continue
    return found


def measure(args, work):
    handler = functools.partial(QuietHandler, directory=os.path.abspath(args.page))
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    options = Options()
    options.binary_location = args.chromium
    for arg in ('--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--window-size=1280,960',
                f'--user-data-dir={work}/profile') + (('--no-sandbox',) if os.geteuid() == 0 else ()):
        options.add_argument(arg)
    before = set(renderers())
    driver = webdriver.Chrome(service=Service(args.chromedriver, log_path=os.path.join(work, 'driver.log')),
                              options=options)
    try:
        driver.get(f'http://127.0.0.1:{server.server_address[1]}/index.html')
        state = lambda: driver.execute_script('return window.qdvdemo ? qdvdemo.state() : null') or {}
        wait = lambda predicate: WebDriverWait(driver, WAIT_SECONDS, poll_frequency=0.05).until(
            lambda _: predicate(state()) or None)
        wait(lambda s: s.get('running') and s.get('waiting'))
        for keys, key in ((1, '0'), (2, ' '), (3, ' ')):
            ActionChains(driver).send_keys(key).perform()
            wait(lambda s, k=keys: s.get('keys') == k)
            time.sleep(0.5)
        time.sleep(3)  # the screen animates
        mine = {pid: mb for pid, mb in renderers().items() if pid not in before}
        heap = driver.execute_script('return Module.HEAPU8.length') / 2 ** 20
    finally:
        driver.quit()
        server.shutdown()
    if not mine:
        return {'error': 'no renderer process found'}
    page = max(mine.values(), key=lambda m: m['RssAnon'] + m['RssShmem'])
    return {'renderer_MB': page['RssAnon'] + page['RssShmem'], 'resident_MB': page['VmRSS'], 'wasm_heap_MB': heap}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--page', required=True)
    parser.add_argument('--out', required=True)
    parser.add_argument('--chromium', default='/usr/bin/chromium')
    parser.add_argument('--chromedriver', default='/usr/bin/chromedriver')
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix='qdv-web-memory-')
    try:
        figure = measure(args, work)
    except Exception as e:  # the table shows why there is no figure
        figure = {'error': f'{type(e).__name__}: {str(e).splitlines()[0] if str(e) else ""}'}
    finally:
        shutil.rmtree(work, ignore_errors=True)
    with open(args.out, 'w') as f:
        json.dump({'programs': {'WebMemory': figure}}, f)
    return 0


if __name__ == '__main__':
    sys.exit(main())
