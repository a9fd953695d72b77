#pragma once
#include "model/ObjectBankStore.h"
#include <cstring>
#include <iterator>
#include <string>

// Stores that start empty, filled as a receive from the instrument would leave them, for the
// pictures of the gallery and the tour.
// A velocity-pattern bank of a dozen patterns, as a receive would leave it.
inline void fillVelocityPatterns (ObjectBankStore& store)
{
    const char* names[] = { "Soft Touch", "Hard Touch", "Linear", "Piano Curve", "Organ Flat", "Drum Accent",
                            "Late Swell", "Early Peak", "Gentle", "Strong", "Even", "Steep Curve" };
    const auto& format = *TaggedBankFormat::forType (otVelocityPattern);
    juce::MemoryBlock bank;
    bank.append (format.bankTag, 10);
    const int count = (int) std::size (names);
    for (int n = 1; n <= count + 1; ++n)
    {
        const auto start = format.startTag (n);
        bank.append (start.toRawUTF8(), (size_t) start.length());
        if (n <= count)
        {
            std::string record (60, ' ');
            record.replace (0, std::strlen (names[n - 1]), names[n - 1]);
            bank.append (record.data(), record.size());
        }
        const auto end = format.endTag (n);
        bank.append (end.toRawUTF8(), (size_t) end.length());
    }
    const auto closing = format.closingTag();
    bank.append (closing.toRawUTF8(), (size_t) closing.length());
    store.indexBank (otVelocityPattern, bank, count);
}
