#!/usr/bin/env bash
# Packs the built page for a game-hosting site: its four files at the top of
# the archive, index.html among them, with no folder around them. Every entry
# is dated by SOURCE_DATE_EPOCH (the commit's time by default).
# Usage: web-zip.sh <page-folder> <archive.zip>
set -euo pipefail
site=$(cd "${1:?usage: web-zip.sh <page-folder> <archive.zip>}" && pwd)
out=$(realpath -m "${2:?usage: web-zip.sh <page-folder> <archive.zip>}")
when=${SOURCE_DATE_EPOCH:-$(git -C "$(dirname "$0")" log -1 --format=%ct)}
files=(index.html quarnvale.js quarnvale.wasm quarnvale.data)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "${files[@]/#/$site/}" "$stage/"
# emscripten's file packager names the data in quarnvale.js by the page
# folder's absolute path at build time and gives it a random id (both only tell packages
# apart within the page): the zip's copy names it by its file name and takes
# the id from the data's checksum, so the same page gives the same bytes
# wherever it was built.
python3 - "$stage/quarnvale.js" "$site/quarnvale.data" <<'PY'
import hashlib, re, sys
js, data = sys.argv[1], sys.argv[2]
with open(js, encoding='utf-8') as f:
    text = re.sub(r'(["_])/[^"\']*/quarnvale\.data', r'\1quarnvale.data', f.read())
with open(data, 'rb') as f:
    h = hashlib.sha256(f.read()).hexdigest()
uid = '-'.join((h[:8], h[8:12], h[12:16], h[16:20], h[20:32]))
text = re.sub(r'"package_uuid":"[0-9a-f-]{36}"', '"package_uuid":"%s"' % uid, text)
with open(js, 'w', encoding='utf-8') as f:
    f.write(text)
PY
touch -d "@$when" "${files[@]/#/$stage/}"
rm -f "$out"
cd "$stage"
# zip keeps local times: UTC makes them the same everywhere
TZ=UTC zip -q -X "$out" "${files[@]}"
echo "$out"
