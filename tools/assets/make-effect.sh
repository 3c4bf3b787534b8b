#!/usr/bin/env bash
# make-effect.sh OUT.ogg LEVEL SEGMENT...: one sound effect from its recipe line in
# assets/Audio/effects.txt: each SEGMENT is a list of sox effects that make a piece of sound
# from nothing; the pieces play in order, mixed to both channels and normalised to LEVEL dB.
set -euo pipefail
source "$(dirname "$0")/media-common.sh"

[ $# -ge 3 ] || fail "usage: make-effect.sh OUT.ogg LEVEL SEGMENT..."
out=$1 level=$2
shift 2
[[ $level =~ ^-?[0-9]+(\.[0-9]+)?$ ]] || fail "$out: level '$level' is not a number of dB"

# Segments are word lists by design; no file names in them, so no globbing either.
set -f
pieces=()
i=0
for segment in "$@"; do
    piece="$SCRATCH/piece$i.wav"
    # shellcheck disable=SC2086
    sox_r -r "$MEDIA_RATE" -c 2 -n -b 16 "$piece" $segment || fail "$out: bad segment: $segment"
    pieces+=("$piece")
    i=$((i + 1))
done
sox_r "${pieces[@]}" "$SCRATCH/joined.wav"
write_ogg "$out" "$SCRATCH/joined.wav" remix 1v0.5,2v0.5 1v0.5,2v0.5 gain -n "$level"
