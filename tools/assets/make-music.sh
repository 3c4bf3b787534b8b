#!/usr/bin/env bash
# make-music.sh RECIPE NAME OUT.ogg: one music clip from its lines in assets/Audio/music.txt
# (the notation is described at the top of that file): every note is synthesised with sox,
# the notes of each line are joined and repeated, the lines of one instrument follow each
# other, and the instruments are mixed and cut to the clip's exact length.
set -euo pipefail
source "$(dirname "$0")/media-common.sh"

[ $# -eq 3 ] || fail "usage: make-music.sh RECIPE NAME OUT.ogg"
recipe=$1 name=$2 out=$3
[ -r "$recipe" ] || fail "cannot read $recipe"

tempo="" length="" level=-3 fadeout=0
declare -A part_files=()  # instrument -> the files of its lines, in order
part_order=()
note_count=0

number() { [[ $1 =~ ^[0-9]+(\.[0-9]+)?$ ]] || fail "$name: '$1' is not a number ($2)"; }

# Samples in BEATS beats at the clip's tempo, rounded.
beat_samples() {
    awk -v b="$1" -v t="$tempo" -v r="$MEDIA_RATE" 'BEGIN { printf "%d", b * 60 * r / t + 0.5 }'
}

# Semitones from A4 of a note name such as C5, F#4 or Bb3.
semitones() {
    [[ $1 =~ ^([A-G])([#b]?)(-?[0-9])$ ]] || fail "$name: '$1' is not a note"
    local base
    case ${BASH_REMATCH[1]} in
        C) base=0 ;; D) base=2 ;; E) base=4 ;; F) base=5 ;; G) base=7 ;; A) base=9 ;; B) base=11 ;;
    esac
    case ${BASH_REMATCH[2]} in "#") base=$((base + 1)) ;; b) base=$((base - 1)) ;; esac
    echo $((12 * (BASH_REMATCH[3] - 4) + base - 9))
}

# The sox effects of one drum hit lasting HIT seconds, padded with silence to N samples.
drum() {
    local n=$1 hit=$2
    shift 2
    local hit_n
    hit_n=$(awk -v h="$hit" -v r="$MEDIA_RATE" 'BEGIN { printf "%d", h * r }')
    if [ "$n" -le "$hit_n" ]; then
        echo "synth ${n}s $* fade q 0.001 ${n}s $(awk -v n="$n" -v r="$MEDIA_RATE" 'BEGIN { print n / r * 0.8 }')"
    else
        echo "synth ${hit_n}s $* fade q 0.001 ${hit_n}s $(awk -v h="$hit" 'BEGIN { print h * 0.8 }') pad 0 $((n - hit_n))s"
    fi
}

# Makes (once) the file of one note of an instrument and prints its path.
note_file() {
    local instrument=$1 token=$2
    [[ $token =~ ^([^/]+)/([0-9]+(\.[0-9]+)?)$ ]] || fail "$name: '$token' is not NOTE/BEATS"
    local pitch=${BASH_REMATCH[1]} beats=${BASH_REMATCH[2]}
    local n
    n=$(beat_samples "$beats")
    [ "$n" -gt 0 ] || fail "$name: '$token' has no length"
    local file="$SCRATCH/note-$instrument-${pitch//#/s}-$n.wav"
    if [ ! -e "$file" ]; then
        local seconds effects
        seconds=$(awk -v n="$n" -v r="$MEDIA_RATE" 'BEGIN { print n / r }')
        if [ "$pitch" = "-" ]; then
            effects="trim 0 ${n}s"
        elif [ "$instrument" = drums ]; then
            case $pitch in
                k) effects=$(drum "$n" 0.16 sine 150:45) ;;
                s) effects=$(drum "$n" 0.12 pinknoise bandpass 1800 1500h) ;;
                h) effects=$(drum "$n" 0.04 whitenoise highpass 7000) ;;
                *) fail "$name: drums have k, s and h, not '$pitch'" ;;
            esac
        else
            local s tail
            s=$(semitones "$pitch")
            tail=$(awk -v d="$seconds" 'BEGIN { print (d < 0.1 ? d / 2 : 0.05) }')
            case $instrument in
                lead) effects="synth ${n}s pluck %$s fade q 0.002 ${n}s $tail" ;;
                bell) effects="synth ${n}s sine %$s sine %$((s + 12)) fade h 0.005 ${n}s $(awk -v d="$seconds" 'BEGIN { print d * 0.9 }')" ;;
                bass) effects="synth ${n}s triangle %$s lowpass 1200 fade h 0.01 ${n}s $tail" ;;
                pad) effects="synth ${n}s triangle %$s sine %$((s + 7)) tremolo 4 20 lowpass 2000 fade h $(awk -v d="$seconds" 'BEGIN { print d * 0.3, d, d * 0.3 }')" ;;
                *) fail "$name: no instrument '$instrument'" ;;
            esac
        fi
        set -f
        # shellcheck disable=SC2086
        sox_r -r "$MEDIA_RATE" -c 2 -n -b 16 "$file" $effects remix 1v0.5,2v0.5 1v0.5,2v0.5 ||
            fail "$name: sox could not make '$token' ($effects)"
        set +f
    fi
    echo "$file"
}

while IFS= read -r line; do
    read -ra words <<<"$line"
    if [ "${#words[@]}" -lt 2 ] || [ "${words[0]}" != "$name" ]; then continue; fi
    key=${words[1]}
    case $key in
        tempo) tempo=${words[2]:-}; number "$tempo" tempo ;;
        length) length=${words[2]:-}; number "$length" length ;;
        level) level=${words[2]:-}; [[ $level =~ ^-?[0-9]+(\.[0-9]+)?$ ]] || fail "$name: bad level" ;;
        fadeout) fadeout=${words[2]:-}; number "$fadeout" fadeout ;;
        *)
            [ -n "$tempo" ] || fail "$name: the tempo line must come before the parts"
            [ "${#words[@]}" -ge 5 ] || fail "$name: a part needs VOLUME REPEAT and notes: $line"
            volume=${words[2]} repeat=${words[3]}
            number "$volume" volume
            [[ $repeat =~ ^[1-9][0-9]*$ ]] || fail "$name: repeat '$repeat' is not a count"
            notes=()
            for token in "${words[@]:4}"; do notes+=("$(note_file "$key" "$token")"); done
            note_count=$((note_count + 1))
            line_file="$SCRATCH/line$note_count.wav"
            sox_r "${notes[@]}" "$line_file" vol "$(awk -v v="$volume" 'BEGIN { print v * 0.5 }')" \
                repeat $((repeat - 1)) || fail "$name: could not join the notes of: $line"
            [ -n "${part_files[$key]:-}" ] || part_order+=("$key")
            part_files[$key]="${part_files[$key]:-} $line_file"
            ;;
    esac
done <"$recipe"

[ -n "$tempo" ] || fail "$name: no lines in $recipe"
[ -n "$length" ] || fail "$name: no length line"
[ "${#part_order[@]}" -gt 0 ] || fail "$name: no parts"
total=$(beat_samples "$length")

# A silent track of the exact length keeps a clip whose parts end early from coming up short.
mix=(-m -v 1 "$SCRATCH/length.wav")
sox_r -r "$MEDIA_RATE" -c 2 -n -b 16 "$SCRATCH/length.wav" trim 0 "${total}s"
for part in "${part_order[@]}"; do
    read -ra files <<<"${part_files[$part]}"
    if [ "${#files[@]}" -gt 1 ]; then
        sox_r "${files[@]}" "$SCRATCH/part-$part.wav"
    else
        cp "${files[0]}" "$SCRATCH/part-$part.wav"
    fi
    mix+=(-v 1 "$SCRATCH/part-$part.wav")
done
sox_r "${mix[@]}" "$SCRATCH/mix.wav" trim 0 "${total}s"
ending=()
if [ "$fadeout" != 0 ]; then ending=(fade h 0 "${total}s" "$fadeout"); fi
write_ogg "$out" "$SCRATCH/mix.wav" gain -n "$level" "${ending[@]}"
