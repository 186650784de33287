#!/usr/bin/python3
"""The web build's tests: each program's page in headless Chromium.

web_test.py --build BUILD CASE runs one case on the pages of the web build
in BUILD (its programs/ list says where each program is); --list names the
cases. Every wait is bounded; the browser and the server end with the case."""

import argparse
import base64
import io
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

# Counts the frames drawn (each program clears its buffer once a frame) and
# the browser's animation frames, and keeps the last viewport set, from
# before the page's own scripts run.
WATCH = '''
window.vantrelFrames = 0;
window.vantrelAnimationFrames = 0;
window.vantrelViewport = null;
(function () {
  const request = window.requestAnimationFrame;
  window.requestAnimationFrame = function (callback) {
    return request.call(window, function (time) { window.vantrelAnimationFrames++; callback(time); });
  };
  const gl = WebGLRenderingContext.prototype;
  const clear = gl.clear, viewport = gl.viewport;
  // Every frame clears its buffer; a count of clears is one of frames.
  gl.clear = function (mask) { window.vantrelFrames++; return clear.call(this, mask); };
  gl.viewport = function (x, y, w, h) {
    window.vantrelViewport = [x, y, w, h];
    return viewport.call(this, x, y, w, h);
  };
})();
'''

KEYS = {'Escape': 27, 'F1': 112, 'a': 65, 'A': 65}


class Page:
    def __init__(self, tab, build, root):
        self.tab, self.build, self.root = tab, build, root
        self.tab.Call('Page.addScriptToEvaluateOnNewDocument', source=WATCH)

    def Open(self, program, query=''):
        with open(os.path.join(self.build, 'programs', program)) as written:
            script = written.readline().strip()
        page = os.path.relpath(os.path.join(os.path.dirname(script), program + '.html'), self.build)
        self.tab.Call('Page.navigate', url=self.root + page + query)
        self.Await('window.vantrelFrames > 2 || window.vantrelExitStatus !== undefined',
                   'the first frames')

    def Await(self, condition, what, seconds=20):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            met, failed = self.tab.Evaluate('[!!(%s), window.vantrelExitStatus === "abort"]' %
                                            condition)
            if met:
                return
            # A program that failed draws no more: nothing else will come.
            if failed:
                raise AssertionError('no %s: the program ended abnormally; the page says: %r' %
                                     (what, self.Status()))
            time.sleep(0.05)
        raise AssertionError('no %s within %d s; the page says: %r' %
                             (what, seconds, self.Status()))

    def Value(self, expression):
        return self.tab.Evaluate(expression)

    def Status(self):
        return self.Value('document.getElementById("status").textContent')

    def Frames(self):
        return self.Value('window.vantrelFrames')

    def Shot(self):
        # Here, not at the top: the cases that read no picture, and the
        # lists of cases, run without PIL.
        from PIL import Image
        shot = self.tab.Call('Page.captureScreenshot', format='png')
        return Image.open(io.BytesIO(base64.b64decode(shot['data']))).convert('RGB')

    def Key(self, key, hold=0.05, up=True):
        code = KEYS[key] if key in KEYS else ord(key.upper())
        text = key if len(key) == 1 else ''
        self.tab.Call('Input.dispatchKeyEvent', type='keyDown' if text else 'rawKeyDown',
                      key=key, code='Key' + key.upper() if text else key, text=text,
                      windowsVirtualKeyCode=code, nativeVirtualKeyCode=code)
        if up:
            time.sleep(hold)
            self.tab.Call('Input.dispatchKeyEvent', type='keyUp', key=key,
                          code='Key' + key.upper() if text else key,
                          windowsVirtualKeyCode=code, nativeVirtualKeyCode=code)

    def Shape(self, width, height, ratio=1):
        self.tab.Call('Emulation.setDeviceMetricsOverride', width=width, height=height,
                      deviceScaleFactor=ratio, mobile=False)
        self.AwaitViewport(width * ratio, height * ratio)

    def AwaitViewport(self, width, height):
        self.Await('(v => v && v[2] == %d && v[3] == %d)(window.vantrelViewport)' % (width, height),
                   'viewport of %dx%d' % (width, height))

    def Console(self):
        return self.tab.ConsoleLines()

    def AwaitLine(self, line, seconds=20):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if line in self.Console():
                return
            time.sleep(0.05)
        raise AssertionError('no line %r on the console: %r' % (line, self.Console()[-10:]))


def Near(pixel, colour, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


def Bounds(image, colour):
    """The box of the pixels near colour: left, top, right, bottom."""
    width, height = image.size
    xs, ys = [], []
    data = image.load()
    for y in range(0, height, 2):
        for x in range(0, width, 2):
            if Near(data[x, y], colour):
                xs.append(x)
                ys.append(y)
    assert xs, 'no pixel near %s' % (colour,)
    return min(xs), min(ys), max(xs), max(ys)


AMBER = (255, 160, 30)

# The cases of one program's pages, and the skeleton's, which every
# program made from it passes whatever it draws (the test kit runs them on
# any program: --program).
CASES = {}
SKELETON_CASES = {}
# The cases that read the page's picture, which need PIL.
PICTURE_CASES = set()


def Case(function):
    CASES[function.__name__] = function
    return function


def PictureCase(function):
    PICTURE_CASES.add(function.__name__)
    return Case(function)


def SkeletonCase(function):
    SKELETON_CASES[function.__name__] = function
    return function


@PictureCase
def VantrelDrawsOpaqueBlackCaptionedVantrel0(page):
    page.Open('vantrel')
    assert page.Value('document.title') == 'Vantrel 0', page.Value('document.title')
    assert page.Frames() > 0
    # The page behind is white: black on the screen is the canvas's own.
    page.Value('document.body.style.background = "#fff"')
    assert page.Value('Module.canvas.getContext("webgl").getContextAttributes().alpha') is False
    page.Shape(640, 480)
    shot = page.Shot()
    assert all(Near(p, (0, 0, 0), 0) for p in shot.getdata()), shot.getextrema()


@Case
def TheDeclaredSettingsAreWebGlsContextAttributes(page):
    attributes = 'Module.canvas.getContext("webgl").getContextAttributes()'
    for program, depth, antialias in [('vantrel', True, False), ('vantrel-web-probe', False, True)]:
        page.Open(program)
        got = page.Value('(a => [a.depth, a.antialias, a.alpha])(%s)' % attributes)
        assert got == [depth, antialias, False], (program, got)


@Case
def ARunsOwnSettingsAreWebGlsContextAttributes(page):
    # A run that asks for other settings than its declaration gets them,
    # on the page's canvas, drawn and taking the keys.
    page.Open('vantrel-web-probe', '?depth')
    got = page.Value('(a => [a.depth, a.antialias])(Module.canvas.getContext("webgl").'
                     'getContextAttributes())')
    assert got == [True, False], got
    assert page.Value('document.getElementById("canvas") === Module.canvas && '
                      'document.activeElement === Module.canvas')
    page.Key('a')
    page.AwaitLine('key down 97 text 97')


@PictureCase
def SquareIsAmberCentredAndSquareAtEveryShape(page):
    page.Open('vantrel-square')
    for width, height, ratio in [(640, 480, 1), (900, 300, 1), (300, 700, 1), (500, 400, 2)]:
        page.Shape(width, height, ratio)
        page.Await('window.vantrelFrames > 0', 'a frame')
        time.sleep(0.2)
        shot = page.Shot()
        assert shot.size == (width * ratio, height * ratio), (shot.size, width, height, ratio)
        left, top, right, bottom = Bounds(shot, AMBER)
        side = min(width, height) * ratio
        assert abs((right - left) - (bottom - top)) <= 4, (left, top, right, bottom)
        assert abs((left + right) / 2 - width * ratio / 2) <= 4, (left, right, width)
        assert abs((top + bottom) / 2 - height * ratio / 2) <= 4, (top, bottom, height)
        assert 0.2 * side < right - left < 0.9 * side, (left, right, side)
        # Sharp at a ratio of 2: the buffer has the screen's pixels.
        assert page.Value('[Module.canvas.width, Module.canvas.height]') == [width * ratio,
                                                                                height * ratio]


@PictureCase
def ShaderDrawsItsTriangle(page):
    page.Open('vantrel-shader')
    page.Shape(640, 480)
    time.sleep(0.2)
    shot = page.Shot()
    for colour in [(230, 20, 20), (20, 230, 20), (20, 20, 230)]:
        Bounds(shot, colour)
    assert 'ended' not in page.Status(), page.Status()


@SkeletonCase
def CaptionIsTheTitle(page, program):
    page.Open(program.name)
    assert page.Value('document.title') == program.caption, page.Value('document.title')


@SkeletonCase
def EscapeEndsWithStatus0AndDrawingStops(page, program):
    page.Open(program.name)
    page.Key('Escape')
    page.Await('window.vantrelExitStatus === 0', 'end with status 0')
    assert '%s ended with status 0' % program.name in page.Status(), page.Status()
    frames = page.Frames()
    time.sleep(0.5)
    assert page.Frames() == frames, 'drew on after the end'


@Case
def EscapeRunsStopApp(page):
    page.Open('vantrel-web-probe')
    page.Key('Escape')
    page.Await('window.vantrelExitStatus === 0', 'end with status 0')
    assert 'stopped' in page.Console(), page.Console()


# What the program prints, the lines the page keeps off the console too.
PRINTED = '''
window.vantrelPrinted = [];
(function () {
  var module;
  Object.defineProperty(window, 'Module', {configurable: true, get: function () { return module; },
    set: function (value) {
      if (value === module) return;
      module = value;
      var print = value.print;
      value.print = function (line) { window.vantrelPrinted.push(line); return print(line); };
    }});
})();
'''


@Case
def SdlQuitRunsAtTheEnd(page):
    page.tab.Call('Page.addScriptToEvaluateOnNewDocument', source=PRINTED)
    page.Open('vantrel-web-probe')
    page.Key('Escape')
    page.Await('window.vantrelExitStatus === 0', 'end with status 0')
    # The browser's SDL tells of its SDL_Quit on standard output.
    page.Await('window.vantrelPrinted.includes("SDL_Quit called (and ignored)")', 'SDL_Quit')
    printed = page.Value('window.vantrelPrinted')
    assert printed.index('stopped') < printed.index('SDL_Quit called (and ignored)'), printed


@Case
def AQuickTapBetweenSlowFramesIsNotLost(page):
    page.Open('vantrel-web-probe', '?slow')
    page.AwaitLine('argument 1: slow')
    page.Key('a', hold=0.012)
    page.AwaitLine('key down 97 text 97')
    page.AwaitLine('key up 97 text 97')
    page.Key('Escape', hold=0.012)
    page.Await('window.vantrelExitStatus === 0', 'end with status 0 after a 12 ms Escape')


@SkeletonCase
def F1EntersFullscreenAndLeavesIt(page, program):
    page.Open(program.name)
    page.Key('F1')
    page.Await('document.fullscreenElement === Module.canvas', 'fullscreen canvas')
    page.Key('F1')
    page.Await('document.fullscreenElement === null', 'way back from fullscreen')
    assert 'Unable' not in page.Status(), page.Status()


def Limited(limits, width, height):
    """The size nearest width x height that a program's size limits and
    shape allow: within them, and at the shape the largest inside it."""
    low_w, low_h, high_w, high_h, across, up = limits
    high_w, high_h = high_w or 1 << 30, high_h or 1 << 30
    width, height = min(max(width, low_w), high_w), min(max(height, low_h), high_h)
    if across:
        shaped_low = max(low_w, -(-low_h * across // up))
        shaped_high = min(high_w, high_h * across // up)
        width = min(max(min(width, height * across // up), shaped_low), max(shaped_low, shaped_high))
        height = (width * up + across // 2) // across
    return width, height


def AwaitCanvasPlaced(page, limits, what):
    """The canvas is the page's size where the program declares no limits,
    and otherwise the nearest they allow, centred on the page; its buffer
    has the size it shows."""
    width, height = Limited(limits, *page.Value('[innerWidth, innerHeight]'))
    page.Await('(c => c.clientWidth == %d && c.clientHeight == %d && c.width == %d && '
               'c.height == %d && Math.abs(c.getBoundingClientRect().left - '
               'Math.max(0, (innerWidth - %d) / 2)) <= 1)(Module.canvas)'
               % (width, height, width, height, width), '%dx%d canvas %s' % (width, height, what))


@SkeletonCase
def ResizingTheWindowResizesTheCanvas(page, program):
    page.Open(program.name)
    window = page.tab.Call('Browser.getWindowForTarget')['windowId']
    for width, height in [(700, 500), (420, 760)]:
        page.tab.Call('Browser.setWindowBounds', windowId=window,
                      bounds={'width': width, 'height': height})
        page.Await('innerWidth == %d' % width, 'window %d wide' % width)
        AwaitCanvasPlaced(page, program.limits, 'in a window %d wide' % width)


# The program of tests/e2e/limits_program: between 400x300 and 1200x900 at
# 4:3; S makes it square and at least 300x300, F frees it.
WEB_LIMITS = (400, 300, 1200, 900, 4, 3)


@Case
def TheCanvasKeepsItsLimitsAndShapeInsideThePageAndThroughFullscreen(page):
    page.Open('vantrel-web-limits')
    for width, height in [(700, 500), (300, 200), (1600, 1000), (500, 900)]:
        page.tab.Call('Emulation.setDeviceMetricsOverride', width=width, height=height,
                      deviceScaleFactor=1, mobile=False)
        AwaitCanvasPlaced(page, WEB_LIMITS, 'in a %dx%d page' % (width, height))
        page.AwaitViewport(*Limited(WEB_LIMITS, width, height))
    page.Key('F1')
    page.Await('document.fullscreenElement === Module.canvas && '
               'Module.canvas.clientWidth == innerWidth', 'canvas covering the screen')
    page.Key('F1')
    page.Await('document.fullscreenElement === null', 'way back from fullscreen')
    AwaitCanvasPlaced(page, WEB_LIMITS, 'back from fullscreen')
    # The calls, at run time.
    page.Key('s')
    AwaitCanvasPlaced(page, (300, 300, 0, 0, 1, 1), 'made square')
    page.Key('f')
    AwaitCanvasPlaced(page, (0, 0, 0, 0, 0, 0), 'freed of its limits')


@Case
def ResizingTheWindowResizesTheViewport(page):
    page.Open('vantrel-web-probe')
    window = page.tab.Call('Browser.getWindowForTarget')['windowId']
    for width, height in [(700, 500), (420, 760)]:
        page.tab.Call('Browser.setWindowBounds', windowId=window,
                      bounds={'width': width, 'height': height})
        page.Await('innerWidth == %d' % width, 'window %d wide' % width)
        inner = page.Value('[innerWidth, innerHeight]')
        page.AwaitViewport(*inner)
        page.AwaitLine('viewport %dx%d' % tuple(inner))


@SkeletonCase
def AHiddenPageDrawsNoFrames(page, program):
    page.Open(program.name)
    other = page.tab.Call('Target.createTarget', url='about:blank', newWindow=False,
                          background=False)['targetId']
    page.tab.Call('Target.activateTarget', targetId=other)
    page.Await('document.visibilityState == "hidden"', 'hidden page')
    time.sleep(0.3)
    frames = page.Frames()
    time.sleep(1.0)
    assert page.Frames() == frames, 'drew %d frames hidden' % (page.Frames() - frames)
    page.tab.Call('Target.closeTarget', targetId=other)
    page.tab.Call('Page.bringToFront')
    page.Await('document.visibilityState == "visible"', 'page shown again')
    page.Await('window.vantrelFrames > %d' % (frames + 2), 'frames once shown')


@Case
def AZoomedPageKeepsTheScreensPixels(page):
    # Zoomed, the page has fewer CSS pixels, each of more of the screen's:
    # the buffer keeps the screen's pixels, at ratios that are not whole.
    page.Open('vantrel-web-probe')
    for width, height, zoom in [(640, 480, 1), (512, 384, 1.25), (400, 300, 1.5), (320, 240, 2)]:
        page.Shape(width, height, zoom)
        page.AwaitLine('viewport %dx%d' % (width * zoom, height * zoom))
        assert page.Value('[Module.canvas.width, Module.canvas.height]') == [width * zoom,
                                                                             height * zoom]


@Case
def AHiddenPageRunsNoScript(page):
    page.Open('vantrel-web-probe')
    page.tab.Call('Performance.enable')
    other = page.tab.Call('Target.createTarget', url='about:blank')['targetId']
    page.tab.Call('Target.activateTarget', targetId=other)
    page.Await('document.visibilityState == "hidden"', 'hidden page')
    time.sleep(0.3)

    def ScriptSeconds():
        metrics = page.tab.Call('Performance.getMetrics')['metrics']
        return next(m['value'] for m in metrics if m['name'] == 'ScriptDuration')
    before = ScriptSeconds()
    time.sleep(2.0)
    # What the test's own questions cost the page, and nothing of the
    # program's: it ran some 120 frames' worth in those 2 s when shown.
    assert ScriptSeconds() - before < 0.02, 'script ran %.3f s hidden' % (ScriptSeconds() - before)
    page.tab.Call('Target.closeTarget', targetId=other)


@Case
def ASwapIntervalOfTwoDrawsOnEverySecondFrame(page):
    for query, share in [('', 1.0), ('?swap2', 0.5)]:
        page.Open('vantrel-web-probe', query)
        before = page.Value('[window.vantrelFrames, window.vantrelAnimationFrames]')
        time.sleep(1.0)
        after = page.Value('[window.vantrelFrames, window.vantrelAnimationFrames]')
        frames, browsers = after[0] - before[0], after[1] - before[1]
        assert browsers > 10, browsers
        assert abs(frames / browsers - share) < 0.15, (query, frames, browsers)


@Case
def OnEventHearsThePageHiddenAndShown(page):
    page.Open('vantrel-web-probe')
    other = page.tab.Call('Target.createTarget', url='about:blank')['targetId']
    page.tab.Call('Target.activateTarget', targetId=other)
    page.Await('document.visibilityState == "hidden"', 'hidden page')
    page.tab.Call('Target.closeTarget', targetId=other)
    page.tab.Call('Page.bringToFront')
    page.AwaitLine('active state 4 gain 0')
    page.AwaitLine('active state 4 gain 1')


@SkeletonCase
def WithoutWebGlTheLineAndStatus1(page, program):
    page.Open(program.name)
    line = 'Unable to open screen surface: this browser gives the page no WebGL'
    page.Await('window.vantrelExitStatus === 1', 'end with status 1')
    assert line in page.Status(), page.Status()
    assert line in page.Console(), page.Console()


WITHOUT_WEBGL = {'WithoutWebGlTheLineAndStatus1'}


@Case
def WhatAHookThrowsEndsTheProgramOnThePage(page):
    for where, text in [('start', 'Error: thrown by the probe'),
                        ('frame', 'an uncaught C++ exception (St13runtime_error)'),
                        ('abort', 'abort()'),
                        ('key', 'RuntimeError: unreachable')]:
        page.Open('vantrel-web-probe', '?throw=' + where)
        if where == 'key':
            page.Key('a')
        page.Await('window.vantrelExitStatus !== undefined', 'end after a throw in ' + where)
        line = 'vantrel-web-probe ended abnormally: ' + text
        assert page.Value('window.vantrelExitStatus') == 'abort', (where, page.Status())
        assert line in page.Status(), (where, page.Status())
        assert page.Status().count('ended abnormally') == 1, (where, page.Status())
        frames = page.Frames()
        time.sleep(0.3)
        assert page.Frames() == frames, 'drew on after a throw in ' + where
        # The kit's checks, waiting for anything more, say what the page said.
        try:
            page.Await('false', 'frames after the end', seconds=5)
        except AssertionError as failure:
            assert line in str(failure), failure
        else:
            raise AssertionError('waited on after a throw in ' + where)


GROUND = (13, 26, 77)
EMULATION = "Emscripten's emulation of OpenGL 1.1"


@PictureCase
def LegacyGlDrawsWhatTheEmulationCanAndTellsWhatItCannot(page):
    # The square drawn each way: what the page then shows in its middle and
    # at its corner, and what it says.
    wrong = ("glBegin(GL_QUADS): a vertex given by glVertex after a first given by %s, glVertex: "
             + EMULATION + " draws it wrong; give every vertex the same calls in the same order "
             "(a colour that stays goes before glBegin)")
    polygon = ('vantrel-legacy-gl ended abnormally: glBegin(GL_POLYGON) is not in ' + EMULATION +
               ' ("unsupported immediate mode 9"): draw it as GL_TRIANGLE_FAN, if it is convex')
    lost = ('glNormal outside glBegin and glEnd is lost: ' + EMULATION +
            ' takes it only inside, for every vertex')
    for way, middle, said in [('plain', AMBER, ''), ('every', AMBER, ''),
                              ('lit', (214, 214, 214), ''), ('litoutside', None, lost),
                              ('normal', None, wrong % 'glNormal'),
                              ('colour', None, wrong % 'glColor'), ('polygon', None, polygon)]:
        page.Open('vantrel-legacy-gl', '?' + way)
        page.Shape(640, 480)
        time.sleep(0.2)
        assert page.Status() == said, (way, page.Status())
        if middle:
            shot = page.Shot()
            assert Near(shot.getpixel((320, 240)), middle), (way, shot.getpixel((320, 240)))
            assert Near(shot.getpixel((2, 2)), GROUND), (way, shot.getpixel((2, 2)))


@PictureCase
def ADeclaredPictureTheProgramDoesNotShowFails(page):
    # A page of another colour than declared, as it opens and after a resize.
    for name, declared, seen in [('vantrel', '50%,50% 255,153,26', '(0, 0, 0)'),
                                 ('vantrel-square', '900x300 2,2 255,153,26', 'at 900x300')]:
        program = Program(page.build, name, picture=[declared])
        try:
            ShowsTheDeclaredPicture(page, program)
        except AssertionError as failure:
            assert repr(declared) in str(failure) and seen in str(failure), failure
        else:
            raise AssertionError('%s passed the picture check %r' % (name, declared))


@Case
def AKeyPressTheProgramMakesUpReachesIt(page):
    # Its key-down finds the key up in the keyboard's state: the key-up
    # behind it in the queue says it was pressed.
    page.Open('vantrel-web-probe', '?madeup')
    page.AwaitLine('key down 98 text 0')
    page.AwaitLine('key up 98 text 0')
    assert 'ended' not in page.Status(), page.Status()


@Case
def OnEventSeesKeysDownAndUpWithTextAndTheQueryAsArguments(page):
    page.Open('vantrel-web-probe', '?one&two+words')
    page.AwaitLine('argument 1: one')
    page.AwaitLine('argument 2: two words')
    page.Key('a')
    page.AwaitLine('key down 97 text 97')
    page.AwaitLine('key up 97 text 97')
    page.Key('F1')
    page.AwaitLine('key down %d text 0' % (58 | 1 << 10))


@Case
def SdlErrorTextIsFormattedAsSdlDoes(page):
    page.Open('vantrel-web-probe', '?errors')
    # Widths and flags are left out, as SDL 1.2 leaves them.
    for text in ['text, -42, 7, 4000000000, (null)', 'ff FF 10 z 0x0 %',
                 '1.500000 -3.142 1000.0 7', '12|ab|-9000000000|70000|4|44',
                 '123456789012.345001|10000000000000000000.00']:
        page.AwaitLine('error text: ' + text)


@Case
def AProgramsFilesAreWrittenAndRead(page):
    # The file system is on the page of a program that uses files.
    page.Open('vantrel-web-probe', '?files')
    page.AwaitLine('file: written and read back')


@Case
def EveryWayToAnExtensionFindsItWorking(page):
    # Each on a page of its own, as the first use of the context's
    # extensions: reading them, asking for one, calling an extension's
    # function, or handing a core function an extension's type.
    for way in ['string', 'enable', 'function', 'type']:
        page.Open('vantrel-web-probe', '?extensions=' + way)
        page.AwaitLine('extension %s: works' % way)


@Case
def TheProgramInCRunsAndTakesKeys(page):
    page.Open('vantrel-options')
    page.AwaitLine('stencil 8')
    page.Key('a')
    page.AwaitLine('down 97')
    page.AwaitLine('up 97')
    page.Key('q')
    page.Await('window.vantrelExitStatus === 0', 'end with status 0 on q')


class Program:
    def __init__(self, build, name, caption=None, size='640x480', picture=(),
                 limits=(0, 0, 0, 0, 0, 0)):
        with open(os.path.join(build, 'programs', name)) as written:
            written.readline()
            self.name, self.caption = name, caption or written.readline().rstrip('\n')
        self.size = tuple(int(n) for n in size.split('x'))
        self.picture = list(picture)
        self.limits = limits


PICTURE_CHECK = re.compile(r'^(?:(\d+)x(\d+) )?(\d+)(%?),(\d+)(%?) (\d+),(\d+),(\d+)(?:~(\d+))?$')


def ParsePictureCheck(declared, first_size):
    """"[WxH] X,Y R,G,B[~T]" as the test kit's PICTURE has it: the size (the
    first unless given), the point (in pixels, or in percent of the size),
    the colour and how far each channel may be from it."""
    part = PICTURE_CHECK.match(declared)
    assert part, 'the picture check %r is not [WxH] X,Y R,G,B[~T]' % declared
    width, height = (int(part[1]), int(part[2])) if part[1] else first_size

    def Coordinate(number, percent, size):
        value = int(number) * size // 100 if percent else int(number)
        return max(0, min(value, size - 1))
    x, y = Coordinate(part[3], part[4], width), Coordinate(part[5], part[6], height)
    return (width, height), x, y, tuple(int(part[n]) for n in (7, 8, 9)), int(part[10] or 8)


@SkeletonCase
def ShowsTheDeclaredPicture(page, program):
    # The page at the program's first size, then at each size a check
    # names, as the desktop's window is resized.
    page.Open(program.name)
    # The status line, where the program prints, would cover the canvas.
    page.Value('document.getElementById("status").style.visibility = "hidden"')
    for declared in program.picture:
        (width, height), x, y, colour, tolerance = ParsePictureCheck(declared, program.size)
        page.Shape(width, height)
        deadline = time.monotonic() + 10
        while True:
            seen = page.Shot().getpixel((x, y))
            if Near(seen, colour, tolerance):
                break
            if time.monotonic() > deadline or page.Value('window.vantrelExitStatus !== undefined'):
                raise AssertionError('%r: at %dx%d the pixel at %d,%d is %s; the page says: %r' %
                                     (declared, width, height, x, y, seen, page.Status()))
            time.sleep(0.1)


def SizeLimits(options):
    """The size limits and shape declared with the program (WxH, WxH, W:H,
    each empty for none), as the six numbers Limited takes."""
    numbers = []
    for text, between in [(options.min_size, 'x'), (options.max_size, 'x'),
                          (options.aspect_ratio, ':')]:
        numbers += [int(n) for n in text.split(between)] if text else [0, 0]
    return tuple(numbers)


@Case
def OnEventSeesButtonsMotionAndResize(page):
    page.Open('vantrel-web-probe')
    page.Shape(400, 300, 2)
    page.AwaitLine('resize 800x600')

    def Mouse(kind, x, y, buttons):
        page.tab.Call('Input.dispatchMouseEvent', type=kind, x=x, y=y, button='left',
                      buttons=buttons, clickCount=1 if kind != 'mouseMoved' else 0)
    Mouse('mouseMoved', 100, 50, 0)
    Mouse('mousePressed', 100, 50, 1)
    Mouse('mouseMoved', 110, 60, 1)
    Mouse('mouseReleased', 110, 60, 0)
    # In the drawing buffer's pixels, as the picture is.
    page.AwaitLine('button down 1 at 200,100')
    page.AwaitLine('motion to 220,120 buttons 1')
    page.AwaitLine('drag 20,20')
    page.AwaitLine('button up 1 at 220,120')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--build')
    parser.add_argument('--program', help='runs a skeleton case on this program')
    parser.add_argument('--caption', help='the title expected, the declared caption unless given')
    parser.add_argument('--size', default='640x480', help='the first size declared, WxH')
    parser.add_argument('--picture', action='append', default=[],
                        help='a check of the declared picture, "[WxH] X,Y R,G,B[~T]"')
    for limit in ['--min-size', '--max-size', '--aspect-ratio']:
        parser.add_argument(limit, default='', help='declared with the program, empty for none')
    parser.add_argument('--list', action='store_true')
    parser.add_argument('--list-skeleton', action='store_true')
    parser.add_argument('--list-pictures', action='store_true',
                        help='names the cases that read the picture (with PIL)')
    parser.add_argument('case', nargs='?')
    options = parser.parse_args()
    if options.list_pictures:
        print('\n'.join(sorted(PICTURE_CASES)))
        return 0
    if options.list or options.list_skeleton:
        print('\n'.join(SKELETON_CASES if options.list_skeleton else CASES))
        return 0
    tab = browser.Browser(webgl=options.case not in WITHOUT_WEBGL)
    try:
        with browser.Served(options.build) as root:
            page = Page(tab, options.build, root)
            if options.program:
                program = Program(options.build, options.program, options.caption,
                                  options.size, options.picture, SizeLimits(options))
                SKELETON_CASES[options.case](page, program)
            else:
                CASES[options.case](page)
    finally:
        tab.Close()
    print('passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
