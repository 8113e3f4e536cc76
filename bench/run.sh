#!/usr/bin/env bash
# The benchmark of the worst game: writes the game at 100, 250 and 500 ships,
# counts the record accesses of a run and its reads and writes on the game's
# files (the program's own counts) and its system calls (strace), derives the
# physical floor (each file the run transfers read once, whole; the bytes it
# changed written once; the journal's transfers, syncs, reservations and
# removal as traced) and the traced calls replayed bare, times farspan and the
# floors on fresh copies, and prints the figures beside their targets and
# beside the run's time before the transaction (bench/before-transaction.txt).
# With WIN_BENCH_BUILD naming a Windows build with the transfer counter (and
# Wine at hand), the Windows farspan's own count is printed too. Usage:
# bench/run.sh BUILD_DIR
# (a Release build with farspan and the fs_* benchmark programs in it).
# BENCH_RUNS sets the number of timed runs of each program (default 21).
# Then the memory of huge message files: the peak resident size of farspan,
# fsstatus and fsmessages on the worst game with a 1 GiB sparse MESS.TMP and a
# MESSPNT.TMP of 32766 pointers, half of them to text in it and half far past
# its end, beside the same programs on the worst game as written (GNU time's
# maximum resident size; one untimed run each).
set -euo pipefail

build=$(cd "${1:?usage: bench/run.sh BUILD_DIR}" && pwd -P)
here=$(cd "$(dirname "$0")" && pwd -P)
runs=${BENCH_RUNS:-21}
farspan="$build/farspan"
for p in "$farspan" "$build/fsstatus" "$build/fsmessages" "$build/fs_worstgame" "$build/fs_floor" \
  "$build/fs_benchtrace" "$build/fs_benchtime"; do
  [ -x "$p" ] || { echo "bench: $p is missing; build it first" >&2; exit 1; }
done
command -v strace >/dev/null || { echo "bench: strace is needed (scripts/deps.sh bench installs it)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "bench: GNU time is needed (scripts/deps.sh bench installs it)" >&2; exit 1; }

work="$build/bench-work"
rm -rf "$work"
mkdir -p "$work"
sizes=(25 100 250 500)

# The message count at the head of MESSPNT.TMP.
message_count() { od -An -t d2 -N2 "$1" | tr -d ' '; }
field() { sed -n "s/^$1=//p" "$2"; }
transfers_reported() { sed -n 's/^farspan: record transfers //p' "$1"; }
file_transfers_reported() { sed -n 's/^farspan: file transfers //p' "$1"; }
calc() { awk "BEGIN { printf \"$1\", $2 }"; }

echo "bench: writing the worst game at ${sizes[*]} ships"
for n in "${sizes[@]}"; do
  "$build/fs_worstgame" "$work/master-$n" "$n" >"$work/game-$n.txt"
  # The game's first turn: no FARSPAN.LST yet.
  [ "$n" = 500 ] && cp -r "$work/master-$n" "$work/first-$n"
  # Every game after its first turn holds FARSPAN.LST from the run before:
  # the record of a run on a copy, the host's files changed since (they are
  # the master's again), so the run goes on and replaces the record.
  cp -r "$work/master-$n" "$work/earlier-$n"
  (cd "$work/earlier-$n" && "$farspan" GAME >/dev/null)
  cp "$work/earlier-$n/GAME/FARSPAN.LST" "$work/master-$n/GAME/FARSPAN.LST"
  rm -rf "$work/earlier-$n"
done

# The worst game with a MESS.TMP of 6 MiB: the host's texts, then bytes of
# text no pointer lists up to 6 MiB (farspan's messages go after them).
cp -r "$work/master-500" "$work/master-mess6"
mess6="$work/master-mess6/GAME/MESS.TMP"
perl -e 'binmode STDOUT; my $n = 6 * 1024 * 1024 - (-s $ARGV[0]); my $line = "An old text of the host, kept.\r\n";
  print substr($line x (int($n / length($line)) + 1), 0, $n);' "$mess6" >>"$mess6"

# One untimed run per size, on a fresh copy, with the program's count of its
# record transfers; the messages it sent are read off MESSPNT.TMP.
declare -A transfers sent
for n in "${sizes[@]}"; do
  cp -r "$work/master-$n" "$work/count-$n"
  (cd "$work/count-$n" && FARSPAN_REPORT_TRANSFERS=1 "$farspan" GAME >/dev/null 2>"$work/count-$n.err")
  transfers[$n]=$(transfers_reported "$work/count-$n.err")
  [ -n "${transfers[$n]}" ] || { echo "bench: the run of $n ships did not finish; see $work/count-$n/GAME/FARSPAN.LOG" >&2; exit 1; }
  sent[$n]=$(( $(message_count "$work/count-$n/GAME/MESSPNT.TMP") - $(message_count "$work/master-$n/GAME/MESSPNT.TMP") ))
done

echo "bench: tracing one run of 500 ships"
cp -r "$work/master-500" "$work/trace"
(cd "$work/trace" && FARSPAN_REPORT_TRANSFERS=1 strace -f -y -s 0 -qq -o "$work/trace.txt" "$farspan" GAME \
  >/dev/null 2>"$work/trace.err")
"$build/fs_benchtrace" "$work/trace.txt" "$work/trace" "$work/plan.bin" "$work/master-500" "$work/plan-physical.bin" \
  >"$work/syscalls.txt"
# The game's first turn, traced the same way.
cp -r "$work/first-500" "$work/trace-first"
(cd "$work/trace-first" && FARSPAN_REPORT_TRANSFERS=1 strace -f -y -s 0 -qq -o "$work/trace-first.txt" "$farspan" \
  GAME >/dev/null 2>"$work/trace-first.err")
"$build/fs_benchtrace" "$work/trace-first.txt" "$work/trace-first" "$work/plan-first.bin" >"$work/syscalls-first.txt"
# The game with the 6 MiB MESS.TMP, traced the same way.
cp -r "$work/master-mess6" "$work/trace-mess6"
(cd "$work/trace-mess6" && strace -f -y -s 0 -qq -o "$work/trace-mess6.txt" "$farspan" GAME >/dev/null)
"$build/fs_benchtrace" "$work/trace-mess6.txt" "$work/trace-mess6" "$work/plan-mess6.bin" >"$work/syscalls-mess6.txt"
# What a careful program needs for the same work (fs_floor careful), once
# untimed for its counts of reads and writes and of syncs.
careful_counts() { # PLAN MASTER
  rm -rf "$work/careful" && cp -r "$2" "$work/careful"
  (cd "$work/careful" && "$build/fs_floor" "$1" careful 2>&1 >/dev/null | sed -n 's/^fs_floor: careful //p')
}
careful_second=$(careful_counts "$work/plan.bin" "$work/master-500")
careful_first=$(careful_counts "$work/plan-first.bin" "$work/first-500")
careful_mess6=$(careful_counts "$work/plan-mess6.bin" "$work/master-mess6")
kv() { echo "$2" | tr ' ' '\n' | sed -n "s/^$1=//p"; }
# The same run with the game named by its absolute path, as a host may well
# name it: the command line is taken in upper case, so every directory on
# the way is searched for its name each time a file is opened.
cp -r "$work/master-500" "$work/trace-abs"
(cd "$work/trace-abs" && strace -f -y -s 0 -qq -o "$work/trace-abs.txt" "$farspan" "$work/trace-abs/GAME" >/dev/null)
"$build/fs_benchtrace" "$work/trace-abs.txt" "$work/trace-abs" "$work/plan-abs.bin" >"$work/syscalls-abs.txt"
s="$work/syscalls.txt"
trace_transfers=$(transfers_reported "$work/trace.err")
file_transfers=$(file_transfers_reported "$work/trace.err")
# The reads and writes on the game's files as the trace saw them: the record,
# message, configuration and journal transfers (the log's lines aside).
game_calls=$(( $(field record "$s") + $(field message "$s") + $(field config "$s") + $(field journal "$s") + $(field lastrun "$s") ))
# The same with the log's writes, on the first and the second run.
game_calls_of() { echo $(( $(field record "$1") + $(field message "$1") + $(field config "$1") + $(field journal "$1") + $(field lastrun "$1") + $(field logfile "$1") )); }
calls_first=$(game_calls_of "$work/syscalls-first.txt")
calls_second=$(game_calls_of "$s")
own_first=$(file_transfers_reported "$work/trace-first.err")
syncs_first=$(field syncs "$work/syscalls-first.txt")
trace_sent=$(( $(message_count "$work/trace/GAME/MESSPNT.TMP") - $(message_count "$work/master-500/GAME/MESSPNT.TMP") ))
# The accesses the rules make: the access layer's record transfers, five per
# message appended to files that already hold messages (the count read and
# written, the last pointer read, the text and the new pointer written), and
# the one read of FSCONFIG.HST.
accesses=$(( trace_transfers + 5 * trace_sent + 1 ))
syscalls=$(field syscalls "$s")
opens=$(field opens "$s")
loglines=$(( $(field console "$s") + $(field logfile "$s") ))
counted=$(( syscalls - opens - loglines ))
syncs=$(field syncs "$s")
# The run's time before its changes became one transaction, measured with this
# script on this machine (the median of its runs): the file's first word.
before_txn=$(awk 'NR == 1 { print $1 }' "$(dirname "$0")/before-transaction.txt")

# The Windows program counts its own reads and writes (a trace under Wine
# would count Wine's calls).
win_transfers="not counted (no WIN_BENCH_BUILD)"
if [ -n "${WIN_BENCH_BUILD:-}" ] && [ -f "$WIN_BENCH_BUILD/farspan.exe" ]; then
  echo "bench: one run of 500 ships by the Windows build under Wine"
  cp -r "$work/master-500" "$work/windows"
  rm -f "$work/windows/GAME/FARSPAN.LST"  # the first run, as the target counts it
  (cd "$work/windows" && FARSPAN_REPORT_TRANSFERS=1 "$here/../scripts/wine-session.sh" \
    wine "$WIN_BENCH_BUILD/farspan.exe" GAME >/dev/null 2>"$work/windows.err") || true
  win_transfers=$(file_transfers_reported "$work/windows.err" | tr -d '\r')
  [ -n "$win_transfers" ] || win_transfers="no count (see $work/windows.err)"
fi

echo "bench: timing $runs runs of each program on fresh copies"
plan="$work/plan.bin"
entries=("farspan|$work/master-500|$farspan GAME")
entries+=("floor-physical|$work/master-500|$build/fs_floor $work/plan-physical.bin bare")
for mode in bare names files opens full none; do
  entries+=("floor-$mode|$work/master-500|$build/fs_floor $plan $mode")
done
entries+=("farspan-first|$work/first-500|$farspan GAME")
entries+=("floor-careful|$work/master-500|$build/fs_floor $plan careful")
entries+=("floor-careful-first|$work/first-500|$build/fs_floor $work/plan-first.bin careful")
entries+=("farspan-mess6|$work/master-mess6|$farspan GAME")
entries+=("floor-careful-mess6|$work/master-mess6|$build/fs_floor $work/plan-mess6.bin careful")
entries+=("farspan-25|$work/master-25|$farspan GAME")
entries+=("farspan-100|$work/master-100|$farspan GAME" "farspan-250|$work/master-250|$farspan GAME")
entries+=("farspan-abspath|$work/master-500|$farspan $work/run/GAME")
"$build/fs_benchtime" --runs "$runs" --work "$work/run" "${entries[@]}" >"$work/times.txt"
t="$work/times.txt"
median() { awk -v n="$1" '$1 == n { sub("median_ms=", "", $2); print $2 }' "$t"; }
rss() { awk -v n="$1" '$1 == n { for (i = 2; i <= NF; ++i) if ($i ~ /^maxrss_kib=/) { sub("maxrss_kib=", "", $i); print $i } }' "$t"; }
median_rss() { awk -v n="$1" '$1 == n { for (i = 2; i <= NF; ++i) if ($i ~ /^medianrss_kib=/) { sub("medianrss_kib=", "", $i); print $i } }' "$t"; }

t_farspan=$(median farspan)
t_floor=$(median floor-bare)
t_physical=$(median floor-physical)
t25=$(median farspan-25)
t100=$(median farspan-100)
t_first=$(median farspan-first)
t_careful=$(median floor-careful)
t_careful_first=$(median floor-careful-first)
ratio_second=$(calc "%.2f" "$t_farspan / $t_careful")
ratio_first=$(calc "%.2f" "$t_first / $t_careful_first")
t_mess6=$(median farspan-mess6)
t_careful_mess6=$(median floor-careful-mess6)
ratio_mess6=$(calc "%.2f" "$t_mess6 / $t_careful_mess6")
us_per_ship=$(calc "%.2f" "($t_farspan - $t25) * 1000 / 475")
median_rss_kib=$(median_rss farspan)
for n in first mess6 25 100 250; do r=$(median_rss "farspan-$n"); [ "${r%.*}" -gt "${median_rss_kib%.*}" ] && median_rss_kib=$r; done
t250=$(median farspan-250)
ratio=$(calc "%.2f" "$t_farspan / $t_physical")
per_access=$(calc "%.3f" "$counted / $accesses")
rss_kib=$(rss farspan)
for n in 100 250; do r=$(rss "farspan-$n"); [ "$r" -gt "$rss_kib" ] && rss_kib=$r; done
rss_mib=$(calc "%.2f" "$rss_kib / 1024")
# Linear: each ship added from 250 to 500 costs the rules as many record
# accesses as one added from 100 to 250, within a quarter either way. (The
# time per ship added is printed too; with each file read once it lies within
# the machine's noise.)
m1=$(calc "%.4f" "($t250 - $t100) / 150")
m2=$(calc "%.4f" "($t_farspan - $t250) / 250")
a1=$(calc "%.1f" "(${transfers[250]} - ${transfers[100]}) / 150")
a2=$(calc "%.1f" "(${transfers[500]} - ${transfers[250]}) / 250")
growth=$(calc "%.2f" "($a1 > 0) ? $a2 / $a1 : 0")

# Huge message files. MESS.TMP: 1 GiB, sparse (no block of it written).
# MESSPNT.TMP: 32766 pointers of 32767 bytes each, recipients 1 to 10; the
# first 16383 to text back to back from position 1, the others from just past
# the end of MESS.TMP on (the last one ending near 1.6 GB).
echo "bench: the peak memory of the programs on a 1 GiB sparse MESS.TMP"
huge="$work/huge"
cp -r "$work/master-500" "$huge"
rm -f "$huge/GAME/MESS.TMP"
truncate -s 1G "$huge/GAME/MESS.TMP"
perl -e 'binmode STDOUT; print pack("s<", 32766);
  for my $k (1 .. 32766) {
    my $start = $k <= 16383 ? 1 + ($k - 1) * 32767 : 1073741825 + ($k - 16384) * 32767;
    print pack("s<l<s<", 1 + $k % 10, $start, 32767);
  }' >"$huge/GAME/MESSPNT.TMP"
# Peak resident size in KiB of one run in DIR of PROGRAM ARG... (any exit status).
peak_kib() {
  local dir=$1; shift
  (cd "$dir" && /usr/bin/time -f "%M" -o "$work/peak.txt" "$@" >/dev/null 2>&1) || true
  tail -1 "$work/peak.txt"
}
mib() { calc "%.2f" "$1 / 1024"; }
declare -A peak_small peak_huge
# fsmessages shows the messages to player 11, who has none: every text is
# read, none is printed.
for prog in farspan fsstatus fsmessages; do
  args=(GAME)
  [ "$prog" = fsmessages ] && args=(--player 11 GAME)
  cp -r "$work/master-500" "$work/small-$prog"
  cp -r --sparse=always "$huge" "$work/huge-$prog"
  peak_small[$prog]=$(peak_kib "$work/small-$prog" "$build/$prog" "${args[@]}")
  peak_huge[$prog]=$(peak_kib "$work/huge-$prog" "$build/$prog" "${args[@]}")
done
huge_line=$(grep -c "MESSPNT.TMP lists more than MESS.TMP holds" "$work/huge-farspan/GAME/FARSPAN.LOG" || true)
huge_end=$(stat -c %s "$work/huge-farspan/GAME/MESS.TMP")
huge_grew=$(( huge_end - 1073741824 ))
rm -rf "$huge" "$work"/huge-*

verdict() { awk "BEGIN { if ($1) print \"met\"; else print \"MISSED\" }"; }
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
{
  echo
  echo "Benchmark of the worst game -- $(date -u +%Y-%m-%d), $(nproc) cores, ${cpu:-unknown CPU}; shared, noisy"
  echo "  game: $(cat "$work/game-500.txt")"
  echo "  Release build; median wall time of $runs runs on fresh copies, console to /dev/null"
  echo
  printf "  %-44s %-28s %s\n" "figure" "measured" "target"
  printf "  %-44s %-28s %s\n" "record accesses of a run (500 ships)" "$accesses" ""
  printf "  %-44s %-28s %s\n" "careful floor, first / second run" "$t_careful_first / $t_careful ms" \
    "$(kv transfers "$careful_first") / $(kv transfers "$careful_second") reads and writes, $(kv syncs "$careful_first") / $(kv syncs "$careful_second") syncs"
  printf "  %-44s %-28s %s\n" "farspan, first / second run" "$t_first / $t_farspan ms" ""
  printf "  %-44s %-28s %s\n" "farspan / careful floor, first run" "$ratio_first" \
    "<= 1.30  $(verdict "$ratio_first <= 1.30")"
  printf "  %-44s %-28s %s\n" "farspan / careful floor, second run" "$ratio_second" \
    "<= 1.30  $(verdict "$ratio_second <= 1.30")"
  printf "  %-44s %-28s %s\n" "6 MiB MESS.TMP: farspan / its careful floor" "$ratio_mess6 ($t_mess6 / $t_careful_mess6 ms)" \
    "<= 1.50  $(verdict "$ratio_mess6 <= 1.50")"
  printf "  %-44s %-28s %s\n" "reads and writes with the log's, first run" "$calls_first (second run $calls_second)" \
    "<= 60  $(verdict "$calls_first <= 60 && $calls_second <= 60")"
  printf "  %-44s %-28s %s\n" "the same, the program's own count" "$own_first" "<= 60  $(verdict "$own_first <= 60")"
  printf "  %-44s %-28s %s\n" "syncs, first / second run" "$syncs_first / $syncs" \
    "<= $(kv syncs "$careful_first") / $(kv syncs "$careful_second")  $(verdict "$syncs_first <= $(kv syncs "$careful_first") && $syncs <= $(kv syncs "$careful_second")")"
  printf "  %-44s %-28s %s\n" "peak resident memory, median of the runs" "$(calc "%.2f" "$median_rss_kib / 1024") MiB" \
    "< 4 MiB  $(verdict "$median_rss_kib < 4096")"
  printf "  %-44s %-28s %s\n" "growth 25-500 ships, per ship" "$us_per_ship us" "<= 5 us  $(verdict "$us_per_ship <= 5")"
  printf "  %-44s %-28s %s\n" "reads and writes on the game's files (strace)" "$game_calls" \
    "<= 200  $(verdict "$game_calls <= 200")"
  printf "  %-44s %-28s %s\n" "the same, the program's own count" "$file_transfers" \
    "<= 200  $(verdict "$file_transfers <= 200")"
  printf "  %-44s %-28s %s\n" "the same, the Windows program's own count" "$win_transfers" \
    "first run, the log's writes included: <= 60"
  printf "  %-44s %-28s %s\n" "farspan wall time" "$t_farspan ms" ""
  printf "  %-44s %-28s %s\n" "farspan before the transaction" "$before_txn ms" \
    "now x$(calc "%.2f" "$t_farspan / $before_txn")"
  printf "  %-44s %-28s %s\n" "physical floor: each file read once," "$t_physical ms" \
    "$(field physical_reads "$s") reads, $(field physical_writes "$s") writes, $(field physical_syncs "$s") syncs"
  printf "  %-44s %-28s %s\n" "  the changed bytes written once, the journal" "" ""
  printf "  %-44s %-28s %s\n" "farspan / physical floor" "$ratio" "<= 2.00  $(verdict "$ratio <= 2.00")"
  printf "  %-44s %-28s %s\n" "the run's own calls replayed bare" "$t_floor ms" \
    "farspan x$(calc "%.2f" "$t_farspan / $t_floor")"
  printf "  %-44s %-28s %s\n" "syncs of a run (files and directory)" "$syncs" \
    "fixed: the journal, each changed file once, the directory twice"
  printf "  %-44s %-28s %s\n" "peak resident memory, highest of the runs" "$rss_mib MiB" "(the target is the median's)"
  printf "  %-44s %-28s %s\n" "time at 25 / 100 / 250 / 500 ships" "$t25 / $t100 / $t250 / $t_farspan ms" ""
  printf "  %-44s %-28s %s\n" "ms per ship added 100-250 / 250-500" "$m1 / $m2" ""
  printf "  %-44s %-28s %s\n" "record accesses per ship added, same spans" "$a1 / $a2 (x$growth)" \
    "linear (x0.75-1.33)  $(verdict "$growth >= 0.75 && $growth <= 1.33")"
  echo
  echo "  record accesses: ${transfers[100]} / ${transfers[250]} / ${transfers[500]} record transfers and" \
    "${sent[100]} / ${sent[250]} / ${sent[500]} messages at 100 / 250 / 500 ships"
  echo "  system calls of the traced run: $syscalls in all; aside: $opens naming, opening and closing files," \
    "$loglines writes of the log's pieces (console and FARSPAN.LOG); counted: $counted"
  echo "    per record transfer of the access layer alone (messages and configuration not counted as" \
    "accesses): $(calc "%.3f" "$counted / $trace_transfers")"
  echo "    transfers seen: $(field record "$s") record (the program counted $trace_transfers)," \
    "$(field message "$s") message ($trace_sent messages), $(field config "$s") configuration," \
    "$(field lastrun "$s") FARSPAN.LST;" \
    "other calls: $(field other "$s")"
  echo "    the transaction: journal $(field journal "$s") writes of $(field journal_bytes "$s") bytes," \
    "$syncs syncs, $(field reserves "$s") reservations of room, $(field unlinks "$s") removal of the journal"
  echo "    file opens: $(field game_opens "$s")"
  echo "    naming/opening calls: $(field opens_detail "$s")"
  echo "  where farspan's time over the floor goes (the traced calls replayed bare, medians):"
  for mode in names files opens full; do
    tm=$(median "floor-$mode")
    printf "    floor + %-38s %8s ms  (%+.1f ms)\n" \
      "$(case $mode in names) echo "file name look-ups";; files) echo "opens and closes";; \
        opens) echo "look-ups, opens and closes";; full) echo "look-ups, opens, closes and log lines";; esac)" \
      "$tm" "$(calc "%.3f" "$tm - $t_floor")"
  done
  printf "    %-46s %8s ms\n" "farspan's own work (farspan - floor + all)" "$(calc "%.1f" "$t_farspan - $(median floor-full)")"
  printf "    %-46s %8s ms\n" "starting a C++ program and mapping the plan" "$(median floor-none)"
  echo "  peak resident memory of a C++ program that only starts (fs_floor none): $(calc "%.2f" "$(rss floor-none) / 1024") MiB," \
    "nearly all of it the shared libraries' pages"
  echo "  the game named by its absolute path instead of GAME: $(median farspan-abspath) ms," \
    "$(field opens "$work/syscalls-abs.txt") naming, opening and closing calls instead of $opens" \
    "($(field opens_detail "$work/syscalls-abs.txt"))"
  echo
  echo "  memory on huge message files: MESS.TMP 1 GiB sparse, MESSPNT.TMP 32766 pointers, half of them"
  echo "  past its end (peak resident size; the worst game as written beside it):"
  printf "    %-44s %-28s %s\n" "program" "huge message files" "the worst game"
  for prog in farspan fsstatus fsmessages; do
    printf "    %-44s %-28s %s\n" "$prog" "$(mib "${peak_huge[$prog]}") MiB" "$(mib "${peak_small[$prog]}") MiB"
  done
  echo "    farspan logged the pointers past the end $huge_line time(s); MESS.TMP grew by $huge_grew bytes at its end"
  echo
} | tee "$build/bench-report.txt"
