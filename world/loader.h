// World files: a flat little-endian sequence of chunks, each a uint32
// identifier and a payload whose layout the identifier fixes.
//
// Memory: reading a file of S bytes allocates at most 144 * S + 1 MiB for
// the world, whatever the bytes (every array and map is paid for from that
// budget before it is made, and what a replaced array took stays spent, so
// the time spent is bounded alike), plus the file's S bytes for loadWorld.
// A count that would go over it ends the load as damaged. The multiple is
// the largest element per smallest record that makes it (a 572-byte texture
// map for a 4-byte chunk), so every file whose elements are backed by their
// records fits; the constant pays for elements announced but left unopened.
#pragma once
#include "platform/load_result.h"

#include <cstddef>
#include <cstdint>

struct AnimationTrack;
struct Line;
struct World;
struct WorldFile;

// A world's result gives the whole message as its detail: "file not found:
// FILE" when the file's bytes could not be had (whatever the reason), or
// "world file damaged: FILE: WHAT at byte N".

// Reads fileName into world and prepares it for drawing. When it could not
// be read or turned out damaged, the world keeps its construction defaults
// and a message box says why. It is readWorldFile followed by the upload of
// the maps' textures.
LoadResult loadWorld(World& world, const char* fileName);

// The reading half of loadWorld: the file's chunks into world, scaled to its
// extent. No OpenGL, no message box.
LoadResult readWorldFile(World& world, const char* fileName);

// Reads the chunks of a world file already in memory, with the checks of
// loadWorld but without its message box and post-load steps; a damaged
// world has its construction defaults. fileName only names the file.
LoadResult readWorldBytes(World& world, const unsigned char* bytes, size_t size, const char* fileName);

// One file being read into a world, and where the reading stands: the line
// and track that the next point or sample chunk fills, the elements that the
// next element chunks address, the map that the next map chunks fill. It
// lives only while the file is read; the world keeps none of it.
struct WorldReader {
    WorldReader(World& world, WorldFile& file) : world(world), file(file) {}

    World& world;
    WorldFile& file;
    Line* currentLine = nullptr;
    AnimationTrack* currentTrack = nullptr;
    int32_t currentCamera = -1;
    int32_t currentMaterial = -1;
    int32_t currentShape = -1;
    int32_t currentLineIndex = -1;
    int32_t currentLight = -1;
    int32_t currentBody = -1;
    bool mapTargetDiffuse = false;
    bool mapTargetReflection = false;
};

// Reads and applies one chunk of reader.file: 1 for a known chunk, -1 at the
// end of the file, for identifier 0, for an unknown identifier (each of which
// consumes just its four bytes) and once the file has proved damaged.
int32_t readChunk(WorldReader& reader);
