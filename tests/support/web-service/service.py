#!/usr/bin/env python3
"""The test suite's local web service: Tonequill's web services as the online
tests need them, on the loopback interface only.

    service.py <state folder> <fixture packs folder>

It listens on 127.0.0.1 on three ephemeral ports, which it writes into
<state folder>/ports.json once it is ready:

    http    the services over plain HTTP
    https   the same over TLS with a throwaway self-signed certificate, which
            the program must refuse (openssl makes it at start)
    closed  a port that is bound but never listens: every connection to it is
            refused, for "no connection"

Tests run in parallel against one service, so nothing a test chooses is
server state: every request carries its test's own prefix

    /t/<test>/<option>=<value>/.../<route>

and the option segments choose the variant or fault. Each test name has its
own request log, read as JSON from <prefix>/__log. Routes:

    POST  /                               the reachability probe ("OK")
    POST  /scripts/app/infoRetriever.php  the pack index (GET too, for redirects)
    GET   /items/<pack>/<archive>         an item archive
    POST  /sendFeedback.php               feedback, recorded
    POST  /api/uploadUserFile             statistics, recorded

Options:

    index=   normal error 500 empty notxml stall groundwork minversion huge
             spanish baddir dotdotpath dotdotname absolutepath emptyname
             redirect301 redirect302
    packs=   a comma-separated list of the fixture packs' folders to list
    pack=    the pack the variants change (default "plain")
    items=   normal nolength short throttle stall failonce 404 500 redirect301
             redirect302 loop norange flip truncated notzip zipslip
             zipabsolute zipsymlink macosx emptyzip
    only=    the archive file name the items= fault applies to (default all)
    rate=, interval=   throttling: bytes per interval in ms (16384, 100)
    range=   ignore: a throttled item ignores the Range header (normal
             and throttled items honour it; items=norange ignores it too)
    after=   stalling: bytes sent before the stall (0)
    errlen=  the length of the 404 and 500 pages (200)
    reply=   the feedback and statistics answer: ok failed 500 empty stall refused
             refusedfirst (refused for the first count= requests, 1 by default, then ok)
    probe=   the reachability probe's answer: ok 500 refused
    delay=   milliseconds to wait before any answer (0)

Everything is bounded: a stall lasts at most MAX_STALL seconds, a log holds at
most MAX_LOG entries, and the service stops by itself after MAX_LIFETIME.
Python 3's standard library only.
"""

import base64
import http.server
import io
import json
import os
import socket
import ssl
import stat
import struct
import subprocess
import sys
import threading
import time
import urllib.parse
import xml.etree.ElementTree as ET
import zipfile

MAX_LIFETIME = 3 * 60 * 60
MAX_STALL = 90
MAX_LOG = 500
MAX_LOGGED_BODY = 4 * 1024 * 1024

STATE_LOCK = threading.Lock()
LOGS = {}       # test name -> request entries
COUNTERS = {}   # (test name, key) -> count


def count_once(test, key):
    """How many times the key was seen for the test before this call."""
    with STATE_LOCK:
        seen = COUNTERS.get((test, key), 0)
        COUNTERS[(test, key)] = seen + 1
        return seen


def split_path(path):
    """Splits /t/<test>/<options>/<route> into its pieces, or None."""
    parts = path.split("?", 1)[0].split("/")
    if len(parts) < 3 or parts[0] != "" or parts[1] != "t" or parts[2] == "":
        return None
    test = urllib.parse.unquote(parts[2])
    options = {}
    i = 3
    while i < len(parts) and "=" in parts[i]:
        key, value = parts[i].split("=", 1)
        options[key] = urllib.parse.unquote(value)
        i += 1
    return test, options, "/".join(parts[:i]), "/" + "/".join(parts[i:])


def without_option(path, key):
    """The same path with the option segment of that key removed."""
    return "/".join(p for p in path.split("/") if not p.startswith(key + "="))


def parse_multipart(body, content_type):
    boundary = None
    for piece in content_type.split(";"):
        piece = piece.strip()
        if piece.startswith("boundary="):
            boundary = piece[len("boundary="):].strip('"')
    if not boundary:
        return []
    parts = []
    for chunk in body.split(b"--" + boundary.encode())[1:]:
        if chunk.startswith(b"--"):
            break
        chunk = chunk[2:] if chunk.startswith(b"\r\n") else chunk
        head, _, content = chunk.partition(b"\r\n\r\n")
        if content.endswith(b"\r\n"):
            content = content[:-2]
        part = {"name": "", "filename": None, "contentType": None}
        for line in head.decode("utf-8", "replace").split("\r\n"):
            name, _, value = line.partition(":")
            if name.lower() == "content-disposition":
                for item in value.split(";"):
                    key, _, text = item.strip().partition("=")
                    if key in ("name", "filename"):
                        part[key] = text.strip('"')
            elif name.lower() == "content-type":
                part["contentType"] = value.strip()
        part["content"] = content.decode("utf-8", "replace")
        part["contentBase64"] = base64.b64encode(content).decode()
        parts.append(part)
    return parts


class FixtureIndex:
    """The fixture packs' index, with its variants."""

    def __init__(self, packs_folder):
        self.folder = packs_folder

    def text(self, variant, base, options):
        root = ET.parse(os.path.join(self.folder, "index.xml")).getroot()
        wanted = options.get("packs")
        if wanted:
            names = wanted.split(",")
            for pack in list(root):
                if self.folder_of(pack) not in names:
                    root.remove(pack)
        target = self.find(root, options.get("pack", "plain"))

        if variant == "groundwork":
            core = ET.Element("pack", {"name": "The Groundwork", "displayName": "The Groundwork",
                                       "description": "The core course.", "version": "1"})
            ET.SubElement(core, "group", {"dir": "library", "path": "Challenges"})
            root.insert(0, core)
        elif target is not None:
            first_group = target[0] if len(target) else None
            first_item = first_group[0] if first_group is not None and len(first_group) else None
            if variant == "minversion":
                target.set("minimumTonequillVersion", "16504")
            elif variant == "spanish":
                target.set("language", "spanish")
            elif variant == "huge":
                for n, item in enumerate(target.iter("item")):
                    item.set("size", "9999999" if n == 0 else "99999999")
            elif variant == "baddir" and first_group is not None:
                first_group.set("dir", "system")
            elif variant == "dotdotpath" and first_group is not None:
                first_group.set("path", "../../Outside")
            elif variant == "absolutepath" and first_group is not None:
                first_group.set("path", "/tmp/tonequill-web-absolute")
            elif variant == "dotdotname" and first_item is not None:
                first_item.set("name", "../Escaped")
            elif variant == "emptyname" and first_item is not None:
                first_item.set("name", "")
                first_group.set("path", "")

        text = ET.tostring(root, encoding="unicode")
        return '<?xml version="1.0" encoding="UTF-8"?>\n' + text.replace("{base}", base)

    def folder_of(self, pack):
        for item in pack.iter("item"):
            address = item.get("url", "")
            marker = "{base}/items/"
            if address.startswith(marker):
                return address[len(marker):].split("/", 1)[0]
        return ""

    def find(self, root, folder):
        for pack in root:
            if self.folder_of(pack) == folder:
                return pack
        return None


def make_hostile_zip(kind, test):
    data = io.BytesIO()
    with zipfile.ZipFile(data, "w") as archive:
        if kind == "zipslip":
            archive.writestr("Plain Pack/Master.xml", "<master/>")
            archive.writestr("../Escaped.txt", "outside")
            archive.writestr("Plain Pack/../../Escaped Too.txt", "outside")
        elif kind == "zipabsolute":
            archive.writestr("/tmp/tonequill-web-absolute/" + test + ".txt", "outside")
        elif kind == "zipsymlink":
            link = zipfile.ZipInfo("Plain Pack/link")
            link.create_system = 3
            link.external_attr = (stat.S_IFLNK | 0o777) << 16
            archive.writestr(link, "/tmp/tonequill-web-symlink")
            archive.writestr("Plain Pack/link/Escaped.txt", "through the link")
        elif kind == "macosx":
            archive.writestr("__MACOSX/Plain Pack/._Master.xml", "resource fork")
            archive.writestr("__MACOSX/._Plain Pack", "resource fork")
    return data.getvalue()


def flip_stored_byte(archive_bytes):
    """Flips one byte in the middle of the first stored entry's data (or the
    first entry's, when none is stored): the archive still opens and unpacks."""
    with zipfile.ZipFile(io.BytesIO(archive_bytes)) as archive:
        infos = [i for i in archive.infolist() if i.file_size > 0]
        stored = [i for i in infos if i.compress_type == zipfile.ZIP_STORED] or infos
        info = stored[0]
    name_length, extra_length = struct.unpack("<HH", archive_bytes[info.header_offset + 26:info.header_offset + 30])
    start = info.header_offset + 30 + name_length + extra_length
    at = start + info.compress_size // 2
    flipped = bytearray(archive_bytes)
    flipped[at] ^= 0xFF
    return bytes(flipped)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "TonequillTestService/1"
    index = None
    packs_folder = None

    def log_message(self, *args):
        pass

    # -- request plumbing -------------------------------------------------
    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def record(self, test, body):
        entry = {
            "method": self.command,
            "path": self.path,
            "headers": [[k, v] for k, v in self.headers.items()],
            "range": self.headers.get("Range"),
            "body": body[:MAX_LOGGED_BODY].decode("utf-8", "replace"),
            "bodyBase64": base64.b64encode(body[:MAX_LOGGED_BODY]).decode(),
            "form": [],
            "parts": [],
        }
        content_type = self.headers.get("Content-Type", "")
        if content_type.startswith("application/x-www-form-urlencoded"):
            entry["form"] = [list(pair) for pair in
                             urllib.parse.parse_qsl(body.decode("utf-8", "replace"), keep_blank_values=True)]
        elif content_type.startswith("multipart/form-data"):
            entry["parts"] = parse_multipart(body, content_type)
        with STATE_LOCK:
            log = LOGS.setdefault(test, [])
            if len(log) < MAX_LOG:
                log.append(entry)

    def send(self, status, body, content_type="text/plain; charset=utf-8", headers=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        for key, value in headers:
            self.send_header(key, value)
        self.end_headers()
        self.wfile.write(body)
        self.close_connection = True

    def refuse(self):
        """Drops the connection with a reset and no answer at all."""
        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.close_connection = True
        self.connection.close()

    def stall(self):
        deadline = time.monotonic() + MAX_STALL
        while time.monotonic() < deadline:
            time.sleep(0.1)
        self.close_connection = True

    def html_page(self, status, length):
        page = ("<html><head><title>%d</title></head><body><h1>Error %d</h1>" % (status, status)).encode()
        ending = b"</body></html>"
        filler = b"x" * max(0, length - len(page) - len(ending))
        return (page + filler + ending)[:max(length, 0)]

    def base(self, prefix):
        scheme = "https" if isinstance(self.connection, ssl.SSLSocket) else "http"
        return "%s://127.0.0.1:%d%s" % (scheme, self.server.server_address[1], prefix)

    # -- methods ----------------------------------------------------------
    def do_GET(self):
        self.dispatch(b"")

    def do_POST(self):
        self.dispatch(self.read_body())

    def dispatch(self, body):
        pieces = split_path(self.path)
        if pieces is None:
            self.send(404, b"no test prefix")
            return
        test, options, prefix, route = pieces

        if route == "/__log":
            with STATE_LOCK:
                text = json.dumps(LOGS.get(test, []))
            self.send(200, text.encode(), "application/json")
            return

        self.record(test, body)
        time.sleep(min(int(options.get("delay", "0")), MAX_STALL * 1000) / 1000.0)

        if route == "/":
            self.probe(options.get("probe", "ok"))
        elif route == "/scripts/app/infoRetriever.php":
            self.serve_index(options, prefix)
        elif route.startswith("/items/") and self.command == "GET":
            self.serve_item(test, options, route[len("/items/"):])
        elif route in ("/sendFeedback.php", "/api/uploadUserFile") and self.command == "POST":
            mode = options.get("reply", "ok")
            if mode == "refusedfirst":
                mode = "refused" if count_once(test, "refusedfirst") < int(options.get("count", "1")) else "ok"
            self.answer_upload(mode)
        else:
            self.send(404, self.html_page(404, 200), "text/html")

    def probe(self, mode):
        if mode == "refused":
            self.refuse()
        elif mode == "500":
            self.send(500, self.html_page(500, 200), "text/html")
        else:
            self.send(200, b"OK")

    def serve_index(self, options, prefix):
        variant = options.get("index", "normal")
        if variant in ("redirect301", "redirect302"):
            self.send(int(variant[-3:]), b"", headers=[("Location", without_option(self.path, "index"))])
        elif variant == "error":
            self.send(200, b"error")
        elif variant == "500":
            self.send(500, self.html_page(500, 300), "text/html")
        elif variant == "empty":
            self.send(200, b"")
        elif variant == "stall":
            self.stall()
        elif variant == "notxml":
            self.send(200, b"<html><body>Our catalogue is resting.", "text/html")
        else:
            text = self.index.text(variant, self.base(prefix), options)
            self.send(200, text.encode(), "text/xml; charset=utf-8")

    def serve_item(self, test, options, name):
        archive = os.path.normpath(os.path.join(self.packs_folder, urllib.parse.unquote(name)))
        if not archive.startswith(self.packs_folder + os.sep) or not os.path.isfile(archive):
            self.send(404, self.html_page(404, 200), "text/html")
            return
        with open(archive, "rb") as f:
            data = f.read()

        only = options.get("only")
        mode = options.get("items", "normal") if not only or only == os.path.basename(name) else "normal"
        errlen = int(options.get("errlen", "200"))

        if mode in ("404", "500"):
            self.send(int(mode), self.html_page(int(mode), errlen), "text/html")
        elif mode in ("redirect301", "redirect302"):
            self.send(int(mode[-3:]), b"", headers=[("Location", without_option(self.path, "items"))])
        elif mode == "loop":
            self.send(302, b"", headers=[("Location", self.path)])
        elif mode == "failonce" and count_once(test, "failonce:" + name) == 0:
            self.refuse()
        elif mode == "nolength":
            self.wfile.write(b"HTTP/1.0 200 OK\r\nContent-Type: application/zip\r\n\r\n" + data)
            self.close_connection = True
        elif mode == "short":
            # Half the body, a pause so that the client is reading by then,
            # and the connection drops.
            self.send_headers_only(200, len(data))
            self.wfile.write(data[:len(data) // 2])
            self.wfile.flush()
            time.sleep(0.3)
            self.close_connection = True
        elif mode == "throttle":
            status, body, headers = self.ranged(data, options.get("range") != "ignore")
            self.send_headers_only(status, len(body), headers)
            rate = max(1, int(options.get("rate", "16384")))
            interval = max(1, int(options.get("interval", "100"))) / 1000.0
            deadline = time.monotonic() + MAX_STALL
            for at in range(0, len(body), rate):
                if time.monotonic() > deadline:
                    break
                self.wfile.write(body[at:at + rate])
                self.wfile.flush()
                time.sleep(interval)
            self.close_connection = True
        elif mode == "stall":
            self.send_headers_only(200, len(data))
            self.wfile.write(data[:int(options.get("after", "0"))])
            self.wfile.flush()
            self.stall()
        elif mode == "flip":
            self.send(200, flip_stored_byte(data), "application/zip")
        elif mode == "truncated":
            self.send(200, data[:len(data) // 2], "application/zip")
        elif mode == "notzip":
            filler = b"<html><body>Not an archive.</body></html>"
            self.send(200, (filler * (len(data) // len(filler) + 1))[:len(data)], "application/zip")
        elif mode in ("zipslip", "zipabsolute", "zipsymlink", "macosx", "emptyzip"):
            self.send(200, make_hostile_zip(mode, test), "application/zip")
        else:
            status, body, headers = self.ranged(data, mode != "norange")
            self.send(status, body, "application/zip", headers)

    def send_headers_only(self, status, length, headers=()):
        self.send_response(status)
        self.send_header("Content-Type", "application/zip")
        self.send_header("Content-Length", str(length))
        self.send_header("Connection", "close")
        for key, value in headers:
            self.send_header(key, value)
        self.end_headers()

    def ranged(self, data, honour_range):
        """The answer to the request's Range, when it is honoured: (status,
        body, extra headers)."""
        wanted = self.headers.get("Range", "")
        if honour_range and wanted.startswith("bytes=") and "," not in wanted:
            first, _, last = wanted[len("bytes="):].partition("-")
            try:
                start = int(first) if first else max(0, len(data) - int(last))
                end = min(int(last), len(data) - 1) if first and last else len(data) - 1
            except ValueError:
                start, end = 0, -1
            if 0 <= start <= end:
                return 206, data[start:end + 1], [("Content-Range", "bytes %d-%d/%d" % (start, end, len(data)))]
            return 416, b"", [("Content-Range", "bytes */%d" % len(data))]
        return 200, data, []

    def answer_upload(self, mode):
        if mode == "failed":
            self.send(200, b"Connection failed\n")
        elif mode == "500":
            self.send(500, self.html_page(500, 200), "text/html")
        elif mode == "empty":
            self.send(200, b"")
        elif mode == "stall":
            self.stall()
        elif mode == "refused":
            self.refuse()
        else:
            self.send(200, b"OK")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass   # dropped connections and refused handshakes are what the tests ask for


def make_certificate(state):
    key, certificate = os.path.join(state, "key.pem"), os.path.join(state, "certificate.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                    "-nodes", "-keyout", key, "-out", certificate, "-days", "2", "-subj", "/CN=127.0.0.1",
                    "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return key, certificate


def main():
    state, packs = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(state, exist_ok=True)
    Handler.index = FixtureIndex(packs)
    Handler.packs_folder = packs

    plain = Server(("127.0.0.1", 0), Handler)
    secure = Server(("127.0.0.1", 0), Handler)
    key, certificate = make_certificate(state)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    secure.socket = context.wrap_socket(secure.socket, server_side=True)

    closed = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    closed.bind(("127.0.0.1", 0))   # bound, never listening: connections are refused

    for server in (plain, secure):
        threading.Thread(target=server.serve_forever, daemon=True).start()

    ports = {"http": plain.server_address[1], "https": secure.server_address[1],
             "closed": closed.getsockname()[1], "pid": os.getpid()}
    temporary = os.path.join(state, "ports.json.tmp")
    with open(temporary, "w") as f:
        json.dump(ports, f)
    os.replace(temporary, os.path.join(state, "ports.json"))

    time.sleep(MAX_LIFETIME)


if __name__ == "__main__":
    main()
