#pragma once

#ifndef QUENDA_VST2
 #define QUENDA_VST2 0
#endif

namespace quenda
{
// Host-automatable parameters: the VST2 deliverable exposes only the indexes below 2314.
constexpr int kNumHostParameters = QUENDA_VST2 ? 2314 : 4394;
constexpr int kParameterMapCapacity = 5000;
constexpr int kNumPrograms = 64;
constexpr bool kIsVst2Build = QUENDA_VST2 != 0;
} // namespace quenda
