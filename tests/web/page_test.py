#!/usr/bin/python3
"""The web page in headless Chromium, end to end: the page is served from 127.0.0.1, keys
are real key events (and clicks on the page's buttons), and what the page shows is read
from its canvas and its status line.

    page_test.py --page build-web/page --gallery build/bin/qdvdemo-gallery
                 [--replay build/tests/replay_screens] [--kit-pages build-web/examples] [-v]

For each mode: the banner and the prompt; the mode key shows the status report, whose
pixels on the 1:1 canvas (and in the screenshot the page downloads) equal the gallery's
PNG of that page; Space moves through every page to the program's end (exit code 0);
"Run again" starts it anew, where Esc ends it with 0; and once more, where Ctrl-Break
(Ctrl+Pause in mode 0, the button in mode 1) ends it with 255. The kit's examples, in
pages of their own, show their golden pictures and end at a key. The page runs at unlimited
speed (?speed=max), so the sequence is quick; every wait is bounded, none is timed.
Study mode, held at the mode prompt's key and stepped call by call (the Step button, or
taps on a phone), shows after every step the screen of a replay of the calls so far (the
replay's screens come from --replay: one PNG file per call).
"""
import argparse
import contextlib
import functools
import glob
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import base64

from PIL import Image
from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

ARGS = None
WAIT_SECONDS = 120  # a bound for one step on a loaded machine, not a timing assertion
BANNER = 'VGA QDV Demo Program'
STEPPED_TO = 100  # a study test steps to this call: through the status report into its key wait
PROMPT = 'Select graphics mode: '


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(directory):
    handler = functools.partial(QuietHandler, directory=directory)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


CHROMIUM_ARGS = ('--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync', '--window-size=1280,960') + \
                (('--no-sandbox',) if os.geteuid() == 0 else ())


def warm_chromium(work):
    """Starts Chromium once on its own: its first start on a new machine (fonts, caches)
    can outlast the driver's bound. Fails with Chromium's own output."""
    command = [ARGS.chromium, *CHROMIUM_ARGS, f'--user-data-dir={work}/warm-profile', '--dump-dom', 'about:blank']
    try:
        run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300)
    except subprocess.TimeoutExpired as e:
        raise RuntimeError(f'{ARGS.chromium} did not start within 300 s; its output:\n{(e.output or b"").decode(errors="replace")}')
    if run.returncode != 0:
        raise RuntimeError(f'{ARGS.chromium} failed ({run.returncode}); its output:\n{run.stdout.decode(errors="replace")}')


def start_chromium(download_dir, log_path):
    options = Options()
    for arg in CHROMIUM_ARGS:
        options.add_argument(arg)
    options.add_experimental_option('prefs', {'download.default_directory': download_dir,
                                              'download.prompt_for_download': False})
    try:
        driver = webdriver.Chrome(service=Service(ARGS.chromedriver, log_path=log_path), options=options)
    except Exception as e:
        with open(log_path, errors='replace') as log:
            raise RuntimeError(f'Chromium did not start under {ARGS.chromedriver}: {e}\nits log:\n{log.read()[-4000:]}')
    driver.execute_cdp_cmd('Page.setDownloadBehavior', {'behavior': 'allow', 'downloadPath': download_dir})
    return driver


def gallery_pages(mode, out_dir):
    subprocess.run([ARGS.gallery, '--mode', str(mode), '--out', out_dir], check=True,
                   stdout=subprocess.DEVNULL, timeout=300)
    return sorted(glob.glob(os.path.join(out_dir, '*.png')))


def rgb_of_png(path):
    with Image.open(path) as image:
        return image.size, image.convert('RGB').tobytes()


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix='qdv-web-')
        cls.downloads = os.path.join(cls.work, 'downloads')
        os.mkdir(cls.downloads)
        cls.server = serve(os.path.abspath(ARGS.page))
        cls.url = f'http://127.0.0.1:{cls.server.server_address[1]}/index.html?speed=max'
        warm_chromium(cls.work)
        cls.driver = start_chromium(cls.downloads, os.path.join(cls.work, 'chromedriver.log'))

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()
        shutil.rmtree(cls.work, ignore_errors=True)

    # --- the page -------------------------------------------------------------------

    def state(self):
        return self.driver.execute_script('return window.qdvdemo ? qdvdemo.state() : null')

    def transcript(self):
        return self.driver.execute_script('return qdvdemo.transcript()')

    def wait(self, what, predicate):
        try:
            return WebDriverWait(self.driver, WAIT_SECONDS, poll_frequency=0.02).until(
                lambda _: predicate(self.state() or {}) or None)
        except TimeoutException:
            self.fail(f'the page did not get to: {what} (state {self.state()})')

    def wait_for_key_wait(self, keys):
        """Until the program has taken `keys` keys in this run and waits for another."""
        self.wait(f'a key wait after {keys} keys', lambda s: s.get('keys') == keys and s.get('waiting') or s.get('ended'))

    def key(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def ctrl_pause(self):
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys(Keys.PAUSE).key_up(Keys.CONTROL).perform()

    def click(self, element_id=None, label=None):
        if label is not None:
            button = self.driver.find_element(By.XPATH, f'//button[@data-code and text()="{label}"]')
        else:
            button = self.driver.find_element(By.ID, element_id)
        button.click()

    def wait_for_prompt(self):
        self.wait('the prompt', lambda s: s.get('running') and s.get('waiting'))
        text = self.transcript()
        self.assertIn(BANNER, text)
        self.assertTrue(text.endswith(PROMPT), text)

    def wait_for_end(self, code):
        self.wait(f'the end with {code}', lambda s: s.get('ended'))
        self.assertEqual(self.state()['ended'], f'Program ended (exit code {code})')
        ended = self.driver.find_element(By.ID, 'ended')
        self.assertTrue(ended.is_displayed())
        self.assertIn(f'Program ended (exit code {code})', ended.text)

    def canvas_rgb(self, latest=True):
        """The 1:1 canvas: redrawn from the latest frame, or as the page has drawn it."""
        if not latest:
            self.wait('the frame drawn', lambda s: not s.get('framePending'))
        shot = self.driver.execute_script('return qdvdemo.screenPixels(arguments[0])', latest)
        rgba = base64.b64decode(shot['rgba'])
        rgb = bytes(b for i, b in enumerate(rgba) if i % 4 != 3)
        return (shot['width'], shot['height']), rgb

    def assert_same_pixels(self, expected_png, actual, what):
        size, rgb = rgb_of_png(expected_png)
        self.assertEqual(actual[0], size, what)
        if actual[1] != rgb:
            wrong = sum(1 for i in range(0, len(rgb), 3) if rgb[i:i + 3] != actual[1][i:i + 3])
            self.fail(f'{what}: {wrong} pixels differ from {os.path.basename(expected_png)}')

    def downloaded_screenshot(self):
        def done():
            files = [f for f in os.listdir(self.downloads) if f.endswith('.png')]
            return files[0] if files else None
        try:
            name = WebDriverWait(self.driver, WAIT_SECONDS, poll_frequency=0.05).until(lambda _: done())
        except TimeoutException:
            self.fail('the screenshot was not downloaded')
        self.assertRegex(name, r'^qdvdemo-\d{8}-\d{6}\.png$')
        path = os.path.join(self.downloads, name)
        with Image.open(path) as image:
            result = image.size, image.convert('RGB').tobytes()
        os.remove(path)
        return result

    # --- the runs -------------------------------------------------------------------

    def run_mode(self, mode):
        pages = gallery_pages(mode, os.path.join(self.work, f'gallery-mode{mode}'))
        self.assertGreater(len(pages), 2)  # every page of the gallery's run, however many
        status_report = pages[1]
        self.assertIn('status-report', status_report)

        # The first run: the prompt, the mode key, the status report, then Space to the end.
        self.driver.get(self.url)
        self.wait_for_prompt()
        self.key(str(mode))
        self.wait_for_key_wait(1)
        self.assert_same_pixels(status_report, self.canvas_rgb(), 'the canvas')
        self.click('screenshot')
        self.assert_same_pixels(status_report, self.downloaded_screenshot(), 'the screenshot')
        keys = 1
        while not self.state()['ended'] and keys < 2 * len(pages):
            self.key(Keys.SPACE)
            keys += 1
            self.wait_for_key_wait(keys)
        # Every page, the prompt's included, took one key; the last one ended the program.
        self.assertEqual(keys, len(pages))
        self.wait_for_end(0)
        self.assertIn('Press any key to go back to graphics...', self.transcript())

        # Run again: the page's own keys, two pages, then Esc at a key wait.
        self.click('again')
        self.wait_for_prompt()
        self.click(label=str(mode))
        self.wait_for_key_wait(1)
        self.click(label='Space')
        self.wait_for_key_wait(2)
        # The page drew only what changed from the status report: the canvas is still exact.
        self.assert_same_pixels(pages[2], self.canvas_rgb(latest=False), 'the canvas drawn in parts')
        self.click(label='Space')
        self.wait_for_key_wait(3)
        self.key(Keys.ESCAPE)
        self.wait_for_end(0)

        # And once more: Ctrl-Break at the status report.
        self.click('again')
        self.wait_for_prompt()
        self.key(str(mode))
        self.wait_for_key_wait(1)
        if mode == 0:
            self.ctrl_pause()
        else:
            self.click('break')
        self.wait_for_end(255)
        self.assertTrue(self.transcript().rstrip().endswith('^C'), self.transcript())

    def test_pages_of_the_kits_examples(self):
        """The examples' own pages (qdv_add_web_page): each is titled for its program, shows
        the first picture the gallery keeps for it (the animated ones: that they run), and
        Esc ends it with 0."""
        if not ARGS.kit_pages:
            self.skipTest('no --kit-pages')
        server = serve(os.path.abspath(ARGS.kit_pages))
        try:
            for name, animated in (('hello', False), ('bounce', True), ('plasma', True), ('sketch', False),
                                   ('hello_c', False)):
                with self.subTest(name):
                    self.driver.get(f'http://127.0.0.1:{server.server_address[1]}/{name}-page/index.html?speed=max')
                    self.assertEqual(self.driver.title, name)
                    if animated:
                        self.wait(f'{name} animating, polling for a key', lambda s: s.get('running') and s.get('asksSinceKey', 0) > 0)
                    else:
                        self.wait(f'{name} waiting for its key', lambda s: s.get('running') and s.get('waiting'))
                        golden = sorted(glob.glob(os.path.join(ARGS.source, 'examples', 'golden', name, '01-*.png')))
                        self.assertTrue(golden, name)
                        self.assert_same_pixels(golden[0], self.canvas_rgb(), f'{name}\'s canvas')
                    self.key(Keys.ESCAPE)
                    self.wait_for_end(0)
        finally:
            server.shutdown()
            server.server_close()

    def test_folder_holds_only_the_page(self):
        """What a server publishes from the folder is the page and nothing of the build."""
        self.assertEqual(sorted(os.listdir(ARGS.page)),
                         ['index.html', 'page.js', 'qdvdemo.data', 'qdvdemo.js', 'qdvdemo.wasm'])

    def test_mode_0(self):
        self.run_mode(0)

    def test_mode_1(self):
        self.run_mode(1)

    def test_speed_keys_and_buttons(self):
        self.driver.get(self.url)
        self.wait_for_prompt()
        self.assertEqual(self.state()['speed'], 'unlimited')
        self.click('slower')
        self.assertEqual(self.state()['speed'], '1600 %')
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys(Keys.F11).key_up(Keys.CONTROL).perform()
        self.assertEqual(self.state()['speed'], '1130 %')
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys(Keys.F12).key_up(Keys.CONTROL).perform()
        self.click('faster')
        self.assertEqual(self.state()['speed'], 'unlimited')
        # The host's keys never reach the program.
        self.assertEqual(self.state()['keys'], 0)

    def test_study_mode(self):
        """The panel beside the picture; held at the key wait, a step is one call and the
        picture stands still; the study keys never reach the program; Esc once resumed."""
        self.driver.get(self.url)
        self.wait_for_prompt()
        self.key('0')
        self.wait_for_key_wait(1)
        self.click('study')
        self.wait('the panel', lambda s: s['study']['shown'] and s['study']['panelWidth'] > 0)
        picture = self.driver.find_element(By.ID, 'display').rect
        panel = self.driver.find_element(By.ID, 'panel').rect
        self.assertLessEqual(picture['x'] + picture['width'], panel['x'] + 1, 'the panel covers the picture')
        self.assertAlmostEqual(picture['width'] / picture['height'], 4 / 3, delta=0.02)
        pause = self.driver.find_element(By.ID, 'pause')
        self.assertEqual((pause.text, pause.get_attribute('aria-pressed')), ('Pause', 'false'))
        self.click('keywait')
        self.wait('held at the key wait', lambda s: s['study']['held'])
        # While held, the Pause button says what it does now, and the bar says "paused".
        self.wait('the button says Resume', lambda s: pause.text == 'Resume')
        self.assertEqual(pause.get_attribute('aria-pressed'), 'true')
        self.assertTrue(self.driver.find_element(By.ID, 'held').is_displayed())
        self.assertEqual(self.driver.find_element(By.ID, 'held').text, 'paused')
        calls = self.state()['study']['calls']
        self.click('step')
        self.wait('one more call', lambda s: s['study']['held'] and s['study']['calls'] == calls + 1)
        before = self.canvas_rgb()
        time.sleep(1)
        self.assertEqual(self.state()['study']['calls'], calls + 1, 'more than one call ran')
        self.assertTrue(self.canvas_rgb() == before, 'the picture changed while the program was held')
        if os.environ.get('QDV_WEB_SHOTS'):
            self.driver.save_screenshot(os.path.join(os.environ['QDV_WEB_SHOTS'], 'study.png'))
        self.click('pause')  # on again
        self.wait('running', lambda s: not s['study']['held'])
        self.wait('the button says Pause', lambda s: pause.text == 'Pause')
        self.assertEqual(pause.get_attribute('aria-pressed'), 'false')
        self.assertFalse(self.driver.find_element(By.ID, 'held').is_displayed())
        self.assertEqual(self.state()['keys'], 1, 'a study key reached the program')
        self.key(Keys.ESCAPE)
        self.wait_for_end(0)

    def test_study_pointer_names_the_call_that_drew_a_pixel(self):
        """The panel shown from the prompt on, held at the status report's key wait: the
        mouse on a lit pixel of its line "Current fill color : 255" names that line's
        DrawTextAt, the 70th call of the program."""
        self.driver.get(self.url)
        self.wait_for_prompt()
        self.click('study')
        self.key('0')
        self.wait_for_key_wait(1)
        self.click('keywait')
        self.wait('held at the key wait', lambda s: s['study']['held'])
        (width, height), rgb = self.canvas_rgb()
        # The line at y 124 of the work area (which starts at 1, 13), its first lit pixel.
        lit = next((x, y) for y in range(137, 145) for x in range(11, 200) if rgb[(y * width + x) * 3] > 128)
        rect = self.driver.find_element(By.ID, 'display').rect
        point = {'type': 'mouseMoved', 'x': rect['x'] + (lit[0] + 0.5) * rect['width'] / width,
                 'y': rect['y'] + (lit[1] + 0.5) * rect['height'] / height}
        self.driver.execute_cdp_cmd('Input.dispatchMouseEvent', point)
        self.wait('the pixel named', lambda s: s['study']['writer'] == 70)
        self.click('pause')
        self.key(Keys.ESCAPE)
        self.wait_for_end(0)

    def held_at(self, calls):
        self.wait(f'held after {calls} calls', lambda s: s['study']['held'] and s['study']['calls'] == calls)
        return self.moment()

    def moment(self):
        """What the page shows: the picture (as drawn), the panel (calls and library state), the timeline."""
        return (self.canvas_rgb(latest=False), self.driver.execute_script('return qdvdemo.panelPicture()'),
                self.state()['study']['timeline'])

    def step_back_run(self, press, back):
        """Held at the status report's key wait with the panel shown, a key typed and six
        calls stepped by `press`: `back` goes back four calls; what the page shows is what it
        showed two calls after the key (picture, panel, timeline)."""
        self.wait_for_key_wait(1)
        press('study')
        self.wait('the panel', lambda s: s['study']['shown'] and s['study']['panelWidth'] > 0)
        press('keywait')
        self.wait('held at the key wait', lambda s: s['study']['held'])
        key_wait = self.state()['study']['calls']
        seen = {key_wait: self.moment()}
        press('Space')
        for n in range(1, 7):
            press('step')
            seen[key_wait + n] = self.held_at(key_wait + n)
        for n in range(5, 1, -1):
            back()
            now = self.held_at(key_wait + n)
        self.assertTrue(now[0] == seen[key_wait + 2][0], 'the picture is not as it was there')
        self.assertEqual(now[1], seen[key_wait + 2][1], 'the panel is not as it was there')
        self.assertEqual(now[2]['value'], key_wait + 3, 'the timeline is not at the call held before')
        self.assertGreater(now[2]['max'], now[2]['value'], 'the timeline forgot the calls ahead')
        return key_wait, seen

    def test_study_step_back_and_the_timeline(self):
        """Shift+Ctrl+F3 back across a typed key shows the page as it was; the timeline
        (a labelled slider, moved with its keys) goes on and back to any call of the page,
        Home to its first call; Esc typed on the slider ends the run once resumed."""
        self.driver.get(self.url)
        self.wait_for_prompt()
        self.key('0')
        buttons = {'study': 'study', 'keywait': 'keywait', 'step': 'step'}
        def press(what):
            if what in buttons:
                self.click(buttons[what])
            else:
                self.key(Keys.SPACE)
        def back():
            ActionChains(self.driver).key_down(Keys.SHIFT).key_down(Keys.CONTROL).send_keys(Keys.F3) \
                .key_up(Keys.CONTROL).key_up(Keys.SHIFT).perform()
        key_wait, seen = self.step_back_run(press, back)
        timeline = self.driver.find_element(By.ID, 'timeline')
        label = self.driver.find_element(By.CSS_SELECTOR, 'label[for="timeline"]')
        self.assertEqual(label.text, 'Call')
        self.assertTrue(timeline.is_enabled())
        line = self.state()['study']['timeline']
        # End, an arrow back and Home: held before that call of the page, as on the way there.
        for key, call in ((Keys.END, line['max']), (Keys.LEFT, max(line['min'], line['max'] - 1)),
                          (Keys.HOME, line['min'])):
            timeline.send_keys(key)
            shown = self.held_at(call - 1)
            self.assertEqual(shown[2]['value'], call)
            if call - 1 in seen:
                self.assertEqual(shown[:2], seen[call - 1][:2], f'at call {call} of the timeline')
        self.assertEqual(self.state()['keys'], 2, 'a study key or the slider reached the program')
        # A key that is not the slider's goes to the program though the slider has the focus.
        timeline.send_keys(Keys.ESCAPE)
        self.click('pause')
        self.wait('running', lambda s: not s['study']['held'])
        self.wait_for_end(0)

    def replay_screens(self):
        """The folder of the replay's screens, NNNN.png before call NNNN of mode 0."""
        if not ARGS.replay:
            self.skipTest('no --replay')
        folder = os.path.join(self.work, 'replay-mode0')
        if not os.path.isdir(folder):
            os.mkdir(folder)
            subprocess.run([ARGS.replay, '0', str(STEPPED_TO), folder], check=True, timeout=300)
        return folder

    def study_steps_run(self, press):
        """Held at the mode prompt's key read (Pause, then the key) with the panel shown, and
        stepped one call at a time by `press` through graphics start-up and the status report
        into its key wait: after every step the canvas, as the page has drawn it, is the
        screen of a replay of the calls so far; twenty calls back, that of a replay to there."""
        replay = self.replay_screens()
        press('study')
        self.wait('the panel', lambda s: s['study']['shown'] and s['study']['panelWidth'] > 0)
        press('pause')
        press('Digit0')
        # Held before a call: the timeline is at it (a call inside another, the detection
        # routine's, is held before as well: a step is one call begun).
        def held_before(call):
            self.wait(f'held before call {call}',
                      lambda s: s['study']['held'] and s['study']['timeline']['value'] == call)
        pictures = 0
        for call in range(7, STEPPED_TO + 1):
            if call > 7:
                press('step')
            held_before(call)
            screen = os.path.join(replay, f'{call:04d}.png')
            if os.path.exists(screen):  # a graphics screen
                self.assert_same_pixels(screen, self.canvas_rgb(latest=False), f'the canvas held before call {call}')
                pictures += 1
        self.assertGreater(pictures, 80)
        # Back twenty calls (Back): the picture of a fresh replay to there.
        for _ in range(20):
            press('back')
        held_before(STEPPED_TO - 20)
        self.assert_same_pixels(os.path.join(replay, f'{STEPPED_TO - 20:04d}.png'), self.canvas_rgb(latest=False),
                                'the canvas after twenty calls back')
        self.assertEqual(self.state()['keys'], 1, 'a study key reached the program')

    def test_study_steps_show_the_calls_so_far(self):
        """Every step's picture is the replay's (the Step button)."""
        self.driver.get(self.url)
        self.wait_for_prompt()
        def press(what):
            if what == 'Digit0':
                self.key('0')
            else:
                self.click(what)
        self.study_steps_run(press)
        self.click('pause')
        self.wait('running', lambda s: not s['study']['held'])
        self.key(Keys.ESCAPE)
        self.wait_for_end(0)

    @contextlib.contextmanager
    def phone(self):
        """A 390 x 844 phone screen with touch, for the block's time."""
        self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                                    {'width': 390, 'height': 844, 'deviceScaleFactor': 3, 'mobile': True})
        self.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})
        try:
            yield
        finally:
            self.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': False})
            self.driver.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})

    def tap(self, selector):
        """A finger on the element's middle and off again (touch events, as a phone gives)."""
        rect = self.driver.find_element(By.CSS_SELECTOR, selector).rect
        point = {'x': rect['x'] + rect['width'] / 2, 'y': rect['y'] + rect['height'] / 2}
        self.driver.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchStart', 'touchPoints': [point]})
        self.driver.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})

    def test_study_panel_on_a_phone(self):
        """On a 390 x 844 phone screen, by touch: the panel goes below the picture, which
        keeps the whole width (at least 320 CSS px); the panel lies within the screen, its
        rows as tall as its text (no row drawn over another)."""
        with self.phone():
            self.driver.get(self.url)
            self.wait_for_prompt()
            self.tap('button[data-code="Digit0"]')
            self.wait_for_key_wait(1)
            self.tap('#study')
            self.wait('the panel', lambda s: s['study']['shown'] and s['study']['panelWidth'] > 0)
            self.tap('#keywait')
            self.wait('held at the key wait', lambda s: s['study']['held'])
            picture = self.driver.find_element(By.ID, 'display').rect
            panel = self.driver.find_element(By.ID, 'panel').rect
            area = self.driver.find_element(By.ID, 'area').rect
            self.assertGreaterEqual(picture['width'], 320, picture)
            self.assertAlmostEqual(picture['width'] / picture['height'], 4 / 3, delta=0.02)
            self.assertGreaterEqual(panel['y'], picture['y'] + picture['height'] - 1, 'the panel is not below the picture')
            self.assertGreaterEqual(panel['x'], 0)
            self.assertLessEqual(panel['x'] + panel['width'], 390 + 0.5, 'the panel is cut at the right')
            self.assertLessEqual(panel['y'] + panel['height'], area['y'] + area['height'] + 0.5, 'the panel is cut below')
            # The canvas is shown at its own pixels (device pixels 1:1), so its rows stay apart.
            size = self.driver.execute_script('const p = document.getElementById("panel"); return [p.width, p.height];')
            self.assertAlmostEqual(size[0] / 3, panel['width'], delta=1)
            self.assertAlmostEqual(size[1] / 3, panel['height'], delta=1)
            if os.environ.get('QDV_WEB_SHOTS'):
                self.driver.save_screenshot(os.path.join(os.environ['QDV_WEB_SHOTS'], 'study-phone.png'))
            self.tap('#pause')
            self.wait('running', lambda s: not s['study']['held'])
            self.tap('button[data-code="Escape"]')
            self.wait_for_end(0)

    def test_study_steps_on_a_phone(self):
        """On a 390 x 844 phone screen, by touch: every step's picture is the replay's."""
        with self.phone():
            self.driver.get(self.url)
            self.wait_for_prompt()
            self.study_steps_run(lambda what: self.tap(f'button[data-code="{what}"]' if what == 'Digit0' else '#' + what))
            self.tap('#pause')
            self.wait('running', lambda s: not s['study']['held'])
            self.tap('button[data-code="Escape"]')
            self.wait_for_end(0)

    def test_study_step_back_on_a_phone(self):
        """On a 390 x 844 phone screen, by touch: the Back button goes back across a typed
        key as Shift+Ctrl+F3 does; the timeline lies within the screen."""
        with self.phone():
            self.driver.get(self.url)
            self.wait_for_prompt()
            self.tap('button[data-code="Digit0"]')
            def press(what):
                self.tap('button[data-code="Space"]' if what == 'Space' else '#' + what)
            self.step_back_run(press, lambda: self.tap('#back'))
            for element in ('timeline', 'back', 'pagestart'):
                rect = self.driver.find_element(By.ID, element).rect
                self.assertGreaterEqual(rect['x'], 0)
                self.assertLessEqual(rect['x'] + rect['width'], 390 + 0.5, f'#{element} is cut at the right')
            if os.environ.get('QDV_WEB_SHOTS'):
                self.driver.save_screenshot(os.path.join(os.environ['QDV_WEB_SHOTS'], 'study-back-phone.png'))
            self.tap('#pause')
            self.wait('running', lambda s: not s['study']['held'])
            self.tap('button[data-code="Escape"]')
            self.wait_for_end(0)


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--page', required=True, help='the folder of the built page')
    parser.add_argument('--gallery', required=True, help='the qdvdemo-gallery executable')
    parser.add_argument('--replay', help='the replay_screens executable (the study steps\' screens)')
    parser.add_argument('--kit-pages', help="the folder of the examples' built pages (NAME-page/)")
    parser.add_argument('--source', default=os.path.join(os.path.dirname(__file__), '..', '..'),
                        help='the source tree (for the examples\' golden pictures)')
    parser.add_argument('--chromedriver', default=shutil.which('chromedriver') or '/usr/bin/chromedriver')
    parser.add_argument('--chromium', default=shutil.which('chromium') or '/usr/bin/chromium')
    ARGS, rest = parser.parse_known_args()
    started = time.monotonic()
    program = unittest.main(argv=[sys.argv[0]] + rest, exit=False)
    print(f'web page tests: {time.monotonic() - started:.1f} s')
    sys.exit(0 if program.result.wasSuccessful() else 1)


if __name__ == '__main__':
    main()
