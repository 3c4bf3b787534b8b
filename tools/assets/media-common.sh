# Shared by the sound and video generators: tool paths, a scratch folder and the robot's voice.
# Sourced, not run. The tools come from the environment (set by media.cmake) or from PATH.

SOX=${SOX:-sox}
ESPEAK=${ESPEAK:-espeak-ng}
FFMPEG=${FFMPEG:-ffmpeg}
RSVG=${RSVG:-rsvg-convert}

# Every clip is made at this rate, so the pieces of a clip join without resampling.
MEDIA_RATE=48000

fail() {
    echo "${0##*/}: $*" >&2
    exit 1
}

# A scratch folder removed on exit, however the script ends.
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT

# -R keeps sox's noise and Ogg stream numbers the same on every run.
sox_r() {
    "$SOX" -R -V1 "$@"
}

# speak_robot VOICE TEXT OUT_WAV: the small robot saying TEXT in an espeak-ng voice
# ("fr-fr", "de", ...), raised a little and given a light metallic buzz, at MEDIA_RATE in
# stereo, normalised to -1 dB; the high-pass takes out the offset the overdrive adds.
speak_robot() {
    local voice=$1 text=$2 out=$3
    "$ESPEAK" -v "$voice+robosoft2" -s 150 -p 70 -w "$SCRATCH/speech.wav" -- "$text" ||
        fail "espeak-ng could not speak with voice '$voice': $text"
    sox_r "$SCRATCH/speech.wav" -r "$MEDIA_RATE" -c 2 "$out" \
        fade q 0.01 pitch 180 tremolo 55 25 chorus 0.7 0.85 28 0.35 0.25 2 -t overdrive 2 10 \
        highpass 60 gain -n -1
}

# write_ogg OUT.ogg IN.wav [EFFECT...]: the Ogg Vorbis file, written next to OUT and moved in
# place, so a failed run leaves no half-written clip behind.
write_ogg() {
    local out=$1 in=$2
    shift 2
    mkdir -p "$(dirname "$out")"
    sox_r "$in" -t ogg "$out.part" "$@" || fail "sox could not write $out"
    mv -f "$out.part" "$out"
}
