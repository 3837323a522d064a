// Drawing a world for the present time: its animation loop, the active
// camera's view, its lights, its bodies and, over them, its line shapes.
#include "media/clock.h"
#include "text/console.h"
#include "world/world.h"

#include "platform/gl.h"

#include <cstdio>

namespace {

constexpr float secondsPerMillisecond = 0.001f;

void switchLight(const Light& light, bool on) {
    if (!light.bound()) return;
    if (on)
        glEnable(GLenum(light.glLight));
    else
        glDisable(GLenum(light.glLight));
}

void switchOffLights(const World& world) {
    for (int32_t i = 0; i < world.lightCount; ++i) switchLight(world.lights[i], false);
}

}  // namespace

// The loop, the active camera, the lights and the bodies move to timeMs before
// anything is drawn: sampling reads no OpenGL state, so advance can replay it
// alone and land in the state a drawn frame leaves.
void World::advanceMotion(int32_t timeMs) {
    // A frame rate of 0 makes the loop endless. Until the first reset the
    // loop is measured from presentation time 0.
    if (framesPerSecond != 0) {
        double loopSeconds = (double(numOfFrames) + 1.0) / double(framesPerSecond);
        double elapsedSeconds = (double(timeMs) - double(animationStartMs)) * double(secondsPerMillisecond);
        if (loopSeconds < elapsedSeconds) resetAnimation(timeMs);
    }
    // Only the camera looked through moves; the others keep their keys.
    if (hasActiveCamera()) {
        cameras[activeCamera].eye.samplePosition(timeMs);
        cameras[activeCamera].center.samplePosition(timeMs);
    }
    for (int32_t i = 0; i < lightCount; ++i) lights[i].eye.samplePosition(timeMs);
    for (int32_t i = 0; i < bodyCount; ++i) bodies[i].advance(timeMs);
}

// OpenGL's lights are shared by every world and outlast the frame: a drawn
// world leaves each of its own lights switched off (and printSummary leaves
// the last loaded world's lights on until then), so the replay switches them
// off too.
void World::advance(int32_t timeMs) {
    advanceMotion(timeMs);
    advanceReveal(timeMs);
    switchOffLights(*this);
}

bool World::hasActiveCamera() const { return activeCamera >= 0 && activeCamera < cameraCount; }

// Expects the model-view matrix mode and a depth buffer. Leaves lighting,
// texturing, culling and colour tracking off, blending on with
// (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA), depth testing on, line width 6,
// the colour tagColor at alpha 0.4 and the camera's view loaded: the screen
// effects drawn after a world count on this.
void World::render(int32_t timeMs, TriangleSubmission submission) {
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    advanceMotion(timeMs);

    // Without a camera to look through the world is seen from the origin.
    if (hasActiveCamera()) cameras[activeCamera].look();

    if (lightCount > 0) glEnable(GL_LIGHTING);
    for (int32_t i = 0; i < lightCount; ++i) {
        Light& light = lights[i];
        if (light.enabled) light.apply();
        switchLight(light, light.enabled);
    }

    for (int32_t i = 0; i < bodyCount; ++i) bodies[i].draw(submission);
    switchOffLights(*this);

    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    glColor3f(0.0f, 0.0f, 0.0f);
    drawShapes(timeMs);
    switchOffLights(*this);
}

void World::render() { render(clockTime()); }

void World::selectCamera(int index) { activeCamera = index; }

void World::restartTracks() {
    for (int32_t i = 0; i < bodyCount; ++i) bodies[i].node.restart();
    for (int32_t i = 0; i < cameraCount; ++i) {
        cameras[i].eye.restart();
        cameras[i].center.restart();
    }
    for (int32_t i = 0; i < lightCount; ++i) lights[i].eye.restart();
}

// The shapes' reveal and the lights' targets are left as they are.
void World::resetAnimation(int32_t timeMs) {
    console.print("looping once again....");
    animationStartMs = timeMs;
    restartTracks();
}

void World::resetAnimation() { resetAnimation(clockTime()); }

void World::rewind() {
    animationStartMs = 0;
    activeCamera = 0;
    visibleShapeCount = 1;
    for (int32_t i = 0; i < shapeCount; ++i) {
        shapes[i].revealStartMs = 0;
        shapes[i].revealed = false;
    }
    restartTracks();
}

// The lights stay enabled (without GL_LIGHTING) until a world is drawn.
void World::printSummary() {
    for (int32_t i = 0; i < lightCount; ++i) lights[i].apply();
    char text[128];
    std::snprintf(text, sizeof text, "%i bodys, %i cameras, %i lights, %i materials, %i shapes", bodyCount, cameraCount,
                  lightCount, materialCount, shapeCount);
    console.print(text);
}
