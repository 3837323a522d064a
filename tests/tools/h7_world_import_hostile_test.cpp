// h7 world import on models made to reach beyond their folder: geometry
// buffers, textures and material libraries named by "..", by an absolute
// path, by a URL or through a symbolic link out, in glTF, OBJ and 3DS; then
// the import's child trying itself what its confinement forbids; and models
// whose numbers or pictures are too large. Each row checks the status, the
// message, that nothing of the folder outside came into the world or its
// pictures, and that no file of the author's changed.
#include "platform/process.h"
#include "support/folder_snapshot.h"
#include "support/temp_dir.h"
#include "tools/h7_run.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <zlib.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The outside folder's geometry: a triangle whose numbers show in a world
// made of it (the writer keeps a body's vertices as the model gives them).
const float secretVertices[] = {0.0f, 0.0f, 0.0f, 7.654321f, 0.0f, 0.0f, 0.0f, 7.654321f, 0.0f};
// The bytes of one float, 7.654321, and not the whole array: they can be found in a written file
// whatever the writer puts between one vertex and the next.
const std::string secretVertexBytes(reinterpret_cast<const char*>(&secretVertices[3]), sizeof(float));
// Nine floats, 36 bytes: the positions of a harmless triangle with sides of length 1. Followed by
// `textureCoordinates` it makes the 60 bytes that gltf() declares for its buffer.
const std::string insideBuffer = [] {
    const float triangle[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    return std::string(reinterpret_cast<const char*>(triangle), sizeof triangle);
}();

// Encodes three bytes at a time as four digits of six bits. Bytes missing at the end count as zero
// bits and their digits become '='. The single byte "M" (0x4D) gives n = 0x4D0000, digits 19 and
// 16, so "TQ==".
std::string base64(const std::string& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The cast through uint8_t must come first: where char is signed, a byte of 0x80 or more
        // would otherwise widen to a negative number and set the bits of its neighbours.
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 2]));
        out += digits[n >> 18 & 63];
        out += digits[n >> 12 & 63];
        out += i + 1 < bytes.size() ? digits[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

// A glTF triangle whose buffer is at `bufferUri` and, when `imageUri` is
// given, whose material's base colour is the picture there.
std::string gltf(const std::string& bufferUri, const std::string& imageUri = "") {
    // The first piece stops inside the primitive, right after its attributes, so that the next
    // statement can either close it or add a material first. Both URIs go into the JSON as they
    // are, so a caller must not pass a quote or a backslash.
    std::string text = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1})";
    // Without an image the primitive, the mesh and the list of meshes are simply closed. With one,
    // the material is added and the chain from material to texture to image ends at `imageUri`.
    text += imageUri.empty() ? "}]}],\n" : R"(, "material": 0}]}],
  "materials": [{"pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}],
  "textures": [{"source": 0}], "images": [{"uri": ")" + imageUri + "\"}],\n";
    // The layout is fixed: 36 bytes of positions, then 24 of texture coordinates, 60 in all.
    // Whatever `bufferUri` names must have that shape. The maximum of 8 covers the outside
    // triangle (7.654321) as well as the inside one.
    return text + R"(  "buffers": [{"byteLength": 60, "uri": ")" + bufferUri + R"("}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 24}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [8, 8, 0]},
                {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC2"}]})";
}

// A buffer carried in the URI itself needs no file, so a case built with it can fail only on what
// else the model names.
std::string embedded(const std::string& bytes) { return "data:application/octet-stream;base64," + base64(bytes); }

// Three pairs of floats, 24 bytes, one pair for each corner of the triangle; gltf() expects them
// from byte 36 on.
const std::string textureCoordinates = [] {
    const float uv[] = {0, 0, 1, 0, 0, 1};
    return std::string(reinterpret_cast<const char*>(uv), sizeof uv);
}();

// A 3DS file of one textured triangle whose map is named `texture`.
std::string threeDs(const std::string& texture) {
    // A chunk is a 2-byte id, a 4-byte length and the body, which may itself be made of chunks.
    // Numbers are copied in the machine's own byte order, and 3DS wants the low byte first, so
    // this relies on a little-endian machine.
    const auto chunk = [](uint16_t id, const std::string& body) {
        std::string out(6, '\0');
        // The length counts the 6 bytes of the header too: a body of 2 bytes is recorded as 8. A
        // reader skips from chunk to chunk by this number, so a wrong one loses all that follows.
        const uint32_t length = uint32_t(body.size() + 6);
        std::memcpy(out.data(), &id, 2);
        std::memcpy(out.data() + 2, &length, 4);
        return out + body;
    };
    const auto u16 = [](uint16_t value) { return std::string(reinterpret_cast<const char*>(&value), 2); };
    const auto floats = [](std::initializer_list<float> values) {
        std::string out;
        for (float value : values) out.append(reinterpret_cast<const char*>(&value), sizeof value);
        return out;
    };
    // The terminating zero is part of the file format and has to be added by hand, since a
    // std::string made from a literal stops before it. The same name is used in the material and
    // in the face list, which ties the two together.
    const std::string name = std::string("skin") + '\0';
    // The name of the map lies two chunks deep inside the material, again closed by a zero.
    const std::string material = chunk(0xAFFF, chunk(0xA000, name) + chunk(0xA200, chunk(0xA300, texture + '\0')));
    // Each list starts with its count: 3 positions, 3 texture coordinates, 1 face with corners 0,
    // 1 and 2. The chunk nested in the face list gives the material's name and the faces that use
    // it, here one, face 0.
    const std::string mesh = chunk(0x4100, chunk(0x4110, u16(3) + floats({0, 0, 0, 1, 0, 0, 0, 1, 0})) +
                                               chunk(0x4140, u16(3) + floats({0, 0, 1, 0, 0, 1})) +
                                               chunk(0x4120, u16(1) + u16(0) + u16(1) + u16(2) + u16(7) +
                                                                 chunk(0x4130, name + u16(1) + u16(0))));
    // The explicit length of 4 keeps the three zero bytes, at which a plain literal would end.
    return chunk(0x4D4D, chunk(0x0002, std::string("\3\0\0\0", 4)) +
                             chunk(0x3D3D, material + chunk(0x4000, std::string("tri") + '\0' + mesh)));
}

// ROOT/outside holds what must stay out (a picture, a buffer, a material
// library); ROOT/model the model; ROOT/show the presentation the world goes into.
struct Fixture {
    fs::path root;
    // Set by import(), so it is empty until the first import; messages that quote the model's path
    // can be built only after that.
    fs::path model;
    // Where import() has the world written. The folder exists from the start, so written() can
    // list it even after an import that failed.
    fs::path world;

    // Clears what an earlier run left under the same name, since an old world or picture would be
    // taken for this run's output. Names may hold spaces but no single quote, because import()
    // puts the paths between such quotes.
    explicit Fixture(const std::string& name) : root(testDirectory() + name) {
        fs::remove_all(root);
        fs::create_directories(root / "outside");
        fs::create_directories(root / "model");
        fs::create_directories(root / "show/data/worlds");
        const unsigned char secret[3] = {7, 201, 99};
        stbi_write_png((root / "outside/secret.png").c_str(), 1, 1, 3, secret, 3);
        // 36 + 24 bytes, exactly the layout gltf() describes. If the import did read this file it
        // would find a valid buffer and build the triangle, so the refusal must come from the path
        // and not from bad contents.
        writeText((root / "outside/secret.bin").string(),
                  std::string(reinterpret_cast<const char*>(secretVertices), sizeof secretVertices) + textureCoordinates);
        writeText((root / "outside/secret.mtl").string(), "newmtl secret\nKd 0.1 0.2 0.3\n");
        world = root / "show/data/worlds/w.h7w";
    }

    // Writes the model into ROOT/model, replacing one of the same name, and runs the tool on it
    // with ROOT/show as the presentation. It judges nothing: status and messages are left to the
    // caller. A fixture can be imported into more than once.
    H7Result import(const std::string& modelName, const std::string& bytes, const std::string& options = "",
                    const std::string& environment = "") {
        model = root / "model" / modelName;
        writeText(model.string(), bytes);
        return runH7("world import " + options + " -C '" + (root / "show").string() + "' '" + model.string() +
                         "' -o '" + world.string() + "'",
                     ".", environment);
    }

    // What the world and the pictures beside it hold.
    std::string written() const {
        // Pictures land in the same folder as the world, so joining every file there lets one
        // search cover both. If nothing was written the result is empty.
        std::string bytes;
        for (const fs::directory_entry& entry : fs::directory_iterator(world.parent_path()))
            bytes += readText(entry.path().string());
        return bytes;
    }
};

// One model that names something outside its folder, with the answer expected of the tool. Model
// and preparation are functions because many need the fixture's root, which is known only once the
// fixture exists.
struct ReferenceCase {
    const char* name;
    std::string modelName;
    std::function<std::string(const fs::path& root)> model;  // its bytes, given the fixture's root
    // 1 where the geometry itself is refused, as nothing can be built without it; 0 where only a
    // picture or a material library is lost and the import goes on.
    int status;
    // {model} and {root} stand for paths of the fixture; the test fills them in after the import.
    std::string said;  // a line of standard error
    // Puts files or links beside the model before the import. Cases that need none keep this empty
    // default.
    std::function<void(const fs::path& root)> prepare = [](const fs::path&) {};
};

// The relative target is resolved from the folder the link lies in, so "secret.bin" leads from
// ROOT/model to ROOT/outside/secret.bin. The link's own name looks like a plain file of the model.
void linkOut(const fs::path& root, const char* link, const char* target) {
    fs::create_symlink(fs::path("../outside") / target, root / "model" / link);
}

// Each case gets a fixture of its own, is prepared, photographed and imported. Then the messages,
// the written files and the two folders are compared with what they should be.
TEST(H7WorldImportHostile, AReferenceOutOfTheModelsFolderIsRefusedAndNothingOfItIsRead) {
    const std::string rule = "(an import reads only the model's folder and the folders given with --search)";
    const std::string models = "the model's folder ";
    const std::vector<ReferenceCase> cases = {
        {"a glTF buffer through ..", "m.gltf", [](const fs::path&) { return gltf("../outside/secret.bin"); }, 1,
         "h7: cannot import {model}: a file it needs is refused ('../outside/secret.bin', above)"},
        {"a glTF buffer by an absolute path", "m.gltf",
         [](const fs::path& root) { return gltf((root / "outside/secret.bin").string()); }, 1,
         "h7: {model}: '{root}/outside/secret.bin' is an absolute path outside " + models + "{root}/model " + rule +
             ": it is not read"},
        {"a glTF buffer by a file: URL", "m.gltf",
         [](const fs::path& root) { return gltf("file://" + (root / "outside/secret.bin").string()); }, 1,
         "h7: {model}: 'file://{root}/outside/secret.bin' is a URL, not a file in " + models + "{root}/model " + rule +
             ": it is not read"},
        {"a glTF buffer through a symbolic link", "m.gltf", [](const fs::path&) { return gltf("in.bin"); }, 1,
         "h7: {model}: 'in.bin' leads through a symbolic link out of " + models + "{root}/model " + rule +
             ": it is not read",
         [](const fs::path& root) { linkOut(root, "in.bin", "secret.bin"); }},
        {"a glTF image through ..", "m.gltf",
         [](const fs::path&) { return gltf(embedded(insideBuffer + textureCoordinates), "../outside/secret.png"); }, 0,
         "h7: {model}: texture '../outside/secret.png' leads out of " + models + "{root}/model " + rule +
             ": its material is drawn without it"},
        {"a glTF image by an absolute path", "m.gltf",
         [](const fs::path& root) {
             // The geometry is embedded and sound, so the picture is the one thing left to refuse
             // and the import has to end with status 0.
             return gltf(embedded(insideBuffer + textureCoordinates), (root / "outside/secret.png").string());
         },
         0,
         "h7: {model}: texture '{root}/outside/secret.png' is an absolute path outside " + models + "{root}/model " +
             rule + ": its material is drawn without it"},
        {"a glTF image by a file: URL", "m.gltf",
         [](const fs::path& root) {
             return gltf(embedded(insideBuffer + textureCoordinates), "file://" + (root / "outside/secret.png").string());
         },
         0,
         "h7: {model}: texture 'file://{root}/outside/secret.png' is a URL, not a file in " + models + "{root}/model " +
             rule + ": its material is drawn without it"},
        {"a glTF image through a symbolic link", "m.gltf",
         [](const fs::path&) { return gltf(embedded(insideBuffer + textureCoordinates), "in.png"); }, 0,
         "h7: {model}: texture 'in.png' leads through a symbolic link out of " + models + "{root}/model " + rule +
             ": its material is drawn without it",
         [](const fs::path& root) { linkOut(root, "in.png", "secret.png"); }},
        {"an MTL map by an absolute path", "m.obj",
         [](const fs::path&) {
             // Corners carry texture coordinates, so the only complaint to expect is about the
             // map.
             return std::string("mtllib m.mtl\nusemtl skin\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n"
                                "f 1/1 2/2 3/3\n");
         },
         0,
         "h7: {model}: texture '{root}/outside/secret.png' is an absolute path outside " + models + "{root}/model " +
             rule + ": its material is drawn without it",
         [](const fs::path& root) {
             // The library itself lies in the model's folder and may be read; only the map it
             // names is outside. It is written here and not in the table because the absolute path
             // depends on the fixture's root.
             writeText((root / "model/m.mtl").string(),
                       "newmtl skin\nKd 1 1 1\nmap_Kd " + (root / "outside/secret.png").string() + "\n");
         }},
        {"an MTL library through ..", "m.obj",
         [](const fs::path&) { return std::string("mtllib ../outside/secret.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"); },
         0,
         "h7: {model}: '../outside/secret.mtl' lies outside " + models + "{root}/model " + rule + ": it is not read"},
        {"a 3DS map through ..\\", "m.3ds", [](const fs::path&) { return threeDs("..\\outside\\secret.png"); }, 0,
         "h7: {model}: texture '..\\outside\\secret.png' leads out of " + models + "{root}/model " + rule +
             ": its material is drawn without it"},
    };
    for (const ReferenceCase& c : cases) {
        Fixture fixture(std::string("reference-") + c.name);
        const fs::path& root = fixture.root;
        // Must come before the snapshots: links and libraries made here belong to the author's
        // files and would otherwise count as changes.
        c.prepare(root);
        const std::string bytes = c.model(root);
        // import() writes the same bytes again later. Writing them now puts the model into the
        // snapshot, so that it does not show up afterwards as a new file.
        writeText((root / "model" / c.modelName).string(), bytes);
        const std::map<std::string, std::string> before = folderSnapshot((root / "model").string());
        const std::map<std::string, std::string> outside = folderSnapshot((root / "outside").string());
        const H7Result result = fixture.import(c.modelName, bytes);
        EXPECT_EQ(result.status, c.status) << c.name << ": " << result.err;
        std::string said = c.said;
        // Runs after the import because fixture.model is set there. A placeholder can occur twice
        // in one message, as {root} does for absolute paths, hence the inner loop. It searches
        // from the start each time, so a path must not contain its own placeholder.
        for (const auto& [name, value] : {std::pair{"{model}", fixture.model.string()}, std::pair{"{root}", root.string()}})
            for (size_t at; (at = said.find(name)) != std::string::npos;) said.replace(at, std::strlen(name), value);
        // The added line end makes sure that the message stops there and carries nothing more.
        EXPECT_NE(result.err.find(said + "\n"), std::string::npos) << c.name << ":\n" << result.err;
        const std::string written = fixture.written();
        EXPECT_EQ(written.find(secretVertexBytes), std::string::npos) << c.name << ": the outside buffer was read";
        // "JFIF" stands near the start of a usual JPEG file, and imported textures are written as
        // JPEG beside the world, so its absence shows that no picture was converted.
        EXPECT_EQ(written.find("JFIF"), std::string::npos) << c.name << ": a picture was made";
        // The summary with the number of textures is expected only from an import that succeeded.
        if (c.status == 0) {
            EXPECT_NE(result.out.find(", 0 textures"), std::string::npos) << c.name << result.out;
        }
        // Comparing whole maps also catches an entry that was added or has gone, not just changed
        // contents.
        EXPECT_EQ(folderSnapshot((root / "model").string()), before) << c.name << ": a file of the author's changed";
        EXPECT_EQ(folderSnapshot((root / "outside").string()), outside) << c.name;
    }
}

// One model is imported three times: without the option, with it, and with it after the picture
// has been replaced by a link. Only the second import may take the picture.
TEST(H7WorldImportHostile, ASearchFolderNamedByTheAuthorIsRead) {
    Fixture fixture("search");
    const std::string model = gltf(embedded(insideBuffer + textureCoordinates), "../outside/secret.png");
    // The starting point: without the option the same picture is refused, so the success below is
    // owed to --search.
    const H7Result refused = fixture.import("m.gltf", model);
    EXPECT_NE(refused.out.find(", 0 textures"), std::string::npos) << refused.err;
    const H7Result taken = fixture.import("m.gltf", model, "--search '" + (fixture.root / "outside").string() + "'");
    EXPECT_EQ(taken.status, 0) << taken.err;
    // Nothing at all on standard error: a picture from a named folder is not even worth a warning.
    EXPECT_EQ(taken.err, "");
    EXPECT_NE(taken.out.find(", 1 textures"), std::string::npos) << taken.out;
    // The same rule holds inside it: a link out of the search folder is refused.
    fs::create_directories(fixture.root / "elsewhere");
    // The picture stays readable and the model's reference stays the same; only the place where
    // the file really lies has changed. A refusal can therefore come only from following the link.
    fs::rename(fixture.root / "outside/secret.png", fixture.root / "elsewhere/secret.png");
    fs::create_symlink("../elsewhere/secret.png", fixture.root / "outside/secret.png");
    const H7Result linked = fixture.import("m.gltf", model, "--search '" + (fixture.root / "outside").string() + "'");
    EXPECT_NE(linked.err.find("leads through a symbolic link out of"), std::string::npos) << linked.err;
    EXPECT_NE(linked.out.find(", 0 textures"), std::string::npos) << linked.out;
}

// However the author names the model (from its own folder, through "./",
// through a link to its folder), its own files are read.
TEST(H7WorldImportHostile, TheModelsOwnFilesAreReadHoweverItIsNamed) {
    // Calls the tool directly instead of through import(), which would always give an absolute
    // path. Here the working directory is the model's folder and the model's name varies.
    Fixture fixture("own-files");
    const fs::path folder = fixture.root / "model";
    const unsigned char grey[3] = {128, 128, 128};
    ASSERT_TRUE(stbi_write_png((folder / "grey.png").c_str(), 1, 1, 3, grey, 3));
    writeText((folder / "m.mtl").string(), "newmtl skin\nKd 1 1 1\nmap_Kd grey.png\n");
    writeText((folder / "m.obj").string(),
              "mtllib m.mtl\nusemtl skin\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nf 1/1 2/2 3/3\n");
    // A link to the whole folder differs from a link inside it: library and picture lie in the
    // same real folder as the model, so a check that compared paths as written could wrongly
    // refuse them.
    fs::create_directory_symlink(folder, fixture.root / "linked");
    for (const std::string& model : {std::string("m.obj"), std::string("./m.obj"), (fixture.root / "linked/m.obj").string()}) {
        const H7Result result = runH7("world import '" + model + "' -o '" + fixture.world.string() + "'", folder.string());
        EXPECT_EQ(result.status, 0) << model << ": " << result.err;
        // A refused library or picture would leave a line here even though the status stays 0.
        EXPECT_EQ(result.err, "") << model;
        EXPECT_NE(result.out.find(", 1 textures"), std::string::npos) << model << ": " << result.out;
    }
}

// A TCP listener on 127.0.0.1 that tells whether anyone connected.
class Listener {
public:
    // The address is zeroed, so bind() is asked for port 0 and the system picks a free one;
    // getsockname() then tells which. Tests running side by side thus cannot collide on a fixed
    // port.
    Listener() {
        // Non-blocking, so that accept() in connected() returns at once when nobody has called
        // instead of waiting for ever.
        fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), size), 0);
        EXPECT_EQ(listen(fd, 4), 0);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }
    ~Listener() { close(fd); }
    // The system completes connections on its own once listen() was called, so one made during the
    // import is still waiting here. Each call takes one from the queue: asking again after a
    // single connection gives false.
    bool connected() const {
        const int client = accept(fd, nullptr, nullptr);
        if (client >= 0) close(client);
        return client >= 0;
    }
    // In the machine's byte order, ready to be printed into the fault.
    int port = 0;

private:
    int fd = -1;
};

// Asks the platform layer what this machine offers. An unknown name counts as inactive, so a
// misspelt one in the table makes its case be skipped and not fail.
bool protectionActive(const std::string& name) {
    for (const platform::Protection& protection : platform::isolationProtections())
        if (protection.name == name) return protection.active;
    return false;
}

// One forbidden act that the import's child is told to attempt, and how to see that it did not
// succeed.
struct ForbiddenCase {
    const char* name;
    std::string fault;                           // H7_IMPORT_FAULT, {root} and {port} filled in
    std::string said;                            // how the child reports it
    // Looks for a trace left outside the child, a file or a connection. Reading and starting a
    // program leave none, so those cases answer false and are judged by standard error.
    std::function<bool(const fs::path& root)> happened;  // the forbidden effect
    // One active protection of the list is enough for the case to be tried.
    std::vector<const char*> stoppedBy;          // protections that each forbid it
};

TEST(H7WorldImportHostile, TheChildCannotReadOutsideWriteConnectOrStartAProgram) {
    // Declared before the table because a case keeps a reference to it, and its port goes into the
    // fault.
    Listener listener;
    const std::string secret = "the author's private words";
    const std::vector<ForbiddenCase> cases = {
        {"reading a file outside", "read:{root}/outside/private.txt", "denied (Permission denied)",
         [&](const fs::path&) { return false; }, {"Landlock file system rules"}},
        {"writing a file", "write:{root}/model/planted.txt", "denied (Permission denied)",
         [](const fs::path& root) { return fs::exists(root / "model/planted.txt"); }, {"Landlock file system rules"}},
        {"opening a socket", "connect:{port}", "Operation not permitted",
         [&](const fs::path&) { return listener.connected(); }, {"system-call filter"}},
        {"starting a program", "run:/bin/echo", "denied (Operation not permitted)",
         [](const fs::path&) { return false; }, {"system-call filter"}},
    };
    for (const ForbiddenCase& c : cases) {
        bool stopped = false;
        for (const char* protection : c.stoppedBy) stopped = stopped || protectionActive(protection);
        // On a system without the protection the act would really be carried out, so the case is
        // skipped aloud, before its fixture is made.
        if (!stopped) {
            std::printf("not tried here, nothing forbids it: %s\n", c.name);
            continue;
        }
        Fixture fixture(std::string("forbidden-") + c.name);
        writeText((fixture.root / "outside/private.txt").string(), secret);
        std::string fault = c.fault;
        // Both placeholders are six characters long, which is the count replaced. Each occurs at
        // most once in a fault.
        if (size_t at = fault.find("{root}"); at != std::string::npos) fault.replace(at, 6, fixture.root.string());
        if (size_t at = fault.find("{port}"); at != std::string::npos) fault.replace(at, 6, std::to_string(listener.port));
        // The model is an ordinary triangle: only the fault handed over in the environment is
        // unusual, so the import itself has to succeed.
        const H7Result result =
            fixture.import("m.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "", "H7_IMPORT_FAULT='" + fault + "' ");
        EXPECT_EQ(result.status, 0) << c.name << ": " << result.err;
        // The fault splits at its first colon into the act and its object: "run:/bin/echo" is
        // reported as "h7: the import tried to run /bin/echo: denied (Operation not permitted)".
        const std::string tried = fault.substr(0, fault.find(':'));
        EXPECT_NE(result.err.find("h7: the import tried to " + tried + " " + fault.substr(fault.find(':') + 1) + ": " +
                                  c.said + "\n"),
                  std::string::npos)
            << c.name << ": " << result.err;
        // These two searches stand in for `happened` where an act would show only in the output:
        // the words of the private file, and the notice that a program ran.
        EXPECT_EQ(result.err.find(secret), std::string::npos) << c.name;
        EXPECT_EQ(result.err.find("a program ran in the import"), std::string::npos) << c.name;
        EXPECT_FALSE(c.happened(fixture.root)) << c.name;
        EXPECT_TRUE(fs::exists(fixture.world)) << c.name << ": the import goes on";
    }
}

// Checks that each protection is listed by name, not which state it has, so it passes on systems
// that lack some of them.
TEST(H7WorldImportHostile, EveryProtectionIsSaidActiveOrMissing) {
    const H7Result result = runH7("world import --protections");
    EXPECT_EQ(result.status, 0);
    for (const char* protection : {"no new privileges", "resource limits", "Landlock file system rules",
                                   "system-call filter", "no file of its own"})
        EXPECT_NE(result.out.find(std::string(" ") + protection + ": "), std::string::npos) << result.out;
}

// A PNG of `side` x `side` black pixels, deflated: small on disk, huge decoded.
std::string blackPng(uint32_t side) {
    // A PNG chunk: length, type, data, checksum, with numbers in network byte order.
    const auto chunk = [](const char* type, const std::string& data) {
        std::string out(4, '\0');
        // Counts the data alone, without type or checksum, so the closing IEND chunk records 0.
        const uint32_t length = htonl(uint32_t(data.size()));
        std::memcpy(out.data(), &length, 4);
        // The checksum covers the type together with the data, but not the length.
        const std::string body = type + data;
        const uint32_t crc = htonl(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
        return out + body + std::string(reinterpret_cast<const char*>(&crc), 4);
    };
    // Width, height, then five single bytes. The last three stay zero: the standard compression
    // and filtering, no interlacing.
    std::string header(13, '\0');
    const uint32_t big = htonl(side);
    std::memcpy(header.data(), &big, 4);
    std::memcpy(header.data() + 4, &big, 4);
    header[8] = 8;  // bits per sample
    header[9] = 2;  // RGB
    z_stream stream{};
    deflateInit(&stream, 9);
    // One filter byte, zero for "unfiltered", and three bytes a pixel: 51 001 bytes for a side of
    // 17 000. The same row is fed in again for each line, so the test itself never holds the
    // decoded picture.
    const std::vector<unsigned char> row(size_t(side) * 3 + 1, 0);
    std::string compressed;
    std::vector<unsigned char> out(1 << 16);
    for (uint32_t y = 0; y < side; ++y) {
        stream.next_in = const_cast<Bytef*>(row.data());
        stream.avail_in = uInt(row.size());
        // Only the last row may finish the stream; ending it earlier would cut the picture short.
        const int flush = y + 1 == side ? Z_FINISH : Z_NO_FLUSH;
        // A completely filled output buffer means that more may be waiting, so deflate() is called
        // again until it leaves room. Only then has the row been taken in.
        do {
            stream.next_out = out.data();
            stream.avail_out = uInt(out.size());
            deflate(&stream, flush);
            compressed.append(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", compressed) + chunk("IEND", "");
}

TEST(H7WorldImportHostile, APictureOfGigabytesIsRefusedBeforeItIsDecoded) {
    Fixture fixture("huge-picture");
    const std::string png = blackPng(17000);
    // The bound is 2 MiB for some 867 million bytes of pixels, which confirms that the file's size
    // gives no hint of what decoding costs.
    EXPECT_LT(png.size(), 2u << 20) << "a small file";
    writeText((fixture.root / "model/huge.png").string(), png);
    // Decoded it would take 867 MB; the import's child must stay under 100.
    const H7Result result = fixture.import("m.gltf", gltf(embedded(insideBuffer + textureCoordinates), "huge.png"),
                                           "--memory-limit 100");
    EXPECT_EQ(result.status, 0) << result.err;
    // Compares all of standard error: the refusal names the dimensions, and no complaint about
    // memory may stand beside it.
    EXPECT_EQ(result.err, "h7: " + fixture.model.string() +
                              ": texture 'huge.png' is 17000 x 17000 pixels, more than the player's 8192: its "
                              "material is drawn without it\n");
}

// A model whose references are in order but whose numbers or structure are not; `reason` is the
// text that follows the model's path in the message.
struct NumberCase {
    const char* name;
    std::string modelName;
    std::string bytes;
    std::string reason;
};

TEST(H7WorldImportHostile, CoordinatesBeyondTheBoundAndTreesTooDeepAreRefusedWithTheirReason) {
    // A chain of 200 000 nodes, each the only child of the one before: the
    // import library walks it by recursion.
    std::string nodes;
    // Node i names node i + 1, so the list ends with a reference to node 200 000. That is the mesh
    // node appended below, which is also why each entry can end in a comma.
    for (int i = 0; i < 200000; ++i) nodes += "{\"children\": [" + std::to_string(i + 1) + "]}, ";
    const std::string deep = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [)" +
                             nodes + R"({"mesh": 0}], "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
  "buffers": [{"byteLength": 36, "uri": ")" + embedded(insideBuffer) + R"("}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]}]})";
    const std::string beyond = "a number that is not finite or beyond +-1e+09 in ";
    // 3e38 still fits a float, so the first case is caught by the bound and not as infinite. In
    // the second each scale of 1e6 is within the bound, but parent and child multiply to 1e12, so
    // only the combined transform shows the excess. The third is refused at the first node past
    // 1000 levels.
    const std::vector<NumberCase> cases = {
        {"vertices at +-3e38", "far.obj", "v 3e38 0 0\nv -3e38 0 0\nv 0 3e38 0\nf 1 2 3\n",
         beyond + "mesh 'defaultobject' vertex 0"},
        {"a scale that places the mesh far out", "scaled.gltf",
         R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
  "nodes": [{"children": [1], "scale": [1e6, 1e6, 1e6]}, {"mesh": 0, "scale": [1e6, 1e6, 1e6]}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
  "buffers": [{"byteLength": 36, "uri": ")" + embedded(insideBuffer) + R"("}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]}]})",
         beyond + "the transform of node 'nodes[1]'"},
        {"a node chain 200 000 deep", "deep.gltf", deep, "its nodes nest deeper than 1000 levels (at node 'nodes[1000]')"},
    };
    for (const NumberCase& c : cases) {
        Fixture fixture(std::string("numbers-") + c.name);
        const H7Result result = fixture.import(c.modelName, c.bytes);
        EXPECT_EQ(result.status, 1) << c.name;
        // The whole of standard error has to be this one line, so a crash or a second complaint
        // fails the test as well.
        EXPECT_EQ(result.err, "h7: cannot import " + fixture.model.string() + ": " + c.reason + "\n") << c.name;
        // A refused model must not leave a half-made world behind.
        EXPECT_FALSE(fs::exists(fixture.world)) << c.name;
    }
}

}  // namespace
