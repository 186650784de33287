#!/usr/bin/python3
"""The web benchmark, in one headless Chromium: vantrel's page against the
tuned floor of any Emscripten program (the minimal program on a page of
vantrel's, its WebAssembly preloaded and compiled as it arrives), a bare
SDL 1.2 program on Emscripten's own page and on a page of vantrel's,
Emscripten's own GLFW port, and a raw WebGL page that clears the same
canvas on every animation frame.

web_bench.py --build BUILD [--rounds N] [--window SECONDS] [--seed N]
loads every page in a browser context of its own, as a first visit (no
cache, no compiled code kept from a load before), each page once first
uncounted, then in another random order each round, and prints: the first
frame against the tuned floor and against the bare SDL 1.2 program (the
targets), and against the raw page, the GLFW port and the bare program on
vantrel's page (for information); frames per second against the raw page;
bytes sent (compressed as a server would) against the bare program; and
frames drawn while the page is hidden. The first frame is the animation
frame that presents the page's first clear: the frame it was drawn in,
or, drawn outside of one, the next, whose time is given from the start of
the navigation."""

import argparse
import gzip
import os
import random
import statistics
import sys
import time

import websocket

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'web'))
import browser  # noqa: E402

# Counts the clears each page makes once a frame, and stamps the first
# clear and the animation frame that presents it: a canvas drawn in an
# animation frame's callback is presented with that frame, once its
# callbacks are done; one drawn in any other task with the next. The
# callbacks' own time argument is no stamp of either: it is when the
# browser began the frame, up to a frame before the document's start.
WATCH = '''
window.benchFrames = 0;
window.benchFirstClear = null;
window.benchFirstFrame = null;
window.benchStamps = {};
(function () {
  // The steps on the way, each the first time: where the time goes.
  function Stamp(step) {
    if (!(step in window.benchStamps)) window.benchStamps[step] = performance.now();
  }
  var getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function () {
    Stamp('context asked for');
    var context = getContext.apply(this, arguments);
    Stamp('context made');
    return context;
  };
  var instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = function () {
    Stamp('WebAssembly instantiated: begun');
    return instantiate.apply(this, arguments).then(function (made) {
      Stamp('WebAssembly instantiated');
      return made;
    });
  };
  var inFrame = false, request = window.requestAnimationFrame.bind(window);
  function Presented() {
    if (window.benchFirstFrame === null) window.benchFirstFrame = performance.now();
  }
  window.requestAnimationFrame = function (callback) {
    return request(function (time) {
      inFrame = true;
      try {
        return callback(time);
      } finally {
        inFrame = false;
        if (window.benchFirstClear !== null) Presented();
      }
    });
  };
  var gl = WebGLRenderingContext.prototype, clear = gl.clear;
  gl.clear = function (mask) {
    if (window.benchFirstClear === null) {
      window.benchFirstClear = performance.now();
      if (!inFrame) request(Presented);
    }
    window.benchFrames++;
    return clear.call(this, mask);
  };
})();
'''

# How long a fresh context's blank page is left before the page is opened:
# the browser goes on ending the context before for a while.
SETTLE = 0.5

PAGES = {
    'vantrel': 'vantrel.html',
    'tuned floor': 'bench/web/bench-bare-webgl.html',
    'bare SDL 1.2': 'bench/web/bench-bare-sdl.emscripten.html',
    "bare SDL 1.2, vantrel's page": 'bench/web/bench-bare-sdl.html',
    'GLFW port': 'bench/web/bench-peer-glfw.html',
    'raw WebGL': 'bench/web/raw_webgl.html',
}


class Session(browser.Browser):
    """A DevTools session on one target of the running browser (the
    browser itself, or one page), with the browser's Call and Evaluate."""

    def __init__(self, address):  # pylint: disable=super-init-not-called
        self.socket = websocket.create_connection(address, timeout=30)
        self.next_id = 0
        self.events = []

    def Close(self):
        self.socket.close()


class Visit:
    """A fresh browser context of its own, as a first visitor's, and one
    tab in it, watched from its first document on."""

    def __init__(self, chrome):
        self.chrome = chrome
        self.context = chrome.Call('Target.createBrowserContext')['browserContextId']
        self.tab = self.Open()
        self.tab.Call('Page.enable')
        self.tab.Call('Page.addScriptToEvaluateOnNewDocument', source=WATCH)

    def Open(self):
        target = self.chrome.Call('Target.createTarget', url='about:blank',
                                  browserContextId=self.context)['targetId']
        return Session('ws://127.0.0.1:%s/devtools/page/%s' % (self.chrome.port, target))

    def Close(self):
        self.tab.Close()
        self.chrome.Call('Target.disposeBrowserContext', browserContextId=self.context)


# The stamps of a load, ms from the navigation's start: the steps above,
# the arrival of the script and the WebAssembly, the first clear and the
# frame that presents it.
STAMPS = '''(function () {
  var stamps = Object.assign({}, window.benchStamps);
  performance.getEntriesByType('resource').forEach(function (entry) {
    var kind = /\\.wasm$/.test(entry.name) ? 'WebAssembly' : /\\.js$/.test(entry.name) ? 'script' : '';
    if (kind) stamps[kind + ' arrived'] = entry.responseEnd;
  });
  stamps['first clear'] = window.benchFirstClear;
  stamps['frame presented'] = window.benchFirstFrame;
  return stamps;
})()'''


def FirstFrame(visit, address, page):
    time.sleep(SETTLE)
    visit.tab.Call('Page.navigate', url=address + page)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        if visit.tab.Evaluate('window.benchFirstFrame') is not None:
            return visit.tab.Evaluate(STAMPS)
        time.sleep(0.02)
    raise RuntimeError('%s presented no frame' % page)


def FramesPerSecond(tab, window):
    time.sleep(0.3)
    before = tab.Evaluate('window.benchFrames')
    time.sleep(window)
    return (tab.Evaluate('window.benchFrames') - before) / window


def Load(chrome, address, page, window=0):
    """The load's stamps, and the frames per second over `window` after, if
    any."""
    visit = Visit(chrome)
    try:
        stamps = FirstFrame(visit, address, page)
        return stamps, FramesPerSecond(visit.tab, window) if window else None
    finally:
        visit.Close()


def HiddenFrames(chrome, address):
    """Frames vantrel's page draws while another tab is in front."""
    visit = Visit(chrome)
    try:
        FirstFrame(visit, address, PAGES['vantrel'])
        other = visit.Open()
        other.Call('Page.bringToFront')
        while visit.tab.Evaluate('document.visibilityState') != 'hidden':
            time.sleep(0.02)
        time.sleep(0.2)
        before = visit.tab.Evaluate('window.benchFrames')
        time.sleep(1.0)
        hidden = visit.tab.Evaluate('window.benchFrames') - before
        other.Close()
        return hidden
    finally:
        visit.Close()


def Bytes(build, page):
    """What a server sends for the page: the page, its script and its
    WebAssembly, each compressed with gzip."""
    base = os.path.join(build, page)[:-len('.html')]
    total = 0
    for path in (base + '.html', base + '.js', base + '.wasm'):
        if os.path.exists(path):
            with open(path, 'rb') as sent:
                total += len(gzip.compress(sent.read(), 6))
    return total


def BrowserSession(chrome):
    """The browser's own session, which makes and ends browser contexts."""
    with open(os.path.join(chrome.profile, 'DevToolsActivePort')) as active:
        port, path = active.read().split()[:2]
    session = Session('ws://127.0.0.1:%s%s' % (port, path))
    session.port = port
    return session


def Measure(chrome, address, rounds, window, shuffle):
    """Every page's loads' stamps, by name, and the frames per second of
    those whose rate is compared."""
    loads = {name: [] for name in PAGES}
    fps = {name: [] for name in ('vantrel', 'raw WebGL')}
    # Each page once first, uncounted: the first page a fresh browser opens
    # pays for the browser's own start, and the first of each kind for the
    # browser's first use of what it needs.
    names = list(PAGES)
    shuffle(names)
    for name in names:
        Load(chrome, address, PAGES[name])
    for turn in range(rounds):
        shuffle(names)
        for name in names:
            stamps, rate = Load(chrome, address, PAGES[name], window if name in fps else 0)
            loads[name].append(stamps)
            if rate is not None:
                fps[name].append(rate)
        print('round %d of %d: %s' % (turn + 1, rounds, ', '.join(
            '%s %.1f' % (name, loads[name][-1]['frame presented']) for name in PAGES)),
              file=sys.stderr)
    return loads, fps


def Quartiles(values):
    first, median, third = statistics.quantiles(values, n=4) if len(values) > 1 else values * 3
    return first, median, third


def Ratio(loads, name, against):
    """The median's ratio, and the quartiles of the rounds' own ratios."""
    frames = {key: [stamps['frame presented'] for stamps in loads[key]]
              for key in (name, against)}
    own = [a / b for a, b in zip(frames[name], frames[against])]
    first, _, third = Quartiles(own)
    return '%.2fx (%.1f / %.1f ms; by round %.2f-%.2f)' % (
        statistics.median(frames[name]) / statistics.median(frames[against]),
        statistics.median(frames[name]), statistics.median(frames[against]), first, third)


def Print(loads, fps, sent, hidden):
    print('first frame presented, vantrel:')
    print('  x tuned floor: %s (at most 1.10x)' % Ratio(loads, 'vantrel', 'tuned floor'))
    print('  x bare SDL 1.2 on Emscripten\'s page: %s (at most 0.5x)' % Ratio(
        loads, 'vantrel', 'bare SDL 1.2'))
    for other in ('raw WebGL', 'GLFW port', "bare SDL 1.2, vantrel's page"):
        print('  x %s: %s' % (other, Ratio(loads, 'vantrel', other)))
    print('where the time goes: each step, ms from the navigation, median (quartiles)')
    for name, times in loads.items():
        steps = sorted(set().union(*times), key=lambda step: statistics.median(
            [stamps[step] for stamps in times if stamps.get(step) is not None]))
        print('  %s:' % name)
        for step in steps:
            first, median, third = Quartiles(
                [stamps[step] for stamps in times if stamps.get(step) is not None])
            print('    %s %.1f (%.1f-%.1f)' % (step, median, first, third))
    rate = {name: statistics.median(values) for name, values in fps.items()}
    print('frames per second: vantrel %.1f, raw WebGL %.1f: %.3fx (at least 0.97x)' % (
        rate['vantrel'], rate['raw WebGL'], rate['vantrel'] / rate['raw WebGL']))
    print('bytes sent: vantrel %d, bare SDL 1.2 %d: %.3fx (at most 1.10x)' % (
        sent[0], sent[1], sent[0] / sent[1]))
    print('frames drawn while hidden: %d (0)' % hidden)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--build', required=True)
    parser.add_argument('--rounds', type=int, default=20)
    parser.add_argument('--window', type=float, default=3.0)
    parser.add_argument('--seed', type=int, default=None)
    options = parser.parse_args()
    seed = options.seed if options.seed is not None else random.SystemRandom().randrange(10**6)
    print('order: seed %d' % seed, file=sys.stderr)
    chrome = browser.Browser()
    try:
        session = BrowserSession(chrome)
        with browser.Served(options.build) as address:
            loads, fps = Measure(session, address, options.rounds, options.window,
                                 random.Random(seed).shuffle)
            hidden = HiddenFrames(session, address)
        session.Close()
    finally:
        chrome.Close()
    sent = (Bytes(options.build, PAGES['vantrel']),
            Bytes(options.build, PAGES["bare SDL 1.2, vantrel's page"]))
    print('%d rounds, each page in a fresh browser context, in another order each round '
          '(seed %d)' % (options.rounds, seed))
    Print(loads, fps, sent, hidden)
    return 0


if __name__ == '__main__':
    sys.exit(main())
