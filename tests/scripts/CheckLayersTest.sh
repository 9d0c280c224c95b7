#!/usr/bin/env bash
# scripts/check-layers passes on the tree as it is, and fails, naming the line, on a copy
# with one include that points up the layer order and on a copy with a folder the order
# does not place.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$here/scripts/check-layers" --quiet

cp -r "$here/src" "$here/CMakeLists.txt" "$work/"
echo '#include "screens/CameraCtrl.h"' >> "$work/src/winery/TruckInfo.cpp"
if out="$("$here/scripts/check-layers" --root "$work")"; then
  echo "an upward include passed the check"; exit 1
fi
grep -q '^src/winery/TruckInfo.cpp:[0-9]*: winery -> screens' <<<"$out" || { echo "not named: $out"; exit 1; }

sed -i '$d' "$work/src/winery/TruckInfo.cpp"
"$here/scripts/check-layers" --root "$work" --quiet
mkdir "$work/src/extras"
if "$here/scripts/check-layers" --root "$work" >/dev/null; then
  echo "a folder outside the order passed the check"; exit 1
fi
echo "check-layers: passes the tree, fails an upward include and an unplaced folder"
