#!/bin/sh
# A private CUPS server for the printing tests: its own configuration in
# the given folder, listening only on a Unix socket there, with a cups-pdf
# queue "TestPDF" as its default destination. The system's server is never
# touched.
#   cupsd_fixture.sh start DIR   starts it (DIR/cupsd.pid holds its id)
#   cupsd_fixture.sh stop DIR    stops it by that id
set -eu
action=$1
dir=$2
sock="$dir/cups.sock"

stop() {
  if [ -f "$dir/cupsd.pid" ]; then
    pid=$(cat "$dir/cupsd.pid")
    kill "$pid" 2>/dev/null || true
    i=0
    while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
    rm -f "$dir/cupsd.pid"
  fi
}

case "$action" in
stop)
  stop
  exit 0
  ;;
start) ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac

stop
if ! command -v cupsd >/dev/null || ! command -v lpadmin >/dev/null; then
  echo "cupsd or lpadmin missing (packages cups, printer-driver-cups-pdf)" >&2
  exit 1
fi
rm -rf "$dir"
mkdir -p "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/ppd" "$dir/pdf"
chmod 0755 "$dir" "$dir/ppd"
cat >"$dir/cupsd.conf" <<CONF
Listen $sock
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
DefaultEncryption Never
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
CONF
cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/error_log
AccessLog $dir/access_log
PageLog $dir/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
FileDevice No
Sandboxing Relaxed
CONF
cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/cupsd.out" 2>&1 &
echo $! >"$dir/cupsd.pid"

export CUPS_SERVER="$sock"
i=0
until lpstat -r 2>/dev/null | grep -q "is running"; do
  i=$((i + 1))
  if [ $i -gt 100 ] || ! kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null; then
    echo "cupsd did not start:" >&2
    cat "$dir/cupsd.out" "$dir/error_log" >&2 2>/dev/null || true
    stop
    exit 1
  fi
  sleep 0.1
done
lpadmin -p TestPDF -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd -E
lpadmin -d TestPDF
lpstat -d
