// The game screen's input: the cursor between the categories and the dice, rolling, holding,
// recording, pausing, and the music keys.
#pragma once

// Takes at most one event and acts on it for the turn in progress; once per frame, and only
// while the dice stand still.
void handleGameInput();
