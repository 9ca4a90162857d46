# Sourced: varnhold_runs_32bit_code answers whether this machine's kernel runs 32-bit x86
# programs. Without that, 32-bit Wine cannot start at all (every 32-bit program fails with "Exec
# format error"), so the shipped i686 build can be built here but its tests cannot run.
# When the answer is no, varnhold_no_32bit_reason says why.
varnhold_no_32bit_reason=
varnhold_runs_32bit_code() {
  # The probe runs from the checkout's build folder, where the builds' programs run too: a
  # temporary folder may be mounted without the right to run programs.
  local dir probe out rc=0
  dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build"
  varnhold_no_32bit_reason="whether this machine runs 32-bit programs could not be told"
  mkdir -p "$dir" && probe=$(mktemp "$dir/.probe-32bit.XXXXXX") || return 1
  # The smallest i386 ELF program: exit(0) through int 0x80.
  printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x28\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08\x5d\x00\x00\x00\x5d\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00\xb8\x01\x00\x00\x00\x31\xdb\xcd\x80' >"$probe"
  chmod +x "$probe"
  out=$(export LC_ALL=C; "$probe" 2>&1) || rc=$?
  rm -f "$probe"
  [ "$rc" != 0 ] || { varnhold_no_32bit_reason=; return 0; }
  case $out in
    *"Exec format error"*)
      varnhold_no_32bit_reason="this machine's kernel does not run 32-bit programs, so 32-bit Wine cannot start" ;;
    *)
      out=${out##*: }
      varnhold_no_32bit_reason="$varnhold_no_32bit_reason: a 32-bit probe program in $dir failed (exit code $rc${out:+, $out})" ;;
  esac
  return 1
}
