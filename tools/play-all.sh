#!/bin/sh
# The whole game as a new player gets it, played by the bot: levels 1 to 30 and five random levels
# after them (--levels 35) from a fresh save, headless, in one run. It prints the bot's lines, its
# summary (wins, losses, retries, median time per group of five levels) and the wall time, and
# exits with the run's status. A measurement, not a test: it takes minutes.
#
#   tools/play-all.sh [--shots DIR] [--program PATH] [--seed S]
#
# --shots DIR   also writes DIR/level1.png, level10.png, level20.png and level30.png: an offscreen
#               picture of each of those levels in play, about three seconds after its start
# --program     the game program (default: build/test/app/elemental-steps, or $ES_PROGRAM)
# --seed        the run's random seed (default 1)
#
# Saved data goes to a temporary folder, removed at the end: the player's own save is not touched.
set -eu

program=${ES_PROGRAM:-build/test/app/elemental-steps}
shots=
seed=1
while [ $# -gt 0 ]; do
    case $1 in
    --shots) shots=${2:?--shots needs a folder}; shift 2 ;;
    --program) program=${2:?--program needs a path}; shift 2 ;;
    --seed) seed=${2:?--seed needs a number}; shift 2 ;;
    -h | --help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "play-all.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done
if [ ! -x "$program" ]; then
    echo "play-all.sh: no game program at $program (build it, or pass --program)" >&2
    exit 2
fi

data=$(mktemp -d "${TMPDIR:-/tmp}/play-all.XXXXXX")
trap 'rm -rf "$data"' EXIT INT TERM
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

start=$(date +%s)
status=0
"$program" --headless --autoplay --fresh --levels 35 --seed "$seed" --data-dir "$data/run" || status=$?
end=$(date +%s)
echo "wall time: $((end - start)) s, exit status $status"

if [ -n "$shots" ]; then
    mkdir -p "$shots"
    for level in 1 10 20 30; do
        # About three seconds into play. Level 1 is played straight from the home screen (frame 330);
        # from level 2 on the bot first takes a bonus through a rewarded video, and the play button
        # shows an interstitial one, so play begins some ten seconds in (frame 840).
        frames=840
        [ "$level" -eq 1 ] && frames=330
        "$program" --headless --autoplay --fresh --level "$level" --levels 1 --frames "$frames" --seed "$seed" \
            --data-dir "$data/shot$level" --screenshot "$shots/level$level.png" >/dev/null 2>&1 || true
        if [ -s "$shots/level$level.png" ]; then
            echo "screenshot: $shots/level$level.png"
        else
            echo "play-all.sh: no screenshot of level $level" >&2
            status=1
        fi
    done
fi
exit "$status"
