#!/usr/bin/env python3
"""Serves the site folder on 127.0.0.1 as a web server should: a file's
gzip copy beside it (FILE.gz) goes out in its place to a browser that takes
gzip, and every answer asks the browser to check back before reusing it.

    serve.py FOLDER PORT
"""
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
                      '.data': 'application/octet-stream', '.js': 'text/javascript'}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        takes_gzip = 'gzip' in self.headers.get('Accept-Encoding', '')
        if takes_gzip and os.path.isfile(path + '.gz'):
            with open(path + '.gz', 'rb') as f:
                body = f.read()
            self.send_response(200)
            self.send_header('Content-Type', self.guess_type(path))
            self.send_header('Content-Encoding', 'gzip')
            self.send_header('Content-Length', str(len(body)))
            self.end_headers()
            self.body = body
            return None
        return super().send_head()

    def end_headers(self):
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('Vary', 'Accept-Encoding')
        super().end_headers()

    def do_GET(self):
        self.body = None
        f = self.send_head()
        if self.body is not None:
            self.wfile.write(self.body)
        elif f:
            try:
                self.copyfile(f, self.wfile)
            finally:
                f.close()

    def log_message(self, *args):
        pass


if __name__ == '__main__':
    folder, port = sys.argv[1], int(sys.argv[2])
    server = http.server.ThreadingHTTPServer(('127.0.0.1', port), functools.partial(Handler, directory=folder))
    server.serve_forever()
