/*
 * Turns an ImportedWorld into one run of bytes and back, so that it can pass between two
 * processes. The bytes hold a magic line, two one-byte flags, the world's text, a picture count,
 * then a name and the JPEG data for each picture, with every text led by its length. Nothing in
 * the bytes names a field, so packImported and unpackImported must go through them in the same
 * order.
 */
#include "tools/h7/import/imported_world.h"

#include <cstdint>

namespace {

constexpr char magic[] = "h7 imported world 1\n";

// Eight bytes, lowest first, whatever the width of size_t: 300 becomes 2C 01 and six zero bytes,
// which Reader::size joins again from the top byte down.
void putSize(std::string& out, size_t size) {
    for (int shift = 0; shift < 64; shift += 8) out += char(uint64_t(size) >> shift & 0xFF);
}

void putText(std::string& out, const std::string& text) {
    putSize(out, text.size());
    out += text;
}

class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes(bytes) {}

    bool size(size_t& value) {
        if (bytes.size() - at < 8) return false;
        uint64_t read = 0;
        for (int i = 7; i >= 0; --i) read = read << 8 | uint8_t(bytes[at + size_t(i)]);
        at += 8;
        value = size_t(read);
        return true;
    }
    bool text(std::string& value) {
        size_t length = 0;
        // Compared with the bytes left, because at + length could wrap round for a huge length and
        // pass.
        if (!size(length) || length > bytes.size() - at) return false;
        value = bytes.substr(at, length);
        at += length;
        return true;
    }
    bool flag(bool& value) {
        if (at == bytes.size()) return false;
        value = bytes[at++] == 1;
        return true;
    }
    bool atEnd() const { return at == bytes.size(); }

private:
    const std::string& bytes;
    // Starts just past the magic, whose sizeof also counts the closing zero. The magic must have
    // been compared first: with fewer bytes than that, bytes.size() - at would wrap.
    size_t at = sizeof magic - 1;
};

bool plainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

std::string packImported(const ImportedWorld& imported) {
    std::string out = magic;
    out += char(imported.addedCamera);
    out += char(imported.addedLight);
    putText(out, imported.world);
    putSize(out, imported.pictures.size());
    for (const ImportedPicture& picture : imported.pictures) {
        putText(out, picture.fileName);
        putText(out, picture.jpeg);
    }
    return out;
}

bool unpackImported(const std::string& bytes, ImportedWorld& imported, std::string& error) {
    imported = {};
    error = "the import handed back damaged data";
    if (bytes.compare(0, sizeof magic - 1, magic) != 0) return false;
    Reader reader(bytes);
    size_t pictures = 0;
    if (!reader.flag(imported.addedCamera) || !reader.flag(imported.addedLight) || !reader.text(imported.world) ||
        !reader.size(pictures))
        return false;
    // The count reserves no memory: one larger than the data fails at the first picture that
    // cannot be read.
    for (size_t i = 0; i < pictures; ++i) {
        ImportedPicture picture;
        if (!reader.text(picture.fileName) || !reader.text(picture.jpeg)) return false;
        if (!plainFileName(picture.fileName)) {
            error = "the import handed back a picture named '" + picture.fileName + "', not a plain file name";
            return false;
        }
        imported.pictures.push_back(std::move(picture));
    }
    if (!reader.atEnd()) return false;
    error.clear();
    return true;
}
