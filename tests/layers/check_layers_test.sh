#!/usr/bin/env bash
# Runs the layer check over small source trees, each kept in a temporary folder.
set -uo pipefail
check="$1"
failures=0
tree=""

# A tree with a base, a logic and a gui folder, each file listed in its layer.
fresh() {
  tree="$(mktemp -d)"
  mkdir -p "$tree/base" "$tree/core" "$tree/ui" "$tree/shell" "$tree/app"
  echo 'kelvoy_sources(base date.cpp)' > "$tree/base/CMakeLists.txt"
  echo 'kelvoy_sources(logic event.cpp rule.cpp)' > "$tree/core/CMakeLists.txt"
  printf 'kelvoy_sources(gui\n  panel.cpp)\n' > "$tree/ui/CMakeLists.txt"
  echo 'kelvoy_sources(gui menu.cpp)' > "$tree/shell/CMakeLists.txt"
  for f in base/date core/event core/rule ui/panel shell/menu; do
    : > "$tree/$f.h"
    printf '#include "%s.h"\n' "$f" > "$tree/$f.cpp"
  done
  : > "$tree/core/shape.h"   # a header with no source file of its own
}

# expect <name> <status> [text the report holds]
expect() {
  local name="$1" status="$2" text="${3:-}" out code
  out="$(python3 "$check" "$tree" 2>&1)"
  code=$?
  if [ "$code" -ne "$status" ] || { [ -n "$text" ] && ! grep -qF -- "$text" <<<"$out"; }; then
    echo "FAILED: $name (status $code)"; echo "$out"
    failures=$((failures + 1))
  fi
  rm -rf "$tree"
}

fresh
echo '#include "base/date.h"' >> "$tree/core/event.cpp"
echo '#include "core/shape.h"' >> "$tree/ui/panel.h"
echo '#include "ui/panel.h"' >> "$tree/shell/menu.cpp"
echo '#include "shell/menu.h"' > "$tree/app/main.cpp"   # a program's main may use every layer
echo '#include <QString>' >> "$tree/core/rule.cpp"
expect "earlier layers only" 0

fresh
echo '#include "core/event.h"' >> "$tree/base/date.cpp"
expect "base includes logic" 1 "base/date.cpp (base) includes core/event.h (logic)"

fresh
echo '#include "ui/panel.h"' >> "$tree/core/shape.h"
expect "a lone header takes its folder's layer" 1 "core/shape.h (logic) includes ui/panel.h (gui)"

fresh
echo '#include "shell/menu.h"' >> "$tree/ui/panel.cpp"
echo '#include "ui/panel.h"' >> "$tree/shell/menu.cpp"
expect "two folders include each other" 1 "folders include each other: shell <-> ui"

fresh
mkdir -p "$tree/shell/island"
echo 'kelvoy_sources(gui view.cpp)' > "$tree/shell/island/CMakeLists.txt"
echo '#include "ui/panel.h"' > "$tree/shell/island/view.cpp"
echo '#include "shell/menu.h"' >> "$tree/ui/panel.cpp"
echo '#include "shell/island/view.h"' >> "$tree/shell/menu.cpp"
: > "$tree/shell/island/view.h"
expect "a longer ring of folders" 1 "folders include each other: shell <-> shell/island <-> ui"

exit $((failures > 0))
