#!/bin/sh
# The served page in a real browser: Debian's Chromium, headless, driven by
# puppeteer-core (from npm, into the build tree at the first run). A new
# line in the log reaches the open page without a reload, and a warning
# begun so sounds and notifies (the page clicked once, as it asks); at a
# phone's width the banner comes first and large; a page frozen (a locked
# screen) and shown again asks for the state anew.
#   serve_page.sh CORVANE_REPORT WORK_DIR NODE_DIR
set -eu
report=$1 work=$2 node_dir=$3
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "serve_page: $*" >&2; exit 1; }
browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$browser" ] || fail "chromium is not installed (tools/install-deps.sh installs it)"
command -v node >/dev/null || fail "node is not installed"
if [ ! -d "$node_dir/node_modules/puppeteer-core" ]; then
    mkdir -p "$node_dir"
    npm install --no-audit --no-fund --prefix "$node_dir" puppeteer-core@24 >"$node_dir/npm.log" 2>&1 ||
        fail "npm could not install puppeteer-core: $(tail -5 "$node_dir/npm.log")"
fi
rm -rf "$work" && mkdir -p "$work/logs" "$work/profile" && cd "$work"
printf '2026,06,05,12,00,00," -CG",90.0,25\r\n' >logs/L20260605.csv
"$report" --serve 127.0.0.1:0 --watch 0.2 logs >server.out 2>server.err &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
i=0; while ! grep -q "serving http" server.out; do
    i=$((i + 1)); [ $i -le 200 ] || fail "the server did not start: $(cat server.err)"; sleep 0.05
done
url=$(sed -n 's/^corvane-report: serving \(http[^ ]*\)$/\1/p' server.out)
NODE_PATH="$node_dir/node_modules" node "$here/serve_page.js" "$browser" "$url" "$work/logs/L20260605.csv" \
    "$work/profile" || fail "the page failed in the browser"
