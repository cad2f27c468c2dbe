#!/usr/bin/env bash
# install_test.sh prefix|deb BUILD_DIR PACK_DIR
#   prefix: cmake --install into a temporary prefix, move the prefix elsewhere, and play the
#           installed executable headless from a third folder.
#   deb:    cpack -G DEB, check the package's dependencies and files, unpack it and play it.
# Exits 1 with a message on the first fault; 77 (skipped) when the Debian tools are missing.
set -euo pipefail
mode=$1 build=$2 pack=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Plays the game at ROOT/bin/plumora from another folder with a fresh home; the pack must be
# found beside the executable and the flags must land in the XDG data folder.
play() {
  local root=$1 home="$tmp/home-$RANDOM" where="$tmp/elsewhere-$RANDOM"
  mkdir -p "$home" "$where"
  local code=0
  (cd "$where" && env -u XDG_DATA_HOME HOME="$home" "$root/bin/plumora" --headless --trace --no-ads --seed 1 \
      --start EatingScene --seconds 2 --screenshot shot.png >trace.txt 2>err.txt) || code=$?
  [ "$code" -eq 0 ] || fail "$root/bin/plumora exited with $code: $(cat "$where/err.txt")"
  grep -q "scene EatingScene" "$where/trace.txt" || fail "the installed game did not open the feeding screen: $(head "$where/trace.txt")"
  ! grep -q "asset pack was not found\|not found in the assets" "$where/err.txt" ||
    fail "the installed game lacks its pack: $(head -3 "$where/err.txt")"
  [ -s "$where/shot.png" ] || fail "no screenshot was written"
  [ -f "$home/.local/share/plumora/UserDefault.json" ] || fail "the flags are not in the XDG data folder"
  grep -q level5 "$home/.local/share/plumora/UserDefault.json" || fail "the feeding screen's flag was not stored"
}

# The files every install holds, under ROOT (a prefix).
check_tree() {
  local root=$1
  for f in bin/plumora share/plumora/pack/index.json share/plumora/pack/Mainscreen.mp3 share/applications/plumora.desktop; do
    [ -e "$root/$f" ] || fail "$f is not installed"
  done
  for f in share/plumora/pack/.stamps share/plumora/pack/override; do
    [ ! -e "$root/$f" ] || fail "$f is build bookkeeping and must not be installed"
  done
  # The drawings' SVG sources stay in the build's pack for artists; the game reads only the PNGs.
  local svgs
  svgs=$(find "$root/share/plumora/pack" -iname '*.svg' | head -3)
  [ -z "$svgs" ] || fail "SVG sources are installed in the pack: $svgs"
  local d="$root/share/applications/plumora.desktop"
  for line in '^Type=Application$' '^Name=Plumora$' '^Comment=.' '^Exec=plumora$' '^Icon=plumora$' \
              '^Categories=Game;KidsGame;Education;$'; do
    grep -q "$line" "$d" || fail "plumora.desktop has no line matching $line"
  done
  # The menu icons come from the pack's generator; a pack that has them must install them all.
  if [ -d "$pack/icons" ]; then
    for n in 16 32 48 64 128 256; do
      [ -f "$root/share/icons/hicolor/${n}x${n}/apps/plumora.png" ] || fail "the ${n}x${n} icon is not installed"
    done
    [ -f "$root/share/icons/hicolor/scalable/apps/plumora.svg" ] || fail "the scalable icon is not installed"
  fi
  # Nothing of the build machine is compiled in.
  ! grep -qF "$pack" "$root/bin/plumora" || fail "the executable holds the build tree's pack folder $pack"
}

case "$mode" in
  prefix)
    cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" || fail "cmake --install: $(tail "$tmp/install.log")"
    check_tree "$tmp/prefix"
    # Relocatable: the whole prefix moved elsewhere still finds its pack.
    mv "$tmp/prefix" "$tmp/moved"
    play "$tmp/moved"
    ;;
  deb)
    command -v cpack >/dev/null && command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null || exit 77
    (cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1) ||
      fail "cpack: $(tail "$tmp/cpack.log")"
    debs=("$tmp"/out/plumora_*.deb)
    [ -f "${debs[0]}" ] || fail "cpack made no plumora_*.deb: $(ls "$tmp/out")"
    deb=${debs[0]}
    depends=$(dpkg-deb -f "$deb" Depends)
    for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libpugixml1v5 libmpg123-0; do
      [[ "$depends" == *"$lib"* ]] || fail "the package does not depend on $lib: $depends"
    done
    [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package's section is not games"
    dpkg-deb -x "$deb" "$tmp/root"
    check_tree "$tmp/root/usr"
    play "$tmp/root/usr"
    ;;
  *) fail "unknown mode $mode" ;;
esac
echo "ok: $mode"
