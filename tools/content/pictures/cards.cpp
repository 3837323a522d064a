/*
 * Computes pictures from formulas, pixel by pixel, with lettering laid on top. A card first paints
 * its background through a function of u and v; then each line of text is drawn into a layer of
 * its own, whose red channel says how much of a pixel the letters cover, and stamped over the
 * picture with an optional halo. The emblem pair shares one coverage routine, so mask and picture
 * stay aligned. Brightness may pass 1 while drawing; it is not clamped here.
 */
#include "cards.h"

#include <cmath>
#include <cstdint>

#include "typeface.h"

namespace {

constexpr int cardSize = 512;
constexpr int pictureSize = 256;
constexpr float pi = 3.14159265f;
constexpr float cardSqueeze = 0.75f;  // a 4:3 view shows a square picture 4/3 wider than tall

// Screen-shaped coordinates of a card pixel: y from -0.5 (top) to 0.5, x scaled to the 4:3 view.
float cardX(float u) { return (u - 0.5f) / cardSqueeze; }
float cardY(float v) { return v - 0.5f; }

// Text coverage (0..1 in the red channel) centred on column `centre`, its baseline at `baseline`.
Image textLayer(int side, const char *fontPath, int pixels, float squeeze, const std::string &text, int centre,
                int baseline) {
    // The layer starts black, so a font that fails to open leaves the card without this text but
    // otherwise whole.
    Image layer(side, side);
    Typeface font;
    if (font.open(fontPath, pixels, squeeze)) font.drawText(layer, text, centre - font.textWidth(text) / 2, baseline, {1, 1, 1});
    return layer;
}

// Adds a layer's coverage in `colour`, with a soft halo of `glow` spread over `radius` pixels.
void stamp(Image &image, const Image &layer, Rgb colour, Rgb glow, int radius) {
    // The layer must be at least as large as the image, since both are read at the same
    // coordinates. The halo samples every second pixel each way, which quarters the work; radius 0
    // leaves just the pixel itself.
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            float halo = 0.0f;
            for (int dy = -radius; dy <= radius; dy += 2)
                for (int dx = -radius; dx <= radius; dx += 2) {
                    int sx = x + dx;
                    int sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height) continue;
                    // The weight falls to about 0.04 at 12 pixels for radius 12, so the halo's
                    // square border hardly shows. The + 1 avoids 0 / 0 when the radius is 0.
                    float weight = std::exp(-(dx * dx + dy * dy) / (0.3f * radius * radius + 1.0f));
                    halo += layer.at(sx, sy).r * weight;
                }
            float cover = clamp01(layer.at(x, y).r);
            // The halo is added before the text colour is mixed in, so a fully covered pixel shows
            // the pure colour.
            image.at(x, y) = mix(image.at(x, y) + glow * (halo * 0.06f), colour, cover);
        }
    }
}

// Hashes the pixel position, so the same stars appear on each run. About 3 pixels in 1000 get a
// brightness, some 790 on a 512 x 512 card; the others return 0.
float starAt(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h % 1000u) < 3u ? (h % 97u) / 97.0f : 0.0f;
}

// Brightness of a glowing line at distance `d` from its centre.
float glowLine(float d, float width) { return std::exp(-(d * d) / (width * width)); }

}  // namespace

Image titleCard() {
    Image image(cardSize, cardSize);
    Rgb top = rgb255(4, 6, 24);
    Rgb middle = rgb255(38, 16, 70);
    image.paint([&](float u, float v) {
        float y = cardY(v);
        Rgb sky = mix(top, middle, smoothstep(-0.5f, 0.3f, y));
        // u and v are pixel centres, so scaling and truncating gives back the whole pixel
        // coordinates the hash needs.
        sky = sky + Rgb{1, 1, 1} * starAt(static_cast<int>(u * cardSize), static_cast<int>(v * cardSize));
        // Two strands of a helix turning across the picture, with rungs between them.
        float x = cardX(u);
        Rgb light{};
        for (int strand = 0; strand < 2; ++strand) {
            // x spans 4/3 across the card, so the phase covers 4 pi, two full turns. The second
            // strand runs half a turn behind, which mirrors its curve.
            float phase = x * 3.0f * pi + strand * pi;
            float curve = -0.12f + 0.1f * std::sin(phase);
            float slope = 0.1f * 3.0f * pi * std::cos(phase);
            // Dividing the vertical distance by the slope's length approximates the distance
            // square to the curve; without it the strand would look thicker where it runs steeply.
            float d = (y - curve) / std::sqrt(1 + slope * slope);
            // Runs from 0.1 at the back to 1.0 at the front, making the near parts of a strand
            // wider and brighter.
            float depth = 0.55f + 0.45f * std::cos(phase);
            Rgb colour = strand == 0 ? rgb255(60, 220, 255) : rgb255(255, 80, 200);
            light = light + colour * (glowLine(d, 0.006f + 0.006f * depth) * depth + 0.25f * glowLine(d, 0.03f) * depth);
        }
        // Comes to 12 x, so there is a rung at each twelfth of x. Every fourth one falls where the
        // strands cross and the gap between them closes.
        float rungPhase = x * 3.0f * pi / pi * 4.0f;
        float rung = glowLine(rungPhase - std::round(rungPhase), 0.08f);
        float a = -0.12f + 0.1f * std::sin(x * 3.0f * pi);
        float b = -0.12f - 0.1f * std::sin(x * 3.0f * pi);
        if (y > std::fmin(a, b) && y < std::fmax(a, b)) light = light + rgb255(150, 150, 220) * (0.35f * rung);
        return sky + light;
    });
    Image title = textLayer(cardSize, boldFontPath, 120, cardSqueeze, "HELIX7", cardSize / 2, 390);
    stamp(image, title, {1, 1, 1}, rgb255(80, 200, 255), 12);
    Image subtitle = textLayer(cardSize, boldFontPath, 22, cardSqueeze, "a real-time presentation", cardSize / 2, 440);
    stamp(image, subtitle, rgb255(200, 190, 255), {}, 0);
    return image;
}

Image interludeCard() {
    Image image(cardSize, cardSize);
    const float horizon = 0.12f;
    image.paint([&](float u, float v) {
        float x = cardX(u);
        float y = cardY(v);
        if (y < horizon) {
            Rgb sky = mix(rgb255(20, 8, 48), rgb255(250, 110, 90), smoothstep(-0.5f, horizon, y));
            float sunY = y + 0.02f;
            float r = std::sqrt(x * x + sunY * sunY);
            // Stripes repeat every 1/30 of the height and widen downwards: at sunY 0 the gap takes
            // 0.4 of 2, a fifth; at 0.05 it takes 1.4, seven tenths. The + 10 keeps fmod's
            // argument positive.
            bool gap = sunY > -0.04f && std::fmod(sunY * 60.0f + 10.0f, 2.0f) < (0.4f + sunY * 20.0f);
            float disk = (1 - smoothstep(0.17f, 0.175f, r)) * (gap ? 0.0f : 1.0f);
            Rgb sun = mix(rgb255(255, 230, 90), rgb255(255, 60, 140), smoothstep(-0.17f, 0.1f, sunY));
            return mix(sky, sun, disk) + rgb255(255, 120, 150) * (0.25f * std::exp(-r * 6.0f));
        }
        // A plain of grid lines running to the horizon: rows bunch up with distance.
        float depth = 0.04f / (y - horizon + 0.001f);
        float row = glowLine(depth * 4.0f - std::round(depth * 4.0f), 0.05f + 0.05f / (depth + 0.5f));
        // Multiplying by depth makes the column lines converge on the middle of the horizon.
        float ground = x * depth * 6.0f;
        float column = glowLine(ground - std::round(ground), 0.03f * depth + 0.02f);
        // Darkens the far rows, which lie closer together than the pixels can show.
        float fade = std::exp(-depth * 0.35f);
        return rgb255(10, 2, 22) + rgb255(255, 60, 200) * (std::fmin(1.0f, row + column) * fade);
    });
    return image;
}

Image endCard() {
    Image image(cardSize, cardSize);
    image.paint([](float u, float v) {
        float x = cardX(u);
        // Moves the ring's centre 0.08 above the middle of the card.
        float y = cardY(v) + 0.08f;
        float r = std::sqrt(x * x + y * y);
        Rgb base = mix(rgb255(18, 10, 40), rgb255(2, 2, 8), smoothstep(0.0f, 0.7f, r));
        return base + rgb255(120, 200, 255) * glowLine(r - 0.22f, 0.004f) + rgb255(60, 40, 160) * (0.5f * glowLine(r - 0.22f, 0.04f));
    });
    Image thanks = textLayer(cardSize, boldFontPath, 46, cardSqueeze, "THANKS FOR WATCHING", cardSize / 2, 236);
    stamp(image, thanks, {1, 1, 1}, rgb255(90, 160, 255), 10);
    Image credits = textLayer(cardSize, boldFontPath, 19, cardSqueeze,
                              "music, pictures and worlds made by our own generators", cardSize / 2, 430);
    stamp(image, credits, rgb255(180, 180, 230), {}, 0);
    Image name = textLayer(cardSize, boldFontPath, 30, cardSqueeze, "HELIX7", cardSize / 2, 470);
    stamp(image, name, rgb255(120, 220, 255), rgb255(40, 120, 255), 8);
    return image;
}

Image portholePicture() {
    Image image(pictureSize, pictureSize);
    image.paint([](float u, float v) {
        float x = u - 0.5f;
        float y = v - 0.5f;
        float r = std::sqrt(x * x + y * y);
        // The picture multiplies the frame, so the near-white glass lets it through and the dark
        // plate dims it.
        float window = 1 - smoothstep(0.38f, 0.4f, r);
        float angle = std::atan2(y, x);
        float rivetAngle = angle * 12.0f / (2 * pi);
        // The angle is in rivet steps, so subtracting the nearest whole number gives the offset
        // from the closest of 12 rivets; the factor turns it into arc length at radius 0.445,
        // making the rivets round. Where atan2 jumps, the steps are -6 and 6, both whole, so no
        // seam shows.
        float rivetDistance = std::hypot((rivetAngle - std::round(rivetAngle)) * 2 * pi * 0.445f / 12.0f, r - 0.445f);
        float rivet = 1 - smoothstep(0.012f, 0.016f, rivetDistance);
        float rim = smoothstep(0.4f, 0.41f, r) * (1 - smoothstep(0.48f, 0.49f, r));
        Rgb plate = rgb255(40, 44, 52) * (0.7f + 0.6f * rim) + rgb255(160, 160, 170) * rivet;
        Rgb glass = mix(Rgb{1, 1, 1}, rgb255(200, 225, 255), smoothstep(0.0f, 0.4f, r));
        return mix(plate, glass, window);
    });
    return image;
}

namespace {

// Coverage of the emblem: a ring with "H7" inside; `grow` widens it for the mask's dark outline.
Image emblemCoverage(float grow) {
    Image layer = textLayer(pictureSize, boldFontPath, 84, 1.0f, "H7", pictureSize / 2, pictureSize / 2 + 30);
    if (grow > 0.0f) {
        // Grows into a second image; growing in place would let freshly widened pixels spread
        // again. A grow of 0.02 gives a reach of 5 pixels.
        Image grown(pictureSize, pictureSize);
        int reach = static_cast<int>(grow * pictureSize);
        for (int y = 0; y < pictureSize; ++y)
            for (int x = 0; x < pictureSize; ++x)
                for (int dy = -reach; dy <= reach; ++dy)
                    for (int dx = -reach; dx <= reach; ++dx) {
                        int sx = x + dx;
                        int sy = y + dy;
                        // The bounds test must come before at(), which does no checking; the last
                        // term makes the brush round.
                        if (sx >= 0 && sy >= 0 && sx < pictureSize && sy < pictureSize && dx * dx + dy * dy <= reach * reach)
                            grown.at(x, y).r = std::fmax(grown.at(x, y).r, layer.at(sx, sy).r);
                    }
        layer = grown;
    }
    for (int y = 0; y < pictureSize; ++y)
        for (int x = 0; x < pictureSize; ++x) {
            float r = std::hypot((x + 0.5f) / pictureSize - 0.5f, (y + 0.5f) / pictureSize - 0.5f);
            // Both edges of the ring move outwards from its body by `grow`, matching the widened
            // letters.
            float ring = smoothstep(0.33f - grow, 0.335f - grow, r) * (1 - smoothstep(0.42f + grow, 0.425f + grow, r));
            layer.at(x, y).r = std::fmax(layer.at(x, y).r, ring);
        }
    return layer;
}

}  // namespace

Image emblemMask() {
    Image coverage = emblemCoverage(0.02f);
    Image mask(pictureSize, pictureSize);
    for (std::size_t i = 0; i < mask.pixels.size(); ++i) {
        // Full coverage becomes 0, which blacks out the frame; uncovered pixels stay 1 and leave
        // it unchanged.
        float keep = 1 - clamp01(coverage.pixels[i].r);
        mask.pixels[i] = {keep, keep, keep};
    }
    return mask;
}

Image emblemPicture() {
    // Without growth the emblem is smaller than the hole in the mask, which leaves the dark
    // outline around it.
    Image coverage = emblemCoverage(0.0f);
    Image picture(pictureSize, pictureSize);
    for (int y = 0; y < pictureSize; ++y)
        for (int x = 0; x < pictureSize; ++x) {
            float u = (x + 0.5f) / pictureSize - 0.5f;
            float v = (y + 0.5f) / pictureSize - 0.5f;
            float turn = (std::atan2(v, u) + pi) / (2 * pi);
            // The sine has the same value at turn 0 and 1, so the ring's colour closes without a
            // seam.
            Rgb colour = mix(rgb255(255, 150, 40), rgb255(240, 40, 160), 0.5f + 0.5f * std::sin(turn * 2 * pi));
            // The ring starts at about 0.33, so this radius recolours the letters and leaves the
            // ring alone.
            if (std::hypot(u, v) < 0.32f) colour = mix(rgb255(230, 250, 255), rgb255(80, 200, 255), v + 0.5f);
            // Uncovered pixels become black, which changes nothing when the picture is added.
            picture.at(x, y) = colour * clamp01(coverage.at(x, y).r);
        }
    return picture;
}
