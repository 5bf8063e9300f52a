// The page's script: the emulated screen on a canvas, the page's keys and buttons, and the
// program's runs (qdvdemo.js and qdvdemo.wasm, see src/hosts/web/web_main.cpp).
//
// The program runs on this thread. Whenever it waits (a key read, a delay, the pace of the
// period machine) it suspends itself in Module.qdvPage.yield, and the browser runs: frames
// are drawn, keys arrive. A key wakes the waiting program at once.
//
// The screen: the program's frame at 1:1 on the hidden canvas #screen (what the screenshot
// saves and the tests read), enlarged by whole multiples onto #display, which the browser
// then scales smoothly to the largest 4:3 area of the page (the window's sharp scaling).
//
// Study mode (Ctrl+F1 to F4 or the Study buttons): the panel, drawn by the program's side at
// the page's own pixel size, takes the right of the area, or its bottom on a narrow or
// portrait screen, the picture the rest; the pixels
// the newest call changed are outlined on #display (never on #screen). Held, the pointer on
// the picture shows in the panel which call drew the pixel under it. Back (Shift+Ctrl+F3)
// and Page start (Shift+Ctrl+F4) go back in time, and the timeline (a slider of the
// page's calls, by pointer or keys) goes to any call of the page, back or on.
//
// URL: ?speed=P (per cent of the period machine's speed) or ?speed=max (unlimited).
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const app = $('app'), area = $('area'), screen = $('screen'), display = $('display'), panel = $('panel');
  const screenCtx = screen.getContext('2d');
  const displayCtx = display.getContext('2d');
  const kBlinkMs = 267;  // text mode's blink half period (16 frames at 60 Hz)
  const kFullscreen = 3, kScreenshot = 4, kSpeed = 5, kStudyPanel = 7;
  const kPanelEveryMs = 50;  // the panel follows a running program 20 times a second
  const kMinPictureCss = 320;  // the picture beside the panel is never narrower
  const panelCtx = panel.getContext('2d');

  let ready = false;
  let transcript = '';
  let firstFrameMs = null;
  let waker = null;          // ends the program's current yield
  let presentPending = false;
  let blinkTimer = 0;
  let panelAt = 0;

  // Zero-time yields go through a message channel: timers of 0 ms are clamped to 4 ms.
  const channel = new MessageChannel();
  const zeroWaits = [];
  channel.port1.onmessage = () => { const done = zeroWaits.shift(); if (done) done(); };

  function yieldToPage(maxMs) {
    // A frame is asked of the browser only when there is a new one: an idle page costs
    // the compositor nothing.
    if (Module._qdv_frame_pending()) schedulePresent();
    return new Promise((resolve) => {
      let timer = 0;
      const done = () => {
        if (waker !== done) return;
        waker = null;
        clearTimeout(timer);
        resolve();
      };
      waker = done;
      if (maxMs <= 0) {
        zeroWaits.push(done);
        channel.port2.postMessage(0);
      } else {
        timer = setTimeout(done, maxMs);
      }
    });
  }

  function wake() { if (waker) waker(); }

  // Emscripten's module: the program calls these two (web_main.cpp).
  const Module = window.Module = {
    qdvPage: {
      yield: yieldToPage,
      console: (text) => { transcript += text; },
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized: start,
  };

  // --- the screen -------------------------------------------------------------------

  function schedulePresent() {
    if (presentPending) return;
    presentPending = true;
    requestAnimationFrame(() => present(false));
  }

  function blinkOn() { return Math.floor(performance.now() / kBlinkMs) % 2 === 0; }

  function present(force) {
    presentPending = false;
    if (panelShown() && performance.now() - panelAt >= kPanelEveryMs) studyTick();
    if (!Module._qdv_frame(blinkOn() ? 1 : 0, force ? 1 : 0)) return;
    const w = Module._qdv_frame_width(), h = Module._qdv_frame_height();
    if (screen.width !== w || screen.height !== h) {
      screen.width = w;
      screen.height = h;
      layout();
    }
    const at = Module._qdv_frame_changed() >> 2;
    const changed = Array.from(Module.HEAP32.subarray(at, at + 4));
    const pixels = new Uint8ClampedArray(Module.HEAPU8.buffer, Module._qdv_frame_pixels(), w * h * 4);
    if (changed[2] > 0) {
      screenCtx.putImageData(new ImageData(pixels, w, h), 0, 0, ...changed);
      drawDisplay(changed);
    }
    if (firstFrameMs === null) firstFrameMs = performance.now();
    if (Module._qdv_frame_is_text()) scheduleBlink();
  }

  // Text mode blinks (the cursor): draw again at the next change of phase.
  function scheduleBlink() {
    if (blinkTimer) return;
    blinkTimer = setTimeout(() => { blinkTimer = 0; schedulePresent(); }, kBlinkMs - (performance.now() % kBlinkMs) + 1);
  }

  function panelShown() { return ready && Module._qdv_panel_shown() === 1; }

  // The panel beside the picture where that leaves the picture at least kMinPictureCss
  // wide on a screen wider than tall; else below it (a phone), the picture across the top.
  function layout() {
    if (!ready || !screen.width) return;
    const dpr = window.devicePixelRatio || 1;
    const areaW = area.clientWidth, areaH = area.clientHeight;
    let outW = Math.round(areaW * dpr), outH = Math.round(areaH * dpr);
    panel.hidden = !panelShown();
    if (!panel.hidden) {
      drawPanel(0, outH);
      if (areaW >= areaH && areaW - panel.width / dpr >= kMinPictureCss) {
        Object.assign(panel.style, { left: `${areaW - panel.width / dpr}px`, top: '0px' });
        outW = Math.max(outW - panel.width, 1);
      } else {
        const pictureH = Math.round(Math.min(areaW * 3 / 4, areaH / 2));
        drawPanel(outW, Math.round((areaH - pictureH) * dpr));
        Object.assign(panel.style, { left: '0px', top: `${pictureH}px` });
        outH = Math.round(pictureH * dpr);
      }
      Object.assign(panel.style, { width: `${panel.width / dpr}px`, height: `${panel.height / dpr}px` });
    }
    const at = Module._qdv_plan_scale(screen.width, screen.height, outW, outH) >> 2;
    const [x, y, w, h, prescaleW, prescaleH] = Module.HEAP32.subarray(at, at + 6);
    if (display.width !== prescaleW || display.height !== prescaleH) {
      display.width = prescaleW;
      display.height = prescaleH;
    }
    Object.assign(display.style, { left: `${x / dpr}px`, top: `${y / dpr}px`, width: `${w / dpr}px`, height: `${h / dpr}px` });
    display.classList.add('placed');
    drawDisplay();
  }

  // The 1:1 screen onto the display canvas, whole or only the part `changed` (x, y, w, h):
  // the smaller the change, the less the browser has to draw again.
  function drawDisplay(changed) {
    if (!display.width) return;
    displayCtx.imageSmoothingEnabled = false;
    if (changed && !panelShown()) {
      const [x, y, w, h] = changed, sx = display.width / screen.width, sy = display.height / screen.height;
      displayCtx.drawImage(screen, x, y, w, h, x * sx, y * sy, w * sx, h * sy);
      return;
    }
    displayCtx.drawImage(screen, 0, 0, display.width, display.height);
    if (panelShown() && !Module._qdv_frame_is_text()) drawOutline();
  }

  // The study panel, rendered by the program's side beside a picture `height` pixels tall
  // (`width` 0) or in a box of `width` x `height` below it; no arguments: as last time.
  let panelBox = [0, 1];
  function drawPanel(width, height) {
    if (height !== undefined) panelBox = [width, Math.max(height, 1)];
    const at = Module._qdv_panel(...panelBox);
    const w = Module._qdv_panel_width(), h = Module._qdv_panel_height();
    if (panel.width !== w || panel.height !== h) {
      panel.width = w;
      panel.height = h;
    }
    panelCtx.putImageData(new ImageData(new Uint8ClampedArray(Module.HEAPU8.buffer, at, w * h * 4), w, h), 0, 0);
    panelAt = performance.now();
  }

  // Around the pixels the newest call changed, just outside them.
  function drawOutline() {
    const at = Module._qdv_outline() >> 2;
    const [x1, y1, x2, y2] = Module.HEAP32.subarray(at, at + 4);
    if (x2 < x1 || y2 < y1) return;
    const sx = display.width / screen.width, sy = display.height / screen.height;
    const line = Math.max(1, Math.round(sx / 2));
    displayCtx.strokeStyle = '#ff40ff';
    displayCtx.lineWidth = line;
    displayCtx.strokeRect(x1 * sx - line / 2, y1 * sy - line / 2, (x2 - x1 + 1) * sx + line, (y2 - y1 + 1) * sy + line);
  }

  function studyTick() {
    showHeld();
    showTimeline();
    if (!panelShown()) return;
    drawPanel();
    drawDisplay();
  }

  // While the program is held the Pause button says Resume (and is pressed), and the bar
  // says "paused".
  function showHeld() {
    const held = ready && Module._qdv_study_held() === 1;
    const pause = $('pause');
    if (pause.getAttribute('aria-pressed') === String(held)) return;
    pause.textContent = held ? 'Resume' : 'Pause';
    pause.title = held ? 'Resume (Ctrl+F2)' : 'Pause (Ctrl+F2)';
    pause.setAttribute('aria-pressed', String(held));
    $('held').hidden = !held;
  }

  // The timeline: the page's calls from its first to the furthest reached, at the call the
  // program is held before; usable while it is held.
  const timeline = $('timeline'), timelineAt = $('timeline-at');
  function showTimeline() {
    const held = ready && Module._qdv_study_held() === 1;
    if (!held && document.activeElement === timeline) timeline.blur();  // keys go back to the page
    timeline.disabled = !held;
    if (!ready) return;
    const at = Module._qdv_timeline() >> 3;
    const [first, last, now] = Module.HEAPF64.subarray(at, at + 3);
    if (document.activeElement === timeline && timelineMoving) return;  // the user's hand is on it
    timeline.min = String(first);
    timeline.max = String(Math.max(first, last));
    timeline.value = String(now);
    timelineAt.textContent = held ? `${now} of ${first}\u2013${last}` : '-';
  }
  let timelineMoving = false;
  timeline.addEventListener('input', () => {
    timelineMoving = true;
    timelineAt.textContent = `to ${timeline.value}`;
  });
  timeline.addEventListener('change', () => {
    timelineMoving = false;
    if (!ready) return;
    Module._qdv_study_go(Number(timeline.value));
    wake();
    setTimeout(studyTick, 30);
  });

  // --- keys and buttons -------------------------------------------------------------

  function mods(e) {
    const state = (name) => (e.getModifierState && e.getModifierState(name) ? 1 : 0);
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | state('CapsLock') << 3 | state('NumLock') << 4;
  }

  // A key by its position; what it was (see qdv_key), 0 for keys that are not the PC's.
  function sendKey(code, modifiers) {
    Module.stringToUTF8(code, Module._qdv_key_code(), 32);
    const result = Module._qdv_key(modifiers);
    if (result !== 0) wake();
    if (result === kSpeed) showSpeed();
    if (result === kStudyPanel) layout();
    if (result >= 6) setTimeout(studyTick, 30);  // the program has taken the study key
    return result;
  }

  // The slider's own keys stay with it while it has the focus; every other key is the PC's.
  const sliderKeys = new Set(['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End', 'PageUp', 'PageDown']);
  document.addEventListener('keydown', (e) => {
    if (!ready || (e.target === timeline && !timeline.disabled && sliderKeys.has(e.key))) return;
    const result = sendKey(e.code, mods(e));
    if (result === 0) return;  // the browser's own keys keep working
    e.preventDefault();
    if (e.repeat) return;
    if (result === kFullscreen) toggleFullscreen();
    if (result === kScreenshot) screenshot();
  });

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (app.requestFullscreen) {
      app.requestFullscreen().catch(() => {});
    }
  }

  function stamp(date) {
    const two = (n) => String(n).padStart(2, '0');
    return `${date.getFullYear()}${two(date.getMonth() + 1)}${two(date.getDate())}-` +
           `${two(date.getHours())}${two(date.getMinutes())}${two(date.getSeconds())}`;
  }

  // Downloads the emulated screen at its own size as a PNG.
  function screenshot() {
    present(true);
    const name = `qdvdemo-${stamp(new Date())}.png`;
    screen.toBlob((blob) => {
      if (!blob) return;
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name;
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    }, 'image/png');
  }

  function showSpeed() { $('speed').textContent = Module.UTF8ToString(Module._qdv_speed_label()); }

  function onButton(button, action) {
    button.addEventListener('mousedown', (e) => e.preventDefault());  // keys stay with the page
    button.addEventListener('click', () => { if (ready) action(); });
  }

  for (const button of document.querySelectorAll('button[data-code]')) {
    onButton(button, () => sendKey(button.dataset.code, 0));
  }
  onButton($('break'), () => { Module._qdv_break(); wake(); });
  onButton($('slower'), () => { Module._qdv_step_speed(-1); showSpeed(); wake(); });
  onButton($('faster'), () => { Module._qdv_step_speed(1); showSpeed(); wake(); });
  onButton($('screenshot'), screenshot);
  onButton($('fullscreen'), toggleFullscreen);
  // The study keys as buttons too (a browser may keep Ctrl+F4 for itself).
  for (const [id, code] of [['study', 'F1'], ['pause', 'F2'], ['step', 'F3'], ['keywait', 'F4']]) {
    onButton($(id), () => sendKey(code, 2));
  }
  onButton($('back'), () => sendKey('F3', 3));  // Shift+Ctrl
  onButton($('pagestart'), () => sendKey('F4', 3));
  setInterval(studyTick, 200);  // the outline's moment ends; held or not
  // The pointer (a mouse, or a finger) on the picture: the panel names the pixel's call.
  function pointAt(e) {
    if (!ready || !panelShown() || !screen.width) return;
    const r = display.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * screen.width / r.width);
    const y = Math.floor((e.clientY - r.top) * screen.height / r.height);
    const inside = x >= 0 && y >= 0 && x < screen.width && y < screen.height;
    Module._qdv_point(inside ? x : -1, inside ? y : -1);
    studyTick();
  }
  display.addEventListener('pointermove', pointAt);
  display.addEventListener('pointerdown', pointAt);
  display.addEventListener('pointerleave', () => { if (ready) { Module._qdv_point(-1, -1); studyTick(); } });
  new ResizeObserver(layout).observe(area);

  // --- the runs ---------------------------------------------------------------------

  function speedFromUrl() {
    const speed = new URLSearchParams(location.search).get('speed');
    if (speed === 'max' || speed === 'unlimited') return 0;
    const percent = parseInt(speed, 10);
    return percent > 0 ? percent : null;
  }

  async function start() {
    await null;  // after the program's main, which names a kit program's routine
    ready = true;
    const speed = speedFromUrl();
    if (speed !== null) Module._qdv_set_speed(speed);
    for (;;) {
      $('ended').hidden = true;
      $('status').textContent = '';
      transcript = '';
      const run = Module.ccall('qdv_run', 'number', [], [], { async: true });
      showSpeed();  // the pacer has taken the speed
      const code = await run;
      present(true);
      showHeld();
      $('ended-text').textContent = `Program ended (exit code ${code})`;
      $('ended').hidden = false;
      await new Promise((resolve) => { $('again').onclick = resolve; });
    }
  }

  window.addEventListener('error', (e) => { $('status').textContent = `Error: ${e.message}`; });
  if (location.protocol === 'file:') {
    $('status').textContent = 'This page needs a web server (make serve): browsers do not load its files from the disk.';
  }

  // For tests: the console transcript, the state of the run, the screen's pixels.
  window.qdvdemo = {
    transcript: () => transcript,
    state: () => ({
      ready,
      running: ready && Module._qdv_running() === 1,
      exitCode: ready ? Module._qdv_exit_code() : -1,
      keys: ready ? Module._qdv_keys() : 0,
      asksSinceKey: ready ? Module._qdv_asks_since_key() : 0,
      waiting: ready && Module._qdv_waiting() === 1,
      framePending: ready && (Module._qdv_frame_pending() === 1 || presentPending),
      firstFrameMs,
      speed: $('speed').textContent,
      study: ready ? { shown: panelShown(), held: Module._qdv_study_held() === 1, calls: Module._qdv_study_calls(),
                       timeline: { min: Number(timeline.min), max: Number(timeline.max), value: Number(timeline.value),
                                   disabled: timeline.disabled },
                       writer: Module._qdv_study_writer(),
                       panelWidth: panel.hidden ? 0 : panel.width } : null,
      ended: $('ended').hidden ? '' : $('ended-text').textContent,
    }),
    // The study panel as it shows now, drawn anew (a data URL).
    panelPicture: () => { studyTick(); return panel.toDataURL(); },
    // The 1:1 canvas (as it shows the latest frame, or else as it is): width, height, RGBA
    // in base64.
    screenPixels: (latest = true) => {
      if (latest) present(true);
      const data = screenCtx.getImageData(0, 0, screen.width, screen.height).data;
      let bytes = '';
      for (let i = 0; i < data.length; i += 0x8000) bytes += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
      return { width: screen.width, height: screen.height, rgba: btoa(bytes) };
    },
  };
})();
