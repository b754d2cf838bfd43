#!/usr/bin/env bash
# Chromium printing PAGE without its preview (--kiosk-printing) to the
# user's default queue, in an X session of its own (chromium_print runs it
# as the desktop user under xvfb-run). Chromium hands the job to GTK's print
# backend in a print service process of its own; on a queue that asks for
# auth-info, GTK there asks with its "Authentication" prompt (a Password
# field, the Username filled with the login name, the Password focused)
# before it sends the job. ANSWER is what the user does there:
#   -         expects no prompt
#   pin:PIN   types PIN and presses Return (OK)
#   ok        presses Return, the Password left empty
#   ignore    leaves the prompt until it closes by itself; the session ends
# Each step is a line on standard output ("prompt: shown"); a fault is a
# "FAIL:" line and ends the session.
#
#   chromium-kiosk.sh PAGE ANSWER
page=${1:?the page}
answer=${2:?what the user does at the prompt}
prompt_name='^Authentication$'

chromium --no-sandbox --kiosk-printing --no-first-run --user-data-dir="$HOME/chromium.$$" \
  "file://$page" &
browser=$!
if [ "$answer" != - ]; then
  # xdotool's search gives up at once when a window it looks at goes away
  # meanwhile (Chromium opens and closes several as it starts): search again
  # until the prompt shows or the minute is over.
  deadline=$((SECONDS + 60)) prompt=
  while [ -z "$prompt" ] && [ "$SECONDS" -lt "$deadline" ]; do
    prompt=$(timeout $((deadline - SECONDS)) xdotool search --sync --onlyvisible \
      --name "$prompt_name" 2> /dev/null | head -n 1)
    [ -n "$prompt" ] || sleep 0.5
  done
  if [ -z "$prompt" ]; then
    echo "FAIL: no prompt for the PIN in 60 s"
    kill "$browser"
    exit 1
  fi
  echo "prompt: shown"
  shown=$SECONDS
  case $answer in
    pin:*)
      xdotool windowfocus --sync "$prompt" && xdotool type --delay 30 "${answer#pin:}" &&
        xdotool key Return
      ;;
    ok) xdotool windowfocus --sync "$prompt" && xdotool key Return ;;
    ignore)
      while xdotool search --onlyvisible --name "$prompt_name" > /dev/null; do sleep 0.5; done
      echo "prompt: closed by itself after $((SECONDS - shown)) s"
      kill "$browser"
      exit 0
      ;;
    *)
      echo "FAIL: no such answer: $answer"
      kill "$browser"
      exit 1
      ;;
  esac || echo "FAIL: xdotool cannot answer the prompt"
  echo "prompt: answered (${answer%%:*})"
fi
wait "$browser"
