#!/usr/bin/env bash
# Chords of up to three keys and the keys a layout may lack: modifiers are held while the key
# goes down and everything is up after the row; F13-F24 arrive even where the keymap has no such
# key (a spare keycode, unbound again afterwards). (Ctrl+Alt+F1 is left out: the server itself
# takes it to switch consoles.)
# shellcheck source=acceptance/x11/lib.sh source-path=SCRIPTDIR/..
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
x11_scenario 03_chords

target_start 100 100 400 300 || exit 1
keymap_before="$("$XTARGET" --keymap)"
macro "$WORK/m.json" '{"mode": "count", "count": 1}' '[
  {"kind": "keys", "codes": [16, 49]},
  {"kind": "keys", "codes": [17, 16, 66]},
  {"kind": "keys", "codes": [160, 222]},
  {"kind": "keys", "codes": [162, 164, 68]},
  {"kind": "keys", "codes": [106]},
  {"kind": "keys", "codes": [186]},
  {"kind": "keys", "codes": [124]},
  {"kind": "keys", "codes": [135]}]'
play "$WORK/m.json"
check_eq "exit code 0" 0 "$PLAY_RC"
check_eq "every chord in order, modifiers held over the key" "KeyPress sym=Shift_L text=-
KeyPress sym=exclam text=U+0021
KeyRelease sym=Shift_L
KeyRelease sym=1
KeyPress sym=Control_L text=-
KeyPress sym=Shift_L text=-
KeyPress sym=B text=U+0002
KeyRelease sym=Control_L
KeyRelease sym=Shift_L
KeyRelease sym=b
KeyPress sym=Shift_L text=-
KeyPress sym=quotedbl text=U+0022
KeyRelease sym=Shift_L
KeyRelease sym=apostrophe
KeyPress sym=Control_L text=-
KeyPress sym=Alt_L text=-
KeyPress sym=d text=U+0004
KeyRelease sym=Control_L
KeyRelease sym=Alt_L
KeyRelease sym=d
KeyPress sym=KP_Multiply text=U+002A
KeyRelease sym=KP_Multiply
KeyPress sym=semicolon text=U+003B
KeyRelease sym=semicolon
KeyPress sym=F13 text=-
KeyRelease sym=F13
KeyPress sym=F24 text=-
KeyRelease sym=F24" "$(target_events | sed -E 's/ key=[0-9]+//')"
check_eq "the keymap is as it was" "$keymap_before" "$("$XTARGET" --keymap)"
check_nothing_held
