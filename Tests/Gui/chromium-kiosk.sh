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
#   ignore    leaves the prompt until it closes by itself
# Each step waits for what it needs: the print to start (the print service
# runs), the prompt, the print to end (the print service has ended; Chromium
# itself stays open). The session ends with the print, or with Chromium.
# Each step is a line on standard output ("prompt: shown"); a fault is a
# "FAIL:" line and ends the session.
#
#   chromium-kiosk.sh PAGE ANSWER
page=${1:?the page}
answer=${2:?what the user does at the prompt}
prompt_name='^Authentication$'

# Chromium's print service in this session (the session of xvfb-run's own).
print_service_runs() {
  pgrep -s 0 -f -- '--utility-sub-type=printing\.' > /dev/null
}

browser_runs() {
  kill -0 "$browser" 2> /dev/null
}

# The visible prompt's window, if there is one. xdotool gives up at once when
# a window it looks at goes away meanwhile (Chromium opens and closes several
# as it starts): the callers ask again.
prompt_window() {
  xdotool search --onlyvisible --name "$prompt_name" 2> /dev/null | head -n 1
}

end_session() {
  kill "$browser" 2> /dev/null
  wait "$browser"
  exit "$1"
}

echo "browser: $(chromium --version 2> /dev/null)"
chromium --no-sandbox --kiosk-printing --no-first-run --user-data-dir="$HOME/chromium.$$" \
  "file://$page" &
browser=$!

# The page calls print() once it has loaded.
until print_service_runs; do
  browser_runs || { echo "FAIL: Chromium ended before it printed"; exit 1; }
  sleep 0.2
done
echo "print: started"

if [ "$answer" != - ]; then
  # GTK puts the prompt up in the print service: once that has ended, no
  # prompt will come.
  prompt=$(prompt_window)
  while [ -z "$prompt" ] && print_service_runs; do
    sleep 0.2
    prompt=$(prompt_window)
  done
  if [ -z "$prompt" ]; then
    echo "FAIL: Chromium's print ended with no prompt for the PIN"
    end_session 1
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
      while [ -n "$(prompt_window)" ]; do sleep 0.5; done
      echo "prompt: closed by itself after $((SECONDS - shown)) s"
      ;;
    *)
      echo "FAIL: no such answer: $answer"
      end_session 1
      ;;
  esac || echo "FAIL: xdotool cannot answer the prompt"
  [ "$answer" = ignore ] || echo "prompt: answered (${answer%%:*})"
fi

while print_service_runs && browser_runs; do sleep 0.2; done
echo "print: ended"
end_session 0
