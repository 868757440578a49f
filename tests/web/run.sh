#!/usr/bin/env bash
# The browser test: installs its npm packages (package-lock.json), then drives the site in
# headless Chromium against the native capture tool. Usage: run.sh SITE_DIR CAPTURE_TOOL
# The screenshot it takes is left as build-web/web.png (the README's picture in docs/).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
site=$(realpath "$1") capture=$(realpath "$2")
(cd "$here" && npm ci --no-audit --no-fund --silent)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
node "$here/worklet_test.mjs" "$site/worklet.js"
node "$here/browser_test.mjs" "$site" "$capture" "$here/../../data" "$work"
cp "$work/web.png" "$site/../web.png"
