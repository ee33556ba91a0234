#!/usr/bin/env bash
# Starts the real game under a virtual X server with a saved 800 x 600
# window setting and no saved key maps, checks the window's size and place, closes it
# with SIGTERM and checks that both settings files were written back sound.
#   bash window_settings.sh <game executable> <repo root>
source "$(dirname "$0")/lib/run_game.bash"

command -v xvfb-run >/dev/null && command -v xwininfo >/dev/null || { echo "SKIP: no xvfb-run or xwininfo"; exit 77; }

prepare_run
mkdir -p "$user_folder"
user=$user_folder
printf '<Window>\n    <Resolution Width="800" Height="600"/>\n    <Fullscreen>false</Fullscreen>\n</Window>\n' >"$user/Window.xml"

export SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER=dummy
export HV_HEADLESS=1

cat >"$work/inside.sh" <<'INSIDE'
game=$1
"$game" &
pid=$!
# Waits for the window itself, for as long as the game runs (a busy machine
# may take long to start it), up to two minutes.
for _ in $(seq 1 480); do
  sleep 0.25
  info=$(xwininfo -root -tree 2>/dev/null | grep '"Hotel Vellmoor!"' | head -n 1)
  [ -n "$info" ] && break
  kill -0 "$pid" 2>/dev/null || break
done
echo "WINDOW: $info"
kill -0 "$pid" 2>/dev/null || { wait "$pid"; echo "ENDED: $?"; exit 0; }
kill -TERM "$pid"
wait "$pid"
echo "STATUS: $?"
INSIDE

cd "$work/run"
timeout -k 5 240 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$work/inside.sh" "$game" >"$work/output.txt" 2>&1
grep -q '^ENDED:' "$work/output.txt" && fail "the game ended by itself"
grep -q '^STATUS: 0$' "$work/output.txt" || fail "no clean exit after SIGTERM"
# Centred on the 1920 x 1080 screen: ((1920 - 800) / 2, (1080 - 600) / 2).
grep '^WINDOW:' "$work/output.txt" | grep -q ' 800x600+560+240 ' || fail "window not 800 x 600 centred: $(grep '^WINDOW:' "$work/output.txt")"

grep -q '<Resolution Width="800" Height="600"/>' "$user/Window.xml" || fail "Window.xml not written back: $(cat "$user/Window.xml")"
grep -q '<Fullscreen>false</Fullscreen>' "$user/Window.xml" || fail "Window.xml lost its Fullscreen"
[ -f "$user/Inputs.xml" ] || fail "no Inputs.xml in the user folder"
[ "$(grep -c '<Profile>' "$user/Inputs.xml")" -eq 2 ] || fail "Inputs.xml does not hold two profiles"
[ "$(grep -c '<Key Type=' "$user/Inputs.xml")" -eq 18 ] || fail "Inputs.xml does not hold nine keys per profile"
grep -q '<?xml' "$user/Inputs.xml" "$user/Window.xml" && fail "a settings file carries an XML declaration"
echo "PASS: window 800 x 600, Window.xml and Inputs.xml written on SIGTERM"
