// The scene script language in one table: every keyword with its line format,
// what the counting pass counts it as, the event it becomes and what each of
// its values is. The loader's counting and reading, the timeline player's
// index checks and the h7 tool's checker all read this table.
#pragma once
#include <cstdint>

// What a timeline event does (TimelineEvent::code): multiples of ten grouped
// by hundreds. 0 is an empty slot.
enum class EventCode : int32_t {
    none = 0,
    playScene = 100,
    useCamera = 200,
    cameraLens = 210,
    resetAnim = 220,
    clearColor = 230,
    blurScene = 300,
    interlaceScene = 310,
    circleflash = 320,
    backgroundSun = 330,
    interpolateColor = 340,
    colorScreen = 350,
    drawFullscreenPicture = 400,
    drawPicture = 410,
    resetCircleSpekakel = 500,
    drawCircleSpektakel = 550,
    resetLineSpekakel = 560,
    drawLineSpektakel = 570,
};

// What a line declares at once, rather than filling a timeline slot.
enum class Declares : uint8_t {
    nothing,      // an event line
    scene,        // createScene: loads a world
    image,        // loadImage
    maskedImage,  // loadMaskedImage
    colour,       // createColorRGB
    tag,          // configureTag: sets a world's reveal; takes a slot and leaves it empty
    // Authoring lines: facts about the show for the player's end and the
    // tools (script/authoring.h); nothing is drawn for them. An older player
    // drops them as lines without a keyword.
    showEnd,  // endShow
    tempo,    // tempo
    marker,   // marker
};

// What one value of a line means.
enum class Role : uint8_t {
    other,      // a number with no further meaning to the checks
    world,      // index into the worlds
    image,      // index into the images
    colour,     // index into the script colours
    camera,     // camera number of the line's world
    start,      // start of the event's window, seconds
    end,        // end of the window, seconds (excluded)
    moment,     // a one-shot event's time: the window is [t, t + 1)
    worldFile,  // a world file to load
    imageFile,  // a JPEG image to load
    count,      // number of spectacle elements, clamped to the pool
    layers,     // number of blur layers, clamped to blurLayerLimit
};

// Where an event line puts one value.
enum class Field : uint8_t { none, scene, param1, param2, param3, start, end, value1, value2, value3, value4 };

struct KeywordValue {
    Role role;
    Field field;
};

constexpr int maxKeywordValues = 6;

struct Keyword {
    const char* name;
    // scanf-style: the leading "%s" takes the keyword token, a later "%s" a
    // file name, "%i" an integer, "%f" a number; a blank matches any run of
    // white space and ":" a colon.
    const char* format;
    Declares declares;
    EventCode code;  // none for declarations
    bool oneShot;    // runs once, in the first frame of its one-second window
    int valueCount;
    KeywordValue values[maxKeywordValues];
    // How many of the last values a line may leave out (their defaults are
    // the reader's): a line that stops earlier is missing values.
    int optionalValues = 0;

    bool authoring() const { return declares >= Declares::showEnd; }
};

// Case-sensitive: the keyword that `text` begins with, or null. No keyword
// is the beginning of another, so at most one matches.
const Keyword* findKeyword(const char* text);

// The keyword whose lines become events of this code, or null (none, or a
// code of no keyword).
const Keyword* keywordOf(EventCode code);

// The table, in the order the script format lists the keywords.
extern const Keyword keywords[];
extern const int keywordCount;

// The counting pass sizes the arrays: createScene lines count worlds,
// loadImage and loadMaskedImage lines images, createColorRGB lines colours,
// and every other line (configureTag and lines without a keyword included)
// an event slot.
// Authoring lines count as nothing.
enum class Counted : uint8_t { scene, image, colour, event, nothing };
Counted countedAs(const Keyword* keyword);
