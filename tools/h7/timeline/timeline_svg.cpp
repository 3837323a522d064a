/*
 * Turns a parsed script, the checker's findings and the soundtrack's samples into the text of one
 * SVG picture. Script lines are sorted into rows by keyword; each event line becomes a bar whose
 * window and label come from its values, and overlapping bars of a row are stacked in lanes. The
 * length of the time axis is settled first, because row backgrounds, ruler, waveform and the
 * declarations' column all depend on it. The rows are laid out before the ruler, tempo bars and
 * markers are drawn, since those lines run down to the rows' bottom.
 */
#include "tools/h7/timeline/timeline_svg.h"

#include "media/soundtrack_file.h"
#include "script/authoring.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

// Layout, in SVG pixels.
constexpr double left = 170.0;           // row names
constexpr double pixelsPerSecond = 8.0;  // 186 s take 1488 px
// The cap holds for events only: an event ending at 5000 s stretches the axis to 600 s, or 4800
// px, but the show's own end is taken as it is.
constexpr double longestAxis = 600.0;    // seconds: later events stretch it no further
constexpr double asideWidth = 300.0;     // the declarations
constexpr double rulerTop = 30.0;
constexpr double waveTop = 56.0;
constexpr double waveHeight = 60.0;
// 56 + 60 + 16 = 132 px.
constexpr double rowsTop = waveTop + waveHeight + 16.0;
constexpr double laneHeight = 18.0;
constexpr double rowGap = 8.0;

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
// Sized to fit: a cut element would leave the whole picture broken.
std::string format(const char* pattern, ...) {
    va_list arguments;
    va_start(arguments, pattern);
    // Each vsnprintf call uses up the list it is given, so the measuring pass works on a copy.
    va_list measuring;
    va_copy(measuring, arguments);
    // Without a buffer vsnprintf writes nothing and returns the length needed, not counting the
    // final zero. A negative result, an error, is taken as length 0 below and gives an empty text.
    const int length = std::vsnprintf(nullptr, 0, pattern, measuring);
    va_end(measuring);
    std::string text(size_t(std::max(length, 0)) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), pattern, arguments);
    va_end(arguments);
    // The extra character was room for vsnprintf's final zero; the string keeps its own.
    text.pop_back();
    return text;
}

// Makes script text fit for XML content. Each input byte is looked at once, so the ampersands
// added here are not escaped again. Line breaks vanish, while tabs, other control characters and
// bytes from 0x80 up become question marks, one per byte: a two-byte UTF-8 letter gives two.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else if (c == '\n' || c == '\r') continue;
        else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x80) out += '?';
        else out += c;
    }
    return out;
}

// Second 10 stands at 170 + 10 * 8 = 250 px.
double xOf(double seconds) { return left + seconds * pixelsPerSecond; }

// The conversion ('i', 'f' or 's') of value k in the keyword's format.
char conversionOf(const Keyword& keyword, int k) {
    // For k = 0 the loop passes the first percent sign and stops at the second. It relies on the
    // conversion letter standing directly after its percent sign.
    int conversion = 0;  // the leading %s is the keyword itself
    for (const char* f = keyword.format; *f; ++f)
        if (*f == '%' && conversion++ == k + 1) return f[1];
    // A value without a conversion of its own counts as a float, so labelOf prints its number.
    return 'f';
}

// The values a line gives after its keyword, as written (the keyword stands
// after the blanks that may begin the line).
std::string valuesText(const ScriptLine& line) {
    const size_t keyword = line.text.find(line.keyword->name);
    // substr throws when it starts beyond the end, hence the limit to the text's size.
    std::string text = line.text.substr(std::min(line.text.size(), keyword + std::strlen(line.keyword->name)));
    const size_t begin = text.find_first_not_of(" \t");
    const size_t end = text.find_last_not_of(" \t\r\n");
    // What remains of "  3 a.dat \r\n" is "3 a.dat"; a line with nothing but blanks after its
    // keyword gives an empty text.
    return begin == std::string::npos ? "" : text.substr(begin, end - begin + 1);
}

// What the script declares, by index, as the loader applies it: the last
// declaration of an index holds.
struct Declared {
    std::map<int, std::string> worldFiles, imageFiles;
    std::map<int, std::string> colours;  // "rgb(r,g,b)"
};

Declared declaredOf(const ParsedScript& script) {
    Declared declared;
    for (const ScriptLine& line : script.lines) {
        // Left out before any value is indexed, since a colour reads up to v[3].
        if (line.problem != LineProblem::none) continue;
        const std::vector<ScriptValue>& v = line.values;
        switch (line.keyword->declares) {
        case Declares::scene: declared.worldFiles[v[0].integer] = v[1].text; break;
        // Plain and masked images share one map, so a later declaration of either kind replaces an
        // earlier one with the same index.
        case Declares::image:
        case Declares::maskedImage: declared.imageFiles[v[0].integer] = v[1].text; break;
        case Declares::colour:
            // Clamped to what rgb() can show: 300 becomes 255 and -5 becomes 0.
            declared.colours[v[0].integer] = format("rgb(%d,%d,%d)", std::clamp(v[1].integer, 0, 255),
                                                   std::clamp(v[2].integer, 0, 255), std::clamp(v[3].integer, 0, 255));
            break;
        default: break;
        }
    }
    return declared;
}

// The last part of a file name written with either separator.
std::string fileOf(const std::string& path) { return path.substr(path.find_last_of("/\\") + 1); }

// A bar's label: the names of what the event uses (the world's file, the
// picture's file, a swatch for each colour) and its other values, read from
// the parsed line; its window is the bar itself.
struct Label {
    std::string text;
    // An entry is either an "rgb(...)" text or "none" for a colour the script does not declare.
    std::vector<std::string> swatches;  // fills, in value order
};

Label labelOf(const ScriptLine& line, const Declared& declared) {
    Label label;
    // Puts a blank between parts but none before the first.
    const auto add = [&](const std::string& part) { label.text += (label.text.empty() ? "" : " ") + part; };
    // Stops at the values the line really supplies, so a value left out does not appear in the
    // label as if it had been written.
    for (int k = 0; k < line.supplied && k < line.keyword->valueCount; ++k) {
        const ScriptValue& value = line.values[size_t(k)];
        switch (line.keyword->values[k].role) {
        case Role::world: {
            const auto file = declared.worldFiles.find(value.integer);
            // An index without a valid declaration is still shown, as "world 3" for example.
            add(file != declared.worldFiles.end() ? fileOf(file->second) : format("world %d", value.integer));
            break;
        }
        case Role::image: {
            const auto file = declared.imageFiles.find(value.integer);
            add(file != declared.imageFiles.end() ? fileOf(file->second) : format("image %d", value.integer));
            break;
        }
        case Role::colour: {
            const auto colour = declared.colours.find(value.integer);
            label.swatches.push_back(colour != declared.colours.end() ? colour->second : "none");
            break;
        }
        case Role::camera: add(format("cam %d", value.integer)); break;
        // Times are left out of the label because the bar's place on the axis shows them.
        case Role::start:
        case Role::end:
        case Role::moment: break;
        default: {
            // The keyword's format decides between the value's integer and its number; %g drops
            // trailing zeros, so 0.50 shows as 0.5.
            const char conversion = conversionOf(*line.keyword, k);
            add(conversion == 'i' ? std::to_string(value.integer) : format("%g", double(value.number)));
        }
        }
    }
    return label;
}

// About 6 px a character at the labels' size, and 12 px a swatch.
double labelWidth(const Label& label) { return 6.0 * double(label.text.size()) + 12.0 * double(label.swatches.size()); }

struct Bar {
    // Points into the caller's script, which must outlive the bar.
    const ScriptLine* line;
    // The end may lie before the start when the script says so; labelX and the drawing code allow
    // for it.
    double start, end;  // seconds
    bool oneShot;
    bool problem;
    Label label;
    // Holds its real value only after assignLanes has run over the row.
    int lane = 0;
    // The label stands inside the bar when it fits there, else beside it.
    bool labelInside() const { return !oneShot && labelWidth(label) + 6.0 <= (end - start) * pixelsPerSecond; }
    // A one-shot's diamond reaches 5 px to the right of its start, so 7 px leaves a small gap. For
    // an ordinary bar, 3 s give 24 px: a label of three characters needs 18 + 6 and stands inside,
    // one of four stands beside. Beside means after the later of the two times, which also holds
    // for a reversed window.
    double labelX() const {
        if (oneShot) return xOf(start) + 7;
        return labelInside() ? xOf(start) + 3 : xOf(std::max(start, end)) + 3;
    }
};

// The event's window from its values: start and end, or a moment's second.
bool windowOf(const ScriptLine& line, double& start, double& end) {
    bool found = false;
    for (int k = 0; k < line.keyword->valueCount; ++k) {
        const Role role = line.keyword->values[k].role;
        const double value = line.values[size_t(k)].number;
        if (role == Role::start || role == Role::moment) start = value, found = true;
        if (role == Role::end) end = value;
        // A moment gets a window of one second, 12.5 to 13.5 for example, which also makes the
        // axis reach past it.
        if (role == Role::moment) end = value + 1.0;
    }
    return found;
}

// Lanes so that bars in one row never overlap: each takes the first lane free
// at its start.
int assignLanes(std::vector<Bar>& bars) {
    std::vector<double> laneEnds;
    for (Bar& bar : bars) {
        // The label's right edge plus a gap of 4 px, turned back into seconds. A bar from 10 to 11
        // s with ten characters beside it has its label at 261 px, so it holds its lane until (91
        // + 60 + 4) / 8 = 19.375 s.
        const double labelEnd = (bar.labelX() - left + labelWidth(bar.label) + 4.0) / pixelsPerSecond;
        const double visibleEnd = std::max(bar.end, labelEnd);
        size_t lane = 0;
        while (lane < laneEnds.size() && laneEnds[lane] > bar.start) ++lane;
        if (lane == laneEnds.size()) laneEnds.push_back(0);
        // The lane was free at the bar's start, so its end moves only forward and one number per
        // lane is enough.
        laneEnds[lane] = visibleEnd;
        bar.lane = int(lane);
    }
    return std::max<int>(1, int(laneEnds.size()));
}

void ruler(std::string& svg, double seconds, double bottom) {
    // The last second is included, so the axis closes with a tick.
    for (int s = 0; s <= int(seconds); ++s) {
        const bool labelled = s % 10 == 0;
        const double x = xOf(s);
        // Long and short ticks share their foot, 2 px above the waveform; every tenth second rises
        // 18 px instead of 8.
        svg += format("<line class=\"tick\" data-second=\"%d\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" "
                      "stroke=\"#888\" stroke-width=\"%s\"/>\n",
                      s, x, labelled ? rulerTop + 6 : rulerTop + 16, x, rulerTop + 24, labelled ? "1.2" : "0.6");
        if (labelled) {
            svg += format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#e4e4e4\"/>\n", x,
                          waveTop, x, bottom);
            svg += format("<text x=\"%.1f\" y=\"%.1f\" class=\"small\" text-anchor=\"middle\">%d s</text>\n", x,
                          rulerTop, s);
        }
    }
}

void waveform(std::string& svg, const TimelinePicture& picture, double seconds) {
    const double middle = waveTop + waveHeight / 2;
    svg += format("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#f4f6fa\"/>\n", left, waveTop,
                  seconds * pixelsPerSecond, waveHeight);
    svg += format("<text x=\"8\" y=\"%.1f\" class=\"row\">soundtrack</text>\n", middle + 4);
    const std::vector<int16_t>& pcm = picture.soundtrack;
    // A frame is one left and one right sample.
    const int64_t frames = int64_t(pcm.size() / 2);
    // Also keeps the remainder below from dividing by zero.
    if (frames == 0) {
        svg += format("<text x=\"%.1f\" y=\"%.1f\" class=\"small\">no soundtrack</text>\n", left + 8, middle + 4);
        return;
    }
    // One peak per pixel column; a shorter track loops as it plays.
    std::string path;
    const int columns = int(seconds * pixelsPerSecond);
    for (int column = 0; column < columns; ++column) {
        // Columns are an eighth of a second wide: column 8 covers 1 to 1.125 s. Both ends come
        // from the column number, so rounding does not add up along the track.
        const int64_t first = int64_t(column / pixelsPerSecond * soundtrackRate);
        const int64_t last = int64_t((column + 1) / pixelsPerSecond * soundtrackRate);
        int peak = 0;
        // Only every seventh frame is read, which saves work at the price of sometimes missing a
        // very short peak.
        for (int64_t f = first; f < last; f += 7) {
            const int64_t at = f % frames;
            // Taken as int, because the absolute value of -32768 does not fit in 16 bits.
            peak = std::max({peak, std::abs(int(pcm[size_t(at * 2)])), std::abs(int(pcm[size_t(at * 2 + 1)]))});
        }
        // Full scale reaches 28 px from the middle, leaving 2 px free at the top and bottom of the
        // band.
        const double half = peak / 32768.0 * (waveHeight / 2 - 2);
        // The half pixel centres the one-pixel stroke on its column.
        path += format("M%.1f %.1fV%.1f", left + column + 0.5, middle - half, middle + half);
    }
    svg += "<path d=\"" + path + "\" stroke=\"#6b7fa8\" stroke-width=\"1\"/>\n";
}

// A bar's label: its colour swatches, then its text, inside the bar or beside it.
std::string labelSvg(const Bar& bar, double top) {
    std::string svg;
    double x = bar.labelX();
    for (const std::string& fill : bar.label.swatches) {
        // A 9 px square on a 12 px step; labelWidth counts the same 12 px, so change them together
        // or the lanes will be spaced wrongly.
        svg += format("<rect class=\"swatch\" x=\"%.1f\" y=\"%.1f\" width=\"9\" height=\"9\" fill=\"%s\" "
                      "stroke=\"#555\" stroke-width=\"0.6\"/>",
                      x, top + 4, fill == "none" ? "white" : fill.c_str());
        x += 12;
    }
    // The text follows the last swatch; a label made only of colours needs no text element.
    if (!bar.label.text.empty())
        svg += format("<text x=\"%.1f\" y=\"%.1f\" class=\"label\" data-label=\"%d\">%s</text>", x, top + 12,
                      bar.line->number, escaped(bar.label.text).c_str());
    return svg;
}

// The track's loops: where each start after the first falls under the show.
void loopMarks(std::string& svg, const TimelinePicture& picture, double seconds) {
    const int64_t frames = int64_t(picture.soundtrack.size() / 2);
    // With a length of 0 the loop below would not reach its end.
    if (frames == 0) return;
    const double length = double(frames) / soundtrackRate;
    // Loop n starts after n - 1 full lengths: a 60 s track under a 186 s axis gets marks at 60,
    // 120 and 180 s, for loops 2, 3 and 4.
    for (int loop = 2; (loop - 1) * length <= seconds; ++loop) {
        const double x = xOf((loop - 1) * length);
        svg += format("<line class=\"loop\" data-loop=\"%d\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" "
                      "stroke=\"#c05050\" stroke-dasharray=\"3 2\"/><text x=\"%.1f\" y=\"%.1f\" "
                      "class=\"small\">loop %d</text>\n",
                      loop, x, waveTop, x, waveTop + waveHeight, x + 2, waveTop + 9, loop);
    }
}

// The bars of the script's tempo: a line where each begins, numbered every
// few bars so that the numbers never crowd.
void tempoBars(std::string& svg, const Tempo& tempo, double seconds, double bottom) {
    const double barSeconds = 60.0 * tempo.beatsPerBar / tempo.beatsPerMinute;
    // Numbers stand at least 24 px apart. At 120 bpm and 4 beats a bar, a bar lasts 2 s or 16 px,
    // and 24 / 16 rounds up to 2: every second bar is numbered.
    const int numberEvery = std::max(1, int(std::ceil(24.0 / (barSeconds * pixelsPerSecond))));
    svg += format("<text x=\"8\" y=\"%.1f\" class=\"small\">bars (%g bpm, %d/bar)</text>\n", rulerTop + 40,
                  double(tempo.beatsPerMinute), tempo.beatsPerBar);
    for (int64_t bar = 0;; ++bar) {
        // The lines' places come from the tempo itself, and barSeconds only spaces the numbers.
        // The loop ends when this time passes the axis, so it relies on beatMs growing with the
        // beat.
        const double at = tempo.beatMs(bar * tempo.beatsPerBar) / 1000.0;
        if (at > seconds) break;
        const double x = xOf(at);
        // Counted from 0 here but shown from 1, as musicians count bars.
        svg += format("<line class=\"bar\" data-bar=\"%lld\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" "
                      "stroke=\"#c9b8e8\" stroke-width=\"0.6\"/>\n",
                      (long long)(bar + 1), x, waveTop, x, bottom);
        if (bar % numberEvery == 0)
            svg += format("<text x=\"%.1f\" y=\"%.1f\" class=\"bars\">%lld</text>\n", x + 2, waveTop - 2,
                          (long long)(bar + 1));
    }
}

// The script's markers: a flag over the whole height with the name on top.
void markerFlags(std::string& svg, const std::vector<Marker>& markers, double bottom) {
    for (const Marker& marker : markers) {
        const double x = xOf(marker.timeMs / 1000.0);
        // data-ms keeps the exact time, as the x written with one decimal is only good to 12.5 ms.
        svg += format("<g><line class=\"marker\" data-ms=\"%d\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" "
                      "y2=\"%.1f\" stroke=\"#1d8a4e\" stroke-width=\"1.2\"/><text x=\"%.1f\" y=\"%.1f\" "
                      "class=\"marker\">%s</text></g>\n",
                      marker.timeMs, x, rulerTop + 30, x, bottom, x + 3, rulerTop + 38, escaped(marker.name).c_str());
    }
}

}  // namespace

// The caller must set picture.script, which is null by default and is read at once.
std::string timelineSvg(const TimelinePicture& picture) {
    const ParsedScript& script = *picture.script;
    // Decides which bars and declarations are drawn in red. Warnings and findings without a line
    // stay out, and the first finding of a line is kept.
    std::map<int, const Finding*> problemAt;  // by line
    for (const Finding& finding : picture.findings)
        if (!finding.warning && finding.line > 0) problemAt.emplace(finding.line, &finding);

    // Rows in the keyword table's order, each with its bars in file order.
    std::vector<std::pair<const Keyword*, std::vector<Bar>>> rows;
    const ShowFacts show = readShowFacts(script);
    const Declared declared = declaredOf(script);
    // The axis starts with the show's length and grows below if an event lasts longer.
    double seconds = show.endMs / 1000.0;
    std::vector<const ScriptLine*> declarations;
    for (int k = 0; k < keywordCount; ++k) {
        std::vector<Bar> bars;
        for (const ScriptLine& line : script.lines) {
            // Lines with missing values are dropped because windowOf would read past what they
            // give; lines with other problems are still drawn. Keywords are compared by address,
            // so a line's keyword must point into the table itself.
            if (line.keyword != &keywords[k] || line.problem == LineProblem::missingValues) continue;
            if (line.keyword->authoring()) continue;
            if (line.keyword->declares != Declares::nothing) {
                declarations.push_back(&line);
                continue;
            }
            double start = 0, end = 0;
            if (!windowOf(line, start, end)) continue;
            bars.push_back({&line, start, end, line.keyword->oneShot, problemAt.count(line.number) > 0,
                            labelOf(line, declared)});
            // The later of the two times counts, so a reversed window stays in view as well.
            seconds = std::max(seconds, std::min(std::max(start, end), longestAxis));
        }
        if (!bars.empty()) rows.emplace_back(&keywords[k], std::move(bars));
    }
    // They were gathered keyword by keyword; this puts them back in file order.
    std::sort(declarations.begin(), declarations.end(),
              [](const ScriptLine* a, const ScriptLine* b) { return a->number < b->number; });
    // A whole number of seconds puts the last tick right at the axis's end: 186.2 becomes 187.
    seconds = std::ceil(seconds);

    std::string body;
    double y = rowsTop;
    for (auto& [keyword, bars] : rows) {
        // Must come before the drawing below, which reads each bar's lane.
        const int lanes = assignLanes(bars);
        const double height = lanes * laneHeight;
        body += format("<rect x=\"0\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#fafafa\"/>\n", y - 2,
                       xOf(seconds), height + 4);
        body += format("<text x=\"8\" y=\"%.1f\" class=\"row\">%s</text>\n", y + 13, keyword->name);
        for (const Bar& bar : bars) {
            const double top = y + bar.lane * laneHeight;
            const char* stroke = bar.problem ? "#d00000" : "none";
            // Viewers show a title element as a tooltip, so pointing at a bar gives its script
            // line.
            const std::string title = escaped(format("line %d: ", bar.line->number) + bar.line->text);
            const std::string label = labelSvg(bar, top);
            if (bar.oneShot) {
                // A diamond 10 px wide and 14 px high whose top corner marks the start.
                body += format("<g><title>%s</title><path class=\"oneshot\" data-line=\"%d\" d=\"M%.1f %.1fl5 7l-5 "
                               "7l-5 -7z\" fill=\"%s\"/>",
                               title.c_str(), bar.line->number, xOf(bar.start), top + 1,
                               bar.problem ? "#d00000" : "#333");
                body += label + "</g>\n";
            } else {
                // SVG does not allow negative widths: a window from 10 to 8 s gets 0 instead of
                // -16.
                const double width = std::max(0.0, (bar.end - bar.start) * pixelsPerSecond);
                body += format("<g><title>%s</title><rect class=\"event\" data-line=\"%d\" x=\"%.1f\" y=\"%.1f\" "
                               "width=\"%.1f\" height=\"%.1f\" rx=\"3\" fill=\"%s\" stroke=\"%s\" "
                               "stroke-width=\"2\"/>",
                               title.c_str(), bar.line->number, xOf(bar.start), top + 1, width, laneHeight - 3,
                               bar.problem ? "#f6c4c4" : "#bcd3f2", stroke);
                body += label + "</g>\n";
            }
        }
        // After the last row, y is the bottom that the guide lines run to and the place where the
        // findings begin.
        y += height + rowGap;
    }

    // Every finding of h7 check, listed under the rows.
    double problemsTop = y + 12;
    std::string problems;
    if (!picture.findings.empty())
        problems += format("<text x=\"8\" y=\"%.1f\" class=\"head\">h7 check</text>\n", problemsTop);
    for (const Finding& finding : picture.findings) {
        // Advanced before each line, so the heading keeps its own line and the last value is the
        // baseline from which the picture's height is taken.
        problemsTop += 16;
        problems += format("<text x=\"8\" y=\"%.1f\" class=\"%s\">%s</text>\n", problemsTop,
                           finding.warning ? "warning" : "problem", escaped(finding.text()).c_str());
    }

    // The declarations, beside the rows.
    const double asideLeft = xOf(seconds) + 24;
    std::string aside = format("<text x=\"%.1f\" y=\"%.1f\" class=\"head\">declared</text>\n", asideLeft, rulerTop);
    double asideY = rulerTop + 8;
    for (const ScriptLine* line : declarations) {
        asideY += 16;
        const bool problem = problemAt.count(line->number) > 0;
        // The square needs all three components, so an incomplete line is listed without one.
        // Unlike declaredOf, this list keeps lines with problems.
        if (line->keyword->declares == Declares::colour && line->supplied == 4) {
            aside += format("<rect x=\"%.1f\" y=\"%.1f\" width=\"12\" height=\"12\" stroke=\"#555\" "
                            "fill=\"rgb(%d,%d,%d)\"/>\n",
                            asideLeft, asideY - 10, std::clamp(line->values[1].integer, 0, 255),
                            std::clamp(line->values[2].integer, 0, 255), std::clamp(line->values[3].integer, 0, 255));
        }
        aside += format("<text x=\"%.1f\" y=\"%.1f\" class=\"%s\">%d: %s %s</text>\n", asideLeft + 18, asideY,
                        problem ? "problem" : "label", line->number, line->keyword->name,
                        escaped(valuesText(*line)).c_str());
    }

    const double width = asideLeft + asideWidth;
    // The findings, the declarations and the rows each end at their own height; the lowest
    // decides.
    const double height = std::max({problemsTop + 16, asideY + 16, y + 16});
    std::string svg = format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
                             "viewBox=\"0 0 %.0f %.0f\" font-family=\"DejaVu Sans, sans-serif\">\n",
                             width, height, width, height);
    svg += "<style>.small{font-size:10px;fill:#555}.row{font-size:12px;font-weight:bold;fill:#223}"
           ".label{font-size:10px;fill:#111}.head{font-size:13px;font-weight:bold;fill:#223}"
           ".problem{font-size:11px;fill:#d00000}.warning{font-size:11px;fill:#b36b00}"
           ".bars{font-size:9px;fill:#7a62a8}.marker{font-size:10px;font-weight:bold;fill:#1d8a4e}</style>\n";
    svg += format("<rect width=\"%.0f\" height=\"%.0f\" fill=\"white\"/>\n", width, height);
    svg += format("<text x=\"8\" y=\"18\" class=\"head\">%s</text>\n", escaped(picture.scriptName).c_str());
    ruler(svg, seconds, y);
    waveform(svg, picture, seconds);
    loopMarks(svg, picture, seconds);
    // tempoBars divides by the tempo, so it needs one that was given.
    if (show.tempo.given()) tempoBars(svg, show.tempo, seconds, y);
    markerFlags(svg, show.markers, y);
    // SVG paints in document order, so the rows and their bars cover the guide, tempo and marker
    // lines written before them.
    svg += body + problems + aside + "</svg>\n";
    return svg;
}
