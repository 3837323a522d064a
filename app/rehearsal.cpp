#include "app/rehearsal.h"

#include "app/frame_loop.h"
#include "app/startup.h"
#include "media/picture_area.h"
#include "script/timeline.h"
#include "text/console.h"

#include "platform/gles2/rehearsal.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

// The first millisecond the player draws at or after `seconds` (a frame at
// ms is at ms * 0.001 as a float), within the show; -1 for none.
int32_t firstMsAtOrAfter(float seconds, int32_t endMs) {
    if (!(seconds >= 0.0f)) return 0;
    if (double(seconds) * 1000.0 > double(endMs)) return -1;
    auto ms = int32_t(std::ceil(double(seconds) * 1000.0));
    while (float(ms * 0.001) < seconds) ++ms;
    return ms;
}

// Every time an event starts or ends, where the set of events active
// changes: each set once.
std::vector<int32_t> rehearsalTimes() {
    std::vector<int32_t> edges;
    for (const TimelineEvent& event : timeline.events)
        for (const float edge : {event.start, event.end})
            if (const int32_t ms = firstMsAtOrAfter(edge, timeline.show.endMs); ms >= 0) edges.push_back(ms);
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::set<std::vector<size_t>> seen;
    std::vector<int32_t> times;
    for (const int32_t ms : edges) {
        const float t = float(ms * 0.001);
        std::vector<size_t> active;
        for (size_t i = 0; i < timeline.events.size(); ++i) {
            const TimelineEvent& event = timeline.events[i];
            if (event.code != 0 && t >= event.start && t < event.end) active.push_back(i);
        }
        if (seen.insert(active).second) times.push_back(ms);
    }
    return times;
}

}  // namespace

void rehearseShow() {
    const std::vector<int32_t> times = rehearsalTimes();
    // Lines the frames print (a loop's "looping once again....") are not the show's.
    const Console shown = console;
    console.printListener = nullptr;
    platform::beginRehearsal();
    for (const int32_t ms : times) drawFrame(FrameContext{ms, false, currentPicture()});
    console.draw(false);
    console.draw(true);
    platform::endRehearsal();
    console = shown;
    rewindPresentation();
}
