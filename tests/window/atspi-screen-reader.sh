#!/usr/bin/env bash
# atspi-screen-reader.sh APP SHOTS_DIR (under xvfb-run): a real AT-SPI
# client (atspi-client.py, pyatspi over the accessibility bus) signs in, hears the dashboard and
# reaches the 20th row of My Orders by scrolling, as a screen reader's user would.
# A session bus of its own that offers the accessibility bus and nothing else: no keyring
# daemon that would ask for a new keyring's password over the window.
if [ -z "${ATSPI_SESSION:-}" ]; then
  bus=$(mktemp -d)
  trap 'rm -rf "$bus"' EXIT
  mkdir "$bus/services"
  cp /usr/share/dbus-1/services/org.a11y.Bus.service "$bus/services/"
  cat >"$bus/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=$bus</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$bus/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  ATSPI_SESSION=1 dbus-run-session --config-file="$bus/session.conf" -- "$0" "$@" 2> >(grep -v -e '^dbus-daemon' >&2)
  exit $?
fi
source "$(dirname "$0")/lib.sh"
# Assistive technology asks for the accessibility bus as a screen reader does.
dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus \
  org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true \
  >/dev/null || fail "no accessibility bus"
start_server --extra-orders 40
start_app
/usr/bin/python3 "$(dirname "$0")/atspi-client.py" 2> >(grep -v -e dbind-WARNING -e '^$' >&2) ||
  fail "the screen reader's walk failed"
echo "AT-SPI: signed in, the dashboard announced and the 20th order reached by a screen reader"
