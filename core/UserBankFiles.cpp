#include "core/UserBankFiles.h"
#include "core/DataFolder.h"

juce::MemoryBlock loadProgramBankFile()   { return readFileAsBlock (programBankFile()); }
juce::MemoryBlock loadMultiBankFile()     { return readFileAsBlock (multiBankFile()); }
juce::MemoryBlock loadFxChainBankFile()   { return readFileAsBlock (fxChainBankFile()); }
juce::MemoryBlock loadMultiInfoBankFile() { return readFileAsBlock (multiInfoBankFile()); }
