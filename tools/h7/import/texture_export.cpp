// Decoding with stb_image (PNG, TGA, BMP, JPEG, GIF, PSD, ...), written again
// with stb_image_write: a JPEG of the model is re-encoded too, so that every
// picture is a baseline JPEG within the player's size limit.
#include "tools/h7/import/texture_export.h"

#include "platform/jpeg.h"
#include "world/material.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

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

std::string sizeProblem(int width, int height) {
    if (width <= platform::jpegSideLimit && height <= platform::jpegSideLimit) return "";
    return "is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than the player's " +
           std::to_string(platform::jpegSideLimit);
}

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

// The size comes from the header first: a small file may announce a picture
// of gigabytes, which is refused before it is decoded.
Picture decodeFile(const fs::path& path) {
    int width = 0, height = 0, channels = 0;
    Picture refused;
    if (!stbi_info(path.c_str(), &width, &height, &channels))
        refused.problem = std::string("cannot be decoded (") + stbi_failure_reason() + ")";
    else
        refused.problem = sizeProblem(width, height);
    if (!refused.problem.empty()) return refused;
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
    return takeDecoded(pixels, width, height);
}

// mHeight 0 means the texture holds a compressed file of mWidth bytes;
// otherwise mWidth x mHeight texels in BGRA order.
Picture decodeEmbedded(const aiTexture& texture) {
    Picture picture;
    if (texture.mHeight == 0) {
        int width = 0, height = 0, channels = 0;
        const auto* bytes = reinterpret_cast<const stbi_uc*>(texture.pcData);
        const int size = int(texture.mWidth);
        if (!stbi_info_from_memory(bytes, size, &width, &height, &channels))
            picture.problem = std::string("cannot be decoded (") + stbi_failure_reason() + ")";
        else
            picture.problem = sizeProblem(width, height);
        if (!picture.problem.empty()) return picture;
        unsigned char* pixels = stbi_load_from_memory(bytes, size, &width, &height, &channels, 3);
        return takeDecoded(pixels, width, height);
    }
    picture.problem = sizeProblem(int(std::min(texture.mWidth, 1u << 30)), int(std::min(texture.mHeight, 1u << 30)));
    if (!picture.problem.empty()) return picture;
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

// Letters, digits, '-' and '_' of a name; the rest becomes '_'.
std::string plainName(const std::string& name) {
    std::string plain;
    for (char c : name) plain += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
    return plain.empty() ? "texture" : plain;
}

fs::path resolvedPath(const fs::path& path) {
    std::error_code error;
    const fs::path real = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? fs::path() : real;
}

class TextureExport {
public:
    TextureExport(const aiScene& scene, const TexturePlaces& places) : scene(scene), places(places) {
        inputs.insert(resolvedPath(places.folders.model()));
    }

    // Finds every material's texture file first, so that no picture is
    // named over a file the model is made of.
    void locate(const aiMaterial& material);
    // The world's name for the material's diffuse map, or "".
    std::string mapOf(const aiMaterial& material);
    std::vector<ImportedPicture> pictures;

private:
    struct Source {
        const aiTexture* embedded = nullptr;
        fs::path file;  // empty for an embedded one, or when refused or missing
    };
    static bool diffuseName(const aiMaterial& material, std::string& name);
    std::string convert(const std::string& name);
    fs::path freePictureFile(const std::string& stem);
    void warn(const std::string& name, const std::string& problem) const {
        std::fprintf(stderr, "h7: %s: texture '%s' %s: its material is drawn without it\n",
                     places.folders.model().c_str(), name.c_str(), problem.c_str());
    }

    const aiScene& scene;
    const TexturePlaces& places;
    std::map<std::string, Source> sources;          // by the model's texture name
    std::set<fs::path> inputs;                      // the files read, links resolved
    std::map<std::string, std::string> worldNames;  // by the model's texture name
    std::map<std::string, int> usedStems;
};

bool TextureExport::diffuseName(const aiMaterial& material, std::string& name) {
    aiString texture;
    if (material.GetTexture(aiTextureType_DIFFUSE, 0, &texture) != AI_SUCCESS &&
        material.GetTexture(aiTextureType_BASE_COLOR, 0, &texture) != AI_SUCCESS)
        return false;
    name = texture.C_Str();
    return !name.empty();
}

void TextureExport::locate(const aiMaterial& material) {
    std::string name;
    if (!diffuseName(material, name) || sources.count(name)) return;
    Source source;
    source.embedded = scene.GetEmbeddedTexture(name.c_str());
    std::string refused;
    if (!source.embedded) source.file = places.folders.findTexture(name, refused);
    if (!source.embedded && source.file.empty()) warn(name, refused.empty() ? "is not found" : refused);
    if (!source.file.empty()) inputs.insert(resolvedPath(source.file));
    sources.emplace(name, source);
}

std::string TextureExport::mapOf(const aiMaterial& material) {
    std::string name;
    if (!diffuseName(material, name)) return "";
    auto known = worldNames.find(name);
    if (known == worldNames.end()) known = worldNames.emplace(name, convert(name)).first;
    return known->second;
}

std::string TextureExport::convert(const std::string& name) {
    const Source& source = sources.at(name);
    Picture picture;
    std::string stem;
    if (source.embedded) {
        picture = decodeEmbedded(*source.embedded);
        const std::string own = source.embedded->mFilename.C_Str();
        stem = own.empty() ? "embedded" + name.substr(name[0] == '*' ? 1 : 0) : fs::path(own).stem().string();
    } else if (source.file.empty()) {
        return "";
    } else {
        picture = decodeFile(source.file);
        stem = source.file.stem().string();
    }
    if (!picture.problem.empty()) {
        warn(name, picture.problem);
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
    const auto append = [](void* into, void* data, int size) {
        static_cast<std::string*>(into)->append(static_cast<const char*>(data), size_t(size));
    };
    if (!stbi_write_jpg_to_func(append, &encoded, picture.width, picture.height, 3, picture.rgb.data(), jpegQuality)) {
        warn(name, "cannot be encoded as a JPEG");
        return "";
    }
    pictures.push_back({jpeg.filename().string(), std::move(encoded)});
    return worldName.generic_string();
}

// WORLD_STEM.jpg beside the world, numbered when two textures share a stem
// or the name is a file the model is made of.
fs::path TextureExport::freePictureFile(const std::string& stem) {
    const fs::path world(places.world);
    const std::string file = world.stem().string() + "_" + plainName(stem);
    for (;;) {
        const int uses = ++usedStems[lowerCase(file)];
        const fs::path candidate = world.parent_path() / (file + (uses > 1 ? "_" + std::to_string(uses) : "") + ".jpg");
        if (!inputs.count(resolvedPath(candidate))) return candidate;
    }
}

}  // namespace

ExportedTextures exportTextures(const aiScene& scene, const TexturePlaces& places) {
    TextureExport textures(scene, places);
    for (unsigned i = 0; i < scene.mNumMaterials; ++i) textures.locate(*scene.mMaterials[i]);
    ExportedTextures exported;
    for (unsigned i = 0; i < scene.mNumMaterials; ++i) exported.maps.push_back(textures.mapOf(*scene.mMaterials[i]));
    exported.pictures = std::move(textures.pictures);
    return exported;
}
