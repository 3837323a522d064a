// Message boxes as an HTML box over the canvas (the page's #box): the
// caption, the text and one button for each answer; Enter answers with the
// first button, Escape with the last. The engine's loop waits for the answer
// while the page goes on (Asyncify). The start-up box is the page's own
// (index.html): up before the program has loaded, answered while the
// presentation loads; its "ok" is the click that lets the page play sound
// and go full screen. A box asked for meanwhile waits for that answer.
#include "platform/message_box.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

namespace platform {
namespace {

bool boxesToStandardError = false;

// `buttons` is "id:label" entries separated by '|'; the answer is an id.
EM_ASYNC_JS(int, askInPage, (const char* caption, const char* text, const char* buttons), {
    const box = document.getElementById('box');
    if (Module.helix7StartupAnswer) await Module.helix7StartupAnswer;
    const choices = UTF8ToString(buttons).split('|').map(entry => {
        const at = entry.indexOf(':');
        return {id: Number(entry.slice(0, at)), label: entry.slice(at + 1)};
    });
    box.querySelector('.caption').textContent = UTF8ToString(caption);
    box.querySelector('.text').textContent = UTF8ToString(text);
    const row = box.querySelector('.buttons');
    row.replaceChildren();
    const answer = await new Promise(resolve => {
        for (const choice of choices) {
            const button = document.createElement('button');
            button.textContent = choice.label;
            button.dataset.id = choice.id;
            button.onclick = () => resolve(choice.id);
            row.appendChild(button);
        }
        box.onkeydown = event => {
            if (event.key === 'Enter') resolve(choices[0].id);
            if (event.key === 'Escape') resolve(choices[choices.length - 1].id);
        };
        box.hidden = false;
        row.firstChild.focus();
    });
    box.hidden = true;
    box.onkeydown = null;
    return answer;
});

// 1 for "ok", 0 for "cancel", -1 where the page shows no start-up box.
// Asked once the presentation has loaded, which the page marks.
EM_ASYNC_JS(int, startupAnswer, (), {
    if (Module.helix7Step) Module.helix7Step('presentation loaded');
    if (!Module.helix7StartupAnswer) return -1;
    return (await Module.helix7StartupAnswer) === 'ok' ? 1 : 0;
});

std::string buttonsFor(unsigned buttons) {
    if (buttons == MB_OKCANCEL) return std::to_string(IDOK) + ":OK|" + std::to_string(IDCANCEL) + ":Cancel";
    if (buttons == MB_YESNO) return std::to_string(IDYES) + ":Yes|" + std::to_string(IDNO) + ":No";
    return std::to_string(IDOK) + ":OK";
}

int firstButton(unsigned buttons) { return buttons == MB_YESNO ? IDYES : IDOK; }

}  // namespace

void sendMessageBoxesToStandardError(bool enabled) { boxesToStandardError = enabled; }

int showMessageBox(const char* text, const char* caption, unsigned buttons, unsigned) {
    if (boxesToStandardError) {
        std::fprintf(stderr, "%s: %s\n", caption, text);
        return firstButton(buttons);
    }
    return askInPage(caption, text, buttonsFor(buttons).c_str());
}

StartupAnswer showStartupBox() {
    if (boxesToStandardError) return StartupAnswer::ok;
    switch (startupAnswer()) {
    case 1: return StartupAnswer::ok;
    case 0: return StartupAnswer::cancel;
    default: return StartupAnswer::notShown;
    }
}

bool startupBoxWaitsForLoading() { return !boxesToStandardError; }

}  // namespace platform
