#!/usr/bin/env bash
# Runs one play script headless from a fresh data folder.
# A script may start with comment lines that set:
#   # assets: DIR           another assets folder, relative to the repository
#   # expect-exit: N        the exit status the run must end with (default 0)
#   # expect-output: TEXT   text the program's output must contain
#   # options: ARGS         more command-line options for the program (e.g. --dev)
#   # restart               (between two halves) split the script: the second half runs in a
#                           second process on the same data folder, as a restart of the game
set -uo pipefail
shaadi=$1
script=$2
repo=$3
data=$(mktemp -d)
# Cards a script exports from the lookbook land in its own folder, not the player's pictures.
export XDG_PICTURES_DIR="$data/pictures"
trap 'rm -rf "$data"' EXIT

assets="$repo/assets"
expect_exit=0
expect_output=""
options=()
while IFS= read -r line; do
  case "$line" in
    "# assets: "*) assets="$repo/${line#\# assets: }" ;;
    "# expect-exit: "*) expect_exit=${line#\# expect-exit: } ;;
    "# expect-output: "*) expect_output=${line#\# expect-output: } ;;
    "# options: "*) read -r -a options <<< "${line#\# options: }" ;;
  esac
done < "$script"

# Split at "# restart" lines: each part is one run of the game on the same data folder.
parts=()
part="$data/part0.play"
: > "$part"
n=0
while IFS= read -r line; do
  if [ "$line" = "# restart" ]; then
    parts+=("$part"); n=$((n + 1)); part="$data/part$n.play"; : > "$part"
  else
    printf '%s\n' "$line" >> "$part"
  fi
done < "$script"
parts+=("$part")
# Without a restart the script runs as it is, so that messages name its own file.
[ "$n" -eq 0 ] && parts=("$script")

status=0
output=""
for p in "${parts[@]}"; do
  out=$(cd "$repo" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        "$shaadi" --headless --assets "$assets" --data-dir "$data" ${options[@]+"${options[@]}"} \
        --script "$p" 2>&1)
  status=$?
  output+="$out"$'\n'
  [ "$status" -ne 0 ] && break
done

if [ "$status" -ne "$expect_exit" ]; then
  printf '%s\n' "$output" | tail -n 40
  echo "play script $script: exit status $status, expected $expect_exit"
  exit 1
fi
if [ -n "$expect_output" ] && ! grep -qF -- "$expect_output" <<< "$output"; then
  printf '%s\n' "$output" | tail -n 40
  echo "play script $script: the output lacks: $expect_output"
  exit 1
fi
echo "play script $script: ok"
