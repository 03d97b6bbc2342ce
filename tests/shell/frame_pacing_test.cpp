// Frame pacing on the real clock: after a long pause the frames are not rushed to catch up.
#include <gtest/gtest.h>

#include "shell/frame_pacing.h"
#include "tests/harness/harness.h"

class FramePacingTest : public GameTest {};

// A schedule that tried to catch up would show the three frames after a pause at once; a new
// schedule from the late frame spaces them a frame apart. A busy machine can only lengthen the
// frames, so the check holds under load.
TEST_F(FramePacingTest, ALongPauseIsFollowedByNormalPacingNotABurst)
{
    harness::startGame();
    harness::useRealTime(true);
    for (int i = 0; i < 3; ++i) presentFrame();
    SDL_Delay(300);  // a slow screen, a scan or a blocking wait
    presentFrame();  // late: the schedule starts again from now
    const Uint32 restart = SDL_GetTicks();
    for (int i = 0; i < 3; ++i) presentFrame();
    EXPECT_GE(SDL_GetTicks() - restart, 90u);
}
