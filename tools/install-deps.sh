#!/bin/sh
# Installs, from Debian's or Ubuntu's packages, whatever the build and the
# tests need and this machine lacks.
set -eu
packages="cmake make g++ googletest libbenchmark-dev clang libclang-rt-14-dev mingw-w64 g++-mingw-w64-x86-64-posix wine wine64 fonts-wine xvfb xauth x11-apps imagemagick librsvg2-bin libxml2-utils python3 python3-jinja2 chromium curl libboost1.81-dev mosquitto mosquitto-clients"

# The served page's browser test drives Chromium from node with puppeteer-core
# (from npm); a node installed otherwise brings its own npm.
command -v node >/dev/null 2>&1 || packages="$packages nodejs"
command -v npm >/dev/null 2>&1 || packages="$packages npm"

missing=""
for package in $packages; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing="$missing $package"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
echo "install-deps: installing$missing"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q || { echo "install-deps: apt-get update failed" >&2; exit 1; }
# shellcheck disable=SC2086
$sudo apt-get install -y -q --no-install-recommends $missing ||
    { echo "install-deps: could not install$missing" >&2; exit 1; }
