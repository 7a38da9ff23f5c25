#!/bin/sh
# The README's home automation recipes, as written there: the Home
# Assistant sensor's templates rendered by Jinja (as Home Assistant renders
# them) on the served /report.json; the MQTT alarm command against a real
# mosquitto broker on a free loopback port; the webhook's curl against a
# local server. Only the host names are put to this computer's.
#   serve_recipes.sh CORVANE_REPORT WORK_DIR
set -eu
report=$1 work=$2
readme="$(cd "$(dirname "$0")/../.." && pwd)/README.md"
rm -rf "$work" && mkdir -p "$work/logs" && cd "$work"
pids=""
trap 'for p in $pids; do kill "$p" 2>/dev/null || true; done' EXIT
fail() { echo "serve_recipes: $*" >&2; exit 1; }
for tool in mosquitto mosquitto_pub mosquitto_sub curl; do
    command -v $tool >/dev/null || [ -x /usr/sbin/$tool ] ||
        fail "$tool is not installed (tools/install-deps.sh installs it)"
done
jinja_python=""
for python in python3 /usr/bin/python3; do
    "$python" -c "import jinja2" 2>/dev/null && { jinja_python=$python; break; }
done
[ -n "$jinja_python" ] || fail "Jinja is not installed (Debian package python3-jinja2)"
free_port() { python3 -c "import socket; s=socket.socket(); s.bind(('127.0.0.1', 0)); print(s.getsockname()[1])"; }
# waits up to 30 s for a file to hold a text
wait_for() {
    i=0
    while ! grep -qF "$2" "$1" 2>/dev/null; do
        i=$((i + 1)); [ $i -le 150 ] || fail "$1 never held \"$2\": $(cat "$1" 2>/dev/null)"
        sleep 0.2
    done
}
# The README's single-quoted alarm command that holds $1, as the shell passes it on.
alarm_command() {
    python3 - "$readme" "$1" <<'PY'
import re, sys
commands = re.findall(r"--alarm-command \\\n\s*'([^']*)'", open(sys.argv[1]).read())
print(next((c for c in commands if sys.argv[2] in c), ''))
PY
}

printf '2026,06,05,12,00,00," -CG",90.0,25\r\n' >logs/L20260605.csv

# A broker of our own, and a subscriber to the topic.
mqtt_port=$(free_port)
printf 'listener %s 127.0.0.1\nallow_anonymous true\npersistence false\n' "$mqtt_port" >mosquitto.conf
mosquitto=$(command -v mosquitto || echo /usr/sbin/mosquitto)
"$mosquitto" -c mosquitto.conf >mosquitto.log 2>&1 &
pids="$pids $!"
i=0; while ! mosquitto_pub -h 127.0.0.1 -p "$mqtt_port" -t probe -m up 2>/dev/null; do
    i=$((i + 1)); [ $i -le 100 ] || fail "mosquitto did not start: $(cat mosquitto.log)"; sleep 0.1
done
mqtt=$(alarm_command mosquitto_pub)
[ -n "$mqtt" ] || fail "no mosquitto_pub recipe in the README"
mqtt=$(printf '%s' "$mqtt" | sed "s/-h homeassistant.local/-h 127.0.0.1 -p $mqtt_port/")
topic=$(printf '%s' "$mqtt" | sed -n 's/.* -t \([^ ]*\) .*/\1/p')
mosquitto_sub -h 127.0.0.1 -p "$mqtt_port" -t "$topic" -v >mqtt.txt 2>mqtt.err &
pids="$pids $!"

# A webhook's server, which keeps each body it is sent.
hook_port=$(free_port)
python3 - "$hook_port" >hook.log 2>&1 <<'PY' &
import http.server, sys
class Hook(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers["Content-Length"]))
        with open("hook.txt", "ab") as f:
            f.write(self.path.encode() + b" " + body + b"\n")
        self.send_response(200)
        self.end_headers()
http.server.HTTPServer(("127.0.0.1", int(sys.argv[1])), Hook).serve_forever()
PY
pids="$pids $!"
hook=$(alarm_command "api/webhook")
[ -n "$hook" ] || fail "no webhook recipe in the README"
hook=$(printf '%s' "$hook" | sed "s|http://homeassistant.local:8123|http://127.0.0.1:$hook_port|")
i=0; while ! curl -s -o /dev/null -X POST -d x "http://127.0.0.1:$hook_port/probe"; do
    i=$((i + 1)); [ $i -le 100 ] || fail "the webhook server did not start: $(cat hook.log)"; sleep 0.1
done

# Both at each change; the server on a free port.
"$report" --serve 127.0.0.1:0 --watch 0.2 --alarm-command "$mqtt; $hook" logs >server.out 2>server.err &
pids="$pids $!"
wait_for server.out "serving http"
url=$(sed -n 's/^corvane-report: serving \(http[^ ]*\)$/\1/p' server.out)
wait_for mqtt.txt "$topic caution"
wait_for hook.txt '"state":"caution"'
printf '2026,06,05,12,10,00," -CG",225.0,5\r\n' >>logs/L20260605.csv
wait_for mqtt.txt "$topic warning"
wait_for hook.txt '"state":"warning"'
grep -q '/api/webhook/corvane-lightning {"state":"warning","reason":"Warning: go indoors now. Lightning 5 km SW at 12:10.' hook.txt ||
    fail "the webhook got $(cat hook.txt)"
# Retained: a subscriber that comes later gets the state now.
[ "$(mosquitto_sub -h 127.0.0.1 -p "$mqtt_port" -t "$topic" -C 1 -W 10)" = warning ] ||
    fail "the state was not retained on the broker"

# The sensor's templates, as Home Assistant renders them, on what is served.
i=0; while ! curl -sf "${url}report.json" -o report.json || ! grep -q '"state":"warning"' report.json; do
    i=$((i + 1)); [ $i -le 150 ] || fail "the served report never showed the warning"; sleep 0.2
done
"$jinja_python" - "$readme" report.json <<'PY' || fail "the sensor's templates"
import json, re, sys
import jinja2
readme, report = open(sys.argv[1]).read(), json.load(open(sys.argv[2]))
block = readme[readme.index("rest:\n"):]
block = block[:block.index("\n\n")]
sensors = re.findall(r'- name: (.*)\n\s+value_template: "(.*)"', block)
want = {"Lightning": "warning", "Lightning nearest": "5.0",
        "Lightning reason": "strike 5 km SW at 12:10", "Lightning all clear": "2026-06-05T12:40:00"}
got = {name: jinja2.Environment().from_string(template).render(value_json=report) for name, template in sensors}
if got != want:
    sys.exit("serve_recipes: the sensors read %s, not %s" % (got, want))
print("serve_recipes: the sensors read %s" % got)
PY
echo "serve_recipes: passed"
