#!/usr/bin/env python3
"""tools/serve_page.py as a browser meets it: the gzipped copy exactly when
Accept-Encoding takes gzip by its q-values, and a bad path ("%00") answered
400 with the server serving on.

Usage: serve_page_test.py SERVE_PAGE"""
import gzip
import http.client
import os
import socket
import subprocess
import sys
import tempfile
import time


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def get(port, path, encoding=None):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=5)
    connection.request("GET", path, headers={"Accept-Encoding": encoding} if encoding is not None else {})
    response = connection.getresponse()
    body = response.read()
    connection.close()
    return response.status, response.getheader("Content-Encoding"), body


def main():
    serve_page = sys.argv[1]
    folder = tempfile.mkdtemp(prefix="life-serve-")
    text = b"let page = 1;\n" * 50
    with open(os.path.join(folder, "page.js"), "wb") as f:
        f.write(text)
    with open(os.path.join(folder, "page.js.gz"), "wb") as f:
        f.write(gzip.compress(text))
    port = free_port()
    server = subprocess.Popen([sys.executable, serve_page, folder, str(port)], stderr=subprocess.PIPE)
    try:
        for _ in range(100):
            try:
                socket.create_connection(("127.0.0.1", port), timeout=0.1).close()
                break
            except OSError:
                time.sleep(0.05)
        cases = [
            ("gzip", True), ("gzip, deflate, br", True), ("deflate, gzip;q=0.5", True), ("GZIP", True),
            ("gzip;q=0", False), ("gzip; q=0.0, deflate", False), ("identity", False), (None, False),
            ("*", True), ("*;q=0", False), ("gzip;q=0, *", False), ("br;q=1, *;q=0.1", True),
            ("gzip;q=nonsense", False),
        ]
        for encoding, gzipped in cases:
            status, coding, body = get(port, "/page.js", encoding)
            if status != 200:
                fail("Accept-Encoding %r: status %d" % (encoding, status))
            got = gzip.decompress(body) if coding == "gzip" else body
            if (coding == "gzip") != gzipped or got != text:
                fail("Accept-Encoding %r: Content-Encoding %r, %d bytes" % (encoding, coding, len(body)))
        for path in ("/page.js%00", "/%00/x", "/page%00.js"):
            status, _, _ = get(port, path, "gzip")
            if status != 400:
                fail("%s: status %d, not 400" % (path, status))
        if get(port, "/page.js", "gzip")[0] != 200:
            fail("the server does not serve after a bad path")
        if server.poll() is not None:
            fail("the server ended")
    finally:
        server.terminate()
        _, err = server.communicate(timeout=5)
    if b"Traceback" in err:
        fail("the server printed a traceback:\n" + err.decode(errors="replace"))
    print("serve_page answers by q-values and refuses bad paths")


main()
