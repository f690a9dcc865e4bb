#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 for its test, with a stand-in game server beside it.

    serve.py FOLDER PORT

GET serves FILE from FOLDER. POST .../v2/account/authenticate/device answers a sign-in as the game server does,
by the endpoint's first path part: /ok a session token, /big a reply past the game's size cap, /slow no reply
before the game's timeout. GET /sign-ins lists the Authorization headers the sign-ins brought, as JSON.
"""

import base64
import functools
import http.server
import json
import sys
import threading
import time

sign_ins = []
lock = threading.Lock()


def token():
    claims = base64.urlsafe_b64encode(json.dumps({"uid": "web-player", "usn": "WebPlayer"}).encode()).decode()
    return "header." + claims.rstrip("=") + ".signature"


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def reply(self, status, body, kind="application/json"):
        data = body.encode() if isinstance(body, str) else body
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        if self.path == "/sign-ins":
            with lock:
                return self.reply(200, json.dumps(sign_ins))
        return super().do_GET()

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        case = self.path.split("/")[1]
        if not self.path.split("?")[0].endswith("/v2/account/authenticate/device"):
            return self.reply(404, '{"message": "no such path"}')
        with lock:
            sign_ins.append({"case": case, "authorization": self.headers.get("Authorization"),
                             "body": body.decode(errors="replace")})
        if case == "ok":
            return self.reply(200, json.dumps({"token": token(), "created": True}))
        if case == "big":
            return self.reply(200, json.dumps({"token": token(), "padding": "x" * 100000}))
        if case == "slow":
            time.sleep(4)
            return self.reply(200, json.dumps({"token": token()}))
        return self.reply(400, '{"message": "unknown case"}')


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=folder))
    server.daemon_threads = True
    server.serve_forever()


if __name__ == "__main__":
    main()
