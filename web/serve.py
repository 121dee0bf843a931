#!/usr/bin/env python3
"""Serves the built page on 127.0.0.1: a file's .br or .gz twin made at build time goes out when
the browser accepts it, with the file's own type and an X-Decoded-Length for the loading bar;
an ETag lets a browser that has the file already revalidate it for a "not modified".
  serve.py SITE_DIR [--port N]   (port 0: any free one; the chosen port is printed first)
"""
import argparse
import http.server
import os
import sys

TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
         '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm',
         '.data': 'application/octet-stream', '.json': 'application/manifest+json',
         '.webmanifest': 'application/manifest+json', '.png': 'image/png'}


class Handler(http.server.BaseHTTPRequestHandler):
    site = '.'
    protocol_version = 'HTTP/1.1'

    def do_HEAD(self):
        self.answer(body=False)

    def do_GET(self):
        self.answer(body=True)

    def answer(self, body):
        name = self.path.split('?', 1)[0].split('#', 1)[0]
        if name.endswith('/'):
            name += 'index.html'
        path = os.path.realpath(os.path.join(self.site, name.lstrip('/')))
        if not path.startswith(self.site + os.sep) or not os.path.isfile(path):
            self.send_error(404)
            return
        accepted = [part.split(';')[0].strip() for part in self.headers.get('Accept-Encoding', '').split(',')]
        sent, encoding = path, None
        for suffix, coding in (('.br', 'br'), ('.gz', 'gzip')):
            if coding in accepted and os.path.isfile(path + suffix) and \
                    os.path.getmtime(path + suffix) >= os.path.getmtime(path):
                sent, encoding = path + suffix, coding
                break
        # A browser that has this very file (the service worker's revalidation right after a
        # first visit) is told so instead of sent it again.
        status = os.stat(sent)
        tag = '"%x-%x-%s"' % (status.st_mtime_ns, status.st_size, encoding or 'identity')
        if tag in [part.strip() for part in self.headers.get('If-None-Match', '').split(',')]:
            self.send_response(304)
            self.send_header('ETag', tag)
            self.send_header('Vary', 'Accept-Encoding')
            self.send_header('Cache-Control', 'no-cache')
            self.end_headers()
            return
        with open(sent, 'rb') as f:
            data = f.read()
        self.send_response(200)
        self.send_header('ETag', tag)
        self.send_header('Content-Type', TYPES.get(os.path.splitext(path)[1], 'application/octet-stream'))
        self.send_header('Content-Length', str(len(data)))
        self.send_header('X-Decoded-Length', str(os.path.getsize(path)))
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Cache-Control', 'no-cache')
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.end_headers()
        if body:
            self.wfile.write(data)

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('site')
    parser.add_argument('--port', type=int, default=8080)
    args = parser.parse_args()
    Handler.site = os.path.realpath(args.site)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', args.port), Handler)
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    sys.exit(0)


if __name__ == '__main__':
    main()
