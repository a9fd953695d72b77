/*
 * Keeps the multi being edited: the whole record, a copy of its common part and a copy of each
 * zone. setData splits a full record through the one walk that rotates. The update methods change
 * single parts under the lock and then announce a change code. Parameter reads go to the common
 * copy or to a zone copy, depending on isZoneGroup.
 */
#include "model/MultiObject.h"

namespace ml = MultiLayout;
using Lock = juce::ScopedLock;

void subObjMltCommon::loadData (const juce::MemoryBlock& commonBytes, int newFormat)
{
    bytes.replaceAll (commonBytes.getData(), commonBytes.getSize());
    format = (juce::uint8) newFormat;
}

void subObjMltCommon::setName (const juce::MemoryBlock& name)
{
    juce::MemoryBlock block (ml::nameLength, true);
    // The block starts zero-filled and takes at most 20 name bytes, and each zero then becomes a
    // blank. Example: a three-byte name is followed by seventeen blanks.
    block.copyFrom (name.getData(), 0, std::min (name.getSize(), (size_t) ml::nameLength));
    for (auto& c : block)
        c = c == 0 ? ' ' : c;
    writeBytes (ml::nameStart, block);
}

void subObjMltCommon::writeBytes (int pos, const juce::MemoryBlock& block)
{
    // A start outside the bytes writes nothing; otherwise the copy is cut at the end of the bytes,
    // so the size of the bytes never changes.
    if (pos < 0 || (size_t) pos >= bytes.getSize())
        return;
    bytes.copyFrom (block.getData(), pos, std::min (block.getSize(), bytes.getSize() - (size_t) pos));
}

//==============================================================================
void subObjZone::loadData (const juce::MemoryBlock& block, int newFormat)
{
    bytes.replaceAll (block.getData(), block.getSize());
    format = (juce::uint8) newFormat;
    // A block below 1000 bytes keeps the previous walk, so reads may use positions found in other
    // bytes.
    if (bytes.getSize() >= (size_t) ml::minimumWalkedSize)
        walk = walkZone (SafeBytes (bytes));
}

int subObjZone::getParameter (int group, int code) const
{
    return zoneParameter (SafeBytes (bytes), walk, group, code);
}

int subObjZone::getZoneParameter (int code) const
{
    return itemParameter (SafeBytes (bytes), walk, code);
}

int subObjZone::getEntryParameter (int code) const
{
    return entryParameter (SafeBytes (bytes), walk, code);
}

//==============================================================================
ObjMultiClass::ObjMultiClass() : common (std::make_unique<subObjMltCommon>())
{
    // All sixteen zones exist from the start, so zones[i] is valid for every index 0..15 without a
    // null check.
    for (int i = 0; i < ml::maxZones; ++i)
        zones.add (new subObjZone());
}

ObjMultiClass::~ObjMultiClass() = default;

void ObjMultiClass::setData (const juce::MemoryBlock& block)
{
    const Lock sl (lock);
    multiBytes.replaceAll (block.getData(), block.getSize());
    // The common copy takes at most the first 462 bytes, and less for a shorter record.
    common->loadData (SafeBytes (multiBytes).copy (0, std::min<std::int64_t> (ml::commonSize, (std::int64_t) multiBytes.getSize())), 1);

    // The only walk that rotates: later rebuilds and zone walks must leave the bytes as they are.
    walkMultiZones (multiBytes, true, zoneSpans, rotationMarks);

    // Zones from numZones on are not reloaded and keep their earlier data. A zone the walk did not
    // hold has span 0 and so gets an empty copy.
    const int numZones = std::min (SafeBytes (multiBytes).u8 (ml::zoneCount), ml::maxZones);
    const SafeBytes bytes (multiBytes);
    for (int i = 0; i < numZones; ++i)
        zones[i]->loadData (bytes.copy (zoneSpans[i].offset, zoneSpans[i].length), 1);
}

juce::MemoryBlock ObjMultiClass::getData() const
{
    const Lock sl (lock);
    return multiBytes;
}

void ObjMultiClass::announce (int code)
{
    {
        const Lock sl (lock);
        // A code already waiting says all a second one would: the list stays as short as the
        // set of codes, however many replies come while no page takes them.
        changeCodes.addIfNotAlreadyThere ((juce::int16) code);
    }
    // The change message is sent after the lock is released, so a listener may call
    // takeChangeCodes at once.
    sendChangeMessage();
}

void ObjMultiClass::setZoneData (const juce::MemoryBlock& block, int zone)
{
    {
        const Lock sl (lock);
        // The count comes from the common copy and is not capped here; the bound of 16 is checked
        // separately below.
        const int numZones = SafeBytes (common->getBytes()).u8 (ml::zoneCount);
        if (zone < 0 || zone > numZones + 1 || zone >= ml::maxZones)
            return;
        zones[zone]->loadData (block, 1);
    }
    // The zone index itself is the change code; zones 0..15 cannot collide with codes 16, 17 and
    // 200.
    announce (zone);
}

void ObjMultiClass::setNameAndHead (const juce::MemoryBlock& name, const juce::MemoryBlock& head)
{
    {
        const Lock sl (lock);
        common->setName (name);
        if (head.getSize() == (size_t) ml::headSize)
            common->writeBytes (ml::headStart, head);
    }
    announce (nameAndHeadCode);
}

void ObjMultiClass::setCommonBlock (const juce::MemoryBlock& block)
{
    {
        const Lock sl (lock);
        if (block.getSize() == (size_t) ml::commonBlockSize)
            common->writeBytes (ml::commonBlockStart, block);
    }
    announce (commonBlockCode);
}

void ObjMultiClass::setBlock200 (const juce::MemoryBlock& block)
{
    {
        const Lock sl (lock);
        block200.replaceAll (block.getData(), block.getSize());
    }
    announce (block200Code);
}

juce::MemoryBlock ObjMultiClass::getBlock200() const
{
    const Lock sl (lock);
    return block200;
}

bool ObjMultiClass::hasNewerFormat() const
{
    const Lock sl (lock);
    return common->getFormat() == 1;
}

juce::Array<juce::int16> ObjMultiClass::takeChangeCodes()
{
    const Lock sl (lock);
    juce::Array<juce::int16> codes;
    // The swap leaves changeCodes empty, so each code reaches one caller once.
    codes.swapWith (changeCodes);
    return codes;
}

void ObjMultiClass::buildZoneOffsets()
{
    const Lock sl (lock);
    // std::as_const selects the overload that never rotates; rotationMarks keep the values from
    // setData.
    walkMultiZones (std::as_const (multiBytes), zoneSpans);
}

int ObjMultiClass::getZoneOffset (int zone) const
{
    // Zone 0 always gives 462, without taking the lock or looking at the spans.
    if (zone == 0)
        return ml::commonSize;
    if (! juce::isPositiveAndBelow (zone, ml::maxZones))
        return 0;
    const Lock sl (lock);
    return (int) std::min<std::int64_t> (zoneSpans[zone].offset, std::numeric_limits<int>::max());
}

int ObjMultiClass::getZoneLength (int zone) const
{
    if (! juce::isPositiveAndBelow (zone, ml::maxZones))
        return 0;
    const Lock sl (lock);
    return (int) std::min<std::int64_t> (zoneSpans[zone].length, std::numeric_limits<int>::max());
}

bool ObjMultiClass::wasRotated (int zone) const
{
    if (! juce::isPositiveAndBelow (zone, ml::maxZones))
        return false;
    const Lock sl (lock);
    return rotationMarks[zone];
}

void ObjMultiClass::getZoneData (int zone, juce::MemoryBlock& block) const
{
    block.reset();
    if (! juce::isPositiveAndBelow (zone, ml::maxZones))
        return;
    const Lock sl (lock);
    const auto& span = zoneSpans[zone];
    const auto size = (std::int64_t) multiBytes.getSize();
    // Both ends are cut to the current size, so a span from an older walk never reads past the
    // bytes.
    const auto from = std::min (span.offset, size);
    const auto to = std::min (span.offset + span.length, size);
    if (from < to)
        block.append (static_cast<const char*> (multiBytes.getData()) + from, (size_t) (to - from));
}

void ObjMultiClass::getCommonBlock (juce::MemoryBlock& block) const
{
    const Lock sl (lock);
    // This reads the whole record's first 462 bytes, not the common copy that setNameAndHead and
    // setCommonBlock write.
    block.replaceAll (multiBytes.getData(), std::min (multiBytes.getSize(), (size_t) ml::commonSize));
}

int ObjMultiClass::getParameter (int group, int index, int code) const
{
    const Lock sl (lock);
    if (! isZoneGroup (group))
        return commonParameter (SafeBytes (common->getBytes()), group, index, code);

    // Group 4 always reads zone 0.
    const int zone = group == 4 ? 0 : index;
    if (! juce::isPositiveAndBelow (zone, ml::maxZones))
        return 0;
    return zones[zone]->getParameter (group, code);
}
