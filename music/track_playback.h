// Playing the playlist: one track after another in list order from a random start, and the title
// and artist each new track shows, from its own tags or its file name.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>

#include "music/playlist.h"
#include "music/track_tags.h"

extern Sint32 currentTrack;               // the playlist index now playing; -1 before the first track
extern Mix_Music* currentMusic;           // the stream of that track; null when none is loaded
extern std::atomic<Uint8> musicFinished;  // 1 when a track has ended; set on the mixer's audio thread
extern Uint8 trackStarted;                // 1 when a track has started and its panel not yet called up
extern Uint32 trackStartedAt;             // when the last track started (SDL ticks)

// The mixer's music-finished hook.
void onMusicFinished();

// Starts the entry after currentTrack, skipping entries that cannot be loaded, and records that
// it started (trackStarted, trackStartedAt) for the now-playing panel to read.
void startNextTrack();

// Starts the entry after a randomly drawn one; an empty list stays silent.
void startRandomTrack();

// Fills the lines of the panel the track's file names (an MP3's, Ogg Vorbis file's or module's
// tags), and the others with its file name; a track of another kind keeps the texts a
// hand-written playlist gave it.
void fillPanelTexts(PlaylistEntry& entry);

// Fills the lines among `lines` (NAMES_TITLE, NAMES_ARTIST) with the file name at the end of the
// path; false (and nothing changed) when the path has fewer than two non-empty parts.
bool fillFromFileName(PlaylistEntry& entry, Uint8 lines = NAMES_BOTH);
