#!/usr/bin/env bash
# Installs what is needed, builds Vantorix, stages a writable program folder
# from data/home/ (kept between runs) and starts the program on it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
build="${VANTORIX_RUN_BUILD:-$here/build/run}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)" --target vantorix vantorix-report report_template
home="${VANTORIX_HOME:-$here/build/home}"
mkdir -p "$home"
# Stage the shipped files without overwriting what a previous run changed.
cp -rn "$here/data/home/." "$home/"
# The spreadsheet template is zipped at build time from its XML parts.
cp -n "$build/home/Report.xlsx" "$home/"
export VANTORIX_HOME="$home"
exec "$build/app/vantorix" "$@"
