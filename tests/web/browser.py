"""Headless Chromium driven over the DevTools protocol, showing pages served
from a build folder on 127.0.0.1, for the web build's tests and scripts/run.

Everything it starts (the server's thread, the browser with its private
profile) it ends itself: the browser by the process group of the one process
it started."""

import base64
import contextlib
import functools
import http.server
import json
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket

# WebGL in a headless browser, on SwiftShader: no GPU, no display.
WEBGL_FLAGS = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader']


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{'.wasm': 'application/wasm', '.js': 'text/javascript'})

    def log_message(self, *args):
        pass


@contextlib.contextmanager
def Served(folder):
    """Serves folder on 127.0.0.1, on a port the system picks; yields the
    address of its root."""
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield 'http://127.0.0.1:%d/' % server.server_address[1]
    finally:
        server.shutdown()
        server.server_close()
        thread.join()


class Browser:
    """One headless Chromium with a private profile, and a DevTools session
    on its one page."""

    def __init__(self, extra_flags=(), webgl=True, size=(800, 600)):
        self.profile = tempfile.mkdtemp(prefix='vantrel-chromium-')
        flags = ['--headless=new', '--remote-debugging-port=0',
                 '--user-data-dir=' + self.profile, '--no-first-run',
                 '--no-default-browser-check', '--disable-dev-shm-usage',
                 '--disable-background-networking', '--disable-extensions',
                 '--window-size=%d,%d' % size, '--hide-scrollbars', '--mute-audio']
        flags += WEBGL_FLAGS if webgl else ['--disable-webgl', '--disable-3d-apis']
        if os.geteuid() == 0:
            flags.append('--no-sandbox')  # Chromium's sandbox refuses root
        self.log = open(os.path.join(self.profile, 'browser.log'), 'wb')
        self.process = subprocess.Popen(
            [shutil.which('chromium') or 'chromium'] + flags + list(extra_flags) + ['about:blank'],
            stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)
        self.pid = self.process.pid
        self.next_id = 0
        self.events = []
        self.socket = None
        try:
            self._Connect()
        except BaseException:
            self.Close()
            raise

    def _Connect(self):
        # The browser writes the port it listens on into the profile.
        port_file = os.path.join(self.profile, 'DevToolsActivePort')
        deadline = time.monotonic() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError('Chromium did not start: ' + self.Log())
            time.sleep(0.05)
        port = open(port_file).read().split()[0]
        self.socket = websocket.create_connection(self._PageSocket(port), timeout=30)
        self.Call('Page.enable')
        self.Call('Runtime.enable')

    def _PageSocket(self, port):
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            with urllib.request.urlopen('http://127.0.0.1:%s/json/list' % port) as answer:
                pages = [t for t in json.load(answer) if t['type'] == 'page']
            if pages:
                return pages[0]['webSocketDebuggerUrl']
            time.sleep(0.05)
        raise RuntimeError('Chromium opened no page')

    def Log(self):
        self.log.flush()
        with open(os.path.join(self.profile, 'browser.log'), 'rb') as log:
            return log.read().decode(errors='replace')[-4000:]

    def Call(self, method, **params):
        self.next_id += 1
        ask = self.next_id
        self.socket.send(json.dumps({'id': ask, 'method': method, 'params': params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get('id') == ask:
                if 'error' in message:
                    raise RuntimeError('%s: %s' % (method, message['error']))
                return message.get('result', {})
            if 'method' in message:
                self.events.append(message)

    def Evaluate(self, expression):
        answer = self.Call('Runtime.evaluate', expression=expression, returnByValue=True,
                           awaitPromise=True, userGesture=True)
        if 'exceptionDetails' in answer:
            raise RuntimeError('%s: %s' % (expression, answer['exceptionDetails']))
        return answer['result'].get('value')

    def ConsoleLines(self):
        """What the page wrote to its console so far."""
        self.Evaluate('0')  # takes in the events sent meanwhile
        lines = []
        for event in self.events:
            if event['method'] == 'Runtime.consoleAPICalled':
                lines.append(' '.join(str(a.get('value', a.get('description', '')))
                                      for a in event['params']['args']))
        return lines

    def SaveScreenshot(self, path):
        shot = self.Call('Page.captureScreenshot', format='png')
        with open(path, 'wb') as saved:
            saved.write(base64.b64decode(shot['data']))

    def Close(self):
        if self.socket:
            with contextlib.suppress(Exception):
                self.socket.close()
        if self.process.poll() is None:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(self.pid, signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.pid, signal.SIGKILL)
                self.process.wait()
        # The browser's helpers share its process group.
        with contextlib.suppress(ProcessLookupError):
            os.killpg(self.pid, signal.SIGKILL)
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)
