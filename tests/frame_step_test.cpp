#include <gtest/gtest.h>

#include "motion/movement_instance.h"
#include "settings/movement_settings.h"
#include "standin/stand_in_host.h"

TEST(FrameStep, DefaultsFallUnderGravity) {
    StandInHost host;
    MovementSettings settings;
    MovementInstance m;
    m.Initialise(&settings, &host.object());
    EXPECT_EQ(host.object().direction, 8);
    int firstSpeedOne = 0;
    for (int frame = 1; frame <= 10 && firstSpeedOne == 0; ++frame) {
        m.StepFrame(&host.object());
        if (host.object().speed == 1) firstSpeedOne = frame;
    }
    EXPECT_EQ(firstSpeedOne, 8);
}
