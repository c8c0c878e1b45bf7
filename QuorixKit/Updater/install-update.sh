# Installs a staged update once the application has ended.
# Arguments: PID SRC DEST RELAUNCH PROGRAM, every one as it stands, never read as shell code.
PID="$1"; SRC="$2"; DEST="$3"; RELAUNCH="$4"; PROGRAM="$5"
# Waits while the application's process lives, at most a minute.
i=0; while kill -0 "$PID" 2>/dev/null && [ "$i" -lt 600 ]; do sleep 0.1; i=$((i+1)); done
# The new folder is copied beside the old one, then the two are swapped by renames on one file
# system; when the second rename fails the old folder goes back.
NEW="$DEST.quorix-new"; OLD="$DEST.quorix-old"; rm -rf "$NEW" "$OLD"
if cp -R -P -p "$SRC" "$NEW"; then
  if mv "$DEST" "$OLD"; then
    if mv "$NEW" "$DEST"; then rm -rf "$OLD"; else rm -rf "$DEST"; mv "$OLD" "$DEST"; fi
  fi
fi
rm -rf "$NEW"
rm -rf "$(dirname "$SRC")"
if [ "$RELAUNCH" = 1 ] && [ -x "$DEST/$PROGRAM" ]; then
  (cd / && "$DEST/$PROGRAM" </dev/null >/dev/null 2>&1 &)
fi
rm -f "$0"
exit 0
