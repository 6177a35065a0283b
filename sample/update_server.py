#!/usr/bin/env python3
"""Lists the folders manifest, wrapper, plugins and deps below ROOT into an update document, signs it, and serves it
and the files on loopback. Point http_proxy at it, and it answers for the launcher's built-in host names."""

import argparse
import base64
import hashlib
import json
import subprocess
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path
from urllib.parse import quote, urlsplit

DOCUMENT_PATH = "/static/host.json"


def sign(body, key):
    """The X-Signature value for body."""
    return base64.b64encode(subprocess.check_output(["openssl", "dgst", "-sha256", "-sign", key], input=body)).decode()


def md5(file):
    with file.open("rb") as stream:
        return hashlib.file_digest(stream, "md5").hexdigest()


class Handler(BaseHTTPRequestHandler):
    def do_GET(self):
        path = urlsplit(self.path).path  # a proxy is sent the whole URL
        if path == DOCUMENT_PATH:
            self.start_response(len(self.server.body), {"X-Signature": self.server.signature})
            self.wfile.write(self.server.body)
        elif path in self.server.files:
            file = self.server.files[path]
            self.start_response(file.stat().st_size)
            with file.open("rb") as stream:
                self.connection.sendfile(stream)
        else:
            self.send_error(404)

    def start_response(self, length, headers=None, status=200):
        self.send_response(status)
        for name, value in {"Content-Length": length, **(headers or {})}.items():
            self.send_header(name, value)
        self.end_headers()

    def log_request(self, code="-", size="-"):
        self.server.requests.append(self.path)

    def log_message(self, *arguments):
        pass


class UpdateServer(ThreadingHTTPServer):
    """Serves on a thread of its own for the length of a `with` block."""

    def __init__(self, root, key, port=0, handler=Handler):
        super().__init__(("127.0.0.1", port), handler)
        self.url = f"http://127.0.0.1:{self.server_port}"
        self.root = root
        self.key = key
        self.files = {}
        self.requests = []
        self.publish(self.list_document())

    def list_document(self):
        return {
            "manifest": self.list_section("manifest"),
            "obs": {"wrapper": {"x64": self.list_section("wrapper")}, "plugins": {"x64": self.list_section("plugins")}},
            "deps": self.list_section("deps"),
        }

    def list_section(self, section):
        entries = {}
        for file in filter(Path.is_file, (self.root / section).rglob("*")):
            name = file.relative_to(self.root / section).as_posix()
            path = quote(f"/files/{section}/{name}")
            self.files[path] = file
            entries[name.replace("/", "\\")] = {"url": self.url + path, "hash": md5(file)}
        return entries

    def publish(self, document):
        """Serves document, a dictionary or ready bytes, from now on."""
        self.body = document if isinstance(document, bytes) else json.dumps(document).encode()
        self.signature = sign(self.body, self.key)

    def __enter__(self):
        threading.Thread(target=self.serve_forever, kwargs={"poll_interval": 0.05}).start()
        return self

    def __exit__(self, *error):
        self.shutdown()
        self.server_close()


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("root", type=Path, metavar="ROOT")
    parser.add_argument("key", help="the PEM private key that signs the document")
    parser.add_argument("--port", type=int, default=0)
    options = parser.parse_args()
    with UpdateServer(options.root, options.key, options.port) as server:
        print(f"http_proxy={server.url}", flush=True)
        try:
            threading.Event().wait()
        except KeyboardInterrupt:
            pass
