#!/usr/bin/env bash
# The Debian package made from this build tree: its files, its declared
# dependencies, a valid menu entry and AppStream data, and the admin command
# run from an unpacked copy.
# Usage: test_package.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" \
  -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$work/out/tavlora_${version}_amd64.deb"
[ -f "$deb" ] || { ls "$work/out"; fail "no tavlora_${version}_amd64.deb"; }

dpkg-deb -f "$deb" Package | grep -qx tavlora || fail "package name"
files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/tavlora ./usr/bin/tavlora-admin \
  ./usr/share/applications/tavlora.desktop \
  ./usr/share/metainfo/tr.com.tavlora.Tavlora.metainfo.xml \
  ./usr/share/icons/hicolor/scalable/apps/tavlora.svg \
  ./usr/share/man/man1/tavlora-admin.1.gz; do
  grep -qx -- "$f" <<<"$files" || fail "missing $f"
done
for size in 16 24 32 48 64 128 256; do
  grep -qx -- "./usr/share/icons/hicolor/${size}x${size}/apps/tavlora.png" <<<"$files" ||
    fail "missing ${size}x${size} icon"
done
# Everything under /usr; no test programs or build leftovers.
outside=$(grep -v -e '^\./$' -e '^\./usr/' <<<"$files" || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
grep -q -e test -e screenshots <<<"$(grep '^\./usr/bin/' <<<"$files")" && fail "test programs packaged"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for d in libqt6core6 libqt6widgets6 libqt6sql6 libqt6sql6-mysql libcurl4 mariadb-server mariadb-client qt6-translations-l10n; do
  grep -Eq "(^|, )$d( |,|$)" <<<"$depends" || fail "Depends lacks $d"
done
# Every declared package exists in this system's archive (apt would find it).
if command -v apt-cache >/dev/null; then
  names=$(sed -e 's/([^)]*)//g' -e 's/|/,/g' -e 's/,/ /g' <<<"$depends")
  # shellcheck disable=SC2086
  policy=$(apt-cache policy $names 2>/dev/null)
  for name in $names; do
    grep -q "^$name:" <<<"$policy" || fail "unknown package in Depends: $name"
  done
fi

root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/tavlora.desktop" || fail "desktop entry"
grep -qx 'Categories=Office;Finance;' "$root/usr/share/applications/tavlora.desktop" || fail "categories"
grep -q '^Name\[tr\]=' "$root/usr/share/applications/tavlora.desktop" || fail "Turkish name"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/tr.com.tavlora.Tavlora.metainfo.xml" ||
    fail "AppStream data"
fi
python3 - "$root/usr/share/icons/hicolor" <<'PY' || fail "icon sizes"
import struct, sys
for size in (16, 24, 32, 48, 64, 128, 256):
    with open(f"{sys.argv[1]}/{size}x{size}/apps/tavlora.png", "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", size
    assert struct.unpack(">II", head[16:24]) == (size, size), (size, head[16:24])
PY
zcat "$root/usr/share/man/man1/tavlora-admin.1.gz" | grep -q '^\.TH TAVLORA-ADMIN 1' || fail "man page"

# The unpacked programs find every library on this system and the admin
# command runs from there.
for exe in tavlora tavlora-admin; do
  ! ldd "$root/usr/bin/$exe" | grep 'not found' || fail "$exe misses libraries"
done
help=$("$root/usr/bin/tavlora-admin" --help)
grep -q 'backup --out FILE' <<<"$help" || fail "tavlora-admin --help: $help"
grep -q 'restore FILE' <<<"$help" || fail "tavlora-admin --help: $help"
echo "OK $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"
