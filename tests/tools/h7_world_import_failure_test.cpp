// h7 world import on models it cannot make a world of: the import library
// crashing, aborting, taking too much memory or time in its child process,
// and models without triangles or with numbers that are not finite. Each
// fails with exit status 1, names the model, and leaves no world behind.
#include "support/temp_dir.h"
#include "tools/h7_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

const std::string plyHeader =
    "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
    "element face 2\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 0 0\n0 1 0\n";

struct SandboxCase {
    const char* name;
    std::string model;       // file name; its extension tells the format
    std::string bytes;
    std::string arguments;   // before the model
    std::string environment; // before h7
    std::string failure;     // inside "the importer failed (...)"
};

TEST(H7WorldImportSandbox, ACrashAbortOrLimitOfTheLibraryEndsWithItsReason) {
    const std::vector<SandboxCase> cases = {
        // The normals' face names normal 99999999 of one.
        {"a crash", "normals.x",
         "xof 0302txt 0032\nMesh m {\n 3;\n 0;0;0;, 1;0;0;, 0;1;0;;\n 1;\n 3;0;1;2;;\n"
         " MeshNormals { 1; 0;0;1;; 1; 3;0;0;99999999;; }\n}\n",
         "", "", "signal 11"},
        {"an assertion of the library", "cornerless.ply", plyHeader + "0\n0\n", "", "", "signal 6"},
        // The library makes room for every announced face before reading one.
        {"the memory limit", "billion.off", "OFF\n3 1000000000 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n",
         "--memory-limit 200", "", "over 200 MB"},
        {"the time limit", "tri.ply", plyHeader + "3 0 1 2\n3 0 1 2\n", "--time-limit 1", "H7_IMPORT_FAULT=hang ",
         "over 1 s"},
    };
    for (const SandboxCase& c : cases) {
        const std::string model = testDirectory() + c.model;
        const std::string world = model + ".wld";
        writeText(model, c.bytes);
        const H7Result result =
            runH7("world import " + c.arguments + " '" + model + "' -o '" + world + "'", ".", c.environment);
        EXPECT_EQ(result.status, 1) << c.name;
        // The library may say something of its own first.
        const std::string message = "h7: cannot import " + model + ": the importer failed (" + c.failure + ")\n";
        EXPECT_TRUE(result.err.ends_with(message)) << c.name << ": " << result.err;
        EXPECT_EQ(result.out, "") << c.name;
        EXPECT_FALSE(std::filesystem::exists(world)) << c.name;
        EXPECT_FALSE(std::filesystem::exists(world + ".part")) << c.name;
    }
}

TEST(H7WorldImportSandbox, TheSameModelImportsOutsideTheFault) {
    const std::string model = testDirectory() + "fine.ply";
    writeText(model, plyHeader + "3 0 1 2\n3 0 2 1\n");
    const H7Result result = runH7("world import '" + model + "' -o '" + model + ".wld'");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(std::filesystem::exists(model + ".wld"));
}

struct RefusedCase {
    const char* name;
    std::string bytes;
    std::string reason;
};

TEST(H7WorldImport, AModelWithoutTrianglesOrWithNonFiniteNumbersIsRefused) {
    const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    const std::vector<RefusedCase> cases = {
        {"lines.obj", triangle + "l 1 2 3\n", "it holds no triangles, only lines or points"},
        {"points.obj", triangle + "p 1 2 3\n", "it holds no triangles, only lines or points"},
        {"infinite.obj", "v 1e39 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n",
         "a number that is not finite or beyond +-1e+09 in mesh 'defaultobject' vertex 0"},
    };
    for (const RefusedCase& c : cases) {
        const std::string model = testDirectory() + c.name;
        writeText(model, c.bytes);
        const H7Result result = runH7("world import '" + model + "' -o '" + model + ".wld'");
        EXPECT_EQ(result.status, 1) << c.name;
        EXPECT_EQ(result.err, "h7: cannot import " + model + ": " + c.reason + "\n");
        EXPECT_FALSE(std::filesystem::exists(model + ".wld")) << c.name;
    }
}

TEST(H7WorldImport, AMissingBrokenOrEmptyModelFailsNamingIt) {
    writeText(testDirectory() + "broken.gltf", "{ \"asset\": ");
    writeText(testDirectory() + "empty.obj", "# nothing here\n");
    for (const char* name : {"missing.obj", "broken.gltf", "empty.obj"}) {
        const std::string model = testDirectory() + name;
        const H7Result result = runH7("world import '" + model + "' -o '" + testDirectory() + "out.wld'");
        EXPECT_EQ(result.status, 1) << name;
        EXPECT_NE(result.err.find("cannot import " + model + ": "), std::string::npos) << result.err;
        EXPECT_GT(result.err.size(), ("h7: cannot import " + model + ": \n").size()) << "a reason is given";
    }
}

TEST(H7WorldImport, NothingIsSummedUpWhenTheWorldCannotBeWritten) {
    const std::string model = testDirectory() + "unwritten.ply";
    writeText(model, plyHeader + "3 0 1 2\n3 0 2 1\n");
    const std::string world = testDirectory() + "no-such-directory/unwritten.wld";
    const H7Result result = runH7("world import '" + model + "' -o '" + world + "'");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "h7: cannot write " + world + ": No such file or directory\n");
    EXPECT_EQ(result.out, "");
}

}  // namespace
