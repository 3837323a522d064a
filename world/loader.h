// World files: a flat little-endian sequence of chunks, each a uint32
// identifier and a payload whose layout the identifier fixes.
//
// Memory: reading a file of S bytes allocates at most 144 * S + 1 MiB for
// the world, whatever the bytes (every array and map is paid for from that
// budget before it is made, and what a replaced array took stays spent, so
// the time spent is bounded alike), plus a 1 MiB read buffer for loadWorld.
// A count that would go over it ends the load as damaged. The multiple is
// the largest element per smallest record that makes it (a 572-byte texture
// map for a 4-byte chunk), so every file whose elements are backed by their
// records fits; the constant pays for elements announced but left unopened.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct World;

// Reads fileName into world and prepares it for drawing: 1 when read, -1
// when it could not be opened or turned out damaged (the world then keeps
// its construction defaults; a message box says why). It is readWorldFile
// followed by the upload of the maps' textures.
int32_t loadWorld(World& world, const char* fileName);

// The reading half of loadWorld: the file's chunks into world, scaled to its
// extent. No OpenGL, no message box: returns what went wrong ("file not
// found: FILE" or "world file damaged: FILE: WHAT at byte N"), or an empty
// text for a sound file.
std::string readWorldFile(World& world, const char* fileName);

// Reads the chunks of a world file already in memory, with the checks of
// loadWorld but without its message box and post-load steps. Returns what
// was damaged ("world file damaged: FILE: WHAT at byte N"; the world then has
// its construction defaults) or an empty text for a sound file. fileName
// only names the file in that text.
std::string readWorldBytes(World& world, const unsigned char* bytes, size_t size, const char* fileName);

// Reads and applies one chunk from world.file: 1 for a known chunk, -1 at the
// end of the file, for identifier 0, for an unknown identifier (each of which
// consumes just its four bytes) and once the file has proved damaged.
int32_t readChunk(World& world);
