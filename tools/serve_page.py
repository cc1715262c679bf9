#!/usr/bin/env python3
"""Serves the built page (a folder of static files) on 127.0.0.1: each file,
or its gzipped copy beside it (NAME.gz) with Content-Encoding: gzip when the
browser accepts gzip, with the right type for .wasm, .js, .css and .svg.
Usage: tools/serve_page.py FOLDER [PORT]   (-h, --help: this text)"""
import functools
import http.server
import os
import sys


def accepts_gzip(header):
    """Whether an Accept-Encoding header takes gzip: named with a q-value above
    0, or, not named, taken by '*' above 0 ("gzip;q=0" refuses it)."""
    named = star = None
    for item in header.split(','):
        coding, *params = [part.strip() for part in item.split(';')]
        q = 1.0
        for param in params:
            key, _, value = param.partition('=')
            if key.strip().lower() == 'q':
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        coding = coding.lower()
        if coding in ('gzip', 'x-gzip'):
            named = q if named is None else max(named, q)
        elif coding == '*':
            star = q
    return named > 0 if named is not None else star is not None and star > 0


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript', '.css': 'text/css',
                      '.svg': 'image/svg+xml', '.html': 'text/html; charset=utf-8',
                      '.webmanifest': 'application/manifest+json'}

    def send_head(self):
        path = self.translate_path(self.path)
        if '\0' in path:  # "%00": no file has such a name, and os would raise
            self.send_error(400, 'Bad path')
            return None
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        zipped = path + '.gz'
        accepts = accepts_gzip(self.headers.get('Accept-Encoding', ''))
        if not accepts or not os.path.isfile(zipped) or not os.path.isfile(path):
            return super().send_head()
        changed = self.date_time_string(int(os.stat(path).st_mtime))
        if self.headers.get('If-Modified-Since') == changed:
            self.send_response(304)
            self.send_header('Last-Modified', changed)
            self.end_headers()
            return None
        try:
            f = open(zipped, 'rb')
        except OSError:
            return super().send_head()
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Last-Modified', changed)
        self.send_header('Content-Encoding', 'gzip')
        self.send_header('Content-Length', str(os.fstat(f.fileno()).st_size))
        self.send_header('Vary', 'Accept-Encoding')
        self.end_headers()
        return f

    def end_headers(self):
        # The offline copy (sw.js) decides what is kept; the browser asks again.
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()


def main():
    args = sys.argv[1:]
    if args and args[0] in ('-h', '--help'):
        print(__doc__.strip())
        return 0
    usage = __doc__.strip().splitlines()[-1]
    if not 1 <= len(args) <= 2 or args[0].startswith('-'):
        print(usage, file=sys.stderr)
        return 2
    if not os.path.isdir(args[0]):
        print(f'serve_page.py: {args[0]}: no such folder\n{usage}', file=sys.stderr)
        return 2
    try:
        port = int(args[1]) if len(args) > 1 else 8000
        if not 0 < port < 65536:
            raise ValueError
    except ValueError:
        print(f'serve_page.py: the port must be a number from 1 to 65535, not {args[1]}\n{usage}', file=sys.stderr)
        return 2
    folder = args[0]
    handler = functools.partial(PageHandler, directory=folder)
    with http.server.ThreadingHTTPServer(('127.0.0.1', port), handler) as server:
        server.serve_forever()
    return 0


if __name__ == '__main__':
    sys.exit(main())
