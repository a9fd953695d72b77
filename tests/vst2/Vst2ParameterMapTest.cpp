/*
 * Checks that the VST2 build exposes exactly 2314 host parameters, that the last one is named
 * "Multi Prog No", and that index 2314 reads 0.
 */
#include "core/MidiCntrState.h"
#include "support/TestSupport.h"

TEST (Vst2Build, ExposesOnlyTheFirst2314Parameters)
{
    FreshDataFolder data;
    MidiCntrState state;
    EXPECT_EQ (quenda::kNumHostParameters, 2314);
    EXPECT_EQ (state.getParameterMap().size(), 2314);
    EXPECT_EQ (state.getParameterMap().getNumValues(), 2314);
    EXPECT_EQ (state.getHostParameterName (2313), "Multi Prog No");
    EXPECT_EQ (state.getParameterMap().getValue (2314), 0);
}
