#!/usr/bin/python3
"""The web benchmark, side by side in one headless Chromium: vantrel's page
against a raw WebGL page that clears the same canvas on every animation
frame, Emscripten's own GLFW port doing the same, a bare SDL 1.2
program built with the skeleton's flags and a minimal Emscripten program
on WebGL alone.

web_bench.py --build BUILD [--rounds N] [--window SECONDS] prints four
figures: frames per second against the raw page, time from navigation to
the first frame against it and against the GLFW peer (and, against the
raw page, the bare program's and a minimal Emscripten program's: the
floors of an SDL program and of any), bytes sent
(compressed as a server would) against the bare program, and frames drawn
while the page is hidden."""

import argparse
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'web'))
import browser  # noqa: E402

# Frames counted by the clears each page makes once a frame, and the time
# of the first from the navigation's start.
WATCH = '''
window.benchFrames = 0;
window.benchFirstFrame = null;
(function () {
  const gl = WebGLRenderingContext.prototype, clear = gl.clear;
  gl.clear = function (mask) {
    if (window.benchFirstFrame === null) window.benchFirstFrame = performance.now();
    window.benchFrames++;
    return clear.call(this, mask);
  };
})();
'''

# How long the blank page is left before each page is opened.
SETTLE = 0.5

PAGES = {
    'vantrel': 'vantrel.html',
    'raw WebGL': 'bench/web/raw_webgl.html',
    'GLFW port': 'bench/web/bench-peer-glfw.html',
    'bare SDL 1.2': 'bench/web/bench-bare-sdl.html',
    'bare Emscripten': 'bench/web/bench-bare-webgl.html',
}


def Open(tab, root, page):
    # From a blank page each time: a navigation's time includes unloading
    # the page before, and each page would pay for another's. The browser
    # goes on ending the page before for a while after the blank page is
    # in: a page opened at once paid for that, and the more for an
    # Emscripten page before it, left just after its first frame.
    tab.Call('Page.navigate', url='about:blank')
    while tab.Evaluate('location.href + document.readyState') != 'about:blankcomplete':
        time.sleep(0.02)
    time.sleep(SETTLE)
    tab.Call('Page.navigate', url=root + page)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        first = tab.Evaluate('window.benchFirstFrame')
        if first is not None:
            return first
        time.sleep(0.02)
    raise RuntimeError('%s drew no frame' % page)


def FramesPerSecond(tab, window):
    time.sleep(0.3)
    before = tab.Evaluate('window.benchFrames')
    time.sleep(window)
    return (tab.Evaluate('window.benchFrames') - before) / window


def HiddenFrames(tab, root):
    Open(tab, root, PAGES['vantrel'])
    other = tab.Call('Target.createTarget', url='about:blank')['targetId']
    tab.Call('Target.activateTarget', targetId=other)
    while tab.Evaluate('document.visibilityState') != 'hidden':
        time.sleep(0.02)
    time.sleep(0.2)
    before = tab.Evaluate('window.benchFrames')
    time.sleep(1.0)
    hidden = tab.Evaluate('window.benchFrames') - before
    tab.Call('Target.closeTarget', targetId=other)
    return hidden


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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--build', required=True)
    parser.add_argument('--rounds', type=int, default=5)
    parser.add_argument('--window', type=float, default=3.0)
    options = parser.parse_args()
    tab = browser.Browser()
    try:
        tab.Call('Page.addScriptToEvaluateOnNewDocument', source=WATCH)
        tab.Call('Network.enable')
        tab.Call('Network.setCacheDisabled', cacheDisabled=True)
        first = {name: [] for name in PAGES}
        fps = {name: [] for name in ('vantrel', 'raw WebGL')}
        with browser.Served(options.build) as root:
            # Each page once first, uncounted: the first page a fresh
            # browser opens pays for its start (450 to 850 ms here, against
            # 50 to 105 for the page right after it), and round one would
            # charge that to its first page.
            for page in PAGES.values():
                Open(tab, root, page)
            # Each round in another order, so that no page always follows
            # the same one.
            order = list(PAGES.items())
            for turn in range(options.rounds):
                for name, page in order[turn % len(order):] + order[:turn % len(order)]:
                    first[name].append(Open(tab, root, page))
                    if name in fps:
                        fps[name].append(FramesPerSecond(tab, options.window))
            hidden = HiddenFrames(tab, root)
    finally:
        tab.Close()
    median = {name: statistics.median(times) for name, times in first.items()}
    rate = {name: statistics.median(values) for name, values in fps.items()}
    sent = {name: Bytes(options.build, PAGES[name]) for name in ('vantrel', 'bare SDL 1.2')}
    print('frames per second: vantrel %.1f, raw WebGL %.1f: %.3fx (at least 0.97x)' % (
        rate['vantrel'], rate['raw WebGL'], rate['vantrel'] / rate['raw WebGL']))
    print('navigation to first frame: vantrel %.1f ms, raw WebGL %.1f ms: %.2fx (at most 1.3x); '
          'GLFW port %.1f ms: %.2fx (below 1)' % (
              median['vantrel'], median['raw WebGL'], median['vantrel'] / median['raw WebGL'],
              median['GLFW port'], median['vantrel'] / median['GLFW port']))
    print('the floors, against the raw page: bare SDL 1.2 %.1f ms: %.2fx; bare Emscripten %.1f ms: %.2fx' % (
        median['bare SDL 1.2'], median['bare SDL 1.2'] / median['raw WebGL'],
        median['bare Emscripten'], median['bare Emscripten'] / median['raw WebGL']))
    print('bytes sent: vantrel %d, bare SDL 1.2 %d: %.3fx (at most 1.10x)' % (
        sent['vantrel'], sent['bare SDL 1.2'], sent['vantrel'] / sent['bare SDL 1.2']))
    print('frames drawn while hidden: %d (0)' % hidden)
    return 0


if __name__ == '__main__':
    sys.exit(main())
