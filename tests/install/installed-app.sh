#!/usr/bin/env bash
# installed-app.sh BUILD_DIR: installs the build that is there (nothing is built) into a
# temporary prefix as a user would, checks the desktop entry (desktop-file-validate) and the
# AppStream metadata (appstreamcli), then runs the installed app, found on the PATH from an
# unrelated folder, headless through the tour against the installed backend: it finds its
# pictures in the prefix and keeps its data in the user's data folder.
set -u
build=$1
source "$(dirname "$0")/../../scripts/backend.sh"
source "$(dirname "$0")/../../scripts/exit-status.sh"
tour="$(cd "$(dirname "$0")/../e2e" && pwd)/app-tour.quill"
work=$(mktemp -d)
trap 'stop_backend; rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  [ -f "$work/app.out" ] && tail -n 30 "$work/app.out"
  exit 1
}
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.out" 2>&1 ||
  { cat "$work/install.out"; fail "cmake --install failed"; }

id=org.quillora.Quillora
for f in bin/quillora bin/quillora-server share/quillora/images/Login/loginBtn@3x.png \
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/256x256/apps/$id.png; do
  [ -e "$prefix/$f" ] || fail "the install has no $f"
done
if [ -f "$build/libquillora_browser.so" ]; then
  ls "$prefix"/lib*/quillora/libquillora_browser.so >/dev/null 2>&1 || fail "the install has no browser plugin"
fi
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "the AppStream metadata is not valid"
echo "ok: installed into a prefix; the desktop entry and the AppStream metadata are valid"

start_backend "$prefix/bin/quillora-server" "$work/server.out" || fail "the installed backend did not start"
mkdir -p "$work/home" "$work/elsewhere"
# The user's own environment: a home, no data folder named, a working folder of no interest.
(cd "$work/elsewhere" &&
  env -u XDG_DATA_HOME HOME="$work/home" PATH="$prefix/bin:$PATH" QT_QPA_PLATFORM=offscreen \
    quillora --headless --script "$tour" --server "$backend_url" --shots "$work/shots") \
  >"$work/app.out" 2>&1 || fail "the installed app did not pass the tour ($(exit_text $?))"
grep -q "^PASS" "$work/app.out" || fail "the tour did not pass"
[ -s "$work/shots/05-dashboard.png" ] || fail "the tour wrote no dashboard shot"
[ -d "$work/home/.local/share/Quillora/documents" ] || fail "no data in the user's data folder"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the app left files in its working folder"
echo "ok: the installed app ran the tour from its prefix with its data in ~/.local/share/Quillora"
