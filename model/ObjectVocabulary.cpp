/*
 * Turns FX type numbers and program category and kind pairs into display names, using fixed
 * read-only tables and no other state.
 */
#include "model/ObjectVocabulary.h"

juce::String fxTypeName (int number)
{
    static const char* const names[] = { "------", "Reverb", "Chorus", "Flanger", "Phaser", "Tremolo", "Panner",
                                         "Organ", "Delay", "Echo", "Distortion", "Compressor", "Enhancer",
                                         "Filter", "Drums", "Pitcher", "Guitar", "EQ", "", "", "" };
    // isPositiveAndBelow turns away negative numbers and any number of 21 or more (the count of
    // names), and these fall through to decimal. For example, 25 reads "25" and 19 reads "".
    if (juce::isPositiveAndBelow (number, (int) std::size (names)))
        return names[number];
    return juce::String (number);
}

juce::String subCategoryName (int category, int kind)
{
    struct Row { int category; const char* kinds[4]; };
    static const Row rows[] = {
        { 1,  { "German", "Japanese", "Triple", "" } },
        { 2,  { "77 Rhodes", "73 Rhodes", "Wurly", "" } },
        { 3,  { "Clavier", "Harpsichord", "Celeste", "" } },
        { 4,  { "B3", "Farsifa", "Vox", "Pipe" } },
        { 11, { "Acoustic", "Electric", "", "" } },
        { 12, { "Drum", "Perc", "", "" } },
    };
    // kind counts from 1, so 0 or 5 returns empty before the search. A listed category with an
    // empty slot also gives empty, for example category 11 with kind 3.
    if (kind < 1 || kind > 4)
        return {};
    for (const auto& row : rows)
        if (row.category == category)
            return row.kinds[kind - 1];
    return {};
}
