/*
 * Builds the pieces of SVG text that the report's pictures and legends are made of. Each piece is
 * formatted by Append onto the end of the caller's string, so the order of calls is the order of
 * the elements, and later ones are painted on top. OpenSvg leaves its svg element open for the
 * caller to close, while the icon and the swatches are whole pictures. MarkIcon draws through
 * AddMark, so a legend's mark has the same shape as the picture's.
 */
#include "report/render/render_svg.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "report/figures/warning_text.h"

const char* const AGE_COLOURS[AGE_CLASSES] = {"#ffffff", "#ffe14d", "#ff9a1f", "#f0433a", "#c23bb0", "#6a5cff"};
const char* const TYPE_COLOURS[DISCHARGE_TYPES] = {"#e63946", "#f4a261", "#2a9d8f", "#4d8ff0"};

const char* CellColour(int number)
{
    // Light and apart from every age colour of the marks and from each other.
    static const char* const COLOURS[] = {"#3df5ff", "#7dff7a", "#ff8ad8", "#9fb8ff", "#f2e2a0", "#c9a6ff"};
    constexpr int COUNT = sizeof COLOURS / sizeof COLOURS[0];
    // Numbers count from 1 and the six colours repeat, so 1 and 7 share the first. The second
    // remainder keeps the index in range for 0 and below: 0 gives -1, then 5, the last colour.
    return COLOURS[((number - 1) % COUNT + COUNT) % COUNT];
}

void Append(std::string& svg, const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text needs, which may be more than the buffer holds;
    // the count is held to 511, and a negative result, an error, appends nothing.
    if (n > 0) svg.append(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1));
}

std::string OpenSvg(int width, int height, const char* kind, const char* label)
{
    std::string svg;
    Append(svg,
           "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"%s\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" "
           "font-family=\"DejaVu Sans, Arial, sans-serif\" role=\"img\" aria-label=\"%s\">",
           kind, width, height, width, height, label);
    return svg;
}

// Shapes by type, each known at a glance: + and x for ground strokes,
// a ring and a dot for discharges in the cloud.
void AddMark(std::string& svg, StrikeType type, Pixel p, const char* colour)
{
    switch (type) {
    case StrikeType::PositiveCG:
        Append(svg, "<path d=\"M%.1f %.1fh9M%.1f %.1fv9\" stroke=\"%s\"/>", p.x - 4.5, p.y, p.x, p.y - 4.5, colour);
        break;
    case StrikeType::NegativeCG:
        Append(svg, "<path d=\"M%.1f %.1fl7 7M%.1f %.1fl-7 7\" stroke=\"%s\"/>", p.x - 3.5, p.y - 3.5, p.x + 3.5,
               p.y - 3.5, colour);
        break;
    case StrikeType::PositiveIC:
        Append(svg, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"4\" fill=\"none\" stroke=\"%s\"/>", p.x, p.y, colour);
        break;
    default:
        Append(svg, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"2.6\" fill=\"%s\" stroke=\"none\"/>", p.x, p.y, colour);
        break;
    }
}

std::string MarkIcon(StrikeType type)
{
    std::string svg;
    Append(svg,
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"14\" height=\"14\"><g fill=\"none\" stroke-width=\"%g\">",
           MARK_STROKE_WIDTH);
    AddMark(svg, type, {7, 7}, "#ffffff");
    return svg + "</g></svg>";
}

std::string BandSwatch(WarningState state)
{
    std::string svg;
    // The opaque background lies under the translucent band, so that the swatch shows the two
    // blended.
    Append(svg,
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"14\" height=\"14\"><rect width=\"14\" height=\"14\" "
           "fill=\"%s\"/><rect x=\"0.5\" y=\"0.5\" width=\"13\" height=\"13\" fill=\"%s\" fill-opacity=\"%g\" "
           "stroke=\"%s\"/></svg>",
           BACKGROUND, WarningColour(state), BAND_OPACITY, WarningColour(state));
    return svg;
}

std::string RingSwatch(WarningState state)
{
    std::string svg;
    // The line is 26 long: two dashes of 8, each with its gap of 5.
    Append(svg,
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"28\" height=\"14\"><path d=\"M1 7h26\" stroke=\"%s\" "
           "stroke-width=\"2.5\" stroke-dasharray=\"8 5\"/></svg>",
           WarningColour(state));
    return svg;
}
