#!/usr/bin/env bash
# make-voice-line.sh OUT.ogg VOICE TEXT: one of the robot's voice lines, TEXT spoken by
# espeak-ng in VOICE ("en-us", "fr-fr", "de", "it", "es") with the robot's sound.
set -euo pipefail
source "$(dirname "$0")/media-common.sh"

[ $# -eq 3 ] || fail "usage: make-voice-line.sh OUT.ogg VOICE TEXT"
out=$1 voice=$2 text=$3
[ -n "$text" ] || fail "$out: nothing to say"
speak_robot "$voice" "$text" "$SCRATCH/line.wav"
# A short breath of silence on both ends, so the line neither clicks in nor is cut off.
write_ogg "$out" "$SCRATCH/line.wav" pad 0.05 0.1
