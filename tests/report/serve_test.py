#!/usr/bin/env python3
"""corvane-report --serve over real sockets on 127.0.0.1: each route, the
event stream at a new line and at a change of the warning's state, 100
streams at once, and clients that misbehave (never reading, a byte a second,
a 1 MB header, a path out of the tree, POST, 10,000 requests) each answered
or closed, the others still served, the report still updated, memory bounded.

    serve_test.py WORK_DIR COMMAND... [--light]

COMMAND runs corvane-report (under Wine, say); --light: fewer requests and
no memory figure (a Windows program under Wine); --sanitized: the memory
figure said but not bounded."""
import json
import os
import socket
import subprocess
import sys
import threading
import time

light = "--light" in sys.argv
# Under the sanitizers freed memory is held back on purpose: said, not bounded.
sanitized = "--sanitized" in sys.argv
args = [a for a in sys.argv[1:] if a not in ("--light", "--sanitized")]
work, command = args[0], args[1:]
os.makedirs(work, exist_ok=True)
os.chdir(work)
logs = os.path.join(work, "logs")
os.makedirs(logs, exist_ok=True)
log = os.path.join(logs, "L20260605.csv")
if os.path.exists(log):
    os.remove(log)
WAIT = 60  # seconds: a bound for what must come, never a pause


def fail(message):
    print("serve_test: " + message, file=sys.stderr)
    sys.exit(1)


def line(seconds, bearing, km):
    """A strike SECONDS after 12:00 on the log's day."""
    with open(log, "a", newline="") as f:
        f.write('2026,06,05,12,%02d,%02d," -CG",%.1f,%s\r\n' % (seconds // 60, seconds % 60, bearing, km))


def connect(timeout=WAIT):
    s = socket.create_connection(("127.0.0.1", port), timeout=timeout)
    s.settimeout(timeout)
    return s


def read_head(s, data=b""):
    while b"\r\n\r\n" not in data:
        chunk = s.recv(65536)
        if not chunk:
            raise ConnectionError("closed before the head: %r" % data[:200])
        data += chunk
    head, rest = data.split(b"\r\n\r\n", 1)
    lines = head.decode("latin-1").split("\r\n")
    status = int(lines[0].split()[1])
    fields = {}
    for l in lines[1:]:
        name, _, value = l.partition(":")
        fields[name.strip().lower()] = value.strip()
    return status, fields, rest


def exchange(request, s=None, head_only=False):
    """Sends a raw request; the status, the fields and the body."""
    own = s is None
    s = s or connect()
    s.sendall(request)
    status, fields, body = read_head(s)
    length = int(fields.get("content-length", "0")) if not head_only else 0
    while len(body) < length:
        chunk = s.recv(65536)
        if not chunk:
            break
        body += chunk
    if own:
        s.close()
    return status, fields, body


def get(path, host=None, method="GET", extra=""):
    host = host if host is not None else "127.0.0.1:%d" % port
    request = "%s %s HTTP/1.1\r\nHost: %s\r\n%sConnection: close\r\n\r\n" % (method, path, host, extra)
    return exchange(request.encode(), head_only=method == "HEAD")


class Events:
    """One /events stream, read on a thread of its own."""

    def __init__(self):
        self.s = connect()
        self.s.sendall(("GET /events HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n" % port).encode())
        self.status, self.fields, rest = read_head(self.s)
        self.buffer = rest.decode()
        self.events = []
        self.cond = threading.Condition()
        self.closed = False
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        try:
            while True:
                self.parse()
                chunk = self.s.recv(65536)
                if not chunk:
                    break
                with self.cond:
                    self.buffer += chunk.decode()
        except OSError:
            pass
        with self.cond:
            self.closed = True
            self.cond.notify_all()

    def parse(self):
        with self.cond:
            while "\n\n" in self.buffer:
                block, self.buffer = self.buffer.split("\n\n", 1)
                name, data = "message", None
                for l in block.split("\n"):
                    if l.startswith("event: "):
                        name = l[7:]
                    elif l.startswith("data: "):
                        data = json.loads(l[6:])
                if data is not None:
                    self.events.append((name, data))
                    self.cond.notify_all()

    def wait_for(self, test, what):
        deadline = time.monotonic() + WAIT
        with self.cond:
            while True:
                found = [e for e in self.events if test(e)]
                if found:
                    return found[0]
                left = deadline - time.monotonic()
                if left <= 0 or self.closed:
                    fail("no event %s on a stream; it had %s" % (what, self.events))
                self.cond.wait(min(left, 0.5))

    def close(self):
        self.s.close()


def report_version():
    status, _, body = get("/report.json")
    return status, body


# The server's start: its port on standard output.
line(0, 90.0, 25)
server = subprocess.Popen(command + ["--serve", "127.0.0.1:0", "--watch", "0.2", "logs"],
                          stdout=subprocess.PIPE, stderr=open("server.err", "w"), text=True)
try:
    first = server.stdout.readline()
    if "serving http://127.0.0.1:" not in first:
        fail("the server did not say where it serves: %r %s" % (first, open("server.err").read()))
    port = int(first.rsplit(":", 1)[1].strip(" /\n"))
    threading.Thread(target=lambda: [None for _ in server.stdout], daemon=True).start()

    def rss_kb(field):
        with open("/proc/%d/status" % server.pid) as f:
            for l in f:
                if l.startswith(field):
                    return int(l.split()[1])
        return 0

    deadline = time.monotonic() + WAIT
    while get("/report.json")[0] != 200:
        if time.monotonic() > deadline:
            fail("no report served")
        time.sleep(0.05)

    # Each route, GET and HEAD; no cross-origin grant, even when asked.
    status, fields, page = get("/", extra="Origin: http://elsewhere.example\r\n")
    if status != 200 or not fields["content-type"].startswith("text/html") or b"data-version=" not in page:
        fail("GET / gave %d %s" % (status, fields))
    if "frame-ancestors 'none'" not in fields.get("content-security-policy", ""):
        fail("the page has no policy against being framed: %s" % fields)
    status, head_fields, body = get("/", method="HEAD")
    if status != 200 or body or head_fields["content-length"] != fields["content-length"]:
        fail("HEAD / gave %d %s and %d bytes" % (status, head_fields, len(body)))
    status, fields, body = get("/report.json", extra="Origin: http://elsewhere.example\r\n")
    report = json.loads(body)
    if status != 200 or fields["content-type"] != "application/json" or report["warning"]["state"] != "caution":
        fail("GET /report.json gave %d %s %s" % (status, fields, body[:200]))
    for route in ["/", "/report.json", "/events"]:
        status, fields, _ = get(route, method="HEAD")
        if status != 200 or any(name.startswith("access-control") for name in fields):
            fail("HEAD %s gave %d %s" % (route, status, fields))

    # Refused, each as it should be; nothing of the file system comes back.
    other = port + 1 if port < 65535 else port - 1
    refusals = [
        ("POST / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nContent-Length: 0\r\n\r\n" % port, 405),
        ("PUT /report.json HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nContent-Length: 2\r\n\r\n{}" % port, 405),
        ("DELETE / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n" % port, 405),
        ("OPTIONS * HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n" % port, 405),
        ("GET /../../etc/passwd HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n" % port, 404),
        ("GET /%%2e%%2e/%%2e%%2e/etc/passwd HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n" % port, 404),
        ("GET /report.json/../../../etc/passwd HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n" % port, 404),
        ("GET http://127.0.0.1/etc/passwd HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n" % port, 404),
        ("GET /report.json?file=/etc/passwd HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n" % port, 404),
        ("GET /index.html HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n" % port, 404),
        ("GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nContent-Length: 5\r\n\r\nhello" % port, 413),
        ("GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" % port, 413),
        ("GET / HTTP/1.1\r\nHost: attacker.example\r\n\r\n", 403),
        ("GET /report.json HTTP/1.1\r\nHost: attacker.example:%d\r\n\r\n" % port, 403),
        ("GET /events HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n" % other, 403),
        ("GET / HTTP/1.1\r\n\r\n", 400),
        ("GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nX-Big: %s\r\n\r\n" % (port, "a" * 9000), 431),
        ("GET /%s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n" % ("a" * 9000, port), 431),
        ("NONSENSE\r\n\r\n", 400),
    ]
    for request, expected in refusals:
        status, fields, body = exchange(request.encode())
        if status != expected or b"root:" in body or any(n.startswith("access-control") for n in fields):
            fail("%r gave %d, not %d: %s" % (request[:60], status, expected, body[:80]))
        if expected == 405 and fields.get("allow") != "GET, HEAD":
            fail("a 405 without Allow: GET, HEAD: %s" % fields)
    for host in ["localhost:%d" % port, "LOCALHOST:%d" % port, "127.0.0.1:%d" % port, "127.0.0.1", "localhost"]:
        if get("/report.json", host=host)[0] != 200:
            fail("Host %s was refused" % host)
    # HTTP/1.0 without a Host is served: no browser sends one so.
    if exchange(b"GET /report.json HTTP/1.0\r\n\r\n")[0] != 200:
        fail("an HTTP/1.0 request without Host was refused")

    # A 1 MB header: 431, the connection closed.
    s = connect()
    big = b"GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n" % port + b"X-Filler: " + b"b" * (1 << 20) + b"\r\n\r\n"
    try:
        s.sendall(big)
    except OSError:
        pass
    try:
        status = read_head(s)[0]
    except (OSError, ConnectionError):
        status = "closed"
    if status not in (431, "closed"):
        fail("a 1 MB header gave %s" % status)
    print("serve_test: a 1 MB header: %s" % status)
    s.close()

    # 100 streams at once, each its report event first; one change of the
    # warning's state (caution to warning) reaches each as one event.
    streams = [Events() for _ in range(100)]
    for e in streams:
        if e.status != 200 or e.fields.get("content-type") != "text/event-stream":
            fail("GET /events gave %d %s" % (e.status, e.fields))
        e.wait_for(lambda ev: ev[0] == "report" and ev[1]["state"] == "caution", "report (caution)")
    line(600, 225.0, 5)
    for e in streams:
        change = e.wait_for(lambda ev: ev[0] == "warning", "warning (caution to warning)")
        if change[1]["state"] != "warning" or change[1]["previous_state"] != "caution" or change[1]["nearest_km"] != 5:
            fail("the change came as %s" % (change,))
        e.wait_for(lambda ev: ev[0] == "report" and ev[1]["version"] == change[1]["version"], "report after it")
    # A new line of the same state: a new report, no second change.
    line(660, 225.0, 8)
    for e in streams:
        e.wait_for(lambda ev: ev[0] == "report" and ev[1]["version"] > change[1]["version"], "report (8 km)")
        changes = [ev for ev in e.events if ev[0] == "warning"]
        if len(changes) != 1:
            fail("a stream got %d changes of state for one: %s" % (len(changes), changes))
    for e in streams:
        e.close()
    print("serve_test: 100 streams got the change as one event")

    # Misbehaving clients, all at once: a stream that never reads; a client
    # that sends requests and never reads an answer; one that sends a byte a
    # second; one that connects and says nothing.
    before_kb = 0 if light else rss_kb("VmRSS")
    never = connect()
    never.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    never.sendall(("GET /events HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n" % port).encode())
    greedy = connect()
    greedy.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    greedy.setblocking(False)
    pipelined = ("GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n" % port).encode() * 2000
    try:
        greedy.send(pipelined)
    except BlockingIOError:
        pass
    silent = connect()
    slow = connect()
    slow_result = {}

    def dribble():
        request = ("GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nX-Slow: %s\r\n\r\n" % (port, "z" * 100)).encode()
        started = time.monotonic()
        try:
            for byte in request:
                slow.send(bytes([byte]))
                time.sleep(1)
                slow.setblocking(False)
                try:
                    if slow.recv(1) == b"":
                        break
                except BlockingIOError:
                    pass
                finally:
                    slow.setblocking(True)
        except OSError:
            pass
        slow_result["seconds"] = time.monotonic() - started

    dribbler = threading.Thread(target=dribble)
    dribbler.start()
    watcher = Events()
    # Meanwhile the others are served and the report goes on.
    for i in range(20):
        if get("/report.json")[0] != 200:
            fail("a request was not served beside the misbehaving clients")
    version = watcher.wait_for(lambda ev: ev[0] == "report", "report")[1]["version"]
    line(720, 225.0, 7)
    watcher.wait_for(lambda ev: ev[0] == "report" and ev[1]["version"] > version, "report beside slow clients")
    status, _, body = get("/report.json")
    if status != 200 or json.loads(body)["counts"]["discharges"] != 4:
        fail("the report was not updated beside the misbehaving clients")
    dribbler.join(WAIT)
    if "seconds" not in slow_result or slow_result["seconds"] > 30:
        fail("a client sending a byte a second was not closed in time: %s" % slow_result)
    print("serve_test: a byte a second: closed after %.0f s" % slow_result["seconds"])
    silent.settimeout(WAIT)
    try:
        if silent.recv(1) != b"":
            fail("a silent client got an answer")
    except ConnectionResetError:
        pass
    for s in [never, greedy, silent, slow]:
        s.close()
    watcher.close()

    # 10,000 requests in a loop, each on a new connection, then as many on one.
    count = 1000 if light else 10000
    started = time.monotonic()
    for i in range(count):
        status = get("/report.json" if i % 2 else "/")[0]
        if status != 200:
            fail("request %d of the loop gave %d" % (i, status))
    s = connect()
    request = ("GET /report.json HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n" % port).encode()
    for i in range(count):
        if exchange(request, s)[0] != 200:
            fail("request %d on one connection failed" % i)
    s.close()
    print("serve_test: %d requests a loop, new connections and one: %.1f s" % (count, time.monotonic() - started))

    # Connections bounded: beyond the bound a 503, and served again after.
    idle = []
    busy = 0
    for i in range(300):
        s = connect()
        idle.append(s)
    for s in idle[256:]:
        try:
            status = read_head(s)[0]
        except (OSError, ConnectionError):
            status = "closed"
        busy += status == 503
    if busy == 0:
        fail("300 connections at once: none refused with 503")
    for s in idle:
        s.close()
    deadline = time.monotonic() + WAIT
    while True:
        try:
            if get("/report.json")[0] == 200:
                break
        except (OSError, ConnectionError):
            pass
        if time.monotonic() > deadline:
            fail("not served again after the connections closed")
        time.sleep(0.05)
    print("serve_test: 300 connections at once: %d refused with 503" % busy)

    if not light:
        after_kb, peak_kb = rss_kb("VmRSS"), rss_kb("VmHWM")
        print("serve_test: memory %d MB before the clients, %d MB after, %d MB at the peak" %
              (before_kb // 1024, after_kb // 1024, peak_kb // 1024))
        if peak_kb > 150 * 1024 and not sanitized:
            fail("memory grew to %d MB" % (peak_kb // 1024))
    if server.poll() is not None:
        fail("the server stopped: %s" % open("server.err").read())
finally:
    server.terminate()
    server.wait(WAIT)
print("serve_test: passed")
