// Message boxes as an HTML box over the canvas (the page's #box): the
// caption, the text and one button for each answer; Enter answers with the
// first button, Escape with the last. The engine's loop waits for the answer
// while the page goes on (Asyncify). The start-up box's "ok" is the click
// that lets the page play sound.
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
    const std::string buttons = std::to_string(IDOK) + ":ok|" + std::to_string(IDCANCEL) + ":cancel";
    return askInPage("helix7", "duskhollow", buttons.c_str()) == IDOK ? StartupAnswer::ok : StartupAnswer::cancel;
}

}  // namespace platform
