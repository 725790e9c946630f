#!/usr/bin/env bash
# A private print service for the tests: a CUPS daemon of its own in DIR (socket DIR/cups.sock),
# with a cups-pdf queue that writes its PDF files to DIR/out, a queue that rejects jobs and a
# stopped queue (jobs wait in it).
#   test-cups.sh start DIR    prints the three queue names (cups-pdf, rejecting, stopped) when
#                             the service is ready; fails with a
#                             message on stderr where it cannot start (not root, CUPS missing)
#   test-cups.sh stop DIR     ends that daemon and removes what start put outside DIR
# Point the program at it with CUPS_SERVER=DIR/cups.sock.
set -euo pipefail

cmd=${1:-}
dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "uso: $0 start|stop DIR" >&2; exit 2; }
name="veqpdf$(basename "$dir" | tr -cd 'a-zA-Z0-9' | tail -c 12)"
conf="/etc/cups/cups-pdf-$name.conf"

stop() {
    if [ -f "$dir/cupsd.pid" ]; then
        pid=$(cat "$dir/cupsd.pid")
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
        rm -f "$dir/cupsd.pid"
    fi
    rm -f "$conf"
}

if [ "$cmd" = stop ]; then stop; exit 0; fi
[ "$cmd" = start ] || { echo "uso: $0 start|stop DIR" >&2; exit 2; }

[ "$(id -u)" -eq 0 ] || { echo "o serviço de impressão de teste precisa de root" >&2; exit 3; }
for f in /usr/sbin/cupsd /usr/sbin/lpadmin /usr/lib/cups/backend/cups-pdf \
         /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd; do
    [ -e "$f" ] || { echo "falta $f (scripts/install-deps.sh instala o CUPS)" >&2; exit 3; }
done

mkdir -p "$dir"/{etc/ppd,spool/tmp,cache,state,log,out}
chmod 0755 "$dir" "$dir/out"
chmod 1777 "$dir/spool/tmp"
sock="$dir/cups.sock"
cat > "$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
SystemGroup root
User lp
Group lp
CONF
cat > "$dir/etc/cupsd.conf" <<CONF
Listen $sock
LogLevel info
WebInterface No
Browsing Off
DefaultAuthType None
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
cat > "$conf" <<CONF
Out $dir/out
AnonDirName $dir/out
UserUMask 0022
Grp root
Log $dir/log
CONF

/usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
    </dev/null >"$dir/log/cupsd.out" 2>&1 &
echo $! > "$dir/cupsd.pid"
for _ in $(seq 100); do [ -S "$sock" ] && break; sleep 0.1; done
[ -S "$sock" ] || { echo "o CUPS de teste não iniciou: $(cat "$dir/log/cupsd.out")" >&2; stop; exit 4; }

export CUPS_SERVER="$sock"
# pdftocairo turns the job into PostScript keeping its text, so the PDF that comes out can be
# read back.
for q in "$name" "${name}r" "${name}s"; do
    lpadmin -p "$q" -E -v "cups-pdf:/$name" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
        -o pdftops-renderer-default=pdftocairo 2>/dev/null
done
cupsreject "${name}r"
cupsdisable "${name}s"
lpadmin -d "$name"
echo "$name ${name}r ${name}s"
