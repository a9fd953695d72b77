#pragma once
#include "core/JuceIncludes.h"
#include "model/ObjectBankStore.h"
#include <vector>

// The user's versions of the object banks, one file per kind in the data folder. Each
// loader gives the whole file, or an empty block when there is no regular file of that name.
juce::MemoryBlock loadProgramBankFile();     // "T73XX_Program Data.dat"
juce::MemoryBlock loadMultiBankFile();       // "T73XX_Multi Data.dat"
juce::MemoryBlock loadFxChainBankFile();     // "T73XX_FX Chain Data.dat"
juce::MemoryBlock loadMultiInfoBankFile();   // "T73XX_Multi Info Data.dat"
// The file of an object type (programs, multis, FX chains, multi information), empty for
// any other type.
juce::MemoryBlock loadUserBankFile (int objectType);
// The file of an object type's user bank; a File() for any other type.
juce::File userBankFile (int objectType);
// The same bytes in the form the bank store takes over without a copy.
std::vector<juce::uint8> loadUserBankBytes (int objectType);

// The bank an instance starts with for programs, multis or FX chains: the user's bank file as
// it stands, or the factory bank when the file is missing or empty. Read and indexed once in
// the process and shared read-only by every instance that starts while the file stays as it
// was read; a file replaced or changed since is read again.
struct UserBankLoad
{
    ObjectBankStore::SharedBank bank;
};
UserBankLoad loadSharedUserBank (int objectType);

// Saves what an instance changed of a user bank at its close. The records it changed (and
// only those) go over the file as it is on disk now, so that another instance's saved changes
// of other records stay; an instance that changed nothing leaves the file alone. A missing
// or empty file, and one that is no bank of the store's kind (it lacks the number tags the
// changed records go under), is written whole from the store. Atomic, as every write of the
// data folder; false when the file could not be written.
bool saveUserBank (const ObjectBankStore& store, const juce::File& file);
