#!/usr/bin/env bash
# Builds the x86_64 test build and runs the soak under Wine on a virtual display: in one process
# of the simulated program (VarnholdSim.exe), 1,000 device cycles (arrival, "Connected", removal,
# "Offline"), 100 full upgrades, and 1,000 cycles each of the result box, the main menu, the
# language switch and the tip window. Every 50 cycles (10 for upgrades) it samples the process's
# handles, GDI and USER objects, threads and private bytes, and prints the table and the growth
# per 100 cycles after the warm-up.
# Options go to the soak:
#   --cycles N                 device and window cycles of each loop (1000)
#   --upgrades N               upgrades (100)
#   --loops a,b,...            of device, upgrade, msgbox, menu, language, tip (all, in this order)
#   --sample-every N           cycles between samples (50)
#   --upgrade-sample-every N   upgrades between samples (10)
#   --check                    exit 1 when a count grows after the warm-up
# The program's settings file in the run's Wine prefix is set to English for the run and removed
# after.
set -euo pipefail
source "$(dirname "$0")/bench-env.sh"
config=
varnhold_bench_cleanup_extra() { [ -z "$config" ] || rm -f "$config"; }
varnhold_bench_start VarnholdSim
folder=$(varnhold_program_folder || true)
if [ -n "$folder" ]; then
  mkdir -p "$folder"
  config="$folder/config.ini"
  printf '[Config]\r\nLang = 1\r\n' > "$config"
fi
varnhold_bench_run build/x86_64/tests/app/VarnholdSim.exe --soak "$@"
