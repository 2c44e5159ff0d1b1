#!/usr/bin/env bash
# Every speed figure of the programs, each against its target and, where it is a
# ratio, against a reference measured in the same run on the same data:
#   download:  DownloadToFile vs the bare WinHTTP loop (winhttp_fetch), 256 MiB from
#              a local nginx, medians of eight runs a side; native curl printed
#              beside them for context only
#   engine:    the update engine's per-file work (fetch, digest check, replacement)
#              over 500 files / 300 MiB, serial, overlapped, and the update pass
#              itself (several transfers in flight), vs winhttp_fetch on the same files
#   manifest:  BuildLocalManifest vs md5sum over 2,000 small files and one 512 MiB file
#   compare:   CompareManifests at 10,000 and 100,000 records, growth vs n log n
#   ui:        main window first paint, full repaint, hover repaint and a redraw of
#              every control as at a page switch (bench/ui_bench.sh)
#   dialog:    the updater dialog's slowest WM_GETTEXT round trip during a 500-file
#              update (bench/updater_run.py)
#   latency:   an update over a link with 30 ms per connection and request and
#              20 MB/s vs the bandwidth alone (bench/latency_run.py)
# and ends with a table of every figure, its target and whether it was met.
# Usage: bench/run_benchmarks.sh [build folder, default build/win32, or build/win64
# where the 32-bit Wine is missing]. Runs itself under xvfb-run without a display.
# Exits 0 whatever the figures are.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"; fi
. "$ROOT/scripts/wine-status.sh"
[ -n "${1:-}" ] || note_runnable_preset benchmarks
BUILD="$(cd "${1:-$ROOT/build/$RUNNABLE_PRESET}" && pwd)"
BIN="$BUILD/bin"
for exe in winhttp_fetch download_bench engine_download_bench manifest_bench compare_bench velmora_bench_ui \
  update_probe e2e/Updater; do
  [ -f "$BIN/$exe.exe" ] || { echo "missing $BIN/$exe.exe: build first" >&2; exit 1; }
done

WORK="$(mktemp -d /tmp/velmora-bench.XXXXXX)"
own_prefix=0
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX="$WORK/wineprefix"
  own_prefix=1
fi
export WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
cleanup() {
  bash "$ROOT/tests/http/server_fixture.sh" stop "$WORK/fx" || true
  if [ "$own_prefix" = 1 ]; then wineserver -k 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

[ -d "$WINEPREFIX" ] || "$ROOT/tools/wine-prefix.sh"
wineserver -p 2>/dev/null || true
wine cmd /c exit >/dev/null 2>&1 || true

win() { printf 'Z:%s' "${1//\//\\}"; }
# The table printed at the end: one row per figure.
SUMMARY=()
# figure <what> <value or empty> <op: ">=", "<=" or "<"> <target> [unit]
figure() {
  local what="$1" value="$2" op="$3" target="$4" unit="${5:-}" verdict
  if [ -z "$value" ]; then
    verdict="not measured"
  elif awk -v v="$value" -v t="$target" -v op="$op" 'BEGIN{exit !((op == ">=") ? v >= t : (op == "<") ? v < t : v <= t)}'; then
    verdict="met"
  else
    verdict="MISSED"
  fi
  SUMMARY+=("$(printf '%-58s %10s%-3s target %s %s%s  %s' "$what" "${value:--}" "$unit" "$op" "$target" "$unit" "$verdict")")
}
# first_number <regex>: the first number on the first input line matching the regex.
# Empty when no line matches (a figure that was not measured).
first_number() { { grep -iE "$1" || true; } | head -1 | sed -E 's/^[^0-9]*([0-9]+(\.[0-9]+)?).*/\1/;t;d'; }
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }
best_of() {  # best_of <n> <command...>: the line with the smallest seconds= of n runs
  local n="$1"; shift
  local best="" best_s=""
  for _ in $(seq "$n"); do
    local line; line="$("$@")"
    local s; s="$(echo "$line" | field seconds)"
    if [ -z "$best_s" ] || awk "BEGIN{exit !($s < $best_s)}"; then best="$line"; best_s="$s"; fi
  done
  echo "$best"
}

echo "== download: 256 MiB from nginx on 127.0.0.1"
bash "$ROOT/tests/http/server_fixture.sh" start "$WORK/fx"
port="$(cat "$WORK/fx/nginx.port")"
head -c $((256 << 20)) /dev/urandom >"$WORK/fx/root/big.bin"
sync
echo "http://127.0.0.1:$port/big.bin" >"$WORK/urls.txt"
mkdir -p "$WORK/out-ref" "$WORK/out-client"
# Each run starts from an empty output folder with the page cache written back, so
# neither side pays for the other's (or its own last) 256 MiB; rounds in the order
# reference, client, client, reference. Both sides spend nearly all their time in the
# same WinHTTP reads, and single runs of either spread by +-10 % on this shared
# machine, so a best-of-few picks whichever side drew the luckiest run: the figure is
# the ratio of the medians of eight runs a side, all runs listed.
fetch_ref() {
  rm -f "$WORK/out-ref"/*; sync
  wine "$BIN/winhttp_fetch.exe" "$(win "$WORK/urls.txt")" "$(win "$WORK/out-ref")"
}
fetch_client() {
  rm -f "$WORK/out-client"/*; sync
  wine "$BIN/download_bench.exe" "$(win "$WORK/urls.txt")" "$(win "$WORK/out-client")"
}
ref="" client=""
for _ in 1 2 3 4; do
  ref+="$(fetch_ref)"$'\n'
  client+="$(fetch_client)"$'\n'
  client+="$(fetch_client)"$'\n'
  ref+="$(fetch_ref)"$'\n'
done
pick_best() { sed -n 's/.*seconds=\([0-9.]*\).*/\1 &/p' | sort -g | head -1 | cut -d' ' -f2-; }
# median_seconds: the median of the seconds= values of the lines read (the mean of the
# middle two for an even count).
median_seconds() {
  field seconds | sort -g | awk '{v[NR]=$1} END{if (NR==0) exit; m=int((NR+1)/2); printf "%.3f", (NR%2) ? v[m] : (v[m]+v[m+1])/2}'
}
all_seconds() { field seconds | tr '\n' ' '; }
echo "winhttp_fetch runs (s): $(all_seconds <<<"$ref")"
echo "download_bench runs (s): $(all_seconds <<<"$client")"
ref_median="$(median_seconds <<<"$ref")"
client_median="$(median_seconds <<<"$client")"
ref="$(pick_best <<<"$ref")"
client="$(pick_best <<<"$client")"
cmp -s "$WORK/fx/root/big.bin" "$WORK/out-client/0.bin" || echo "download_bench: file differs!"
curl_start="$(date +%s.%N)"
curl -s -o "$WORK/curl.bin" "http://127.0.0.1:$port/big.bin"
curl_s="$(awk -v a="$curl_start" -v b="$(date +%s.%N)" 'BEGIN{printf "%.3f", b-a}')"
echo "$ref"
echo "$client"
echo "curl (native, context only) seconds=$curl_s"
download_ratio=""  # not measured when either side printed no time
if [ -n "$ref_median" ] && [ -n "$client_median" ]; then
  download_ratio="$(awk -v r="$ref_median" -v c="$client_median" 'BEGIN{if (c > 0) printf "%.2f", r/c}')"
fi
echo "download throughput ratio DownloadToFile / bare WinHTTP = $download_ratio (medians: $client_median s for" \
  "DownloadToFile, $ref_median s for the bare loop; target >= 0.95)"
figure "download vs the bare WinHTTP loop" "$download_ratio" ">=" 0.95 x
rm -rf "$WORK/out-ref" "$WORK/out-client" "$WORK/curl.bin"

echo "== engine pass: 500 files, 300 MiB from nginx on 127.0.0.1"
mkdir -p "$WORK/fx/root/data"
: >"$WORK/engine-urls.txt"
: >"$WORK/engine-list.txt"
for i in $(seq -w 1 500); do
  head -c $(((300 << 20) / 500)) /dev/urandom >"$WORK/fx/root/data/f$i.bin"
  echo "http://127.0.0.1:$port/data/f$i.bin" >>"$WORK/engine-urls.txt"
  printf 'data/f%s.bin\t%s\n' "$i" "$(md5sum <"$WORK/fx/root/data/f$i.bin" | cut -c1-32)" >>"$WORK/engine-list.txt"
done
ref="" serial="" overlap="" pass=""
for _ in 1 2 3; do
  rm -rf "$WORK/out-ref" "$WORK/out-serial" "$WORK/out-overlap" "$WORK/out-pass"
  mkdir -p "$WORK/out-ref" "$WORK/out-serial" "$WORK/out-overlap" "$WORK/out-pass"
  ref+="$(wine "$BIN/winhttp_fetch.exe" "$(win "$WORK/engine-urls.txt")" "$(win "$WORK/out-ref")")"$'\n'
  for mode in serial overlap pass; do
    line="$(wine "$BIN/engine_download_bench.exe" "$mode" "http://127.0.0.1:$port/" \
      "$(win "$WORK/engine-list.txt")" "$(win "$WORK/out-$mode")")" || echo "engine_download_bench $mode failed" >&2
    case "$mode" in
      serial) serial+="$line"$'\n' ;;
      overlap) overlap+="$line"$'\n' ;;
      pass) pass+="$line"$'\n' ;;
    esac
  done
done
ref="$(pick_best <<<"$ref")"
serial="$(pick_best <<<"$serial")"
overlap="$(pick_best <<<"$overlap")"
pass="$(pick_best <<<"$pass")"
echo "$ref"
echo "$serial"
echo "$overlap"
echo "$pass"
engine_ratios="$(awk -v r="$(echo "$ref" | field seconds)" -v s="$(echo "$serial" | field seconds)" \
  -v o="$(echo "$overlap" | field seconds)" -v p="$(echo "$pass" | field seconds)" \
  'BEGIN{printf "%.2f %.2f %.2f", r/s, r/o, r/p}')"
read -r engine_serial engine_overlap engine_pass <<<"$engine_ratios"
echo "engine pass ratio bare WinHTTP / engine = $engine_serial serial, $engine_overlap overlapped," \
  "$engine_pass update pass (target >= 0.90)"
figure "engine pass (DownloadUpdateFiles) vs the bare loop" "$engine_pass" ">=" 0.90 x
rm -rf "$WORK/out-ref" "$WORK/out-serial" "$WORK/out-overlap" "$WORK/out-pass" "$WORK/fx/root/data"

echo "== local manifest: 2,000 small files + one 512 MiB file"
tree="$WORK/tree"
mkdir -p "$tree"
python3 - "$tree" <<'PY'
import os, random, sys
root = sys.argv[1]
rnd = random.Random(1)
for i in range(2000):
    d = os.path.join(root, "d%02d" % (i % 40))
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, "f%04d.bin" % i), "wb") as f:
        f.write(rnd.randbytes(rnd.randint(100, 16384)))
PY
head -c $((512 << 20)) /dev/urandom >"$tree/big.bin"
# Warm the page cache for both sides alike.
cat "$tree/big.bin" >/dev/null
md5_run() {
  local start end
  start="$(date +%s.%N)"
  find "$tree" -type f ! -name LocalDate.ini -print0 | xargs -0 md5sum >/dev/null
  end="$(date +%s.%N)"
  awk -v a="$start" -v b="$end" 'BEGIN{printf "md5sum seconds=%.3f\n", b-a}'
}
md5="$(best_of 5 md5_run)"
manifest="$(best_of 5 wine "$BIN/manifest_bench.exe" "$(win "$tree")")"
echo "$md5"
echo "$manifest"
manifest_ratio="$(awk -v m="$(echo "$md5" | field seconds)" -v b="$(echo "$manifest" | field seconds)" \
  'BEGIN{printf "%.2f", m/b}')"
echo "manifest throughput ratio BuildLocalManifest / md5sum = $manifest_ratio (target >= 0.95);" \
  "peak private $(echo "$manifest" | field peak_private_MiB) MiB (limit 64)"
figure "local manifest vs md5sum, same files" "$manifest_ratio" ">=" 0.95 x
rm -rf "$tree"
sync  # the removed tree's write-back would otherwise run beside the next figure

echo "== CompareManifests"
compare="$(wine "$BIN/compare_bench.exe")"
echo "$compare"
compare_large="$(echo "$compare" | sed -n 's/.*n=100000 seconds=\([0-9.]*\).*/\1/p')"
compare_growth="$(echo "$compare" | sed -n 's/.*ratio=\([0-9.]*\).*/\1/p')"
figure "CompareManifests, 100,000 records each side" "$compare_large" "<=" 0.15 s
figure "CompareManifests growth 10k to 100k / n log n growth" "$compare_growth" "<=" 1.1 x

echo "== main window (bench/ui_bench.sh)"
ui="$(bash "$ROOT/bench/ui_bench.sh" "$BUILD" 2>/dev/null || true)"
echo "$ui"
figure "main window first paint" "$(first_number 'first paint' <<<"$ui")" "<=" 150 ms
figure "main window full repaint per frame" "$(first_number 'full repaint' <<<"$ui")" "<=" 16 ms
figure "hover repaint per frame" "$(first_number 'hover repaint' <<<"$ui")" "<=" 2 ms
# A page switch draws every control of the window again, not only what a hover touched.
figure "page switch: every control drawn again, per frame" "$(first_number 'full redraw of every control' <<<"$ui")" \
  "<=" 16 ms
echo "(reference measured in the same run: plain GDI frame copy" \
  "$({ grep -m1 -oE 'reference GDI copy [0-9.]+' <<<"$ui" || true; } | grep -oE '[0-9.]+$') ms)"

echo "== updater dialog during a 500-file update (bench/updater_run.py)"
dialog="$(python3 "$ROOT/bench/updater_run.py" "$BUILD" 2>&1 || true)"
echo "$dialog"
# Its line names WM_GETTEXT and gives the slowest round trip in ms ("... WM_GETTEXT
# ...: 37 ms ..."); the first number after the name is taken.
gettext_ms="$({ grep -i 'slowest WM_GETTEXT' <<<"$dialog" || true; } | head -1 | sed -E 's/.*WM_GETTEXT[^0-9]*([0-9]+(\.[0-9]+)?).*/\1/;t;d')"
figure "slowest WM_GETTEXT round trip, 500-file update" "$gettext_ms" "<" 50 ms

echo "== update over a link with round trips (bench/latency_run.py)"
latency="$(python3 "$ROOT/bench/latency_run.py" "$BUILD" 2>&1 || true)"
echo "$latency"
latency_ratio="$({ grep -E '^latency ratio' <<<"$latency" || true; } | head -1 | sed -E 's/^latency ratio[^=]*= *([0-9.]+).*/\1/;t;d')"
figure "update over a real link vs the bandwidth alone" "$latency_ratio" ">=" 0.80 x

echo "== summary (load: $(uptime | sed 's/.*load average: //'))"
printf '%s\n' "${SUMMARY[@]}"
