// Frame pacing on the real clock: after a long pause the frames are not rushed to catch up.
#include <gtest/gtest.h>

#include "shell/frame_pacing.h"
#include "tests/harness/harness.h"

class FramePacingTest : public GameTest {};

TEST_F(FramePacingTest, ALongPauseIsFollowedByNormalPacingNotABurst)
{
    harness::startGame();
    harness::useRealTime(true);
    for (int i = 0; i < 3; ++i) presentFrame();
    SDL_Delay(300);  // a slow screen, a scan or a blocking wait
    presentFrame();  // late: the schedule starts again from now
    Uint32 previous = SDL_GetTicks();
    for (int i = 0; i < 3; ++i) {
        presentFrame();
        const Uint32 now = SDL_GetTicks();
        EXPECT_GE(now - previous, 30u) << "frame " << i << " after the pause was rushed";
        previous = now;
    }
}
