#!/usr/bin/env bash
# make-video.sh RECIPE OUT.webm: a video from its recipe in assets/Video/ (the lines are
# described at the top of tutorial.txt): a moving gradient, sprites that move by ffmpeg
# expressions, captions that fade and slide in, as VP8 in WebM with exactly the recipe's
# number of frames. FONT names the caption font file.
set -euo pipefail
source "$(dirname "$0")/media-common.sh"

[ $# -eq 2 ] || fail "usage: make-video.sh RECIPE OUT.webm"
recipe=$1 out=$2
[ -r "$recipe" ] || fail "cannot read $recipe"
[ -r "${FONT:-}" ] || fail "FONT must name a readable font file (it is '${FONT:-}')"
here=$(dirname "$recipe")

size="" rate="" frames="" colours=() progress=0
sprites=() captions=()
while IFS= read -r line; do
    [[ $line =~ ^[[:space:]]*(#|$) ]] && continue
    read -r key rest <<<"$line"
    case $key in
        size) [[ $rest =~ ^[0-9]+x[0-9]+$ ]] || fail "bad size '$rest'"; size=$rest ;;
        rate) [[ $rest =~ ^[1-9][0-9]*$ ]] || fail "bad rate '$rest'"; rate=$rest ;;
        frames) [[ $rest =~ ^[1-9][0-9]*$ ]] || fail "bad frame count '$rest'"; frames=$rest ;;
        background) read -ra colours <<<"$rest" ;;
        sprite) sprites+=("$rest") ;;
        caption) captions+=("$rest") ;;
        progress) progress=1 ;;
        *) fail "unknown line in $recipe: $line" ;;
    esac
done <"$recipe"
if [ -z "$size" ] || [ -z "$rate" ] || [ -z "$frames" ]; then fail "$recipe needs size, rate and frames"; fi
[ "${#colours[@]}" -eq 4 ] || fail "$recipe: the background needs four colours"
for c in "${colours[@]}"; do [[ $c =~ ^0x[0-9a-fA-F]{6}$ ]] || fail "bad colour '$c'"; done
# Red, green and blue of 0xRRGGBB, 0..255.
components() {
    printf '%d %d %d' $((16#${1:2:2})) $((16#${1:4:2})) $((16#${1:6:2}))
}

seconds=$(awk -v f="$frames" -v r="$rate" 'BEGIN { print f / r }')

inputs=()
graph="$SCRATCH/graph.txt"
{
    # The background: one wide picture blending the four colours from corner to corner,
    # drawn once (small, then scaled up: it is smooth) and panned slowly back and forth.
    width=${size%x*} height=${size#*x}
    fx="clip(X/W+0.15*sin(Y/H*5),0,1)"
    fy="clip(Y/H+0.2*cos(X/W*9),0,1)"
    blend() {
        echo "$1*(1-st(0,$fx))*(1-st(1,$fy))+$2*ld(0)*(1-ld(1))+$3*(1-ld(0))*ld(1)+$4*ld(0)*ld(1)"
    }
    read -ra c0 <<<"$(components "${colours[0]}")"
    read -ra c1 <<<"$(components "${colours[1]}")"
    read -ra c2 <<<"$(components "${colours[2]}")"
    read -ra c3 <<<"$(components "${colours[3]}")"
    echo "color=s=$((width / 2))x$((height / 4)):r=$rate:d=1,trim=end_frame=1,format=gbrp,geq=r='$(blend "${c0[0]}" "${c1[0]}" "${c2[0]}" "${c3[0]}")':g='$(blend "${c0[1]}" "${c1[1]}" "${c2[1]}" "${c3[1]}")':b='$(blend "${c0[2]}" "${c1[2]}" "${c2[2]}" "${c3[2]}")',scale=$((width * 2)):$height:flags=bicubic,format=yuv420p,loop=loop=-1:size=1,setpts=N/$rate/TB,crop=$width:$height:x='$((width / 2))-$((width / 2))*cos(t*0.35)':y=0,trim=end_frame=${frames}[v0];"
    last=v0
    n=0
    for sprite in "${sprites[@]}"; do
        read -r file height x y <<<"$sprite"
        [[ $height =~ ^[1-9][0-9]*$ ]] || fail "bad sprite height '$height'"
        [ -n "$y" ] || fail "a sprite needs FILE HEIGHT X Y: $sprite"
        [[ "$x$y" =~ [\'\;\[] ]] && fail "sprite expressions may not hold quotes, ';' or '[': $sprite"
        "$RSVG" -h "$height" "$here/$file" -o "$SCRATCH/sprite$n.png" ||
            fail "rsvg-convert could not draw $here/$file"
        inputs+=(-loop 1 -framerate "$rate" -i "$SCRATCH/sprite$n.png")
        echo "[$last][$n:v]overlay=x='$x':y='$y':eval=frame:shortest=1[s$n];"
        last=s$n
        n=$((n + 1))
    done
    i=0
    for caption in "${captions[@]}"; do
        read -r start end pixels top text <<<"$caption"
        for value in "$start" "$end" "$pixels" "$top"; do
            [[ $value =~ ^[0-9]+(\.[0-9]+)?$ ]] || fail "bad caption number '$value': $caption"
        done
        [ -n "$text" ] || fail "a caption needs START END SIZE Y TEXT: $caption"
        printf '%s' "$text" >"$SCRATCH/caption$i.txt"
        # In for 0.4 s, out for 0.4 s; it rises 30 pixels into place as it appears.
        shown="clip((t-$start)/0.4,0,1)*clip(($end-t)/0.4,0,1)"
        rise="clip((t-$start)/0.4,0,1)"
        echo "[$last]drawtext=fontfile='$FONT':textfile='$SCRATCH/caption$i.txt':expansion=none:fontsize=$pixels:fontcolor=white:borderw=6:bordercolor=0x2b2d6e:shadowx=0:shadowy=6:shadowcolor=0x000000@0.25:x=(w-text_w)/2:y='$top+30*(1-$rise)':alpha='$shown':enable='between(t,$start,$end)'[c$i];"
        last=c$i
        i=$((i + 1))
    done
    if [ "$progress" = 1 ]; then
        echo "color=c=white@0.85:s=${width}x8:r=$rate:d=${seconds}[bar];"
        echo "[$last][bar]overlay=x='-w+w*t/$seconds':y=H-h:eval=frame[p];"
        last=p
    fi
    echo "[$last]null[out]"
} >"$graph"

mkdir -p "$(dirname "$out")"
# Realtime VP8 keeps the build quick; bitexact leaves out the encoder's version and the
# random ids, so the same recipe makes the same file.
"$FFMPEG" -nostdin -hide_banner -loglevel error -y "${inputs[@]}" \
    -filter_complex_script "$graph" -map "[out]" -frames:v "$frames" -r "$rate" \
    -threads 4 -c:v libvpx -deadline realtime -cpu-used 16 -b:v 1800k -qmin 4 -qmax 42 -g "$rate" \
    -pix_fmt yuv420p -an -map_metadata -1 -fflags +bitexact -flags:v +bitexact \
    -f webm "$out.part" || fail "ffmpeg could not make $out"
mv -f "$out.part" "$out"
