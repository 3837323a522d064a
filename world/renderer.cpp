// Drawing a world for the present time: its animation loop, the active
// camera's view, its lights, its bodies and, over them, its line shapes.
#include "shared/clock.h"
#include "text/console.h"
#include "world/world.h"

#include <GL/gl.h>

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

void switchOffEnabledLights(const World& world) {
    for (int32_t i = 0; i < world.lightCount; ++i)
        if (world.lights[i].enabled) switchLight(world.lights[i], false);
}

}  // namespace

// Expects the model-view matrix mode and a depth buffer. Leaves lighting,
// texturing, culling and colour tracking off, blending on with
// (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA), depth testing on, line width 6,
// the colour tagColor at alpha 0.4 and the camera's view loaded: the screen
// effects drawn after a world count on this.
void World::render(int32_t timeMs, TriangleSubmission submission) {
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);

    // A frame rate of 0 makes the loop endless. Until the first reset the
    // loop is measured from presentation time 0.
    if (framesPerSecond != 0) {
        double loopSeconds = (double(numOfFrames) + 1.0) / double(framesPerSecond);
        double elapsedSeconds = (double(timeMs) - double(animationStartMs)) * double(secondsPerMillisecond);
        if (loopSeconds < elapsedSeconds) resetAnimation(timeMs);
    }

    // Without a camera to look through the world is seen from the origin.
    if (activeCamera >= 0 && activeCamera < cameraCount) {
        Camera& camera = cameras[activeCamera];
        camera.eye.samplePosition(timeMs);
        camera.center.samplePosition(timeMs);
        camera.look();
    }

    if (lightCount > 0) glEnable(GL_LIGHTING);
    for (int32_t i = 0; i < lightCount; ++i) {
        Light& light = lights[i];
        light.eye.samplePosition(timeMs);
        if (light.enabled) light.apply();
        switchLight(light, light.enabled);
    }

    for (int32_t i = 0; i < bodyCount; ++i) bodies[i].draw(timeMs, submission);
    switchOffEnabledLights(*this);

    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    glColor3f(0.0f, 0.0f, 0.0f);
    drawShapes(timeMs);
    switchOffEnabledLights(*this);
}

void World::render() { render(presentationTime); }

void World::selectCamera(int index) { activeCamera = index; }

// The shapes' reveal and the lights' targets are left as they are.
void World::resetAnimation(int32_t timeMs) {
    console.print("looping once again....");
    animationStartMs = timeMs;
    for (int32_t i = 0; i < bodyCount; ++i) bodies[i].node.restart();
    for (int32_t i = 0; i < cameraCount; ++i) {
        cameras[i].eye.restart();
        cameras[i].center.restart();
    }
    for (int32_t i = 0; i < lightCount; ++i) lights[i].eye.restart();
}

void World::resetAnimation() { resetAnimation(presentationTime); }

// The lights stay enabled (without GL_LIGHTING) until a world is drawn.
void World::printSummary() {
    for (int32_t i = 0; i < lightCount; ++i) lights[i].apply();
    char text[128];
    std::snprintf(text, sizeof text, "%i bodys, %i cameras, %i lights, %i materials, %i shapes", bodyCount, cameraCount,
                  lightCount, materialCount, shapeCount);
    console.print(text);
}
