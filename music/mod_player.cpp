// The MOD player's mixer: SDL_mixer 1.2 sets libmikmod to its high-quality software mixer, which
// mixes every voice at four times the output rate and then reduces it. On the handheld a second of
// a four-channel tune cost 30 million instructions that way, more than any track the game decodes
// itself; libmikmod's standard mixer, with its interpolation, costs 2.5 million. The change is made
// in libmikmod's own settings, which the mixer shares, and takes effect when libmikmod starts its
// driver again.
#include "music/mod_player.h"

#include <SDL.h>
#include <mikmod.h>

void useStandardModMixer()
{
    SDL_LockAudio();  // the mixer's thread stays out of libmikmod meanwhile
    md_mode = static_cast<UWORD>((md_mode & ~DMODE_HQMIXER) | DMODE_INTERP);
    MikMod_Reset(nullptr);
    SDL_UnlockAudio();
}
