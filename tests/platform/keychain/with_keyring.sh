#!/usr/bin/env bash
# Runs a test program inside a D-Bus session of its own with a fresh, unlocked GNOME keyring in
# a temporary home, all under a time limit: without a session bus the Secret Service can wait
# forever on an unlock prompt. Exits 77 (skipped) when the desktop tools are missing.
set -euo pipefail

for tool in dbus-run-session gnome-keyring-daemon timeout; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/runtime" KELVOY_TEST_KEEP_RUNTIME=1
unset DBUS_SESSION_BUS_ADDRESS

exec timeout --kill-after=5 60 dbus-run-session -- bash -c '
  printf "kelvoy" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  exec "$@"' keyring "$@"
