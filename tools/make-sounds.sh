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

# Sweeps: "f1-f2" glides exponentially from f1 to f2 over the layer, "f1:f2" linearly. `bend` moves
# the pitch of what is there (noise included, which sweeps its band: a whoosh); `pad S` starts a
# layer S seconds late, so layers can be staggered in a mix.

# Hits: a click, a pitched-down thump and a noise slap with a fast decay, three weights.
i=1
for f in 150 190 120; do
    syn h$i-a.wav 0.16 sine $((f * 2))-$((f / 3)) -- fade q 0 0.16 0.15
    syn h$i-b.wav 0.1 whitenoise -- bandpass $((f * 14)) 1800 fade l 0 0.1 0.09 gain -4
    syn h$i-c.wav 0.012 square 3000 -- fade 0 0.012 0.01 gain -10
    mix Hit$i h$i-a.wav h$i-b.wav h$i-c.wav
    i=$((i + 1))
done

# Enemy death voices: a groan that falls and breaks, two formants over a vibrato, with breath.
i=1
for f in "330-120" "270-100" "390-150" "300-110" "360-130"; do
    syn v$i-s.wav 0.45 sawtooth $f -- tremolo 6 25 overdrive 6 fade q 0.01 0.45 0.25
    sox -D -V1 "$TMP/v$i-s.wav" "$TMP/v$i-a.wav" bandpass 700 300
    sox -D -V1 "$TMP/v$i-s.wav" "$TMP/v$i-b.wav" bandpass 1250 400 gain -5
    syn v$i-n.wav 0.45 pinknoise -- bandpass 1500 1200 fade h 0.05 0.45 0.3 gain -16
    mix VoiceDeath$i v$i-a.wav v$i-b.wav v$i-n.wav
    i=$((i + 1))
done

# Element switch: a floor smash (a deep boom, a crunch and falling grit), then the element's own.
syn s-a.wav 0.45 sine 110-32 -- fade q 0 0.45 0.4
syn s-b.wav 0.25 brownnoise -- lowpass 900 overdrive 12 fade l 0 0.25 0.22
syn s-c.wav 0.45 whitenoise -- highpass 2500 fade l 0 0.45 0.4 gain -16 pad 0.04
mix SmashFloor s-a.wav s-b.wav s-c.wav
# Fire: a roaring whoosh that swells past the ear, over a low burn.
syn fb.wav 0.45 pinknoise -- bandpass 700 500 bend 0,900,0.2 0,-700,0.25 fade h 0.08 0.45 0.25
syn fb2.wav 0.45 brownnoise -- lowpass 350 tremolo 17 40 fade h 0.03 0.45 0.3 gain -4
syn fb3.wav 0.45 sine 180-70 -- fade h 0.05 0.45 0.3 gain -10
mix Fireball fb.wav fb2.wav fb3.wav
# Water: a splash (a hiss that breaks and falls) with bubbles popping after it.
syn wo.wav 0.4 whitenoise -- highpass 900 bend 0,-600,0.35 fade l 0.004 0.4 0.36
syn wo2.wav 0.06 sine 500-1300 -- fade 0 0.06 0.05 gain -6 pad 0.12
syn wo3.wav 0.05 sine 700-1600 -- fade 0 0.05 0.04 gain -8 pad 0.2
syn wo4.wav 0.05 sine 420-1100 -- fade 0 0.05 0.04 gain -9 pad 0.27
mix WaterOn wo.wav wo2.wav wo3.wav wo4.wav
# Thunder: a zap that falls from a whine to a buzz, over crackle.
syn eo.wav 0.3 square 2400-90 -- lowpass 5000 fade l 0 0.3 0.25
syn eo2.wav 0.3 whitenoise -- highpass 2500 tremolo 53 100 tremolo 17 80 fade l 0 0.3 0.26 gain -6
syn eo3.wav 0.3 sawtooth 60 -- overdrive 20 lowpass 1200 fade q 0.01 0.3 0.2 gain -10
mix ElectrikOn eo.wav eo2.wav eo3.wav

# Rock shots: a dry crack, a thud and a spray of grit, three sizes.
i=1
for f in 100 80 125; do
    syn r$i-a.wav 0.03 whitenoise -- highpass 1500 fade 0 0.03 0.028
    syn r$i-b.wav 0.25 sine $((f * 2))-$((f / 2)) -- fade q 0 0.25 0.22
    syn r$i-c.wav 0.25 brownnoise -- lowpass $((f * 12)) overdrive 8 fade l 0 0.25 0.22 gain -3
    syn r$i-d.wav 0.2 whitenoise -- bandpass 4000 2500 fade l 0 0.2 0.18 gain -18 pad 0.05
    mix ShootRock$i r$i-a.wav r$i-b.wav r$i-c.wav r$i-d.wav
    i=$((i + 1))
done

# Reloaded power sources: a charge that rises and brightens, then settles with a ping.
syn fc.wav 0.5 pinknoise -- bandpass 400 300 bend 0,1200,0.4 fade t 0.35 0.5 0.1
syn fc2.wav 0.5 sine 140-520 -- fade t 0.35 0.5 0.1 gain -6
syn fc3.wav 0.15 sine 1040 -- fade 0 0.15 0.14 gain -12 pad 0.38
mix FireCharge fc.wav fc2.wav fc3.wav
syn wc.wav 0.5 sine 300-1000 -- tremolo 18 60 fade t 0.3 0.5 0.1
syn wc2.wav 0.5 whitenoise -- bandpass 2500 2000 bend 0,800,0.4 fade t 0.4 0.5 0.1 gain -14
syn wc3.wav 0.15 sine 1500 -- fade 0 0.15 0.14 gain -12 pad 0.38
mix WaterCharge wc.wav wc2.wav wc3.wav
syn ec.wav 0.5 square 70-400 -- tremolo 35 70 lowpass 3500 fade t 0.3 0.5 0.1
syn ec2.wav 0.5 whitenoise -- highpass 3000 tremolo 41 100 fade t 0.4 0.5 0.1 gain -14
mix ElectrikCharge ec.wav ec2.wav

# Loops of the switch powers (no fades, so they repeat without a click at the seam; every tremolo
# fits a whole number of times into the loop).
syn ft.wav 0.8 brownnoise -- lowpass 900 tremolo 10 25
syn ft2.wav 0.8 pinknoise -- bandpass 1500 800 tremolo 15 40 gain -8
syn ft3.wav 0.8 whitenoise -- highpass 4000 tremolo 35 100 gain -22
mix FlamethrowerLoop ft.wav ft2.wav ft3.wav
syn wa.wav 0.8 whitenoise -- bandpass 2200 1500 tremolo 12.5 20
syn wa2.wav 0.8 brownnoise -- lowpass 500 tremolo 5 30 gain -6
mix Watercanon wa.wav wa2.wav
syn ez.wav 0.8 square 55 -- tremolo 30 95 lowpass 2500
syn ez2.wav 0.8 whitenoise -- highpass 2500 tremolo 47.5 100 gain -8
mix ElectricityZapLoop ez.wav ez2.wav

# An end wall breaks: a crack, a heavy crash and rubble that trickles down.
syn wb.wav 0.04 whitenoise -- highpass 1200 fade 0 0.04 0.035
syn wb2.wav 0.7 sine 90-28 -- fade q 0 0.7 0.6
syn wb3.wav 0.7 brownnoise -- lowpass 1800 overdrive 10 fade l 0 0.7 0.65
syn wb4.wav 0.5 whitenoise -- bandpass 3000 2500 tremolo 23 90 fade l 0 0.5 0.45 gain -14 pad 0.15
mix WallBreak wb.wav wb2.wav wb3.wav wb4.wav

# Moving between steps: the jump voice (a short "hup", two throats), the landing thud.
syn j1-s.wav 0.22 sawtooth 210-400 -- fade q 0.01 0.22 0.1
sox -D -V1 "$TMP/j1-s.wav" "$TMP/j1-a.wav" bandpass 750 300
sox -D -V1 "$TMP/j1-s.wav" "$TMP/j1-b.wav" bandpass 1300 400 gain -4
syn j1-n.wav 0.06 whitenoise -- bandpass 2000 1500 fade 0 0.06 0.05 gain -14
mix JumpVoice1 j1-a.wav j1-b.wav j1-n.wav
syn j2-s.wav 0.22 sawtooth 240-450 -- fade q 0.01 0.22 0.1
sox -D -V1 "$TMP/j2-s.wav" "$TMP/j2-a.wav" bandpass 850 300
sox -D -V1 "$TMP/j2-s.wav" "$TMP/j2-b.wav" bandpass 1500 400 gain -4
mix JumpVoice2 j2-a.wav j2-b.wav j1-n.wav
syn ld.wav 0.2 sine 120-38 -- fade q 0 0.2 0.18
syn ld2.wav 0.2 brownnoise -- lowpass 500 fade l 0 0.2 0.18 gain -2
syn ld3.wav 0.3 pinknoise -- bandpass 2500 2000 fade h 0.02 0.3 0.25 gain -20 pad 0.03
mix Landing ld.wav ld2.wav ld3.wav

# Level elements: a sci-fi gate sweep over a hum, a floor button's clack.
syn g.wav 0.7 sine 250-1400 -- phaser 0.8 0.74 3 0.4 0.5 -t fade h 0.02 0.7 0.25
syn g2.wav 0.7 sawtooth 60 -- lowpass 400 fade h 0.05 0.7 0.3 gain -12
mix GatesOpenFuturist g.wav g2.wav
syn b.wav 0.05 square 1200-500 -- fade 0 0.05 0.045
syn b2.wav 0.08 sine 220-90 -- fade q 0 0.08 0.07 gain -4
mix ButtonPush b.wav b2.wav

# Footsteps on concrete: a heel thud and a sole scuff, four variants.
i=1
for f in "1800 95" "2100 110" "1600 85" "2400 120"; do
    set -- $f
    syn fs$i-a.wav 0.07 sine $(($2 * 2))-$2 -- fade q 0 0.07 0.06
    syn fs$i-b.wav 0.07 brownnoise -- lowpass 700 fade l 0 0.07 0.06 gain -3
    syn fs$i-c.wav 0.05 whitenoise -- bandpass $1 1200 fade l 0 0.05 0.045 gain -8 pad 0.012
    mix Footstep_Concrete$i fs$i-a.wav fs$i-b.wav fs$i-c.wav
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
