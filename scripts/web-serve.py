#!/usr/bin/env python3
"""Serves the web site from DIR on 127.0.0.1:PORT (0: a free port, printed on the first line),
gzip-compressed for browsers that accept it. Usage: web-serve.py DIR PORT"""
import functools
import gzip
import http.server
import os
import sys

COMPRESSED = (".wasm", ".js", ".data", ".html", ".css")


class Handler(http.server.SimpleHTTPRequestHandler):
    cache = {}  # path -> (mtime, compressed bytes)

    def send_head(self):
        path = self.translate_path(self.path)
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if not (accepts and path.endswith(COMPRESSED) and os.path.isfile(path)):
            return super().send_head()
        mtime = os.path.getmtime(path)
        cached = self.cache.get(path)
        if not cached or cached[0] != mtime:
            with open(path, "rb") as f:
                cached = (mtime, gzip.compress(f.read(), 9))
            self.cache[path] = cached
        body = cached[1]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return BodyFile(body)


class BodyFile:
    """The compressed body, read by the handler's copy to the socket."""

    def __init__(self, body):
        self.body = body

    def read(self, n=-1):
        out, self.body = (self.body, b"") if n < 0 else (self.body[:n], self.body[n:])
        return out

    def close(self):
        pass


def main():
    site, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(Handler, directory=site)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"Serving {site} on http://127.0.0.1:{server.server_address[1]}/ (port "
              f"{server.server_address[1]}), compressed", flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
