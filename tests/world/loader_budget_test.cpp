// Whatever its bytes, reading a world file of S bytes holds at most
// 144 * S + 1 MiB in allocations; dense files that a writer can make load.
#include "support/allocation_peak.h"
#include "support/world_files.h"
#include "world/loader.h"
#include "world/world_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

namespace {

// The world: one-line shapes, each line announcing as many points
// as the rest of the file could back at four bytes a point.
void manyOneLineShapes(WorldWriter& w) {
    constexpr int32_t shapes = 500;
    const size_t size = 8 + 24 * size_t(shapes);
    w.shapeCount(shapes);
    for (int32_t i = 0; i < shapes; ++i) {
        w.newShape().lineCount(1).newLine();
        w.pointCount(int32_t((size - w.bytes().size() - 8) / 4));
    }
}

// Each count replaces the array of the one before, announcing as many
// bodies as the rest of the file could back with their openers.
void repeatedObjectCounts(WorldWriter& w) {
    constexpr size_t counts = 1000;
    for (size_t i = 0; i < counts; ++i) w.objectCount(int32_t((counts - i - 1) * 8 / 4));
}

void manyMapChunks(WorldWriter& w) {
    w.materialCount(1).newMaterial();
    for (int i = 0; i < 3000; ++i) w.diffuseMap().reflectionMap();
}

constexpr int32_t dense = 20000;  // elements of 128 bytes or more: beyond the constant alone

void bareLights(WorldWriter& w) {
    w.lightCount(dense);
    for (int32_t i = 0; i < dense; ++i) w.newLight();
}

void bareBodies(WorldWriter& w) {
    w.objectCount(dense);
    for (int32_t i = 0; i < dense; ++i) w.newBody();
}

void materialsWithTwoMaps(WorldWriter& w) {
    w.materialCount(dense);
    for (int32_t i = 0; i < dense; ++i) w.newMaterial().diffuseMap().reflectionMap();
}

struct BudgetCase {
    const char* name;
    std::function<void(WorldWriter&)> write;
    bool loads;  // otherwise refused as over the budget
};

const BudgetCase budgetCases[] = {
    {"ManyOneLineShapes", manyOneLineShapes, false},
    {"RepeatedObjectCounts", repeatedObjectCounts, false},
    {"ManyMapChunks", manyMapChunks, true},
    {"BareLights", bareLights, true},
    {"BareBodies", bareBodies, true},
    {"MaterialsWithTwoMaps", materialsWithTwoMaps, true},
};

void PrintTo(const BudgetCase& c, std::ostream* out) { *out << c.name; }

class LoaderBudget : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(LoaderBudget, AllocatesAtMostTheStatedMultipleOfTheFile) {
    if (!allocationPeakAvailable()) GTEST_SKIP() << "allocations are counted in the sanitizer build";
    WorldWriter writer;
    GetParam().write(writer);
    const int64_t size = int64_t(writer.bytes().size());
    World world;
    std::string damage;
    const int64_t peak = allocationPeakOf([&] { damage = readWritten(world, writer); });
    // A little more for the message and the fresh world of a refusal.
    EXPECT_LE(peak, WorldFile::budgetPerByte * size + WorldFile::budgetConstant + 4096) << size << " bytes";
    if (GetParam().loads) {
        EXPECT_EQ(damage, "");
    } else {
        EXPECT_TRUE(std::regex_match(damage, std::regex("world file damaged: test\\.wld: count [0-9]+ over the "
                                                        "memory budget at byte [0-9]+")))
            << damage;
        expectConstructionDefaults(world);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LoaderBudget, ::testing::ValuesIn(budgetCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
