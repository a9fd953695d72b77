// A program record, as a user bank file or the instrument delivers it: loaded into a part
// and read through every reader of the program, its virtual parameter table and the part's
// control tables (with the walks of its three FX chains), through the program bank's
// readers, and written through every packed setter.
#include "fuzz/FuzzSupport.h"
#include <algorithm>
#include "model/FxChainBank.h"
#include "model/ObjectClasses.h"
#include "model/PartControlTables.h"
#include "resources/FactoryBanks.h"

namespace
{
ObjFXChainClass& factoryChains()
{
    static auto* chains = []
    {
        auto* c = new ObjFXChainClass(); // lives for the whole run
        const auto view = factoryBankData (156);
        c->store.indexBank (156, view.data, view.size, 8192);
        return c;
    }();
    return *chains;
}

// The first entries and the last ones: a table may claim tens of thousands of rows.
std::vector<int> someEntries (int count)
{
    std::vector<int> entries;
    for (int entry = -1; entry <= juce::jmin (count, 40) + 1; ++entry)
        entries.push_back (entry);
    for (int entry = juce::jmax (42, count - 2); entry <= count + 1; ++entry)
        entries.push_back (entry);
    return entries;
}

void readTables (const ProgramControlTables& tables)
{
    for (int entry : someEntries (tables.getEntryCount()))
    {
        (void) tables.getEntryName (entry);
        (void) tables.getSubSystemText (entry);
        (void) tables.getEntryValueText (entry);
        (void) tables.getEntryValue (entry);
        (void) tables.getUniqueIdSourceText (entry);
        (void) tables.getAssignedSourceText (entry);
        (void) tables.getSubSystem (entry);
        (void) tables.getUniqueId (entry);
        (void) tables.getMidiController (entry);
    }
    for (const auto* list : { &tables.getProgramList(), &tables.getInsertList(), &tables.getAux1List(), &tables.getAux2List() })
        FUZZ_CHECK (list->count >= 0 && list->names.size() >= list->count
                    && list->identifiers.size() >= list->count && list->values.size() >= list->count);
}

void readPart (ObjProgramEditClass& part, bool rebuildTables)
{
    (void) part.getProgramName();
    (void) part.getCategory();
    (void) part.getSubType();
    FUZZ_CHECK (part.getProgramCommonBlock().getSize() == 133);
    (void) part.getNumLayerHolders();
    for (int pos : { -1, 0, 60, 61, 108, 111, 112, 157, (int) part.getDataSize() - 1, (int) part.getDataSize() })
        (void) part.getProgramByte (pos);
    (void) part.getAux1Level();
    (void) part.getAux2Level();
    (void) part.getAux1Out();
    (void) part.getAux2Out();

    (void) part.getVptHeaderSize();
    (void) part.getVptSize();
    const int entries = part.getVptEntryCount();
    for (int off : { -2, 0, 2, 3, 4, 0x7fff, 0x7fffffff })
    {
        (void) part.getVptEntryWord (off);
        (void) part.getVptByte (off);
    }
    for (int entry : someEntries (entries))
    {
        (void) part.getVptEntryOffset (entry);
        (void) part.getVptEntryLength (entry);
        FUZZ_CHECK (part.getVptEntryDescription (entry).length() <= 0xffff);
    }
    (void) part.getVptDataWordCount();
    (void) part.getVptHeaderBytes();
    (void) part.getVptDataBytes();

    if (! rebuildTables)
        return;
    // The part's control tables, from the table and the FX chains the program names.
    const int insert = part.getProgramByte (109) * 256 + part.getProgramByte (110);
    const int aux1 = part.getProgramByte (121) * 256 + part.getProgramByte (122);
    const int aux2 = part.getProgramByte (133) * 256 + part.getProgramByte (134);
    rebuildPartControlTables (part, factoryChains(), insert, aux1, aux2);
    const juce::ScopedLock sl (part.getLock());
    readTables (part.getControlTables());
}

void writePart (ObjProgramEditClass& part)
{
    const auto size = part.getDataSize();
    for (int value : { 0, 1, 127, 128, 255, -1 })
    {
        part.setAux1Level (value);
        part.setAux2Level (value);
        part.setAux1Out (value);
        part.setAux2Out (value);
        if (size > 112)
            FUZZ_CHECK (part.getAux1Level() == (value & 0x7f) && part.getAux2Out() == (value & 1));
    }
    for (int bit : { -1, 0, 7, 8, 31, 32 })
    {
        part.setByte61Bit (bit, 1);
        part.setByte108Bit (bit, 0);
    }
    for (int pos : { -1, 0, 60, (int) size - 1, (int) size })
        part.setProgramByte (pos, 0x5a);

    const int entries = juce::jmin (part.getVptEntryCount(), 40);
    for (int entry : { -1, 0, 1, entries - 1, entries, 100000 })
    {
        part.setVptEntryLength (entry, 3);
        part.setVptDataValue (entry, -5);
        part.setVptDataCc (entry, 74);
    }
    for (int off : { -2, 0, 2, 4, 0x7ffffff0 })
    {
        part.setVptEntryWord (off, -300);
        part.setVptEntryValue (off, 200);
    }
    // Nothing above moves a byte or changes the size.
    FUZZ_CHECK (part.getDataSize() == size);

    for (int entry : { -1, 0, entries - 1, entries })
        part.setVptEntryDescription (entry, juce::String::repeatedString ("Cutoff \xe9 ", entry & 31));

    part.setLayerData (juce::MemoryBlock (318, true), 0);
    part.setSecondBlock (juce::MemoryBlock (12, true));
    part.setThirdBlock (juce::MemoryBlock (7, true));
    part.markUpdated();
    (void) part.takeChangeCodes();
    (void) part.takeSecondBlock();
    (void) part.getThirdBlock();
}
} // namespace

QUENDA_FUZZ_SETUP()
{
    (void) factoryChains();
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    const juce::MemoryBlock record (data, size);

    ObjProgramEditClass part;
    part.setData (record);
    FUZZ_CHECK (fuzz::sameBytes (part.getData(), record));
    readPart (part, true);
    writePart (part);
    readPart (part, false);

    // The same record read where the bank keeps it. A bank delimits its records by text tags,
    // so a record whose own bytes spell the next number's start tag ends there: the format
    // cannot tell the two apart.
    ObjProgramBankClass bank;
    bank.store.indexBank (138, fuzz::taggedBank (138, { record }), 1);
    const auto nextTag = TaggedBankFormat::forType (138)->startTag (2);
    const auto* first = static_cast<const char*> (record.getData());
    const auto* last = first + record.getSize();
    const bool spellsNextTag = std::search (first, last, nextTag.toRawUTF8(), nextTag.toRawUTF8() + nextTag.getNumBytesAsUTF8()) != last;
    FUZZ_CHECK (fuzz::sameBytes (bank.store.getRecord (1), record) || ! bank.store.isRecordPresent (1) || spellsNextTag);
    (void) bank.hasProgram (1);
    (void) bank.getProgramName (1);
    (void) bank.getProgramTypeText (1);
    (void) bank.getCategory (1);
    (void) bank.getSubType (1);
    juce::MemoryBlock block;
    bank.getProgramCommonBlock (1, block);
    FUZZ_CHECK (block.getSize() == 133);
    bank.getProgramHead (1, block);
    FUZZ_CHECK (block.getSize() == 20);
    (void) bank.getVptHeaderSize (1);
    (void) bank.getVptSize (1);
    bank.getVptBlock (1, block);
    bank.getVptDataBlock (1, block);
    bank.setReceivedBlock (record, 1);
    return 0;
}

QUENDA_FUZZ_SEEDS()
{
    // Programs of the generated factory bank: a few kinds, layer counts and tables.
    fuzz::SeedList seeds;
    for (auto& record : fuzz::factoryRecords (138, 97, 8, 16000))
        seeds.push_back ({ "program-" + std::to_string (seeds.size()), record });
    return seeds;
}
