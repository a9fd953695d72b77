/*
 * Checks that mod wheel and pitch bend calls all reach the device, with the channel folded into
 * the status byte. Only some of them are also queued for the host, and none produce host parameter
 * updates.
 */
#include "support/SimStateFixture.h"

namespace
{
class Vst2WheelTest : public SimStateFixture {};
} // namespace

TEST_F (Vst2WheelTest, WheelAndBendGoToTheHostAsMidi)
{
    state->sendModWheel (3, 64);
    state->sendPitchBend (1, 16383, true);
    state->sendPitchBend (2, 0, false);
    state->sendModWheel (4, 128); // too large for the host's message, still sent masked

    std::vector<std::vector<int>> queued;
    state->withHostBoundQueue ([&queued] (HostBoundMidiQueue& queue)
    {
        for (const auto m : queue)
            queued.emplace_back (m.data, m.data + m.numBytes);
    });
    // Channel 3 gives status 0xb2. A bend of 16383 splits into two 0x7f data bytes.
    EXPECT_EQ (queued, (std::vector<std::vector<int>> { { 0xb2, 1, 64 }, { 0xe0, 0x7f, 0x7f } }));
    EXPECT_TRUE (takeHostUpdates().empty());
    EXPECT_EQ (takeSent(), (std::vector<std::vector<int>> { { 0xb2, 1, 64 }, { 0xe0, 0x7f, 0x7f }, { 0xe1, 0, 0 }, { 0xb3, 1, 0 } }));
}
