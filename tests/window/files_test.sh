# Odd things where the program keeps its files, in the real window: a folder
# in place of the font, a FIFO in place of slot 1 and, for slot 4, a link to a
# file kept elsewhere. The labels are drawn; Load and Save of slot 1 leave the
# window working and the FIFO alone; a save into slot 4 replaces the linked
# file and keeps the link.
set -u
. "$(dirname "$0")/lib.sh"
window_test_begin "$@"
mkdir -p "$WORK/fnt/rf16.fnt" "$WORK/kept"
mkfifo "$WORK/save0.dat"
ln -s kept/mine.dat "$WORK/save3.dat"
open_window

cell_x() { echo $((40 + 4 * $1 + 2)); }
slot_button() { echo 182 $((45 + 32 * $1 + 11)); }
rest() { move_to 620 300; sleep 0.3; }

rest
screenshot start
[ "$(count_colour start 0 492 7 612 25)" -gt 20 ] || fail "no label on the Run button: the font is blank"
click "$(cell_x 10)" "$(cell_x 10)"

click 550 111   # Загрузить
rest
click $(slot_button 0)
rest
screenshot after_load
expect_pixel after_load "$(cell_x 10)" "$(cell_x 10)" 4 "the painted cell after loading from the FIFO"
expect_pixel after_load 240 300 0 "a grid line where the dialog's box was"

click 550 79    # Сохранить
rest
click $(slot_button 0)
rest
[ -p "$WORK/save0.dat" ] || fail "the FIFO at save0.dat was replaced"
screenshot after_save
expect_pixel after_save 240 300 0 "a grid line where the dialog's box was"

click 550 79    # Сохранить
rest
click $(slot_button 3)
wait_until 5 test -s "$WORK/kept/mine.dat" || fail "no kept/mine.dat after saving into the linked slot 4"
[ -L "$WORK/save3.dat" ] || fail "the link save3.dat was replaced by a file"
[ "$(readlink "$WORK/save3.dat")" = kept/mine.dat ] || fail "the link points elsewhere now"
[ "$(stat -c %s "$WORK/kept/mine.dat")" = 10000 ] || fail "kept/mine.dat is not 10000 bytes long"
cell=$(od -An -tu1 -j1010 -N1 "$WORK/kept/mine.dat" | tr -d ' ')
[ "$cell" = 1 ] || fail "cell (10, 10) in kept/mine.dat is '$cell', not 1 (red)"
leftovers=$(find "$WORK" -name '*.tmp' | wc -l)
[ "$leftovers" = 0 ] || fail "$leftovers temporary files left"

close_window
wait_life_end 5
[ "$LIFE_STATUS" = 0 ] || fail "life ended with status '$LIFE_STATUS' after its window was closed"
echo "ok"
