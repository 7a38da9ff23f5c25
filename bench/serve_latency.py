#!/usr/bin/env python3
"""--serve's latency and cost: from a line appended to a log to the report
event at each client on /events (median and 99th percentile, with 1 and
100 clients, the watch at 1 s), and the process's CPU per update with 100
clients against the watch's alone (no --serve, the file written; served, no file).

    serve_latency.py CORVANE_REPORT [UPDATES] [SEED]

Lines are written at random phases of the watch's second (seeded), over a
three-hour storm log of 1,200 strikes."""
import math
import os
import random
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

report = os.path.abspath(sys.argv[1])
updates = int(sys.argv[2]) if len(sys.argv) > 2 else 40
seed = int(sys.argv[3]) if len(sys.argv) > 3 else 7
work = tempfile.mkdtemp(prefix="serve-bench-")
os.chdir(work)
os.mkdir("logs")
log = "logs/L20260605.csv"


def storm():
    with open(log, "w", newline="") as f:
        for i in range(0, 3 * 3600, 9):
            east, north = -40 + i / 3600 * 30 + (i * 7919 % 13) / 4, 30 - i / 3600 * 20 + (i * 104729 % 11) / 4
            bearing, km = math.degrees(math.atan2(east, north)) % 360, math.hypot(east, north)
            f.write('2026,06,05,%02d,%02d,%02d," -CG",%.1f,%.0f\r\n' % (12 + i // 3600, i // 60 % 60, i % 60, bearing, km))


def append(k):
    with open(log, "a", newline="") as f:
        f.write('2026,06,05,15,00,%02d," -CG",%.1f,%d\r\n' % (k % 60, 180.0, 12 + k % 5))


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Client:
    def __init__(self, port):
        self.s = socket.create_connection(("127.0.0.1", port))
        self.s.sendall(b"GET /events HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n" % port)
        self.reports = []  # (version, monotonic time)
        self.lock = threading.Lock()
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        buffer = b""
        while True:
            chunk = self.s.recv(65536)
            if not chunk:
                return
            now = time.monotonic()
            buffer += chunk
            while b"\n\n" in buffer:
                block, buffer = buffer.split(b"\n\n", 1)
                if b"event: report" in block:
                    version = int(block.split(b"id: ")[1].split(b"\n")[0])
                    with self.lock:
                        self.reports.append((version, now))

    def first_after(self, version):
        with self.lock:
            return next((t for v, t in self.reports if v > version), None)


def run(clients, serve=True):
    storm()
    # Served, the page and the JSON only (no file), as a phone's server runs.
    args = [report, "--watch", "1"] + (["--serve", "127.0.0.1:0"] if serve else ["--out", "page.html"]) + ["logs"]
    server = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    wrote = []
    port = None
    if serve:
        port = int(server.stdout.readline().rsplit(":", 1)[1].strip(" /\n"))

    def follow():
        for l in server.stdout:
            if l.startswith("corvane-report: wrote"):
                wrote.append(time.monotonic())
    threading.Thread(target=follow, daemon=True).start()
    while not serve and not wrote:
        time.sleep(0.05)
    streams = [Client(port) for _ in range(clients)]
    while streams and not all(c.reports for c in streams):
        time.sleep(0.05)
    rng = random.Random(seed)
    latencies = []
    version = 1
    time.sleep(1.5)
    version = max([v for c in streams for v, _ in c.reports] or [1])
    cpu_before = cpu_seconds(server.pid)
    for k in range(updates):
        time.sleep(rng.random())
        seen = len(wrote)
        written = time.monotonic()
        append(k)
        deadline = written + 10
        while not serve and len(wrote) <= seen and time.monotonic() < deadline:
            time.sleep(0.002)
        for c in streams:
            while c.first_after(version) is None and time.monotonic() < deadline:
                time.sleep(0.002)
            at = c.first_after(version)
            if at is None:
                sys.exit("a client never got report %d" % (version + 1))
            latencies.append(at - written)
        if streams:
            version = max(v for v, _ in streams[0].reports)
        time.sleep(0.05)
    cpu = cpu_seconds(server.pid) - cpu_before
    server.terminate()
    server.wait()
    return latencies, cpu / updates


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(math.ceil(p / 100 * len(values))) - 1)]


_, watch_cpu = run(0, serve=False)
print("the watch alone (--watch 1 --out): %.1f ms CPU an update" % (watch_cpu * 1000))
for clients in (1, 100):
    latencies, cpu = run(clients)
    print("%3d clients: line to event median %.0f ms, p99 %.0f ms (%d events); %.1f ms CPU an update (%.2fx the watch's)"
          % (clients, statistics.median(latencies) * 1000, percentile(latencies, 99) * 1000, len(latencies),
             cpu * 1000, cpu / watch_cpu if watch_cpu > 0 else float("nan")))
