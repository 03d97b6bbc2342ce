// The mixer's MOD player, set to mix as the handheld can afford.
#pragma once

// Switches the mixer's MOD player (libmikmod) from the mixer's choice of its high-quality mixer,
// which mixes at four times the output rate, to its standard one, which interpolates at the output
// rate: a twelfth of the work. Call once the mixer is open.
void useStandardModMixer();
