#!/usr/bin/env bash
# Makes the game's two sounds with sox (apt-get install sox libsox-fmt-all). Both are
# synthesised here, so they are ours to ship. Deterministic apart from sox's dither.
set -euo pipefail
cd "$(dirname "$0")/.."
out=assets/sounds
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# click.wav: a short wooden tick, a falling sine burst with a fast decay.
sox -D -n -r 22050 -b 16 -c 1 "$out/click.wav" synth 0.06 sine 1400-500 fade q 0.002 0.06 0.05 gain -6

# music.ogg: an eight-bar loop in A minor, plucked notes over a low drone, 96 bpm.
notes=(A3 C4 E4 A4 G3 B3 D4 G4 F3 A3 C4 F4 E3 G#3 B3 E4)
parts=()
i=0
for n in "${notes[@]}"; do
  sox -n -r 22050 -c 1 "$tmp/n$i.wav" synth 0.625 pluck "$n" fade q 0.005 0.625 0.3 gain -12
  parts+=("$tmp/n$i.wav")
  i=$((i + 1))
done
sox "${parts[@]}" "$tmp/melody.wav"
sox -n -r 22050 -c 1 "$tmp/drone.wav" synth 10 sine A1 sine E2 tremolo 0.4 40 gain -20
sox -m "$tmp/melody.wav" "$tmp/drone.wav" -r 22050 -c 1 "$tmp/mix.wav" trim 0 10 fade q 0.05 10 0.05
sox "$tmp/mix.wav" -C 2 "$out/music.ogg"
ls -l "$out"
