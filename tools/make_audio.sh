#!/usr/bin/env bash
# Generates the game's sound clips into assets/audio/: two music loops and the effects are
# synthesised with sox, the cabin announcements are spoken by espeak-ng. Every clip is mono,
# 22.05 kHz Ogg Vorbis at quality 3, so the whole folder stays well under 2 MB.
#
# Usage: tools/make_audio.sh [output-folder]     (default: assets/audio next to this script)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here/../assets/audio}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

for tool in sox espeak-ng; do
    command -v "$tool" >/dev/null || { echo "make_audio: $tool is not installed" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

rate=22050
# -R: sox's repeatable random numbers, so noise-based clips come out the same every run.
sx() { sox -R "$@"; }

# Encodes a working WAV into the output folder, peak-normalised to the given level (dBFS).
encode() {  # encode <in.wav> <name> <peak-dB>
    sx "$1" -r "$rate" -c 1 -C 3 "$out/$2.ogg" gain -n "$3"
}

# One note: note <file> <seconds> <semitones from A4> <wave> <level>
note() {
    local tail
    tail="$(awk "BEGIN{print $2*0.9}")"
    sx -n -r "$rate" -c 1 "$1" synth "$2" "$4" "%$3" fade q 0.005 "$2" "$tail" vol "$5"
}

# A held chord: chord <file> <seconds> <level> <semitones...>
chord() {
    local file="$1" dur="$2" level="$3"
    shift 3
    local parts=() i=0
    for s in "$@"; do
        sx -n -r "$rate" -c 1 "$work/chord_part_$i.wav" synth "$dur" triangle "%$s" \
            fade h 0.3 "$dur" 0.6
        parts+=("$work/chord_part_$i.wav")
        i=$((i + 1))
    done
    sx -m "${parts[@]}" "$file" vol "$level"
}

# An arpeggio over one chord: arpeggio <file> <step seconds> <level> <semitones...>
arpeggio() {
    local file="$1" step="$2" level="$3"
    shift 3
    local notes=() i=0
    for s in "$@"; do
        note "$work/arp_note_$i.wav" "$step" "$s" pluck "$level"
        notes+=("$work/arp_note_$i.wav")
        i=$((i + 1))
    done
    sx "${notes[@]}" "$file"
}

# A music loop: per chord, a soft pad under a plucked arpeggio, then all chords in a row.
# music <name> <step> <pad-seconds> <bass-step> then one "root third fifth" triple per chord.
music() {
    local name="$1" step="$2" padlen="$3" bassstep="$4"
    shift 4
    local sections=() n=0
    while (($# >= 3)); do
        local r="$1" t="$2" f="$3"
        shift 3
        chord "$work/pad_$n.wav" "$padlen" 0.25 "$((r - 12))" "$((t - 12))" "$((f - 12))"
        arpeggio "$work/arp_$n.wav" "$step" 0.5 \
            "$r" "$t" "$f" "$((r + 12))" "$f" "$t" "$r" "$t" \
            "$r" "$t" "$f" "$((r + 12))" "$((t + 12))" "$((r + 12))" "$f" "$t"
        local bass=() b=0
        local count
        count="$(awk "BEGIN{print int($padlen/$bassstep + 0.5)}")"
        for ((k = 0; k < count; k++)); do
            note "$work/bass_${n}_$b.wav" "$bassstep" "$((r - 24))" sine 0.6
            bass+=("$work/bass_${n}_$b.wav")
            b=$((b + 1))
        done
        sx "${bass[@]}" "$work/bass_$n.wav"
        sx -m "$work/pad_$n.wav" "$work/arp_$n.wav" "$work/bass_$n.wav" "$work/section_$n.wav" \
            trim 0 "$padlen"
        sections+=("$work/section_$n.wav")
        n=$((n + 1))
    done
    sx "${sections[@]}" "$work/$name.wav" lowpass 3500 reverb 20 50 60
    # The reverb tail would lengthen the loop; cut back to the exact musical length.
    local total
    total="$(awk "BEGIN{print $padlen*$n}")"
    sx "$work/$name.wav" "$work/${name}_cut.wav" trim 0 "$total"
    encode "$work/${name}_cut.wav" "$name" -3
}

# Menu: C – Am – F – G, calm (sixteen plucks of 0.2 s per 3.2 s chord): 12.8 s.
music music_menu 0.2 3.2 0.8 \
    -9 -5 -2   -12 -9 -5   -16 -12 -9   -14 -10 -7
# Gameplay: D – Bm – G – A, brisker (sixteen plucks of 0.25 s per 4 s chord): 16 s.
music music_gameplay 0.25 4 0.5 \
    -7 -3 0   -10 -7 -3   -14 -10 -7   -12 -8 -5

# Button click: a very short, bright tick.
sx -n -r "$rate" -c 1 "$work/click.wav" synth 0.045 sine 1900 fade q 0.002 0.045 0.04
encode "$work/click.wav" click -6

# Ring chime: two bell partials with a long decay.
sx -n -r "$rate" -c 1 "$work/ding_a.wav" synth 1.0 sine %19 fade l 0 1.0 0.97
sx -n -r "$rate" -c 1 "$work/ding_b.wav" synth 1.0 sine %26 fade l 0 0.6 0.58 pad 0 0.4
sx -m "$work/ding_a.wav" "$work/ding_b.wav" "$work/ding.wav"
encode "$work/ding.wav" ring_ding -3

# Level complete: a rising arpeggio landing on a held major chord.
for s in 3 7 10; do note "$work/win_$s.wav" 0.14 "$s" pluck 0.8; done
chord "$work/win_chord.wav" 1.2 0.5 15 19 22
sx "$work/win_3.wav" "$work/win_7.wav" "$work/win_10.wav" "$work/win_run.wav"
sx "$work/win_run.wav" "$work/win_chord.wav" "$work/win.wav" reverb 30
encode "$work/win.wav" level_complete -3

# Level fail: a sagging four-note fall on a muted square wave.
for s in -2 -3 -4; do note "$work/lose_$s.wav" 0.3 "$s" square 0.5; done
note "$work/lose_end.wav" 0.9 -5 square 0.5
sx "$work/lose_-2.wav" "$work/lose_-3.wav" "$work/lose_-4.wav" "$work/lose_end.wav" \
    "$work/lose.wav" gain -6 lowpass 1400 tremolo 6 30 reverb 20
encode "$work/lose.wav" level_fail -4

# Coin: the familiar quick two-tone blip.
note "$work/coin_a.wav" 0.07 14 square 0.5
note "$work/coin_b.wav" 0.35 19 square 0.5
sx "$work/coin_a.wav" "$work/coin_b.wav" "$work/coin.wav" gain -3 lowpass 5000
encode "$work/coin.wav" coin -6

# Card swoosh: a puff of band-limited noise that swells and falls away.
sx -n -r "$rate" -c 1 "$work/swoosh.wav" synth 0.4 pinknoise fade q 0.15 0.4 0.24 \
    gain -6 highpass 500 lowpass 4500
encode "$work/swoosh.wav" card_swoosh -8

# Engine hum: a low saw with its sub-octave and a slow flutter. Every component repeats within
# 2 s and the clip is cut from the middle of a longer render, so it loops without a click.
sx -n -r "$rate" -c 1 "$work/hum_saw.wav" synth 4 sawtooth 85
sx -n -r "$rate" -c 1 "$work/hum_sub.wav" synth 4 square 42.5 vol 0.5
sx -m "$work/hum_saw.wav" "$work/hum_sub.wav" "$work/hum_raw.wav" lowpass 420 tremolo 8 25
sx "$work/hum_raw.wav" "$work/hum.wav" trim 1 2
encode "$work/hum.wav" engine_hum -6

# Cabin announcements: the two-tone cabin chime, then a voice through a small speaker.
sx -n -r "$rate" -c 1 "$work/chime_hi.wav" synth 0.55 sine 880 fade l 0 0.55 0.5
sx -n -r "$rate" -c 1 "$work/chime_lo.wav" synth 0.8 sine 698.46 fade l 0 0.8 0.75
sx "$work/chime_hi.wav" "$work/chime_lo.wav" "$work/chime.wav" vol 0.35 pad 0 0.15

announce() {  # announce <name> <text>
    espeak-ng -v en-gb+f3 -s 150 -p 45 -w "$work/$1_voice.wav" "$2"
    sx "$work/$1_voice.wav" -r "$rate" -c 1 "$work/$1_voice22.wav" \
        gain -10 highpass 300 lowpass 3400 compand 0.02,0.2 6:-40,-30,-10 -6 -40 0.1
    sx "$work/chime.wav" "$work/$1_voice22.wav" "$work/$1.wav"
    encode "$work/$1.wav" "$1" -2
}

announce vo_pretakeoff_1 \
    "Good day ladies and gentlemen, and welcome on board. Please fasten your seat belts."
announce vo_pretakeoff_2 "Cabin crew, please prepare for take-off."
announce vo_pretakeoff_3 "We are now ready for departure. Please switch your phones to flight mode."
announce vo_inflight_1 \
    "The seat belt sign is off. We will shortly be serving drinks and a light meal."
announce vo_inflight_2 \
    "Ladies and gentlemen, we are experiencing some turbulence. Please return to your seats."
announce vo_inflight_3 "This is your captain speaking. We are cruising smoothly. Enjoy the view."
announce vo_prelanding_1 "Cabin crew, seats for landing."
announce vo_prelanding_2 \
    "We are beginning our descent. Please return your seat to the upright position."
announce vo_prelanding_3 "Thank you for flying with Skyport. We hope to see you again soon."

total=$(du -cb "$out"/*.ogg | tail -1 | cut -f1)
echo "make_audio: $(ls "$out"/*.ogg | wc -l) clips, $total bytes in $out"
if ((total >= 2 * 1024 * 1024)); then
    echo "make_audio: the clips exceed 2 MB" >&2
    exit 1
fi
