#!/bin/sh
# Makes the game's sound effects (Src/Resources/Sounds/Effects/*.wav) with sox: 16-bit mono
# 22050 Hz, short, synthesised so that each one fits its name. Run from anywhere; the files are
# committed, so this only needs running again when a sound changes. Needs: sox.
set -eu

OUT="$(cd "$(dirname "$0")/.." && pwd)/Src/Resources/Sounds/Effects"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$OUT"

# syn FILE LENGTH SYNTH-ARGS... [-- EFFECTS...]: one synthesised layer into $TMP/FILE.
syn() {
    _file="$1"; _len="$2"; shift 2
    _gen=""; while [ $# -gt 0 ] && [ "$1" != "--" ]; do _gen="$_gen $1"; shift; done
    [ $# -gt 0 ] && shift
    # shellcheck disable=SC2086
    sox -R -D -V1 -n -r 22050 -c 1 -b 16 "$TMP/$_file" synth "$_len" $_gen "$@"
}
# mix NAME LAYER...: the layers mixed into the effect NAME, normalised to -1 dB.
mix() {
    _name="$1"; shift
    if [ $# -eq 1 ]; then set -- "$TMP/$1"; else
        _files=""; for _l in "$@"; do _files="$_files $TMP/$_l"; done
        # shellcheck disable=SC2086
        set -- -m $_files
    fi
    sox -D -V1 "$@" -r 22050 -c 1 -b 16 "$OUT/$_name.wav" norm -1
}
# cat NAME LAYER...: the layers one after another.
seq_() {
    _name="$1"; shift
    _files=""; for _l in "$@"; do _files="$_files $TMP/$_l"; done
    # shellcheck disable=SC2086
    sox -D -V1 $_files -r 22050 -c 1 -b 16 "$OUT/$_name.wav" norm -1
}

# End of a level: a win jingle (a rising major arpeggio, each note a bell of three partials, ending
# on a held chord over a soft cymbal) / a falling, buzzing one.
note() { # note FILE LENGTH FREQ: a bell-like tone, the fundamental with its octave and twelfth
    syn "$1-a.wav" "$2" sine "$3" -- fade 0.003 "$2" "$(echo "$2 * 0.8" | bc)"
    syn "$1-b.wav" "$2" sine "$(echo "$3 * 2" | bc)" -- fade 0.003 "$2" "$(echo "$2 * 0.9" | bc)" gain -9
    syn "$1-c.wav" "$2" sine "$(echo "$3 * 3" | bc)" -- fade 0.002 "$2" "$2" gain -15
    sox -D -V1 -m "$TMP/$1-a.wav" "$TMP/$1-b.wav" "$TMP/$1-c.wav" "$TMP/$1.wav"
}
note w1 0.12 523.25; note w2 0.12 659.25; note w3 0.12 783.99
note w4a 0.7 1046.5; note w4b 0.7 783.99; note w4c 0.7 659.25
syn w4d.wav 0.7 whitenoise -- highpass 6000 fade 0 0.7 0.65 gain -18
sox -D -V1 -m "$TMP/w4a.wav" "$TMP/w4b.wav" "$TMP/w4c.wav" "$TMP/w4d.wav" "$TMP/w4.wav"
seq_ Win w1.wav w2.wav w3.wav w4.wav
syn l1.wav 0.18 sawtooth 392 -- lowpass 1800 fade 0.005 0.18 0.04
syn l2.wav 0.18 sawtooth 311.13 -- lowpass 1600 fade 0.005 0.18 0.04
syn l3.wav 0.3 sawtooth 233.08-196 -- lowpass 1400 fade 0.005 0.3 0.2
seq_ Lose l1.wav l2.wav l3.wav

# Hits: a thump under a short noise burst, three pitches.
i=1
for f in 140 180 110; do
    syn h$i-a.wav 0.12 sine $f-50 -- fade 0 0.12 0.1
    syn h$i-b.wav 0.12 whitenoise -- bandpass $((f * 12)) 1500 fade 0 0.12 0.1 gain -6
    mix Hit$i h$i-a.wav h$i-b.wav
    i=$((i + 1))
done

# Enemy death voices: a falling voiced groan, five different throats.
i=1
for f in "320-140" "260-110" "380-170" "290-120" "350-150"; do
    syn v$i.wav 0.35 sawtooth $f -- bandpass 900 600 tremolo 7 30 fade 0.01 0.35 0.15
    mix VoiceDeath$i v$i.wav
    i=$((i + 1))
done

# Element switch: a heavy floor smash, then the element's own sound.
syn s-a.wav 0.3 brownnoise -- lowpass 400 fade 0 0.3 0.27
syn s-b.wav 0.3 sine 90-40 -- fade 0 0.3 0.25
mix SmashFloor s-a.wav s-b.wav
syn fb.wav 0.35 pinknoise -- bandpass 600 400 fade 0.02 0.35 0.25
syn fb2.wav 0.35 sine 200-90 -- fade 0.02 0.35 0.25 gain -8
mix Fireball fb.wav fb2.wav
syn wo.wav 0.3 sine 500-1100 -- tremolo 28 80 fade 0.01 0.3 0.12
mix WaterOn wo.wav
syn eo.wav 0.3 square 120 -- tremolo 40 90 lowpass 3000 fade 0.005 0.3 0.15
syn eo2.wav 0.3 whitenoise -- highpass 3000 tremolo 23 100 fade 0.005 0.3 0.15 gain -10
mix ElectrikOn eo.wav eo2.wav

# Rock shots: a dry crack over a low thud, three sizes.
i=1
for f in 100 80 120; do
    syn r$i-a.wav 0.2 brownnoise -- lowpass $((f * 10)) fade 0 0.2 0.18
    syn r$i-b.wav 0.2 sine $f-45 -- fade 0 0.2 0.15
    mix ShootRock$i r$i-a.wav r$i-b.wav
    i=$((i + 1))
done

# Reloaded power sources: a rising charge per element.
syn fc.wav 0.4 pinknoise -- bandpass 500 300 fade 0.2 0.4 0.05
syn fc2.wav 0.4 sine 150-450 -- fade 0.2 0.4 0.05 gain -6
mix FireCharge fc.wav fc2.wav
syn wc.wav 0.4 sine 300-900 -- tremolo 18 60 fade 0.15 0.4 0.05
mix WaterCharge wc.wav
syn ec.wav 0.4 square 80-320 -- tremolo 35 70 lowpass 3500 fade 0.15 0.4 0.05
mix ElectrikCharge ec.wav

# Loops of the switch powers (no fades, so they repeat without a click at the seam).
syn ft.wav 0.8 brownnoise -- lowpass 900 tremolo 9 25
syn ft2.wav 0.8 pinknoise -- bandpass 1500 800 gain -8
mix FlamethrowerLoop ft.wav ft2.wav
syn wa.wav 0.8 whitenoise -- bandpass 2200 1500 tremolo 13 20
mix Watercanon wa.wav
syn ez.wav 0.8 square 55 -- tremolo 31 95 lowpass 2500
syn ez2.wav 0.8 whitenoise -- highpass 2500 tremolo 47 100 gain -8
mix ElectricityZapLoop ez.wav ez2.wav

# An end wall breaks: a crash with a long noisy tail.
syn wb.wav 0.5 whitenoise -- lowpass 2500 fade 0 0.5 0.45
syn wb2.wav 0.5 sine 70-35 -- fade 0 0.5 0.4
mix WallBreak wb.wav wb2.wav

# Moving between steps: the jump voice, the landing thump.
syn j1.wav 0.2 sawtooth 220-380 -- bandpass 1000 700 fade 0.01 0.2 0.08
mix JumpVoice1 j1.wav
syn j2.wav 0.2 sawtooth 250-430 -- bandpass 1100 700 fade 0.01 0.2 0.08
mix JumpVoice2 j2.wav
syn ld.wav 0.15 brownnoise -- lowpass 300 fade 0 0.15 0.13
syn ld2.wav 0.15 sine 80-40 -- fade 0 0.15 0.12
mix Landing ld.wav ld2.wav

# Level elements: a sci-fi gate sweep, a floor button click.
syn g.wav 0.6 sine 300-1200 -- phaser 0.8 0.74 3 0.4 0.5 -t fade 0.02 0.6 0.2
mix GatesOpenFuturist g.wav
syn b.wav 0.06 square 1000 -- fade 0 0.06 0.05
mix ButtonPush b.wav

# Footsteps on concrete: short filtered ticks, four variants.
i=1
for f in 1800 2100 1600 2400; do
    syn fs$i.wav 0.06 whitenoise -- bandpass $f 1200 fade 0 0.06 0.055
    mix Footstep_Concrete$i fs$i.wav
    i=$((i + 1))
done

# The interface: a short soft click for every button.
syn ck.wav 0.035 sine 1800-900 -- fade 0 0.035 0.03
syn ck2.wav 0.035 whitenoise -- bandpass 4000 2000 fade 0 0.035 0.03 gain -12
mix Click ck.wav ck2.wav

# Background music: an 8-second loop at 120 beats a minute, a plucked bass line under soft chords
# (C, A minor, F, G, two beats each), seamless when repeated.
bars=""
i=0
for chord in "130.81 164.81 196.00" "110.00 130.81 164.81" "87.31 110.00 130.81" "98.00 123.47 146.83"; do
    set -- $chord
    syn m$i-p.wav 2 sine "$(echo "$1 * 2" | bc)" sine "$(echo "$2 * 2" | bc)" sine "$(echo "$3 * 2" | bc)" -- \
        tremolo 4 20 fade 0.15 2 0.3 gain -14
    syn m$i-b1.wav 0.5 pluck "$(echo "$1 / 2" | bc -l)" -- fade 0 0.5 0.3 gain -4
    syn m$i-b2.wav 0.5 pluck "$1" -- fade 0 0.5 0.3 gain -8
    sox -D -V1 "$TMP/m$i-b1.wav" "$TMP/m$i-b2.wav" "$TMP/m$i-b1.wav" "$TMP/m$i-b2.wav" "$TMP/m$i-b.wav"
    syn m$i-h.wav 0.25 whitenoise -- highpass 7000 fade 0 0.25 0.22 gain -24
    sox -D -V1 "$TMP/m$i-h.wav" "$TMP/m$i-h.wav" "$TMP/m$i-h.wav" "$TMP/m$i-h.wav" \
        "$TMP/m$i-h.wav" "$TMP/m$i-h.wav" "$TMP/m$i-h.wav" "$TMP/m$i-h.wav" "$TMP/m$i-hh.wav"
    sox -D -V1 -m "$TMP/m$i-p.wav" "$TMP/m$i-b.wav" "$TMP/m$i-hh.wav" "$TMP/m$i.wav"
    bars="$bars m$i.wav"
    i=$((i + 1))
done
# shellcheck disable=SC2086
seq_ Music $bars

echo "made $(ls "$OUT"/*.wav | wc -l) sounds in $OUT ($(du -sh "$OUT" | cut -f1))"
