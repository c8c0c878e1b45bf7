#!/bin/sh
# Runs the screenshot mode headless into a fresh folder and checks what it leaves: exactly the
# pictures of every scene in light and dark and the five sample PDFs, each a real file of its
# kind, the window pictures at the window's full or minimum content size (with the menu bar above
# it), the settings tabs 600 wide;
# and no throw-away folder left behind. Pixels are not compared.
#   snapshots.sh <program> <work folder>
set -u
program=$1
work=$2
rm -rf "$work"
mkdir -p "$work/tmp"
out=$work/deep/er/shots
env QT_QPA_PLATFORM=offscreen TZ=Asia/Kolkata LANG=C.UTF-8 VORRA_TODAY=2026-11-20 TMPDIR="$work/tmp" \
    XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
    VORRA_SNAPSHOT_DIR="$out" "$program" >"$work/output.txt" 2>&1
status=$?
fail() {
    echo "snapshots.sh: $*" >&2
    exit 1
}
[ "$status" -eq 0 ] || { cat "$work/output.txt"; fail "the program ended with status $status"; }

window="01-vorra 02-expenses-receipt 03-expense-gst-igst 04-expense-usd 05-expense-mileage 06-expenses-billable
07-invoice-issued 08-invoice-draft 09-invoice-export-usd 10-invoice-overdue 11-invoice-paid-tds 12-estimates
13-credit-note 14-invoice-no-preview 15-clients 16-client-foreign 17-bank 18-bank-matched 19-report-pnl
20-report-spending 21-report-gst 22-report-owed 23-report-billable 24-drop-veil 25-toast 30-empty-vorra
31-empty-expenses 32-empty-invoices 33-empty-bank 34-empty-reports"
small="40-min-vorra 41-min-invoice-draft 42-min-expense 43-min-gst 44-min-bank"
sheets="50-sheet-payment 51-sheet-credit 52-sheet-reminder 53-sheet-rebill 54-sheet-recurring 55-sheet-export
56-sheet-onboarding 57-sheet-rates"
tabs="60-settings-business 61-settings-tax 62-settings-invoices 63-settings-expenses 64-settings-library
65-settings-updates"
pdfs="70-pdf-intra 71-pdf-export 72-pdf-credit 73-pdf-estimate 74-pdf-void"

# Width and height of a PNG from its header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%d %d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}
check_png() { # file, expected width or -, least height or -
    [ -f "$1" ] || fail "missing $1"
    [ "$(od -An -c -j1 -N3 "$1" | tr -d ' ')" = "PNG" ] || fail "$1 is not a PNG"
    [ "$(wc -c <"$1")" -gt 2000 ] || fail "$1 is nearly empty"
    set -- "$1" "$2" "$3" $(png_size "$1")
    [ "$2" = "-" ] || [ "$4" -eq "$2" ] || fail "$1 is $4 wide, not $2"
    if [ "$3" != "-" ]; then
        [ "$5" -ge "$3" ] && [ "$5" -le $(($3 + 60)) ] || fail "$1 is $5 high, not $3 and a menu bar"
    fi
    [ "$4" -ge 200 ] && [ "$5" -ge 60 ] || fail "$1 is only $4 x $5"
}

expected=""
for pass in light dark; do
    for scene in $window; do check_png "$out/$scene-$pass.png" 1320 820; expected="$expected $scene-$pass.png"; done
    for scene in $small; do check_png "$out/$scene-$pass.png" 1020 660; expected="$expected $scene-$pass.png"; done
    for scene in $sheets; do check_png "$out/$scene-$pass.png" - -; expected="$expected $scene-$pass.png"; done
    for scene in $tabs; do check_png "$out/$scene-$pass.png" 600 -; expected="$expected $scene-$pass.png"; done
done
for name in $pdfs; do
    [ "$(head -c 5 "$out/$name.pdf" 2>/dev/null)" = "%PDF-" ] || fail "$name.pdf is missing or not a PDF"
    [ "$(wc -c <"$out/$name.pdf")" -gt 5000 ] || fail "$name.pdf is nearly empty"
    expected="$expected $name.pdf"
done
[ "$(echo $expected | wc -w)" -eq 103 ] || fail "the expected set is not 98 pictures and 5 PDFs"
actual=$(ls -A "$out" | sort | tr '\n' ' ')
wanted=$(echo $expected | tr ' ' '\n' | sort | tr '\n' ' ')
[ "$actual" = "$wanted" ] || fail "the folder holds other files: $actual"
[ -z "$(ls -A "$work/tmp" | grep '^VorraSnapshot-')" ] || fail "the throw-away folder was left behind"
echo "snapshots.sh: 98 pictures and 5 PDFs"
