/*
 * Holds the script language as data and answers three questions about it: which keyword a line
 * begins with, which keyword belongs to an event code, and what a line counts as. Each row gives
 * its values in the order they stand on the line, so format, value count and value list have to
 * change together. A row either has an event code and fields to fill, or declares something and
 * has EventCode::none. The lookups go through the table from the top and return pointers into it,
 * which stay valid for the whole run.
 */
#include "script/keywords.h"

#include <cstring>

namespace {

// For values that go into no event slot. Code that handles a declaration finds them by their
// position in the row, so reordering them here changes what that code reads. Places after the
// listed values, up to maxKeywordValues, are zero-filled, which reads as Role::other and
// Field::none; valueCount tells where the real ones end.
constexpr KeywordValue declared(Role role) { return {role, Field::none}; }
constexpr KeywordValue into(Role role, Field field) { return {role, field}; }

// For events whose line writes out both ends of the window. One-shot lines that give a time use
// Role::moment with Field::start instead, and have no value for the end.
constexpr KeywordValue windowStart = into(Role::start, Field::start);
constexpr KeywordValue windowEnd = into(Role::end, Field::end);
// Role::other means that the number gets no index check or clamping by role.
constexpr KeywordValue number(Field field) { return into(Role::other, field); }

}  // namespace

// The spellings ("Spekakel", "Spektakel", "circleflash") are the script
// format's own.
const Keyword keywords[] = {
    {"createScene", "%s %i %s", Declares::scene, EventCode::none, false, 2,
     {declared(Role::world), declared(Role::worldFile)}},
    {"loadImage", "%s %i %s", Declares::image, EventCode::none, false, 2,
     {declared(Role::image), declared(Role::imageFile)}},
    {"loadMaskedImage", "%s %i %s %s", Declares::maskedImage, EventCode::none, false, 3,
     {declared(Role::image), declared(Role::imageFile), declared(Role::imageFile)}},
    {"createColorRGB", "%s %i : %i %i %i", Declares::colour, EventCode::none, false, 4,
     {declared(Role::colour), declared(Role::other), declared(Role::other), declared(Role::other)}},
    {"configureTag", "%s %i %i : %f %f %f", Declares::tag, EventCode::none, false, 5,
     {declared(Role::world), declared(Role::other), declared(Role::other), declared(Role::other),
      declared(Role::other)}},
    {"playScene", "%s %i %f %f", Declares::nothing, EventCode::playScene, false, 3,
     {into(Role::world, Field::scene), windowStart, windowEnd}},
    {"useCamera", "%s %i %i %f", Declares::nothing, EventCode::useCamera, true, 3,
     {into(Role::world, Field::scene), into(Role::camera, Field::param1), into(Role::moment, Field::start)}},
    {"cameraLens", "%s %f %f %f %f", Declares::nothing, EventCode::cameraLens, true, 4,
     {number(Field::value1), number(Field::value2), number(Field::value3), number(Field::value4)}},
    {"resetAnim", "%s %i %f", Declares::nothing, EventCode::resetAnim, true, 2,
     {into(Role::world, Field::scene), into(Role::moment, Field::start)}},
    {"clearColor", "%s %f %f %f %f ", Declares::nothing, EventCode::clearColor, true, 4,
     {into(Role::moment, Field::start), number(Field::value1), number(Field::value2), number(Field::value3)}},
    {"blurScene", "%s %i %f %f", Declares::nothing, EventCode::blurScene, false, 3,
     {into(Role::layers, Field::param1), windowStart, windowEnd}},
    {"interlaceScene", "%s %f %f : %f %f", Declares::nothing, EventCode::interlaceScene, false, 4,
     {windowStart, windowEnd, number(Field::value1), number(Field::value2)}},
    {"circleflash", "%s %f %f : %f %f", Declares::nothing, EventCode::circleflash, false, 4,
     {windowStart, windowEnd, number(Field::value1), number(Field::value2)}},
    {"backgroundSun", "%s %f %f : %i %i : %f", Declares::nothing, EventCode::backgroundSun, false, 5,
     {windowStart, windowEnd, into(Role::colour, Field::param1), into(Role::colour, Field::param2),
      number(Field::value1)}},
    {"interpolateColor", "%s %i : %i %i : %f %f", Declares::nothing, EventCode::interpolateColor, false, 5,
     {into(Role::colour, Field::param1), into(Role::colour, Field::param2), into(Role::colour, Field::param3),
      windowStart, windowEnd}},
    {"colorScreen", "%s %i %f %f %f", Declares::nothing, EventCode::colorScreen, false, 4,
     {into(Role::colour, Field::param1), number(Field::value1), windowStart, windowEnd}},
    {"drawFullscreenPicture", "%s %i %f %f", Declares::nothing, EventCode::drawFullscreenPicture, false, 3,
     {into(Role::image, Field::param1), windowStart, windowEnd}},
    {"drawPicture", "%s %i %f %f", Declares::nothing, EventCode::drawPicture, false, 3,
     {into(Role::image, Field::param1), windowStart, windowEnd}},
    {"resetCircleSpekakel", "%s %f %f %f %f", Declares::nothing, EventCode::resetCircleSpekakel, true, 4,
     {into(Role::moment, Field::start), number(Field::value1), number(Field::value2), number(Field::value3)}},
    {"drawCircleSpektakel", "%s %f %f %i %i %f", Declares::nothing, EventCode::drawCircleSpektakel, false, 5,
     {windowStart, windowEnd, into(Role::count, Field::param1), into(Role::colour, Field::param2),
      number(Field::value1)}},
    {"resetLineSpekakel", "%s %f %f %f %f", Declares::nothing, EventCode::resetLineSpekakel, true, 4,
     {into(Role::moment, Field::start), number(Field::value1), number(Field::value2), number(Field::value3)}},
    {"drawLineSpektakel", "%s %f %f %i %i %f", Declares::nothing, EventCode::drawLineSpektakel, false, 5,
     {windowStart, windowEnd, into(Role::count, Field::param1), into(Role::colour, Field::param2),
      number(Field::value1)}},
    {"endShow", "%s %f", Declares::showEnd, EventCode::none, false, 1, {declared(Role::other)}},
    {"tempo", "%s %f %i %f", Declares::tempo, EventCode::none, false, 3,
     {declared(Role::other), declared(Role::other), declared(Role::other)}, 2},
    {"marker", "%s %f %s", Declares::marker, EventCode::none, false, 2, {declared(Role::other), declared(Role::other)}},
};

// Computed here because the header declares the array without a size, so sizeof cannot be used on
// it in other files.
const int keywordCount = int(sizeof keywords / sizeof keywords[0]);

// Compares just the length of the keyword, so whatever follows it on the line is ignored: a line
// starting with "playScene 0 10 20" finds playScene. The match starts at the first character, so a
// line indented by a blank finds nothing.
const Keyword* findKeyword(const char* text) {
    for (const Keyword& keyword : keywords)
        if (std::strncmp(text, keyword.name, std::strlen(keyword.name)) == 0) return &keyword;
    return nullptr;
}

const Keyword* keywordOf(EventCode code) {
    // Declaration rows carry EventCode::none too. Without this test the search would return
    // createScene, the first row, instead of null.
    if (code == EventCode::none) return nullptr;
    for (const Keyword& keyword : keywords)
        if (keyword.code == code) return &keyword;
    return nullptr;
}

Counted countedAs(const Keyword* keyword) {
    // A null keyword is treated like an event line and ends in the default case, so a line without
    // a keyword still counts for a slot. Declares::tag gets there as well, which gives
    // configureTag its slot.
    switch (keyword ? keyword->declares : Declares::nothing) {
    case Declares::scene: return Counted::scene;
    case Declares::image:
    case Declares::maskedImage: return Counted::image;
    case Declares::colour: return Counted::colour;
    case Declares::showEnd:
    case Declares::tempo:
    case Declares::marker: return Counted::nothing;
    default: return Counted::event;
    }
}
