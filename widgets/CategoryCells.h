#pragma once
#include "core/JuceIncludes.h"
#include "resources/LookPictures.h"

// Where a program's picture lies in the category strips. The tiles' icon strip and the
// display's picture strip share one arrangement of 21 columns by 5 rows; a cell is also
// known by its index, column x 128 + row.
struct CategoryCell
{
    int column = 0, row = 0;

    int index() const noexcept { return column * 128 + row; }

    // Categories and sub-types the table does not know name a cell by themselves, and those
    // can lie outside the strip (a negative byte, a sub-type of 5 or more): they show nothing
    // rather than a wrong or stretched piece of the strip.
    bool isInStrip() const noexcept
    {
        return juce::isPositiveAndBelow (column, LookGrid::columns) && juce::isPositiveAndBelow (row, LookGrid::rows);
    }

    static CategoryCell of (int category, int subType) noexcept
    {
        const auto bySubType = [subType] (int column, std::initializer_list<int> rowOfSubType) -> CategoryCell
        {
            // rowOfSubType lists the sub-types of rows 1, 2, ... of the column.
            int row = 1;
            for (int s : rowOfSubType)
            {
                if (s == subType)
                    return { column, row };
                ++row;
            }
            return { column, 0 };
        };

        switch (category)
        {
            case 0:  return { 0, 0 };
            case 1:  return bySubType (1, { 2, 3, 4 });
            case 2:  return bySubType (2, { 1, 2, 3 });
            case 3:  return bySubType (3, { 2 });
            case 4:  return bySubType (4, { 2, 3, 4 });
            case 5:  return bySubType (9, { 1 });
            case 6:  return { 6, 0 };
            case 7:  return subType == 2 ? CategoryCell { 5, 0 } : subType == 3 ? CategoryCell { 8, 0 } : CategoryCell { 7, 0 };
            case 8:  return { 10, 0 };
            case 9:  return { 12, 0 };
            case 10: return { 19, 0 };
            case 11: return subType == 1 ? CategoryCell { 13, 1 } : subType == 2 ? CategoryCell { 14, 1 } : CategoryCell { 13, 0 };
            case 12: return { subType == 2 ? 16 : 15, 0 };
            case 13: return { 20, 0 };
            default: return { category, subType };
        }
    }

    // Draws the cell of a strip made of cellWidth x cellHeight cells stretched over the
    // destination; a cell outside the strip draws nothing.
    void draw (juce::Graphics& g, const juce::Image& strip, int cellWidth, int cellHeight,
               juce::Rectangle<float> destination) const
    {
        if (! isInStrip() || ! strip.isValid() || destination.isEmpty())
            return;
        g.drawImage (strip.getClippedImage ({ column * cellWidth, row * cellHeight, cellWidth, cellHeight }),
                     destination, juce::RectanglePlacement::stretchToFit);
    }
};
