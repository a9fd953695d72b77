#include "core/UserBankFiles.h"
#include "core/DataFolder.h"
#include "model/RecordLayout.h"

juce::MemoryBlock loadProgramBankFile()   { return readFileAsBlock (programBankFile()); }
juce::MemoryBlock loadMultiBankFile()     { return readFileAsBlock (multiBankFile()); }
juce::MemoryBlock loadFxChainBankFile()   { return readFileAsBlock (fxChainBankFile()); }
juce::MemoryBlock loadMultiInfoBankFile() { return readFileAsBlock (multiInfoBankFile()); }

juce::MemoryBlock loadUserBankFile (int objectType)
{
    switch (objectType)
    {
        case otProgram:   return loadProgramBankFile();
        case otMulti:     return loadMultiBankFile();
        case otFxChain:   return loadFxChainBankFile();
        case otMultiInfo: return loadMultiInfoBankFile();
        default:          return {};
    }
}

juce::File userBankFile (int objectType)
{
    switch (objectType)
    {
        case otProgram:   return programBankFile();
        case otMulti:     return multiBankFile();
        case otFxChain:   return fxChainBankFile();
        case otMultiInfo: return multiInfoBankFile();
        default:          return {};
    }
}

std::vector<juce::uint8> loadUserBankBytes (int objectType)
{
    return readFileAsBytes (userBankFile (objectType));
}
