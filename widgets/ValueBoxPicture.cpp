/*
 * Composes a value box's body, end cap and inset into one cached picture, then draws that cached
 * copy. The cache is kept until the size, the end width or one of the three pictures changes.
 */
#include "widgets/ValueBoxPicture.h"

namespace
{
void drawWhole (juce::Graphics& g, const juce::Image& img, int x, int y, int w, int h)
{
    if (img.isValid() && w > 0 && h > 0)
        g.drawImage (img, x, y, w, h, 0, 0, img.getWidth(), img.getHeight());
}
} // namespace

void ValueBoxPicture::draw (juce::Graphics& g, const juce::Image& newBody, const juce::Image& newEnd, const juce::Image& newInset,
                            int x, int y, int w, int h, int endWidth)
{
    if (w <= 0 || h <= 0)
        return;
    // Any change of size, end width or picture rebuilds the cache. Otherwise the stored
    // composition is reused unchanged.
    if (composed.getWidth() != w || composed.getHeight() != h || composedEnd != endWidth
        || body != newBody || end != newEnd || inset != newInset)
    {
        body = newBody;
        end = newEnd;
        inset = newInset;
        composedEnd = endWidth;
        // The new image starts cleared to transparent, so an invalid picture that drawWhole skips
        // leaves its area see-through.
        composed = juce::Image (juce::Image::ARGB, w, h, true);
        juce::Graphics cg (composed);
        drawWhole (cg, body, 0, 0, w - endWidth, h);
        drawWhole (cg, end, w - endWidth, 0, endWidth, h);
        drawWhole (cg, inset, 0, 0, w, h);
    }
    g.drawImageAt (composed, x, y);
}
