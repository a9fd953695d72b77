#pragma once
#include "model/MultiLayout.h"
#include <juce_gui_basics/juce_gui_basics.h>

// The common part of the edited multi: a copy of multi bytes 0..461.
class subObjMltCommon : public juce::Component
{
public:
    // Every load marks the newer format (1), the only layout the system produces.
    void loadData (const juce::MemoryBlock& commonBytes, int format);
    // The name block made exactly 20 bytes goes to bytes 0..19, a zero byte as a blank.
    void setName (const juce::MemoryBlock& name);
    using juce::Component::setName;
    // Copies block over the bytes from pos on; nothing is written past the end of the bytes.
    void writeBytes (int pos, const juce::MemoryBlock& block);

    int getFormat() const noexcept { return format; }
    const juce::MemoryBlock& getBytes() const noexcept { return bytes; }

private:
    juce::uint8 format = 0;
    juce::MemoryBlock bytes;
};

// One key zone of the edited multi: its bytes and the positions its walk found.
class subObjZone : public juce::Component
{
public:
    // Keeps a copy of the block and walks it when it has at least 1000 bytes; a shorter block
    // keeps the positions of the block loaded before. A zone walk never rotates.
    void loadData (const juce::MemoryBlock& block, int format);

    int getParameter (int group, int code) const;
    int getZoneParameter (int code) const;    // items: code = item x 100 + field
    int getEntryParameter (int code) const;   // entries: code = entry x 10 + field

    int getFormat() const noexcept { return format; }
    const juce::MemoryBlock& getBytes() const noexcept { return bytes; }
    const ZoneWalk& getWalk() const noexcept { return walk; }

private:
    juce::uint8 format = 0;
    juce::MemoryBlock bytes;
    ZoneWalk walk;
};

// The multi being edited: the whole record, its common part and sixteen zones. Replies from
// the instrument update it on the MIDI input thread while the controls read it on the message
// thread, so every operation takes the object's lock; change messages are sent after the lock
// is released. Listeners take the change codes with takeChangeCodes().
class ObjMultiClass : public juce::Component, public juce::ChangeBroadcaster
{
public:
    enum ChangeCode : juce::int16
    {
        nameAndHeadCode = 16,
        commonBlockCode = 17,
        block200Code = 200
    };

    ObjMultiClass();
    ~ObjMultiClass() override;

    // Loads a whole multi: bytes, common part and zones 0..Z-1, rotating each zone's final
    // section once. Announces nothing.
    void setData (const juce::MemoryBlock& block);
    juce::MemoryBlock getData() const;

    // Updates, each announced with its change code and a change message. setZoneData does
    // nothing for a zone index below 0, above Z + 1 or above 15; the others announce their
    // code even when the block has the wrong length and nothing was stored.
    void setZoneData (const juce::MemoryBlock& block, int zone);
    void setNameAndHead (const juce::MemoryBlock& name, const juce::MemoryBlock& head);
    void setCommonBlock (const juce::MemoryBlock& block);
    void setBlock200 (const juce::MemoryBlock& block);
    juce::MemoryBlock getBlock200() const;
    // True when the common part was loaded in the newer (462-byte) format.
    bool hasNewerFormat() const;

    // The change codes since the last call, emptying the list.
    juce::Array<juce::int16> takeChangeCodes();

    // Rebuilds the zone offsets and lengths from the multi bytes; never changes the bytes.
    void buildZoneOffsets();
    int getZoneOffset (int zone) const;   // 462 for zone 0; 0 for a zone the multi does not hold
    int getZoneLength (int zone) const;
    bool wasRotated (int zone) const;
    void getZoneData (int zone, juce::MemoryBlock& block) const;
    void getCommonBlock (juce::MemoryBlock& block) const;

    // The read entry for multi values, called by the controls on the message thread: a group
    // code, a zone index (0..15; ignored by the common groups but 50) and a parameter code.
    // Any group or code not listed by the layout gives 0.
    int getParameter (int group, int index, int code) const;

private:
    void announce (int code);

    std::unique_ptr<subObjMltCommon> common;
    juce::OwnedArray<subObjZone> zones;
    juce::MemoryBlock block200;
    bool rotationMarks[MultiLayout::maxZones] {};
    juce::Array<juce::int16> changeCodes;
    juce::MemoryBlock multiBytes;
    ZoneSpan zoneSpans[MultiLayout::maxZones] {};
    mutable juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ObjMultiClass)
};
