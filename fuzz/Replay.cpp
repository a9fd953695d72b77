// A fuzz target without libFuzzer: over its seeds, then over inputs made from them by simple
// mutations, under whatever sanitizers the build has. The test command's sanitizer build runs
// every target this way; coverage-guided runs are scripts/fuzz.sh's (clang, libFuzzer).
//
//   fuzz_replay_<target> [RUNS [SEED]]   RUNS mutated inputs (default 2000), from SEED
#include "fuzz/FuzzSupport.h"
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size);

namespace
{
constexpr size_t kMaxInput = 1 << 20;

void run (const std::vector<std::uint8_t>& input)
{
    LLVMFuzzerTestOneInput (input.data(), input.size());
}

int anyIndex (juce::Random& random, size_t size)
{
    return size == 0 ? 0 : random.nextInt ((int) size);
}

// One to four changes of the kinds that break readers: bytes flipped or set to edge values,
// the end cut off, bytes inserted, a stretch repeated or removed.
void mutate (std::vector<std::uint8_t>& bytes, juce::Random& random)
{
    static const std::uint8_t edges[] = { 0x00, 0x01, 0x7f, 0x80, 0xfe, 0xff, 0xf0, 0xf7 };
    for (int change = 1 + random.nextInt (4); --change >= 0;)
    {
        switch (random.nextInt (6))
        {
            case 0:
                if (! bytes.empty())
                    bytes[(size_t) anyIndex (random, bytes.size())] ^= (std::uint8_t) (1 << random.nextInt (8));
                break;
            case 1:
                if (! bytes.empty())
                    bytes[(size_t) anyIndex (random, bytes.size())] = edges[random.nextInt ((int) sizeof (edges))];
                break;
            case 2:
                bytes.resize ((size_t) anyIndex (random, bytes.size()));
                break;
            case 3:
            {
                const auto at = bytes.begin() + anyIndex (random, bytes.size() + 1);
                std::vector<std::uint8_t> inserted ((size_t) (1 + random.nextInt (16)));
                for (auto& b : inserted)
                    b = (std::uint8_t) random.nextInt (256);
                bytes.insert (at, inserted.begin(), inserted.end());
                break;
            }
            case 4:
            {
                if (bytes.empty())
                    break;
                const size_t from = (size_t) anyIndex (random, bytes.size());
                const size_t length = std::min (bytes.size() - from, (size_t) (1 + random.nextInt (64)));
                const std::vector<std::uint8_t> stretch (bytes.begin() + (long) from, bytes.begin() + (long) (from + length));
                bytes.insert (bytes.begin() + anyIndex (random, bytes.size() + 1), stretch.begin(), stretch.end());
                break;
            }
            default:
            {
                if (bytes.empty())
                    break;
                const size_t from = (size_t) anyIndex (random, bytes.size());
                const size_t length = std::min (bytes.size() - from, (size_t) (1 + random.nextInt (64)));
                bytes.erase (bytes.begin() + (long) from, bytes.begin() + (long) (from + length));
                break;
            }
        }
    }
    if (bytes.size() > kMaxInput)
        bytes.resize (kMaxInput);
}
} // namespace

int main (int argc, char** argv)
{
    const int runs = argc > 1 ? std::max (0, std::atoi (argv[1])) : 2000;
    const juce::int64 seed = argc > 2 ? std::atoll (argv[2]) : 0x51ed;
    LLVMFuzzerInitialize (&argc, &argv);

    std::vector<std::vector<std::uint8_t>> seeds;
    for (const auto& [name, bytes] : fuzz::targetSeeds())
    {
        const auto* data = static_cast<const std::uint8_t*> (bytes.getData());
        seeds.emplace_back (data, data + bytes.getSize());
    }
    if (seeds.empty())
        seeds.emplace_back();
    for (const auto& input : seeds)
        run (input);

    juce::Random random (seed);
    for (int i = 0; i < runs; ++i)
    {
        auto input = seeds[(size_t) random.nextInt ((int) seeds.size())];
        mutate (input, random);
        run (input);
    }
    std::printf ("%zu seeds and %d mutated inputs (from %lld), no finding\n", seeds.size(), runs, (long long) seed);
    return 0;
}
