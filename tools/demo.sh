#!/usr/bin/env bash
# The farspan demo: writes a small game and plays seven turns of it. Before each
# turn the players give their orders and fsdemo-host plays the game host (the
# last turn's messages delivered, ships flown to their waypoints); then
# farspan runs as a host runs it after every host run, and the demo prints its
# log and each player's messages of that turn.
#
# Usage: tools/demo.sh BUILDDIR [PLAYDIR]    (PLAYDIR defaults to BUILDDIR/demo)
# PLAYDIR is replaced only when an earlier demo made it.
set -euo pipefail

build=$(cd "${1:?usage: demo.sh BUILDDIR [PLAYDIR]}" && pwd)
play=${2:-$build/demo}
farspan=$build/farspan
fsmessages=$build/fsmessages
fsstatus=$build/fsstatus
fsconfig=$build/fsconfig
game_tool=$build/tools/fsdemo-game
host_tool=$build/tools/fsdemo-host
for program in "$farspan" "$fsconfig" "$fsmessages" "$fsstatus" "$game_tool" "$host_tool"; do
  [ -x "$program" ] || { echo "demo.sh: $program is missing; build first (make demo)" >&2; exit 1; }
done

if [ -e "$play" ]; then
  if [ -f "$play/.farspan-demo" ]; then
    rm -rf "$play"
  else
    echo "demo.sh: $play exists and was not made by the demo; give another directory" >&2
    exit 1
  fi
fi

# The races that play, by player number.
players=(1 2 3 4)
race_name() { case $1 in 1) echo Quorlith ;; 2) echo Brannic ;; 3) echo Veshari ;; 4) echo Ulmok ;; esac; }

# Where the two player farspans are built in turn 1.
quorlith_x=2100 quorlith_y=1900
brannic_x=1900 brannic_y=2120

say() { printf '%s\n' "$@"; }
rule() { printf '%s\n' "================================================================================"; }
host() { "$host_tool" game "$@"; }

# The Quorlith ferries (ships 21-50) jump until the first alien ship has come
# through; then they stay where they are.
ferries=21-50
ferries_docked=no
ferries_stand_down_once_aliens_came() {
  if [ $ferries_docked = no ] && [ "$(host aliens)" -gt 0 ]; then
    host code $ferries dck >/dev/null
    ferries_docked=yes
    say "  order: ships $ferries (the Quorlith ferries) stop jumping: alien ships are in play"
  fi
}

orders() {
  case $1 in
    1)
      say "The players' first orders, in friendly codes:" \
          "  Quorlith Mason (ship 1) and Brannic Foundry (2) build farspans (BFS);" \
          "  Brannic Surveyor (3) tries to build too close to Eskar, Ulmok Digger (4) lacks molybdenum;" \
          "  Veshari Seeker (7) asks for farspan #00 (F00), which cannot exist;" \
          "  Veshari Lance (8) and Ulmok Ember (12, weak beams) attack (AFS) where no farspan stands;" \
          "  Quorlith Tinker (13) tries to repair with 4 supplies (RFS);" \
          "  the Brannic ask for the rules with 'con' on their planet Merrow (13)."
      ;;
    2)
      say "The builders rest, the Brannic have their rules; the Veshari Lance now stands on the" \
          "Brannic farspan; a cloaked ship (5) and a gravitonic one without fuel (6) try the ancient" \
          "farspan; the 30 Quorlith ferries at the ancient farspan jump to their own new farspan."
      host code 1 idl
      host code 2 idl
      host code 3 idl
      host code 4 idl
      host code 7 idl
      host code 12 idl
      host code 13 idl
      host planet-code 13 mrw
      host travel 5 2000 2000
      host travel 6 2000 2000
      host travel $ferries $quorlith_x $quorlith_y
      ;;
    3)
      say "The Lance breaks off; the Brannic Mender (9) repairs the Brannic farspan; the Brannic" \
          "Courier (11) jumps to the Quorlith farspan by mission 102; the ferries keep jumping" \
          "onto their own farspan until an alien ship comes through."
      host code 5 idl
      host code 6 idl
      host code 8 idl
      host code 9 RFS
      host mission 11 102 $quorlith_x $quorlith_y
      ferries_stand_down_once_aliens_came
      ;;
    4)
      say "The Veshari Hammer (10), ten heavy beams, attacks the repaired Brannic farspan."
      host code 9 idl
      host mission 11 0
      host code 10 AFS
      ferries_stand_down_once_aliens_came
      ;;
    5)
      say "The Brannic Foundry (2) builds again on the same spot, this time by mission 101."
      host code 10 idl
      host mission 2 101
      ferries_stand_down_once_aliens_came
      ;;
    6)
      say "The Foundry rests; the alien ships roam and are restocked, the owners hear of their farspans."
      host mission 2 0
      ferries_stand_down_once_aliens_came
      ;;
    7)
      say "In the host's combat one alien ship is destroyed; farspan takes it off its list."
      ferries_stand_down_once_aliens_came
      host destroy-alien
      ;;
  esac
}

# farspan seeds its dice from the clock's second; a host runs it once a
# turn, the demo several times a second, so each turn waits for a new second.
last_second=
wait_for_a_new_second() {
  while [ "$(date +%s)" = "$last_second" ]; do sleep 0.05; done
  last_second=$(date +%s)
}

rule
say "Farspan demo: a game of four races around the ancient farspan at 2000, 2000."
"$game_tool" "$play"
cd "$play"
say "fsconfig's registration in game/AUXHOST2.INI: $(tr -d '\r' < game/AUXHOST2.INI)" \
    "PLANET.NM and HULLSPEC.DAT are in the host directory $play, where farspan runs."

for turn in 1 2 3 4 5 6 7; do
  rule
  say "Turn $turn"
  rule
  orders "$turn"
  host hostrun "$turn"
  wait_for_a_new_second
  say "" "---- farspan game ----"
  "$farspan" game >/dev/null
  tr -d '\r' < game/FARSPAN.LOG
  say "" "---- Messages of turn $turn ----"
  for p in "${players[@]}"; do
    say "" "== Player $p, the $(race_name "$p") =="
    "$fsmessages" --player "$p" game
  done
done
rule
say "The game after its last turn, as fsstatus shows it, and its map:" "" "---- fsstatus --svg map.svg game ----"
"$fsstatus" --svg map.svg game || say "(fsstatus: the next run would stop)"
rule
say "The demo's game is in $play; run '$fsmessages $play/game' or look at game/FARSPAN.LOG there." \
    "The map of the game after its last turn is $play/map.svg: open it in a web browser." \
    "Open the game from its host directory, as a host does:" \
    "  its rules in fsconfig:  cd '$play' && '$fsconfig' game" \
    "  its state in fsstatus:  cd '$play' && '$fsstatus' game"
