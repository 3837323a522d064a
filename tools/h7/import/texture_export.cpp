// Decoding with stb_image (PNG, TGA, BMP, JPEG, GIF, PSD, ...), written again
// with stb_image_write: a JPEG of the model is re-encoded too, so that every
// picture is a baseline JPEG within the player's size limit.
#include "tools/h7/import/texture_export.h"

#include "platform/file_write.h"
#include "platform/jpeg.h"
#include "platform/windows_path.h"
#include "world/material.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

constexpr int jpegQuality = 90;
constexpr size_t worldNameLimit = mapFileNameSize - 1;  // with its terminating zero

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    std::string problem;  // why there are no pixels
};

Picture takeDecoded(unsigned char* pixels, int width, int height) {
    Picture picture;
    if (!pixels) {
        picture.problem = std::string("cannot be decoded (") + stbi_failure_reason() + ")";
        return picture;
    }
    picture.width = width;
    picture.height = height;
    picture.rgb.assign(pixels, pixels + size_t(width) * size_t(height) * 3);
    stbi_image_free(pixels);
    return picture;
}

Picture decodeFile(const fs::path& path) {
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
    return takeDecoded(pixels, width, height);
}

// mHeight 0 means the texture holds a compressed file of mWidth bytes;
// otherwise mWidth x mHeight texels in BGRA order.
Picture decodeEmbedded(const aiTexture& texture) {
    if (texture.mHeight == 0) {
        int width = 0, height = 0, channels = 0;
        const auto* bytes = reinterpret_cast<const stbi_uc*>(texture.pcData);
        unsigned char* pixels = stbi_load_from_memory(bytes, int(texture.mWidth), &width, &height, &channels, 3);
        return takeDecoded(pixels, width, height);
    }
    Picture picture;
    picture.width = int(texture.mWidth);
    picture.height = int(texture.mHeight);
    const size_t count = size_t(texture.mWidth) * texture.mHeight;
    picture.rgb.resize(count * 3);
    for (size_t i = 0; i < count; ++i) {
        picture.rgb[i * 3 + 0] = texture.pcData[i].r;
        picture.rgb[i * 3 + 1] = texture.pcData[i].g;
        picture.rgb[i * 3 + 2] = texture.pcData[i].b;
    }
    return picture;
}

std::string lowerCase(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The regular file at `path` as Windows would find it (backslashes, another
// letter case; the first match in byte order), or empty.
fs::path existingFile(const fs::path& path) {
    const platform::ResolvedPath resolved = platform::resolveWindowsPath(path.string());
    const bool matched = resolved.match != platform::PathMatch::missing &&
                         resolved.match != platform::PathMatch::tooManyEntries;
    std::error_code error;
    return matched && fs::is_regular_file(resolved.path, error) ? fs::path(resolved.path) : fs::path();
}

// Texture names are written on other machines: backslashes, absolute paths of
// the author's disk, another letter case. Tried in turn: the name as an
// absolute path, beside the model, and its last component beside the model.
fs::path findTexture(fs::path modelDirectory, const std::string& name) {
    if (modelDirectory.empty()) modelDirectory = ".";
    const fs::path named(platform::withSlashes(name));
    fs::path found;
    if (named.is_absolute()) found = existingFile(named);
    if (found.empty()) found = existingFile(modelDirectory / named.relative_path());
    if (found.empty()) found = existingFile(modelDirectory / named.filename());
    return found;
}

// Letters, digits, '-' and '_' of a name; the rest becomes '_'.
std::string plainName(const std::string& name) {
    std::string plain;
    for (char c : name) plain += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
    return plain.empty() ? "texture" : plain;
}

class TextureExport {
public:
    TextureExport(const aiScene& scene, const TexturePlaces& places) : scene(scene), places(places) {}

    // The world's name for the material's diffuse map, or "".
    std::string mapOf(const aiMaterial& material);
    int converted = 0;

private:
    std::string convert(const std::string& name);
    fs::path freePictureFile(const std::string& stem);
    void warn(const std::string& name, const std::string& problem) const {
        std::fprintf(stderr, "h7: %s: texture '%s' %s: its material is drawn without it\n", places.model.c_str(),
                     name.c_str(), problem.c_str());
    }

    const aiScene& scene;
    const TexturePlaces& places;
    std::map<std::string, std::string> worldNames;  // by the model's texture name
    std::map<std::string, int> usedStems;
};

std::string TextureExport::mapOf(const aiMaterial& material) {
    aiString texture;
    if (material.GetTexture(aiTextureType_DIFFUSE, 0, &texture) != AI_SUCCESS &&
        material.GetTexture(aiTextureType_BASE_COLOR, 0, &texture) != AI_SUCCESS)
        return "";
    const std::string name = texture.C_Str();
    if (name.empty()) return "";
    auto known = worldNames.find(name);
    if (known == worldNames.end()) known = worldNames.emplace(name, convert(name)).first;
    return known->second;
}

std::string TextureExport::convert(const std::string& name) {
    Picture picture;
    std::string stem;
    if (const aiTexture* embedded = scene.GetEmbeddedTexture(name.c_str())) {
        picture = decodeEmbedded(*embedded);
        const std::string own = embedded->mFilename.C_Str();
        stem = own.empty() ? "embedded" + name.substr(name[0] == '*' ? 1 : 0) : fs::path(own).stem().string();
    } else {
        const fs::path file = findTexture(fs::path(places.model).parent_path(), name);
        if (file.empty()) {
            warn(name, "is not found");
            return "";
        }
        picture = decodeFile(file);
        stem = file.stem().string();
    }
    if (!picture.problem.empty()) {
        warn(name, picture.problem);
        return "";
    }
    if (picture.width > platform::jpegSideLimit || picture.height > platform::jpegSideLimit) {
        warn(name, "is " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                       " pixels, more than the player's " + std::to_string(platform::jpegSideLimit));
        return "";
    }
    const fs::path jpeg = freePictureFile(stem);
    std::error_code error;
    fs::path worldName = fs::relative(fs::absolute(jpeg), fs::absolute(places.directory), error);
    if (error || worldName.empty()) worldName = fs::absolute(jpeg);
    if (worldName.generic_string().size() > worldNameLimit) {
        warn(name, "gets a path longer than a world keeps (" + worldName.generic_string() + ")");
        return "";
    }
    std::string encoded;
    std::string failure;
    const auto append = [](void* into, void* data, int size) {
        static_cast<std::string*>(into)->append(static_cast<const char*>(data), size_t(size));
    };
    if (!stbi_write_jpg_to_func(append, &encoded, picture.width, picture.height, 3, picture.rgb.data(), jpegQuality)) {
        warn(name, "cannot be encoded as a JPEG");
        return "";
    }
    // Whole or not at all: a full disk leaves no part of a picture.
    if (!platform::writeWholeFile(jpeg.string().c_str(), {encoded}, failure)) {
        warn(name, "cannot be written as " + jpeg.string() + ": " + failure);
        return "";
    }
    ++converted;
    return worldName.generic_string();
}

// WORLD_STEM.jpg beside the world, numbered when two textures share a stem.
fs::path TextureExport::freePictureFile(const std::string& stem) {
    const fs::path world(places.world);
    std::string file = world.stem().string() + "_" + plainName(stem);
    const int uses = ++usedStems[lowerCase(file)];
    if (uses > 1) file += "_" + std::to_string(uses);
    return world.parent_path() / (file + ".jpg");
}

}  // namespace

std::vector<std::string> exportTextures(const aiScene& scene, const TexturePlaces& places, int& converted) {
    TextureExport textures(scene, places);
    std::vector<std::string> maps;
    for (unsigned i = 0; i < scene.mNumMaterials; ++i) maps.push_back(textures.mapOf(*scene.mMaterials[i]));
    converted = textures.converted;
    return maps;
}
