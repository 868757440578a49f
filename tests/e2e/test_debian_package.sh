#!/usr/bin/env bash
# The Debian package as a user meets it: `make deb` builds it; it holds exactly the programs,
# their data, man pages, menu entries, icons and documentation; lintian finds no error; the
# man pages render without warnings and name every option; the programs look for their data
# in /usr/share/triluxor; the menu entries are valid; and the capture tool unpacked from it
# records both builds as the build tree's does; the screensaver starts as XScreenSaver starts
# it from its settings file, and draws.
set -euo pipefail
for tool in make cpack dpkg-deb lintian man desktop-file-validate file xvfb-run /usr/bin/python3; do
  command -v "$tool" >/dev/null ||
    { echo "missing $tool (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Run as from a fresh shell, not as a child of the make that runs the tests.
unset MAKEFLAGS MFLAGS MAKELEVEL

# Kept in the build tree, so that a second run only repackages; two jobs leave room for the
# tests beside it.
deb_build="$TRILU_BUILD/package"
make -C "$TRILU_SOURCE" deb DEB_BUILD="$deb_build" JOBS=2 >"$work/deb.log" 2>&1 ||
  { tail -40 "$work/deb.log" >&2; fail "make deb"; }
debs=("$deb_build"/triluxor_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one package in $deb_build, found ${debs[*]}"
deb=${debs[0]}

# The file list: every file and link, nothing more.
icons=()
for size in 16 22 24 32 48 64 128 256; do
  icons+=("usr/share/icons/hicolor/${size}x${size}/apps/triluxor.png")
done
expected=(usr/games/trilumod usr/games/triluxor usr/games/triluxor-capture
          usr/share/triluxor/CT-VOICE.DRV usr/share/triluxor/triluxor.3dd
          usr/share/triluxor/triluxor.fnt usr/share/triluxor/triluxor.mod
          usr/share/triluxor/triluxor.voc usr/share/triluxor/attract.keys
          usr/share/man/man6/trilumod.6.gz usr/share/man/man6/triluxor.6.gz
          usr/share/man/man6/triluxor-capture.6.gz usr/share/man/man6/triluxor-saver.6.gz
          usr/libexec/xscreensaver/triluxor-saver
          usr/share/xscreensaver/config/triluxor-saver.xml
          usr/share/applications/trilumod.desktop usr/share/applications/triluxor.desktop
          "${icons[@]}" usr/share/icons/hicolor/scalable/apps/triluxor.svg
          usr/share/doc/triluxor/README.md usr/share/doc/triluxor/copyright
          usr/share/doc/triluxor/changelog.gz
          usr/lib/x86_64-linux-gnu/libretro/triluxor_libretro.so
          usr/share/libretro/info/triluxor_libretro.info)
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' |
  sort >"$work/files"
printf '%s\n' "${expected[@]}" | sort >"$work/expected"
diff "$work/expected" "$work/files" >&2 || fail "the file list differs (< expected, > found)"

# Dependencies come from the binaries; the binaries are stripped.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libxmp4 libc6; do
  [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
root="$work/root"
dpkg-deb -x "$deb" "$root"
saver=$root/usr/libexec/xscreensaver/triluxor-saver
for prog in usr/games/trilumod usr/games/triluxor usr/games/triluxor-capture \
            usr/lib/x86_64-linux-gnu/libretro/triluxor_libretro.so \
            usr/libexec/xscreensaver/triluxor-saver; do
  file -b "$root/$prog" | grep -q ', stripped' || fail "$prog is not stripped"
done
for f in "$TRILU_SOURCE"/data/*; do
  cmp -s "$f" "$root/usr/share/triluxor/${f##*/}" || fail "data file ${f##*/} differs"
done

lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log" >&2; fail "lintian"; }

# Each man page renders without a warning and names every option its program lists.
for prog in trilumod triluxor triluxor-capture triluxor-saver; do
  page="$root/usr/share/man/man6/$prog.6.gz"
  MANWIDTH=80 man --warnings -l "$page" >"$work/page" 2>"$work/warnings" </dev/null
  [ ! -s "$work/warnings" ] || { cat "$work/warnings" >&2; fail "man page of $prog warns"; }
  for heading in OPTIONS "EXIT STATUS" FILES; do
    grep -q "^$heading" "$work/page" || fail "man page of $prog has no $heading"
  done
  program=$root/usr/games/$prog
  [ "$prog" != triluxor-saver ] || program=$saver
  timeout 20 env -u DISPLAY "$program" --help </dev/null >"$work/help" 2>&1 || true
  options=$(grep -o -- '--[a-z][a-z-]*' "$work/help" | sort -u || true)
  [ -n "$options" ] || fail "$prog --help lists no options"
  for option in $options; do
    grep -q -- "$option" "$work/page" || fail "man page of $prog lacks $option"
  done
done
MANWIDTH=80 man -l "$root/usr/share/man/man6/trilumod.6.gz" | grep -q '^KEYS' ||
  fail "trilumod(6) has no KEYS"

# The programs' installed data folder is the package's.
for prog in "$root"/usr/games/{trilumod,triluxor} "$saver"; do
  env -u DISPLAY "$prog" --help </dev/null | grep -q /usr/share/triluxor ||
    fail "${prog##*/} --help does not name /usr/share/triluxor"
done

# The menu entries are valid and start a packaged program with the packaged icon, in a terminal.
for entry in trilumod triluxor; do
  desktop="$root/usr/share/applications/$entry.desktop"
  desktop-file-validate "$desktop" || fail "$entry.desktop does not validate"
  grep -qx "Exec=$entry" "$desktop" && grep -qx 'Terminal=true' "$desktop" &&
    grep -qx 'Icon=triluxor' "$desktop" || fail "$entry.desktop: Exec, Terminal or Icon is wrong"
done

# The libretro core exports the libretro API alone, and its info file says what RetroArch
# shows and loads.
core="$root/usr/lib/x86_64-linux-gnu/libretro/triluxor_libretro.so"
info="$root/usr/share/libretro/info/triluxor_libretro.info"
exports=$(nm -D --defined-only "$core" | awk '{ print $3 }' | grep -v '^retro_' || true)
[ -z "$exports" ] || fail "the core exports more than the libretro API: $exports"
for line in 'supports_no_game = "true"' 'supported_extensions = "3dd|fnt|mod|voc"' \
            'corename = "TRILUXOR"' "display_version = \"$(dpkg-deb -f "$deb" Version)\""; do
  grep -qxF "$line" "$info" || fail "the info file lacks $line"
done

# The unpacked capture tool, run from an empty folder, records what the build tree's does.
mkdir "$work/run" && cd "$work/run"
for build in trilumod triluxor; do
  args=(--build "$build" --frames 70 --keys "1:space 2:f 30:3")
  "$root/usr/games/triluxor-capture" "${args[@]}" --data "$root/usr/share/triluxor" \
    --dump "$work/$build.package.bin" >/dev/null
  "$TRILU_BUILD/triluxor-capture" "${args[@]}" --data "$TRILU_SOURCE/data" \
    --dump "$work/$build.tree.bin" >/dev/null
  [ "$(stat -c %s "$work/$build.package.bin")" -eq $((70 * 64772)) ] || fail "$build: short dump"
  cmp -s "$work/$build.package.bin" "$work/$build.tree.bin" ||
    fail "$build: the package's frames differ"
done

timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" /usr/bin/python3 \
  "$TRILU_SOURCE/tests/e2e/saver_check.py" --saver "$saver" \
  --capture "$root/usr/games/triluxor-capture" --window-maker "$TRILU_BUILD/tests/x_test_window" \
  --data "$root/usr/share/triluxor" --work "$work" \
  --xml "$root/usr/share/xscreensaver/config/triluxor-saver.xml" xml ||
  fail "the screensaver from its settings file"

# The unpacked core shows and plays what the build tree's does.
for build in trilumod triluxor; do
  for core in "$core" "$TRILU_BUILD/triluxor_libretro.so"; do
    "$TRILU_BUILD/tests/libretro_frontend" "$core" --runs 80 --option triluxor_program=$build \
      --content "$root/usr/share/triluxor/triluxor.fnt" --key 2:enter --key 10:space \
      --frames-out "$work/frames" --sound-out "$work/sound" >/dev/null
    cat "$work/frames" "$work/sound" | md5sum >>"$work/$build.core"
  done
  [ "$(sort -u "$work/$build.core" | wc -l)" -eq 1 ] || fail "$build: the package's core differs"
done
echo "ok: Debian package"
