#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer + UBSan) and runs
# each one for a short while on a seed corpus made from the shipped program
# folder and the fixture generator's cards.
#   scripts/fuzz.sh                  every target, VANTORIX_FUZZ_SECONDS each (default 4)
#   scripts/fuzz.sh fuzz_ini ...     only those
# A crash or sanitizer report fails the script and leaves the input in
# build/fuzz/findings/<target>/.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
build="${VANTORIX_FUZZ_BUILD:-$here/build/fuzz}"
seconds="${VANTORIX_FUZZ_SECONDS:-4}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DVANTORIX_FUZZ=ON -DVANTORIX_TESTS=OFF -DVANTORIX_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target vantorix_fuzzers vantorix-fixture

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_edf_header fuzz_card_tx41_bin fuzz_card_qel320_bin fuzz_card_qel310_bin fuzz_card_psg_dt
           fuzz_hd_set fuzz_all_evt fuzz_result_files fuzz_ini fuzz_xml_config fuzz_mark_lua fuzz_template fuzz_html_markup
           fuzz_template_view fuzz_report_xlsx fuzz_report_host)
fi

seeds="$build/seeds"
home="$here/data/home"
if [ ! -d "$seeds" ]; then
  mkdir -p "$seeds"/{edf,tx41,qel320,qel310,psg,hd,evt,res,ini,xml,lua,template,html}
  fixture="$build/bin/vantorix-fixture"
  for card in "TX41 bin tx41" "QEL320 bin qel320" "QEL310 bin qel310" "PSG dt psg" "PSG hd hd"; do
    set -- $card
    "$fixture" --model "$1" --kind "$2" --hours 0.003 --seed 5 "$seeds/tmp-$3" >/dev/null 2>&1 || true
  done
  for m in tx41 qel320 qel310; do find "$seeds/tmp-$m" -iname '*.bin' -exec cp {} "$seeds/$m/" \; 2>/dev/null || true; done
  find "$seeds"/tmp-psg -iname '*.dt' -exec cp {} "$seeds/psg/" \; -exec cp {} "$seeds/edf/" \; 2>/dev/null || true
  head_file="$(find "$seeds/tmp-hd" -iname '*.hd' 2>/dev/null | head -n 1 || true)"
  part_file="$(find "$seeds/tmp-hd" -iname '*.seg' 2>/dev/null | sort | head -n 1 || true)"
  if [ -n "$head_file" ] && [ -n "$part_file" ]; then
    n=$(stat -c %s "$head_file")
    { printf "\\x$(printf %02x $((n & 255)))\\x$(printf %02x $(((n >> 8) & 255)))"; cat "$head_file" "$part_file"; } > "$seeds/hd/set"
  fi
  cp "$home"/*.ini "$home"/language/*.lng "$seeds/ini/" 2>/dev/null || true
  cp "$home"/config/*.xml "$seeds/xml/"
  cp "$home"/mark.lua "$seeds/lua/"
  find "$home" -iname '*.rptf' -exec cp {} "$seeds/template/" \; 2>/dev/null || true
  find "$here/tests" -iname '*.html' -size -64k -exec cp {} "$seeds/html/" \; 2>/dev/null || true
  printf '<b>SpO2</b> <font color="#ff0000">92%%</font><br><table><tr><td>AHI</td><td>12.5</td></tr></table>' > "$seeds/html/tooltip"
  printf 'x' > "$seeds/evt/empty"
  printf 'x' > "$seeds/res/empty"
  rm -rf "$seeds"/tmp-*
fi

# Seeds of the readers added later, made on their own so that an older seed
# folder gets them too.
if [ ! -d "$seeds/xlsx" ]; then
  mkdir -p "$seeds/xlsx"
  cp "$build/home/Report.xlsx" "$seeds/xlsx/" 2>/dev/null || printf 'x' > "$seeds/xlsx/empty"
fi
if [ ! -d "$seeds/host" ]; then
  # The first byte picks the file of the handed-over case the rest becomes
  # (0 Cnf.start, 1 Rpt.res, 2 all.evt, 3 and 4 channel files, 5 the report language).
  mkdir -p "$seeds/host"
  { printf '\x00'; printf '[START]\nCasePath=/x/\nLanguage=English\n[CHANINF]\nSpO2_Samples=1\n[AnaSection]\nNum=2\nbeg1=0\nend1=600\n'; } > "$seeds/host/cnf"
  { printf '\x05'; cat "$home/RptLanguage/English.rlng"; } > "$seeds/host/language" 2>/dev/null || true
  { printf '\x03'; head -c 2048 /dev/zero; } > "$seeds/host/channel"
  printf '\x01x' > "$seeds/host/report"
  printf '\x02x' > "$seeds/host/events"
fi

seed_of() {
  case "$1" in
    fuzz_edf_header) echo edf ;; fuzz_card_tx41_bin) echo tx41 ;; fuzz_card_qel320_bin) echo qel320 ;;
    fuzz_card_qel310_bin) echo qel310 ;; fuzz_card_psg_dt) echo psg ;; fuzz_hd_set) echo hd ;;
    fuzz_all_evt) echo evt ;; fuzz_result_files) echo res ;; fuzz_ini) echo ini ;; fuzz_xml_config) echo xml ;;
    fuzz_mark_lua) echo lua ;; fuzz_template) echo template ;; fuzz_html_markup) echo html ;;
    fuzz_template_view) echo template ;; fuzz_report_xlsx) echo xlsx ;; fuzz_report_host) echo host ;;
  esac
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen
failed=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  findings="$build/findings/$t"
  mkdir -p "$corpus" "$findings"
  seed="$seeds/$(seed_of "$t")"
  echo "== $t ($seconds s)"
  if ! "$build/fuzz/$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=262144 \
        -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "$seed" 2>"$build/$t.log"; then
    echo "FAILED: $t (see $build/$t.log and $findings/)"
    tail -n 40 "$build/$t.log"
    failed=1
  else
    grep -E "stat::number_of_executed_units" "$build/$t.log" || true
  fi
done
exit $failed
