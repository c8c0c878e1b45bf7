# Installs a staged update once the application has ended.
# Arguments: PID SRC DEST RELAUNCH PROGRAM, every one as it stands, never read as shell code.
PID="$1"; SRC="$2"; DEST="$3"; RELAUNCH="$4"; PROGRAM="$5"
# Whether folder $1 holds nothing but the files its "Manifest.txt" lists and the folders on the way to
# them: only such a folder is ever moved aside and removed.
own_files_only() {
  [ -f "$1/Manifest.txt" ] && [ ! -L "$1/Manifest.txt" ] || return 1
  nl='
'
  [ -z "$(find "$1/" -name "*$nl*" -print -quit)" ] || return 1
  entries=$(find "$1/" -mindepth 1 -printf '%y/%P\n') || return 1
  printf '%s\n' "$entries" | awk '
    FILENAME == ARGV[1] {
      own["f/" $0] = 1; n = split($0, name, "/"); at = ""
      for (i = 1; i < n; i++) { at = at (i > 1 ? "/" : "") name[i]; own["d/" at] = 1 }
      next
    }
    $0 != "" { key = (substr($0, 1, 2) == "d/" ? "d/" : "f/") substr($0, 3); if (!(key in own)) extra = 1 }
    END { exit extra }' "$1/Manifest.txt" -
}
# Waits while the application's process lives, at most a minute.
i=0; while kill -0 "$PID" 2>/dev/null && [ "$i" -lt 600 ]; do sleep 0.1; i=$((i+1)); done
# The new folder is copied into a work folder made for this run beside the old one, under a name
# no other folder has; then the two are swapped by renames on one file system (-T: a folder that
# appeared at a name in between is never moved into), and when the second rename fails the old
# folder goes back. Only that work folder is ever removed, never a folder that merely lies beside
# the old one; it stays when it still holds the old folder, which could not be put back.
if own_files_only "$DEST" && WORK=$(mktemp -d "$DEST.quorix-XXXXXX") && [ -d "$WORK" ]; then
  if cp -R -P -p "$SRC" "$WORK/new" && mv -T "$DEST" "$WORK/old"; then
    if mv -T "$WORK/new" "$DEST" || { [ ! -e "$DEST" ] && mv -T "$WORK/old" "$DEST"; }; then rm -rf "$WORK"; fi
  else
    rm -rf "$WORK"
  fi
fi
rm -rf "$(dirname "$SRC")"
if [ "$RELAUNCH" = 1 ] && [ -x "$DEST/$PROGRAM" ]; then
  (cd / && "$DEST/$PROGRAM" </dev/null >/dev/null 2>&1 &)
fi
rm -f "$0"
exit 0
