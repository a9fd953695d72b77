/*
 * Gathers a part's program table and the name blocks of its three FX chains, then feeds them to
 * the part's control tables in a fixed order. Each parse bumps the tables' revision, so the part's
 * combined revision changes.
 */
#include "model/PartControlTables.h"

namespace
{
constexpr int minimumTableSize = 20;
constexpr int minimumChainSectionSize = 10;
} // namespace

void rebuildPartControlTables (ObjProgramEditClass& part, ObjFXChainClass& chains,
                               int insertChain, int aux1Chain, int aux2Chain)
{
    // The chain name blocks are fetched before the part's lock is taken, so the chains object is
    // not read while that lock is held. A block under 10 bytes becomes empty.
    auto chainSection = [&chains] (int number)
    {
        auto block = chains.getChainNameBlock (number);
        return block.getSize() >= (size_t) minimumChainSectionSize ? block : juce::MemoryBlock();
    };
    const auto insertSection = chainSection (insertChain);
    const auto aux1Section = chainSection (aux1Chain);
    const auto aux2Section = chainSection (aux2Chain);

    const juce::ScopedLock sl (part.getLock());
    auto& tables = part.getControlTables();
    const bool hasHeader = part.getVptHeaderSize() >= minimumTableSize;
    tables.parseProgramSection (hasHeader ? part.getVptHeaderBytes() : juce::MemoryBlock());
    // The data block is passed only when the header also passes the 20-byte check; otherwise both
    // the program list and the entry list are emptied.
    tables.parseEntryList (hasHeader && part.getVptSize() >= minimumTableSize ? part.getVptDataBytes() : juce::MemoryBlock());
    tables.parseInsertChainSection (insertSection);
    tables.parseAux1ChainSection (aux1Section);
    // The AUX 2 chain's section fills the AUX 2 list through parseNameSection.
    tables.parseNameSection (aux2Section);
}
