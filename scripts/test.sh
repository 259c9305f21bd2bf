#!/usr/bin/env bash
# Runs every test of the project: the host's unit and end-to-end tests (also under
# AddressSanitizer and UndefinedBehaviorSanitizer), the scripts' tests, and the page's
# unit and browser tests. Installs whatever is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/install-deps.sh

export GSETTINGS_BACKEND=memory
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1

step() { printf '\n==== %s ====\n' "$*"; }

step "host: build"
cmake --preset dev >/dev/null
cmake --build --preset dev

step "host: tests"
ctest --preset dev

step "host: unit tests under ASan and UBSan"
cmake --preset asan >/dev/null
cmake --build --preset asan --target zelvaro_tests
ctest --preset asan -L unit

step "host: release build and a staged install"
cmake --preset release >/dev/null
cmake --build --preset release
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install build/release >/dev/null
for f in bin/zelvaro bin/zelvaroctl libexec/zelvaro/scanner/scan.mjs share/applications/com.orbanet.zelvaro.desktop; do
  [[ -e "$stage/usr/local/$f" ]] || { echo "the install lacks $f" >&2; exit 1; }
done
HOME="$stage/home" XDG_DATA_HOME="$stage/data" "$stage/usr/local/bin/zelvaroctl" invoke get_settings >/dev/null

step "scripts: node tests"
mapfile -t script_tests < <(find tests -name '*.test.mjs' -not -path '*/node_modules/*' | sort)
if ((${#script_tests[@]})); then
  ZELVAROCTL="$root/build/dev/zelvaroctl" node --test --test-concurrency=2 "${script_tests[@]}"
fi

if [[ -f ui/package.json ]]; then
  step "page: type check, lint and unit tests"
  (cd ui && npm run --silent typecheck && npm run --silent lint && npx vitest run)
  step "page: browser tests"
  (cd ui && ZELVAROCTL="$root/build/dev/zelvaroctl" npx playwright test)
fi
