#!/usr/bin/env bash
# make-tutorial-voice.sh RECIPE TRACK OUT.ogg: the tutorial video's narration of one track
# of assets/Audio/tutorial-voice.txt: each sentence spoken by the robot, placed at its start
# time (or right after the sentence before it), the whole padded to the video's length.
set -euo pipefail
source "$(dirname "$0")/media-common.sh"

[ $# -eq 3 ] || fail "usage: make-tutorial-voice.sh RECIPE TRACK OUT.ogg"
recipe=$1 track=$2 out=$3
[ -r "$recipe" ] || fail "cannot read $recipe"

length="" voice=""
starts=() texts=()
while IFS= read -r line; do
    [[ $line =~ ^[[:space:]]*(#|$) ]] && continue
    read -r first second rest <<<"$line"
    if [ "$first" = length ]; then
        length=$second
    elif [ "$first" = voice ] && [ "$second" = "$track" ]; then
        voice=$rest
    elif [ "$first" = "$track" ]; then
        [[ $second =~ ^[0-9]+(\.[0-9]+)?$ ]] || fail "$track: start '$second' is not seconds"
        [ -n "$rest" ] || fail "$track: a sentence at $second s has no text"
        starts+=("$second")
        texts+=("$rest")
    fi
done <"$recipe"

[[ $length =~ ^[0-9]+(\.[0-9]+)?$ ]] || fail "no length line in $recipe"
[ -n "$voice" ] || fail "$track: no voice line in $recipe"
[ "${#texts[@]}" -gt 0 ] || fail "$track: no sentences in $recipe"

total=$(awk -v l="$length" -v r="$MEDIA_RATE" 'BEGIN { printf "%d", l * r + 0.5 }')
cursor=0  # samples of narration so far
pieces=()
for i in "${!texts[@]}"; do
    speak_robot "$voice" "${texts[$i]}" "$SCRATCH/sentence$i.wav"
    start=$(awk -v s="${starts[$i]}" -v r="$MEDIA_RATE" 'BEGIN { printf "%d", s * r + 0.5 }')
    gap=$((start > cursor ? start - cursor : 0))
    sox_r "$SCRATCH/sentence$i.wav" "$SCRATCH/piece$i.wav" pad "${gap}s" 0
    cursor=$((cursor + $("$SOX" --i -s "$SCRATCH/piece$i.wav")))
    pieces+=("$SCRATCH/piece$i.wav")
done
[ "$cursor" -le "$total" ] ||
    fail "$track: the narration lasts $(awk -v c="$cursor" -v r="$MEDIA_RATE" 'BEGIN { print c / r }') s, more than $length s"
sox_r "${pieces[@]}" "$SCRATCH/narration.wav" pad 0 "$((total - cursor))s"
write_ogg "$out" "$SCRATCH/narration.wav"
